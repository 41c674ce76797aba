// app/platform/method_channel.cpp
#include "app/platform/method_channel.h"

namespace brevadine::app {

// Routes a named method call to the handler registered for its channel.
// MethodChannel::invokeMethod passes its own name to the shared PlatformChannels, whose invoke
// looks the handler up and awaits it. A handler's std::exception reaches the caller as a
// MissingPluginError or a PlatformError.
void PlatformChannels::setHandler(const QString &channel, MethodHandler handler)
{
    if (handler)
        m_handlers[channel] = std::move(handler);
    else
        m_handlers.erase(channel);
}

QCoro::Task<QVariant> PlatformChannels::invoke(QString channel, QString method, QVariant arguments)
{
    const auto found = m_handlers.find(channel);
    if (found == m_handlers.end())
        throw MissingPluginError(QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    const MethodHandler handler = found->second;   // a copy: the handler may be replaced while it runs
    try {
        co_return co_await handler(method, std::move(arguments));
    } catch (const MissingPluginError &) {
        throw;
    } catch (const PlatformError &) {
        throw;
    } catch (const std::exception &error) {
        // Other exceptions get the fixed code "error" here; the rethrows above keep a
        // PlatformError from losing the code its handler chose.
        throw PlatformError(QStringLiteral("error"), QString::fromStdString(error.what()));
    }
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    const std::shared_ptr<PlatformChannels> channels = m_channels;   // kept alive across the call
    co_return co_await channels->invoke(m_name, std::move(method), std::move(arguments));
}

const Provider<std::shared_ptr<PlatformChannels>> platformChannelsProvider(
    QStringLiteral("platformChannelsProvider"), [](Ref &) { return std::make_shared<PlatformChannels>(); });

} // namespace brevadine::app
