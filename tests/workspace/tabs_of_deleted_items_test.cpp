// tests/workspace/tabs_of_deleted_items_test.cpp: which restored tabs a tree and a queue leave
// out, and where a tab stands for the deletes that take it along. The project holds the book
// "One" with its draft, the chapter "Snow" and the scene "Thaw"; each row opens one tab on an
// item the tree may lack, with what the queue holds.
#include "app/workspace/tabs_of_deleted_items.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;
using protocol::Uuid;

// Each instance draws fresh random ids, so the tree, the tab and the queue entry of one row must
// come from the same instance; a second one would name other items.
struct Ids
{
    Uuid book = Uuid::random();
    Uuid draft = Uuid::random();
    Uuid chapter = Uuid::random();
    Uuid scene = Uuid::random();
    Uuid gone = Uuid::random();   // an item of each kind the tree lacks
};

// Builds the tree from the inside out: each record gets its id, its parent's id and its children
// before it is pushed into its parent. The nesting and the parent ids therefore agree.
protocol::Project projectOf(const Ids &ids)
{
    protocol::Scene scene;
    scene.id = ids.scene;
    scene.chapterId = ids.chapter;
    protocol::Chapter chapter;
    chapter.id = ids.chapter;
    chapter.draftId = ids.draft;
    // The list is assigned first because the next line reaches into it through the arrow. The
    // drafts and books below follow the same order.
    chapter.scenes = protocol::RecordList<protocol::Scene>{};
    chapter.scenes->push_back(scene);
    protocol::Draft draft;
    draft.id = ids.draft;
    draft.bookId = ids.book;
    draft.chapters = protocol::RecordList<protocol::Chapter>{};
    draft.chapters->push_back(chapter);
    protocol::Book book;
    book.id = ids.book;
    book.drafts = protocol::RecordList<protocol::Draft>{};
    book.drafts->push_back(draft);
    protocol::Project project;
    project.books = protocol::RecordList<protocol::Book>{};
    project.books->push_back(book);
    return project;
}

enum class Target { held, gone };
// Any value but nothing puts exactly one entry in the queue, and that entry names the tab's own
// item.
enum class Queued { nothing, deleteOfIt, saveOfIt, createOfIt };

// The name becomes the suffix of the generated test, so it must be unique in the table and made of
// letters, digits or underscores.
struct RestoreCase
{
    const char *name;
    WorkspaceTabKind kind;
    Target target;
    Queued queued;
    bool leftOut;
};

// The item's id travels under a different key in each payload: "id" for a delete, "sceneId" for a
// save, "tempId" for a create. The delete kind is read in the delete case alone.
OperationEntry entryFor(Queued queued, OpType deleteKind, const Uuid &id, const Ids &ids)
{
    switch (queued) {
    case Queued::deleteOfIt:
        return OperationEntry{u"1_a"_s, deleteKind, Json{{"id", id.toString().toStdString()}}, 0};
    // The save is a scene's whatever the tab's kind, so this value belongs in scene rows; the
    // table uses it that way.
    case Queued::saveOfIt:
        return OperationEntry{u"1_a"_s, OpType::saveSceneContent,
                              Json{{"sceneId", id.toString().toStdString()}, {"content", "[]"}, {"wordCount", 0},
                                   {"wordCountDiff", 0}, {"characterCount", 0}},
                              0};
    // Both leave the switch for the create below, which gives every path a return value. The test
    // itself asks for no entry when the row says nothing.
    case Queued::createOfIt:
    case Queued::nothing:
        break;
    }
    return OperationEntry{u"1_a"_s, OpType::createScene,
                          Json{{"tempId", id.toString().toStdString()}, {"chapterId", ids.chapter.toString().toStdString()},
                               {"name", "Thaw"}},
                          0};
}

// Corkboard and plot grid tabs stand on a draft, so the delete that concerns them is the draft's.
// The default serves scenes; a new tab kind with a delete of its own needs a case here before a
// row can use it.
OpType deleteOf(WorkspaceTabKind kind)
{
    switch (kind) {
    case WorkspaceTabKind::chapter: return OpType::deleteChapter;
    case WorkspaceTabKind::book: return OpType::deleteBook;
    case WorkspaceTabKind::corkboard:
    case WorkspaceTabKind::plotGrid: return OpType::deleteDraft;
    default: return OpType::deleteScene;
    }
}

