// tests/server/server_options_test.cpp: the command line of brevadine-server.
#include "server/server_options.h"
#include "tests/server/server_fixture.h"
#include "tests/support/qt_printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace brevadine::server {
namespace {

// Passes argument lists, and where needed an environment, straight to parseServerOptions and looks
// at the options or the error it returns. No process is started for this; only the test on write
// lanes runs a server, to show that a parsed value has an effect. Tests of good lines first assert
// that there is no error, then compare fields, and several parse a shorter line as well to pin the
// defaults. Secrets are read from files written with chosen permissions. Bad lines sit in one
// table, each with the part of the message it must produce.
TEST(ServerOptions, ReadsEveryOption)
{
    const ParsedOptions parsed = parseServerOptions({"--port", "0", "--host", "::1", "--data", "/tmp/d", "--database",
                                                     "postgresql://u@db/brevadine", "--log-level", "debug",
                                                     "--write-lanes", "8"});
    // The streamed text is evaluated only when the assertion fails, so the error is dereferenced
    // only when there is one.
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    EXPECT_EQ(parsed.options.port, 0);
    EXPECT_EQ(parsed.options.host, u"::1");
    EXPECT_EQ(parsed.options.dataDir, u"/tmp/d");
    EXPECT_EQ(parsed.options.databaseUrl, u"postgresql://u@db/brevadine");
    EXPECT_EQ(parsed.options.logLevel, LogLevel::Debug);
    EXPECT_EQ(parsed.options.writeLanes, 8);
    // Without the option the value is 4. The line above asks for 8, so an option that was ignored
    // could not pass.
    EXPECT_EQ(parseServerOptions({"--data", "d"}).options.writeLanes, 4);
}

// The option reaches the server: on PostgreSQL its start line says how many connections write;
// SQLite has one writer whatever it says.
class WriteLanesOption : public testing::ServerFixture
{
};

TEST_F(WriteLanesOption, TheServerWritesOnAsManyConnectionsOnPostgreSQL)
{
    ServerOptions options;
    options.dataDir = dir.path();
    options.databaseUrl = store.url();
    options.logToStderr = false;
    options.writeLanes = 2;
    // The fixture's constructor has already started a server with default options. This call
    // destroys it before the new one starts, so the two are not open on the data folder at once.
    startOnAPortOfItsOwn(options);
    QFile log(server->logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    // Searched from the end, because the fixture's first server used the same data folder and may
    // have left a start line of its own. The last one belongs to the server with two lanes.
    const auto started = std::find_if(lines.rbegin(), lines.rend(), [](const QByteArray &line) { return line.contains("Listening on"); });
    ASSERT_NE(started, lines.rend());
    // An empty URL means the server runs on SQLite, whose start line must not speak of write
    // connections.
    if (store.url().isEmpty())
        EXPECT_FALSE(started->contains("writing on")) << started->toStdString();
    else
        EXPECT_TRUE(started->endsWith(", writing on 2 connections")) << started->toStdString();
}

TEST(ServerOptions, ReadsTheAiProvidersAndTheDefaultKeyFromTheEnvironmentOnly)
{
    QProcessEnvironment environment;
    // The spaces around the key are there to be dropped; the comparison below expects the bare
    // key.
    environment.insert(QStringLiteral("BREVADINE_AI_DEFAULT_KEY"), QStringLiteral(" sk-default "));
    const ParsedOptions parsed = parseServerOptions({"--data", "d", "--ai-provider", "openAi=https://models.example/v1",
                                                     "--ai-model", "openAi=gpt-x", "--ai-image-model", "openAi=img-x",
                                                     "--ai-default", "openAi", "--ai-list-timeout", "5",
                                                     "--ai-generation-timeout", "90", "--ai-requests-per-provider", "40",
                                                     "--ai-queue-timeout", "20"},
                                                    environment);
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    const AiOptions &ai = parsed.options.ai;
    EXPECT_EQ(ai.providers.at(protocol::AiPlatform::openAi), u"https://models.example/v1");
    EXPECT_EQ(ai.models.at(protocol::AiPlatform::openAi), u"gpt-x");
    EXPECT_EQ(ai.imageModels.at(protocol::AiPlatform::openAi), u"img-x");
    EXPECT_EQ(ai.defaultPlatform, protocol::AiPlatform::openAi);
    EXPECT_EQ(ai.defaultKey, u"sk-default");
    // Each number given differs from its default checked further down: 5 and 10, 90 and 120, 40
    // and 16, 20 and 60. An option that was read but not stored would show.
    EXPECT_EQ(ai.listLimit, std::chrono::seconds(5));
    EXPECT_EQ(ai.generationLimit, std::chrono::seconds(90));
    EXPECT_EQ(ai.requestsPerProvider, 40);
    EXPECT_EQ(ai.queueLimit, std::chrono::seconds(20));

    const AiOptions defaults = parseServerOptions({"--data", "d"}).options.ai;
    EXPECT_TRUE(defaults.providers.empty());
    // No platform is the default until one is named, so code that uses this field has to expect it
    // to be empty.
    EXPECT_FALSE(defaults.defaultPlatform);
    EXPECT_EQ(defaults.listLimit, std::chrono::seconds(10));
    EXPECT_EQ(defaults.generationLimit, std::chrono::seconds(120));
    EXPECT_EQ(defaults.requestsPerProvider, 16);
    EXPECT_EQ(defaults.queueLimit, std::chrono::seconds(60));
}

// Secrets in a file only their owner reads, or in the environment; never in the arguments, which
// every user of the machine reads with ps.
class SecretFile : public ::testing::Test
{
protected:
    // Uses one file name, so a second call in a test overwrites the first file, and the earlier
    // path then leads to the new text. The permissions are set after writing, since a file its
    // owner may only read could not be opened for writing; for the same reason a read-only file
    // has to be the last one a test writes.
    QString write(const QByteArray &text, QFileDevice::Permissions permissions)
    {
        const QString path = m_dir.filePath(QStringLiteral("secret"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        EXPECT_TRUE(file.setPermissions(permissions));
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(SecretFile, TheDatabasePasswordComesFromAFileOfItsOwnerOrTheEnvironment)
{
    const QString path = write("s3cret pass\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ParsedOptions fromFile = parseServerOptions({"--data", "d", "--database", "postgresql://u@db/b",
                                                       "--database-password-file", path});
    ASSERT_FALSE(fromFile.error) << fromFile.error->toStdString();
    // The line break at the end of the file is dropped, while the space inside the password stays.
    EXPECT_EQ(fromFile.options.databasePassword, u"s3cret pass");

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("BREVADINE_DATABASE_PASSWORD"), QStringLiteral("from-env"));
    EXPECT_EQ(parseServerOptions({"--data", "d", "--database", "postgresql://u@db/b"}, environment).options.databasePassword,
              u"from-env");
    // File and environment both hold a password here, with different values, so the result shows
    // which one wins.
    EXPECT_EQ(parseServerOptions({"--data", "d", "--database", "postgresql://u@db/b", "--database-password-file", path},
                                 environment)
                  .options.databasePassword,
              u"s3cret pass")
        << "the file, named on purpose, comes first";
    EXPECT_TRUE(parseServerOptions({"--data", "d", "--database", "postgresql://u@db/b"}).options.databasePassword.isEmpty())
        << "else libpq's own: PGPASSWORD or ~/.pgpass";
}

TEST_F(SecretFile, AFileOthersMayReadIsRefusedAndTheKeyFileWorksForTheDefaultProvider)
{
    // Readable by group and others as well, the usual mode of a newly made file. It stays writable
    // by its owner, so that the key can be written to the same path below.
    const QString shared = write("s3cret\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther);
    const ParsedOptions refused = parseServerOptions({"--data", "d", "--database-password-file", shared});
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->contains(u"readable by its owner only")) << refused.error->toStdString();
    // The error may end up on a terminal or in a log, so it must not quote what the file holds.
    EXPECT_FALSE(refused.error->contains(u"s3cret"));

    // Read permission for the owner alone is enough; the file need not be writable.
    const QString key = write("sk-in-a-file\n", QFileDevice::ReadOwner);
    const ParsedOptions parsed = parseServerOptions({"--data", "d", "--ai-provider", "openAi=https://m", "--ai-default",
                                                     "openAi", "--ai-default-key-file", key});
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    EXPECT_EQ(parsed.options.ai.defaultKey, u"sk-in-a-file");
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores, as GoogleTest demands. The message is a fragment, so
// the rest of the wording may change without touching the row.
struct BadLine
{
    const char *name;
    QStringList arguments;
    const char *message;
};

// Four separate options each fill one field of the same provider, and all must arrive in a single
// entry. A provider that no option names gets no entry, so looking it up must be preceded by a
// check.
TEST(ServerOptions, ReadsTheCloudStorageProviders)
{
    const ParsedOptions parsed = parseServerOptions({"--data", "d", "--cloud-authorize", "dropbox=https://auth.example/consent",
                                                     "--cloud-token", "dropbox=https://auth.example/token", "--cloud-storage",
                                                     "dropbox=https://files.example/v1", "--cloud-client-id", "dropbox=brevadine-42"});
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    const CloudProviderOptions &dropbox = parsed.options.cloud.providers.at(protocol::CloudStorageProvider::dropbox);
    EXPECT_EQ(dropbox.authorizeUrl, u"https://auth.example/consent");
    EXPECT_EQ(dropbox.tokenUrl, u"https://auth.example/token");
    EXPECT_EQ(dropbox.storageUrl, u"https://files.example/v1");
    EXPECT_EQ(dropbox.clientId, u"brevadine-42");
    EXPECT_FALSE(parsed.options.cloud.providers.contains(protocol::CloudStorageProvider::googleDrive));
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, SaysWhatIsWrong)
{
    const ParsedOptions parsed = parseServerOptions(GetParam().arguments);
    // Stops here when the line was accepted, as the next check dereferences the error.
    ASSERT_TRUE(parsed.error);
    EXPECT_TRUE(parsed.error->contains(QString::fromLatin1(GetParam().message))) << parsed.error->toStdString();
}

// Apart from the two rows about --data itself, each row gives a data folder, so that the mistake
// it is named for is the one reported. The numbers sit outside the limits: 0 and 65 are the
// nearest values beyond 1 to 64, and 70000 is above 65535, the highest port. The row for the
// default provider without a key passes no environment. The lambda at the end takes each test's
// name from its row.
INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLine, ::testing::Values(
    BadLine{"no_data", {"--port", "0"}, "--data DIR is required"},
    BadLine{"port_out_of_range", {"--data", "d", "--port", "70000"}, "--port needs a number"},
    BadLine{"port_not_a_number", {"--data", "d", "--port", "http"}, "--port needs a number"},
    BadLine{"missing_value", {"--data"}, "--data needs a value"},
    BadLine{"unknown_option", {"--data", "d", "--verbose", "1"}, "Unknown option --verbose"},
    BadLine{"unknown_level", {"--data", "d", "--log-level", "loud"}, "--log-level is one of"},
    BadLine{"ai_provider_without_platform", {"--data", "d", "--ai-provider", "https://models.example"}, "--ai-provider needs PLATFORM=VALUE"},
    BadLine{"ai_provider_not_http", {"--data", "d", "--ai-provider", "openAi=file:///etc/models"}, "needs an http or https address"},
    BadLine{"ai_provider_for_a_local_platform", {"--data", "d", "--ai-provider", "ollama=http://h:11434"}, "set up by each author"},
    BadLine{"ai_default_without_its_key", {"--data", "d", "--ai-provider", "openAi=https://m", "--ai-default", "openAi"},
            "--ai-default needs its key in the environment variable BREVADINE_AI_DEFAULT_KEY"},
    BadLine{"ai_key_on_the_command_line", {"--data", "d", "--ai-key", "sk-visible"}, "Unknown option --ai-key"},
    BadLine{"ai_timeout_not_a_number", {"--data", "d", "--ai-generation-timeout", "soon"}, "needs a number of seconds"},
    BadLine{"write_lanes_zero", {"--data", "d", "--write-lanes", "0"}, "--write-lanes needs a number from 1 to 64"},
    BadLine{"write_lanes_too_many", {"--data", "d", "--write-lanes", "65"}, "--write-lanes needs a number from 1 to 64"},
    BadLine{"ai_requests_per_provider_zero", {"--data", "d", "--ai-requests-per-provider", "0"}, "needs a number from 1 to 256"},
    BadLine{"database_password_in_the_url", {"--data", "d", "--database", "postgresql://u:visible@db/b"},
            "--database must not hold the password"},
    BadLine{"cloud_provider_unknown", {"--data", "d", "--cloud-token", "box=https://t.example"}, "PROVIDER one of googleDrive"},
    BadLine{"cloud_address_not_http", {"--data", "d", "--cloud-storage", "oneDrive=ftp://files.example"}, "needs an http or https address"},
    BadLine{"password_file_missing", {"--data", "d", "--database-password-file", "/nonexistent/pw"}, "cannot read"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server
