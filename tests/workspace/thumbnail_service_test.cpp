// tests/workspace/thumbnail_service_test.cpp: the thumbnail service's picture: a ratio that gives
// about 400 pixels on the longer side, within its bounds; nothing for a widget that is gone or
// has no size; and a refusal, before any memory is taken, of a picture above the pixel budget.
#include "app/components/thumbnail_service.h"
#include "tests/protocol/client/async_support.h"

#include <QImage>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using protocol::testing::finish;

TEST(ThumbnailPictures, TheRatioAimsAt400PixelsWithinItsBounds)
{
    EXPECT_DOUBLE_EQ(ThumbnailService::thumbnailRatio(QSize(800, 400)), 0.5);
    EXPECT_DOUBLE_EQ(ThumbnailService::thumbnailRatio(QSize(300, 1600)), 0.25);
    EXPECT_DOUBLE_EQ(ThumbnailService::thumbnailRatio(QSize(100, 50)), 3.0);       // a small view: at most three times
    EXPECT_DOUBLE_EQ(ThumbnailService::thumbnailRatio(QSize(10000, 10)), 0.1);    // a long strip: at least a tenth
}

TEST(ThumbnailPictures, APictureIsMadeOnlyOfAWidgetThatIsThereAndWithinTheBudget)
{
    QWidget shown;
    shown.resize(600, 300);
    const std::optional<QByteArray> png = finish(ThumbnailService::capturePng(&shown, ThumbnailService::thumbnailRatio(shown.size())));
    ASSERT_TRUE(png);
    const QImage picture = QImage::fromData(*png, "PNG");
    EXPECT_EQ(picture.size(), QSize(400, 200));

    QWidget empty;
    empty.resize(0, 0);
    EXPECT_FALSE(finish(ThumbnailService::capturePng(&empty, 1.0)));
    EXPECT_FALSE(finish(ThumbnailService::capturePng(nullptr, 1.0)));

    // 6000 x 3000 at a ratio of 3: 162 million pixels, some 650 MB, refused with a reason.
    QWidget huge;
    huge.resize(6000, 3000);
    EXPECT_THROW(finish(ThumbnailService::capturePng(&huge, 3.0)), ThumbnailTooLargeError);
}

} // namespace
} // namespace brevadine::app::testing
