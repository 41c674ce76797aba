// tests/export/decoded_images_test.cpp: a PDF run's artworks: each decoded once and handed out as
// the same image while it is still to be used, let go after its last use, and decoded per use
// once the budget is spent; a part cut out of one the same way; an undecodable artwork gives a
// null image; the checks before it decode into the same store, and Cancel stops them.
#include "export/fixed_layout/decoded_images.h"
#include "export/work/output_progress.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(DecodedImages, EachIsHandedOutAsOneImageUntilItsLastUse)
{
    const QByteArray sea = png(40, 30);
    const QByteArray hill = png(20, 20);
    DecodedImages images;
    for (int n = 0; n < 3; ++n)
        images.expectUse(QStringLiteral("sea"));
    images.expectUse(QStringLiteral("hill"));
    images.prepare({{QStringLiteral("sea"), sea}, {QStringLiteral("hill"), hill}, {QStringLiteral("sea"), sea}});
    const QImage first = images.use(QStringLiteral("sea"), sea);
    EXPECT_EQ(first.size(), QSize(40, 30));
    EXPECT_EQ(images.use(QStringLiteral("sea"), sea).cacheKey(), first.cacheKey());   // the PDF embeds it once
    EXPECT_EQ(images.use(QStringLiteral("hill"), hill).size(), QSize(20, 20));
    EXPECT_EQ(images.heldBytes(), first.sizeInBytes());                             // the hill had its one use
    EXPECT_EQ(images.use(QStringLiteral("sea"), sea).cacheKey(), first.cacheKey());
    EXPECT_EQ(images.heldBytes(), 0);
    EXPECT_TRUE(images.use(QStringLiteral("broken"), QByteArray("not an image")).isNull());
}

TEST(DecodedImages, PastTheBudgetAnImageIsDecodedForEachUse)
{
    const QByteArray sea = png(40, 30);
    DecodedImages images(1000);   // less than one decoded image
    images.expectUse(QStringLiteral("sea"));
    images.expectUse(QStringLiteral("sea"));
    images.prepare({{QStringLiteral("sea"), sea}});
    const QImage first = images.use(QStringLiteral("sea"), sea);
    const QImage second = images.use(QStringLiteral("sea"), sea);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(images.heldBytes(), 0);
}

TEST(DecodedImages, APartIsCutOnceAndHandedOutAgainUntilTheImagesLastUse)
{
    const QByteArray sea = png(40, 30);
    const QString id = QStringLiteral("sea");
    const auto left = [](QSize size) { return QRect(0, 0, size.width() / 2, size.height()); };
    const auto top = [](QSize size) { return QRect(0, 0, size.width(), size.height() / 2); };
    DecodedImages images;
    for (int n = 0; n < 4; ++n)
        images.expectUse(id);
    const QImage first = images.usePart(id, sea, left);
    EXPECT_EQ(first.size(), QSize(20, 30));
    EXPECT_EQ(images.usePart(id, sea, left).cacheKey(), first.cacheKey());   // the PDF embeds the part once
    const QImage other = images.usePart(id, sea, top);
    EXPECT_EQ(other.size(), QSize(40, 15));
    EXPECT_NE(other.cacheKey(), first.cacheKey());
    EXPECT_EQ(images.usePart(id, sea, left).cacheKey(), first.cacheKey());   // the last use
    EXPECT_EQ(images.heldBytes(), 0);                                       // the image and its parts let go
    EXPECT_TRUE(images.usePart(QStringLiteral("broken"), QByteArray("not an image"), left).isNull());
}

TEST(DecodedImages, TheChecksDecodeEachPictureOnceAndTheWriterTakesWhatTheyKept)
{
    const QByteArray sea = png(40, 30);
    const QByteArray hill = png(20, 20);
    DecodedImages images(40 * 30 * 4);   // room for the sea alone
    images.expectUse(QStringLiteral("sea"));
    images.expectUse(QStringLiteral("hill"));
    images.check({{QStringLiteral("sea"), sea}, {QStringLiteral("hill"), hill}, {QStringLiteral("sea"), sea},
                  {QStringLiteral("broken"), QByteArray("not an image")}, {QStringLiteral("cover"), hill}});
    EXPECT_TRUE(images.decodes(QStringLiteral("sea"), sea));
    EXPECT_FALSE(images.decodes(QStringLiteral("broken"), QByteArray("not an image")));
    // The answer stands for the run: the bytes are not looked at again.
    EXPECT_TRUE(images.decodes(QStringLiteral("cover"), QByteArray()));
    // Kept within the budget for the writer's use; what has no use is not kept at all.
    EXPECT_EQ(images.heldBytes(), 40 * 30 * 4);
    const QImage kept = images.use(QStringLiteral("sea"), QByteArray());
    EXPECT_EQ(kept.size(), QSize(40, 30));
    EXPECT_EQ(images.heldBytes(), 0);
    EXPECT_EQ(images.use(QStringLiteral("hill"), hill).size(), QSize(20, 20));   // past the budget: decoded again
}

TEST(DecodedImages, CancelledChecksThrowAndAnswerNothingMore)
{
    const QByteArray sea = png(40, 30);
    OutputProgress progress;
    progress.cancel();
    DecodedImages images;
    EXPECT_THROW(images.check({{QStringLiteral("sea"), sea}}, &progress), OutputCancelled);
    images.check({{QStringLiteral("sea"), sea}});   // the run's next checks start afresh
    EXPECT_TRUE(images.decodes(QStringLiteral("sea"), QByteArray()));
}

} // namespace
} // namespace brevadine::exporter
