// tests/manuscript/shared_book_view_test.cpp: Ada opens the book Ann shared with her, offscreen,
// against the local server, as a viewer, an editor and a co-author. The binder lists the book's
// chapters and scenes; the writing toolbar stands beside the editor, its comments open; the role
// decides whether her typing changes nothing, becomes tracked changes or is saved directly,
// whether her editor reports world-node mentions and whether snapshots may be taken, deleted or
// restored; a click on a mention shows the node in the world panel; what she typed is saved when
// she closes the book.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/revision_diff_dialog.h"
#include "app/components/manuscript/revision_restore.h"
#include "app/components/manuscript/revisions_panel.h"
#include "app/components/manuscript/track_changes.h"
#include "app/manuscript/shared_book_view.h"
#include "app/state/navigation_state.h"
#include "app/state/scene_revisions.h"
#include "app/state/team_state.h"
#include "app/state/world_state.h"
#include "app/writing_panels/comments_panel.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/world_nodes_panel.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "richtext/document/stored_format.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"
#include "tests/manuscript/shown_dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::BookCollaboratorRole;

// Whether a run of the document carries the mark.
bool holdsMark(const richtext::Document &document, const char *key)
{
    return richtext::deltaToJson(document.toDelta()).dump().find(key) != std::string::npos;
}

