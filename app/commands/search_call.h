// app/commands/search_call.h: the server's search as the top bar's search and the command bar call
// it. A provider of its own so that a test can hold answers back and let them arrive out of order.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <functional>

namespace brevadine::app {

using SearchHits = protocol::RecordList<protocol::SearchResult>;
using SearchCall = std::function<QCoro::Task<SearchHits>(protocol::Uuid authorId, QString query)>;

// The client's search.search.
extern const Provider<SearchCall> searchCallProvider;

} // namespace brevadine::app
