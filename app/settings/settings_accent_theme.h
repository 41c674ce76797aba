// app/settings/settings_accent_theme.h: the settings page's controls in the accent colour. The
// wrapper styles the standard buttons of everything inside it; the page's own switches and
// segmented controls paint from the accent of the wrapper they sit in.
#pragma once

#include "app/theme/brevadine_palette.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace brevadine::app {

// Dark by the WCAG relative luminance: (L + 0.05)² at most 0.15.
[[nodiscard]] bool countsAsDark(const QColor &color);
// White on a dark accent, black on a light one.
[[nodiscard]] QColor accentContrast(const QColor &accent);

class SettingsAccentTheme : public QWidget
{
    Q_OBJECT
public:
    SettingsAccentTheme(Argb accent, QWidget *content, QWidget *parent = nullptr);
    void setAccent(Argb accent);
    [[nodiscard]] QColor accent() const { return m_accent; }
    // The accent of the wrapper or dialog around `widget`; the default accent outside any. Both
    // follow the author's accent as it changes: the one place the settings' widgets read it.
    [[nodiscard]] static QColor accentFor(const QWidget *widget);
    // Filled buttons are QPushButtons with the property "filled" set, outlined ones "outlined".
    [[nodiscard]] static QString styleSheetFor(const QColor &accent);

private:
    QColor m_accent;
};

// An on/off switch: a rounded track with a thumb; Space flips it.
class SettingsSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingsSwitch(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {44, 24}; }
protected:
    void paintEvent(QPaintEvent *event) override;
};

// A single choice among a few labelled segments, none selected when the value is none of them.
// Tab reaches each segment, Space or Enter picks it.
class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    struct Segment
    {
        QString label;
        QString tooltip;
    };
    SegmentedControl(const std::vector<Segment> &segments, QWidget *parent = nullptr);
    // -1 selects none.
    void setSelected(int index);
    [[nodiscard]] int selected() const;
    [[nodiscard]] QPushButton *segment(int index) const { return m_buttons.at(size_t(index)); }
    [[nodiscard]] int count() const { return int(m_buttons.size()); }
    // Called with the index the author picked; the control shows what setSelected says.
    std::function<void(int)> onPicked;
    // Paints again in the accent of the wrapper it sits in.
    void restyle();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::vector<QPushButton *> m_buttons;
    int m_selected = -1;
};

} // namespace brevadine::app
