// common/icons/icon.h: the application's one icon source. Icons are glyphs of the Material icon
// font, named as the screens name them, drawn in a colour at a size, for any device pixel ratio.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QPainter;
class QRectF;

namespace brevadine::common {

// How an icon looks on a disabled widget.
enum class DisabledLook {
    Faded,   // its colour at 38 % of the opacity, the usual disabled look
    Same,    // unchanged, for rows that show they are disabled by other means
};

class Icon
{
public:
    // `name` as the screens give it ("open_in_new", "settings_outlined"): a style suffix is
    // dropped, as the installed font holds one style. `size` is in logical pixels.
    Icon(QAnyStringView name, QColor color, int size = 24, DisabledLook disabled = DisabledLook::Faded);

    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    [[nodiscard]] int size() const { return m_size; }
    [[nodiscard]] DisabledLook disabledLook() const { return m_disabled; }
    // Whether the font or the helper's own drawings have it; an unknown name shows a crossed box.
    [[nodiscard]] bool isKnown() const;

    // The picture, `size` logical pixels square, for the application's screens or for the ratio
    // given; equal icons share one cached picture.
    [[nodiscard]] QPixmap pixmap() const;
    [[nodiscard]] QPixmap pixmap(qreal devicePixelRatio, QIcon::Mode mode = QIcon::Normal) const;
    [[nodiscard]] QPixmap pixmap(int pixels, qreal devicePixelRatio, QIcon::Mode mode) const;
    // Draws the icon to fill the square centred in `box`, sharp on the painter's device.
    void paint(QPainter &painter, const QRectF &box, QIcon::Mode mode = QIcon::Normal) const;

    // For buttons, actions and menus: drawn at the size the widget asks, at most `size`.
    [[nodiscard]] QIcon toQIcon() const;
    operator QIcon() const { return toQIcon(); }   // NOLINT: widgets take it where they take a QIcon

private:
    QString m_name;
    QColor m_color;
    int m_size;
    DisabledLook m_disabled;
};

} // namespace brevadine::common
