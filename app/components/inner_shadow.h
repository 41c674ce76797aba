// app/components/inner_shadow.h: a pressed-in look: a blurred shadow painted inside a rounded
// box's edges, over what the box shows. The rail's selected item and the toolbars' active
// buttons wear it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace brevadine::app {

// A gaussian blur of the image's alpha-premultiplied pixels, three box passes each way.
void blurImage(QImage &image, double sigma);

class InnerShadowPainter
{
public:
    struct Values
    {
        double borderRadius = 0;
        QColor color = Qt::transparent;   // fully transparent: no shadow
        double blur = 0;                  // the blur's sigma
        QPointF offset;                   // where the light inner area moves; the shadow is thickest opposite
        friend bool operator==(const Values &, const Values &) = default;
    };

    void setValues(const Values &values) { m_values = values; }
    [[nodiscard]] const Values &values() const { return m_values; }
    // Paints the shadow over a box of `size` at the painter's origin, clipped to its rounded
    // shape. The blurred picture is kept until the values or the size change: a box that
    // grows gets a shadow of its new size, not the old one stretched.
    void paint(QPainter &painter, QSize size);
    [[nodiscard]] int renders() const { return m_renders; }

private:
    Values m_values;
    QImage m_cache;
    Values m_cachedValues;
    QSize m_cachedSize;
    qreal m_cachedRatio = 0;
    int m_renders = 0;
};

// Shows its child with the shadow in front of it.
class InnerShadow : public QWidget
{
    Q_OBJECT
public:
    InnerShadow(QWidget *child, const InnerShadowPainter::Values &values, QWidget *parent = nullptr);
    void setValues(const InnerShadowPainter::Values &values);
    [[nodiscard]] const InnerShadowPainter &shadowPainter() const { return m_painter; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] QSize sizeHint() const override { return m_child->sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Overlay;
    QWidget *m_child;
    Overlay *m_overlay;
    InnerShadowPainter m_painter;
};

} // namespace brevadine::app
