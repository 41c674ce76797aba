// app/workspace/tree/tree_builders.h: the project's records turned into the tree's three
// sections, one root per section. The builders are pure: absent inputs come as empty lists and
// give empty sections.
#pragma once

#include "app/state/matter_pages.h"
#include "app/workspace/tree/tree_node.h"

#include <QHash>

#include <map>

namespace brevadine::app {

struct BooksInputs
{
    const protocol::Project *project = nullptr;
    QHash<protocol::Uuid, BookMatterSections> matter;   // by book id; a book without gets empty groups
    QHash<protocol::Uuid, qint64> wordCountOverrides;    // by scene id: the counts of this run's saves
    // By picture-book id, the spreads once loaded; a book without loaded spreads shows no pages.
    QHash<protocol::Uuid, protocol::RecordList<protocol::PictureBookSpread>> pictureBookSpreads;
};

struct PlanningInputs
{
    protocol::RecordList<protocol::MindMap> mindMaps;
    protocol::RecordList<protocol::ResearchBoard> researchBoards;
    protocol::RecordList<protocol::Timeline> timelines;
    protocol::RecordList<protocol::Plot> plots;
    protocol::RecordList<protocol::Note> notes;
    protocol::RecordList<protocol::PlanningFolder> folders;
};

[[nodiscard]] TreeNode buildBooksRoot(const BooksInputs &inputs);
// Labelled with the chapter's number, or with its 1-based place in the draft while it has none.
[[nodiscard]] TreeNode buildChapterNode(const protocol::Chapter &chapter, const protocol::Uuid &draftId,
                                        const QHash<protocol::Uuid, qint64> &wordCountOverrides, qint64 placeInDraft);
// Folders first, then the other entries, each by name. An entry whose parent is not listed is
// not shown; entries whose parents run in a circle are shown once, the circle broken above
// the one that sorts first.
[[nodiscard]] TreeNode buildWorldRoot(const protocol::RecordList<protocol::WorldNode> &entries);
// The five categories, always; in each, folders first and then items, each by name.
[[nodiscard]] TreeNode buildPlanningRoot(const PlanningInputs &inputs);

} // namespace brevadine::app
