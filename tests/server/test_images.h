// tests/server/test_images.h: small pictures in real formats, as an author's files would be:
// the server decodes every upload, so a signature alone is no image.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace brevadine::server::testing {

inline QByteArray imageBytes(const char *format, QSize size = QSize(24, 16))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(180, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

} // namespace brevadine::server::testing
