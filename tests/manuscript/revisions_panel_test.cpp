// tests/manuscript/revisions_panel_test.cpp: scene snapshots driven as an author would, offscreen,
// against the local server: a snapshot taken with the keyboard, listed, compared side by side,
// restored (into its own scene, after a snapshot of the text it replaces) and deleted; the
// failures of each shown as notices. The panel and the comparison leave pictures.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/revision_diff_dialog.h"
#include "app/components/manuscript/revision_restore.h"
#include "app/components/manuscript/revisions_panel.h"
#include "app/components/snack_bar.h"
#include "app/screens/startup_screens.h"
#include "app/state/scene_revisions.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"
#include "tests/manuscript/shown_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::SceneRevision;

// Puts a document editor and a snapshot panel side by side in one window, as the author sees them.
// Both work on the same container, and the panel reaches the editor's text through the shared key.
// A test must call openHost before any other helper that touches the window, because the host,
// view and panel are null until then.
class RevisionsOnServer : public ChapterOnServer
{
protected:
    // The editor always gets the whole chapter, while the panel gets the scene passed here, which
    // may be absent or unknown to the server. The function returns void because the ASSERT macros
    // need that; a failure inside ends this function, not the test that called it.
    void openHost(std::optional<Uuid> panelScene)
    {
        host = std::make_unique<QWidget>();
        auto *row = new QHBoxLayout(host.get());
        // The editor runs on the test's clock, so auto-save comes due only when a test advances
        // it. The spelling check answers at once with no ranges.
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        view = new DocumentEditor(std::move(services), std::move(inputs), host.get());
        // The key is attached to the editor's state before the panel is built, so the reference
        // handed to the panel already leads to a live editor.
        key->attach(&view->state());
        row->addWidget(view, 1);
        panel = new RevisionsPanel(*container, panelScene, ref, host.get());
        panel->setFixedWidth(320);
        row->addWidget(panel);
        host->resize(1400, 900);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // Waits until the chapter's scenes have loaded, because the tests type into them and
        // compare their text right after this.
        ASSERT_TRUE(allLoaded(view->state()));
    }
    // Asks the server through the author's client instead of reading the panel, so a test can tell
    // what was stored from what is merely shown.
    SceneRevisionList serverRevisions(const Uuid &sceneId)
    {
        return finish(author->client->sceneRevisions.getRevisionsForScene(sceneId));
    }
    // Waits for the given number of cards and for no visible progress ring. The ring matters most
    // for zero: a list that is still loading has no cards either, and would pass for an empty one.
    bool listShows(qsizetype cards)
    {
        return spinUntil([&] {
            const QList<ProgressRing *> rings = panel->findChildren<ProgressRing *>();
            return panel->cards().size() == cards && std::ranges::none_of(rings, &QWidget::isVisible);
        });
    }
    // Takes a snapshot of the focused scene as an author does: the button, the name, Enter.
    void takeSnapshot(const QString &name)
    {
        // The button must exist, so this helper is only for a panel that was given a scene;
        // without one, takeSnapshotButton returns null.
        panel->takeSnapshotButton()->setFocus();
        QTest::keyClick(panel->takeSnapshotButton(), Qt::Key_Space);
        BrevadineDialog *dialog = shownDialog(QStringLiteral("Take Snapshot"));
        ASSERT_NE(dialog, nullptr);
        // The keys below go to whichever widget has the focus, so typing must wait until the name
        // field has it, or the first letters could land elsewhere.
        ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == dialog->findChild<QLineEdit *>(QStringLiteral("snapshotName")); }));
        QTest::keyClicks(QApplication::focusWidget(), name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // This proves only that the dialog has closed. The save may still be running, so callers
        // wait for the list or for a notice before they check its result.
        ASSERT_TRUE(noDialogShown());
    }
    QString countText() { return panel->findChild<QLabel *>(QStringLiteral("snapshotCount"))->text(); }
    // Gives an empty string when the panel shows no message label, so it can be polled while the
    // panel changes.
    QString messageText()
    {
        const QLabel *message = panel->findChild<QLabel *>(QStringLiteral("revisionsMessage"));
        return message ? message->text() : QString();
    }
    // The first visible button of a dialog pressed with the keyboard.
    static void press(QPushButton *button)
    {
        // Callers pass the result of a button lookup straight in, so a missing button fails here
        // with a clear message instead of crashing at setFocus.
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    // Puts the caret at the end of a scene and types there. With an empty text it only moves the
    // focus to that scene, which is how a test makes the author work on elsewhere.
    void typeAtEnd(const Uuid &sceneId, const QString &text)
    {
        // A dialog that closed leaves no window active offscreen: the author comes back to this one.
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
        // A real click gives the scene the focus. Where it lands in the text does not matter,
        // since Ctrl+End then takes the caret to the very end.
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // Both sides of a comparison whole inside what the card's body shows, above its footer.
    static void expectPanesWhole(RevisionDiffDialog *dialog)
    {
        for (const char *name : {"snapshotPane", "currentPane"}) {
            auto *pane = dialog->findChild<richtext::RichEditor *>(QString::fromLatin1(name));
            ASSERT_NE(pane, nullptr) << name;
            QScrollArea *body = nullptr;
            // Climbs from the pane's parent to the nearest scroll area, which is the card's body.
            // Starting at the parent keeps the pane itself out of the search, and running out of
            // parents leaves null for the check below.
            for (QWidget *up = pane->parentWidget(); up && !body; up = up->parentWidget())
                body = qobject_cast<QScrollArea *>(up);
            ASSERT_NE(body, nullptr) << name;
            QWidget *shown = body->viewport();
            // The pane's rectangle is mapped into the viewport's coordinates, so a pane that is
            // cut off or scrolled partly out of view fails here even if its own size is right.
            EXPECT_TRUE(shown->rect().contains(QRect(pane->mapTo(shown, QPoint(0, 0)), pane->size()))) << name;
            EXPECT_FALSE(body->verticalScrollBar()->isVisible()) << name;   // the panes scroll, not the card
            EXPECT_GE(pane->height(), 60) << name;                         // a few lines of each side
            // Compares the pane's lower edge with the restore button's upper edge, both in the
            // dialog's coordinates, so the footer cannot cover a pane.
            EXPECT_LT(pane->mapTo(dialog, QPoint(0, pane->height())).y(), dialog->restoreButton()->mapTo(dialog, QPoint(0, 0)).y()) << name;
        }
    }

    // Must stay declared before the reference below, whose initialiser uses it; members are
    // initialised in the order of declaration.
    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    // Owns the editor and the panel as their Qt parent. Being declared after the key and the
    // reference, it is destroyed before them, so both widgets go while those two still exist.
    std::unique_ptr<QWidget> host;
    // This pointer and the panel's do not own anything: the host deletes both widgets, so neither
    // may be used once the host is gone.
    DocumentEditor *view = nullptr;
    RevisionsPanel *panel = nullptr;
};

TEST_F(RevisionsOnServer, ASnapshotIsTakenWithTheKeyboardListedAndDeleted)
{
    openHost(scenes[0]);
    ASSERT_TRUE(listShows(0));
    EXPECT_EQ(messageText(), QStringLiteral("No snapshots yet.\nTake a snapshot to save the current state of this scene."));
    EXPECT_EQ(countText(), QStringLiteral("0 snapshots"));

    // The blanks around the name are typed on purpose: the stored title must come back trimmed, as
    // "First light".
    takeSnapshot(QStringLiteral("  First light  "));
    ASSERT_TRUE(listShows(1));
    const SceneRevisionList stored = serverRevisions(scenes[0]);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].title, QStringLiteral("First light"));
    // The content is stored as Delta JSON, not as plain text, and the four words are The, road,
    // was and white.
    EXPECT_EQ(stored[0].content, deltaOf(QStringLiteral("The road was white.")));
    EXPECT_EQ(stored[0].wordCount, 4);
    EXPECT_EQ(stored[0].kind, protocol::SceneRevisionKind::manual);
    EXPECT_EQ(countText(), QStringLiteral("1 snapshot"));
    EXPECT_FALSE(panel->isSaving());
    RevisionCard *card = panel->cards().front();
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("revisionDate"))->text(), snapshotDateText(stored[0].createdAt));
    EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("revisionWords"))->text(), QStringLiteral("4 words"));

    // A name of blanks saves nothing and says nothing.
    takeSnapshot(QStringLiteral("   "));
    // takeSnapshot has already shown that the dialog closes on a blank name as it does on a good
    // one, so the unchanged server list is what proves that nothing was saved.
    EXPECT_EQ(serverRevisions(scenes[0]).size(), 1u);
    EXPECT_FALSE(SnackBar::current(panel));

    takeSnapshot(QStringLiteral("Second"));
    ASSERT_TRUE(listShows(2));
    EXPECT_EQ(countText(), QStringLiteral("2 snapshots"));
    saveScreenshot(host.get(), QStringLiteral("revisions_panel"));

    // Deleting asks first; Cancel keeps it, Delete removes it on the server and the list follows.
    const auto cardTitled = [&](const QString &title) {
        // Looks the card up by its title, so the test does not depend on the order in which the
        // panel lists the snapshots.
        RevisionCard *found = nullptr;
        for (RevisionCard *card : panel->cards())
            if (card->revision().title == title)
                found = card;
        return found;
    };
    // Runs the whole way from the card's delete button to the answer, so that Cancel and Delete
    // differ in the last press only.
    const auto deleteSecond = [&](const QString &answer) {
        ASSERT_NE(cardTitled(QStringLiteral("Second")), nullptr);
        QToolButton *remove = cardTitled(QStringLiteral("Second"))->deleteButton();
        remove->setFocus();
        QTest::keyClick(remove, Qt::Key_Space);
        BrevadineDialog *confirm = shownDialog(QStringLiteral("Delete snapshot?"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(confirm->findChild<QLabel *>() != nullptr);
        press(buttonLabelled(confirm, answer));
        ASSERT_TRUE(noDialogShown());
    };
    deleteSecond(QStringLiteral("Cancel"));
    EXPECT_EQ(serverRevisions(scenes[0]).size(), 2u);
    deleteSecond(QStringLiteral("Delete"));
    ASSERT_TRUE(listShows(1));
    EXPECT_EQ(serverRevisions(scenes[0]).size(), 1u);
    EXPECT_EQ(panel->cards().front()->revision().title, QStringLiteral("First light"));
    EXPECT_EQ(countText(), QStringLiteral("1 snapshot"));
}

TEST_F(RevisionsOnServer, ARestoreGoesIntoItsOwnSceneAfterASnapshotOfTheTextItReplaces)
{
    openHost(scenes[0]);
    ASSERT_TRUE(listShows(0));
    takeSnapshot(QStringLiteral("White road"));
    ASSERT_TRUE(listShows(1));
    // The clock is not advanced after this, so the added words exist only in the editor. The
    // snapshot taken before the restore must therefore come from the live text, not from the
    // server's copy.
    typeAtEnd(scenes[0], QStringLiteral(" Then rain."));
    // The author works on in another scene: the snapshot still belongs to the first.
    typeAtEnd(scenes[1], QString());
    ASSERT_EQ(view->state().focusedSceneId(), scenes[1]);

    // Cancelling leaves everything as it was.
    QToolButton *restore = panel->cards().front()->restoreButton();
    restore->setFocus();
    QTest::keyClick(restore, Qt::Key_Space);
    BrevadineDialog *confirm = shownDialog(QStringLiteral("Restore Snapshot"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->findChild<QLabel *>(QStringLiteral("restoreMessage"))->text(),
              QStringLiteral("Replace the current scene content with \"White road\"? This cannot be undone."));
    press(buttonLabelled(confirm, QStringLiteral("Cancel")));
    ASSERT_TRUE(noDialogShown());
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white. Then rain.\n"));

    restore->setFocus();
    QTest::keyClick(restore, Qt::Key_Space);
    confirm = shownDialog(QStringLiteral("Restore Snapshot"));
    ASSERT_NE(confirm, nullptr);
    press(buttonLabelled(confirm, QStringLiteral("Restore")));
    // The restore goes on after its dialog has closed, so the new text is waited for and not read
    // at once.
    ASSERT_TRUE(spinUntil([&] { return textOf(view->state(), scenes[0]) == QStringLiteral("The road was white.\n"); }));
    // The second scene has the focus during the restore. Its untouched text shows that the target
    // comes from the snapshot's own scene and not from the focus.
    EXPECT_EQ(textOf(view->state(), scenes[1]), QStringLiteral("Wind came at noon.\n"));

    // The text it replaced is kept as a snapshot, and the list shows it.
    ASSERT_TRUE(listShows(2));
    const SceneRevisionList stored = serverRevisions(scenes[0]);
    ASSERT_EQ(stored.size(), 2u);
    // Searches by the title that safetySnapshotTitle builds from the restored snapshot's name, so
    // the order of the server's list does not matter.
    const auto safety = std::ranges::find(stored, safetySnapshotTitle(QStringLiteral("White road")), &SceneRevision::title);
    ASSERT_NE(safety, stored.end());
    EXPECT_EQ(safety->content, deltaOf(QStringLiteral("The road was white. Then rain.")));
    // Four words of the first text and the two of "Then rain." make six.
    EXPECT_EQ(safety->wordCount, 6);

    // The restored text reaches the server like an edit, after the auto-save delay.
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(view->state()));
    EXPECT_EQ(serverText(scenes[0]), deltaOf(QStringLiteral("The road was white.")));
}

TEST_F(RevisionsOnServer, TheComparisonMarksBothSidesAndRestoresFromItsFooter)
{
    openHost(scenes[0]);
    ASSERT_TRUE(listShows(0));
    takeSnapshot(QStringLiteral("Before the thaw"));
    ASSERT_TRUE(listShows(1));
    typeAtEnd(scenes[0], QStringLiteral(" Snow fell."));
    // Changes the first letter as well, so the comparison has one difference at the start and one
    // at the end: Home, then Delete takes the T, and the A makes "Ahe".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A"));
    ASSERT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("Ahe road was white. Snow fell.\n"));

    RevisionCard *card = panel->cards().front();
    card->setFocus();
    // Return on the card itself opens the comparison; the card's own buttons lead to restoring and
    // deleting.
    QTest::keyClick(card, Qt::Key_Return);
    auto *dialog = shownDialog<RevisionDiffDialog>(QStringLiteral("Snapshot Comparison"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("diffSubtitle"))->text(),
              QStringLiteral("\"Before the thaw\" \u00B7 ") + snapshotDateText(card->revision().createdAt));
    // The left side is the snapshot and the right side is the editor's present text, with the
    // edits that have not been saved yet.
    EXPECT_EQ(dialog->leftController().document().toPlainText(), QStringLiteral("The road was white.\n"));
    EXPECT_EQ(dialog->rightController().document().toPlainText(), QStringLiteral("Ahe road was white. Snow fell.\n"));
    EXPECT_TRUE(dialog->leftController().readOnly());
    EXPECT_TRUE(dialog->rightController().readOnly());
    // Collects the runs that carry a colour, which is how the marked parts are told from the text
    // both sides share.
    const auto marked = [](const richtext::RichController &side) {
        QStringList runs;
        const auto delta = side.document().toDelta();   // kept: the loop reads into it
        for (const richtext::Operation &op : delta.operations())
            if (op.attributes().contains(u"color"))
                runs << op.text();
        return runs;
    };
    // Whole words are marked: only the first letter differs, yet the runs are "The" and "Ahe". The
    // blank before "Snow" is new too, so it belongs to the second run on the right.
    EXPECT_EQ(marked(dialog->leftController()), QStringList{QStringLiteral("The")});
    EXPECT_EQ(marked(dialog->rightController()), QStringList{QStringLiteral("Ahe")} << QStringLiteral(" Snow fell."));
    expectPanesWhole(dialog);
    saveScreenshot(dialog, QStringLiteral("revision_diff_dialog"));

    // The same question comes up here as from the card's button, this time on top of the open
    // comparison.
    press(dialog->restoreButton());
    BrevadineDialog *confirm = shownDialog(QStringLiteral("Restore Snapshot"));
    ASSERT_NE(confirm, nullptr);
    press(buttonLabelled(confirm, QStringLiteral("Restore")));
    ASSERT_TRUE(noDialogShown());   // the comparison closes with the restore
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white.\n"));
    // The manual snapshot and the one kept of the replaced text make two.
    ASSERT_TRUE(spinUntil([&] { return serverRevisions(scenes[0]).size() == 2u; }));

    // The restored text has the words of the text last saved: unsaved by none, then saved.
    QLabel *saveState = view->findChild<QLabel *>(QStringLiteral("saveState"));
    // No edit was saved in between, so the last saved text still has four words, as does the
    // restored one: 4 - 4 gives +0. A count of zero must not pass for a saved scene.
    EXPECT_TRUE(spinUntil([&] { return saveState->text() == QStringLiteral("Unsaved changes (+0)"); })) << saveState->text().toStdString();
    editorClock.advance(kDelay);
    ASSERT_TRUE(settledClean(view->state()));
    EXPECT_TRUE(spinUntil([&] { return saveState->text() == QStringLiteral("All changes saved"); })) << saveState->text().toStdString();
}

