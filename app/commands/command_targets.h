// app/commands/command_targets.h: where the command bar's new draft, part, chapter or scene goes:
// into what the active workspace tab shows, else into the current project's first book that has
// drafts. Walks of the project tree in list order; an absent list counts as empty.
#pragma once

#include "app/state/workspace_tab.h"
#include "protocol/records.h"

#include <optional>

namespace brevadine::app {

// What the resolution needs of the active tab: its kind and its target's id.
struct ActiveTabTarget
{
    WorkspaceTabKind kind;
    QString targetId;   // lower case, as tabs keep it
};

// None for no list or an empty one; else the first active draft; else the first draft.
[[nodiscard]] std::optional<protocol::Draft> pickDraft(const std::optional<protocol::RecordList<protocol::Draft>> &drafts);
// pickDraft of the first book, in book order, that has at least one draft.
[[nodiscard]] std::optional<protocol::Draft> defaultDraft(const protocol::Project &project);

// A chapter tab's own id unlooked; a scene tab's chapter; else the last chapter of defaultDraft.
[[nodiscard]] std::optional<protocol::Uuid> resolveChapterId(const std::optional<protocol::Project> &project,
                                                             const std::optional<ActiveTabTarget> &active);
// The draft of a book, scene or chapter tab when found, else defaultDraft's.
[[nodiscard]] std::optional<protocol::Uuid> resolveDraftId(const std::optional<protocol::Project> &project,
                                                           const std::optional<ActiveTabTarget> &active);
// A book tab's own id unlooked; the book of a found scene's or chapter's draft (none stands);
// else the project's first book.
[[nodiscard]] std::optional<protocol::Uuid> resolveBookId(const std::optional<protocol::Project> &project,
                                                          const std::optional<ActiveTabTarget> &active);

} // namespace brevadine::app
