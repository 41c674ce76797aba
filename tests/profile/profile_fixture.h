// tests/profile/profile_fixture.h: the dialog fixture with the local server logging every call
// (the order of a save is read from its log), and helpers for what these tests share: a second
// author, the administrator scope, the calls the log shows.
#pragma once

#include "server/storage/database.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QRegularExpression>

namespace brevadine::app::testing {

class ProfileFixture : public DialogFixture
{
protected:
    ProfileFixture()
    {
        if (!server)
            return;
        // The same data and port, with one log line per call.
        server::ServerOptions options = server->options();
        options.port = server->port();
        options.logLevel = server::LogLevel::Debug;
        server.reset();
        server = std::make_unique<server::LocalServer>(options, clock);
        server->start();
    }

    void makeAdmin(const QString &email)
    {
        server->database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"), {QStringLiteral("admin"), email});
    }

    // The calls the server answered since the log held `from` lines, as "endpoint.method status".
    QStringList callsInLog(const QStringList &endpoints = {}) const
    {
        QFile log(server->logPath());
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

    std::unique_ptr<server::testing::SignedInAuthor> namedAuthor(const QString &email, const QString &penName)
    {
        auto other = registerAuthor(email);
        finish(other->client->author.updateProfile(other->profile.id, penName, std::nullopt, std::nullopt, std::nullopt, false));
        loadProfile(*other);
        return other;
    }
};

} // namespace brevadine::app::testing
