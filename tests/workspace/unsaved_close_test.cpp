// tests/workspace/unsaved_close_test.cpp: closing a tab whose editor saves only when told: the
// author's answer to the question decides, a save that fails keeps the tab, a clean editor and a
// deleted item close unasked.
#include "tests/workspace/controller_fixture.h"

namespace brevadine::app::testing {
namespace {

using CloseAnswer = WorkspaceController::UnsavedCloseAnswer;
using TabClose = WorkspaceController::TabClose;

// Its save lands at once, and stores the edits or fails as the case says.
struct SavesOnRequest final : WorkspaceDirtyAware
{
    bool dirty = true;
    bool saveWorks = true;
    bool discarded = false;
    int saves = 0;
    bool hasUnsavedChanges() const override { return dirty && !discarded; }
    void flushPendingSaves() override   // as the editor's: a save only when there is something to store
    {
        if (!hasUnsavedChanges())
            return;
        ++saves;
        if (saveWorks)
            dirty = false;
    }
    bool savesOnRequestOnly() const override { return true; }
    void discardUnsavedChanges() override { discarded = true; }
};

struct CloseCase
{
    const char *name;
    bool dirty;
    std::optional<CloseAnswer> answer;   // none: no question is set
    TabClose how;
    bool saveWorks;
    bool asked;
    bool closes;
    int saves;
    bool discarded;
};

class UnsavedClose : public Controller, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UnsavedClose, FollowsTheAnswerAndNeverDropsEditsASaveDidNotStore)
{
    const CloseCase &c = GetParam();
    WorkspaceController &workspace = controller();
    const WorkspaceTab tab(WorkspaceTabKind::blogPost, Uuid::random().toString(), QStringLiteral("Untitled Post"));
    workspace.openTab(tab);
    SavesOnRequest editor;
    editor.dirty = c.dirty;
    editor.saveWorks = c.saveWorks;
    workspace.registerDirtyAware(tab.id(), &editor);
    QStringList asked;
    if (c.answer)
        workspace.setUnsavedCloseQuestion([&asked, answer = *c.answer](QString title) -> QCoro::Task<CloseAnswer> {
            asked << title;
            co_return answer;
        });
    finish(workspace.closeTab(tab.id(), c.how));
    EXPECT_EQ(asked, c.asked ? QStringList{QStringLiteral("Untitled Post")} : QStringList());
    EXPECT_EQ(!workspace.tab(tab.id()).has_value(), c.closes);
    EXPECT_EQ(editor.saves, c.saves);
    EXPECT_EQ(editor.discarded, c.discarded);
    if (!c.closes)
        workspace.unregisterDirtyAware(tab.id(), &editor);
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedClose, ::testing::Values(
    CloseCase{"save_that_lands", true, CloseAnswer::save, TabClose::askFirst, true, true, true, 1, false},
    CloseCase{"save_that_fails", true, CloseAnswer::save, TabClose::askFirst, false, true, false, 1, false},
    CloseCase{"discard", true, CloseAnswer::discard, TabClose::askFirst, true, true, true, 0, true},
    CloseCase{"cancel", true, CloseAnswer::cancel, TabClose::askFirst, true, true, false, 0, false},
    CloseCase{"no_question_saves", true, std::nullopt, TabClose::askFirst, true, false, true, 1, false},
    CloseCase{"clean_closes_unasked", false, CloseAnswer::cancel, TabClose::askFirst, true, false, true, 0, false},
    CloseCase{"deleted_item_unasked", true, CloseAnswer::cancel, TabClose::discardEdits, true, false, true, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
