// tests/export_dialogs/image_download_test.cpp: the image GET of the exports against a loopback
// server: the body and its type, and every way a download gives no image.
#include "app/export/image_download.h"
#include "app/picture_studio/picture_book_images.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/export_dialogs/waiting_download_child.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::testing::finish;
using protocol::testing::spinUntil;

// Every download in these tests runs under these two limits, and the expected messages below are
// worded from them: 800 ms becomes "0.8 seconds" and 64 * 1024 = 65536 bytes becomes "64 KB". A
// change here must be carried into those texts and into the size of the too_large body.
constexpr ImageDownloadLimits kLimits{std::chrono::milliseconds(800), 64 * 1024};

struct TypeCase
{
    const char *name;
    QByteArray contentType;
    QString mime;
};
class DownloadedType : public ::testing::TestWithParam<TypeCase> {};

// The server answers with the given type and the same five bytes each time, so only the reported
// type varies. "image/x-png; q=1" must come out as image/png, while webp and a missing header both
// come out as image/jpeg. An empty contentType makes the server leave the header out altogether.
TEST_P(DownloadedType, IsPngOnlyWhenTheTypeSaysSo)
{
    ImageServer server;
    server.route(u"/image"_s, ImageAnswer{200, GetParam().contentType, "bytes"});
    const DownloadedImage image = finish(downloadImage(server.url(u"/image"_s), kLimits));
    EXPECT_EQ(image.bytes, "bytes");
    EXPECT_EQ(image.mime, GetParam().mime);
}

INSTANTIATE_TEST_SUITE_P(Types, DownloadedType,
                         ::testing::Values(TypeCase{"png", "image/png", u"image/png"_s},
                                           TypeCase{"png_with_parameters", "image/x-png; q=1", u"image/png"_s},
                                           TypeCase{"jpeg", "image/jpeg", u"image/jpeg"_s},
                                           TypeCase{"webp", "image/webp", u"image/jpeg"_s},
                                           TypeCase{"none", {}, u"image/jpeg"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

struct FailureCase
{
    // Ends up in the test's name, where GoogleTest takes only letters, digits and underscores, and
    // each name once per suite.
    const char *name;
    ImageAnswer answer;
    std::string message;
};
class DownloadFailure : public ::testing::TestWithParam<FailureCase> {};

// The route stays in place, so both forms of the download meet the same answer, one request each.
// The stalled case therefore waits out the 800 ms limit twice.
TEST_P(DownloadFailure, ThrowsItsReasonAndTheQuietFormGivesNone)
{
    ImageServer server;
    server.route(u"/image"_s, GetParam().answer);
    try {
        finish(downloadImage(server.url(u"/image"_s), kLimits));
        // Reached only when the download returned an image. The failure is not fatal, so the quiet
        // form is still checked.
        ADD_FAILURE() << "no error";
    } catch (const ImageDownloadError &error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(finish(downloadImageQuietly(server.url(u"/image"_s), kLimits)), std::nullopt);
}

// The too_large body is 65 * 1024 = 66560 bytes, 1024 over the limit. The last value of the
// stalled answer sets its stall flag, so its request is read and left without a reply.
INSTANTIATE_TEST_SUITE_P(Answers, DownloadFailure,
                         ::testing::Values(FailureCase{"not_found", ImageAnswer{404, "text/html", "gone"}, "HTTP 404"},
                                           FailureCase{"server_error", ImageAnswer{503, {}, {}}, "HTTP 503"},
                                           FailureCase{"too_large", ImageAnswer{200, "image/png", QByteArray(65 * 1024, 'x')},
                                                       "the image is larger than 64 KB"},
                                           FailureCase{"stalled", ImageAnswer{200, "image/png", {}, true}, "no answer within 0.8 seconds"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ImageDownload, AnAddressThatIsNoUrlFailsWithoutAsking)
{
    EXPECT_THROW(finish(downloadImage(u"not a url"_s, kLimits)), ImageDownloadError);
    EXPECT_EQ(finish(downloadImageQuietly(QString(), kLimits)), std::nullopt);
}

// The pictures of a studio closed while one is on its way from a server that never answers: the
// download ends at its limit on its own, touching nothing of the studio, and closes its connection.
TEST(ImageDownload, AnOwnerClosedWhileItWaitsLeavesTheDownloadToItsLimit)
{
    ImageServer server;
    server.route(u"/silent.png"_s, ImageAnswer{200, "image/png", {}, true});
    // Held by pointer so that the test can destroy it in the middle of the download.
    auto pictures = std::make_unique<PictureBookImages>(kLimits, QString());
    int arrived = 0;
    QObject::connect(pictures.get(), &PictureBookImages::arrived, [&arrived] { ++arrived; });
    ASSERT_EQ(pictures->state(server.url(u"/silent.png"_s)), PictureBookImages::State::loading);
    // Without this wait the pictures could go before any connection exists, and the count of zero
    // checked below would hold from the start.
    ASSERT_TRUE(spinUntil([&] { return server.requests() == 1; }));
    pictures.reset();
    // The server never closes a stalled connection, so the count falls back to zero only when the
    // client's side closes.
    EXPECT_TRUE(spinUntil([&] { return server.connected() == 0; })) << "the connection is let go at the time limit";
    EXPECT_EQ(arrived, 0);
}

// The author quits while a picture is still on its way from a server that never answers: the
// program ends cleanly, with nothing of the download left to run after the application went.
TEST(ImageDownload, TheProgramQuitsCleanlyWithADownloadWaiting)
{
    ImageServer server;
    server.route(u"/silent.png"_s, ImageAnswer{200, "image/png", {}, true});
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same test program, started again with a flag and the address to download.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kWaitingDownloadChildFlag), server.url(u"/silent.png"_s)});
    ASSERT_TRUE(child.waitForStarted());
    const auto running = [&child] { return child.state() != QProcess::NotRunning; };
    // Watching for the child's end as well makes an early exit fail at once instead of after 60
    // seconds.
    ASSERT_TRUE(spinUntil([&] { return child.canReadLine() || !running(); }, std::chrono::seconds(60)));
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("asked"));
    ASSERT_TRUE(spinUntil([&] { return server.requests() == 1 || !running(); }, std::chrono::seconds(60)));
    // The wait above also ends when the child does, so the request itself has to be checked.
    ASSERT_EQ(server.requests(), 1) << "the request reached the server before the quit";
    child.write("quit\n");
    child.closeWriteChannel();
    ASSERT_TRUE(spinUntil([&] { return !running(); }, std::chrono::seconds(60)));
    // A crash shows in the exit status; the exit code means something only after a normal exit.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
} // namespace brevadine::app::testing
