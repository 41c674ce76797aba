// app/settings/format_page_preview.h: a miniature opening page of a chapter as a formatting theme
// sets it: the trim's proportions, the margins, the heading, a drop cap, the paragraphs, a scene
// break and the page number, read through the same spec the writers take.
#pragma once

#include "export/format/format_spec.h"

#include <QWidget>

namespace brevadine::app {

class FormatPagePreview : public QWidget
{
    Q_OBJECT
public:
    explicit FormatPagePreview(QWidget *parent = nullptr);
    void setFormat(const protocol::BookFormat &format);
    [[nodiscard]] const exporter::FormatSpec &spec() const { return m_spec; }
    [[nodiscard]] QSize sizeHint() const override { return {300, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    exporter::FormatSpec m_spec;
};

} // namespace brevadine::app
