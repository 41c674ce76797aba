// app/workspace/tree/tree_icons.h: the icon (a Material icon name) and colour each node of the
// project tree shows, and the icons of its sections.
#pragma once

#include "app/theme/brevadine_colors.h"
#include "app/workspace/tree/ws_node.h"

#include <QColor>
#include <QString>

namespace brevadine::app {

struct NodeLook
{
    QString icon;   // a Material icon name
    QColor color;
};
[[nodiscard]] NodeLook nodeLook(const WSNode &node, const BrevadineColors &colors);
[[nodiscard]] QString sectionIcon(WSSection section);
[[nodiscard]] NodeLook worldTypeLook(protocol::WorldNodeType type);

} // namespace brevadine::app
