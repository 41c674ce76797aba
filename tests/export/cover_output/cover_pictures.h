// tests/export/cover_output/cover_pictures.h: pictures for cover fixtures, good and bad: plain
// ones of a given size, and the kinds a download can hand over broken.
#pragma once

#include <QByteArray>
#include <QColor>

namespace brevadine::exporter::cover_testing {

[[nodiscard]] QByteArray pngPicture(int width, int height, QColor color = QColor(0x33, 0x66, 0x99));
// Noise, so that a cut through the scan really loses coefficients.
[[nodiscard]] QByteArray jpegPicture(int width, int height);
// The first part of a JPEG, cut inside its scan.
[[nodiscard]] QByteArray truncatedJpeg();
// A valid PNG whose header promises width × height pixels, all zero, compressed to a few kilobytes.
[[nodiscard]] QByteArray decompressionBombPng(int width, int height);

} // namespace brevadine::exporter::cover_testing
