// tests/board/plot_grid_view_test.cpp: Ada's plot grid of her draft, offscreen, against the local
// server: threads added, renamed and deleted and notes written and cleared through the grid's
// dialogs with the keyboard; the messages of a grid with nothing to show; and offline the
// failures told while the grid shows what is stored.
#include "app/components/modal_barrier.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/state/plot_state.h"
#include "app/plot_grid/plot_grid_dialogs.h"
#include "app/plot_grid/plot_grid_view.h"
#include "tests/board/board_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

// Works a PlotGridView through its dialogs with keys and clicks, then checks both the server's
// threads and notes and the text in the grid. A test opens the grid, finds cells by a key made of
// ids, acts in a dialog and waits for the result, because saving and reloading finish later than
// the key press. Some tests put threads and notes on the server before opening the grid, so that
// it loads them at the start. Cells are looked up afresh at each check, since a reload may replace
// the widgets.
class PlotGrid : public BoardFixture
{
protected:
    PlotGridView *openGrid(const Uuid &draft) { return grid = show(new PlotGridView(*container, draft)); }
    PlotGridView *openGrid() { return openGrid(draftId); }

    RecordList<PlotThread> threads() { return finish(author->client->plotThread.listThreads(projectId)); }
    std::optional<QString> storedNote(const PlotThread &thread, const Scene &scene)
    {
        // Asks the server, not the grid, so a note counts as stored only once it has arrived
        // there. Nothing is returned when no cell exists for the thread and scene.
        for (const PlotThreadCell &cell : finish(author->client->plotThread.getCells(projectId)))
            if (cell.threadId == thread.id && cell.sceneId == scene.id)
                return cell.note;
        return std::nullopt;
    }
    // A cell of the grid once the grid is shown again after its lists reloaded.
    QPushButton *cell(const PlotThread &thread, const Scene &scene)
    {
        // Cells share one object name, so the key built from thread id and scene id tells them
        // apart.
        return findShown<QPushButton>(QStringLiteral("plotCell"), [key = plotCellKey(thread.id, scene.id)](QPushButton *box) {
            return box->property("cellKey").toString() == key;
        });
    }
    QPushButton *threadCell(const PlotThread &thread)
    {
        // The key holds the id and not the name, so a PlotThread read before a rename still finds
        // its cell afterwards.
        return findShown<QPushButton>(QStringLiteral("threadCell"), [key = QStringLiteral("thread:") + thread.id.toString()](QPushButton *box) {
            return box->property("cellKey").toString() == key;
        });
    }
    QString gridMessage()
    {
        // An empty string stands for no message shown, so a comparison fails cleanly instead of
        // reading a null label.
        QLabel *label = findShown<QLabel>(QStringLiteral("plotGridMessage"));
        return label ? label->text() : QString();
    }
    // Adds a thread as the author does: the toolbar's button, the name typed, Enter.
    void addThread(const QString &name)
    {
        press(findShown<QPushButton>(QStringLiteral("addThreadButton")));
        // A failed ASSERT leaves only this helper, and the test goes on; the waits that follow in
        // the tests then report the missing thread.
        ASSERT_NE(shownDialog<NewThreadDialog>(QStringLiteral("New plot thread")), nullptr);
        typeInto(QStringLiteral("newThreadField"), name);
        key(Qt::Key_Return);
        ASSERT_TRUE(noDialogShown());
    }
    // Opens the cell's dialog with Return, replaces the note and saves it with Tab, Tab, Space.
    void writeNote(const PlotThread &thread, const Scene &scene, const QString &note, const QString &screenshot = {})
    {
        press(cell(thread, scene), Qt::Key_Return);
        PlotCellDialog *dialog = shownDialog<PlotCellDialog>(thread.name + QStringLiteral(" · ") + scene.title);
        ASSERT_NE(dialog, nullptr);
        // Types nothing: the call is here to bring the focus to the note field, which the keys
        // below are sent to.
        typeInto(QStringLiteral("cellNoteField"), QString());
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        if (!note.isEmpty())
            QTest::keyClicks(QApplication::focusWidget(), note);
        if (!screenshot.isEmpty())
            saveScreenshot(dialog, screenshot);
        key(Qt::Key_Tab);   // Cancel
        key(Qt::Key_Tab);   // Save
        // The helper ends with the focus on Save and does not press it. The caller sends Space,
        // which lets it decide what to check around the save.
        auto *save = qobject_cast<QPushButton *>(QApplication::focusWidget());
        ASSERT_TRUE(save && save->text() == u"Save");
    }
    PlotGridView *grid = nullptr;
};

