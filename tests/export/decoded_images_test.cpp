// tests/export/decoded_images_test.cpp: a PDF run's artworks: each decoded once and handed out as
// the same image while it is still to be used, let go after its last use, and decoded per use
// once the budget is spent; a part cut out of one the same way; an undecodable artwork gives a
// null image.
#include "export/fixed_layout/decoded_images.h"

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

} // namespace
} // namespace brevadine::exporter
