// tests/picture_studio/picture_book_images_test.cpp: which illustration addresses the studio
// fetches (http and https only, relative paths under the server) and what it keeps of them: a
// picture decoded at the size asked, nothing of a missing, oversized or stalled one.
#include "app/picture_studio/picture_book_images.h"

#include "tests/export_dialogs/image_server.h"
#include "tests/protocol/client/async_support.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using protocol::testing::spinUntil;
using State = PictureBookImages::State;

struct AddressCase
{
    const char *name;
    const char *storagePath;
    const char *address;   // empty: never fetched
};

class ImageAddresses : public ::testing::TestWithParam<AddressCase> {};

// The server address ends in a slash and the relative path begins with one, so the expected
// address also fixes that the join leaves a single slash between them.
TEST_P(ImageAddresses, AreWebAddressesOnly)
{
    PictureBookImages images(ImageDownloadLimits{}, QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(images.addressOf(QString::fromLatin1(GetParam().storagePath)), QString::fromLatin1(GetParam().address));
}

// The `no_host` row has an accepted scheme but an empty host, so a check of the scheme alone would
// let it through. GoogleTest takes the row names as test names: they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Paths, ImageAddresses,
    ::testing::Values(AddressCase{"relative", "/images/uploads/illustrations/a.png", "http://127.0.0.1:8080/images/uploads/illustrations/a.png"},
                      AddressCase{"https", "https://cdn.example.com/a.png", "https://cdn.example.com/a.png"},
                      AddressCase{"file", "file:///etc/passwd", ""}, AddressCase{"data", "data:image/png;base64,AAAA", ""},
                      AddressCase{"ftp", "ftp://example.com/a.png", ""}, AddressCase{"no_host", "http:///a.png", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookImagesLoading, KeepsOnlyPicturesThatArriveWithinTheLimits)
{
    ImageServer server;
    server.route(QStringLiteral("/fox.png"), {200, "image/png", ImageServer::png(QColor(0xE0, 0x8A, 0x3C), QSize(400, 300))});
    server.route(QStringLiteral("/gone.png"), {404, "text/plain", "no"});
    server.route(QStringLiteral("/stall.png"), {.stall = true});
    // A PNG of one flat colour packs to far less than the 20 MiB allowed below, so the byte limit
    // cannot be what refuses it; 9000 × 5000 pixels must.
    server.route(QStringLiteral("/huge.png"), {200, "image/png", ImageServer::png(QColor(0, 0, 0), QSize(9000, 5000))});
    PictureBookImages images(ImageDownloadLimits{.timeLimit = std::chrono::milliseconds(1'500), .maxBytes = 20 * 1024 * 1024},
                             server.url(QStringLiteral("/")));
    const QStringList paths{QStringLiteral("/fox.png"), QStringLiteral("/gone.png"), QStringLiteral("/stall.png"), QStringLiteral("/huge.png")};
    // Asking for the state is what starts a fetch; no other call here does. The answer comes at
    // once, before any reply from the server.
    for (const QString &path : paths)
        EXPECT_EQ(images.state(path), State::loading);
    EXPECT_EQ(images.state(QStringLiteral("file:///tmp/fox.png")), State::failed) << "refused at once, nothing asked";
    // All four must have left `loading` before the checks below, or the stalled one would still be
    // waiting out its 1.5 seconds.
    ASSERT_TRUE(spinUntil([&] { return std::none_of(paths.begin(), paths.end(), [&](const QString &p) { return images.state(p) == State::loading; }); }));
    EXPECT_EQ(images.state(QStringLiteral("/fox.png")), State::loaded);
    EXPECT_EQ(images.state(QStringLiteral("/gone.png")), State::failed);
    EXPECT_EQ(images.state(QStringLiteral("/stall.png")), State::failed) << "the time limit ends the wait";
    EXPECT_EQ(images.state(QStringLiteral("/huge.png")), State::failed) << "45 million pixels are not decoded";
    // The source is 4:3 and the tile is upright, so an exact 41 × 58 shows that the proportions
    // are not kept.
    const QImage tile = images.picture(QStringLiteral("/fox.png"), QSize(41, 58));
    EXPECT_EQ(tile.size(), QSize(41, 58)) << "stretched to the size asked";
    EXPECT_EQ(images.picture(QStringLiteral("/fox.png"), QSize(800, 600)).size(), QSize(400, 300)) << "never more pixels than it has";
    EXPECT_TRUE(images.picture(QStringLiteral("/gone.png"), QSize(41, 58)).isNull());
    // Counted after every fetch has ended, so a higher number could only come from asking again.
    const int asked = server.requests();
    images.state(QStringLiteral("/fox.png"));
    EXPECT_EQ(server.requests(), asked) << "fetched once";
}

} // namespace
} // namespace brevadine::app::testing