TEST_F(PlotGrid, AnAuthorPlansThreadsAcrossTheScenesWithTheKeyboard)
{
    openGrid();
    EXPECT_EQ(gridMessage(), QStringLiteral("No plot threads yet. Add a thread (e.g. “A-plot”, “Romance”) to begin."));

    addThread(QStringLiteral("  Romance  "));
    ASSERT_TRUE(spinUntil([&] { return threads().size() == 1; }));
    const PlotThread romance = threads().front();
    // The spaces typed around the name are gone from the stored thread.
    EXPECT_EQ(romance.name, QStringLiteral("Romance"));
    EXPECT_EQ(romance.color, std::optional(QStringLiteral("#8E6DAD")));
    EXPECT_FALSE(romance.bookId);

    // The columns run in manuscript order, Ice before Frost; the header names each chapter.
    ASSERT_NE(cell(romance, frost), nullptr);
    // findChildren does not wait, so the headers are read only after the cell above has been
    // found, when the columns are there.
    QStringList headers;
    for (QPushButton *header : grid->findChildren<QPushButton *>(QStringLiteral("sceneHeader")))
        headers << header->text();
    // Columns come from scenes, so the third chapter, which has none, adds no header.
    EXPECT_EQ(headers, (QStringList{"The Station", "Ice", "Frost"}));

    // A blank name makes nothing; the next thread takes the next colour.
    addThread(QStringLiteral("   "));
    addThread(QStringLiteral("A-plot"));
    ASSERT_TRUE(spinUntil([&] { return threads().size() == 2; }));
    // Taking the second colour also shows that the blank attempt before it used none up.
    EXPECT_EQ(threads().back().color, std::optional(QStringLiteral("#4E86C6")));

    writeNote(romance, ice, QStringLiteral("They meet on the ice."), QStringLiteral("plot-grid-03-cell-dialog"));
    key(Qt::Key_Space);
    // The note is awaited on the server, then in the cell, then the focus is awaited. The cell is
    // fetched on each try, so the focus is compared with the widget shown at that moment.
    ASSERT_TRUE(spinUntil([&] { return storedNote(romance, ice) == u"They meet on the ice."; }));
    ASSERT_TRUE(spinUntil([&] { return cell(romance, ice)->text() == u"They meet on the ice."; }));
    ASSERT_TRUE(spinUntil([&] { return window->focusWidget() == cell(romance, ice); }));   // back where the author was
    saveScreenshot(window.get(), QStringLiteral("plot-grid-01-grid"));

    // Saved empty, the note is cleared and the cell shows its plus again.
    writeNote(romance, ice, QString());
    key(Qt::Key_Space);
    // A cleared note may be stored as an empty string or as no note at all, and both pass.
    ASSERT_TRUE(spinUntil([&] { return storedNote(romance, ice).value_or(QString()).isEmpty(); }));
    ASSERT_TRUE(spinUntil([&] { return cell(romance, ice)->text().isEmpty(); }));
}

