// tests/export/cover_output/cover_pictures.cpp
#include "tests/export/cover_output/cover_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>

namespace brevadine::exporter::cover_testing {
namespace {

// Produces picture files as bytes, by two routes. Plain and noisy pictures are drawn into a QImage
// and encoded by Qt through a memory buffer, and the truncated JPEG is a cut of such a noisy one.
// The oversized PNG is put together by hand from chunks, because encoding it from a QImage would
// need memory for all the pixels it promises.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The CRC-32 that PNG uses: it starts from all ones, takes a byte at a time through the table, and
// is inverted at the end.
quint32 crc32(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The length counts the data alone, while the checksum covers the type and the data.
QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

} // namespace

QByteArray pngPicture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return encoded(image, "PNG");
}

QByteArray jpegPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same noise on each run, so the place of the cut in truncatedJpeg()
    // does not vary.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return encoded(image, "JPEG");
}

QByteArray truncatedJpeg()
{
    const QByteArray whole = jpegPicture(320, 240);
    // Three fifths of the file keeps the headers and the start of the scan.
    return whole.left(whole.size() * 3 / 5);
}

QByteArray decompressionBombPng(int width, int height)
{
    QByteArray header;
    header += bigEndian(quint32(width));
    header += bigEndian(quint32(height));
    header += QByteArray("\x08\x00\x00\x00\x00", 5);   // 8-bit grey, no interlace
    // Only the first rows' worth of zeros: the header alone must make the reader refuse.
    QByteArray zlib = qCompress(QByteArray(1 << 20, '\0'), 9).mid(4);   // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

} // namespace brevadine::exporter::cover_testing
