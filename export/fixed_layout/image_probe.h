// export/fixed_layout/image_probe.h: image bytes decoded by their content, within the decoder's
// memory limit, and how many such decodes run at once.
#pragma once

#include <QByteArray>
#include <QImage>

namespace brevadine::exporter {

// The first frame, decoded by a decoder chosen by the content; a null image when none reads it
// or its pixels would not fit the decoder's memory limit (then nothing is decoded at all).
QImage decodeRaster(const QByteArray &bytes);

// A decoder chosen by the content, not by a name or media type. An image whose pixels would not
// fit the decoder's memory limit is reported as undecodable, never attempted.
bool decodesAsImage(const QByteArray &bytes);

// The bytes the decoded first frame takes at four a pixel, read from the header alone; 0 when
// the header says nothing.
[[nodiscard]] qint64 decodedSizeEstimate(const QByteArray &bytes);

// Whether PNG or JPEG bytes are whole, read from their structure without decoding a pixel: a PNG
// header a decoder reads and every chunk's checksum through the end chunk; a JPEG's segments from
// its start marker through a frame and a scan to its end marker. The header's size must be within
// the decoder's memory limit. False for any other format and for anything unusual, which only a
// decode can answer.
[[nodiscard]] bool wholeByStructure(const QByteArray &bytes);

// How many images are decoded at once: a full-size artwork takes some 50 MB decoded.
[[nodiscard]] int decoderCount();

} // namespace brevadine::exporter
