// tests/mindmap/research_board_editor_run_test.cpp: the research-board tab driven as an author
// would, offscreen, against the local server: the board is opened from the project tree, and
// through the real canvas a note, a picture, a shape, a link to a scene and a group are added; an
// address typed into a note shows the server's stored preview, an unknown one "Preview
// unavailable"; notes are dragged onto the grid with guides, grouped and ungrouped, coloured,
// connected and deleted after the confirmation; a pasted PNG comes back from the server byte for
// byte, a dropped picture is added and a dropped text file skipped, oversized and broken files are
// refused; the auto-save stores what the editor wrote, and a reload shows the same board.
#include "app/components/closing_saves.h"
#include "app/components/markdown/markdown_note_body.h"
#include "app/dialogs/entity_link_picker.h"
#include "app/state/auto_save_delay.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/preference_store.h"
#include "app/state/planning_items.h"
#include "app/state/project_state.h"
#include "app/state/workspace_tabs.h"
#include "app/workspace/docking_area.h"
#include "app/research_board/board_pictures.h"
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "app/research_board/research_board_editor.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "server/planning/link_previews.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/workspace/planning_tab_fixture.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class ResearchBoardEditorRun : public PlanningTabFixture
{
protected:
    ResearchBoardEditorRun()
    {
        const Project project = *serverTree();
        const Chapter &chapter = listOf(listOf(project.books).front().drafts).front().chapters->front();
        scene = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"The Thaw"_s}));
        boardId = finish(author->client->researchBoard.createResearchBoard(ResearchBoard{.projectId = projectId, .name = u"Clues"_s})).id;
        server::storeLinkPreview(server->records(), LinkMetadata{.url = u"https://example.org/keeper"_s, .title = u"The Keeper's Log"_s,
                                                                 .description = u"Notes from the lighthouse"_s});
    }
    void openBoardFromTree()
    {
        ASSERT_NO_FATAL_FAILURE(openFromTree(WSSection::planning, {u"Research Boards"_s, u"Clues"_s}));
        ASSERT_TRUE(spinUntil([&] { return editor() && editor()->canvas() && editor()->canvas()->isVisible(); })) << "no board editor";
    }
    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::researchBoard, boardId.toString(), QString()).id(); }
    ResearchBoardEditor *editor()
    {
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        return content ? content->findChild<ResearchBoardEditor *>() : nullptr;
    }
    ResearchBoardCanvas *canvas() { return editor()->canvas(); }
    BoardSurface *surface() { return canvas()->surface(); }
    const std::vector<CanvasElement> &elements() { return canvas()->content().elements; }
    QToolButton *button(const QString &name)
    {
        auto *found = editor()->findChild<QToolButton *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    const CanvasElement *last(ElementType type)
    {
        const CanvasElement *found = nullptr;
        for (const CanvasElement &e : elements())
            if (e.type == type)
                found = &e;
        return found;
    }
    QPoint onScreen(QPointF boardPoint) { return surface()->toWidget(boardPoint).toPoint(); }
    QPoint cardCentre(const QString &id)
    {
        const CanvasElement *e = canvas()->element(id);
        return onScreen(ResearchBoardCanvas::isCard(*e) ? canvas()->cardOutline(*e).center() : elementRect(*e).center());
    }
    // The canvas's empty area under its top-right, far from every element.
    QPoint emptySpot() { return QPoint(surface()->width() - 30, surface()->height() - 30); }
    void clickElement(const QString &id, Qt::KeyboardModifiers modifiers = {})
    {
        // The card's lower edge: below the text a click would start editing.
        const CanvasElement *e = canvas()->element(id);
        const QRectF r = ResearchBoardCanvas::isCard(*e) ? canvas()->cardOutline(*e) : elementRect(*e);
        QTest::mouseClick(surface(), Qt::LeftButton, modifiers, onScreen(QPointF(r.center().x(), r.bottom() - 4)));
    }
    void pressToolbar(BoardToolbarButton which)
    {
        QTest::mouseClick(surface(), Qt::LeftButton, {}, onScreen(canvas()->toolbarButtonRect(which).center()));
    }
    QMenu *openMenu(const QString &name)
    {
        QMenu *menu = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == name && top->isVisible())
                    menu = static_cast<QMenu *>(top);
            return menu != nullptr;
        })) << name.toStdString();
        return menu;
    }
    void chooseInMenu(QMenu *menu, const QString &label)
    {
        for (QAction *action : menu->actions())
            if (action->text().startsWith(label)) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
    void dragBy(const QString &id, QPointF boardDelta, const std::function<void()> &midway = {})
    {
        const QPoint from = cardCentre(id) + QPoint(0, 20);
        const QPoint to = from + (boardDelta * surface()->scale()).toPoint();
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + (to - from) * step / 4), surface()->mapToGlobal(QPointF(from + (to - from) * step / 4)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface(), &move);
        }
        if (midway)
            midway();
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    }
    void typeIntoNote(const QString &id, const QString &text)
    {
        QTest::mouseClick(surface(), Qt::LeftButton, {}, onScreen(canvas()->cardOutline(*canvas()->element(id)).topLeft() + QPointF(30, 20)));
        ASSERT_TRUE(spinUntil([&] { return canvas()->noteEditor() && canvas()->noteEditor()->editor()->hasFocus(); }));
        QPlainTextEdit *field = canvas()->noteEditor()->editor();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    std::optional<ResearchBoard> serverBoard()
    {
        for (const ResearchBoard &board : finish(author->client->researchBoard.getResearchBoardsForProject(projectId)))
            if (board.id == boardId)
                return board;
        return std::nullopt;
    }
    QByteArray fetch(const QString &url)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(url)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }
    void drop(const QStringList &paths)
    {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls.push_back(QUrl::fromLocalFile(path));
        data->setUrls(urls);
        const QPointF at = editor()->rect().center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor(), &dropped);
        delete data;
    }
    static QByteArray picture(const char *format, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    void screenshotWindow(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }
    void screenshotMenu(QMenu *menu, const QString &name)
    {
        QApplication::processEvents();
        QPixmap shot = window.grab();
        QPainter painter(&shot);
        painter.drawPixmap(window.mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(shot.save(folder.filePath(name + u".png"_s)));
    }

    QTemporaryDir files;
    Uuid boardId;
    Scene scene;
};

TEST_F(ResearchBoardEditorRun, ABoardIsBuiltThroughTheCanvasAndTheServerHoldsWhatTheEditorWrote)
{
    window.resize(1280, 800);
    showWorkspace();
    openBoardFromTree();
    EXPECT_FALSE(editor()->isDirty()) << "an untouched board is not changed by opening it";
    EXPECT_FALSE(editor()->snapToGrid());

    // A note from the toolbar, typed in place: the server's stored preview appears under it.
    QTest::mouseClick(button(u"addNoteButton"_s), Qt::LeftButton);
    ASSERT_EQ(elements().size(), 1u);
    const QString keeper = elements().back().id;
    typeIntoNote(keeper, u"The keeper https://example.org/keeper"_s);
    ASSERT_TRUE(spinUntil([&] { return boardProperty(*canvas()->element(keeper), "link_title") == u"The Keeper's Log"_s; }));
    EXPECT_EQ(boardProperty(*canvas()->element(keeper), "link_description"), u"Notes from the lighthouse"_s);
    EXPECT_EQ(canvas()->previewRequests(), 1) << "one request once typing paused, not one per keystroke";
    ASSERT_TRUE(spinUntil([&] { return canvas()->element(keeper)->height > 80; }));
    screenshotWindow(u"board_note_preview"_s);

    // A second note, away from the first, with an address the server has no preview of.
    QTest::mouseClick(button(u"addNoteButton"_s), Qt::LeftButton);
    const QString stray = elements().back().id;
    EXPECT_GE(canvas()->element(stray)->y, canvas()->element(keeper)->y + 24) << "moved on past the first note";
    typeIntoNote(stray, u"http://nowhere.test/x"_s);
    ASSERT_TRUE(spinUntil([&] { return boardProperty(*canvas()->element(stray), "link_title") == u"Preview unavailable"_s; }));
    QTest::mouseClick(surface(), Qt::LeftButton, {}, emptySpot());
    EXPECT_FALSE(canvas()->editingNoteId());

    // A shape from the menu, a link to the scene through the picker, and a group.
    QToolButton *shapes = button(u"addShapeButton"_s);
    for (QAction *action : shapes->menu()->actions())
        if (action->text() == u"Ellipse"_s)
            action->trigger();
    ASSERT_NE(last(ElementType::shape), nullptr);
    EXPECT_EQ(boardProperty(*last(ElementType::shape), "shape"), u"ellipse"_s);
    QTest::mouseClick(button(u"linkEntityButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"entityLinkPicker"_s; }));
    auto *picker = static_cast<EntityLinkPicker *>(dialog());
    QTest::keyClicks(picker->searchField(), u"Thaw"_s);
    ASSERT_TRUE(spinUntil([&] { return picker->list()->count() == 2; }));
    picker->list()->setCurrentRow(1);
    QTest::keyClick(picker->list(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && last(ElementType::entityLink); }));
    EXPECT_EQ(boardProperty(*last(ElementType::entityLink), "entityId"), scene.id.toString());
    QTest::mouseClick(button(u"addGroupButton"_s), Qt::LeftButton);
    ASSERT_NE(last(ElementType::group), nullptr);
    const QString group = last(ElementType::group)->id;
    EXPECT_EQ(canvas()->element(group)->content, u"New Group"_s);

    // A PNG pasted from the clipboard is uploaded and comes back byte for byte.
    const QByteArray png = picture("PNG", QSize(64, 48), QColor(30, 140, 90));
    auto *clip = new QMimeData;
    clip->setData(u"image/png"_s, png);
    clip->setData(u"image/jpeg"_s, picture("JPEG", QSize(8, 8), Qt::red));
    QApplication::clipboard()->setMimeData(clip);
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return last(ElementType::image) != nullptr; })) << notice().toStdString();
    const QString pastedUrl = *boardProperty(*last(ElementType::image), "image_url");
    EXPECT_TRUE(pastedUrl.startsWith(u"http://"_s)) << pastedUrl.toStdString();
    EXPECT_EQ(fetch(pastedUrl), png);

    // Ctrl+V in the search field pastes text, not a picture.
    editor()->searchField()->setFocus();
    QTest::keyClick(editor()->searchField(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    size_t images = std::count_if(elements().begin(), elements().end(), [](const CanvasElement &e) { return e.type == ElementType::image; });
    EXPECT_EQ(images, 1u);

    // Photo.JPG dropped with notes.txt adds one picture; the upload carries the name as dropped.
    drop({writeFile(u"Photo.JPG"_s, picture("JPEG", QSize(40, 30), Qt::blue)), writeFile(u"notes.txt"_s, "just words")});
    ASSERT_TRUE(spinUntil([&] {
        return std::count_if(elements().begin(), elements().end(), [](const CanvasElement &e) { return e.type == ElementType::image; }) == 2;
    }));
    QTest::mouseClick(button(u"autoArrangeButton"_s), Qt::LeftButton);
    QTest::mouseClick(surface()->parentWidget()->findChild<QToolButton *>(u"fitToViewButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] {
        const CanvasElement *image = last(ElementType::image);
        const BoardPicture *shown = canvas()->picture(*boardProperty(*image, "image_url"));
        return shown && shown->state == BoardPicture::State::loaded;
    }));
    screenshotWindow(u"board_every_element_kind"_s);

    // An oversized picture and a file that only calls itself one are refused; the board stays.
    const size_t before = elements().size();
    QByteArray huge = picture("PNG", QSize(8, 8), Qt::white);
    huge.append(QByteArray(kMaxBoardImageBytes, '\0'));
    drop({writeFile(u"huge.png"_s, huge)});
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Failed to add dropped image: "_s); }));
    EXPECT_TRUE(notice().contains(u"2 MB"_s)) << notice().toStdString();
    drop({writeFile(u"fake.png"_s, "<svg onload=alert(1)>")});
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Failed to add dropped image: "_s) && !notice().contains(u"2 MB"_s); }));
    EXPECT_EQ(elements().size(), before);

    // The keeper dragged to 3 units beside the stray note's left edge: guides while it moves, one
    // change when it ends. Then, with snapping on, a drag by an odd amount lands on the grid.
    bool guidesShown = false;
    double lowest = 0;
    for (const CanvasElement &e : elements())
        lowest = std::max(lowest, e.y + e.height);
    const CanvasElement *from = canvas()->element(keeper);
    dragBy(keeper, QPointF(canvas()->element(stray)->x + 3 - from->x, lowest + 100 - from->y), [&] {
        guidesShown = !canvas()->guides().empty();
        screenshotWindow(u"board_drag_guides"_s);
    });
    EXPECT_TRUE(guidesShown);
    EXPECT_TRUE(canvas()->guides().empty()) << "guides go when the drag ends";
    QTest::mouseClick(button(u"snapToGridButton"_s), Qt::LeftButton);
    ASSERT_TRUE(editor()->snapToGrid());
    dragBy(keeper, QPointF(37, 13));
    EXPECT_EQ(std::fmod(canvas()->element(keeper)->x, 50.0), 0.0);
    EXPECT_EQ(std::fmod(canvas()->element(keeper)->y, 50.0), 0.0);

    // The keeper note into the group from the group menu, and out of it again.
    clickElement(keeper);
    ASSERT_EQ(canvas()->selectedId(), keeper);
    screenshotWindow(u"board_selection_toolbar"_s);
    pressToolbar(BoardToolbarButton::group);
    QMenu *groups = openMenu(u"boardGroupMenu"_s);
    screenshotMenu(groups, u"board_group_menu"_s);
    chooseInMenu(groups, u"New Group"_s);
    ASSERT_TRUE(spinUntil([&] { return canvas()->element(keeper)->groupId == group; }));
    EXPECT_TRUE(elementRect(*canvas()->element(group)).contains(elementRect(*canvas()->element(keeper)))) << "the frame takes its member in";
    pressToolbar(BoardToolbarButton::group);
    chooseInMenu(openMenu(u"boardGroupMenu"_s), u"Remove from Group"_s);
    ASSERT_TRUE(spinUntil([&] { return !canvas()->element(keeper)->groupId; }));
    pressToolbar(BoardToolbarButton::group);
    chooseInMenu(openMenu(u"boardGroupMenu"_s), u"New Group"_s);
    ASSERT_TRUE(spinUntil([&] { return canvas()->element(keeper)->groupId == group; }));

    // The group coloured teal.
    clickElement(group);
    ASSERT_EQ(canvas()->selectedId(), group);
    pressToolbar(BoardToolbarButton::color);
    QMenu *colours = openMenu(u"boardColorMenu"_s);
    colours->setActiveAction(colours->actions().back());
    QTest::keyClick(colours, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return canvas()->element(group)->color == QColor::fromRgba(0xFF009688).rgba(); }));

    // The keeper connected to the stray note; the curve follows the mouse meanwhile.
    clickElement(keeper);
    pressToolbar(BoardToolbarButton::connect);
    ASSERT_EQ(canvas()->connectingFromId(), keeper);
    QTest::mouseMove(surface(), cardCentre(stray) + QPoint(-80, 40));
    ASSERT_TRUE(spinUntil([&] { return canvas()->hoverPosition().has_value(); }));
    screenshotWindow(u"board_connection_drawn"_s);
    clickElement(keeper);
    EXPECT_EQ(canvas()->connectingFromId(), keeper) << "a connection to itself is no connection";
    clickElement(stray);
    ASSERT_EQ(canvas()->content().connections.size(), 1u);
    EXPECT_FALSE(canvas()->connectingFromId());

    // A Shift-drag marquee over the two notes selects both.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, emptySpot());
    const QRectF both = canvas()->cardOutline(*canvas()->element(stray)).united(canvas()->cardOutline(*canvas()->element(keeper)));
    QTest::mousePress(surface(), Qt::LeftButton, Qt::ShiftModifier, onScreen(both.topLeft() - QPointF(20, 20)));
    QMouseEvent sweep(QEvent::MouseMove, onScreen(both.bottomRight() + QPointF(10, 10)), surface()->mapToGlobal(onScreen(both.bottomRight() + QPointF(10, 10))),
                      Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(surface(), &sweep);
    ASSERT_TRUE(canvas()->marquee().has_value());
    screenshotWindow(u"board_marquee"_s);
    QTest::mouseRelease(surface(), Qt::LeftButton, Qt::ShiftModifier, onScreen(both.bottomRight() + QPointF(10, 10)));
    EXPECT_TRUE(canvas()->isSelected(keeper) && canvas()->isSelected(stray));

    // The shape deleted with the Delete key after the confirmation.
    const QString shape = last(ElementType::shape)->id;
    clickElement(shape);
    ASSERT_EQ(canvas()->selectedId(), shape);
    QTest::keyClick(surface(), Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text(), u"Delete this item from the board? This cannot be undone."_s);
    click(dialog()->findChild<QAbstractButton *>(u"deleteButton"_s));
    ASSERT_TRUE(spinUntil([&] { return canvas()->element(shape) == nullptr; }));

    // The auto-save stores exactly what the editor wrote; a reload shows the same board.
    ASSERT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges(); }));
    const std::optional<ResearchBoard> stored = serverBoard();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->content, editor()->board().content);
    EXPECT_EQ(stored->content, canvas()->content().serialize());
    const QString written = canvas()->content().serialize();
    controller->closeTab(tabId());
    ASSERT_TRUE(spinUntil([&] { return editor() == nullptr; }));
    openBoardFromTree();
    QApplication::processEvents();
    EXPECT_EQ(canvas()->content().serialize(), written);
    EXPECT_FALSE(editor()->isDirty()) << "a settled board reopens unchanged";
    screenshotWindow(u"board_reloaded"_s);
}

