// server/server_options.h: what the server is started with, from the command line of
// brevadine-server or set by the application and the tests that embed it.
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace brevadine::server {

enum class LogLevel { Debug, Info, Warning, Error };

struct ServerOptions
{
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;                       // 0: a free port, printed at start
    QString dataDir;                        // database, log and uploads
    QString databaseUrl;                    // empty: the SQLite file in dataDir
    LogLevel logLevel = LogLevel::Info;
    bool logToStderr = true;                // the log file is written either way

    // Slow on purpose: every guess at a stolen hash costs this much. Tests lower it.
    int passwordIterations = 600'000;
    std::chrono::seconds accessTokenLifetime{15 * 60};
    std::chrono::seconds refreshTokenLifetime{30 * 24 * 3600};
    std::chrono::seconds verificationLifetime{15 * 60};
    qsizetype maxBodyBytes = 8 * 1024 * 1024;
    int maxJsonDepth = 64;
};

// Parses the arguments after the program name; the error text, when there is one, says which
// option was wrong. `--help` gives helpRequested.
struct ParsedOptions
{
    ServerOptions options;
    std::optional<QString> error;
    bool helpRequested = false;
};
[[nodiscard]] ParsedOptions parseServerOptions(const QStringList &arguments);
[[nodiscard]] QString serverUsage();

} // namespace brevadine::server
