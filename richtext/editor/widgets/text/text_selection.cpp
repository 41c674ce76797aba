// richtext/editor/widgets/text/text_selection.cpp
#include "richtext/editor/widgets/text/text_selection.h"

namespace brevadine::richtext {

// Shifts a selection into the node's own offsets and clamps it: for a node at 10 with length 6, 12
// to 20 becomes 2 to 5.
TextSelection localSelection(const Node &node, const TextSelection &selection, bool fromParent)
{
    const qsizetype origin = fromParent ? node.offset() : node.documentOffset();
    const qsizetype base = std::max<qsizetype>(0, selection.start() - origin);
    const qsizetype extent = std::min(selection.end() - origin, node.length() - 1);
    return selection.copyWith(base, extent, selection.affinity());
}

} // namespace brevadine::richtext
