// app/commands/search_call.cpp
#include "app/commands/search_call.h"

#include "app/state/session_state.h"
#include "protocol/client/client.h"

namespace brevadine::app {
namespace {

// Its own coroutine, so that the arguments live in its frame and not in the caller's lambda.
QCoro::Task<SearchHits> searchOn(protocol::Client *client, protocol::Uuid authorId, QString query)
{
    co_return co_await client->search.search(authorId, query);
}

} // namespace

const Provider<SearchCall> searchCallProvider(QStringLiteral("searchCallProvider"), [](Ref &ref) -> SearchCall {
    protocol::Client *client = ref.read(clientProvider);
    return [client](protocol::Uuid authorId, QString query) { return searchOn(client, authorId, std::move(query)); };
});

} // namespace brevadine::app