class SharedBook : public DeviceFixture
{
protected:
    SharedBook()
    {
        // The toolbar remembers its tool in the preferences: each run starts from its own.
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        ann = registerAuthor(QStringLiteral("ann@example.org"));
        const Project project = finish(ann->client->projects.createProject(
            NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Winter")}));
        projectId = project.id;
        book = server::testing::withFirstChapter(
            *ann->client, finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("The Long Thaw")})));
        const Draft draft = book.drafts->front();
        firstScene = draft.chapters->front().scenes->front();
        finish(ann->client->projects.renameScene(firstScene.id, QStringLiteral("Arrival")));
        firstScene.title = QStringLiteral("Arrival");
        finish(ann->client->projects.saveSceneContent(firstScene.id, deltaOf(QStringLiteral("Mara walked.")), 2, 2, 12));
        const Chapter second = finish(ann->client->projects.createChapter(
            NewChapterRequest{.draftId = draft.id, .title = QStringLiteral("Night"), .skipInitialScene = true}));
        otherScene = *finish(ann->client->projects.createScene(NewSceneRequest{.chapterId = second.id, .name = QStringLiteral("Frost")}));
        finish(ann->client->projects.saveSceneContent(otherScene.id, deltaOf(QStringLiteral("Ice formed.")), 2, 2, 11));
        finish(ann->client->world.createNode(WorldNode{.projectId = projectId, .name = QStringLiteral("Mara"),
                                                       .type = WorldNodeType::character}));
    }

    // A save's refresh of a scene's text may still be on its way; it must end while the client is.
    ~SharedBook() override
    {
        view.reset();
        for (const Uuid &id : {firstScene.id, otherScene.id}) {
            try {
                finish(futureOf(*container, sceneContentProvider(OptionalId(id))));
            } catch (const std::exception &) {
                // A failed read has ended too.
            }
        }
        protocol::testing::settle();
    }

    // Ann shares the book with Ada in the role; Ada's device opens it from her list.
    void openAs(BookCollaboratorRole role)
    {
        const BookCollaborator invited = finish(ann->client->collaborator.inviteCollaborator(book.id, author->email, role));
        finish(author->client->collaborator.acceptInvite(invited.id));
        const RecordList<BookCollaborator> shared = finish(futureOf(*container, sharedWithMeProvider));
        ASSERT_EQ(shared.size(), 1u);
        activeSharedCollaborationProvider.notifier(*container).set(shared.front());
        view = std::make_unique<SharedBookView>(*container, shared.front());
        view->resize(1400, 860);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    QPushButton *sceneRow(const QString &title)
    {
        QPushButton *found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (QPushButton *row : view->binder()->findChildren<QPushButton *>(QStringLiteral("sceneRow")))
                if (row->isVisible() && row->text().endsWith(title))
                    found = row;
            return found != nullptr;
        })) << "no shown row for " << title.toStdString();
        return found;
    }
    // Tab to the scene's row and press it, as with the keyboard.
    void openScene(const protocol::Scene &scene)
    {
        QPushButton *row = sceneRow(scene.title);
        ASSERT_NE(row, nullptr);
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return view->editor() && view->editor()->state().isLoaded(scene.id); }));
    }
    DocumentEditorState &editor() { return view->editor()->state(); }
    // The panel of a tool of the toolbar beside the editor, picked on its rail with Space.
    template<typename Panel>
    Panel *openTool(WritingTool tool)
    {
        WritingRightToolbar *toolbar = view->toolbar();
        RailButton *button = toolbar->railButton(tool);
        if (!toolbar->isPanelOpen() || toolbar->activeTool() != tool) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, Qt::Key_Space);
        }
        Panel *panel = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            panel = toolbar->toolPanel() ? qobject_cast<Panel *>(toolbar->toolPanel()->panel()) : nullptr;
            return panel && !toolbar->panelBox()->isAnimating();
        })) << "the tool's panel never opened and settled";
        return panel;
    }
    RevisionsPanel *snapshotsWith(const protocol::Uuid &sceneId, const QString &title)
    {
        finish(ann->client->sceneRevisions.createRevision(
            SceneRevision{.sceneId = sceneId, .title = title, .content = deltaOf(QStringLiteral("Old ice."))}));
        container->invalidate(sceneRevisionsProvider(std::optional(sceneId)));
        auto *panel = openTool<QWidget>(WritingTool::revisions);
        RevisionsPanel *revisions = panel ? panel->findChild<RevisionsPanel *>() : nullptr;
        // A card added to a shown panel is shown from the event loop: wait for it too.
        EXPECT_TRUE(spinUntil([&] { return revisions && !revisions->cards().isEmpty() && revisions->cards().front()->isVisibleTo(revisions); }))
            << "no snapshot card is shown";
        return revisions;
    }
    // The picture once the toolbar's panel has stopped moving and fading.
    void screenshot(const QString &name)
    {
        if (view->toolbar())
            ASSERT_TRUE(spinUntil([&] { return !view->toolbar()->panelBox()->isAnimating(); })) << "the panel never stopped moving";
        QTest::qWait(320);   // the panels' cross-fade ends
        saveScreenshot(view.get(), name);
    }
    // Where the middle of a word of the scene stands in its editor's viewport.
    QPoint pointOf(const protocol::Uuid &sceneId, const QString &word)
    {
        richtext::RichRawEditor &raw = view->editor()->sceneEditor(sceneId)->rawEditor();
        const qsizetype at = textOf(sceneId).indexOf(word);
        return raw.fromEditor(raw.renderEditor().getLocalRectForCaret({at + word.size() / 2}).center()).toPoint();
    }
    void typeAtEnd(const protocol::Uuid &sceneId, const QString &text)
    {
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        richtext::RichRawEditor &raw = view->editor()->sceneEditor(sceneId)->rawEditor();
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    QString textOf(const protocol::Uuid &sceneId) { return editor().controllerFor(sceneId).document().toPlainText(); }
    std::optional<QString> serverText(const protocol::Uuid &sceneId)
    {
        return finish(ann->client->projects.getSceneContent(sceneId));
    }
    // The editor's own scan of the scene, as its timer would run it, and what the server then holds.
    RecordList<WorldNode> mentionsAfterScan(const protocol::Uuid &sceneId)
    {
        (void)finish(futureOf(*container, worldNodesProvider(projectId)));
        editor().applyWorldNodeAnnotations(sceneId);
        protocol::testing::settle();
        return finish(ann->client->worldNodeMention.getMentionedWorldNodes(sceneId));
    }

    QTemporaryDir prefsFolder;
    std::unique_ptr<server::testing::SignedInAuthor> ann;
    Uuid projectId;
    Book book;
    protocol::Scene firstScene;
    protocol::Scene otherScene;
    std::unique_ptr<SharedBookView> view;
};