class TabsOfDeletedItems : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(TabsOfDeletedItems, LeaveOutTabsOfWhatTheTreeLacksUnlessTheQueueStillMakesOrWritesIt)
{
    const RestoreCase &row = GetParam();
    const Ids ids;
    // The last branch gives the draft's id, which is what corkboard and plot grid rows need.
    const Uuid held = row.kind == WorkspaceTabKind::scene     ? ids.scene
                      : row.kind == WorkspaceTabKind::chapter ? ids.chapter
                      : row.kind == WorkspaceTabKind::book    ? ids.book
                                                              : ids.draft;
    const Uuid target = row.target == Target::held ? held : ids.gone;
    const WorkspaceTab tab(row.kind, target.toString(), u"Tab"_s);
    std::vector<OperationEntry> queue;
    if (row.queued != Queued::nothing)
        queue.push_back(entryFor(row.queued, deleteOf(row.kind), target, ids));

    const QStringList left = tabsOfDeletedItems({tab}, projectOf(ids), QueuedEntries(queue));
    // One tab goes in, so the answer is its id or an empty list. SceneDeletedOffline has a missing
    // scene and a queued delete and expects the id; SceneWithQueuedWords has the same missing
    // scene but a queued save and expects nothing.
    EXPECT_EQ(left, row.leftOut ? QStringList{tab.id()} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Restores, TabsOfDeletedItems,
    ::testing::Values(RestoreCase{"SceneHeld", WorkspaceTabKind::scene, Target::held, Queued::nothing, false},
                      RestoreCase{"SceneGone", WorkspaceTabKind::scene, Target::gone, Queued::nothing, true},
                      RestoreCase{"SceneDeletedOffline", WorkspaceTabKind::scene, Target::gone, Queued::deleteOfIt, true},
                      RestoreCase{"SceneWithQueuedWords", WorkspaceTabKind::scene, Target::gone, Queued::saveOfIt, false},
                      RestoreCase{"SceneMadeOffline", WorkspaceTabKind::scene, Target::gone, Queued::createOfIt, false},
                      RestoreCase{"ChapterDeletedOffline", WorkspaceTabKind::chapter, Target::gone, Queued::deleteOfIt, true},
                      RestoreCase{"BookHeld", WorkspaceTabKind::book, Target::held, Queued::nothing, false},
                      RestoreCase{"BookDeletedOffline", WorkspaceTabKind::book, Target::gone, Queued::deleteOfIt, true},
                      RestoreCase{"CorkboardHeld", WorkspaceTabKind::corkboard, Target::held, Queued::nothing, false},
                      RestoreCase{"CorkboardOfADraftGone", WorkspaceTabKind::corkboard, Target::gone, Queued::nothing, true},
                      RestoreCase{"PlotGridOfADraftDeletedOffline", WorkspaceTabKind::plotGrid, Target::gone, Queued::deleteOfIt, true}),
    [](const auto &info) { return std::string(info.param.name); });

// A tab's place names its item and everything holding it: a delete of any closes it.
TEST(PlaceOfTab, NamesTheItemAndWhatHoldsIt)
{
    const Ids ids;
    const protocol::Project project = projectOf(ids);
    const auto place = [&](WorkspaceTabKind kind, const Uuid &id) { return placeOfTab(WorkspaceTab(kind, id.toString(), u"Tab"_s), project); };
    // Comparing vectors checks order and length too: the item comes first, then its holders
    // outwards to the book.
    EXPECT_EQ(place(WorkspaceTabKind::scene, ids.scene), (std::vector{ids.scene, ids.chapter, ids.draft, ids.book}));
    EXPECT_EQ(place(WorkspaceTabKind::chapter, ids.chapter), (std::vector{ids.chapter, ids.draft, ids.book}));
    EXPECT_EQ(place(WorkspaceTabKind::corkboard, ids.draft), (std::vector{ids.draft, ids.book}));
    EXPECT_EQ(place(WorkspaceTabKind::plotGrid, ids.draft), (std::vector{ids.draft, ids.book}));
    EXPECT_EQ(place(WorkspaceTabKind::book, ids.book), std::vector{ids.book});
    EXPECT_TRUE(place(WorkspaceTabKind::book, ids.gone).empty());
    EXPECT_TRUE(place(WorkspaceTabKind::corkboard, ids.book).empty()) << "a book's id is no draft";
    // The scene is in the tree, so the empty place comes from the tab's kind and not from an
    // unknown id.
    EXPECT_TRUE(place(WorkspaceTabKind::note, ids.scene).empty());
}

} // namespace
} // namespace brevadine::app
