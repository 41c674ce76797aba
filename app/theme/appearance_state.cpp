// app/theme/appearance_state.cpp
#include "app/theme/appearance_state.h"

#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/preference_store.h"
#include "app/state/session_state.h"
#include "app/theme/palette_json.h"
#include "common/json_text.h"
#include "protocol/client/client.h"

namespace brevadine::app {
namespace {

// Holds the look of the interface in three notifiers, one each for palette, accent colour and
// scale, kept in step with the preference store. build() returns a default at once and starts
// restore(), which replaces it through setState when a usable stored value arrives. Setters
// publish the new state before their first suspension, then write the store; palette and accent
// also go to the server through tellServer. Code after a co_await may run when the notifier is
// gone, so it works on locals taken beforehand or asks its LifetimeToken before touching a member.
std::shared_ptr<PreferenceStore> preferences(Ref &ref) { return ref.read(preferenceStoreProvider); }

// Appearance reaches the profile only while one is in use; its failures never surface. While an
// administrator views the system as another author, the look they pick stays on this device:
// it is theirs, not that author's.
template<typename Call>
QCoro::Task<> tellServer(Ref ref, Call call)
{
    // A copy, held in this coroutine's frame together with ref and call, so the id stays valid
    // until the server answers.
    const std::optional<protocol::AuthorProfile> profile = appContext(ref.container()).authorProfile;
    if (!profile || ref.read(impersonatedProfileProvider))
        co_return;
    try {
        protocol::Client *client = ref.read(clientProvider);
        co_await call(*client, profile->id);
    } catch (...) {
    }
}

} // namespace

// ---- palette

BrevadinePalette ThemePaletteNotifier::build()
{
    restore();   // runs on by itself; a stored palette replaces the default when it answers
    return BrevadinePalette::classic();
}

// The id decides where the colours come from: a built-in one is resolved from the table, any other
// needs the cached JSON. With no stored id, or no matching JSON, the state is left as it is.
QCoro::Task<> ThemePaletteNotifier::restore()
{
    const common::LifetimeToken alive = m_alive.token();
    const auto store = preferences(ref());
    const std::optional<QString> id = co_await store->readText(AppearanceKeys::kPaletteId);
    if (alive.expired() || !id)
        co_return;
    if (BrevadinePalette::isBuiltInId(*id)) {
        setState(BrevadinePalette::byId(*id));
        co_return;
    }
    QCoro::Task<std::optional<BrevadinePalette>> reading = cachedCustom(*id);   // see setPalette
    const std::optional<BrevadinePalette> custom = co_await std::move(reading);
    if (!alive.expired() && custom)
        setState(*custom);
}

// Touches no member after its co_await, so it takes no token; the callers check theirs before they
// use the result.
QCoro::Task<std::optional<BrevadinePalette>> ThemePaletteNotifier::cachedCustom(QString id)
{
    const auto store = preferences(ref());
    const std::optional<QString> text = co_await store->readText(AppearanceKeys::kPaletteCustomJson);
    if (!text)
        co_return std::nullopt;
    try {
        BrevadinePalette palette = paletteFromJson(common::parseJson(text->toStdString()));
        // The id and the JSON are written one after the other, so a stop in between can leave id B
        // beside the colours of A. Such a pair reads as none, rather than showing A under B's id.
        if (palette.id != id)
            co_return std::nullopt;
        co_return palette;
    } catch (...) {
        co_return std::nullopt;   // a broken cached palette reads as none
    }
}

QCoro::Task<> ThemePaletteNotifier::setPalette(const BrevadinePalette &chosen)
{
    const BrevadinePalette palette = chosen;
    const common::LifetimeToken alive = m_alive.token();
    // Copied while the notifier still exists: it may be gone after the awaits below, yet the store
    // and the server must still hear of the choice.
    Ref ref = this->ref();
    setState(palette);
    const auto store = preferences(ref);
    // Each call made before its co_await: g++ 12 destroys the argument copies of a call written
    // inside a co_await twice, which a custom palette's id (a heap string) does not survive.
    QCoro::Task<> writingId = store->writeText(AppearanceKeys::kPaletteId, palette.id);
    co_await std::move(writingId);
    // A built-in palette is found again by its id alone, so the cached colours go. A custom one is
    // stored whole, because restore() has no other source for it.
    if (BrevadinePalette::isBuiltInId(palette.id)) {
        QCoro::Task<> removing = store->remove(AppearanceKeys::kPaletteCustomJson);
        co_await std::move(removing);
    } else {
        if (!alive.expired())
            m_custom.insert_or_assign(palette.id, palette);
        const QString json = QString::fromStdString(common::writeJson(paletteToJson(palette)));
        QCoro::Task<> writingColors = store->writeText(AppearanceKeys::kPaletteCustomJson, json);
        co_await std::move(writingColors);
    }
    const QString id = palette.id;
    QCoro::Task<> telling = tellServer(ref, [id](protocol::Client &client, protocol::Uuid authorId) {
        return client.author.setThemePalette(authorId, id);
    });
    co_await std::move(telling);
}

// Sends nothing to the server. With no id, byId gives classic, and "classic" then replaces the
// stored id.
QCoro::Task<> ThemePaletteNotifier::syncFromProfile(std::optional<QString> paletteId)
{
    const common::LifetimeToken alive = m_alive.token();
    const auto store = preferences(ref());
    if (paletteId && !BrevadinePalette::isBuiltInId(*paletteId)) {
        QCoro::Task<> writing = store->writeText(AppearanceKeys::kPaletteId, *paletteId);   // see setPalette
        co_await std::move(writing);
        if (alive.expired())
            co_return;
        if (const auto it = m_custom.find(*paletteId); it != m_custom.end()) {
            setState(it->second);
            co_return;
        }
        QCoro::Task<std::optional<BrevadinePalette>> reading = cachedCustom(*paletteId);
        const std::optional<BrevadinePalette> cached = co_await std::move(reading);
        if (!alive.expired() && cached)
            setState(*cached);
        co_return;   // unknown yet: the active palette stays
    }
    // Refers into the static built-in table, so it stays valid across the co_await below.
    const BrevadinePalette &palette = BrevadinePalette::byId(paletteId);
    setState(palette);
    co_await store->writeText(AppearanceKeys::kPaletteId, palette.id);
}

void ThemePaletteNotifier::registerCustomPalettes(const std::vector<BrevadinePalette> &palettes)
{
    m_custom.clear();
    for (const BrevadinePalette &palette : palettes)
        m_custom.insert_or_assign(palette.id, palette);   // a later one with the same id wins
    // The state changes only if the new list holds the active id with different content. Equality
    // includes the name, so a rename alone is enough. An active custom palette absent from the
    // list stays in use.
    const BrevadinePalette &active = state();
    if (BrevadinePalette::isBuiltInId(active.id))
        return;
    if (const auto it = m_custom.find(active.id); it != m_custom.end() && !(it->second == active))
        setState(it->second);
}

// ---- accent colour

Argb AccentColorNotifier::build()
{
    restore();
    return kDefaultAccentColor;
}

QCoro::Task<> AccentColorNotifier::restore()
{
    const common::LifetimeToken alive = m_alive.token();
    const auto store = preferences(ref());
    // The range test also stops negative numbers: a stored -1 would otherwise become 0xFFFFFFFF,
    // opaque white.
    const std::optional<qint64> stored = co_await store->readInt(AppearanceKeys::kAccentColor);
    // Beyond 32 bits it is no colour: cut down it would be another one.
    if (!alive.expired() && stored && *stored >= 0 && *stored <= qint64(0xFFFFFFFF))
        setState(static_cast<Argb>(*stored));
}

// syncFromProfile does the local half, state and then store; ref is copied first because the
// notifier may be gone when that await ends.
QCoro::Task<> AccentColorNotifier::setColor(Argb color)
{
    Ref ref = this->ref();
    co_await syncFromProfile(color);
    co_await tellServer(ref, [color](protocol::Client &client, protocol::Uuid authorId) {
        return client.author.setAccentColor(authorId, static_cast<qint64>(color));
    });
}

QCoro::Task<> AccentColorNotifier::syncFromProfile(Argb color)
{
    setState(color);
    const auto store = preferences(ref());
    // Widening from unsigned keeps the number positive: 0xFF6366F1 is stored as 4284704497, which
    // restore() accepts.
    co_await store->writeInt(AppearanceKeys::kAccentColor, static_cast<qint64>(color));
}

// ---- interface scale

UiScale UiScaleNotifier::build()
{
    restore();
    return UiScale::normal;
}

QCoro::Task<> UiScaleNotifier::restore()
{
    const common::LifetimeToken alive = m_alive.token();
    const auto store = preferences(ref());
    const std::optional<QString> stored = co_await store->readText(AppearanceKeys::kUiScale);
    if (!alive.expired() && stored)
        setState(uiScaleById(*stored));
}

// The scale is not sent to the server. The name written here is the text restore() hands to
// uiScaleById.
QCoro::Task<> UiScaleNotifier::setScale(UiScale scale)
{
    setState(scale);
    const auto store = preferences(ref());
    co_await store->writeText(AppearanceKeys::kUiScale, uiScaleName(scale));
}

const NotifierProvider<ThemePaletteNotifier> themePaletteProvider(QStringLiteral("themePaletteProvider"));
const NotifierProvider<AccentColorNotifier> accentColorProvider(QStringLiteral("accentColorProvider"));
const NotifierProvider<UiScaleNotifier> uiScaleProvider(QStringLiteral("uiScaleProvider"));

} // namespace brevadine::app
