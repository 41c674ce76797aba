// tests/dialogs/draft_item_dialogs_test.cpp: the part, chapter and scene creation dialogs: what
// they send, what they answer, how they refuse, and what a busy or closed dialog does.
#include "app/dialogs/new_draft_item_dialogs.h"
#include "app/state/project_actions.h"
#include "tests/dialogs/dialog_fixture.h"

namespace brevadine::app::testing {
namespace {

class DraftItemDialogs : public DialogFixture
{
protected:
    // Asks the server's copy of the draft, so a title that was sent twice counts as 2 here
    // whatever the dialog showed.
    int chaptersTitled(const QString &title)
    {
        // A named local keeps the chapters alive while they are counted.
        const Draft draft = serverDraft();
        return static_cast<int>(std::ranges::count(listOf(draft.chapters), title, &Chapter::title));
    }
};

TEST_F(DraftItemDialogs, ANewChapterIsTrimmedOutsideAnyPartAndAppearsInTheProject)
{
    // With a part in the draft, the empty partId checked below means the dialog picked none, not
    // that there was none to pick.
    finish(ProjectActions::createPart(*container, draftId, QStringLiteral("Part One")));
    const DialogOutcome outcome = open(NewChapterDialog::show(*container, &window, draftId));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));   // the field takes the focus
    // The lookups below ask for the title without these spaces, so they find it only if the dialog
    // trimmed it.
    typeInto(field("nameField"), QStringLiteral("  The Storm  "));
    screenshot(QStringLiteral("new_chapter_dialog"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));

