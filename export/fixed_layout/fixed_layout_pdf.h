// export/fixed_layout/fixed_layout_pdf.h: what the comic-book and picture-book PDF writers share:
// the lettering faces, colour texts, lettering in a box, rotation and crop marks. Lengths are
// points from the top-left corner of the box concerned, y downward.
#pragma once

#include "export/pdf/pdf_font_cache.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace brevadine::exporter {

// The four Liberation Sans faces of all fixed-layout lettering.
struct LetteringFaces
{
    PdfFontFace regular;
    PdfFontFace bold;
    PdfFontFace italic;
    PdfFontFace boldItalic;
    [[nodiscard]] const PdfFontFace &select(bool isBold, bool isItalic) const;
};

// Regular, bold, italic, bold italic in turn, each through the cache: a second export reads no file.
QCoro::Task<LetteringFaces> loadLetteringFaces(FontLoader &loader, PdfFontCache &cache);

// The comic rule: the text after its first "#" as a hexadecimal number, white when it is none;
// the low 24 bits are the colour, so eight digits lose their alpha and three are not expanded.
QColor comicColor(const QString &text);
// The picture-book rule: exactly six hexadecimal digits after the first "#", else nothing.
std::optional<QColor> sixDigitColor(const QString &text);

double finiteOr(double value, double fallback);

struct Lettering
{
    QString text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignHCenter;
};
// "left", "right", "center", "justify"; anything else gives fallback.
Qt::Alignment letteringAlignment(const QString &alignment, Qt::Alignment fallback);
// Wrapped at the box's width, from its top or centred in its height; no fallback fonts.
void drawLettering(QPainter &painter, const Lettering &lettering, const QRectF &box, bool centred);

// Turns what is painted next about the box's centre. Positive angles turn counter-clockwise as
// printed, while QPainter turns clockwise in its y-downward space: the angle is negated here.
void rotateAboutCentre(QPainter &painter, const QRectF &box, double degrees);

// Eight marks continuing the trim edges into the bleed, stopping 2 points short of the corners;
// none when the bleed is 2 points or less.
void paintCropMarks(QPainter &painter, double bleed, double pageWidth, double pageHeight);

} // namespace brevadine::exporter
