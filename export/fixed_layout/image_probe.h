// export/fixed_layout/image_probe.h: whether image bytes can be decoded, without decoding them
// more than once per run.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace brevadine::exporter {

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