TEST_F(SharedBook, AViewerReadsEveryScenesButChangesAndReportsNothing)
{
    openAs(BookCollaboratorRole::viewer);
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("sharedBookTitle"))->text(), QStringLiteral("The Long Thaw"));
    EXPECT_FALSE(view->editor());   // nothing selected yet
    openScene(firstScene);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_TRUE(editor().controllerFor(firstScene.id).readOnly());
    typeAtEnd(firstScene.id, QStringLiteral(" Away."));
    EXPECT_EQ(textOf(firstScene.id), QStringLiteral("Mara walked.\n"));
    EXPECT_FALSE(editor().hasUnsavedChanges());
    EXPECT_TRUE(mentionsAfterScan(firstScene.id).empty());   // no syncMentions for a reader

    // Another chapter's scene: the editor and the highlight follow.
    openScene(otherScene);
    EXPECT_EQ(textOf(otherScene.id), QStringLiteral("Ice formed.\n"));
    EXPECT_TRUE(sceneRow(otherScene.title)->property("selected").toBool());
    EXPECT_FALSE(sceneRow(firstScene.title)->property("selected").toBool());

    // The toolbar stands beside her editor as beside anyone's, its comments open.
    ASSERT_NE(view->toolbar(), nullptr);
    EXPECT_TRUE(view->toolbar()->isVisible());
    EXPECT_EQ(view->toolbar()->activeTool(), WritingTool::comments);
    ASSERT_TRUE(spinUntil([&] { return view->findChild<CommentsPanel *>() != nullptr; }));
    // Her comments are to read: no field or button to add one, which the server would refuse, and a line that says why.
    CommentsPanel *comments = view->findChild<CommentsPanel *>();
    EXPECT_FALSE(comments->addButton()->isVisibleTo(comments));
    EXPECT_FALSE(comments->commentField()->isVisibleTo(comments));
    auto *reader = comments->findChild<QLabel *>(QStringLiteral("readerCommentsLine"));
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->isVisibleTo(comments));
    screenshot(QStringLiteral("shared_book_viewer_comments"));

    // A snapshot may be looked at, not taken, deleted or put back.
    RevisionsPanel *panel = snapshotsWith(otherScene.id, QStringLiteral("Older"));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cards().size(), 1);
    EXPECT_FALSE(panel->takeSnapshotButton()->isVisibleTo(panel));
    EXPECT_FALSE(panel->cards().front()->deleteButton()->isVisibleTo(panel));
    EXPECT_TRUE(panel->cards().front()->restoreButton()->isVisibleTo(panel));
    panel->cards().front()->setFocus();
    QTest::keyClick(panel->cards().front(), Qt::Key_Return);
    auto *dialog = shownDialog<RevisionDiffDialog>(QStringLiteral("Snapshot Comparison"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->restoreButton()->isEnabled());
    dialog->closeWith(false);
    ASSERT_TRUE(noDialogShown());
    panel->cards().front()->restoreButton()->click();
    EXPECT_TRUE(noDialogShown());   // nothing to confirm: a reader restores nothing
    EXPECT_FALSE(finish(restoreRevision(*container, view->editorRef(), panel->cards().front()->revision())));
    EXPECT_EQ(textOf(otherScene.id), QStringLiteral("Ice formed.\n"));
    screenshot(QStringLiteral("shared_book_viewer"));
}

