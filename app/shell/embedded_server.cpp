// app/shell/embedded_server.cpp
#include "app/shell/embedded_server.h"

#include "app/local/server_reachability.h"
#include "server/local_server.h"

#include <QHostAddress>

namespace brevadine::app {

// Runs a LocalServer in-process when the API address is loopback and nothing answers there.
// m_server carries the state: null means no address is taken, set but not started means calls
// wait, started means they are served. ensureListening makes the first change and finishStart the
// second; stop and a failed start return to null.
EmbeddedServer::EmbeddedServer(server::ServerOptions options) : m_options(std::move(options)) {}

EmbeddedServer::~EmbeddedServer() = default;

bool EmbeddedServer::isLoopback(const QUrl &url)
{
    const QString host = url.host();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

QCoro::Task<bool> EmbeddedServer::answers(QString host, quint16 port, std::chrono::milliseconds limit)
{
    // A refused connection is the usual answer on a first run, and it comes at once.
    return portAnswers(std::move(host), port, limit);
}

void EmbeddedServer::stop()
{
    m_server.reset();
}

QCoro::Task<> EmbeddedServer::ensureListening(QString apiUrl)
{
    const QUrl url(apiUrl);
    if (m_server || !isLoopback(url))
        co_return;
    const QString host = url.host() == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : url.host();
    const auto port = quint16(url.port(url.scheme() == QLatin1String("https") ? 443 : 80));
    if (co_await answers(host, port, kProbeLimit))
        co_return;
    server::ServerOptions options = m_options;
    options.host = host;
    options.port = port;
    auto listening = std::make_unique<server::LocalServer>(options);
    // If this throws, m_server is still null and a later call can try again.
    listening->listen();
    m_server = std::move(listening);
}

void EmbeddedServer::finishStart()
{
    if (!isStarting())
        return;
    try {
        m_server->start();
    } catch (...) {
        m_server.reset();   // the waiting calls are refused now, and a retry starts afresh
        throw;
    }
}

QCoro::Task<> EmbeddedServer::ensureRunning(QString apiUrl)
{
    co_await ensureListening(std::move(apiUrl));
    finishStart();
}

bool EmbeddedServer::isStarting() const
{
    return m_server && !m_server->isStarted();
}

} // namespace brevadine::app