TEST_F(RevisionsOnServer, InAShortWindowTheComparisonKeepsBothPanesWholeInsideIt)
{
    openHost(scenes[0]);
    // The window is made short before the comparison opens, so the dialog has to fit its height to
    // what is there.
    host->resize(1100, 460);
    ASSERT_TRUE(listShows(0));
    takeSnapshot(QStringLiteral("Short"));
    ASSERT_TRUE(listShows(1));
    RevisionCard *card = panel->cards().front();
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    auto *dialog = shownDialog<RevisionDiffDialog>(QStringLiteral("Snapshot Comparison"));
    ASSERT_NE(dialog, nullptr);
    // Lets pending layout and resize events run, so that the geometry read below is the final one.
    QApplication::processEvents();
    const QRect window = host->geometry();
    EXPECT_GE(dialog->geometry().top(), window.top());
    EXPECT_LE(dialog->geometry().bottom(), window.bottom());
    expectPanesWhole(dialog);
    // With so little height, the footer must not be what gives way: restoring has to stay within
    // reach.
    EXPECT_TRUE(dialog->restoreButton()->isVisible());
    saveScreenshot(dialog, QStringLiteral("revision_diff_dialog_short_window"));
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(noDialogShown());
}

TEST_F(RevisionsOnServer, FailuresAreShownAndChangeNothing)
{
    // A scene the server does not know: the list says why, the header shows no count.
    openHost(Uuid::random());
    ASSERT_TRUE(spinUntil([&] { return messageText().startsWith(QStringLiteral("Error loading snapshots: ")); }));
    EXPECT_EQ(countText(), QString());
    // A list that failed to load does not lock the button, so saving can still be tried, and the
    // next lines make that fail too.
    EXPECT_TRUE(panel->takeSnapshotButton()->isEnabled());
    takeSnapshot(QStringLiteral("Lost"));
    // The notice appears once the server has answered. Only its beginning is compared, since the
    // reason that follows is not part of this check.
    ASSERT_TRUE(spinUntil([&] {
        const SnackBar *notice = SnackBar::current(panel);
        return notice && notice->text().startsWith(QStringLiteral("Error saving snapshot: "));
    }));
    // The saving state must end on a failure as well, or the panel would look busy for good.
    EXPECT_FALSE(panel->isSaving());
    EXPECT_TRUE(panel->takeSnapshotButton()->isVisible());
}

