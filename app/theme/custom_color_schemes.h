// app/theme/custom_color_schemes.h: the author's own colour schemes, kept on the server and fed
// to the palette state as selectable custom palettes. Every operation needs an author profile in
// use and otherwise does nothing. Only load() hides failures; the others pass them on after
// nothing changed here.
#pragma once

#include "app/providers/providers.h"
#include "app/theme/brevadine_palette.h"
#include "common/lifetime_guard.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

class CustomColorSchemesNotifier final : public Notifier<std::vector<protocol::CustomColorScheme>>
{
public:
    State build() override { return {}; }   // the profile load asks for the first list
    QCoro::Task<> load();
    // The palette by reference, copied before the first suspension (see ThemePaletteNotifier::setPalette).
    QCoro::Task<std::optional<protocol::CustomColorScheme>> save(const BrevadinePalette &colors, std::optional<protocol::Uuid> id,
                                                                 bool isPublic, QString name);
    QCoro::Task<std::optional<protocol::CustomColorScheme>> saveCopy(protocol::Uuid sourceSchemeId);
    QCoro::Task<> remove(protocol::Uuid schemeId);   // `delete` is a keyword
private:
    common::LifetimeGuard m_alive;
};

extern const NotifierProvider<CustomColorSchemesNotifier> customColorSchemesProvider;

} // namespace brevadine::app
