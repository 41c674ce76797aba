// export/fixed_layout/image_probe.cpp
#include "export/fixed_layout/image_probe.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace brevadine::exporter {
namespace {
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

bool decodesAsImage(const QByteArray &bytes) { return !decodeRaster(bytes).isNull(); }

bool ImageProbe::decodes(const QString &assetId, const QByteArray &bytes)
{
    const auto found = m_answers.constFind(assetId);
    if (found != m_answers.constEnd())
        return *found;
    const bool answer = decodesAsImage(bytes);
    m_answers.insert(assetId, answer);
    return answer;
}

} // namespace brevadine::exporter
