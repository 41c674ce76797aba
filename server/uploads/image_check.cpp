// server/uploads/image_check.cpp
#include "server/uploads/image_check.h"

#include "server/dispatch/call_failure.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace brevadine::server {

namespace {

// Decides whether uploaded bytes are an image that may be stored, with the cheap tests first: the
// byte limit, the leading bytes, the end of the format, the dimensions, and last the full
// decoding. The type found by imageTypeOf picks both the end test and the decoder, so it has to be
// known before either. Refusals are thrown as CallFailure, so a CheckedImage that is returned has
// passed every step. No state is kept between calls.
quint32 bigEndian32(const QByteArray &bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A PNG is its signature and chunks, the last one IEND, and nothing after it.
bool pngEndsWhereItShould(const QByteArray &bytes)
{
    // The signature takes 8 bytes; each chunk then needs at least 12: four of length, four of type
    // and four of checksum.
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint64 length = bigEndian32(bytes, at);
        const QByteArray type = bytes.mid(at + 4, 4);
        // The sum is made in 64 bits so that a huge length cannot wrap round. A first chunk at 8
        // with length 13 ends at 8 + 12 + 13 = 33.
        const quint64 next = quint64(at) + 12 + length;
        if (next > quint64(bytes.size()))
            return false;
        if (type == "IEND")
            return next == quint64(bytes.size());
        at = qsizetype(next);
    }
    // The bytes ran out before an IEND chunk, as in a picture cut short between chunks.
    return false;
}

// A JPEG ends with its end-of-image marker; what follows it would be another file's bytes.
bool jpegEndsWhereItShould(const QByteArray &bytes)
{
    return bytes.endsWith("\xFF\xD9");
}

// A WebP's RIFF header gives the length of the whole file.
bool webpEndsWhereItShould(const QByteArray &bytes)
{
    // The length field leaves out its own four bytes and the "RIFF" before it: a file of 1000
    // bytes must say 992.
    return bytes.size() >= 12 && quint64(qFromLittleEndian<quint32>(bytes.constData() + 4)) + 8 == quint64(bytes.size());
}

QByteArray formatOf(const QByteArray &type)
{
    if (type == "image/png")
        return "png";
    if (type == "image/jpeg")
        return "jpeg";
    // Anything else is taken for WebP, so an empty type has to be refused before this is called.
    return "webp";
}

} // namespace

QByteArray imageTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "image/jpeg";
    // Bytes 4 to 7 hold the length, which webpEndsWhereItShould compares later.
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    return {};
}

CheckedImage checkUploadedImage(const QByteArray &bytes, qsizetype maxBytes, const QString &what)
{
    if (bytes.size() > maxBytes)
        throw CallFailure::tooLarge(QStringLiteral("%1 may be at most %2 MB").arg(what).arg(maxBytes / (1024 * 1024)));
    const QString notAnImage = QStringLiteral("%1 must be a PNG, JPEG or WebP image").arg(what);
    const QByteArray type = imageTypeOf(bytes);
    if (type.isEmpty())
        throw CallFailure::badRequest(notAnImage);
    const bool whole = type == "image/png" ? pngEndsWhereItShould(bytes)
                       : type == "image/jpeg" ? jpegEndsWhereItShould(bytes)
                                              : webpEndsWhereItShould(bytes);
    const QString unreadable = QStringLiteral("%1 could not be read as the %2 image it starts as")
                                   .arg(what, QString::fromLatin1(formatOf(type).toUpper()));
    if (!whole)
        throw CallFailure::badRequest(unreadable);

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, formatOf(type));
    reader.setAutoDetectImageFormat(false);   // decoded as what it claims, or not at all
    reader.setDecideFormatFromContent(false);
    // The size is asked for before read, so that an oversized picture is refused without its
    // pixels being decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw CallFailure::badRequest(unreadable);
    // Both limits count: 6000 by 5000 keeps within the side limit but has 30,000,000 pixels and is
    // refused. The product is made in 64 bits.
    if (size.width() > kMaxImageSide || size.height() > kMaxImageSide || qint64(size.width()) * size.height() > kMaxImagePixels)
        throw CallFailure::badRequest(QStringLiteral("%1 may be at most %2 pixels wide and high").arg(what).arg(kMaxImageSide));
    const QImage image = reader.read();
    // A picture that breaks off inside its data can pass the end test and still fail here.
    if (image.isNull() || image.size() != size)
        throw CallFailure::badRequest(unreadable);
    return CheckedImage{type, size};
}

} // namespace brevadine::server
