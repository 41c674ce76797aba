// export/fixed_layout/image_probe.cpp
#include "export/fixed_layout/image_probe.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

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

bool decodesAsImage(const QByteArray &bytes) { return !decodeRaster(bytes).isNull(); }

int decoderCount()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaximumDecoders);
}

void forEachOnDecoders(size_t count, const std::function<void(size_t)> &job)
{
    QThreadPool pool;
    pool.setMaxThreadCount(decoderCount());
    for (size_t n = 0; n < count; ++n)
        pool.start([&job, n] { job(n); });
    pool.waitForDone();
}

void ImageProbe::prefetch(const QList<std::pair<QString, QByteArray>> &images)
{
    std::vector<std::pair<QString, QByteArray>> pending;
    for (const std::pair<QString, QByteArray> &image : images)
        if (!m_answers.contains(image.first)
            && std::ranges::none_of(pending, [&](const auto &taken) { return taken.first == image.first; }))
            pending.push_back(image);
    std::vector<char> answers(pending.size(), 0);
    forEachOnDecoders(pending.size(), [&](size_t n) { answers[n] = decodesAsImage(pending[n].second) ? 1 : 0; });
    for (size_t n = 0; n < pending.size(); ++n)
        m_answers.insert(pending[n].first, answers[n] != 0);
}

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
