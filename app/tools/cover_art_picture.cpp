// app/tools/cover_art_picture.cpp
#include "app/tools/cover_art_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QLocale>

namespace brevadine::app {

namespace {

// Turns the server's Base64 text into checked PNG bytes, a full image or a small thumbnail, and
// forms the names and texts that go with a generation. Both decoders go through coverArtPngBytes,
// so text that is not Base64 or lacks the PNG signature is refused before an image reader sees it.
// Failures leave as CoverArtPictureError. The functions share no state beyond the constant
// signature, which is how a worker thread can run them.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

QByteArray coverArtPngBytes(const QString &base64)
{
    // Latin-1 would fold any other character onto one that Base64 knows.
    const bool ascii = std::ranges::all_of(base64, [](QChar c) { return c.unicode() < 0x80; });
    // The abort option makes one foreign character fail the whole text; the default would skip it
    // and return shifted bytes.
    auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without an error, to no bytes, so it is tested on its own.
    if (!ascii || base64.isEmpty() || !decoded)
        throw CoverArtPictureError("The generated picture is not Base64 text.");
    if (!decoded.decoded.startsWith(kPngSignature))
        throw CoverArtPictureError("The generated picture is not a PNG image.");
    // A member of a local is not moved implicitly on return; without the move the bytes would be
    // copied.
    return std::move(decoded.decoded);
}

CoverArtPicture decodeCoverArtPicture(const QString &base64)
{
    CoverArtPicture picture{.png = coverArtPngBytes(base64), .image = {}};
    // The buffer reads from picture.png in place, so those bytes must stay unchanged until the
    // read is done.
    QBuffer buffer(&picture.png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    if (!reader.read(&picture.image) || picture.image.isNull())
        throw CoverArtPictureError("The generated picture is not a PNG image.");
    return picture;
}

QImage decodeCoverArtThumbnail(const QString &base64, int width)
{
    QByteArray png = coverArtPngBytes(base64);
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize full = reader.size();
    // Larger pictures shrink, smaller ones keep their size: 1024 x 1536 at width 80 becomes 80 x
    // 120. The floor of 1 matters for very flat pictures, as 2000 x 5 would round to height 0.
    if (full.isValid() && full.width() > width)
        reader.setScaledSize(QSize(width, qMax(1, qRound(double(full.height()) * width / full.width()))));
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw CoverArtPictureError("The generated picture is not a PNG image.");
    if (image.width() > width)   // a reader that ignores the scaled size
        image = image.scaledToWidth(width, Qt::SmoothTransformation);
    return image;
}

double coverAspectRatio(const QString &imageFormat)
{
    if (imageFormat == QLatin1String("Landscape"))
        return 1.5;
    if (imageFormat == QLatin1String("Portrait"))
        return 2.0 / 3.0;
    return 1.0;
}

QString coverArtFileName(const QString &genre)
{
    return QStringLiteral("cover_art_") + genre.toLower().replace(u' ', u'_') + QStringLiteral(".png");
}

QString coverUploadName(bool backCover, qint64 millisecondsSinceEpoch)
{
    return (backCover ? QStringLiteral("ai_back_cover_") : QStringLiteral("ai_cover_")) + QString::number(millisecondsSinceEpoch)
         + QStringLiteral(".png");
}

std::optional<QString> coverUploadRefusal(qsizetype bytes)
{
    // The limit itself still fits: 6291456 bytes pass, one more is refused.
    if (bytes <= kMaxCoverUploadBytes)
        return std::nullopt;
    return QStringLiteral("The picture is larger than the %1 MiB a cover may have.").arg(kMaxCoverUploadBytes / (1024 * 1024));
}

QString historySettingsLine(const protocol::CoverArtGeneratorHistory &entry)
{
    QString line = entry.artStyle + QStringLiteral(" · ") + entry.genre + QStringLiteral(" · ") + entry.mood;
    if (entry.mainSubject && !entry.mainSubject->isEmpty())
        line += QStringLiteral(" · ") + *entry.mainSubject;
    return line;
}

QString historyBookLine(const protocol::CoverArtGeneratorHistory &entry)
{
    if (!entry.bookTitle || entry.bookTitle->isEmpty())
        return QString();
    QString line = *entry.bookTitle;
    if (entry.penName && !entry.penName->isEmpty())
        line += QStringLiteral(" by ") + *entry.penName;
    return line;
}

QString historyPaletteLine(const protocol::CoverArtGeneratorHistory &entry)
{
    return entry.colorPalette + QStringLiteral(" · ") + entry.imageSize;
}

QString historyDateText(const std::optional<protocol::Timestamp> &createdAt)
{
    if (!createdAt)
        return QString();
    // The English locale keeps month names and AM/PM the same whatever language the system uses.
    return QLocale(QLocale::English).toString(createdAt->toDateTime().toLocalTime(), QStringLiteral("MMM d, yyyy · h:mm AP"));
}

} // namespace brevadine::app
