// tests/tools/cover_art_picture_test.cpp: what the cover art generator accepts as a picture (Base64
// throughout, a PNG that decodes), the thumbnail scaled once, the frame proportions, the file and
// upload names, the upload limit the server shares, and the lines of a history tile.
#include "app/tools/cover_art_picture.h"
#include "server/uploads/cover_uploads.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Encodes a picture of one colour in memory, so the tests need no image files. The buffer writes
// straight into the byte array, which is declared first and so outlives it.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x55, 0x99));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes one good picture and then spoils it in different ways. The exact message shows which stage
// refused it: the Base64 text or the PNG behind it.
TEST(CoverArtPicture, OnlyStrictBase64OfADecodablePngIsAPicture)
{
    // Width and height differ, so a mix-up of the two would show in the size.
    const QByteArray png = pngOf(4, 6);
    const QString good = QString::fromLatin1(png.toBase64());
    const CoverArtPicture picture = decodeCoverArtPicture(good);
    // The picture keeps the decoded bytes just as they came, not a PNG encoded afresh.
    EXPECT_EQ(picture.png, png);
    EXPECT_EQ(picture.image.size(), QSize(4, 6));

    struct Case
    {
        const char *what;
        QString text;
        const char *message;
    };
    // The first half still begins like a PNG, so looking at the signature alone would let it
    // through; only decoding it shows the damage.
    const QByteArray truncated = png.left(png.size() / 2);
    // The stray characters are put into otherwise good text because a lenient decoder would skip
    // the "*" and still give a whole PNG. U+0141 has the low byte 0x41, the letter "A", so a
    // conversion that drops the high byte would turn it into valid Base64.
    const Case cases[] = {
        {"empty", QString(), "The generated picture is not Base64 text."},
        {"not Base64", QStringLiteral("this is not base64!"), "The generated picture is not Base64 text."},
        {"Base64 with a stray character", good.left(8) + u'*' + good.mid(8), "The generated picture is not Base64 text."},
        {"a character beyond Latin-1 that folds onto Base64", good.left(8) + QChar(0x0141) + good.mid(8),
         "The generated picture is not Base64 text."},
        {"a JPEG's bytes", QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 not a png").toBase64()), "The generated picture is not a PNG image."},
        {"a PNG cut in half", QString::fromLatin1(truncated.toBase64()), "The generated picture is not a PNG image."},
    };
    for (const Case &each : cases) {
        // A plain try block in place of EXPECT_THROW, since the message has to be compared as
        // well. Reaching the line after the call means that nothing was thrown.
        try {
            (void)decodeCoverArtPicture(each.text);
            ADD_FAILURE() << each.what << " was taken";
        } catch (const CoverArtPictureError &error) {
            EXPECT_STREQ(error.what(), each.message) << each.what;
        }
    }
    EXPECT_THROW((void)coverArtPngBytes(QString::fromLatin1(QByteArray("GIF89a").toBase64())), CoverArtPictureError);
}

TEST(CoverArtPicture, AThumbnailIsScaledOnceToItsWidthAtThePicturesProportions)
{
    const QString base64 = QString::fromLatin1(pngOf(400, 600).toBase64());
    // The height follows the width: 600 × 80 / 400 = 120.
    EXPECT_EQ(decodeCoverArtThumbnail(base64, 80).size(), QSize(80, 120));
    // 40 pixels are already fewer than the 80 asked for, so the picture keeps its own size.
    EXPECT_EQ(decodeCoverArtThumbnail(QString::fromLatin1(pngOf(40, 30).toBase64()), 80).size(), QSize(40, 30)) << "never enlarged";
    EXPECT_THROW((void)decodeCoverArtThumbnail(QStringLiteral("@@@"), 80), CoverArtPictureError);
}

TEST(CoverArtPicture, FormatsNamesAndLimits)
{
    EXPECT_DOUBLE_EQ(coverAspectRatio(QStringLiteral("Landscape")), 1.5);
    EXPECT_DOUBLE_EQ(coverAspectRatio(QStringLiteral("Portrait")), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(coverAspectRatio(QStringLiteral("Square")), 1.0);
    // A name that is not one of the three known formats falls back to a square.
    EXPECT_DOUBLE_EQ(coverAspectRatio(QStringLiteral("Panorama")), 1.0);

    EXPECT_EQ(coverArtFileName(QStringLiteral("Science Fiction")), QStringLiteral("cover_art_science_fiction.png"));
    EXPECT_EQ(coverArtFileName(QStringLiteral("Dark Fantasy")), QStringLiteral("cover_art_dark_fantasy.png"));
    // The number is passed in and not read from a clock, so the name can be predicted; the flag
    // only changes the prefix.
    EXPECT_EQ(coverUploadName(false, 1767000000123), QStringLiteral("ai_cover_1767000000123.png"));
    EXPECT_EQ(coverUploadName(true, 1767000000123), QStringLiteral("ai_back_cover_1767000000123.png"));

    EXPECT_EQ(kMaxCoverUploadBytes, server::kMaxCoverBytes) << "the application refuses what the server would";
    // The limit itself still passes and one byte more is refused. No value means no objection.
    EXPECT_EQ(coverUploadRefusal(kMaxCoverUploadBytes), std::nullopt);
    EXPECT_EQ(coverUploadRefusal(kMaxCoverUploadBytes + 1), QStringLiteral("The picture is larger than the 6 MiB a cover may have."));
}

TEST(CoverArtPicture, AHistoryTilesLinesLeaveOutWhatTheEntryLacks)
{
    // Subject, title and pen name are left out and so start unset; the steps below then try them
    // empty and filled, as both have to be treated as lacking until there is text.
    protocol::CoverArtGeneratorHistory entry{.authorId = protocol::Uuid::random(),
                                             .genre = QStringLiteral("Fantasy"),
                                             .mood = QStringLiteral("Epic"),
                                             .artStyle = QStringLiteral("Illustrated"),
                                             .colorPalette = QStringLiteral("Dark & Moody"),
                                             .imageSize = QStringLiteral("Portrait"),
                                             .prompt = QStringLiteral("p"),
                                             .imageBase64 = QString()};
    EXPECT_EQ(historySettingsLine(entry), QStringLiteral("Illustrated · Fantasy · Epic"));
    EXPECT_EQ(historyBookLine(entry), QString());
    EXPECT_EQ(historyPaletteLine(entry), QStringLiteral("Dark & Moody · Portrait"));
    EXPECT_EQ(historyDateText(std::nullopt), QString());

    entry.mainSubject = QString();
    entry.bookTitle = QString();
    // The pen name only ever follows a title, so on its own it leaves the line empty.
    entry.penName = QStringLiteral("Ann");
    EXPECT_EQ(historySettingsLine(entry), QStringLiteral("Illustrated · Fantasy · Epic")) << "an empty subject";
    EXPECT_EQ(historyBookLine(entry), QString()) << "a pen name without a title";
    entry.mainSubject = QStringLiteral("lone warrior");
    entry.bookTitle = QStringLiteral("Dune");
    EXPECT_EQ(historySettingsLine(entry), QStringLiteral("Illustrated · Fantasy · Epic · lone warrior"));
    EXPECT_EQ(historyBookLine(entry), QStringLiteral("Dune by Ann"));
    // Without a pen name the " by " goes too, and the bare title remains.
    entry.penName.reset();
    EXPECT_EQ(historyBookLine(entry), QStringLiteral("Dune"));

    // Built in local time and expected back in local time, so the result does not depend on the
    // zone of the machine. 15:07 becomes 3:07 PM, with no leading zero for day or hour.
    const QDateTime local(QDate(2026, 3, 4), QTime(15, 7));
    EXPECT_EQ(historyDateText(protocol::Timestamp::fromDateTime(local)), QStringLiteral("Mar 4, 2026 · 3:07 PM"));
    // Five past midnight has the hour 0, which a twelve-hour clock writes as 12 AM.
    const QDateTime morning(QDate(2026, 12, 24), QTime(0, 5));
    EXPECT_EQ(historyDateText(protocol::Timestamp::fromDateTime(morning)), QStringLiteral("Dec 24, 2026 · 12:05 AM"));
}

} // namespace
} // namespace brevadine::app
