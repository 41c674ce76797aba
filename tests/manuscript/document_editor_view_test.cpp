// tests/manuscript/document_editor_view_test.cpp: the manuscript's surface driven as an author
// would, offscreen, against the local server: keys typed into two scenes of a chapter, the status
// bar following the focused scene, autosave and Ctrl+S reaching the server, Tab, bold through the
// formatting toolbar and Ctrl+B with the toolbar following the focused scene, and a footnote added
// through the toolbar and its dialog; the surface repainting only what changed yet showing a whole
// paint. The surface leaves its pictures in build/screenshots/.
#include "app/components/manuscript/document_editor.h"
#include "app/components/modal_barrier.h"
#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/manuscript/manuscript_toolbar.h"
#include "app/state/project_state.h"
#include "richtext/editor/rich_editor.h"
#include "richtext/toolbar/base_button/base_button.h"
#include "richtext/toolbar/simple_toolbar.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

class DocumentEditorView : public ChapterOnServer
{
protected:
    void openView(bool readOnly = false)
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab"), .readOnly = readOnly};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(1100, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(allLoaded(view->state()));
    }
    QString statusText(const char *name)
    {
        const QLabel *label = view->statusBar()->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(view->statusBar()) ? label->text() : QString();
    }
    // Clicks at the end of the scene's first line and types there.
    void typeInto(const Uuid &sceneId, const QString &text)
    {
        richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Selects the word before the caret's full stop, as an author would with the keyboard.
    void selectLastWord(const Uuid &sceneId)
    {
        typeInto(sceneId, QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    }
    richtext::RichToolbarIconButton *toolbarButton(const char *name)
    {
        return qobject_cast<richtext::RichToolbarIconButton *>(view->toolbar()->formatting()->item(QString::fromLatin1(name)));
    }
    bool boundTo(const Uuid &sceneId)
    {
        return view->toolbar()->formatting()->controller() == &view->state().controllerFor(sceneId);
    }
    // The footnote dialog's field, once the dialog is shown.
    static QPlainTextEdit *shownFootnoteField()
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (auto *field = top->findChild<QPlainTextEdit *>(QStringLiteral("footnoteField")))
                    return field;
        return nullptr;
    }
    static QPushButton *footnoteSaveButton(const QPlainTextEdit &field)
    {
        for (QPushButton *button : field.window()->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Save"))
                return button;
        return nullptr;
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        QApplication::processEvents();   // the layouts that the last changes asked for
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(view->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    std::unique_ptr<DocumentEditor> view;
};

TEST_F(DocumentEditorView, TypingInTwoScenesReachesTheServerWithTheirCounts)
{
    openView();
    EXPECT_EQ(view->findChild<QLabel *>(QStringLiteral("chapterHeader"))->text(), QString::number(chapter.chapterNumber) + QStringLiteral(". Snow"));
    EXPECT_EQ(view->findChildren<QLabel *>(QStringLiteral("sceneTitle")).size(), 3);
    EXPECT_EQ(statusText("wordCount"), QStringLiteral("Words: 4"));
    EXPECT_EQ(statusText("saveState"), QStringLiteral("All changes saved"));

    typeInto(scenes[1], QStringLiteral(" Snow fell hard."));
    EXPECT_EQ(textOf(view->state(), scenes[1]), QStringLiteral("Wind came at noon. Snow fell hard.\n"));
    EXPECT_EQ(view->state().focusedSceneId(), scenes[1]);
    ASSERT_TRUE(spinUntil([&] { return statusText("saveState") == QStringLiteral("Unsaved changes (+3)"); }));
    EXPECT_EQ(statusText("wordCount"), QStringLiteral("Words: 7"));

    editorClock.advance(kDelay);
    ASSERT_TRUE(spinUntil([&] { return statusText("saveState") == QStringLiteral("All changes saved"); }));
    EXPECT_EQ(serverText(scenes[1]), deltaOf(QStringLiteral("Wind came at noon. Snow fell hard.")));
    EXPECT_EQ(serverScene(scenes[1]).wordCount, 7);
    EXPECT_EQ(serverScene(scenes[1]).characterCount, 28);
    EXPECT_TRUE(statusText("lastSaved").startsWith(QStringLiteral("Last Saved: ")));

    // The third scene, saved at once with Ctrl+S, its bar following the focus.
    typeInto(scenes[2], QStringLiteral(" The river rose."));
    ASSERT_TRUE(spinUntil([&] { return statusText("wordCount") == QStringLiteral("Words: 7"); }));
    EXPECT_EQ(view->state().focusedSceneId(), scenes[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return !view->state().hasUnsavedChanges(); }));
    EXPECT_EQ(serverText(scenes[2]), deltaOf(QStringLiteral("By night it thawed. The river rose.")));
    EXPECT_EQ(serverText(scenes[0]), deltaOf(QStringLiteral("The road was white.")));

    typeInto(scenes[1], QStringLiteral(" More"));   // unsaved, for the picture
    ASSERT_TRUE(spinUntil([&] { return statusText("saveState") == QStringLiteral("Unsaved changes (+1)"); }));
    screenshot(QStringLiteral("document_editor_chapter"));
    EXPECT_TRUE(finish(view->state().saveAll()));
}

// A second editor of a scene opened while the first one's save time is known (a tab opened
// again after the author took the other device's text) heard of no change and showed no time.
TEST_F(DocumentEditorView, AnEditorOpenedOverAKnownSaveTimeShowsIt)
{
    const QString noTime = QStringLiteral("Last Saved: ");
    openView();
    ASSERT_TRUE(spinUntil([&] { return statusText("lastSaved").size() > noTime.size(); })) << statusText("lastSaved").toStdString();
    const QString shown = statusText("lastSaved");
    const Subscription keptKnown = container->listen(sceneLastUpdatedProvider(OptionalId(view->state().focusedSceneId())),
                                                     [](const auto *, const auto &) {});
    view.reset();
    openView();
    EXPECT_TRUE(spinUntil([&] { return statusText("lastSaved") == shown; })) << statusText("lastSaved").toStdString();
}

// A scene added to a chapter that is open (from the tree, or by another device) arrives with the
// chapter's refresh: it loads and takes the author's typing like the others.
TEST_F(DocumentEditorView, ASceneAddedToTheOpenChapterTakesTyping)
{
    openView();
    const Scene added = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Harbour")}));
    scenes.push_back(added.id);
    chapter.scenes->push_back(added);
    DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
    view->setInputs(std::move(inputs));   // the chapter's refresh, as the workspace hands it on
    ASSERT_TRUE(spinUntil([&] { return view->sceneEditor(added.id) && view->state().isLoaded(added.id); }));
    typeInto(added.id, QStringLiteral("Boats knocked together."));
    EXPECT_EQ(textOf(view->state(), added.id), QStringLiteral("Boats knocked together.\n"));
    EXPECT_TRUE(finish(view->state().saveAll()));
    EXPECT_EQ(serverText(added.id), deltaOf(QStringLiteral("Boats knocked together.")));
}

// The window's pixels as the window system has them against a whole paint of the same state.
bool showsAWholePaint(QWidget &window)
{
    for (int attempt = 0; attempt < 3; ++attempt) {   // a caret blink's repaint may be on its way
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (shown == whole)
            return true;
    }
    return false;
}

// The surface repaints only what a key or a scroll changed: the card behind a scene is painted in
// parts (its inside, the rows beside it, its ends), and after each key and page the window shows
// what a whole paint shows, with the card's end in view and away from it.
TEST_F(DocumentEditorView, TheSurfaceShowsAWholePaintAfterEveryKeyAndPage)
{
    openView();
    view->resize(1100, 600);
    typeInto(scenes[1], QString());
    for (int line = 0; line < 60; ++line) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Snow on snow, line %1.").arg(line));
    }
    QScrollBar *bar = view->surface()->verticalScrollBar();
    QWidget *shown = view->surface()->viewport();
    ASSERT_TRUE(spinUntil([&] { return bar->maximum() > 3 * shown->height(); }));
    richtext::RichRawEditor &raw = view->sceneEditor(scenes[1])->rawEditor();
    ASSERT_TRUE(raw.hasFocus());
    bar->setValue(bar->maximum());
    screenshot(QStringLiteral("document_editor_surface_end"));
    EXPECT_TRUE(showsAWholePaint(*view)) << "the card's end in view";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));   // at the last line typed, in view
    EXPECT_TRUE(showsAWholePaint(*view)) << "typed with the card's end in view";

    // Up the scene line by line, the view following the caret, the card's end out of view.
    for (int line = 0; line < 30; ++line)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The view follows the caret on its own time: wait for the scroll, then for its paint.
    ASSERT_TRUE(spinUntil([&] { return bar->value() < bar->maximum() - shown->height(); })) << "thirty lines up";
    ASSERT_TRUE(spinUntil([&] { return showsAWholePaint(*view); })) << "thirty lines up";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Deep"));
    EXPECT_TRUE(showsAWholePaint(*view)) << "typed in the middle";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_TRUE(showsAWholePaint(*view)) << "a Backspace";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_TRUE(showsAWholePaint(*view)) << "a selection";
    screenshot(QStringLiteral("document_editor_surface_middle"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    ASSERT_TRUE(spinUntil([&] { return showsAWholePaint(*view); })) << "a page down";
    EXPECT_TRUE(textOf(view->state(), scenes[1]).contains(QStringLiteral("line 29 Dee.\n")));   // the caret kept its x going up
    EXPECT_TRUE(finish(view->state().saveAll()));
}

// A click on another scene's title or in the margin between the scenes keeps the keyboard in the
// scene the author writes in: the words typed next reach it, none go nowhere.
TEST_F(DocumentEditorView, ClicksBesideTheScenesKeepTheKeyboardInTheScene)
{
    openView();
    view->setFocusPolicy(Qt::ClickFocus);   // as the workspace around it takes a click
    typeInto(scenes[0], QStringLiteral(" It"));
    const QList<QLabel *> titles = view->findChildren<QLabel *>(QStringLiteral("sceneTitle"));
    ASSERT_EQ(titles.size(), 3);
    QWidget *card = view->findChild<QWidget *>(QStringLiteral("sceneCard"));
    const struct
    {
        QWidget *clicked;
        QPoint at;
        QString typed;
    } clicks[] = {{titles[1], titles[1]->rect().center(), QStringLiteral(" was")},
                  {card, QPoint(4, card->height() - 4), QStringLiteral(" cold.")}};
    for (const auto &click : clicks) {
        QTest::mouseClick(click.clicked, Qt::LeftButton, Qt::NoModifier, click.at);
        QTest::keyClicks(QApplication::focusWidget(), click.typed);
    }
    EXPECT_TRUE(view->sceneEditor(scenes[0])->rawEditor().hasFocus());
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white. It was cold.\n"));
    EXPECT_TRUE(finish(view->state().saveAll()));
}

// A key repaints the lines it changed and leaves their neighbours' pixels alone: list items that
// join and renumber, a heading and a line merged into the one above each leave the window showing
// what a whole paint shows.
TEST_F(DocumentEditorView, LinesChangedBesideTheirNeighboursShowAWholePaint)
{
    openView();
    view->resize(1100, 700);
    typeInto(scenes[1], QString());
    const auto key = [](Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), pressed, modifiers);
    };
    for (const QString &item : {QStringLiteral("First item"), QStringLiteral("Second item"), QStringLiteral("Third item")}) {
        key(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), item);
    }
    key(Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("After the list."));
    ASSERT_TRUE(showsAWholePaint(*view)) << "typed";
    key(Qt::Key_Up);
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(showsAWholePaint(*view)) << "the third line numbered";
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(showsAWholePaint(*view)) << "the first line numbered";
    key(Qt::Key_Down);
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(showsAWholePaint(*view)) << "the middle line joins the list, the third renumbered";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" x"));
    EXPECT_TRUE(showsAWholePaint(*view)) << "typed into the middle item";
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_1, Qt::ControlModifier);
    EXPECT_TRUE(showsAWholePaint(*view)) << "a heading below the list";
    key(Qt::Key_Home);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(showsAWholePaint(*view)) << "the heading merged into the last item";
    screenshot(QStringLiteral("document_editor_lines_beside_neighbours"));
    EXPECT_TRUE(finish(view->state().saveAll()));
}

