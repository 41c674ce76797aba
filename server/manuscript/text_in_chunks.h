// server/manuscript/text_in_chunks.h: a long text's chunks written before its call's own
// transaction, each in a short one of its own between other authors' writes, and the check, in
// that transaction, that they are all there before its row names them. A scene's save and a
// snapshot's share them.
#pragma once

#include "server/manuscript/scene_text.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

namespace brevadine::server {

class Dispatcher;

// Writes text.chunks, if there are any, and notes their id and number on the text. Once the call
// has ended, whatever its end, they go unless a row names them by then.
[[nodiscard]] QCoro::Task<PreparedSceneText> writeChunksOf(Dispatcher &dispatcher, RecordStore &records,
                                                           PreparedSceneText text);
// Refuses the call (503 with `refusal`, nothing written) unless all of the text's chunks are
// stored and the first was written within kChunksNamedWithin: one removed as a stray after a
// very long wait would cut the text short.
void requireAllChunks(const RecordStore &records, const PreparedSceneText &text, const QByteArray &refusal);

} // namespace brevadine::server