// A click beside the cell's dialog closes it while nothing is typed; once words are in the note
// it keeps them, and they are saved as the author meant.
TEST_F(PlotGrid, AClickBesideTheCellDialogNeverThrowsTheTypedNoteAway)
{
    openGrid();
    addThread(QStringLiteral("A-plot"));
    ASSERT_TRUE(spinUntil([&] { return threads().size() == 1; }));
    const PlotThread thread = threads().front();
    const QString title = thread.name + QStringLiteral(" · ") + ice.title;
    // Clicks the visible barrier near its corner, at (8, 8), away from the dialog. Barriers that
    // are hidden are passed over, as one from an earlier dialog may still exist.
    const auto clickBeside = [&] {
        ModalBarrier *shown = nullptr;
        for (ModalBarrier *each : window->findChildren<ModalBarrier *>())
            if (each->isVisible())
                shown = each;
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(8, 8));
    };

    press(cell(thread, ice), Qt::Key_Return);
    ASSERT_NE(shownDialog<PlotCellDialog>(title), nullptr);
    clickBeside();
    EXPECT_TRUE(noDialogShown()) << "an untouched dialog stays after a click beside it";

    press(cell(thread, ice), Qt::Key_Return);
    PlotCellDialog *dialog = shownDialog<PlotCellDialog>(title);
    ASSERT_NE(dialog, nullptr);
    typeInto(QStringLiteral("cellNoteField"), QStringLiteral("Mara decides to cross."));
    clickBeside();
    // Lets pending events run first, so that a close merely queued by the click would show in the
    // check below.
    QApplication::processEvents();
    ASSERT_TRUE(dialog->isVisible() && dialog->isShown()) << "the click beside threw the typed note away";
    saveScreenshot(window.get(), QStringLiteral("plot-grid-cell-kept-after-click-beside"));
    // Two Tabs reach Save only if the click beside the dialog left the focus in the note field.
    key(Qt::Key_Tab);   // Cancel
    key(Qt::Key_Tab);   // Save
    key(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return storedNote(thread, ice) == u"Mara decides to cross."; }));
}

TEST_F(PlotGrid, AThreadIsRenamedKeptOrDeletedFromItsDialog)
{
    // Created straight on the server with a colour of its own, so the test can tell that renaming
    // keeps it. The note gives the later deletion something to remove.
    const PlotThread thread = finish(author->client->plotThread.createThread(projectId, QStringLiteral("Romance"), QStringLiteral("#c25b5b")));
    finish(author->client->plotThread.setCell(thread.id, station.id, QStringLiteral("A glance.")));
    openGrid();

    // Leaves the dialog open with the name replaced, so each caller picks Save or Delete. Typing
    // over the selection replaces the old name; an empty name types nothing, so Delete has to
    // remove the selection.
    const auto editThread = [&](const QString &name) {
        press(threadCell(thread), Qt::Key_Return);
        ASSERT_NE(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), nullptr);
        typeInto(QStringLiteral("threadNameField"), QString());
        key(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), name);
        if (name.isEmpty())
            key(Qt::Key_Delete);
    };
    editThread(QStringLiteral("  Love  "));
    saveScreenshot(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), QStringLiteral("plot-grid-04-thread-dialog"));
    press(buttonLabelled(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return threads().front().name == u"Love"; }));
    EXPECT_EQ(threads().front().color, std::optional(QStringLiteral("#c25b5b")));
    // The thread variable still holds the old name, but the lookup goes by id and finds the
    // renamed cell.
    ASSERT_TRUE(spinUntil([&] { return threadCell(thread)->text() == u"Love"; }));

    // An empty name leaves the thread as it is.
    editThread(QString());
    press(buttonLabelled(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), QStringLiteral("Save")));
    ASSERT_TRUE(noDialogShown());
    // When nothing should happen there is no change to wait for, so pending work is given time to
    // finish before the name is read. Otherwise a rename sent by mistake might arrive after the
    // check.
    protocol::testing::settle();
    EXPECT_EQ(threads().front().name, QStringLiteral("Love"));

    // Delete asks first, naming the thread; once confirmed the thread goes with its notes.
    editThread(QStringLiteral("Love"));
    press(buttonLabelled(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), QStringLiteral("Delete")));
    ConfirmDeleteDialog *confirm = shownDialog<ConfirmDeleteDialog>(QStringLiteral("Delete plot thread?"));
    ASSERT_NE(confirm, nullptr);
    bool named = false;
    for (QLabel *label : confirm->findChildren<QLabel *>())
        named = named || label->text() == u"\"Love\" and its notes will be permanently removed.";
    EXPECT_TRUE(named);
    press(buttonLabelled(confirm, QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return threads().empty(); }));
    // Deleting the thread also removes the note stored for the station scene; the test does not
    // delete it itself.
    EXPECT_TRUE(finish(author->client->plotThread.getCells(projectId)).empty());
    EXPECT_EQ(gridMessage(), QStringLiteral("No plot threads yet. Add a thread (e.g. “A-plot”, “Romance”) to begin."));
}

