// tests/server/call_log.h: the local server started again on its port and data with one log line
// per call, and the calls its log shows: what tests count and order calls by.
#pragma once

#include "server/local_server.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace brevadine::server::testing {

inline void logEveryCall(std::unique_ptr<LocalServer> &server, protocol::Clock &clock)
{
    ServerOptions options = server->options();
    options.port = server->port();
    options.logLevel = LogLevel::Debug;
    server.reset();
    server = std::make_unique<LocalServer>(options, clock);
    server->start();
}

// As "endpoint.method status", of the endpoints given (all without).
inline QStringList callsInLog(const LocalServer &server, const QStringList &endpoints = {})
{
    QFile log(server.logPath());
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    static const QRegularExpression line(QStringLiteral("call (\\w+)\\.(\\w+): (\\d+)"));
    QStringList calls;
    for (auto it = line.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (endpoints.isEmpty() || endpoints.contains(match.captured(1)))
            calls << match.captured(1) + u'.' + match.captured(2) + u' ' + match.captured(3);
    }
    return calls;
}

} // namespace brevadine::server::testing
