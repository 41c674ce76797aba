// richtext/editor/widgets/text/text_selection.h: a document selection cut down to one node. The drag
// selection itself is the controller's TextSelection::drag (its handle survives copyWith).
#pragma once

#include "richtext/controller/text_selection.h"
#include "richtext/document/node.h"

namespace brevadine::richtext {

// Offsets relative to node (its parent's start with fromParent, else the document's), clamped to
// the node and forward: base is the start, extent the end, never past a line's newline.
[[nodiscard]] TextSelection localSelection(const Node &node, const TextSelection &selection, bool fromParent);

} // namespace brevadine::richtext
