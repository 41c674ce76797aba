// export/screenplay/script_pdf.cpp
#include "export/screenplay/script_pdf.h"

#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_profile_rules.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace brevadine::screenplay {

namespace {

// Points, at 72 a inch. 55 lines of 12 points from the top margin end 60 points above the foot.
constexpr double kPageWidth = 612;
constexpr double kPageHeight = 792;
constexpr double kLeft = 108;      // 1.5 inches, for the binding
constexpr double kTop = 72;
// Together with the left margin this leaves 612 - 108 - 432 = 72 points, one inch, on the right.
constexpr double kColumn = 432;    // 6 inches, 60 characters
constexpr double kLine = 12;

// `y` is the top of a 12-point line box, not the baseline. TextDontClip lets glyphs or text larger
// than the box still be drawn whole.
void drawLine(QPainter &painter, const QString &text, double x, double width, double y, Qt::Alignment alignment)
{
    painter.drawText(QRectF(x, y, width, kLine), int(alignment | Qt::AlignVCenter) | Qt::TextDontClip, text);
}

void drawTitlePage(QPainter &painter, const ScreenplayTitlePageData &page, const QString &documentTitle)
{
    const QString title = page.title.value_or(documentTitle).trimmed().toUpper();
    // A one-line title stands at 264; `y` then moves to 276, and two blank lines put the credit at
    // 300.
    double y = kPageHeight / 3;
    for (const QString &line : title.split(u'\n')) {
        drawLine(painter, line, kLeft, kColumn, y, Qt::AlignHCenter);
        y += kLine;
    }
    if (page.credit) {
        y += 2 * kLine;
        for (const QString &line : page.credit->split(u'\n')) {
            drawLine(painter, line, kLeft, kColumn, y, Qt::AlignHCenter);
            y += kLine;
        }
    }
    // Contact at the foot on the left, draft date and revision on the right.
    const auto foot = [&](const QStringList &lines, Qt::Alignment alignment) {
        // Counts up from the bottom margin so that the last line ends at 720 however many there
        // are: two lines start at 696 and 708. Contact and the right-hand lines share this band
        // and are told apart by alignment alone.
        double bottom = kPageHeight - kTop - kLine * double(lines.size());
        for (const QString &line : lines) {
            drawLine(painter, line, kLeft, kColumn, bottom, alignment);
            bottom += kLine;
        }
    };
    if (page.contact)
        foot(page.contact->split(u'\n'), Qt::AlignLeft);
    QStringList right;
    if (page.draftDate)
        right << *page.draftDate;
    if (page.revisionLabel)
        right << *page.revisionLabel;
    if (!right.isEmpty())
        foot(right, Qt::AlignRight);
}

// The page opens with the cue of a speech split at the foot of the page before.
bool continuesSpeech(const QList<PageFragment> &pages, qsizetype number)
{
    if (number == 0)
        return false;
    const QList<ScriptBlock> &on = pages[number].blocks;
    const QList<ScriptBlock> &before = pages[number - 1].blocks;
    // The halves of a split speech are recognised by their shared block id. If a page ends with
    // dialogue d1 and the next opens with a character cue followed by d1, the cue is a repeated
    // one. The size test comes first because it guards the access to on[1].
    return on.size() > 1 && on[0].type == ScriptElementType::character && on[1].type == ScriptElementType::dialogue
        && !before.isEmpty() && before.last().id == on[1].id;
}

} // namespace

QByteArray scriptPdf(const ScriptDocument &document, const ScreenplayTitlePageData &titlePage, const QString &documentTitle,
                     const QFont &mono)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots to the inch one painter unit is one point, which the constants above depend on.
    // Resolution, page size and margins are set before the painter starts on the writer, as that
    // opens the first page.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(documentTitle);
    writer.setCreator(QStringLiteral("Brevadine Studio"));
    QPainter painter(&writer);
    QFont font = mono;
    font.setPointSizeF(12);
    font.setStyleHint(QFont::Monospace);
    painter.setFont(font);
    painter.setPen(Qt::black);

    drawTitlePage(painter, titlePage, documentTitle);
    const ScriptProfileRules &rules = ScriptProfileRules::forProfile(document.profile);
    // Page breaks come from the paginator alone; the loop below adds none of its own. The list is
    // const, so reading it never detaches it and the address comparison further down holds.
    const QList<PageFragment> pages = ScreenplayPaginator::paginate(document);
    for (qsizetype number = 0; number < pages.size(); ++number) {
        // The painter already opened a page for the title, so each script page, the first
        // included, starts a new one.
        writer.newPage();
        // The title page is not counted and the first script page carries no number; the second
        // shows "2." half an inch below... the top edge.
        if (number > 0)
            drawLine(painter, QString::number(number + 1) + u'.', kLeft, kColumn, kTop / 2, Qt::AlignRight);
        double y = kTop;
        bool first = true;
        for (const ScriptBlock &block : pages[number].blocks) {
            // No gap at the top of a page: after a one-line heading at 72, the next element starts
            // at 72 + 12 + 12 = 96.
            if (!first)
                y += kLine;   // the blank line between elements
            first = false;
            const ScriptElementLayout layout = rules.layoutFor(block.type);
            const double indent = layout.indentInches * 72;
            const double width = ScreenplayPaginator::widthInches(block.type) * 72;
            // Compares addresses, not values, so that only the page's opening block can count as
            // the repeated cue.
            const bool carried = &block == &pages[number].blocks.first() && continuesSpeech(pages, number);
            const QString text = layout.upper ? block.text.toUpper() : block.text;
            // Capitals are applied before wrapping, since they can lengthen a text: "ß" becomes
            // "SS".
            QStringList lines = ScreenplayPaginator::wrapText(text, ScreenplayPaginator::charsPerLine(block.type));
            // The cue is put back on one line before the mark is added, so ANNA becomes "ANNA
            // (CONT'D)" and is not wrapped again.
            if (carried)
                lines = {lines.join(u' ') + QStringLiteral(" (CONT'D)")};
            const Qt::Alignment alignment = layout.align == ScriptTextAlign::center ? Qt::AlignHCenter
                : layout.align == ScriptTextAlign::right                             ? Qt::AlignRight
                                                                                     : Qt::AlignLeft;
            // Right-set and centred elements keep to the column; the others start at their indent.
            const double x = alignment == Qt::AlignLeft ? kLeft + indent : kLeft;
            // The lines are already broken, so the span only sizes the box. Dialogue, indented 72
            // points, starts at x = 180 and gets at least the 360 points left in the column.
            const double span = alignment == Qt::AlignLeft ? std::max(width, kColumn - indent) : kColumn;
            for (const QString &line : lines) {
                drawLine(painter, line, x, span, y, alignment);
                y += kLine;
            }
        }
    }
    // Ending the painter finishes the PDF and writes its closing part to the buffer; `bytes` is
    // complete only after this.
    painter.end();
    return bytes;
}

} // namespace brevadine::screenplay
