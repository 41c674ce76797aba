// tests/server/server_options_test.cpp: the command line of brevadine-server.
#include "server/server_options.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::server {
namespace {

TEST(ServerOptions, ReadsEveryOption)
{
    const ParsedOptions parsed = parseServerOptions({"--port", "0", "--host", "::1", "--data", "/tmp/d", "--database",
                                                     "postgresql://u@db/brevadine", "--log-level", "debug"});
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    EXPECT_EQ(parsed.options.port, 0);
    EXPECT_EQ(parsed.options.host, u"::1");
    EXPECT_EQ(parsed.options.dataDir, u"/tmp/d");
    EXPECT_EQ(parsed.options.databaseUrl, u"postgresql://u@db/brevadine");
    EXPECT_EQ(parsed.options.logLevel, LogLevel::Debug);
}

TEST(ServerOptions, ReadsTheAiProvidersAndTheDefaultKeyFromTheEnvironmentOnly)
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("BREVADINE_AI_DEFAULT_KEY"), QStringLiteral(" sk-default "));
    const ParsedOptions parsed = parseServerOptions({"--data", "d", "--ai-provider", "openAi=https://models.example/v1",
                                                     "--ai-model", "openAi=gpt-x", "--ai-image-model", "openAi=img-x",
                                                     "--ai-default", "openAi", "--ai-list-timeout", "5",
                                                     "--ai-generation-timeout", "90"},
                                                    environment);
    ASSERT_FALSE(parsed.error) << parsed.error->toStdString();
    const AiOptions &ai = parsed.options.ai;
    EXPECT_EQ(ai.providers.at(protocol::AiPlatform::openAi), u"https://models.example/v1");
    EXPECT_EQ(ai.models.at(protocol::AiPlatform::openAi), u"gpt-x");
    EXPECT_EQ(ai.imageModels.at(protocol::AiPlatform::openAi), u"img-x");
    EXPECT_EQ(ai.defaultPlatform, protocol::AiPlatform::openAi);
    EXPECT_EQ(ai.defaultKey, u"sk-default");
    EXPECT_EQ(ai.listLimit, std::chrono::seconds(5));
    EXPECT_EQ(ai.generationLimit, std::chrono::seconds(90));

    const AiOptions defaults = parseServerOptions({"--data", "d"}).options.ai;
    EXPECT_TRUE(defaults.providers.empty());
    EXPECT_FALSE(defaults.defaultPlatform);
    EXPECT_EQ(defaults.listLimit, std::chrono::seconds(10));
    EXPECT_EQ(defaults.generationLimit, std::chrono::seconds(120));
}

struct BadLine
{
    const char *name;
    QStringList arguments;
    const char *message;
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, SaysWhatIsWrong)
{
    const ParsedOptions parsed = parseServerOptions(GetParam().arguments);
    ASSERT_TRUE(parsed.error);
    EXPECT_TRUE(parsed.error->contains(QString::fromLatin1(GetParam().message))) << parsed.error->toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, BadCommandLine, testing::Values(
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
    BadLine{"ai_timeout_not_a_number", {"--data", "d", "--ai-generation-timeout", "soon"}, "needs a number of seconds"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server
