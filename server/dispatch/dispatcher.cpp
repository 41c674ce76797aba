// server/dispatch/dispatcher.cpp
#include "server/dispatch/dispatcher.h"

#include "common/json_text.h"
#include "protocol/errors.h"
#include "server/server_log.h"
#include "server/storage/database.h"

namespace brevadine::server {

void Dispatcher::add(const QString &endpoint, const QString &method, Access access, Handler handler)
{
    m_entries[{endpoint, method}] = Entry{access, std::move(handler)};
}

const Dispatcher::Entry *Dispatcher::find(const QString &endpoint, const QString &method) const
{
    const auto it = m_entries.find({endpoint, method});
    return it == m_entries.end() ? nullptr : &it->second;
}

bool Dispatcher::implements(std::string_view endpoint, std::string_view method) const
{
    return find(QString::fromUtf8(endpoint.data(), qsizetype(endpoint.size())),
                QString::fromUtf8(method.data(), qsizetype(method.size())))
        != nullptr;
}

CallAnswer Dispatcher::run(const QString &endpoint, const QString &method, const Json &arguments,
                           std::optional<Identity> identity, Timestamp now)
{
    const Entry *entry = find(endpoint, method);
    if (!entry)
        return {404, {}};
    if (entry->access == Access::Public)
        identity.reset();
    else if (!identity)
        return {401, {}};
    else if (m_gate)
        if (std::optional<CallAnswer> refused = m_gate(*identity, endpoint, method))
            return *refused;

    CallContext context(std::move(identity), now);
    Json result;
    std::optional<CallFailure> committedFailure;
    try {
        m_database.transaction([&] {
            try {
                result = entry->handler(context, arguments);
            } catch (const CallFailure &failure) {
                if (!failure.keepsWrites())
                    throw;
                committedFailure = failure;
            }
        });
    } catch (const CallFailure &failure) {
        return {failure.status(), failure.body()};
    } catch (const protocol::DecodeError &error) {
        return {400, error.message().toUtf8()};
    } catch (const StorageError &error) {
        m_log.error(QStringLiteral("%1.%2 failed: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return {500, {}};
    } catch (const std::exception &error) {
        m_log.error(QStringLiteral("%1.%2 failed: %3").arg(endpoint, method, QString::fromUtf8(error.what())));
        return {500, {}};
    }
    if (committedFailure)
        return {committedFailure->status(), committedFailure->body()};
    if (m_committed)   // within a group of calls, once the group is on disk
        m_database.afterCommit([this, context = std::move(context)] { m_committed(context); });
    return {200, QByteArray::fromStdString(common::writeJson(result))};
}

} // namespace brevadine::server
