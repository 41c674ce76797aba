// export/fixed_layout/image_probe.cpp
#include "export/fixed_layout/image_probe.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QThread>

#include <algorithm>

namespace brevadine::exporter {
namespace {
constexpr int kMaximumDecoders = 4;
// Four bytes a pixel; the same bound as the reader's own allocation limit (256 MB by default),
// checked here from the header so that a huge image is refused before any pixel is decoded.
constexpr qint64 kMaximumPixels = 64LL * 1024 * 1024;
} // namespace

QImage decodeRaster(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return {};
    const QSize size = reader.size();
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
    return size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
}

bool decodesAsImage(const QByteArray &bytes) { return !decodeRaster(bytes).isNull(); }

int decoderCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaximumDecoders);
}

} // namespace brevadine::exporter
