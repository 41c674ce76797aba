// app/state/book_formats.cpp
#include "app/state/book_formats.h"

#include "app/local/connectivity.h"
#include "app/state/app_context.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

QCoro::Task<> BookFormatsNotifier::load()
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return;
    const common::LifetimeToken alive = m_alive.token();
    try {
        protocol::RecordList<protocol::BookFormat> formats =
            co_await ref().read(clientProvider)->bookFormat.listMyFormats(profile->id);
        if (!alive.expired())
            setState(State(formats.begin(), formats.end()));
    } catch (...) {
        // The themes listed before stay listed.
    }
}

QCoro::Task<std::optional<protocol::BookFormat>> BookFormatsNotifier::save(protocol::BookFormat format)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return std::nullopt;
    if (!readIsOnline(ref().container()))
        throw NeedsConnectionError("Saving a formatting theme needs a connection. Try again when you are online.");
    const common::LifetimeToken alive = m_alive.token();
    const protocol::BookFormat sent = std::move(format);
    const protocol::BookFormat stored = co_await ref().read(clientProvider)->bookFormat.saveFormat(profile->id, sent);
    if (!alive.expired())
        co_await load();   // the book-format dialog lists from here and does not load by itself
    co_return stored;
}

QCoro::Task<> BookFormatsNotifier::remove(protocol::Uuid formatId)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return;
    // The device's flag decides, as for every action: a write without an offline form is refused before any call.
    if (!readIsOnline(ref().container()))
        throw NeedsConnectionError("Deleting a formatting theme needs a connection. Try again when you are online.");
    const common::LifetimeToken alive = m_alive.token();
    ProviderContainer &container = ref().container();   // the process's: it outlives the call
    co_await ref().read(clientProvider)->bookFormat.deleteFormat(profile->id, formatId);
    container.invalidate(initialLoadProvider);   // the server took the theme off the books that used it
    if (!alive.expired())
        co_await load();
}

QCoro::Task<std::optional<protocol::BookFormat>> BookFormatsNotifier::saveCopy(protocol::Uuid sourceFormatId)
{
    const std::optional<protocol::AuthorProfile> profile = appContext(ref().container()).authorProfile;
    if (!profile)
        co_return std::nullopt;
    const common::LifetimeToken alive = m_alive.token();
    const protocol::BookFormat copy = co_await ref().read(clientProvider)->bookFormat.saveCopy(profile->id, sourceFormatId);
    if (!alive.expired())
        co_await load();
    co_return copy;
}

const NotifierProvider<BookFormatsNotifier> bookFormatsProvider(QStringLiteral("bookFormatsProvider"));

} // namespace brevadine::app
