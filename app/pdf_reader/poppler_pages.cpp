// app/pdf_reader/poppler_pages.cpp: PdfPages over poppler, built as the module the application
// loads when it first opens a PDF (app/pdf_pages).
#include "app/pdf_pages/pdf_pages.h"

#include <poppler-qt6.h>

namespace brevadine::app {
namespace {

// Answers page count, size and rendering from one open poppler document. brevadine_open_pdf()
// opens the bytes or the file and hands ownership to a PopplerPages. Each size or render call then
// opens the page afresh and lets it go on return, so no page is kept between calls.
class PopplerPages final : public PdfPages
{
public:
    explicit PopplerPages(std::unique_ptr<Poppler::Document> document) : m_document(std::move(document))
    {
        m_document->setRenderHint(Poppler::Document::Antialiasing);
        m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    }

    int pageCount() const override { return m_document->numPages(); }

    QSizeF pageSize(int index) const override
    {
        const std::unique_ptr<Poppler::Page> page(m_document->page(index));
        return page ? page->pageSizeF() : QSizeF();
    }

    QImage render(int index, double dpi) const override
    {
        const std::unique_ptr<Poppler::Page> page(m_document->page(index));
        return page ? page->renderToImage(dpi, dpi) : QImage();
    }

private:
    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace
} // namespace brevadine::app

extern "C" Q_DECL_EXPORT brevadine::app::PdfPages *brevadine_open_pdf(const QByteArray *pdf, const QString *fileName)
{
    std::unique_ptr<Poppler::Document> document = pdf ? Poppler::Document::loadFromData(*pdf) : Poppler::Document::load(*fileName);
    // A locked document would still need its password, so it counts as not opened and is released
    // here.
    if (!document || document->isLocked())
        return nullptr;
    return new brevadine::app::PopplerPages(std::move(document));
}
// The application casts the resolved symbol to PdfReaderOpen unchecked; a signature that drifts
// apart fails the build here.
static_assert(std::is_same_v<decltype(&brevadine_open_pdf), brevadine::app::PdfReaderOpen>);
