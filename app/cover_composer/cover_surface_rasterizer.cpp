// app/cover_composer/cover_surface_rasterizer.cpp
#include "app/cover_composer/cover_surface_rasterizer.h"

#include "export/errors.h"

#include <poppler-qt6.h>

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
    // Poppler would try to repair anything it is given; bytes that do not open as a PDF are refused first.
    if (!pdf.startsWith("%PDF-"))
        return {{}, QStringLiteral("The cover surface is not a PDF.")};
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    if (!document || document->isLocked())
        return {{}, QStringLiteral("The cover surface is not a PDF.")};
    if (document->numPages() < 1)
        return {{}, QStringLiteral("Expected one cover surface page.")};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    const QImage image = page ? page->renderToImage(CoverSurfaceRasterizer::kDpi, CoverSurfaceRasterizer::kDpi) : QImage();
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
