// app/export/pdf_preview.h: PDF bytes shown page by page, one under the other, in a scrolling
// view with no controls. Pages are rasterised when they come into view and only a few are kept,
// so a long book costs the memory of a screenful, not of every page.
#pragma once

#include <QByteArray>
#include <QScrollArea>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

namespace brevadine::app {

class PdfPageColumn;

class ProsePdfPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit ProsePdfPreview(const QByteArray &pdf, QWidget *parent = nullptr);
    // The file is read as pages come into view: it stays where it is while the preview lives.
    explicit ProsePdfPreview(const QString &fileName, QWidget *parent = nullptr);
    ~ProsePdfPreview() override;
    // 0 when the bytes are no PDF that can be read (the view then says so).
    [[nodiscard]] int pageCount() const;
    // The page as drawn at the preview's scale, for checks.
    [[nodiscard]] QImage renderedPage(int index) const;

private:
    ProsePdfPreview(std::unique_ptr<Poppler::Document> loaded, QWidget *parent);

    std::shared_ptr<Poppler::Document> m_document;
    PdfPageColumn *m_column;
};

} // namespace brevadine::app
