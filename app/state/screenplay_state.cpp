// app/state/screenplay_state.cpp
#include "app/state/screenplay_state.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/cached_read.h"
#include "app/local/connectivity.h"
#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using protocol::ScreenplayDocument;
using protocol::Uuid;

namespace {

// A list read straight from the server; none without an id.
template<typename T>
using ListRead = QCoro::Task<protocol::RecordList<T>> (protocol::EndpointScreenplay::*)(Uuid) const;

// The member pointer is stored in the provider and applied only when the provider runs. Building
// the three families below during static initialisation therefore needs no client, which matters
// because clientProvider throws until start-up has overridden it.
template<typename T>
Family<FutureProvider<protocol::RecordList<T>>, std::optional<Uuid>> seriesList(const char *name, ListRead<T> read)
{
    return futureFamily<protocol::RecordList<T>, std::optional<Uuid>>(
        QString::fromLatin1(name), [read](Ref ref, std::optional<Uuid> id) -> QCoro::Task<protocol::RecordList<T>> {
            // Answered before clientProvider is read, so a screen with nothing selected gets an
            // empty list as data even where no client could be had.
            if (!id)
                co_return protocol::RecordList<T>{};
            protocol::Client *client = ref.read(clientProvider);
            co_return co_await (client->screenplay.*read)(*id);
        });
}

// None means that the store has no entry under the key. An exception from parsing the text is not
// turned into none here; it goes on to the caller.
std::optional<ScreenplayDocument> cachedDocument(const CacheStore &store, const Uuid &documentId)
{
    const std::optional<QString> text = store.get(CK::screenplayDocument(documentId));
    if (!text)
        return std::nullopt;
    return ScreenplayDocument::fromJson(common::parseJson(text->toStdString()));
}

} // namespace

// Serving the cached copy while online would hide what collaborators saved since it was cached.
const Family<FutureProvider<std::optional<ScreenplayDocument>>, std::optional<Uuid>> screenplayDocumentProvider =
    futureFamily<std::optional<ScreenplayDocument>, std::optional<Uuid>>(QStringLiteral("screenplayDocumentProvider"),
        [](Ref ref, std::optional<Uuid> documentId) -> QCoro::Task<std::optional<ScreenplayDocument>> {
            if (!documentId)
                co_return std::nullopt;
            const Uuid id = *documentId;
            // Connectivity is sampled once, before the request. A connection that drops while the
            // request is running ends in the catch below and so still reaches the cached copy.
            const bool online = isOnline(ref.read(connectivityProvider));
            const std::shared_ptr<CacheStore> store = ref.read(cacheStoreProvider);
            if (!online) {
                if (std::optional<ScreenplayDocument> cached = cachedDocument(*store, id))
                    co_return cached;
                throw protocol::ArgumentError(QStringLiteral("The screenplay is not available offline"));
            }
            protocol::Client *client = ref.read(clientProvider);
            // Holds the server's error beyond the catch block, so that the cache can be tried
            // first and the original error, not a new one, is thrown when the cache has nothing.
            std::exception_ptr failure;
            try {
                ScreenplayDocument document = co_await client->screenplay.getDocument(id);
                // The key must stay the one cachedDocument reads: this write is what lets the
                // script open later without a connection.
                writeThrough(*store, CK::screenplayDocument(id), QString::fromStdString(common::writeJson(document.toJson())),
                             QStringLiteral("screenplayDocumentProvider"));
                co_return document;
            } catch (...) {
                failure = std::current_exception();
            }
            // Runs only after a failed fetch. The older copy is returned as ordinary data, so a
            // reader of the provider cannot tell it from a fresh document.
            if (std::optional<ScreenplayDocument> cached = cachedDocument(*store, id))
                co_return cached;
            std::rethrow_exception(failure);
        });

// The three lists differ only in their record type and endpoint method. ListRead fixes the
// signature, so a method that returns another record type does not compile.
const Family<FutureProvider<protocol::RecordList<protocol::ScreenplaySeason>>, std::optional<Uuid>> screenplaySeasonsProvider =
    seriesList<protocol::ScreenplaySeason>("screenplaySeasonsProvider", &protocol::EndpointScreenplay::listSeasons);
const Family<FutureProvider<protocol::RecordList<protocol::ScreenplayEpisode>>, std::optional<Uuid>> seasonBoardProvider =
    seriesList<protocol::ScreenplayEpisode>("seasonBoardProvider", &protocol::EndpointScreenplay::getSeasonBoard);
const Family<FutureProvider<protocol::RecordList<protocol::ScreenplayBibleEntry>>, std::optional<Uuid>> screenplayBibleEntriesProvider =
    seriesList<protocol::ScreenplayBibleEntry>("screenplayBibleEntriesProvider", &protocol::EndpointScreenplay::listBibleEntries);

} // namespace brevadine::app
