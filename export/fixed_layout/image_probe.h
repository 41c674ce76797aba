// export/fixed_layout/image_probe.h: whether image bytes can be decoded, without decoding them
// more than once per run.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

#include <utility>

namespace brevadine::exporter {

// The first frame, decoded by a decoder chosen by the content; a null image when none reads it
// or its pixels would not fit the decoder's memory limit (then nothing is decoded at all).
QImage decodeRaster(const QByteArray &bytes);

// A decoder chosen by the content, not by a name or media type. An image whose pixels would not
// fit the decoder's memory limit is reported as undecodable, never attempted.
bool decodesAsImage(const QByteArray &bytes);

// How many images are decoded at once: a full-size artwork takes some 50 MB decoded.
[[nodiscard]] int decoderCount();

// Runs job(0) to job(count - 1) a few at a time on worker threads and returns when all are
// done: a full-size artwork takes some 50 MB decoded, so only a few are decoded at once.
void forEachOnDecoders(size_t count, const std::function<void(size_t)> &job);

// One answer per asset id for the length of one preflight run.
class ImageProbe
{
public:
    // Decodes a few of the images at a time on worker threads, so that the checks that follow
    // find their answers; the same answers as asking one by one.
    void prefetch(const QList<std::pair<QString, QByteArray>> &images);
    bool decodes(const QString &assetId, const QByteArray &bytes);
private:
    QHash<QString, bool> m_answers;
};

} // namespace brevadine::exporter
