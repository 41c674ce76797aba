// app/state/workspace_tab.h: one open tab of the workspace: what it shows (its kind and the
// target's id), the text on it and, for a world entry, the entry's type that picks its icon. The
// tab's id ("scene:" and the scene's id) is its identity everywhere: the docking layout, the
// editor registries, the reload counters and live reload all name the tab by it.
#pragma once

#include "common/json_text.h"
#include "protocol/records.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brevadine::app {

// Stored by name; the order is the enumeration's index.
enum class WorkspaceTabKind { book, pictureBook, comicBook, screenplayProject, screenplayDocument, scene, chapter, worldNode,
                              mindMap, timeline, researchBoard, plot, note, corkboard, plotGrid, blogPost };

inline constexpr int kWorkspaceTabKindCount = 16;

[[nodiscard]] QString workspaceTabKindName(WorkspaceTabKind kind);    // "scene"
[[nodiscard]] std::optional<WorkspaceTabKind> workspaceTabKindNamed(QStringView name);   // exact, letter case counts
[[nodiscard]] QString toString(WorkspaceTabKind kind);                // "WorkspaceTabKind.scene"
[[nodiscard]] QString workspaceTabKindIcon(WorkspaceTabKind kind);    // a Material icon name
[[nodiscard]] QString worldNodeTypeIcon(protocol::WorldNodeType type);

class WorkspaceTab
{
public:
    // The target's id is kept in lower case, as every other part of the workspace writes it.
    WorkspaceTab(WorkspaceTabKind kind, const QString &targetId, QString title,
                 std::optional<protocol::WorldNodeType> worldNodeType = std::nullopt);

    [[nodiscard]] WorkspaceTabKind kind() const { return m_kind; }
    [[nodiscard]] const QString &targetId() const { return m_targetId; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] std::optional<protocol::WorldNodeType> worldNodeType() const { return m_worldNodeType; }

    [[nodiscard]] QString id() const { return workspaceTabKindName(m_kind) + u':' + m_targetId; }
    // The world-node type's icon when the tab has one, else the kind's.
    [[nodiscard]] QString icon() const;
    [[nodiscard]] WorkspaceTab copyWith(QString title) const;

    // {"kind", "targetId", "title"[, "worldNodeType"]}, in that order.
    [[nodiscard]] common::Json toJson() const;
    // Throws std::invalid_argument for anything but that form.
    [[nodiscard]] static WorkspaceTab fromJson(const common::Json &json);
    // (kind, lower-cased target) of "kind:target"; none without a colon or for an unknown kind.
    [[nodiscard]] static std::optional<std::pair<WorkspaceTabKind, QString>> parseId(const QString &id);

    friend bool operator==(const WorkspaceTab &, const WorkspaceTab &) = default;

private:
    WorkspaceTabKind m_kind;
    QString m_targetId;
    QString m_title;
    std::optional<protocol::WorldNodeType> m_worldNodeType;
};

} // namespace brevadine::app
