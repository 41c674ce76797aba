// tests/server/server_program_test.cpp: brevadine-server as a program: it prints the port it
// took and serves on it, and it refuses a damaged database without touching it.
#include "tests/server/server_fixture.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

#include <csignal>

namespace brevadine::server::testing {
namespace {

// Each test gets a fresh fixture, and so its own empty data directory and its own process object.
// The members are destroyed in reverse order after the destructor body, so the directory goes
// last, when the server no longer uses it.
class ServerProgram : public ::testing::Test
{
protected:
    // A failed ASSERT leaves a test early with the server still running, so the process is ended
    // here: first politely, then after 5 seconds by force.
    ~ServerProgram() override
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
            // Waits also after a kill, so that m_process is not destroyed while its child still
            // runs.
            m_process.waitForFinished();
        }
    }
    // Port 0 leaves the choice of a free port to the system, so tests can run side by side; the
    // real number is known only from the server's output.
    void start()
    {
        m_process.start(QStringLiteral(BREVADINE_SERVER_PROGRAM),
                        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dir.path()});
    }
    // Returns 0 if no valid line came. ASSERT cannot be used in a function that returns a value,
    // so callers have to check the port themselves.
    quint16 startedPort()
    {
        start();
        EXPECT_TRUE(m_process.waitForStarted());
        // Waits for a whole line, since a number read half-printed would parse as a wrong port.
        EXPECT_TRUE(spinUntil([&] { return m_process.canReadLine(); })) << m_process.readAllStandardError().toStdString();
        return m_process.readLine().trimmed().toUShort();
    }
    // Returns the HTTP status, or 0 when no HTTP answer came, because the attribute is then an
    // invalid QVariant.
    int post(quint16 port, const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = m_network.post(request, body);
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        // Only queues the deletion for the event loop, so the attribute can still be read on the
        // next line.
        reply->deleteLater();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QNetworkAccessManager m_network;
};

TEST_F(ServerProgram, PrintsThePortItTookAndServesOnIt)
{
    start();
    ASSERT_TRUE(m_process.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return m_process.canReadLine(); })) << m_process.readAllStandardError().toStdString();
    bool isNumber = false;
    const quint16 port = m_process.readLine().trimmed().toUShort(&isNumber);
    // A printed "0" parses as a number too, hence the second condition.
    ASSERT_TRUE(isNumber && port != 0);

    EXPECT_EQ(post(port, QStringLiteral("/nowhere"), R"({"method":"x"})"), 404);
    EXPECT_EQ(post(port, QStringLiteral("/emailIdp"), R"({"email":"ann@example.com","method":"startRegistration"})"), 200);
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("code for ann@example.com is"));
}

// Stopped as a service manager or a terminal stops it: the database is closed, so SQLite folds
// its write-ahead log into the file and removes it.
TEST_F(ServerProgram, StopsCleanlyOnSigtermAndSigint)
{
    // Both rounds use the same data directory, so the second start also shows that the database
    // left by the first stop opens again.
    for (const int signal : {SIGTERM, SIGINT}) {
        const quint16 port = startedPort();
        ASSERT_NE(port, 0);
        EXPECT_EQ(post(port, QStringLiteral("/emailIdp"), R"({"email":"ann@example.com","method":"startRegistration"})"), 200);
        const QString wal = m_dir.filePath(QStringLiteral("brevadine.sqlite-wal"));
        // Without this check the later one, that the log is gone, would also pass if it had never
        // existed.
        EXPECT_TRUE(QFile::exists(wal));
        ::kill(pid_t(m_process.processId()), signal);
        ASSERT_TRUE(m_process.waitForFinished(10000));
        // QProcess reports a process killed by an unhandled signal as CrashExit, so NormalExit
        // shows that the server handled it.
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_EQ(m_process.exitCode(), 0) << signal;
        EXPECT_FALSE(QFile::exists(wal)) << signal;
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(log.readAll().trimmed().endsWith("Stopped")) << signal;
    }
}

TEST_F(ServerProgram, StopsOnADamagedDatabaseAndLeavesItAlone)
{
    QFile damaged(m_dir.filePath(QStringLiteral("brevadine.sqlite")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The bytes lack SQLite's file header. The file must not be empty, as SQLite takes an empty
    // file for a new database.
    const QByteArray bytes(8192, 'x');
    damaged.write(bytes);
    damaged.close();

    start();
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 1);
    EXPECT_TRUE(m_process.readAllStandardOutput().isEmpty());   // no port: nothing listens
    EXPECT_TRUE(m_process.readAllStandardError().contains("Cannot read"));
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), bytes);
}

// The default provider's key is never an argument, which every user of the machine can read.
TEST_F(ServerProgram, TakesTheDefaultAiKeyFromItsEnvironmentOnly)
{
    const QStringList arguments{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dir.path(),
                                QStringLiteral("--ai-provider"), QStringLiteral("openAi=http://127.0.0.1:9"),
                                QStringLiteral("--ai-model"), QStringLiteral("openAi=m"), QStringLiteral("--ai-default"), QStringLiteral("openAi")};
    // The variable is removed from the inherited environment, so that a value set on the
    // developer's machine cannot satisfy the first start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BREVADINE_AI_DEFAULT_KEY"));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(BREVADINE_SERVER_PROGRAM), arguments);
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 2);
    EXPECT_TRUE(m_process.readAllStandardError().contains("BREVADINE_AI_DEFAULT_KEY"));

    environment.insert(QStringLiteral("BREVADINE_AI_DEFAULT_KEY"), QStringLiteral("sk-from-the-environment"));
    // The environment is read at start, so it must be set again before the second one; the
    // arguments stay the same, which leaves the key as the only difference.
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(BREVADINE_SERVER_PROGRAM), arguments);
    ASSERT_TRUE(m_process.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return m_process.canReadLine(); })) << m_process.readAllStandardError().toStdString();
    EXPECT_GT(m_process.readLine().trimmed().toUShort(), 0);
}

} // namespace
} // namespace brevadine::server::testing
