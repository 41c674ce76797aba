// app/shell/embedded_server.h: the application's own server. When the configured server is on
// this machine and nothing answers there, the local server starts in-process on that address,
// so a first run needs nothing else installed. A remote server is used as it is.
// Starting takes two steps so that the first screen is not held by the database: the port is
// taken at once, and a call made before the rest has started waits on it and is answered then.
#pragma once

#include "server/server_options.h"

#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <memory>

namespace brevadine::server { class LocalServer; }

namespace brevadine::app {

class EmbeddedServer
{
public:
    static constexpr std::chrono::milliseconds kProbeLimit{1'000};

    // `options` carries the data folder and the tuning; host and port come from the address.
    explicit EmbeddedServer(server::ServerOptions options);
    ~EmbeddedServer();

    [[nodiscard]] static bool isLoopback(const QUrl &url);
    // Whether something accepts a connection there within the limit; a refusal answers at once.
    static QCoro::Task<bool> answers(QString host, quint16 port, std::chrono::milliseconds limit);

    // Takes the address for the server unless it is remote, something answers there, or this
    // object has taken it already; finishStart() serves it. Throws the server's start error.
    QCoro::Task<> ensureListening(QString apiUrl);
    // Serves the address taken; nothing when there is none or it is served. Throws the server's
    // start error, and the address is let go then.
    void finishStart();
    // Both steps at once.
    QCoro::Task<> ensureRunning(QString apiUrl);
    // Whether the address is taken and its calls wait for finishStart().
    [[nodiscard]] bool isStarting() const;

    [[nodiscard]] server::LocalServer *server() const { return m_server.get(); }
    // Switches off the server this object started; ensureRunning starts it again on its data.
    void stop();

private:
    server::ServerOptions m_options;
    std::unique_ptr<server::LocalServer> m_server;
};

} // namespace brevadine::app
