// tests/server/postgres_restart_test.cpp: the server on a PostgreSQL cluster of the test's own
// that stops and starts again under it: meanwhile calls answer 503 "database unavailable" (never
// an empty 500), afterwards the same server process serves again, and every write it acknowledged
// is there once; and brevadine-server takes the cluster's password from a file, so that no
// command line shows it. PostgreSQL's run only (the "postgresql." copies), where .ci/run has the
// programs installed.
#include "protocol/client/call_errors.h"
#include "tests/server/postgres_cluster.h"
#include "tests/server/server_fixture.h"

#include <QProcess>

#include <map>
#include <set>

namespace brevadine::server::testing {
namespace {

class PostgresRestart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("BREVADINE_SERVER_TEST_STORE") != u"postgresql")
            GTEST_SKIP() << "runs in the PostgreSQL run of the server tests";
        if (!cluster.installed())
            GTEST_SKIP() << "PostgreSQL's programs are not installed";
        const QString failed = cluster.create();
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
    }

    PostgresCluster cluster;
    QTemporaryDir dir;
    protocol::testing::ManualClock clock;
};

// 200, or the status the call failed with.
template<typename T>
int statusOf(const std::shared_ptr<protocol::testing::Outcome<T>> &outcome)
{
    try {
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        return 200;
    } catch (const ServerCallException &error) {
        return error.statusCode();
    } catch (...) {
        return -2;
    }
}

