// protocol/client/endpoint.h: endpoint objects and what they are made with. An endpoint method
// packs its arguments and hands endpoint name, method name and arguments to the one client.
#pragma once

#include "protocol/arguments.h"
#include "protocol/client/key_provider.h"
#include "protocol/client/method_stream_connection.h"
#include "protocol/client/stream.h"

#include <QString>

#include <QCoroTask>

#include <stdexcept>
#include <utility>
#include <vector>

namespace brevadine::protocol {

class ServerClient;
class EndpointBase;

// Names to objects, in the order the objects were made.
template<typename T>
using NamedList = std::vector<std::pair<QString, T *>>;

// The one entry whose object is a Wanted; std::logic_error when there is none or several
// (the wiring of the client is wrong, not the server).
template<typename Wanted, typename T>
Wanted &findOnlyOfType(const NamedList<T> &list, const char *what)
{
    Wanted *found = nullptr;
    for (const auto &[name, object] : list) {
        if (auto *match = dynamic_cast<Wanted *>(object)) {
            if (found)
                throw std::logic_error(std::string("Several ") + what + " found");
            found = match;
        }
    }
    if (!found)
        throw std::logic_error(std::string("No ") + what + " found");
    return *found;
}

// The Client or a module caller: endpoint objects are made with one and call through it.
class EndpointCaller
{
public:
    EndpointCaller() = default;
    EndpointCaller(const EndpointCaller &) = delete;
    EndpointCaller &operator=(const EndpointCaller &) = delete;
    virtual ~EndpointCaller() = default;

    [[nodiscard]] virtual ServerClient &serverClient() = 0;
    // Put before the names of this caller's endpoints: "" for the client, "auth_core." for a module.
    [[nodiscard]] virtual QString endpointPrefix() const = 0;
    [[nodiscard]] const std::vector<EndpointBase *> &endpoints() const { return m_endpoints; }

private:
    friend class EndpointBase;
    std::vector<EndpointBase *> m_endpoints;   // in construction order: each registers as it is made
};

class EndpointBase
{
public:
    EndpointBase(EndpointCaller &caller, const QString &localName);
    EndpointBase(const EndpointBase &) = delete;
    EndpointBase &operator=(const EndpointBase &) = delete;
    virtual ~EndpointBase() = default;

    // The server endpoint name: the caller's prefix and the local name.
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] EndpointCaller &caller() const { return m_caller; }
    [[nodiscard]] ServerClient &client() const { return m_client; }

protected:
    template<typename T>
    QCoro::Task<T> call(QString method, Arguments arguments, CallAuth auth = CallAuth::session()) const;
    template<typename T>
    Stream<T> openStream(QString method, Arguments arguments,
                         std::vector<MethodStreamConnection::InputStream> inputs) const;

private:
    EndpointCaller &m_caller;
    ServerClient &m_client;
    QString m_name;
};

// An endpoint object that only answers its name: the module endpoints the application never calls.
class Endpoint final : public EndpointBase
{
public:
    using EndpointBase::EndpointBase;
};

} // namespace brevadine::protocol
