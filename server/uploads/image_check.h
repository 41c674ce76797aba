// server/uploads/image_check.h: what makes uploaded bytes an image the server stores and serves:
// a PNG, JPEG or WebP that decodes whole as the type its first bytes claim, ends where that
// format ends (nothing of another file behind it), and stays within the size limits. Decoding
// takes a good part of a second for a large picture: run it off the event loop.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace brevadine::server {

// A side beyond this, or more pixels than kMaxImagePixels, is refused before anything is decoded.
inline constexpr int kMaxImageSide = 10'000;
inline constexpr qint64 kMaxImagePixels = 25'000'000;

struct CheckedImage
{
    QByteArray type;   // "image/png", "image/jpeg" or "image/webp"
    QSize size;
};

// The image type the bytes start with; empty otherwise. Says nothing of the rest.
[[nodiscard]] QByteArray imageTypeOf(const QByteArray &bytes);

// The checked type and size, or a CallFailure: 413 above `maxBytes`, 400 for anything else that
// is no such image. `what` opens the refusals ("A cover").
[[nodiscard]] CheckedImage checkUploadedImage(const QByteArray &bytes, qsizetype maxBytes, const QString &what);

} // namespace brevadine::server