TEST_F(PlotGrid, OfflineTheFailuresAreToldAndTheGridShowsWhatIsStored)
{
    const PlotThread thread = finish(author->client->plotThread.createThread(projectId, QStringLiteral("Romance"), QStringLiteral("#8E6DAD")));
    finish(author->client->plotThread.setCell(thread.id, frost.id, QStringLiteral("They part.")));
    openGrid();
    // The stored note must be on screen before the connection goes, since the test is about a
    // loaded grid whose later changes fail.
    ASSERT_TRUE(spinUntil([&] { return cell(thread, frost)->text() == u"They part."; }));
    setOnline(false);

    writeNote(thread, frost, QStringLiteral("They stay."));
    key(Qt::Key_Space);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Error: "))) << notice().toStdString();
    // The cell has to show the stored note again and not the words that could not be saved.
    ASSERT_TRUE(spinUntil([&] { return cell(thread, frost)->text() == u"They part."; }));
    saveScreenshot(window.get(), QStringLiteral("plot-grid-02-offline"));

    press(threadCell(thread), Qt::Key_Return);
    ASSERT_NE(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), nullptr);
    // Saved online this would rename the thread; offline the dialog still closes and the cell goes
    // back to Romance.
    typeInto(QStringLiteral("threadNameField"), QStringLiteral(" again"));
    press(buttonLabelled(shownDialog<PlotThreadDialog>(QStringLiteral("Edit thread")), QStringLiteral("Save")));
    ASSERT_TRUE(noDialogShown());
    ASSERT_TRUE(spinUntil([&] { return threadCell(thread)->text() == u"Romance"; }));

    // The count is taken before the attempt, so the comparison shows that the offline addition
    // stored nothing. The dialog closes all the same, which addThread checks itself.
    const int before = int(threads().size());
    addThread(QStringLiteral("Mystery"));
    protocol::testing::settle();
    EXPECT_EQ(int(threads().size()), before);
    EXPECT_EQ(storedNote(thread, frost), std::optional(QStringLiteral("They part.")));
    EXPECT_EQ(threads().front().name, QStringLiteral("Romance"));
}

TEST_F(PlotGrid, WithNothingToPlotItSaysWhy)
{
    // A draft whose chapter has no scene: the no-scenes message, threads or not.
    finish(author->client->plotThread.createThread(projectId, QStringLiteral("Romance"), QStringLiteral("#8E6DAD")));
    const Book other = finish(author->client->projects.createBook(NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Two")}));
    // Without skipInitialScene the chapter would come with a scene and the grid would have a
    // column to show.
    finish(author->client->projects.createChapter(
        NewChapterRequest{.draftId = other.drafts->front().id, .title = QStringLiteral("Empty"), .skipInitialScene = true}));
    openGrid(other.drafts->front().id);
    EXPECT_EQ(gridMessage(), QStringLiteral("No scenes in this draft yet. Add scenes to plot across them."));
    EXPECT_TRUE(findShown<QPushButton>(QStringLiteral("addThreadButton")));

    // Without a current project only the message shows, and no toolbar.
    window.reset();
    // Local to this test, while the window belongs to the fixture and would outlive it. The view
    // is built on this container, so the window is reset before the test ends.
    ProviderContainer projectless;
    projectless.overrideWithValue(clientProvider, author->client.get());
    // The initial load is replaced by a finished one that holds no project, which is the state
    // under test; the client itself is still the author's.
    projectless.overrideWithValue(initialLoadProvider, AsyncValue<std::optional<Project>>::data(std::nullopt));
    show(new PlotGridView(projectless, draftId));
    EXPECT_EQ(gridMessage(), QStringLiteral("Open a project to plan its plot threads."));
    // The toolbar is looked up without regard to visibility, because it exists in the view and is
    // merely hidden.
    EXPECT_FALSE(window->findChild<QWidget *>(QStringLiteral("plotGridToolbar"))->isVisible());
    window.reset();   // before its container
}

} // namespace
} // namespace brevadine::app::testing
