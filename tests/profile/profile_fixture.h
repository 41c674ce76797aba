// tests/profile/profile_fixture.h: the dialog fixture with the local server logging every call
// (the order of a save is read from its log), and helpers for what these tests share: a second
// author, the administrator scope, the calls the log shows.
#pragma once

#include "server/storage/database.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/server/call_log.h"

#include <QRegularExpression>

namespace brevadine::app::testing {

class ProfileFixture : public DialogFixture
{
protected:
    ProfileFixture()
    {
        if (!server)
            return;
        server::testing::logEveryCall(server, clock);   // the same data and port, with one log line per call
    }

    void makeAdmin(const QString &email)
    {
        server->database().run(QStringLiteral("UPDATE accounts SET scopes = ? WHERE email = ?"), {QStringLiteral("admin"), email});
    }

    // The calls the server answered, as "endpoint.method status".
    QStringList callsInLog(const QStringList &endpoints = {}) const { return server::testing::callsInLog(*server, endpoints); }

    std::unique_ptr<server::testing::SignedInAuthor> namedAuthor(const QString &email, const QString &penName)
    {
        auto other = registerAuthor(email);
        finish(other->client->author.updateProfile(other->profile.id, penName, std::nullopt, std::nullopt, std::nullopt, false));
        loadProfile(*other);
        return other;
    }
};

} // namespace brevadine::app::testing
