// app/pdf_pages/pdf_pages.h: a PDF's pages, measured and rasterised by the PDF reader. The reader
// (app/pdf_reader, over poppler) is a module loaded the first time a PDF is opened: linked into
// the application, it and the fifteen libraries it brings took every launch 4.5 ms before main().
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

namespace brevadine::app {

// One opened document. Serves one thread at a time: a caller that shares it takes a lock.
class PdfPages
{
public:
    virtual ~PdfPages() = default;

    [[nodiscard]] virtual int pageCount() const = 0;
    // In points; empty when the page cannot be opened.
    [[nodiscard]] virtual QSizeF pageSize(int index) const = 0;
    // Antialiased, text included; null when the page cannot be opened.
    [[nodiscard]] virtual QImage render(int index, double dpi) const = 0;

    // None when the bytes or the file do not open as a PDF (or it is locked), or the reader
    // module cannot be loaded.
    [[nodiscard]] static std::unique_ptr<PdfPages> fromData(const QByteArray &pdf);
    [[nodiscard]] static std::unique_ptr<PdfPages> fromFile(const QString &fileName);
};

// The module's one entry, resolved by name: opens the bytes when given, else the file; the caller
// owns what it returns (none when it does not open).
using PdfReaderOpen = PdfPages *(*)(const QByteArray *pdf, const QString *fileName);
inline constexpr char kPdfReaderEntry[] = "brevadine_open_pdf";

} // namespace brevadine::app
