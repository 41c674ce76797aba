// app/writing_panels/rail_button.h: one tool's button on the writing toolbar's rail: a rounded
// square with the tool's glyph, pressed in while its panel is open, with a count in a pill at its
// top-right corner. Space, Return or a click activates it.
#pragma once

#include "app/components/inner_shadow.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <optional>

namespace brevadine::app {

// The badge's text: none below 1, the count up to 99, "99+" beyond.
[[nodiscard]] QString badgeText(int count);

class RailButton : public QAbstractButton
{
    Q_OBJECT
public:
    RailButton(WritingTool tool, const ToolbarLook &look, QWidget *parent = nullptr);

    [[nodiscard]] WritingTool tool() const { return m_tool; }
    void setActive(bool active);   // the change of look animates
    [[nodiscard]] bool isActive() const { return m_active; }
    // The badge's fill: the accent colour when none is given.
    void setBadge(int count, std::optional<QColor> fill = std::nullopt);
    [[nodiscard]] int badgeCount() const { return m_badgeCount; }
    // Where the pill stands, in the button's coordinates; empty without a badge.
    [[nodiscard]] QRectF badgeRect() const;
    [[nodiscard]] QRectF squareRect() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] QFont badgeFont() const;

    WritingTool m_tool;
    ToolbarLook m_look;
    bool m_active = false;
    double m_activeness = 0;   // 0 inactive .. 1 active, animated
    QVariantAnimation m_animation;
    int m_badgeCount = 0;
    std::optional<QColor> m_badgeFill;
    InnerShadowPainter m_shadow;
};

} // namespace brevadine::app
