// app/components/manuscript/tracked_change_style.h: how the scene editor draws the marks of track
// changes: an insertion tinted and underlined in its author's colour, a deletion in the author's
// colour and struck through. A custom style builder of the editor's configuration.
#pragma once

#include "richtext/document/attribute.h"
#include "richtext/editor/widgets/text_style.h"

namespace brevadine::app {

// The empty style for every other attribute.
[[nodiscard]] richtext::TextStyle trackedChangeStyle(const richtext::Attribute &attribute);

} // namespace brevadine::app
