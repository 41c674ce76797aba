// app/components/manuscript/editor_place.h: where the author is in a manuscript editor. An editor
// built anew in place of another (a tab reloaded, a refresh) takes it over, so that the keyboard,
// the caret and the view stay where they were.
#pragma once

#include "protocol/records.h"
#include "richtext/controller/text_selection.h"

#include <optional>

namespace brevadine::app {

struct EditorPlace
{
    std::optional<protocol::Uuid> sceneId;   // the focused scene
    bool focused = false;                    // its editor had the keyboard
    richtext::TextSelection selection;       // in that scene
    int scroll = 0;                          // of the writing surface
    // Where the caret's line stood in the view, when it showed: the new editor keeps it there,
    // whatever the scenes above it now measure (another device's words, a new width).
    std::optional<int> caretLineTop;
};

} // namespace brevadine::app