TEST_F(SharedBook, AnEditorsTypingAndRestoresBecomeTrackedChanges)
{
    openAs(BookCollaboratorRole::editor);
    openScene(firstScene);
    EXPECT_TRUE(view->tracksChanges());
    typeAtEnd(firstScene.id, QStringLiteral(" Away"));
    const QList<TrackedChange> typed = trackedChanges(editor().controllerFor(firstScene.id).document());
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_TRUE(typed[0].isInsertion);
    EXPECT_EQ(typed[0].text, QStringLiteral(" Away"));
    EXPECT_TRUE(finish(editor().saveAll()));
    EXPECT_TRUE(serverText(firstScene.id)->contains(u"tracked-insert"));

    // A restore is a proposal too: the old text struck, the snapshot's marked, the old kept.
    SceneRevision revision = finish(SceneRevisionActions::createRevision(*container, deltaOf(QStringLiteral("Mara ran.")),
                                                                         firstScene.id, QStringLiteral("Running"), 2));
    ASSERT_TRUE(finish(restoreRevision(*container, view->editorRef(), revision)));
    const QList<TrackedChange> restored = trackedChanges(editor().controllerFor(firstScene.id).document());
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_FALSE(restored[0].isInsertion);
    EXPECT_EQ(restored[0].text, QStringLiteral("Mara walked. Away"));
    EXPECT_TRUE(restored[1].isInsertion);
    EXPECT_EQ(restored[1].text, QStringLiteral("Mara ran."));
    const SceneRevisionList kept = finish(author->client->sceneRevisions.getRevisionsForScene(firstScene.id));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(std::ranges::find(kept, safetySnapshotTitle(QStringLiteral("Running")), &SceneRevision::title), kept.end());
    // Her toolbar offers what the role allows: snapshots are taken and deleted.
    EXPECT_EQ(view->toolbar()->activeTool(), WritingTool::comments);
    EXPECT_TRUE(spinUntil([&] { return view->findChild<CommentsPanel *>() != nullptr; }));
    screenshot(QStringLiteral("shared_book_editor"));
    RevisionsPanel *panel = snapshotsWith(firstScene.id, QStringLiteral("Older"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->takeSnapshotButton()->isVisibleTo(panel));
    // The cards are drawn anew when the list arrives: wait for the one the role reads.
    EXPECT_TRUE(spinUntil([&] { return !panel->cards().empty() && panel->cards().front()->deleteButton()->isVisibleTo(panel); }));
    screenshot(QStringLiteral("shared_book_editor_snapshots"));
    EXPECT_TRUE(finish(editor().saveAll()));
}

TEST_F(SharedBook, ACoAuthorWritesDirectlyAndClosingSavesWhatWasTyped)
{
    openAs(BookCollaboratorRole::coAuthor);
    openScene(firstScene);
    EXPECT_FALSE(view->isReadOnly());
    EXPECT_FALSE(view->tracksChanges());
    EXPECT_EQ(mentionsAfterScan(firstScene.id).size(), 1u);   // her editor reports what it found
    typeAtEnd(firstScene.id, QStringLiteral(" Away."));
    EXPECT_TRUE(trackedChanges(editor().controllerFor(firstScene.id).document()).isEmpty());
    EXPECT_TRUE(editor().hasUnsavedChanges());

    // Within the auto-save delay she goes back to her own books: the close saves first.
    QToolButton *close = view->findChild<QToolButton *>(QStringLiteral("closeSharedBook"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Back to my books"));
    close->click();
    ASSERT_TRUE(spinUntil([&] { return !container->read(activeSharedCollaborationProvider); }));
    EXPECT_EQ(extractText(serverText(firstScene.id)), QStringLiteral("Mara walked. Away."));
    EXPECT_FALSE(serverText(firstScene.id)->contains(u"tracked-"));
}

TEST_F(SharedBook, AClickOnAMentionShowsTheNodeInTheWorldPanel)
{
    openAs(BookCollaboratorRole::coAuthor);
    openScene(firstScene);
    const RecordList<WorldNode> mentioned = mentionsAfterScan(firstScene.id);
    ASSERT_EQ(mentioned.size(), 1u);
    ASSERT_TRUE(spinUntil([&] {
        return holdsMark(editor().controllerFor(firstScene.id).document(), "worldNode");
    }));
    richtext::RichRawEditor &raw = view->editor()->sceneEditor(firstScene.id)->rawEditor();
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, pointOf(firstScene.id, QStringLiteral("Mara")));
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->activeTool() == WritingTool::world && view->toolbar()->isPanelOpen(); }));
    EXPECT_EQ(view->worldNodeRequest(), mentioned.front().id);
    EXPECT_EQ(view->toolbar()->focusWorldNodeId(), mentioned.front().id);
    WorldNodesPanel *panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = view->findChild<WorldNodesPanel *>();
        return panel && panel->cards().size() == 1 && panel->cards().front()->isHighlighted();
    }));
    EXPECT_EQ(panel->cards().front()->nodeId(), mentioned.front().id);
    screenshot(QStringLiteral("shared_book_mention_opened"));
}

TEST_F(SharedBook, TheViewGoingAwaySendsTheWordsNotYetSaved)
{
    openAs(BookCollaboratorRole::coAuthor);
    openScene(otherScene);
    typeAtEnd(otherScene.id, QStringLiteral(" Then thaw."));
    view.reset();   // the collaboration ended elsewhere
    ASSERT_TRUE(spinUntil([&] { return extractText(serverText(otherScene.id)) == QStringLiteral("Ice formed. Then thaw."); }));
}

TEST_F(SharedBook, ARecordWithoutABookSaysSo)
{
    BookCollaborator record;
    record.role = BookCollaboratorRole::coAuthor;
    view = std::make_unique<SharedBookView>(*container, record);
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("sharedBookMessage"))->text(), QStringLiteral("Book data unavailable."));
    EXPECT_FALSE(view->binder());
}

} // namespace
} // namespace brevadine::app::testing
