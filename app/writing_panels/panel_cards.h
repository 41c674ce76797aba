// app/writing_panels/panel_cards.h: the small pieces the writing tools' panels are built from: the
// card (plain or highlighted), the stat card with its progress bar, the metric row, the small text
// button of the error cards and the small icon button of the threads. Every fixed size is its base
// size times the toolbar's scale; text grows through the window's text scaler only.
#pragma once

#include "app/writing_panels/toolbar_look.h"

#include <QAbstractButton>
#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace brevadine::app {

// A rounded card on the interface's secondary blue with a faint white edge; highlighted, the edge
// turns indigo and glows. The change between the looks is animated over 250 ms. The card keeps a
// small margin around its box for the glow, so highlighting never moves what is inside. What the
// card holds goes into `content()`, a column `padding` (a base size) inside the box.
class PanelCard : public QFrame
{
    Q_OBJECT
public:
    explicit PanelCard(const ToolbarLook &look, double padding = 16, QWidget *parent = nullptr);

    [[nodiscard]] QVBoxLayout *content() const { return m_content; }

    void setHighlighted(bool highlighted);
    [[nodiscard]] bool isHighlighted() const { return m_highlighted; }
    // The card's box inside the glow margin.
    [[nodiscard]] QRectF cardBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    const ToolbarLook &look() const { return m_look; }

private:
    ToolbarLook m_look;
    QVBoxLayout *m_content;
    bool m_highlighted = false;
    double m_glow = 0;   // 0 plain .. 1 highlighted
    QVariantAnimation *m_animation;
};

// A stat card: the label (with a gear button at its right when there is a settings action), the
// value in large bold figures, the sub-label and a progress bar of 0..1.
class StatCard : public PanelCard
{
    Q_OBJECT
public:
    StatCard(const ToolbarLook &look, const QString &label, std::function<void()> settingsAction = {}, QWidget *parent = nullptr);

    void setValues(const QString &value, const QString &subLabel, double progress);
    [[nodiscard]] QString value() const;
    [[nodiscard]] QString subLabel() const;
    [[nodiscard]] double progress() const { return m_progress; }
    [[nodiscard]] QAbstractButton *settingsButton() const { return m_settings; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value;
    QLabel *m_subLabel;
    QAbstractButton *m_settings = nullptr;
    QWidget *m_bar;
    double m_progress = 0;
};

// One statistic on a line 42 px high: the label at the left, the value at the right in bold, a
// hairline under it.
class MetricRow : public QWidget
{
    Q_OBJECT
public:
    MetricRow(const ToolbarLook &look, const QString &label, const QString &value = {}, QWidget *parent = nullptr);
    void setValue(const QString &value);
    [[nodiscard]] QString value() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_value;
};

// A small text button in a faint rounded box ("Ignore", "Learn").
class SmallButton : public QAbstractButton
{
    Q_OBJECT
public:
    SmallButton(const ToolbarLook &look, const QString &label, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolbarLook m_look;
};

// A small icon button (15 px glyph) with a round-cornered ink highlight and its label as tooltip.
// Without a colour the glyph is the muted text colour at 70 %.
class ActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    ActionButton(const ToolbarLook &look, QString icon, const QString &tooltip, std::optional<QColor> color = {},
                 QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolbarLook m_look;
    QString m_icon;   // a Material icon name
    QColor m_color;
};

} // namespace brevadine::app
