// tests/cover_composer/cover_picture_fetch_test.cpp: the addresses cover pictures and artwork are
// fetched from: stored names under the image host, paths under the server the application talks
// to, and nothing else (another host, a file, a scheme that is not the web's).
#include "app/prose_covers/cover_picture_fetch.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

struct FetchCase { const char *name; QString value; std::optional<QString> address; };
class CoverFetchAddress : public ::testing::TestWithParam<FetchCase> {};

TEST_P(CoverFetchAddress, OnlyThePermittedSourcesOverTheWeb)
{
    const CoverImageSources sources{.base = QStringLiteral("http://images.example/covers/"),
                                    .serverUploads = QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/"),
                                    .server = QStringLiteral("http://127.0.0.1:8080/")};
    EXPECT_EQ(coverFetchAddress(GetParam().value, sources), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Values, CoverFetchAddress, ::testing::Values(
    FetchCase{"stored_name", QStringLiteral("front.png"), QStringLiteral("http://images.example/covers/front.png")},
    FetchCase{"server_path", QStringLiteral("/images/uploads/illustrations/a.png"), QStringLiteral("http://127.0.0.1:8080/images/uploads/illustrations/a.png")},
    FetchCase{"server_path_climbing_out", QStringLiteral("/images/../../etc/passwd"), QStringLiteral("http://127.0.0.1:8080/etc/passwd")},   // still the server's
    FetchCase{"image_host", QStringLiteral("http://images.example/covers/b.png"), QStringLiteral("http://images.example/covers/b.png")},
    FetchCase{"server_uploads", QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/c.png"), QStringLiteral("http://127.0.0.1:8080/images/uploads/covers/c.png")},
    FetchCase{"another_host", QStringLiteral("http://attacker.example/x.png"), std::nullopt},
    // Never a file: read as a stored name, asked of the image host.
    FetchCase{"a_file", QStringLiteral("file:///home/ann/.ssh/id_rsa"), QStringLiteral("http://images.example/covers/file:///home/ann/.ssh/id_rsa")},
    // Not a path of the server: read as a stored name, it stays on the image host.
    FetchCase{"protocol_relative", QStringLiteral("//attacker.example/x.png"), QStringLiteral("http://images.example/covers///attacker.example/x.png")},
    FetchCase{"empty", QString(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CoverFetchAddressBase, ABaseThatIsNoWebAddressGivesNothing)
{
    const CoverImageSources local{.base = QStringLiteral("file:///var/covers/")};
    EXPECT_EQ(coverFetchAddress(QStringLiteral("front.png"), local), std::nullopt);
}

} // namespace
} // namespace brevadine::app
