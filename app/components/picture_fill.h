// app/components/picture_fill.h: a picture cropped to cover a box, as covers and thumbnails show it.
#pragma once

#include <QImage>
#include <QSize>

namespace brevadine::app {

// The middle of the picture with the box's proportions, scaled to the box: never larger than the
// box, whatever the picture's shape (a strip one pixel high scaled whole to cover a box would take
// gigabytes). A null image for a null picture or an empty box.
[[nodiscard]] QImage coverFill(const QImage &picture, QSize box);

} // namespace brevadine::app
