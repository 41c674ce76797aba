// common/icons/icon.cpp
#include "common/icons/icon.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace brevadine::common {
namespace {

// Draws named icons in one colour, from a glyph of the icon font or from a small drawing routine,
// and hands them out as pixmaps, painted squares or a QIcon. Icon reduces its name to a listed one
// once, on construction; its pixmap and paint calls and the QIcon engine all end in cachedPicture,
// which calls render only when Qt's pixmap cache has no match. Sizes are logical until they are
// multiplied by the device pixel ratio just before that call.
Q_LOGGING_CATEGORY(lcIcons, "brevadine.icons")

struct CodepointRow
{
    std::string_view name;
    char32_t codepoint;
};
// Generated from the codepoints the font's package ships, sorted by name.
constexpr std::array kCodepoints{
#include "common/icons/material_codepoints.inc"
};
// codepointOf searches by halving, which misses names in an unsorted table, so a wrong order stops
// the build.
static_assert(std::ranges::is_sorted(kCodepoints, {}, &CodepointRow::name));

// Glyphs the screens need that the font lacks, drawn on the font's 24-unit grid.
struct DrawnRow
{
    std::string_view name;
    // Called with the painter already scaled to the 24-unit grid, without a pen and with the
    // icon's colour as brush.
    void (*draw)(QPainter &);
};
void drawBarcodeReader(QPainter &p)
{
    // Pairs of left edge and width; the bars run from 3 to 21, which leaves 3 units free on both
    // sides.
    for (const auto &[x, width] : std::array<std::pair<double, double>, 7>{{{3, 2}, {6, 1}, {8, 2}, {11, 1}, {13, 3}, {17, 1}, {19, 2}}})
        p.drawRect(QRectF(x, 5, width, 14));
}
constexpr std::array kDrawn{DrawnRow{"barcode_reader", &drawBarcodeReader}};

constexpr QLatin1StringView kFamily("Material Icons");

std::string latin1(const QString &name) { return name.toLatin1().toStdString(); }

std::optional<char32_t> codepointOf(const QString &name)
{
    const std::string key = latin1(name);
    const auto it = std::ranges::lower_bound(kCodepoints, std::string_view(key), {}, &CodepointRow::name);
    // The search gives the first name not less than the key, so a different name there means the
    // key is not listed.
    if (it == kCodepoints.end() || it->name != key)
        return std::nullopt;
    return it->codepoint;
}

const DrawnRow *drawnOf(const QString &name)
{
    const std::string key = latin1(name);
    const auto it = std::ranges::find(kDrawn, std::string_view(key), &DrawnRow::name);
    return it == kDrawn.end() ? nullptr : &*it;
}

// The screens name the rounded, outlined and sharp styles too; the installed font is the filled one.
QString baseName(QAnyStringView name)
{
    QString base = name.toString();
    // The full name is tried first, so a listed name that happens to end in a style suffix keeps
    // its own glyph.
    if (codepointOf(base) || drawnOf(base))
        return base;
    for (const QStringView suffix : {u"_rounded", u"_outlined", u"_sharp"}) {
        if (base.endsWith(suffix))
            return base.chopped(suffix.size());
    }
    return base;
}

QFont glyphFont(int pixels)
{
    // The font database of an offscreen or minimal platform may not have read the system's fonts.
    if (!QFontDatabase::hasFamily(kFamily) && QFontDatabase::addApplicationFont(QStringLiteral(BREVADINE_MATERIAL_ICONS_FONT)) < 0)
        qCWarning(lcIcons) << "Icon font not loaded:" << BREVADINE_MATERIAL_ICONS_FONT;
    QFont font(kFamily);
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoFontMerging);   // a missing glyph must not come from another font
    return font;
}