TEST_F(RevisionsOnServer, WithoutASceneThePanelSaysWhatToDo)
{
    openHost(std::nullopt);
    // Nothing is waited for: without a scene there is no list to load, and the message is there as
    // soon as the window is.
    EXPECT_EQ(messageText(), QStringLiteral("Select a scene to manage snapshots."));
    EXPECT_EQ(panel->takeSnapshotButton(), nullptr);
}

TEST_F(RevisionsOnServer, ASnapshotWithoutContentCannotBeRestored)
{
    openHost(scenes[0]);
    // Tries an absent content and an empty one, since both leave nothing to put into the scene.
    for (const std::optional<QString> &content : {std::optional<QString>(), std::optional<QString>(QString())}) {
        SceneRevision revision;
        revision.sceneId = scenes[0];
        revision.title = QStringLiteral("Empty");
        revision.content = content;
        panel->confirmRestore(revision);
        EXPECT_TRUE(noDialogShown());
        // Calls the restore directly, past the panel's question, to show that the function refuses
        // by itself and does not lean on the panel's check.
        EXPECT_FALSE(finish(restoreRevision(*container, ref, revision)));
    }
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white.\n"));
    // No snapshot of the present text was taken either, so the refusal comes before the first step
    // that writes.
    EXPECT_TRUE(serverRevisions(scenes[0]).empty());
}

} // namespace
} // namespace brevadine::app::testing
