// app/components/shadow_box.h: a surface with a pressed-in look: its background colour with a
// blurred shadow reaching in from its edges, behind the content. The rail's panel is one.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

namespace brevadine::app {

class InnerShadowContainer : public QWidget
{
    Q_OBJECT
public:
    struct Values
    {
        double borderRadius = 0;
        QColor backgroundColor;
        QColor shadowColor;
        double blur = 0;     // sigma
        double spread = 0;   // how far the shadow reaches in before blurring
        QPointF offset;      // shift of the unshaded inner area
        friend bool operator==(const Values &, const Values &) = default;
    };

    explicit InnerShadowContainer(const Values &values, QWidget *parent = nullptr);
    void setValues(const Values &values);
    [[nodiscard]] const Values &values() const { return m_values; }
    // How many times the shadow was drawn anew (for a new size or new values).
    [[nodiscard]] int renders() const { return m_renders; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Values m_values;
    QImage m_cache;
    Values m_cachedValues;
    QSize m_cachedSize;
    qreal m_cachedRatio = 0;
    int m_renders = 0;
};

} // namespace brevadine::app