TEST_F(DocumentEditorView, TabWritesSpacesUnlessAModifierIsHeld)
{
    openView();
    typeInto(scenes[0], QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white.    \n"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(textOf(view->state(), scenes[0]), QStringLiteral("The road was white.    \n"));
}

TEST_F(DocumentEditorView, TheFormattingToolbarActsOnTheFocusedSceneAndFollowsTheFocus)
{
    openView();
    EXPECT_EQ(view->toolbar()->formatting()->itemNames(),
              QStringList({"fontFamily", "fontSize", "bold", "italic", "underline", "strikeThrough", "inlineCode", "textColor",
                           "divider", "alignment", "divider", "headerStyle", "divider", "numberedList", "bulletList",
                           "divider", "footnote"}));
    selectLastWord(scenes[0]);
    ASSERT_EQ(view->state().getCurrentSelection().text, QStringLiteral("white"));
    QTest::mouseClick(toolbarButton("bold"), Qt::LeftButton);
    EXPECT_TRUE(view->sceneEditor(scenes[0])->rawEditor().hasFocus());   // the caret stays in the text
    EXPECT_EQ(view->state().getSceneContentJson(),
              QStringLiteral(R"([{"insert":"The road was "},{"insert":"white","attributes":{"bold":true}},{"insert":".\n"}])"));
    EXPECT_TRUE(toolbarButton("bold")->isSelected());

    // Another scene takes the focus: the toolbar shows its style, and Ctrl+B there is shown at once.
    selectLastWord(scenes[1]);
    ASSERT_TRUE(spinUntil([&] { return boundTo(scenes[1]); }));
    EXPECT_FALSE(toolbarButton("bold")->isSelected());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(toolbarButton("bold")->isSelected());
    QTest::mouseClick(toolbarButton("italic"), Qt::LeftButton);
    EXPECT_EQ(view->state().getSceneContentJson(),
              QStringLiteral(R"([{"insert":"Wind came at "},{"insert":"noon","attributes":{"bold":true,"italic":true}},{"insert":".\n"}])"));
    screenshot(QStringLiteral("document_editor_toolbar"));

    // The first scene's caret, off its bold word, is read by the toolbar again once it has the focus.
    typeInto(scenes[0], QString());
    ASSERT_TRUE(spinUntil([&] { return boundTo(scenes[0]); }));
    EXPECT_FALSE(toolbarButton("bold")->isSelected());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);   // after "white", before the full stop
    EXPECT_TRUE(toolbarButton("bold")->isSelected());
    EXPECT_TRUE(finish(view->state().saveAll()));
    EXPECT_EQ(serverText(scenes[0]), *view->state().getSceneContentJson());
    EXPECT_EQ(serverText(scenes[1]),
              QStringLiteral(R"([{"insert":"Wind came at "},{"insert":"noon","attributes":{"bold":true,"italic":true}},{"insert":".\n"}])"));
}

