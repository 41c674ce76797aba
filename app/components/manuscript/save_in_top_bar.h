// app/components/manuscript/save_in_top_bar.h: what a scene's save tells the top window bar: the
// time of the save, and the current project's word count as saved.
#pragma once

#include "app/providers/provider_container.h"
#include "protocol/values/timestamp.h"
#include "protocol/values/uuid.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

// The save's time (the current time when the save gave none) goes at once, unless the words
// wait in the queue: the replay tells their save when it delivers them. Online the saved word
// count follows, then the daily goal is read anew. A count that cannot be made leaves the bar's
// count as it was. Runs on by itself: it catches.
QCoro::Task<> showSaveInTopBar(ProviderContainer &container, protocol::Uuid sceneId, std::optional<protocol::Timestamp> savedAt);

} // namespace brevadine::app
