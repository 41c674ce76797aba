// export/cover/cover_picture.h: reading cover artwork safely. A picture whose header promises more
// pixels than the decoder may allocate is refused before any pixel is decoded, and a JPEG whose
// scan stops short is refused although the decoder would fill the rest with grey.
#pragma once

#include "export/cover/cover_composition.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace brevadine::exporter {

// What the checks need of a picture: whether it decodes, and its size in pixels.
struct CoverPictureFacts
{
    bool readable = false;
    QSize pixels;
};

// Decodes the whole stream to prove it readable but keeps no pixels (JPEGs are decoded at an
// eighth of their size, which reads every coefficient and allocates a sixty-fourth).
[[nodiscard]] CoverPictureFacts inspectCoverPicture(const QByteArray &bytes);

// The full picture, or a null image for bytes inspectCoverPicture would refuse.
[[nodiscard]] QImage decodeCoverPicture(const QByteArray &bytes);

// The crop rule of cover output: whole pixels, at least one, never outside the picture.
[[nodiscard]] QRect cropRectInPixels(QSize pixels, const PrintCoverCrop &crop);

} // namespace brevadine::exporter
