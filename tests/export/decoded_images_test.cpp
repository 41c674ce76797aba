// tests/export/decoded_images_test.cpp: a PDF run's artworks: each decoded once and handed out as
// the same image while it is still to be used, let go after its last use (a use served without
// pixels counting too), and decoded per use once the budget is spent; a part cut out of one the
// same way; an undecodable artwork gives a null image; the checks before it decode into the same
// store, and Cancel stops them. A PNG or JPEG the run will not keep is answered from its
// structure, which tells whole files from cut, damaged and oversized ones.
#include "export/fixed_layout/decoded_images.h"
#include "export/fixed_layout/image_probe.h"
#include "export/work/output_progress.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

QByteArray encoded(int width, int height, const char *format, bool progressive = false)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

QByteArray png(int width, int height) { return encoded(width, height, "PNG"); }

quint32 chunkSum(QByteArrayView typeAndData)
{
    quint32 sum = 0xFFFFFFFFu;
    for (const char byte : typeAndData) {
        sum ^= uchar(byte);
        for (int bit = 0; bit < 8; ++bit)
            sum = (sum >> 1) ^ (0xEDB88320u & (0u - (sum & 1u)));
    }
    return ~sum;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray sum(4, '\0');
    qToBigEndian(chunkSum(typeAndData), sum.data());
    return out + typeAndData + sum;
}

// A PNG of chunks whose checksums all hold: IHDR of that size (8-bit RGB), one IDAT, IEND.
QByteArray builtPng(quint32 width, quint32 height, const QByteArray &pixelData)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", pixelData) + chunk("IEND", {});
}

QByteArray withByteFlipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x5A);
    return bytes;
}

struct StructureCase
{
    const char *name;
    QByteArray bytes;
    bool whole;
};

class WholeByStructure : public testing::TestWithParam<StructureCase> {};

TEST_P(WholeByStructure, TellsWholeFilesFromCutDamagedAndOversizedOnes)
{
    EXPECT_EQ(wholeByStructure(GetParam().bytes), GetParam().whole);
    if (GetParam().whole)   // never says whole of what the decoder would refuse
        EXPECT_FALSE(decodeRaster(GetParam().bytes).isNull());
}

INSTANTIATE_TEST_SUITE_P(Pictures, WholeByStructure, testing::Values(
    StructureCase{"png", png(40, 30), true},
    StructureCase{"jpeg", encoded(40, 30, "JPEG"), true},
    StructureCase{"progressive_jpeg", encoded(40, 30, "JPEG", true), true},
    StructureCase{"png_cut_short", png(40, 30).chopped(20), false},
    StructureCase{"png_damaged_inside", withByteFlipped(png(40, 30), 45), false},
    StructureCase{"png_without_end", png(40, 30).chopped(12), false},
    StructureCase{"png_over_the_pixel_limit", builtPng(10000, 10000, QByteArray(8, 'x')), false},
    StructureCase{"jpeg_cut_short", encoded(40, 30, "JPEG").chopped(2), false},
    StructureCase{"jpeg_cut_in_its_header", encoded(40, 30, "JPEG").left(30), false},
    StructureCase{"gif", encoded(40, 30, "GIF"), false},   // converted for the EPUB: only a decode answers
    StructureCase{"text", QByteArray("\x89PNG not really", 15), false}),
    [](const auto &info) { return std::string(info.param.name); });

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

// The writer draws a picture the file holds already without its pixels: those uses still count.
TEST(DecodedImages, AUseServedWithoutPixelsCountsTowardsTheImagesLastUse)
{
    const QByteArray sea = png(40, 30);
    DecodedImages images;
    for (int n = 0; n < 3; ++n)
        images.expectUse(QStringLiteral("sea"));
    const QImage first = images.use(QStringLiteral("sea"), sea);
    EXPECT_EQ(images.heldBytes(), first.sizeInBytes());
    images.skipUse(QStringLiteral("sea"));
    EXPECT_EQ(images.heldBytes(), first.sizeInBytes());
    images.skipUse(QStringLiteral("sea"));
    EXPECT_EQ(images.heldBytes(), 0);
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

// A PNG whose chunks all hold but whose pixels do not inflate shows which answers decoded: only
// what the run keeps for its writer is decoded by the checks.
TEST(DecodedImages, TheChecksDecodeOnlyWhatTheyKeepAndReadTheRestForTheirStructure)
{
    const QByteArray hollow = builtPng(40, 30, QByteArray("not deflated pixels"));
    ASSERT_TRUE(decodeRaster(hollow).isNull());
    DecodedImages images(40 * 30 * 4);   // room for one
    images.expectUse(QStringLiteral("kept"));
    images.expectUse(QStringLiteral("past_budget"));
    images.check({{QStringLiteral("kept"), hollow}, {QStringLiteral("past_budget"), hollow}, {QStringLiteral("unused"), hollow}});
    EXPECT_FALSE(images.decodes(QStringLiteral("kept"), hollow));
    EXPECT_TRUE(images.decodes(QStringLiteral("past_budget"), hollow));
    EXPECT_TRUE(images.decodes(QStringLiteral("unused"), hollow));
    EXPECT_TRUE(images.decodes(QStringLiteral("cover"), hollow));   // one at a time, the same rule
    images.expectUse(QStringLiteral("drawn"));
    EXPECT_FALSE(images.decodes(QStringLiteral("drawn"), hollow));
    EXPECT_EQ(images.heldBytes(), 0);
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
