// app/export/fixed_layout_epub_view.h: the one-page HTML preview of a fixed-layout EPUB, drawn by
// our own view instead of a web engine (the stack has none): a bar of page links over the pages,
// one under the other, scrolling both ways. It runs no script and makes no network request: the
// pages are read from the writer's own markup and pictures only from their data addresses.
// Only the pages in sight are drawn, and only a few decoded pictures are kept.
#pragma once

#include "app/export/fixed_layout_epub_pages.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <memory>

class QScrollArea;

namespace brevadine::app {

class EpubPreviewCanvas;

class FixedLayoutEpubView : public QWidget
{
    Q_OBJECT
public:
    explicit FixedLayoutEpubView(QString html, QWidget *parent = nullptr);   // reads the pages here
    explicit FixedLayoutEpubView(ReadEpubPreview read, QWidget *parent = nullptr);
    ~FixedLayoutEpubView() override;

    [[nodiscard]] const EpubPreviewPages &pages() const;
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // Brings the page with that anchor to the top; false for an anchor no page has.
    bool showAnchor(const QString &anchor);
    // The page as drawn at the view's scale, for checks.
    [[nodiscard]] QImage renderedPage(int index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;   // the pages follow the view's size

private:
    QScrollArea *m_scroll;
    EpubPreviewCanvas *m_canvas;
};

} // namespace brevadine::app
