// app/theme/custom_color_schemes.cpp
#include "app/theme/custom_color_schemes.h"

#include "app/state/app_context.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/palette_json.h"
#include "protocol/client/client.h"

namespace brevadine::app {

// Keeps the author's list of schemes in step with the server: a change is sent first, then load()
// fetches the whole list again and replaces both the state and the registered custom palettes. The
// methods are coroutines, so the notifier may be gone when a reply arrives; each takes a lifetime
// token before its first co_await and looks at it once the reply is there. Because load() swallows
// its own failures, a change the server accepted still counts as done when the refresh after it
// fails.
QCoro::Task<> CustomColorSchemesNotifier::load()
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    Ref ref = this->ref();
    try {
        protocol::RecordList<protocol::CustomColorScheme> schemes =
            co_await ref.read(clientProvider)->colorScheme.listMySchemes(profile->id);
        if (alive.expired())
            co_return;
        // The records are all converted before anything is set: paletteFromCustom throws on one it
        // cannot read, and then the old list and the old palettes both stay.
        std::vector<BrevadinePalette> palettes;
        for (const protocol::CustomColorScheme &scheme : schemes)
            palettes.push_back(paletteFromCustom(scheme));
        setState(State(schemes.begin(), schemes.end()));
        themePaletteProvider.notifier(ref.container()).registerCustomPalettes(palettes);
    } catch (...) {
        // The previous list and palettes stay selectable.
    }
}

QCoro::Task<std::optional<protocol::CustomColorScheme>> CustomColorSchemesNotifier::save(
    const BrevadinePalette &colors, std::optional<protocol::Uuid> id, bool isPublic, QString name)
{
    const BrevadinePalette palette = colors;
    // A copy, so the id sent with the request does not depend on which profile is in use later.
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return std::nullopt;
    const common::LifetimeToken alive = m_alive.token();
    Ref ref = this->ref();
    // Named locals: g++ 12 destroys an aggregate temporary that lives across a co_await twice.
    const protocol::CustomColorScheme scheme = customFromPalette(palette, profile->id, id, isPublic, name);
    const protocol::CustomColorScheme stored = co_await ref.read(clientProvider)->colorScheme.saveScheme(profile->id, scheme);
    // The server has the scheme by now, so it is returned even though no list is left to refresh.
    if (alive.expired())
        co_return stored;
    co_await load();
    ThemePaletteNotifier &palettes = themePaletteProvider.notifier(ref.container());
    // Scheme palettes carry the scheme's id as text, so this holds when the scheme just saved is
    // the active one.
    if (palettes.state().id == stored.id.toString()) {
        const BrevadinePalette edited = paletteFromCustom(stored);
        co_await palettes.setPalette(edited);   // the edited colours, cached and sent
    }
    co_return stored;
}

QCoro::Task<std::optional<protocol::CustomColorScheme>> CustomColorSchemesNotifier::saveCopy(protocol::Uuid sourceSchemeId)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return std::nullopt;
    const common::LifetimeToken alive = m_alive.token();
    const protocol::CustomColorScheme copy =
        co_await ref().read(clientProvider)->colorScheme.saveCopy(profile->id, sourceSchemeId);
    // A failed request throws past this line, so the list is fetched again only after a copy was
    // made.
    if (!alive.expired())
        co_await load();
    co_return copy;
}

QCoro::Task<> CustomColorSchemesNotifier::remove(protocol::Uuid schemeId)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    co_await ref().read(clientProvider)->colorScheme.deleteScheme(profile->id, schemeId);
    if (!alive.expired())
        co_await load();   // the active palette keeps the deleted colours
}

const NotifierProvider<CustomColorSchemesNotifier> customColorSchemesProvider(QStringLiteral("customColorSchemesProvider"));

} // namespace brevadine::app
