// export/fixed_layout/image_probe.cpp
#include "export/fixed_layout/image_probe.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace brevadine::exporter {
namespace {
// Judges raw image bytes in two ways: by walking the container structure of a PNG or JPEG without
// decoding it, and by letting QImageReader decode them. The structural walk answers yes only when
// it reaches the end marker with every step in order. The decoding path reads the size from the
// header before it asks for pixels, and both paths share one pixel limit. Nothing here keeps state
// between calls.
constexpr int kMaximumDecoders = 4;
// Four bytes a pixel; the same bound as the reader's own allocation limit (256 MB by default),
// checked here from the header so that a huge image is refused before any pixel is decoded.
constexpr qint64 kMaximumPixels = 64LL * 1024 * 1024;
// The caller must have checked that four bytes are readable. The cast to uchar matters where char
// is signed: 0xFF would otherwise widen to a negative number and spoil the higher bytes.
quint32 probeBigEndian32(const char *at)
{
    const auto *bytes = reinterpret_cast<const uchar *>(at);
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | quint32(bytes[3]);
}

int probeBigEndian16(const char *at)
{
    const auto *bytes = reinterpret_cast<const uchar *>(at);
    return bytes[0] << 8 | bytes[1];
}

// A zero side fails; 8192 by 8192 is exactly 67108864 pixels and still passes.
bool probeWithinLimit(qint64 width, qint64 height) { return width > 0 && height > 0 && width * height <= kMaximumPixels; }

bool wholePng(const QByteArray &bytes)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The explicit 8 leaves out the literal's closing zero, which is not part of the signature.
    if (!bytes.startsWith(QByteArrayView(kSignature, 8)))
        return false;
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    bool sawData = false;
    // Twelve is the cost of a chunk without content: four bytes each for length, type and
    // checksum. Keeping that much in hand makes the subtraction below non-negative: with 20 bytes
    // left, content may take 8, so a length of 9 is refused.
    for (qsizetype at = 8; at + 12 <= size;) {
        const quint32 length = probeBigEndian32(data + at);
        if (length > quint32(size - at - 12))
            return false;   // cut off
        const char *type = data + at + 4;
        const char *content = type + 4;
        // A PNG checksum covers the type and the content but not the length field, hence length +
        // 4 counted from the type.
        const uLong sum = crc32(0, reinterpret_cast<const Bytef *>(type), uInt(length + 4));
        if (sum != probeBigEndian32(content + length))
            return false;
        const QByteArrayView name(type, 4);
        if (at == 8) {
            // The header first, with a depth and colour type every decoder reads.
            if (name != "IHDR" || length != 13 || !probeWithinLimit(probeBigEndian32(content), probeBigEndian32(content + 4)))
                return false;
            const int depth = uchar(content[8]);
            const int colour = uchar(content[9]);
            // A palette image (3) stops at depth 8, so 3 with 16 fails; a colour type outside 0,
            // 2, 3, 4 and 6 fails at any depth.
            const bool depthFits = colour == 0 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                                   : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                   : (colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16);
            if (!depthFits || content[10] != 0 || content[11] != 0 || uchar(content[12]) > 1)
                return false;
        } else if (name == "IDAT") {
            sawData = true;
        } else if (name == "IEND") {
            // The walk ends here, so bytes after the end chunk are not looked at.
            return sawData;
        }
        at += qsizetype(length) + 12;
    }
    return false;
}

bool wholeJpeg(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 4 || uchar(data[0]) != 0xFF || uchar(data[1]) != 0xD8)
        return false;
    bool sawFrame = false;
    bool sawScan = false;
    for (qsizetype at = 2; at + 1 < size;) {
        if (uchar(data[at]) != 0xFF)
            return false;
        const int marker = uchar(data[at + 1]);
        if (marker == 0xFF) {   // fill bytes before a marker
            // One byte only, since the second 0xFF may itself begin the marker.
            ++at;
            continue;
        }
        if (marker == 0xD9)
            return sawFrame && sawScan;
        // These markers stand alone; reading a length after them would take unrelated bytes for
        // one.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 4 > size)
            return false;
        const int length = probeBigEndian16(data + at + 2);
        // The length counts its own two bytes but not the marker, so less than 2 is impossible. FF
        // E0 00 10 gives 16 and moves the position on by 18.
        if (length < 2 || at + 2 + length > size)
            return false;
        // C4, C8 and CC lie in the frame range but do not start a frame.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Height stands before width in a frame, at offsets 5 and 7; a length of 8 or more
            // keeps both inside the segment.
            if (length < 8 || !probeWithinLimit(probeBigEndian16(data + at + 7), probeBigEndian16(data + at + 5)))
                return false;
            sawFrame = true;
        }
        at += 2 + length;
        if (marker != 0xDA)
            continue;
        sawScan = true;
        // The coded data runs to the next marker that is neither a stuffed zero nor a restart.
        for (;;) {
            const char *found = static_cast<const char *>(std::memchr(data + at, 0xFF, size_t(size - at)));
            if (!found || found + 1 >= data + size)
                return false;
            // The position stays on the 0xFF, so the outer loop reads the marker itself, be it a
            // table, a further scan or the end.
            at = found - data;
            const int next = uchar(data[at + 1]);
            if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
                break;
            at += 2;
        }
    }
    return false;
}

} // namespace

bool wholeByStructure(const QByteArray &bytes) { return wholePng(bytes) || wholeJpeg(bytes); }

QImage decodeRaster(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // QBuffer wants a non-const array; the copy is declared first so that it outlives the buffer
    // and the reader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
    // An unknown size is no refusal: read() then decides, and returns a null image when it fails.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaximumPixels)
        return {};
    return reader.read();
}

qint64 decodedSizeEstimate(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // No limit is applied here: 1000 by 800 gives 3200000, and an oversized picture still reports
    // its full size.
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

bool decodesAsImage(const QByteArray &bytes) { return !decodeRaster(bytes).isNull(); }

int decoderCount()
{
    // With 16 threads the answer is 4, and it is at least 1 whatever Qt reports.
    return std::clamp(QThread::idealThreadCount(), 1, kMaximumDecoders);
}

} // namespace brevadine::exporter
