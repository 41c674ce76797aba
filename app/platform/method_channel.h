// app/platform/method_channel.h: named channels between the application and its host program (the
// desktop runner), as method calls with the standard codec's values in a QVariant: none, bool,
// integer, double, text, bytes, list and map. A call fails in one of two ways: the host has no
// handler for the channel or the method, or the handler raised an error.
#pragma once

#include "app/providers/providers.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace brevadine::app {

// Nothing on the host answers this channel or this method.
class MissingPluginError : public std::runtime_error
{
public:
    explicit MissingPluginError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// The host's handler failed; code says how, as the handler chose.
class PlatformError : public std::runtime_error
{
public:
    PlatformError(QString code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(std::move(code)) {}
    [[nodiscard]] const QString &code() const { return m_code; }
private:
    QString m_code;
};

// A handler answers one call. It throws MissingPluginError for a method it does not offer and
// PlatformError for a failure; any other exception reaches the caller as a PlatformError.
using MethodHandler = std::function<QCoro::Task<QVariant>(QString method, QVariant arguments)>;

// The host's side: the handler of each channel. One per application, held by the container.
class PlatformChannels
{
public:
    void setHandler(const QString &channel, MethodHandler handler);   // an empty handler removes it
    [[nodiscard]] bool hasHandler(const QString &channel) const { return m_handlers.contains(channel); }
    QCoro::Task<QVariant> invoke(QString channel, QString method, QVariant arguments);

private:
    std::map<QString, MethodHandler> m_handlers;
};

// The application's side of one channel.
class MethodChannel
{
public:
    MethodChannel(std::shared_ptr<PlatformChannels> channels, QString name)
        : m_channels(std::move(channels)), m_name(std::move(name)) {}
    [[nodiscard]] const QString &name() const { return m_name; }
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

private:
    std::shared_ptr<PlatformChannels> m_channels;
    QString m_name;
};

extern const Provider<std::shared_ptr<PlatformChannels>> platformChannelsProvider;

} // namespace brevadine::app