TEST_F(DocumentEditorView, AReadOnlyEditorsToolbarChangesNothing)
{
    openView(true);
    EXPECT_FALSE(view->toolbar()->formatting()->isEnabled());
    view->state().controllerFor(scenes[0]).updateSelection(richtext::TextSelection(0, 3));
    QTest::mouseClick(toolbarButton("bold"), Qt::LeftButton);
    QTest::mouseClick(view->toolbar()->footnoteButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(view->state().getSceneContentJson(), deltaOf(QStringLiteral("The road was white.")));
    EXPECT_FALSE(view->state().hasUnsavedChanges());
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->findChild<QPlainTextEdit *>(QStringLiteral("footnoteField")));
}

TEST_F(DocumentEditorView, AFootnoteIsAddedThroughTheToolbarAndItsDialog)
{
    openView();
    selectLastWord(scenes[0]);
    ASSERT_EQ(view->state().getCurrentSelection().text, QStringLiteral("white"));
    QTest::mouseClick(view->toolbar()->footnoteButton(), Qt::LeftButton);

    QPlainTextEdit *field = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (field = shownFootnoteField()) != nullptr; }));
    QTest::keyClicks(field, QStringLiteral("  Not grey. "));
    QPushButton *save = footnoteSaveButton(*field);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->state().isDirty(scenes[0]); }));
    EXPECT_EQ(view->state().getSceneContentJson(),
              QStringLiteral(R"([{"insert":"The road was "},{"insert":"white","attributes":{"footnote":"Not grey."}},{"insert":".\n"}])"));
    screenshot(QStringLiteral("document_editor_footnote"));
    EXPECT_TRUE(finish(view->state().saveAll()));
    EXPECT_EQ(serverText(scenes[0]), *view->state().getSceneContentJson());
}

// The words of a footnote are the author's as much as the scene's: a click beside its dialog once
// they are typed keeps the dialog and them.
TEST_F(DocumentEditorView, AClickBesideTheFootnoteDialogKeepsItsTypedWords)
{
    openView();
    selectLastWord(scenes[0]);
    QTest::mouseClick(view->toolbar()->footnoteButton(), Qt::LeftButton);
    QPlainTextEdit *field = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (field = shownFootnoteField()) != nullptr; }));
    QTest::keyClicks(field, QStringLiteral("Snow, not salt."));
    ModalBarrier *barrier = nullptr;
    for (ModalBarrier *each : view->window()->findChildren<ModalBarrier *>())
        if (each->isVisible())
            barrier = each;
    ASSERT_NE(barrier, nullptr);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(8, 8));
    QApplication::processEvents();
    ASSERT_TRUE(field->isVisible()) << "the click beside threw the footnote's words away";
    QPushButton *save = footnoteSaveButton(*field);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->state().isDirty(scenes[0]); }));
    EXPECT_TRUE(view->state().getSceneContentJson()->contains(QStringLiteral(R"("footnote":"Snow, not salt.")")));
}

} // namespace
} // namespace brevadine::app::testing
