// app/theme/appearance_state.h: the palette, the accent colour and the interface scale. Each
// starts at its default, takes the stored preference when the store answers, and, for the
// palette and the accent colour, follows the author's profile and is sent to it. A setter changes
// the value first (the window repaints at once), then the store, then the server, whose errors
// are dropped: the local choice stands.
#pragma once

#include "app/providers/providers.h"
#include "app/theme/brevadine_palette.h"
#include "app/theme/ui_scale.h"
#include "common/lifetime_guard.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <vector>

namespace brevadine::app {

struct AppearanceKeys
{
    static inline const QString kPaletteId = QStringLiteral("theme_palette_id");
    static inline const QString kPaletteCustomJson = QStringLiteral("theme_palette_custom_json");
    static inline const QString kAccentColor = QStringLiteral("accent_color_value");
    static inline const QString kUiScale = QStringLiteral("ui_scale");
};

inline constexpr Argb kDefaultAccentColor = 0xFF6366F1;

class ThemePaletteNotifier final : public Notifier<BrevadinePalette>
{
public:
    BrevadinePalette build() override;
    // By reference, copied before the first suspension: g++ 12 destroys an aggregate argument
    // that a caller keeps across its co_await twice.
    QCoro::Task<> setPalette(const BrevadinePalette &chosen);
    // The palette the profile names: a custom id is stored even while unknown here.
    QCoro::Task<> syncFromProfile(std::optional<QString> paletteId);
    // Replaces the custom palettes; repaints the active custom one when its colours changed.
    void registerCustomPalettes(const std::vector<BrevadinePalette> &palettes);

private:
    QCoro::Task<> restore();
    QCoro::Task<std::optional<BrevadinePalette>> cachedCustom(QString id);

    std::map<QString, BrevadinePalette> m_custom;
    common::LifetimeGuard m_alive;
};

class AccentColorNotifier final : public Notifier<Argb>
{
public:
    Argb build() override;
    QCoro::Task<> setColor(Argb color);
    QCoro::Task<> syncFromProfile(Argb color);   // without telling the server
private:
    QCoro::Task<> restore();
    common::LifetimeGuard m_alive;
};

class UiScaleNotifier final : public Notifier<UiScale>
{
public:
    UiScale build() override;
    QCoro::Task<> setScale(UiScale scale);
private:
    QCoro::Task<> restore();
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<ThemePaletteNotifier> themePaletteProvider;
extern const NotifierProvider<AccentColorNotifier> accentColorProvider;
extern const NotifierProvider<UiScaleNotifier> uiScaleProvider;

} // namespace brevadine::app