TEST_F(PostgresRestart, CallsAnswer503MeanwhileAndEveryAcknowledgedWriteIsThereOnce)
{
    ServerOptions options;
    options.dataDir = dir.path();
    options.databaseUrl = cluster.url();
    options.databasePassword = cluster.password();
    options.passwordIterations = 1000;
    options.logToStderr = false;
    LocalServer server(options, clock);
    server.start();

    Client client(server.baseUrl(), clock);
    protocol::testing::MemorySessionStore store;
    SessionManager sessions(store, clock);
    sessions.attach(client);
    EmailSignIn flow(client, sessions);
    finish(flow.startRegistration(QStringLiteral("ann@example.com")));
    QFile log(server.logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString code = QRegularExpression(QStringLiteral("code for ann@example.com is (\\w+)"))
                             .match(QString::fromUtf8(log.readAll()))
                             .captured(1);
    finish(flow.verifyRegistrationCode(code));
    finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
    const AuthorProfile ann = *finish(client.author.getAuthorProfile(sessions.session()->authUserId));

    // Writes kept in flight all along, three at a time, while the cluster stops and starts.
    std::map<QString, std::shared_ptr<protocol::testing::Outcome<Project>>> writes;
    const auto send = [&](int number) {
        const QString name = QStringLiteral("Book %1").arg(number);
        writes[name] = protocol::testing::start(
            client.projects.createProject(NewProjectRequest{.authorProfile = ann, .name = name}));
    };
    int sent = 0;
    const auto keepBusy = [&](int until) {
        while (sent < until) {
            for (int i = 0; i < 3 && sent < until; ++i)
                send(sent++);
            protocol::testing::settle();
        }
    };
    keepBusy(15);
    ASSERT_TRUE(cluster.stop());
    keepBusy(30);
    ASSERT_TRUE(spinUntil([&] { return std::ranges::all_of(writes, [](const auto &write) { return write.second->done; }); }));

    // While the database is away: a clear 503, for writes and reads alike.
    const auto whileDown = protocol::testing::start(client.projects.getProjectsForAuthor(ann));
    ASSERT_TRUE(spinUntil([&] { return whileDown->done; }));
    EXPECT_EQ(statusOf(whileDown), 503);

    ASSERT_TRUE(cluster.start());
    // A new connection is tried at most twice a second: the first read after that is answered.
    std::shared_ptr<protocol::testing::Outcome<RecordList<Project>>> probe;
    ASSERT_TRUE(spinUntil([&] {
        if (probe && probe->done && statusOf(probe) == 200)
            return true;
        if (!probe || probe->done)
            probe = protocol::testing::start(client.projects.getProjectsForAuthor(ann));
        return false;
    })) << "the same server process serves again";
    const int afterRestart = sent;
    keepBusy(45);
    ASSERT_TRUE(spinUntil([&] { return std::ranges::all_of(writes, [](const auto &write) { return write.second->done; }); }));

    std::set<QString> acknowledged;
    std::map<int, int> statuses;
    for (const auto &[name, outcome] : writes) {
        ++statuses[statusOf(outcome)];
        if (outcome->done && !outcome->error)
            acknowledged.insert(name);
    }
    EXPECT_GT(statuses[503], 0) << "some writes met the stopped database";
    EXPECT_EQ(statuses[503] + statuses[200], int(writes.size())) << "no other failure: no 500";
    for (int number = afterRestart; number < sent; ++number)
        EXPECT_EQ(statusOf(writes.at(QStringLiteral("Book %1").arg(number))), 200) << number;

    const RecordList<Project> stored = finish(client.projects.getProjectsForAuthor(ann));
    std::multiset<QString> names;
    for (const Project &project : stored)
        names.insert(project.name);
    for (const QString &name : acknowledged)
        EXPECT_EQ(names.count(name), 1u) << name.toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(writes.contains(name)) << name.toStdString();
    QFile serverLog(server.logPath());
    ASSERT_TRUE(serverLog.open(QIODevice::ReadOnly));
    EXPECT_FALSE(serverLog.readAll().contains(cluster.password().toUtf8()));
}

// The password in a file only its owner reads: the server signs in to the cluster with it, and
// neither its command line nor its log holds it. A URL that holds one is refused unread.
TEST_F(PostgresRestart, TheProgramTakesThePasswordFromAFileAndNoCommandLineShowsIt)
{
    const QString passwordFile = dir.filePath(QStringLiteral("db-password"));
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cluster.password().toUtf8() + '\n');
    file.close();
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.remove(QStringLiteral("BREVADINE_DATABASE_PASSWORD"));
    program.setProcessEnvironment(environment);
    QUrl withPassword(cluster.url());
    withPassword.setPassword(cluster.password());
    program.start(QStringLiteral(BREVADINE_SERVER_PROGRAM),
                  {QStringLiteral("--data"), dir.filePath(QStringLiteral("refused")), QStringLiteral("--database"),
                   withPassword.toString()});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 2);
    const QByteArray refusal = program.readAllStandardError();
    EXPECT_TRUE(refusal.contains("must not hold the password")) << refusal.toStdString();
    EXPECT_FALSE(refusal.contains(cluster.password().toUtf8()));

    program.start(QStringLiteral(BREVADINE_SERVER_PROGRAM),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dir.filePath(QStringLiteral("data")),
                   QStringLiteral("--database"), cluster.url(), QStringLiteral("--database-password-file"), passwordFile});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(spinUntil([&] { return program.canReadLine() || program.state() == QProcess::NotRunning; }));
    const quint16 port = program.readLine().trimmed().toUShort();
    ASSERT_NE(port, 0) << program.readAllStandardError().toStdString();

    // What ps shows: the command line, read as ps reads it.
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(program.processId()));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QByteArray shown = commandLine.readAll();
    EXPECT_TRUE(shown.contains("--database-password-file"));
    EXPECT_FALSE(shown.contains(cluster.password().toUtf8()));

    Client client(QStringLiteral("http://127.0.0.1:%1/").arg(port), clock);
    EXPECT_NO_THROW(finish(client.emailIdp.startRegistration(QStringLiteral("ann@example.com")))) << "it reached the database";
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    QFile log(dir.filePath(QStringLiteral("data/server.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains(cluster.password().toUtf8()));
}

} // namespace
} // namespace brevadine::server::testing