// The board's text is written on a worker while the window goes on: a note added while a save
// is out is saved after it, and one added as the tab closes mid-save still reaches the server.
TEST_F(ResearchBoardEditorRun, NotesAddedWhileASaveIsOutAreKeptAcrossAReopen)
{
    window.resize(1280, 800);
    showWorkspace();
    openBoardFromTree();
    QCheckBox *autoSave = editor()->findChild<QCheckBox *>();
    ASSERT_NE(autoSave, nullptr);
    if (autoSave->isChecked())
        QTest::mouseClick(autoSave, Qt::LeftButton, {}, QPoint(8, autoSave->height() / 2));
    ASSERT_FALSE(autoSave->isChecked());
    QToolButton *save = button(u"saveButton"_s);
    const auto addNote = [&] {
        QTest::mouseClick(button(u"addNoteButton"_s), Qt::LeftButton);
        return elements().back().id;
    };

    const QString first = addNote();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(editor()->isSaving());
    const QString duringSave = addNote();
    ASSERT_TRUE(spinUntil([&] { return !editor()->isSaving(); }));
    EXPECT_TRUE(editor()->isDirty()) << "the note added meanwhile was taken as saved";
    ASSERT_TRUE(save->isVisible() && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges(); }));
    ASSERT_TRUE(serverBoard());
    EXPECT_EQ(serverBoard()->content, canvas()->content().serialize());

    const QString beforeClose = addNote();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(editor()->isSaving());
    const QString atClose = addNote();
    controller->closeTab(tabId());
    ASSERT_TRUE(spinUntil([&] { return editor() == nullptr; }));
    // The notes, not the text: the canvas fits each new note to its words once it is laid out.
    const QStringList all{first, duringSave, beforeClose, atClose};
    const auto idsOf = [](const std::vector<CanvasElement> &elements) {
        QStringList ids;
        for (const CanvasElement &element : elements)
            ids << element.id;
        return ids;
    };
    const auto storedIds = [&] {
        const std::optional<ResearchBoard> board = serverBoard();
        return board ? idsOf(ResearchBoardContent::deserialize(board->content.value_or(QString())).elements) : QStringList();
    };
    ASSERT_TRUE(spinUntil([&] { return storedIds() == all; })) << storedIds().join(u' ').toStdString();
    // Reopened only once the project's list has caught up with the saves: a tab opened while the
    // list still holds the board from before the last save shows that one.
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<RecordList<ResearchBoard>> boards = container->read(researchBoardsProvider(std::optional(projectId)));
        if (!boards.hasData())
            return false;
        for (const ResearchBoard &board : boards.value())
            if (board.id == boardId)
                return idsOf(ResearchBoardContent::deserialize(board.content.value_or(QString())).elements) == all;
        return false;
    }));
    openBoardFromTree();
    EXPECT_EQ(idsOf(elements()), all);
    EXPECT_FALSE(editor()->isDirty());
}

