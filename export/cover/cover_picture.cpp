// export/cover/cover_picture.cpp
#include "export/cover/cover_picture.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace brevadine::exporter {
namespace {

// Four bytes a pixel: 256 MB is a 64-megapixel picture, twice the largest artwork a cover needs
// (a 300-dpi wrap of US letter with bleed is about 20 megapixels).
constexpr int kAllocationLimitMb = 256;
constexpr qint64 kMaximumPixels = qint64(kAllocationLimitMb) * 1024 * 1024 / 4;

// A complete JPEG ends its last scan with an EOI marker; entropy-coded data never holds 0xFFD9.
bool jpegScanComplete(const QByteArray &bytes)
{
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayLiteral("\xFF\xDA"));
    return lastScan >= 0 && bytes.indexOf(QByteArrayLiteral("\xFF\xD9"), lastScan + 2) > lastScan;
}

struct Reading
{
    QByteArray bytes;   // a shared copy: QBuffer wants a mutable array
    QBuffer buffer;
    QImageReader reader;
    bool refused = true;

    explicit Reading(const QByteArray &given) : bytes(given), buffer(&bytes)
    {
        if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly))
            return;
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
        reader.setAllocationLimit(kAllocationLimitMb);
        if (!reader.canRead())
            return;
        const QSize size = reader.size();
        if (size.isValid() && (size.isEmpty() || qint64(size.width()) * size.height() > kMaximumPixels))
            return;
        if (reader.format() == "jpeg" && !jpegScanComplete(bytes))
            return;
        refused = false;
    }
};

} // namespace

CoverPictureFacts inspectCoverPicture(const QByteArray &bytes)
{
    Reading reading(bytes);
    if (reading.refused)
        return {};
    const QSize header = reading.reader.size();
    if (reading.reader.format() == "jpeg" && header.isValid())
        reading.reader.setScaledSize(QSize((header.width() + 7) / 8, (header.height() + 7) / 8));
    const QImage decoded = reading.reader.read();
    if (decoded.isNull())
        return {};
    return {true, header.isValid() ? header : decoded.size()};
}

QImage decodeCoverPicture(const QByteArray &bytes)
{
    Reading reading(bytes);
    return reading.refused ? QImage() : reading.reader.read();
}

QRect cropRectInPixels(QSize pixels, const PrintCoverCrop &crop)
{
    const int wp = pixels.width();
    const int hp = pixels.height();
    // std::lround rounds halves away from zero, as the crop rule asks.
    const auto scaled = [](double fraction, int length) { return std::lround(fraction * length); };
    const int left = int(std::clamp<long>(scaled(crop.x, wp), 0, wp - 1));
    const int top = int(std::clamp<long>(scaled(crop.y, hp), 0, hp - 1));
    const int width = int(std::clamp<long>(scaled(crop.width, wp), 1, wp - left));
    const int height = int(std::clamp<long>(scaled(crop.height, hp), 1, hp - top));
    return {left, top, width, height};
}

} // namespace brevadine::exporter
