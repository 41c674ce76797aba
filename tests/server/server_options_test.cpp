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
    BadLine{"unknown_level", {"--data", "d", "--log-level", "loud"}, "--log-level is one of"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server
