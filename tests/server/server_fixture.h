// tests/server/server_fixture.h: a local server on a loopback port of its own with its data in a temporary
// folder, and signed-in authors, each with the real client, session manager and e-mail flow.
// Server and clients share one manual clock, so a test can move past a token's expiry.
#pragma once

#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "tests/protocol/client/async_support.h"
#include "tests/protocol/client/manual_clock.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/server/port_hold.h"
#include "tests/server/test_store.h"
#include "tests/support/qt_printers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace brevadine::server::testing {

using namespace protocol;
using protocol::testing::finish;
using protocol::testing::spinUntil;

struct SignedInAuthor
{
    QString email;
    std::unique_ptr<Client> client;
    std::unique_ptr<protocol::testing::MemorySessionStore> store;
    std::unique_ptr<SessionManager> sessions;
    AuthorProfile profile;
};

class ServerFixture : public ::testing::Test
{
protected:
    static constexpr auto kPassword = "correct horse battery";

    ServerFixture()
    {
        if (store.missing())
            return;   // SetUp skips the test
        ServerOptions options;
        options.dataDir = dir.path();
        options.databaseUrl = store.url();
        options.passwordIterations = 1000;   // the real count only makes the tests slow
        options.logToStderr = false;         // the tests read the log file
        startOnAPortOfItsOwn(options);
    }

    // On a port below the range the system hands out by itself: a test that stops its server
    // and starts it again on the same port finds it free, where a port the system chose may
    // meanwhile have gone to another test's server or connection. A port taken is tried anew.
    void startOnAPortOfItsOwn(ServerOptions options)
    {
        for (int attempt = 1;; ++attempt) {
            options.port = quint16(QRandomGenerator::global()->bounded(20000, 32768));
            server.reset();
            server = std::make_unique<LocalServer>(options, clock);
            try {
                server->start();
                return;
            } catch (const ServerStartError &) {
                if (attempt == 20)
                    throw;
            }
        }
    }

    // The server again on the port it had, with the same data. Another test's server may have
    // taken that port while this one was away (each picks from the same range): it is tried
    // again until that one lets it go, within one generous deadline.
    void restartOnTheSamePort(const ServerOptions &options)
    {
        const QDeadlineTimer deadline(std::chrono::seconds(60));
        for (;;) {
            server.reset();
            portHold.reset();   // at the last moment: the port is this server's again
            server = std::make_unique<LocalServer>(options, clock);
            try {
                server->start();
                return;
            } catch (const ServerStartError &) {
                if (deadline.hasExpired())
                    throw;
            }
            QThread::msleep(50);   // nothing tells this process when another lets a port go
        }
    }

    // The server stopped as a device loses it, its port kept for restartOnTheSamePort: the
    // options to start it again with.
    ServerOptions stopKeepingThePort()
    {
        ServerOptions options = server->options();
        options.port = server->port();
        server.reset();
        portHold.emplace(options.port);
        return options;
    }

    // A fixture that sets up more calls this first and returns when IsSkipped() or HasFatalFailure().
    void SetUp() override
    {
        if (!store.problem().isEmpty())
            GTEST_FAIL() << store.problem().toStdString();
        if (store.missing())
            GTEST_SKIP() << "BREVADINE_TEST_POSTGRESQL_URL names no PostgreSQL server (scripts/test starts one)";
    }

    // The last code the log shows for this address.
    QString codeFromLog(const QString &email) const
    {
        QFile log(server->logPath());
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    std::unique_ptr<SignedInAuthor> newClient(const QString &email)
    {
        auto author = std::make_unique<SignedInAuthor>();
        author->email = email;
        author->client = std::make_unique<Client>(server->baseUrl(), clock);
        author->store = std::make_unique<protocol::testing::MemorySessionStore>();
        author->sessions = std::make_unique<SessionManager>(*author->store, clock);
        author->sessions->attach(*author->client);
        return author;
    }

    void loadProfile(SignedInAuthor &author)
    {
        const std::optional<AuthorProfile> profile =
            finish(author.client->author.getAuthorProfile(author.sessions->session()->authUserId));
        ASSERT_TRUE(profile);
        author.profile = *profile;
    }

    // Registers through the e-mail flow, reading the code from the server's log.
    std::unique_ptr<SignedInAuthor> registerAuthor(const QString &email)
    {
        std::unique_ptr<SignedInAuthor> author = newClient(email);
        EmailSignIn flow(*author->client, *author->sessions);
        finish(flow.startRegistration(email));
        finish(flow.verifyRegistrationCode(QStringLiteral(" ") + codeFromLog(email) + QStringLiteral("\n")));
        finish(flow.finishRegistration(QString::fromLatin1(kPassword)));
        loadProfile(*author);
        return author;
    }

    // A second device of a registered author: its own session.
    std::unique_ptr<SignedInAuthor> logIn(const QString &email)
    {
        std::unique_ptr<SignedInAuthor> author = newClient(email);
        EmailSignIn flow(*author->client, *author->sessions);
        finish(flow.login(email, QString::fromLatin1(kPassword)));
        loadProfile(*author);
        return author;
    }

    bool waitForStreams(int count)
    {
        return spinUntil([&] { return server->openStreamCount() >= count; });
    }

    TestStore store;   // before the server, which it outlives
    QTemporaryDir dir;
    protocol::testing::ManualClock clock;
    std::unique_ptr<LocalServer> server;
    std::optional<PortHold> portHold;   // while the server is stopped, see stopKeepingThePort
};

// What a stream's listener saw.
template<typename T>
struct Received
{
    std::vector<T> items;
    std::vector<std::exception_ptr> errors;
    bool ended = false;
};

template<typename T>
std::shared_ptr<Received<T>> listenTo(Stream<T> stream, QObject *context)
{
    auto received = std::make_shared<Received<T>>();
    stream.listen(
        context, [received](const T &item) { received->items.push_back(item); },
        [received](const std::exception_ptr &error) { received->errors.push_back(error); },
        [received] { received->ended = true; });
    return received;
}

} // namespace brevadine::server::testing
