// app/writing_panels/toolbar_look.h: what the right-hand toolbars paint with, read once when a
// toolbar is made (a palette or scale change rebuilds the window): the palette's slots, the accent
// colour and the interface scale factor that multiplies every fixed size.
#pragma once

#include "app/providers/providers.h"
#include "app/theme/brevadine_colors.h"

#include <QColor>
#include <QWidget>

namespace brevadine::app {

struct ToolbarLook
{
    BrevadineColors colors;
    QColor accent;
    double scale = 1.0;

    // A base size in logical pixels at this scale.
    [[nodiscard]] int px(double base) const { return qRound(base * scale); }
    [[nodiscard]] static QColor color(Argb argb) { return QColor::fromRgba(argb); }
    [[nodiscard]] static QColor color(Argb argb, double opacity)
    {
        QColor made = QColor::fromRgba(argb);
        made.setAlphaF(float(made.alphaF() * opacity));
        return made;
    }

    static ToolbarLook read(ProviderContainer &container);
};

// Both toolbars' rail column: a gradient from the interface blue down to storm, a border at its left.
class ToolRailColumn : public QWidget
{
public:
    ToolRailColumn(const ToolbarLook &look, QWidget *parent) : QWidget(parent), m_look(look) {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
};

// The writing tools' light ink, 0xFFF2EBDD.
inline constexpr Argb kToolbarInk = 0xFFF2EBDD;
inline constexpr Argb kToolbarMutedText = 0xFF9698B4;

// Sizes shared by both toolbars, at the normal scale.
inline constexpr double kRailWidth = 50;
inline constexpr double kPanelWidth = 320;
inline constexpr int kToolbarAnimationMs = 220;   // ease-out cubic

} // namespace brevadine::app
