// app/writing_panels/goal_widgets.h: the small drawn pieces of the goals, sprint and quest
// panels: a bar with rounded ends, a full-width button with a glyph before its label, and the
// glyphs they use beyond the tools' and the frame's own.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QPainter;

namespace brevadine::app {

// A bar of the given height with fully rounded ends: a track, and the value's share filled.
class ProgressLine : public QWidget
{
    Q_OBJECT
public:
    ProgressLine(int height, QColor bar, QColor track, QWidget *parent = nullptr);
    void setValue(double value);   // limited to 0…1
    [[nodiscard]] double value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_bar;
    QColor m_track;
    double m_value = 0;
};

// A push button with an icon (a Material icon name) before its label: filled or outlined, full width, for the keyboard too.
class GlyphLabelButton : public QPushButton
{
    Q_OBJECT
public:
    GlyphLabelButton(QString icon, const QString &label, QWidget *parent = nullptr);
    // Filled in the colour, or outlined in it.
    void setLook(QColor color, bool filled, int height);
    void setGlyph(QString icon) { m_icon = std::move(icon); update(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_filled = true;
};

} // namespace brevadine::app
