// tests/export_dialogs/image_download_test.cpp: the image GET of the exports against a loopback
// server: the body and its type, and every way a download gives no image.
#include "app/export/image_download.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using protocol::testing::finish;

constexpr ImageDownloadLimits kLimits{std::chrono::milliseconds(800), 64 * 1024};

struct TypeCase
{
    const char *name;
    QByteArray contentType;
    QString mime;
};
class DownloadedType : public ::testing::TestWithParam<TypeCase> {};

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
    const char *name;
    ImageAnswer answer;
    std::string message;
};
class DownloadFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DownloadFailure, ThrowsItsReasonAndTheQuietFormGivesNone)
{
    ImageServer server;
    server.route(u"/image"_s, GetParam().answer);
    try {
        finish(downloadImage(server.url(u"/image"_s), kLimits));
        ADD_FAILURE() << "no error";
    } catch (const ImageDownloadError &error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(finish(downloadImageQuietly(server.url(u"/image"_s), kLimits)), std::nullopt);
}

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

} // namespace
} // namespace brevadine::app::testing
