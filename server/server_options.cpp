// server/server_options.cpp
#include "server/server_options.h"

namespace brevadine::server {

namespace {

std::optional<LogLevel> logLevelNamed(const QString &name)
{
    if (name == u"debug")
        return LogLevel::Debug;
    if (name == u"info")
        return LogLevel::Info;
    if (name == u"warning")
        return LogLevel::Warning;
    if (name == u"error")
        return LogLevel::Error;
    return std::nullopt;
}

} // namespace

QString serverUsage()
{
    return QStringLiteral(
        "Usage: brevadine-server [--port N] [--host ADDRESS] --data DIR [--database URL] [--log-level LEVEL]\n"
        "  --port N          port to listen on; 0 picks a free one (default 0)\n"
        "  --host ADDRESS    address to listen on (default 127.0.0.1)\n"
        "  --data DIR        folder for the database and the log (required)\n"
        "  --database URL    postgresql://user:password@host:port/name instead of the SQLite file in DIR\n"
        "  --log-level LEVEL debug, info, warning or error (default info)\n");
}

ParsedOptions parseServerOptions(const QStringList &arguments)
{
    ParsedOptions parsed;
    auto fail = [&parsed](const QString &text) {
        parsed.error = text;
        return parsed;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments[i];
        if (name == u"--help" || name == u"-h") {
            parsed.helpRequested = true;
            return parsed;
        }
        if (i + 1 >= arguments.size())
            return fail(QStringLiteral("%1 needs a value").arg(name));
        const QString value = arguments[++i];
        if (name == u"--port") {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            if (!ok || port > 65535)
                return fail(QStringLiteral("--port needs a number from 0 to 65535, not \"%1\"").arg(value));
            parsed.options.port = quint16(port);
        } else if (name == u"--host") {
            parsed.options.host = value;
        } else if (name == u"--data") {
            parsed.options.dataDir = value;
        } else if (name == u"--database") {
            parsed.options.databaseUrl = value;
        } else if (name == u"--log-level") {
            const std::optional<LogLevel> level = logLevelNamed(value);
            if (!level)
                return fail(QStringLiteral("--log-level is one of debug, info, warning, error"));
            parsed.options.logLevel = *level;
        } else {
            return fail(QStringLiteral("Unknown option %1").arg(name));
        }
    }
    if (parsed.options.dataDir.isEmpty())
        return fail(QStringLiteral("--data DIR is required"));
    return parsed;
}

} // namespace brevadine::server
