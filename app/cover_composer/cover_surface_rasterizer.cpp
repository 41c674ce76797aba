// app/cover_composer/cover_surface_rasterizer.cpp
#include "app/cover_composer/cover_surface_rasterizer.h"

#include "app/pdf_pages/pdf_pages.h"
#include "export/errors.h"

#include <QBuffer>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <memory>
#include <optional>

namespace brevadine::app {
namespace {

struct Rendered
{
    QByteArray png;
    std::optional<QString> error;
};

Rendered render(const QByteArray &pdf)
{
    // The reader would try to repair anything it is given; bytes that do not open as a PDF are refused first.
    if (!pdf.startsWith("%PDF-"))
        return {{}, QStringLiteral("The cover surface is not a PDF.")};
    const std::unique_ptr<PdfPages> document = PdfPages::fromData(pdf);
    if (!document)
        return {{}, QStringLiteral("The cover surface is not a PDF.")};
    if (document->pageCount() < 1)
        return {{}, QStringLiteral("Expected one cover surface page.")};
    const QImage image = document->render(0, CoverSurfaceRasterizer::kDpi);
    if (image.isNull())
        return {{}, QStringLiteral("The cover surface could not be rendered.")};
    Rendered rendered;
    QBuffer buffer(&rendered.png);
    buffer.open(QIODevice::WriteOnly);
    // The page is opaque: no alpha channel in the picture.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "PNG"))
        return {{}, QStringLiteral("The cover surface could not be rendered.")};
    return rendered;
}

} // namespace

QCoro::Task<QByteArray> CoverSurfaceRasterizer::rasterize(QByteArray pdfBytes)
{
    QFuture<Rendered> running = QtConcurrent::run([pdfBytes] { return render(pdfBytes); });
    const Rendered rendered = co_await running;
    if (rendered.error)
        throw exporter::StateError(*rendered.error);
    co_return rendered.png;
}

} // namespace brevadine::app
