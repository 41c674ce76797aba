// app/cover_composer/cover_surface_rasterizer.h: a one-surface cover PDF turned into the PNG picture
// the server keeps with the book: its first page at 300 dots per inch.
#pragma once

#include <QByteArray>

#include <QCoroTask>

namespace brevadine::app {

// No state: any instance serves, and calls may run side by side.
class CoverSurfaceRasterizer
{
public:
    static constexpr double kDpi = 300;

    // Renders on a worker. StateError "The cover surface is not a PDF." for other bytes,
    // "Expected one cover surface page." for a PDF without a page, "The cover surface could not
    // be rendered." when the page does not render.
    [[nodiscard]] static QCoro::Task<QByteArray> rasterize(QByteArray pdfBytes);
};

} // namespace brevadine::app
