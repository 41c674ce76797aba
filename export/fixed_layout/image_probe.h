// export/fixed_layout/image_probe.h: whether image bytes can be decoded, without decoding them
// more than once per run.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

namespace brevadine::exporter {

// The first frame, decoded by a decoder chosen by the content; a null image when none reads it
// or its pixels would not fit the decoder's memory limit (then nothing is decoded at all).
QImage decodeRaster(const QByteArray &bytes);

// A decoder chosen by the content, not by a name or media type. An image whose pixels would not
// fit the decoder's memory limit is reported as undecodable, never attempted.
bool decodesAsImage(const QByteArray &bytes);

// One answer per asset id for the length of one preflight run.
class ImageProbe
{
public:
    bool decodes(const QString &assetId, const QByteArray &bytes);
private:
    QHash<QString, bool> m_answers;
};

} // namespace brevadine::exporter