    // The tree needs a name of its own: made points into it and is read until the end of the test.
    const Project tree = *serverTree();
    const Chapter *made = chapterTitled(tree, QStringLiteral("The Storm"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->partId);
    EXPECT_EQ(listOf(made->scenes).size(), 1u);   // it starts with one empty scene
    // The tree the workspace shows was refreshed by the action.
    const std::optional<Project> shown = finish(futureOf(*container, initialLoadProvider));
    EXPECT_NE(chapterTitled(*shown, QStringLiteral("The Storm")), nullptr);
}

TEST_F(DraftItemDialogs, BlankNamesAreRefusedWithTheMessageAndNothingIsSent)
{
    const DialogOutcome outcome = open(NewPartDialog::show(*container, &window, draftId));
    // Spaces rather than an empty field: the text has a length but nothing is left of it once
    // trimmed.
    typeInto(field("nameField"), QStringLiteral("   "));
    click(button(QStringLiteral("Create Part")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    screenshot(QStringLiteral("new_part_dialog_blank_name"));
    // Not done means the dialog is still open, and the second try below goes into that same
    // dialog.
    EXPECT_FALSE(outcome->done);
    EXPECT_TRUE(listOf(serverDraft().parts).empty());

    typeInto(field("nameField"), QStringLiteral(" Part One "));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    // Exactly one part: the refused try left nothing behind. The assertion stops the test before
    // front() could be called on an empty list.
    ASSERT_EQ(listOf(serverDraft().parts).size(), 1u);
    EXPECT_EQ(serverDraft().parts->front().title, QStringLiteral("Part One"));
}

TEST_F(DraftItemDialogs, ASecondEnterOrPressWhileBusyStartsNoSecondCreation)
{
    const DialogOutcome outcome = open(NewChapterDialog::show(*container, &window, draftId));
    typeInto(field("nameField"), QStringLiteral("Once"));
    // The widgets are looked up before the creation starts, so the checks and presses below reach
    // the same ones while the dialog is busy.
    QLineEdit *name = field("nameField");
    DialogButton *create = button(QStringLiteral("Create Chapter"));
    DialogButton *cancel = button(QStringLiteral("Cancel"));
    pressEnter(name);
    EXPECT_TRUE(dialog()->isBusy());
    EXPECT_FALSE(name->isEnabled());
    EXPECT_TRUE(create->isLoading());
    EXPECT_FALSE(cancel->isEnabled());   // the chapter dialog cannot be cancelled while it creates
    screenshot(QStringLiteral("new_chapter_dialog_busy"));
    // Three inputs arrive while the first creation runs. The answer true shows that Cancel did
    // nothing, as it would have given nullopt, and the count of 1 shows that neither Enter nor the
    // button sent a second chapter.
    pressEnter(name);
    click(create);
    click(cancel);
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    EXPECT_EQ(chaptersTitled(QStringLiteral("Once")), 1);
}

TEST_F(DraftItemDialogs, ClosedWhileBusyTheCreationGoesOnUnseen)
{
    // Cancel of the scene dialog stays pressable; the chapter dialog is closed by its close button.
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Host")}));
    // The chapter is copied out within this one expression, since the tree it is found in is not
    // kept.
    const Chapter host = *chapterTitled(*serverTree(), QStringLiteral("Host"));
    const DialogOutcome scene = open(NewSceneDialog::show(*container, &window, host.id));
    typeInto(field("nameField"), QStringLiteral("Late Scene"));
    screenshot(QStringLiteral("new_scene_dialog"));
    pressEnter(field("nameField"));
    // Pressed straight after Enter, without waiting for the creation. The dialog then answers
    // nullopt, although the scene is still made.
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(scene), std::nullopt);

    const DialogOutcome chapter = open(NewChapterDialog::show(*container, &window, draftId));
    typeInto(field("nameField"), QStringLiteral("Late Chapter"));
    pressEnter(field("nameField"));
    clickCloseButton();
    EXPECT_EQ(resultOf(chapter), std::nullopt);

    // The dialogs have already answered, so nothing is left to wait on but the server. Each round
    // fetches the tree again until both titles are in it.
    EXPECT_TRUE(spinUntil([&] {
        return sceneTitled(*serverTree(), QStringLiteral("Late Scene")) && chapterTitled(*serverTree(), QStringLiteral("Late Chapter"));
    }));
    // Read only after both creations have arrived, so a message from either would have had its
    // cause by now.
    EXPECT_EQ(notice(), QString());
}

TEST_F(DraftItemDialogs, AFailedCreationKeepsTheDialogOpenWithItsInputAndTellsWhy)
{
    stopServer();
    const DialogOutcome outcome = open(NewChapterDialog::show(*container, &window, draftId));
    typeInto(field("nameField"), QStringLiteral("Unsent"));
    pressEnter(field("nameField"));
    // The dialog must end its try without closing. Everything below reads the open dialog, so the
    // test stops here if it stays busy.
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    // The author reads why in plain words, not the socket's error.
    EXPECT_EQ(notice(), QStringLiteral("Error creating chapter: Can't reach the server. Check your connection and try again."));
    EXPECT_FALSE(outcome->done);
    EXPECT_TRUE(field("nameField")->isEnabled());
    EXPECT_EQ(field("nameField")->text(), QStringLiteral("Unsent"));
    screenshot(QStringLiteral("new_chapter_dialog_error"));
    // Cancel is disabled while a chapter is being created; after the failure it works again and
    // answers nullopt.
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(DraftItemDialogs, OfflineTheyQueueAndAnswerTrue)
{
    // Offline is not the same as a stopped server: there the creation fails and the dialog stays
    // open, here it is queued and counts as done.
    setOnline(false);
    const DialogOutcome outcome = open(NewPartDialog::show(*container, &window, draftId));
    typeInto(field("nameField"), QStringLiteral("Queued Part"));
    pressEnter(field("nameField"));
    EXPECT_EQ(resultOf(outcome), std::optional(true));
    ASSERT_EQ(queue().pending.size(), 1u);
    // The part is already in the cached tree while its request is still pending.
    EXPECT_EQ(listOf(cachedTree().books->front().drafts->front().parts).front().title, QStringLiteral("Queued Part"));
}

} // namespace
} // namespace brevadine::app::testing
