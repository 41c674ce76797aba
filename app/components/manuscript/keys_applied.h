// app/components/manuscript/keys_applied.h: a scene's text as it would be with keys typed for it
// that have not reached it yet (held by a question over the editor). Worked on a copy: the scene's
// own document, its history and its listeners are untouched.
#pragma once

#include "richtext/document/operation_chunks.h"

#include <QString>

#include <vector>

namespace brevadine::richtext {
class RichController;
}

namespace brevadine::app {

// A key as it was typed: its code (Qt::Key) and the text it carried.
struct HeldKey
{
    int key = 0;
    QString text;
};

// Text keys, Space, Enter, Backspace and Delete as plain edits at the selection: every word is in
// the result, though none of the editor's typing rules (a list continued by Enter) ran on it.
[[nodiscard]] richtext::OperationChunks withKeysApplied(const richtext::RichController &controller, const std::vector<HeldKey> &keys);

} // namespace brevadine::app
