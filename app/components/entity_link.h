// app/components/entity_link.h: what a mind-map node or a board element links to in the project
// (a chapter, scene, world node, note, plot or board), how such a link opens in the workspace,
// and how a board's stored link titles catch up with the project's.
#pragma once

#include "app/research_board/research_board_content.h"
#include "app/state/workspace_tab.h"

#include <QString>

#include <optional>

namespace brevadine::app {

class ProviderContainer;
class TabHost;

struct EntityLinkTarget
{
    QString entityKind;   // a WorkspaceTabKind's name: "chapter", "scene", "worldNode", ...
    QString entityId;
    QString entityTitle;
    std::optional<QString> worldNodeType;   // world nodes only

    // {"entityKind", "entityId", "entityTitle"[, "worldNodeType"]}: a board element's properties.
    [[nodiscard]] common::Json toProperties() const;
    friend bool operator==(const EntityLinkTarget &, const EntityLinkTarget &) = default;
};

// Exact: "Chapter" names no kind.
[[nodiscard]] std::optional<WorkspaceTabKind> tabKindForEntityKind(const QString &kind);

// The tab a link opens: its kind's, on the id in lower case, titled "Untitled" when it has no
// title, with the world-node type when it names a known one. None without a kind or an id.
[[nodiscard]] std::optional<WorkspaceTab> entityLinkTab(const std::optional<QString> &kind, const std::optional<QString> &id,
                                                        const std::optional<QString> &title,
                                                        const std::optional<QString> &worldNodeType);
// Opens that tab (focusing it when it is open); false when the link cannot be opened.
bool openEntityLink(TabHost &controller, const std::optional<QString> &kind, const std::optional<QString> &id,
                    const std::optional<QString> &title, const std::optional<QString> &worldNodeType);

// Writes the current title of each linked item found in the loaded project into its board
// element; true when one changed. Items not found keep their stored title.
bool refreshEntityLinkTitles(ProviderContainer &container, ResearchBoardContent &content);

} // namespace brevadine::app
