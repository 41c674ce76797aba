// server/dispatch/dispatcher.h: the table from endpoint and method name to the handler of a
// call, filled from the generated method descriptors, and the one place where a call runs:
// in one transaction, with every failure turned into its status and body.
#pragma once

#include "server/dispatch/call_context.h"
#include "server/dispatch/call_failure.h"

#include "protocol/codec.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <type_traits>
#include <utility>

namespace brevadine::server {

class Database;
class ServerLog;

using protocol::Json;

enum class Access {
    Session,   // needs a valid access token
    Public,    // sign-in, registration, token renewal: any token is ignored
};

struct CallAnswer
{
    int status = 200;
    QByteArray body;
};

class Dispatcher
{
public:
    using Handler = std::function<Json(CallContext &context, const Json &arguments)>;
    struct Entry
    {
        Access access;
        Handler handler;
    };

    Dispatcher(Database &database, ServerLog &log) : m_database(database), m_log(log) {}

    void add(const QString &endpoint, const QString &method, Access access, Handler handler);

    // A handler for the method M of the generated descriptors: it gets M's decoded arguments
    // and returns M's result (nothing for a method without one).
    template<typename M, typename F>
    void on(F handler, Access access = Access::Session);

    [[nodiscard]] const Entry *find(const QString &endpoint, const QString &method) const;
    [[nodiscard]] bool implements(std::string_view endpoint, std::string_view method) const;

    // Asked before every call that needs a session: an answer refuses the call with it.
    using SessionGate = std::function<std::optional<CallAnswer>(const Identity &who, const QString &endpoint, const QString &method)>;
    void setSessionGate(SessionGate gate) { m_gate = std::move(gate); }

    // After a call's transaction is on disk: its project changes go to the streams.
    void setCommittedListener(std::function<void(const CallContext &)> listener) { m_committed = std::move(listener); }

    // Runs one call: 404 for an unknown method, 401 without the session it needs, 400 for
    // arguments of the wrong shape, the handler's own failure, 500 for anything unforeseen.
    CallAnswer run(const QString &endpoint, const QString &method, const Json &arguments,
                   std::optional<Identity> identity, Timestamp now);

private:
    Database &m_database;
    ServerLog &m_log;
    std::map<std::pair<QString, QString>, Entry> m_entries;
    std::function<void(const CallContext &)> m_committed;
    SessionGate m_gate;
};

template<typename M, typename F>
void Dispatcher::on(F handler, Access access)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    add(name(M::kEndpoint), name(M::kMethod), access,
        [handler = std::move(handler)](CallContext &context, const Json &arguments) -> Json {
            const typename M::Args args = M::decode(arguments);
            if constexpr (std::is_void_v<typename M::Result>) {
                handler(context, args);
                return Json();
            } else {
                return M::encodeResult(handler(context, args));
            }
        });
}

} // namespace brevadine::server
