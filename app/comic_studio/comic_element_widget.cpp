// app/comic_studio/comic_element_widget.cpp
#include "app/comic_studio/comic_element_widget.h"

#include "app/comic_studio/comic_balloon_path.h"
#include "comic_books/comic_lettering_defaults.h"
#include "common/icons/icon.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

#include <cmath>

namespace brevadine::app {

using comic_books::ComicBalloonShape;
using comic_books::ComicElementData;
using comic_books::ComicElementType;
using comic_books::ComicJsonMap;
using comic_books::ComicLetteringDefaults;
using comic_books::Json;

namespace {

double styleNumber(const ComicJsonMap &style, std::string_view key, double fallback)
{
    return comic_books::comicNumber(style.find(key), fallback);
}

// A key that is missing and a value that is not a string both give nullopt, so the callers'
// value_or puts the lettering default of the element's type in place of either.
std::optional<QString> styleText(const ComicJsonMap &style, std::string_view key)
{
    const Json *value = style.find(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return comic_books::comicText(*value);
}

// Matched by exact, case-sensitive text; an unknown name centres the lines.
Qt::Alignment lineAlignment(const QString &alignment)
{
    if (alignment == u"left")
        return Qt::AlignLeft;
    if (alignment == u"right")
        return Qt::AlignRight;
    if (alignment == u"justify")
        return Qt::AlignJustify;
    return Qt::AlignHCenter;
}

// The icon takes a third of the box's shorter side, held between 12 and 48: a box of 90 by 60 gets
// 20, and one narrower than 36 still gets 12.
void paintBrokenImage(QPainter &painter, const QRectF &box)
{
    const int size = int(std::clamp(std::min(box.width(), box.height()) / 3, 12.0, 48.0));
    const QPixmap icon = QIcon(common::Icon("broken_image", QColor(0x8A, 0x86, 0x80), size)).pixmap(size, size);
    painter.drawPixmap(QPointF(box.center().x() - size / 2.0, box.center().y() - size / 2.0), icon);
}

} // namespace

// "#FFF" is read as 0x000FFF and gives red 0, green 15, blue 255. Empty text, stray letters and
// numbers too large for 64 bits fail the conversion and give the fallback.
QColor comicColor(const QString &text, const QColor &fallback)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return fallback;
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// Stricter than comicColor, which also reads texts of other lengths. Trimming comes first because
// "$" would otherwise also match before a final line break.
bool comicIsHexColor(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// The delta [{"insert":"Hi\n"}] gives "Hi". Entries without a string insert, such as embedded
// objects, add nothing, and a list without any text gives an empty string.
QString comicPlainDelta(const QString &delta)
{
    Json list;
    try {
        list = comic_books::parseComicJson(delta);
    } catch (const std::exception &) {
        return delta;
    }
    if (!list.is_array())
        return delta;
    QString plain;
    for (const Json &entry : list)
        if (entry.is_object())
            if (const Json *insert = comic_books::comicMapValue(&entry, "insert"); insert && insert->is_string())
                plain += comic_books::comicText(*insert);
    static const QRegularExpression trailing(QStringLiteral("\\s+$"));
    return plain.remove(trailing);
}

// The image is enlarged by one over the crop's size and shifted back by the crop's origin. With x
// 0.25, width 0.5 and a box 200 wide, the image becomes 400 wide and starts at -100, so the box
// shows its span from 0.25 to 0.75.
QRectF comicCroppedImageRect(const NormalizedCrop &crop, const QSizeF &size)
{
    const NormalizedCrop c = crop.clamp();
    const double width = size.width() / c.width();
    const double height = size.height() / c.height();
    return QRectF(-c.x() * width, -c.y() * height, width, height);
}

// Only the image is held by value. The element is kept as a reference and the asset as a pointer,
// so both must outlive this object; never pass a temporary element.
ComicElementWidget::ComicElementWidget(const ComicElementData &element, const protocol::IllustrationAsset *asset, QImage image, bool imageLoading)
    : m_element(element), m_asset(asset), m_image(std::move(image)), m_imageLoading(imageLoading)
{
}

void ComicElementWidget::paint(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const
{
    painter.save();
    // Rotation must turn about the box's centre, so the origin goes there first and moves back to
    // the corner afterwards. For a box of 100 by 40 at (10, 20) the origin goes to (60, 40) and
    // then by (-50, -20) along the turned axes. The content can then be painted as if the box
    // began at (0, 0) and stood upright.
    painter.translate(box.center());
    painter.rotate(m_element.rotationDegrees);   // QPainter turns clockwise on screen, as stored
    const QRectF local(-box.width() / 2, -box.height() / 2, box.width(), box.height());
    painter.translate(local.topLeft());
    paintContent(painter, QRectF(QPointF(0, 0), box.size()), paths);
    painter.restore();
}

void ComicElementWidget::paintContent(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const
{
    const ComicElementData &e = m_element;
    const ComicLetteringDefaults defaults = comic_books::comicLetteringDefaults(e.type);
    // Page text ignores this value: it carries its alignment and colour in fields of its own,
    // while the other lettering reads both from its style map.
    const QString styleAlignment = styleText(e.style, "alignment").value_or(defaults.alignment);
    switch (e.type) {
    case ComicElementType::artwork:
        paintArtwork(painter, box);
        return;
    case ComicElementType::balloon:
        paintBalloon(painter, box, paths);
        paintStyledText(painter, box, e.text.value_or(QString()), e.style, styleAlignment, std::nullopt);
        return;
    case ComicElementType::caption: {
        // Two fallbacks apply in turn: a missing fill takes the type's default, while a stored
        // text that is no number becomes black.
        painter.fillRect(box, comicColor(styleText(e.style, "fill").value_or(defaults.fill), Qt::black));
        painter.setPen(QPen(comicColor(styleText(e.style, "outline").value_or(defaults.outline), Qt::black), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one unit wide straddles the rectangle it draws, so half a unit of inset keeps the
        // whole line inside the box.
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        paintStyledText(painter, box, e.text.value_or(QString()), e.style, styleAlignment, std::nullopt);
        return;
    }
    case ComicElementType::soundEffect:
        paintStyledText(painter, box, e.text.value_or(QString()), e.style, styleAlignment, std::nullopt);
        return;
    case ComicElementType::text:
        paintStyledText(painter, box, comicPlainDelta(e.delta.value_or(QStringLiteral("[]"))), e.style, e.alignment, e.color);
        return;
    }
}

void ComicElementWidget::paintArtwork(QPainter &painter, const QRectF &box) const
{
    // Three states look different: a missing asset shows the icon on grey, a picture still loading
    // shows grey alone, and a failed load shows the icon with no grey behind it.
    if (!m_asset || m_imageLoading) {
        painter.fillRect(box, QColor(0xE4, 0xE1, 0xDD));
        if (!m_imageLoading)
            paintBrokenImage(painter, box);
        return;
    }
    if (m_image.isNull()) {
        paintBrokenImage(painter, box);
        return;
    }
    painter.save();
    // The target rectangle is larger than the box whenever the crop is smaller than the image, so
    // the clip is what hides the rest. Intersecting keeps any clip the caller has already set.
    painter.setClipRect(box, Qt::IntersectClip);
    const QRectF target = comicCroppedImageRect(m_element.crop.value_or(NormalizedCrop(0, 0, 1, 1)), box.size());
    painter.drawImage(target.translated(box.topLeft()), m_image);
    painter.restore();
}

void ComicElementWidget::paintBalloon(QPainter &painter, const QRectF &box, ComicBalloonPathCache &paths) const
{
    const ComicElementData &e = m_element;
    const ComicLetteringDefaults defaults = comic_books::comicLetteringDefaults(e.type);
    const double w = box.width();
    const double h = box.height();
    const QRectF body = comicBalloonBody(box);
    // The tail's tip is given in fractions of the whole box, not of the body inside it, and values
    // below 0 or above 1 put it outside. Without stored values it sits at the middle of the bottom
    // edge.
    const QPointF tail(box.left() + e.tailX.value_or(0.5) * w, box.top() + e.tailY.value_or(1.0) * h);
    const ComicBalloonShape shape = e.shape.value_or(ComicBalloonShape::speech);
    const double width = styleNumber(e.style, "outlineWidth", defaults.outlineWidth);
    const QColor fill = comicColor(styleText(e.style, "fill").value_or(defaults.fill), Qt::black);
    const QColor outline = comicColor(styleText(e.style, "outline").value_or(defaults.outline), Qt::black);
    // Copied from its picture pixel for pixel. The picture is painted at its place's fraction of
    // a device pixel, to a quarter, so that it lands where the outline would have been filled.
    const QTransform device = painter.deviceTransform();
    if (device.type() < QTransform::TxProject && device.isInvertible()) {
        const QPointF origin = device.map(QPointF(0, 0));
        const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
        // An origin at 10.3 splits into pixel 10 and 0.3, which rounds to 0.25. At 10.9 the
        // fraction rounds to 1, which is still right because it is added to pixel 10. Balloons
        // that differ only by whole pixels thus ask the cache for the same picture.
        const QPointF fraction(std::round((origin.x() - whole.x()) * 4) / 4, std::round((origin.y() - whole.y()) * 4) / 4);
        const QTransform placed(device.m11(), device.m12(), device.m21(), device.m22(), fraction.x(), fraction.y());
        if (const ComicBalloonPicture *picture = paths.picture(body, shape, tail, std::max(0.0, width), fill, outline, placed)) {
            // The device transform is the world transform followed by the rest, so its inverse
            // times the world transform leaves just the inverse of that rest, and the two cancel
            // when the image is drawn.
            painter.save();
            // World coordinates that are the device's pixels, whatever offset or pixel ratio the
            // device adds beneath the world transform.
            painter.setWorldTransform(device.inverted() * painter.worldTransform());
            painter.drawImage(whole + picture->offset, picture->image);
            painter.restore();
            return;
        }
    }
    // Reached under a perspective or singular transform, or when the cache gives no picture. The
    // outline is itself an area to fill, and goes on after the body so that it stays on top.
    const ComicBalloonDrawing &drawing = paths.drawing(body, shape, tail, std::max(0.0, width));
    painter.fillPath(drawing.fill, fill);
    painter.fillPath(drawing.stroke, outline);
}

void ComicElementWidget::paintStyledText(QPainter &painter, const QRectF &box, const QString &text, const ComicJsonMap &style,
                                         const QString &alignment, const std::optional<QString> &color) const
{
    const ComicLetteringDefaults defaults = comic_books::comicLetteringDefaults(m_element.type);
    const double padding = styleNumber(style, "padding", defaults.padding);
    const QRectF inset = box.adjusted(padding, padding, -padding, -padding);
    // Padding can use up a small box: 8 on each side leaves nothing of one 16 wide, and no text is
    // drawn.
    if (inset.width() <= 0 || inset.height() <= 0 || text.isEmpty())
        return;
    QFont font = painter.font();
    // QFont accepts pixel sizes above zero only, so a stored size of 0 or less becomes 1; 17.5
    // rounds to 18.
    font.setPixelSize(std::max(1, int(std::lround(styleNumber(style, "fontSize", defaults.fontSize)))));
    font.setWeight(comic_books::comicStyleFlag(style.json(), "bold", defaults.bold) ? QFont::ExtraBold : QFont::Normal);
    font.setItalic(comic_books::comicStyleFlag(style.json(), "italic", defaults.italic));
    // A colour passed in wins over the style's, which wins over the type's default.
    const QString colorText = color.value_or(styleText(style, "color").value_or(defaults.color));
    QTextOption option(lineAlignment(alignment) | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.save();
    // Text too long for the box is cut at the padding, not at the box's edge.
    painter.setClipRect(inset, Qt::IntersectClip);
    painter.setFont(font);
    painter.setPen(comicColor(colorText, Qt::black));
    painter.drawText(inset, text, option);
    painter.restore();
}

} // namespace brevadine::app