void drawMissing(QPainter &p, int pixels, const QColor &color)
{
    const double inset = pixels * 0.2;
    const QRectF box(inset, inset, pixels - 2 * inset, pixels - 2 * inset);
    p.setPen(QPen(color, std::max(1.0, pixels / 12.0)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

QPixmap render(const QString &name, const QColor &color, int pixels)
{
    QPixmap picture(pixels, pixels);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (const DrawnRow *drawn = drawnOf(name)) {
        // A 48 pixel picture doubles each grid unit.
        p.scale(pixels / 24.0, pixels / 24.0);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        drawn->draw(p);
        return picture;
    }
    const std::optional<char32_t> codepoint = codepointOf(name);
    const QFont font = glyphFont(pixels);
    // A listed name is not enough: the font in use may lack the glyph, or may not have loaded. The
    // crossed box is cached like any picture, so the warning comes back only when it has to be
    // rendered again.
    if (!codepoint || !QFontMetrics(font).inFontUcs4(*codepoint)) {
        qCWarning(lcIcons) << "No icon named" << name;
        drawMissing(p, pixels, color);
        return picture;
    }
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, 0, pixels, pixels), Qt::AlignCenter, QString::fromUcs4(&*codepoint, 1));
    return picture;
}

// Equal icons share their pictures through Qt's pixmap cache, as the styles' pictures do.
QPixmap cachedPicture(const QString &name, const QColor &color, int devicePixels, qreal devicePixelRatio)
{
    if (devicePixels <= 0)
        return {};
    // Everything that changes the picture is in the key. The colour includes its alpha, so faded
    // and normal pictures stay apart, and the ratio counts because 48 pixels at 1.0 and at 2.0
    // have different logical sizes.
    const QString key = QStringLiteral("brevadine.icon/%1/%2/%3/%4")
                            .arg(name, QString::number(color.rgba(), 16), QString::number(devicePixels), QString::number(devicePixelRatio));
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = render(name, color, devicePixels);
    // Set before the insertion, so that a picture found in the cache carries its ratio too.
    picture.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, picture);
    return picture;
}

QColor modeColor(const QColor &color, DisabledLook disabled, QIcon::Mode mode)
{
    if (mode != QIcon::Disabled || disabled == DisabledLook::Same)
        return color;
    QColor faded = color;
    // Multiplies the colour's own alpha, so a colour at 0.5 fades to 0.19.
    faded.setAlphaF(color.alphaF() * 0.38f);
    return faded;
}

class IconEngine final : public QIconEngine
{
public:
    explicit IconEngine(Icon icon) : m_icon(std::move(icon)) {}
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override { m_icon.paint(*painter, rect, mode); }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // An icon of size 24 asked for 100 by 16 answers 16 by 16.
        const int side = std::min({size.width(), size.height(), m_icon.size()});
        return {side, side};
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override { return scaledPixmap(size, mode, state, 1.0); }
    // `size` counts device pixels. Like a picture of fixed size, the icon never grows past its own.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // The limit is in device pixels as well: size 24 at scale 2 allows 48, so a request for
        // 100 by 40 gives 40.
        const int side = std::min({size.width(), size.height(), int(std::lround(m_icon.size() * scale))});
        return cachedPicture(m_icon.name(), modeColor(m_icon.color(), m_icon.disabledLook(), mode), side, scale);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(m_icon.size(), m_icon.size())}; }
    QString iconName() override { return m_icon.name(); }
    QIconEngine *clone() const override { return new IconEngine(m_icon); }

private:
    Icon m_icon;
};

} // namespace

Icon::Icon(QAnyStringView name, QColor color, int size, DisabledLook disabled)
    : m_name(baseName(name)), m_color(std::move(color)), m_size(size), m_disabled(disabled)
{
}

// Makes the same checks as render without drawing, so false means that the crossed box would
// appear.
bool Icon::isKnown() const
{
    if (drawnOf(m_name))
        return true;
    const std::optional<char32_t> codepoint = codepointOf(m_name);
    return codepoint && QFontMetrics(glyphFont(m_size)).inFontUcs4(*codepoint);
}

QPixmap Icon::pixmap() const { return pixmap(m_size, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, QIcon::Normal); }

QPixmap Icon::pixmap(qreal devicePixelRatio, QIcon::Mode mode) const { return pixmap(m_size, devicePixelRatio, mode); }

QPixmap Icon::pixmap(int pixels, qreal devicePixelRatio, QIcon::Mode mode) const
{
    // Size 24 at a ratio of 1.5 is rendered at 36 device pixels.
    return cachedPicture(m_name, modeColor(m_color, m_disabled, mode), int(std::lround(pixels * devicePixelRatio)), devicePixelRatio);
}

void Icon::paint(QPainter &painter, const QRectF &box, QIcon::Mode mode) const
{
    // The icon stays square and centred: in a box of 40 by 24 it is 24 wide with 8 free on either
    // side.
    const double side = std::min(box.width(), box.height());
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QRectF square(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    const QPixmap picture = pixmap(int(std::lround(side)), ratio, mode);
    // The source rectangle counts device pixels and the target logical ones, so at ratio 2 a
    // picture of 48 fills a square of 24.
    painter.drawPixmap(square, picture, QRectF(picture.rect()));
}

QIcon Icon::toQIcon() const
{
    return QIcon(new IconEngine(*this));   // the icon owns its engine
}

} // namespace brevadine::common
