// export/fixed_layout/fixed_layout_pdf.cpp
#include "export/fixed_layout/fixed_layout_pdf.h"

#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace brevadine::exporter {

// Gives the fixed-layout PDF writers their lettering faces, colour parsing, wrapped text, rotation
// and crop marks. The functions keep nothing between calls, and those that paint work in the
// painter's current coordinates. rotateAboutCentre leaves its transform on the painter, so a
// caller that paints unrotated content afterwards has to save and restore around it, whereas
// paintCropMarks restores what it sets.
const PdfFontFace &LetteringFaces::select(bool isBold, bool isItalic) const
{
    if (isBold && isItalic)
        return boldItalic;
    if (isBold)
        return bold;
    return isItalic ? italic : regular;
}

// The faces load one after the other. The loader and the cache are held by reference across each
// co_await, so both must outlive the task.
QCoro::Task<LetteringFaces> loadLetteringFaces(FontLoader &loader, PdfFontCache &cache)
{
    LetteringFaces faces;
    faces.regular = co_await cache.face(loader, QStringLiteral("LiberationSans-Regular.ttf"));
    faces.bold = co_await cache.face(loader, QStringLiteral("LiberationSans-Bold.ttf"));
    faces.italic = co_await cache.face(loader, QStringLiteral("LiberationSans-Italic.ttf"));
    faces.boldItalic = co_await cache.face(loader, QStringLiteral("LiberationSans-BoldItalic.ttf"));
    co_return faces;
}

namespace {
// Only the first "#" goes, wherever it stands: "12#34" gives "1234", while "##FF0000" keeps one
// and then fails to parse as a number.
QString afterFirstHash(const QString &text)
{
    const qsizetype hash = text.indexOf(u'#');
    return hash < 0 ? text : text.left(hash) + text.mid(hash + 1);
}
} // namespace

QColor comicColor(const QString &text)
{
    bool ok = false;
    // "#80FF8000" gives red 255, green 128, blue 0, while "#FFF" is read as 0x000FFF and gives 0,
    // 15, 255. More digits than 64 bits can hold fail to parse and give white.
    const qulonglong value = afterFirstHash(text).toULongLong(&ok, 16);
    if (!ok)
        return QColor(Qt::white);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QColor> sixDigitColor(const QString &text)
{
    const QString digits = afterFirstHash(text);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // The signs are ruled out by name because toUInt accepts them: "+12345" has six characters and
    // would parse.
    if (digits.size() != 6 || !ok || digits.startsWith(u'+') || digits.startsWith(u'-'))
        return std::nullopt;
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

Qt::Alignment letteringAlignment(const QString &alignment, Qt::Alignment fallback)
{
    if (alignment == QLatin1String("left"))
        return Qt::AlignLeft;
    if (alignment == QLatin1String("right"))
        return Qt::AlignRight;
    if (alignment == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (alignment == QLatin1String("justify"))
        return Qt::AlignJustify;
    return fallback;
}

void drawLettering(QPainter &painter, const Lettering &lettering, const QRectF &box, bool centred)
{
    // Written as a negation so that a width that is not a number returns here too.
    if (lettering.text.isEmpty() || !(box.width() > 0))
        return;
    QTextLayout layout(lettering.text, lettering.font, painter.device());
    QTextOption option(lettering.alignment);
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QTextLayout::FormatRange range{0, int(lettering.text.size()), {}};
    range.format.setFont(lettering.font);
    range.format.setForeground(lettering.color);
    layout.setFormats({range});
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Centred text taller than its box sticks out equally above and below: 60 high in a box 40
    // high that starts at 100, it begins at 90.
    const double top = centred ? box.top() + (box.height() - height) / 2 : box.top();
    layout.draw(&painter, QPointF(box.left(), top));
}

void rotateAboutCentre(QPainter &painter, const QRectF &box, double degrees)
{
    if (degrees == 0 || !std::isfinite(degrees))
        return;
    // Points pass through these calls in reverse order: the centre moves to the origin, the turn
    // is applied there, and the last translation puts it back.
    painter.translate(box.center());
    painter.rotate(-degrees);
    painter.translate(-box.center());
}

void paintCropMarks(QPainter &painter, double bleed, double pageWidth, double pageHeight)
{
    // A bleed of 9 gives marks 7 long, from the page edge at 0 to 7, with the trim corner at 9. A
    // bleed that is not a number gives 0 and so no marks.
    const double length = std::max(0.0, bleed - 2);
    if (length == 0)
        return;
    QPainterPath marks;
    const auto segment = [&marks](double x1, double y1, double x2, double y2) {
        marks.moveTo(x1, y1);
        marks.lineTo(x2, y2);
    };
    for (const double y : {bleed, pageHeight - bleed}) {
        segment(0, y, length, y);
        segment(pageWidth - length, y, pageWidth, y);
    }
    for (const double x : {bleed, pageWidth - bleed}) {
        segment(x, 0, x, length);
        segment(x, pageHeight - length, x, pageHeight);
    }
    painter.save();
    // The marks lie outside the trim, where a clip set by the caller could hide them.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::black, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(marks);
    painter.restore();
}

} // namespace brevadine::exporter
