// tests/comic_studio/comic_quit_test.cpp: Ctrl+Q while the comic studio holds a layout whose save
// another device's save refused, and the author works in another section: the window asks about
// the comic as closing its tab would, instead of staying open without a word; the layout is lost
// only when the author discards it.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/components/closing_saves.h"
#include "app/workspace/held_edits_at_quit.h"

#include <QLabel>

namespace brevadine::app::testing {
namespace {

class ComicQuit : public ComicStudioFixture
{
protected:
    // The comic open in a workspace tab, its last save refused: another device saved after it.
    void holdARefusedSave()
    {
        open();
        WorkspaceController &workspace = *container->read(workspaceControllerProvider);
        ASSERT_TRUE(spinUntil([&] { return workspace.projectId() && !workspace.isRestoring(); }));
        const WorkspaceTab tab(WorkspaceTabKind::comicBook, comicId.toString(), u"Tide Line"_s);
        workspace.openTab(tab);
        delete entry.data();
        entry = new ComicBookStudio(*container, &workspace, tab.id(), comicId, &window);
        entry->setGeometry(0, 0, window.width(), window.height());
        entry->show();
        ASSERT_TRUE(spinUntil([&] { return entry->loaded() && entry->loaded()->isVisible(); }));
        click(named("addFirstSpreadButton"));
        saved();
        const ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, comicId));
        ComicBookSpread theirs{.documentId = comicId, .sortOrder = 0, .layout = u"single"_s};
        theirs.pages = RecordList<ComicBookPage>{ComicBookPage{.spreadId = theirs.id, .sortOrder = 0}};
        finish(author->client->comicBook.saveDocumentLayout(latest.document, RecordList<ComicBookSpread>{theirs}));
        state().insertElement(ComicElementType::balloon);
        ASSERT_TRUE(spinUntil([&] { return state().autosave().hasConflict(); }));
        entry->hide();   // the author is in another section
    }
    void pressCtrlQ()
    {
        QApplication::setActiveWindow(&window);
        window.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    }
    BrevadineDialog *question()
    {
        BrevadineDialog *shown = dialog();
        return shown && shown->objectName() == u"unsavedCloseDialog"_s ? shown : nullptr;
    }
};

TEST_F(ComicQuit, CtrlQAsksAboutAComicWhoseSaveWasRefusedAndClosesOnlyOnceAnswered)
{
    ASSERT_NO_FATAL_FAILURE(holdARefusedSave());
    ClosingSaves closing(window);
    closing.setHeldEditsQuestion([this] { return settleHeldEditsBeforeQuit(*container, QPointer<QWidget>(&window)); });

    pressCtrlQ();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; })) << "Ctrl+Q did nothing and said nothing";
    EXPECT_EQ(question()->findChild<QLabel *>(u"unsavedCloseMessage"_s)->text(),
              u"“Tide Line” has unsaved changes. Would you like to save them before closing?"_s);
    screenshot(u"comic-quit-asks-about-refused-save"_s);

    // Cancelled: the window stays, the layout in the studio.
    QTest::keyClick(question(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return question() == nullptr && !closing.isSaving(); }));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(state().hasUnsavedChanges()) << "the held layout went with a cancel";

    // Asked again at the next Ctrl+Q; discarded, the window closes.
    pressCtrlQ();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; })) << "the second Ctrl+Q did nothing";
    click(question()->findChild<DialogButton *>(u"discardCloseButton"_s));
    EXPECT_TRUE(spinUntil([&] { return !window.isVisible(); })) << "discarded, yet the window stays";
}

// Saved: the conflict's own question asks which version stays; keeping the author's layout stores
// it, and only then does the window close.
TEST_F(ComicQuit, SavingAtTheQuitKeepsTheLayoutOnTheServerBeforeTheWindowCloses)
{
    ASSERT_NO_FATAL_FAILURE(holdARefusedSave());
    ClosingSaves closing(window);
    closing.setHeldEditsQuestion([this] { return settleHeldEditsBeforeQuit(*container, QPointer<QWidget>(&window)); });

    pressCtrlQ();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; })) << "Ctrl+Q did nothing and said nothing";
    click(question()->findChild<DialogButton *>(u"saveCloseButton"_s));
    BrevadineDialog *conflict = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (conflict = dialog()) && conflict->objectName() == u"comicConflictDialog"_s; }))
        << "no question of which version stays";
    screenshot(u"comic-quit-which-version-stays"_s);
    EXPECT_TRUE(window.isVisible());
    click(conflict->findChild<DialogButton *>(u"keepMyChangesButton"_s));
    ASSERT_TRUE(spinUntil([&] { return !window.isVisible(); })) << "saved, yet the window stays";
    const RecordList<ComicBookSpread> stored = serverSpreads();
    ASSERT_FALSE(stored.empty());
    const auto elements = [](const ComicBookSpread &spread) {
        std::size_t count = 0;
        for (const ComicBookPage &page : spread.pages.value_or(RecordList<ComicBookPage>{}))
            count += page.elements.value_or(RecordList<ComicElement>{}).size();
        return count;
    };
    EXPECT_TRUE(std::ranges::any_of(stored, [&](const ComicBookSpread &spread) { return elements(spread) > 0; }))
        << "the balloon added before the quit is not on the server";
}

} // namespace
} // namespace brevadine::app::testing
