// app/settings/appearance_pickers.h: the controls with which the author picks the palette, the
// accent colour, the interface scale, the auto-save delay and when world-node links show. They
// show the shell's state and call its setters; they store nothing themselves.
#pragma once

#include "app/components/manuscript/world_node_mentions.h"
#include "app/providers/provider_container.h"
#include "app/settings/settings_accent_theme.h"
#include "app/theme/brevadine_palette.h"
#include "app/theme/ui_scale.h"
#include "protocol/records.h"

#include <QAbstractButton>
#include <QCoroTask>

#include <array>
#include <functional>
#include <optional>

class QToolButton;

namespace brevadine::app {

class FlowLayout;

struct AccentColorOption
{
    const char *name;
    Argb color;
};
// The ten presets in the picker's order, all opaque; Indigo is the default accent.
[[nodiscard]] const std::array<AccentColorOption, 10> &accentColorOptions();
// The preset with exactly this ARGB value (opacity included); none for any other colour.
[[nodiscard]] const AccentColorOption *accentPresetOf(Argb color);

// The auto-save choices in seconds, and their labels ("1s") and tooltips ("1 second", "5 seconds").
inline constexpr std::array<qint64, 6> kAutoSaveDelayChoices{1, 2, 3, 5, 10, 30};

// One palette's card: its colours previewed, its name, selected with a thicker indigo border.
class PaletteCard : public QAbstractButton
{
    Q_OBJECT
public:
    PaletteCard(ProviderContainer &container, BrevadinePalette palette, std::optional<protocol::CustomColorScheme> scheme,
                QWidget *parent = nullptr);
    [[nodiscard]] const BrevadinePalette &palette() const { return m_palette; }
    [[nodiscard]] bool isCustom() const { return m_scheme.has_value(); }
    [[nodiscard]] bool isSelectedCard() const { return m_selected; }
    void setSelectedCard(bool selected);
    // The scheme menu of a custom card; none on a built-in one.
    [[nodiscard]] QToolButton *menuButton() const { return m_menu; }
    [[nodiscard]] QSize sizeHint() const override { return {132, 78}; }
protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
private:
    QCoro::Task<> editScheme();
    QCoro::Task<> deleteScheme();
    ProviderContainer &m_container;
    BrevadinePalette m_palette;
    std::optional<protocol::CustomColorScheme> m_scheme;
    QToolButton *m_menu = nullptr;
    bool m_selected = false;
};

class ThemePicker : public QWidget
{
    Q_OBJECT
public:
    explicit ThemePicker(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] std::vector<PaletteCard *> cards() const;
    [[nodiscard]] QAbstractButton *createCustomCard() const { return m_create; }
private:
    void rebuild();
    void showSelection();
    ProviderContainer &m_container;
    FlowLayout *m_flow;
    QAbstractButton *m_create = nullptr;
    Subscription m_paletteWatch;
    Subscription m_schemesWatch;
};

// A round swatch of 44: a preset, or the custom one (rainbow until the accent is no preset).
class AccentSwatch : public QAbstractButton
{
    Q_OBJECT
public:
    AccentSwatch(std::optional<Argb> preset, QWidget *parent = nullptr);
    void show(Argb current, QColor ring);
    [[nodiscard]] bool isSelectedSwatch() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override { return {44, 44}; }
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    std::optional<Argb> m_preset;
    Argb m_fill = 0;
    QColor m_ring;
    bool m_selected = false;
};

class AccentColorPicker : public QWidget
{
    Q_OBJECT
public:
    explicit AccentColorPicker(ProviderContainer &container, QWidget *parent = nullptr);
    [[nodiscard]] const std::vector<AccentSwatch *> &swatches() const { return m_swatches; }   // the custom one last
private:
    void showCurrent();
    QCoro::Task<> pickCustom();
    ProviderContainer &m_container;
    std::vector<AccentSwatch *> m_swatches;
    Subscription m_accentWatch;
    Subscription m_paletteWatch;
};

class UiScalePicker : public SegmentedControl
{
    Q_OBJECT
public:
    explicit UiScalePicker(ProviderContainer &container, QWidget *parent = nullptr);
private:
    Subscription m_watch;
};

// Disabled without a handler.
class AutoSaveDelayPicker : public SegmentedControl
{
    Q_OBJECT
public:
    explicit AutoSaveDelayPicker(QWidget *parent = nullptr);
    void setDelay(qint64 seconds);
    void setHandler(std::function<void(qint64)> handler);
private:
    std::function<void(qint64)> m_handler;
};

class WorldNodeLinksVisibilityPicker : public SegmentedControl
{
    Q_OBJECT
public:
    explicit WorldNodeLinksVisibilityPicker(ProviderContainer &container, QWidget *parent = nullptr);
private:
    Subscription m_watch;
};

} // namespace brevadine::app
