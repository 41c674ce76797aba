// app/settings/format_page_preview.cpp
#include "app/settings/format_page_preview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brevadine::app {

using namespace exporter;

namespace {

// Draws one miniature book page from a format's settings, with bars standing in for text. The
// settings record is turned into a spec once, when it is set, and painting then reads that spec
// and the widget's current size. Every length in points is multiplied by a single scale, so
// margins, type size and spacing keep their proportions. Painting runs down the page with a shared
// vertical position, so heading, paragraphs and scene break must be drawn in that order.
const QColor kInk(0x2A, 0x2D, 0x40);
const QColor kGrey(0x2A, 0x2D, 0x40, 0x55);

// A line of text drawn as a bar, as thumbnails do: the page's rhythm without its words.
void textBar(QPainter &painter, double left, double top, double width, double thickness)
{
    // A radius of half the thickness gives round ends. The bar takes the painter's current brush,
    // and callers keep the pen off so that it gets no outline.
    painter.drawRoundedRect(QRectF(left, top, width, thickness), thickness / 2, thickness / 2);
}

} // namespace

FormatPagePreview::FormatPagePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("formatPagePreview"));
    setMinimumSize(220, 300);
}

void FormatPagePreview::setFormat(const protocol::BookFormat &format)
{
    // The new spec only shows at the next paint event, which update() schedules; several calls in
    // a row may end in one repaint.
    m_spec = FormatSpec::fromBookFormat(format);
    update();
}

void FormatPagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pageWidth = widthPt(m_spec.trimSize);
    const double pageHeight = heightPt(m_spec.trimSize);
    const QRectF room = QRectF(rect()).adjusted(12, 12, -12, -12);
    // The smaller ratio wins, so the whole page fits whatever its shape. At 300 by 420 the room is
    // 276 by 396; a page of 432 by 648 pt gives 0.639 and 0.611, so 0.611 is used and the page
    // becomes 264 by 396.
    const double scale = std::min(room.width() / pageWidth, room.height() / pageHeight);
    const QRectF page(room.center().x() - pageWidth * scale / 2, room.center().y() - pageHeight * scale / 2, pageWidth * scale,
                      pageHeight * scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 0x18));
    painter.drawRoundedRect(page.translated(2, 3), 3, 3);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(page, 3, 3);

    // A right-hand page: with mirrored margins the inside one is on the left.
    const double inside = m_spec.marginInsidePt * scale;
    const double outside = m_spec.marginOutsidePt * scale;
    const QRectF text(page.left() + (m_spec.mirrorMargins ? inside : outside), page.top() + m_spec.marginTopPt * scale,
                      page.width() - inside - outside, page.height() - (m_spec.marginTopPt + m_spec.marginBottomPt) * scale);
    // Margins that add up to more than the page make these sizes negative. Leaving here also skips
    // the running header and the page number.
    if (text.width() <= 4 || text.height() <= 4)
        return;   // margins that leave no room: the page alone says so
    painter.setPen(QPen(QColor(0x4A, 0x7B, 0xD0, 0x60), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(text);
    // The dashed pen must go before any bar is drawn, or each would get a dashed outline.
    painter.setPen(Qt::NoPen);

    const double unit = m_spec.baseFontSizePt * scale;
    const double lineStep = unit * m_spec.lineHeight;
    // At least one pixel, so the bars stay visible when a small type size meets a small widget.
    const double thickness = std::max(1.0, unit * 0.5);
    if (m_spec.runningHeaderEnabled && m_spec.runningHeaderContent != RunningHeaderContent::none) {
        painter.setBrush(kGrey);
        textBar(painter, text.center().x() - text.width() / 6, page.top() + m_spec.marginTopPt * scale / 2, text.width() / 3, thickness);
    }

    // The chapter's heading, set as its alignment says, a third of the way down the text block.
    double y = text.top() + text.height() / 6;
    const double headingWidth = text.width() * (m_spec.chapterHeadingStyle == ChapterHeadingStyle::plain ? 0.45 : 0.55);
    double headingLeft = text.left();
    if (m_spec.chapterHeadingAlign == HeadingAlign::center)
        headingLeft = text.center().x() - headingWidth / 2;
    else if (m_spec.chapterHeadingAlign == HeadingAlign::right)
        headingLeft = text.right() - headingWidth;
    painter.setBrush(kInk);
    textBar(painter, headingLeft, y, headingWidth, thickness * 2.2);
    y += thickness * 2.2 + lineStep * 2;

    // Captures y by reference: each call goes on where the last drawing stopped and leaves y below
    // its own lines. Both loops also stop once less than a line step is left, which keeps the bars
    // inside the text block.
    auto paragraphs = [&](int count, bool opensChapter) {
        for (int paragraph = 0; paragraph < count && y < text.bottom() - lineStep; ++paragraph) {
            // Lengths cycle through 4, 5 and 6 lines, counted afresh in each call.
            const int lines = 4 + paragraph % 3;
            for (int line = 0; line < lines && y < text.bottom() - lineStep; ++line) {
                double left = text.left();
                double width = text.width();
                const bool first = line == 0;
                const bool dropCap = opensChapter && paragraph == 0 && m_spec.dropCapEnabled;
                if (dropCap && line < m_spec.dropCapLines) {
                    if (first) {
                        // Reaches from the top of the first bar to the bottom of the last one
                        // beside it: for 3 lines, two line steps plus one bar thickness.
                        const double capHeight = lineStep * (m_spec.dropCapLines - 1) + thickness;
                        painter.setBrush(kInk);
                        painter.drawRect(QRectF(left, y, capHeight * 0.8, capHeight));
                    }
                    // Every line beside the capital is shifted, though only the first draws it.
                    // The 0.6 unit covers the part of its width that comes from the bar thickness
                    // (0.8 of 0.5, so 0.4) and leaves a gap of 0.2.
                    const double capWidth = lineStep * (m_spec.dropCapLines - 1) * 0.8 + unit * 0.6;
                    left += capWidth;
                    width -= capWidth;
                } else if (first && m_spec.firstLineIndent && !m_spec.blockParagraphs && paragraph > 0) {
                    left += unit * 1.5;   // the first paragraph of a chapter or after a break is set flush
                    width -= unit * 1.5;
                }
                // Left-aligned lines get a ragged edge from a fixed pattern, not a random one, so
                // repaints look the same. In the first paragraph the factors run 0.86, 0.96,
                // 0.927, then the short last line. Other alignments fill the width.
                if (line == lines - 1)
                    width *= 0.55;   // the paragraph's last line
                else if (m_spec.textAlign == FormatTextAlign::left)
                    width *= 0.86 + 0.1 * ((line * 7 + paragraph * 3) % 4) / 3.0;
                painter.setBrush(kGrey);
                if (first && opensChapter && paragraph == 0 && m_spec.firstLineSmallCapsWords > 0) {
                    // Each small-caps word counts as 2.2 units, capped at the line. With a unit of
                    // 6 and 4 words that is 52.8, so a 40 pixel line is all dark and the rest is
                    // held at 0 instead of going negative.
                    const double caps = std::min(width, unit * 2.2 * m_spec.firstLineSmallCapsWords);
                    painter.setBrush(kInk);
                    textBar(painter, left, y, caps, thickness);
                    painter.setBrush(kGrey);
                    textBar(painter, left + caps + unit * 0.4, y, std::max(0.0, width - caps - unit * 0.4), thickness);
                } else {
                    textBar(painter, left, y, width, thickness);
                }
                y += lineStep;
            }
            if (m_spec.blockParagraphs)
                y += lineStep * 0.6;
        }
    };
    paragraphs(2, true);

    // The scene break as the writers would set it, centred.
    if (y < text.bottom() - lineStep * 3) {
        // The break moves y by two line steps in all. As more than three were free, at least one
        // line of text still fits below it.
        y += lineStep * 0.5;
        QFont mark = font();
        mark.setPixelSize(std::max(6, int(unit * 1.1)));
        painter.setFont(mark);
        // Text is drawn with the pen, not the brush, so the pen comes on for the mark and goes off
        // again before the next bars.
        painter.setPen(kInk);
        painter.drawText(QRectF(text.left(), y - lineStep * 0.5, text.width(), lineStep * 1.5), Qt::AlignCenter,
                         m_spec.sceneBreakStyle == SceneBreakStyle::custom ? QStringLiteral("\u2756") : m_spec.sceneBreakText());
        painter.setPen(Qt::NoPen);
        y += lineStep * 1.5;
        // Without the chapter opening there is no drop cap or small caps, and the first paragraph
        // is again flush because counting restarts.
        paragraphs(3, false);
    }

    if (m_spec.pageNumbersEnabled) {
        const double foot = page.bottom() - m_spec.marginBottomPt * scale / 2;
        const double width = unit * 1.2;
        // The outer edge is the right one, as this is a right-hand page; any other position is
        // shown centred.
        const double left = m_spec.pageNumberPosition == PageNumberPosition::footerOuter ? text.right() - width : text.center().x() - width / 2;
        painter.setBrush(kInk);
        textBar(painter, left, foot, width, thickness);
    }
}

} // namespace brevadine::app