// A picture's bytes from the server are decoded away from the window and come to the card at most
// a card wide, its colours kept.
TEST_F(ResearchBoardEditorRun, APastedPictureComesToItsCardDecodedAndAtMostACardWide)
{
    window.resize(1280, 800);
    showWorkspace();
    openBoardFromTree();
    auto *clip = new QMimeData;
    clip->setData(u"image/png"_s, picture("PNG", QSize(2400, 300), QColor(30, 140, 90)));
    QApplication::clipboard()->setMimeData(clip);
    surface()->setFocus();
    QTest::keyClick(surface(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return last(ElementType::image) != nullptr; })) << notice().toStdString();
    const QString url = *boardProperty(*last(ElementType::image), "image_url");
    ASSERT_TRUE(spinUntil([&] {
        const BoardPicture *shown = canvas()->picture(url);
        return shown && shown->state != BoardPicture::State::loading;
    }));
    const BoardPicture *shown = canvas()->picture(url);
    ASSERT_EQ(shown->state, BoardPicture::State::loaded);
    EXPECT_EQ(shown->image.size(), QSize(1024, 128));
    EXPECT_EQ(shown->image.pixelColor(512, 64), QColor(30, 140, 90));
}

// Quitting while a save's text is written: the quit's saves end only once the board as shown,
// the note added meanwhile included, is on the server.
TEST_F(ResearchBoardEditorRun, QuittingWhileASaveIsOutEndsOnlyOnceEveryNoteIsStored)
{
    window.resize(1280, 800);
    showWorkspace();
    openBoardFromTree();
    QCheckBox *autoSave = editor()->findChild<QCheckBox *>();
    ASSERT_NE(autoSave, nullptr);
    if (autoSave->isChecked())
        QTest::mouseClick(autoSave, Qt::LeftButton, {}, QPoint(8, autoSave->height() / 2));
    QTest::mouseClick(button(u"addNoteButton"_s), Qt::LeftButton);
    QTest::mouseClick(button(u"saveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(editor()->isSaving());
    QTest::mouseClick(button(u"addNoteButton"_s), Qt::LeftButton);
    const QString shown = canvas()->content().serialize();
    finish(saveEveryEditor(&window));
    ASSERT_TRUE(serverBoard());
    EXPECT_EQ(serverBoard()->content, shown) << "the quit's saves ended before the last one landed";
}

TEST_F(ResearchBoardEditorRun, ContentThatIsNoBoardIsShownAndNeverSavedOver)
{
    ResearchBoard board = *serverBoard();
    board.content = u"{\"elements\": 7}"_s;
    finish(author->client->researchBoard.updateResearchBoard(board));
    showWorkspace();
    controller->openTab(WorkspaceTab(WorkspaceTabKind::researchBoard, boardId.toString(), u"Clues"_s));
    ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    EXPECT_TRUE(editor()->isUnreadable());
    EXPECT_NE(editor()->findChild<QLabel *>(u"researchBoardUnreadable"_s), nullptr);
    editor()->flushPendingSaves();
    editor()->save();
    QApplication::processEvents();
    EXPECT_EQ(serverBoard()->content, u"{\"elements\": 7}"_s);
}

} // namespace
} // namespace brevadine::app::testing
