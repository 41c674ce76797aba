// tests/mindmap/research_board_canvas_test.cpp: the research-board editor and canvas without the
// workspace around them, against the local server: saves of one board never overlap and the
// newest content is stored, also when the tab closes during a save; opening a board reports a
// change only when a stored frame really is out of date; a card's stored size follows its content
// and neither selection nor a settled board changes it; a drag reports once; deleting leaves no
// connection or group naming what went; connections refuse loops and doubles; previews are asked
// for once per address; a note opened for editing holds its format bar and field inside its card,
// also at the Larger interface scale, and its format buttons read on the card in every built-in
// palette.
#include "app/components/markdown/markdown_note_body.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/preference_store.h"
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "app/research_board/research_board_editor.h"
#include "app/theme/text_scaler.h"
#include "app/theme/ui_scale.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/text_contrast_check.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

CanvasElement boardElement(const QString &id, ElementType type, double x, double y, double w, double h, const QString &content = {})
{
    CanvasElement e;
    e.id = id;
    e.type = type;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
    e.content = content;
    return e;
}

class ResearchBoardSaves : public DialogFixture
{
protected:
    ResearchBoardSaves()
    {
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        projectId = serverTree()->id;
    }
    void open(const ResearchBoardContent &content)
    {
        ResearchBoard board{.projectId = projectId, .name = u"Saves"_s, .content = content.serialize()};
        record = finish(author->client->researchBoard.createResearchBoard(board));
        researchBoardAutoSaveProvider.notifier(*container).setEnabled(false);
        editor = new ResearchBoardEditor(*container, nullptr, record, {}, u"researchBoard:x"_s, &window);
        editor->resize(1000, 700);
        editor->show();
        ASSERT_TRUE(spinUntil([&] { return editor->canvas() && editor->canvas()->isVisible(); }));
        settle();
    }
    // Lets the first-frame frame check and the card measurements run until nothing changes.
    void settle()
    {
        for (int round = 0; round < 5; ++round) {
            QApplication::processEvents();
            editor->canvas()->settleSizes();
        }
    }
    QString serverContent()
    {
        for (const ResearchBoard &board : finish(author->client->researchBoard.getResearchBoardsForProject(projectId)))
            if (board.id == record.id)
                return board.content.value_or(QString());
        return {};
    }
    ResearchBoardCanvas &canvas() { return *editor->canvas(); }
    static ResearchBoardContent twoNotes()
    {
        ResearchBoardContent content;
        content.elements = {boardElement(u"a"_s, ElementType::text, 0, 0, 248, 44, u"Alpha"_s),
                            boardElement(u"b"_s, ElementType::text, 400, 0, 248, 44, u"Beta"_s)};
        return content;
    }

    QTemporaryDir prefsFolder;
    Uuid projectId;
    ResearchBoard record;
    QPointer<ResearchBoardEditor> editor;
};

TEST_F(ResearchBoardSaves, ASaveAskedForDuringASaveFollowsItWithTheNewestContent)
{
    open(twoNotes());
    canvas().addElement(ElementType::text, QPointF(0, 300));
    editor->save(false);
    ASSERT_TRUE(editor->isSaving());
    canvas().addElement(ElementType::group, QPointF(900, 900));   // while the first save is on its way
    editor->save(false);
    ASSERT_TRUE(spinUntil([&] { return !editor->hasUnsavedChanges(); }));
    EXPECT_EQ(serverContent(), canvas().content().serialize());
    EXPECT_EQ(ResearchBoardContent::deserialize(serverContent()).elements.size(), 4u);
}

TEST_F(ResearchBoardSaves, ClosingDuringASaveStillStoresTheLastChange)
{
    open(twoNotes());
    canvas().addElement(ElementType::text, QPointF(0, 300));
    editor->save(false);
    canvas().addElement(ElementType::text, QPointF(0, 600));
    const QString last = canvas().content().serialize();
    editor->flushPendingSaves();   // the workspace closes the tab
    delete editor.data();
    EXPECT_TRUE(spinUntil([&] { return serverContent() == last; }));
}

TEST_F(ResearchBoardSaves, OpeningReportsAChangeOnlyForAFrameThatIsOutOfDate)
{
    ResearchBoardContent content = twoNotes();
    CanvasElement group = boardElement(u"g"_s, ElementType::group, 0, 0, 100, 100, u"G"_s);
    content.elements[0].groupId = u"g"_s;
    content.elements.insert(content.elements.begin(), group);
    open(content);
    ASSERT_TRUE(editor->isDirty()) << "a frame that no longer fits its member is rewritten";
    const QString corrected = canvas().content().serialize();

    delete editor.data();
    open(ResearchBoardContent::deserialize(corrected));
    EXPECT_FALSE(editor->isDirty()) << "a settled board opens unchanged";
}

TEST_F(ResearchBoardSaves, CardSizesFollowTheirContentAndNotTheSelection)
{
    ResearchBoardContent content;
    content.elements = {boardElement(u"n"_s, ElementType::text, 0, 0, 200, 100, u"Short"_s)};
    open(content);
    const CanvasElement settled = canvas().content().elements.front();
    EXPECT_EQ(settled.width, 248);   // the 250 outline less its border
    EXPECT_LT(settled.height, 100) << "a short line needs less than the stored 100";
    editor->save(false);
    ASSERT_TRUE(spinUntil([&] { return !editor->hasUnsavedChanges(); }));

    canvas().tapElement(u"n"_s, false);
    settle();
    canvas().tapEmptyCanvas();
    settle();
    EXPECT_EQ(canvas().content().elements.front().width, settled.width);
    EXPECT_EQ(canvas().content().elements.front().height, settled.height);
    EXPECT_FALSE(editor->isDirty()) << "selecting and deselecting is no change";

    canvas().setNoteText(u"n"_s, u"Short\n\nand a second paragraph\n\nand a third"_s);
    settle();
    EXPECT_GT(canvas().content().elements.front().height, settled.height);
}

// A board opened from a list that lags behind the server shows an older board; the sizes its
// opening fits are the canvas's own, so the newer board that follows is taken over and the next
// save keeps its notes instead of writing the older board over it.
TEST_F(ResearchBoardSaves, ANewerBoardIsTakenOverTheSizesItsOpeningFittedAndTheNextSaveKeepsIt)
{
    ResearchBoardContent older;
    older.elements = {boardElement(u"n"_s, ElementType::text, 0, 0, 200, 100, u"Short"_s)};
    open(older);
    ASSERT_TRUE(editor->isDirty()) << "the opening fits the card to its words";

    ResearchBoardContent elsewhere = older;
    elsewhere.elements.push_back(boardElement(u"m"_s, ElementType::text, 400, 0, 248, 44, u"From the desk"_s));
    ResearchBoard newer = record;
    newer.content = elsewhere.serialize();
    newer = finish(author->client->researchBoard.updateResearchBoard(newer));
    editor->setBoard(newer);
    settle();
    ASSERT_EQ(canvas().content().elements.size(), 2u) << "the newer board was refused for the sizes the opening fitted";

    editor->save(false);
    ASSERT_TRUE(spinUntil([&] { return !editor->hasUnsavedChanges(); }));
    EXPECT_EQ(ResearchBoardContent::deserialize(serverContent()).elements.size(), 2u) << "the save wrote the older board over the newer";

    // The author's own work still waits for nobody: a newer board does not replace an unsaved note.
    canvas().setNoteText(u"n"_s, u"Short and longer now"_s);
    ResearchBoard third = newer;
    third.content = older.serialize();
    editor->setBoard(third);
    EXPECT_EQ(canvas().content().elements.size(), 2u);
    EXPECT_TRUE(editor->isDirty());
}

TEST_F(ResearchBoardSaves, ADragReportsOnceWhenItEndsAndCarriesTheGroupsMembers)
{
    ResearchBoardContent content = twoNotes();
    content.elements.insert(content.elements.begin(), boardElement(u"g"_s, ElementType::group, 0, 0, 100, 100, u"G"_s));
    content.elements[1].groupId = u"g"_s;
    int reports = 0;
    BoardCanvasCallbacks callbacks;
    callbacks.onChanged = [&](ResearchBoardContent &) { ++reports; };
    ResearchBoardCanvas board(content, std::move(callbacks), Qt::blue, u"b"_s, &window);
    board.resize(800, 600);
    board.show();
    QApplication::processEvents();
    board.settleSizes();
    reports = 0;
    const QPointF memberAt(board.element(u"a"_s)->x, board.element(u"a"_s)->y);
    board.startElementDrag(u"g"_s);
    for (int step = 0; step < 5; ++step)
        board.updateElementPosition(u"g"_s, QPointF(10, 4));
    EXPECT_EQ(reports, 0) << "no change is reported while the drag runs";
    EXPECT_EQ(board.element(u"a"_s)->x, memberAt.x() + 50) << "the member follows its group";
    EXPECT_EQ(board.element(u"a"_s)->y, memberAt.y() + 20);
    EXPECT_EQ(board.element(u"b"_s)->x, 400) << "who is no member stays";
    board.endElementDrag();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(board.guides().empty());
}

TEST_F(ResearchBoardSaves, DeletingLeavesNothingThatNamesWhatWent)
{
    ResearchBoardContent content = twoNotes();
    content.elements.push_back(boardElement(u"g"_s, ElementType::group, 0, 0, 100, 100, u"G"_s));
    content.elements[1].groupId = u"g"_s;
    content.connections = {CanvasConnection{u"c1"_s, u"a"_s, u"b"_s, {}, {}}};
    open(content);
    auto deleteSelected = [&](const QString &id) -> QCoro::Task<> {
        canvas().tapElement(id, false);
        co_await canvas().confirmAndDeleteSelection();
    };
    // The confirmation is answered by the dialog fixture's window: accept it as an author would.
    deleteSelected(u"g"_s);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(dialog()->findChild<QAbstractButton *>(u"deleteButton"_s));
    ASSERT_TRUE(spinUntil([&] { return canvas().element(u"g"_s) == nullptr; }));
    EXPECT_FALSE(canvas().element(u"b"_s)->groupId) << "members stay, ungrouped";
    EXPECT_EQ(canvas().content().connections.size(), 1u);
    deleteSelected(u"a"_s);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(dialog()->findChild<QAbstractButton *>(u"deleteButton"_s));
    ASSERT_TRUE(spinUntil([&] { return canvas().element(u"a"_s) == nullptr; }));
    EXPECT_TRUE(canvas().content().connections.empty());
    EXPECT_NE(canvas().element(u"b"_s), nullptr);
}

TEST_F(ResearchBoardSaves, DeleteAndBackspaceInANoteEditItsTextAndNeverTheBoard)
{
    open(twoNotes());
    canvas().tapElement(u"a"_s, false);
    canvas().startEditingNote(u"a"_s);
    ASSERT_TRUE(spinUntil([&] { return canvas().noteEditor() && canvas().noteEditor()->editor()->hasFocus(); }));
    QPlainTextEdit *field = canvas().noteEditor()->editor();
    field->moveCursor(QTextCursor::Start);
    QTest::keyClick(field, Qt::Key_Backspace);   // nothing before the caret
    QTest::keyClick(field, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr) << "no deletion is asked for";
    ASSERT_NE(canvas().element(u"a"_s), nullptr);
    EXPECT_EQ(canvas().element(u"a"_s)->content, u"lpha"_s);

    canvas().tapEmptyCanvas();   // the surface has the keys, but nothing is selected
    QTest::keyClick(canvas().surface(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(dialog(), nullptr);
}

// The note opens under the first click of a double-click and its format bar moves in under the
// second; a press there, or on the bar beside its buttons, leaves the keys in the note's field.
TEST_F(ResearchBoardSaves, APressOnTheOpenNotesFormatBarKeepsTheTypedWordsInTheNote)
{
    open(twoNotes());
    BoardSurface *surface = canvas().surface();
    const QRect card = surface->transform().mapRect(canvas().cardOutline(*canvas().element(u"a"_s))).toAlignedRect();
    QTest::mouseClick(surface, Qt::LeftButton, {}, card.topLeft() + QPoint(30, 20));
    ASSERT_TRUE(spinUntil([&] { return canvas().noteEditor() && canvas().noteEditor()->editor()->hasFocus(); }));
    MarkdownNoteBody *body = canvas().noteEditor();
    QWidget *bar = body->formatBar();
    ASSERT_TRUE(bar->isVisible());
    const QPoint besideTheButtons(1, bar->height() / 2);
    ASSERT_EQ(bar->childAt(besideTheButtons), nullptr) << "the press would hit a format button";
    QTest::mouseClick(bar, Qt::LeftButton, {}, besideTheButtons);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, besideTheButtons);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), body->editor()) << "the keys went to the board";
    QTest::keyClicks(QApplication::focusWidget(), u" tides"_s);
    EXPECT_EQ(canvas().element(u"a"_s)->content, u"Alpha tides"_s);
    EXPECT_EQ(canvas().editingNoteId(), std::optional(u"a"_s));
}

TEST_F(ResearchBoardSaves, ConnectionsRefuseLoopsAndDoubles)
{
    open(twoNotes());
    canvas().tapElement(u"a"_s, false);
    canvas().startConnecting();
    canvas().tapElement(u"a"_s, false);
    EXPECT_EQ(canvas().connectingFromId(), u"a"_s) << "still choosing a target";
    canvas().tapElement(u"b"_s, false);
    ASSERT_EQ(canvas().content().connections.size(), 1u);
    EXPECT_FALSE(canvas().connectingFromId());
    canvas().tapElement(u"b"_s, false);
    canvas().startConnecting();
    canvas().tapElement(u"a"_s, false);   // the same pair the other way round
    EXPECT_EQ(canvas().content().connections.size(), 1u);
    EXPECT_EQ(canvas().connectingFromId(), u"b"_s);
}

TEST_F(ResearchBoardSaves, APreviewIsAskedForOncePerAddress)
{
    open(twoNotes());
    canvas().setNoteText(u"a"_s, u"see http://nowhere.test/x"_s);
    canvas().setNoteText(u"b"_s, u"also http://nowhere.test/x"_s);
    canvas().checkLinksNow();
    ASSERT_TRUE(spinUntil([&] { return boardProperty(*canvas().element(u"a"_s), "link_title") == u"Preview unavailable"_s; }));
    ASSERT_TRUE(spinUntil([&] { return boardProperty(*canvas().element(u"b"_s), "link_title") == u"Preview unavailable"_s; }));
    canvas().setNoteText(u"a"_s, u"no address now"_s);
    canvas().checkLinksNow();
    EXPECT_FALSE(canvas().element(u"a"_s)->properties.contains("link_url"));
    canvas().setNoteText(u"a"_s, u"back to http://nowhere.test/x"_s);
    canvas().checkLinksNow();
    EXPECT_EQ(boardProperty(*canvas().element(u"a"_s), "link_title"), u"Preview unavailable"_s);
    EXPECT_LE(canvas().previewRequests(), 2) << "the two notes may ask at once; a known address is not asked again";
}

struct NoteEditingCase
{
    const char *name;
    QSize window;
    UiScale scale;
};
class ResearchBoardNoteEditing : public ResearchBoardSaves, public ::testing::WithParamInterface<NoteEditingCase> {};

// The format bar and the field are widgets over the painted card: what they need is more than the
// note's text alone, and the card must be drawn around all of it, also once a typed line adds to it.
TEST_P(ResearchBoardNoteEditing, TheFormatBarAndFieldStayInsideTheNotesCard)
{
    const NoteEditingCase &c = GetParam();
    TextScaler scaler(&window);
    scaler.setFactor(uiScaleFactor(c.scale));
    window.resize(c.window);
    ResearchBoardContent content;
    content.elements = {boardElement(u"a"_s, ElementType::text, 0, 0, 248, 44, u"Personality & Voice"_s),
                        boardElement(u"b"_s, ElementType::text, 0, 124, 248, 44, u"Relationships"_s)};
    open(content);
    editor->resize(c.window);
    settle();
    BoardSurface *surface = canvas().surface();
    const auto cardOnScreen = [&](const QString &id) { return surface->transform().mapRect(canvas().cardOutline(*canvas().element(id))).toAlignedRect(); };
    QTest::mouseClick(surface, Qt::LeftButton, {}, cardOnScreen(u"a"_s).topLeft() + QPoint(30, 20));   // on the note's words
    ASSERT_TRUE(spinUntil([&] { return canvas().noteEditor() && canvas().noteEditor()->editor()->hasFocus(); }));
    MarkdownNoteBody *body = canvas().noteEditor();
    const auto expectInside = [&](const char *when) {
        QApplication::processEvents();
        const QRect card = cardOnScreen(u"a"_s);
        for (QWidget *part : {static_cast<QWidget *>(body), body->formatBar(), static_cast<QWidget *>(body->editor())}) {
            const QRect shown(part->mapTo(surface, QPoint(0, 0)), part->size());
            EXPECT_TRUE(card.contains(shown)) << when << ": " << part->objectName().toStdString() << " at " << shown.y() << "+" << shown.height()
                                              << " in the card at " << card.y() << "+" << card.height();
        }
        for (QToolButton *button : body->formatBar()->findChildren<QToolButton *>())
            EXPECT_TRUE(body->formatBar()->rect().contains(button->geometry())) << when << ": " << button->objectName().toStdString();
    };
    expectInside("opened");
    QTest::keyClick(body->editor(), Qt::Key_End);
    QTest::keyClick(body->editor(), Qt::Key_Return);
    QTest::keyClicks(body->editor(), u"Speaks in riddles"_s);
    ASSERT_TRUE(spinUntil([&] { return canvas().element(u"a"_s)->content.endsWith(u"riddles"_s); }));
    ASSERT_TRUE(spinUntil([&] { return body->editor()->height() >= 2 * body->editor()->fontMetrics().lineSpacing(); }));
    expectInside("a line typed");
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    editor->grab().save(folder.filePath(QStringLiteral("board-note-editing-%1.png").arg(QString::fromLatin1(c.name))));
}

INSTANTIATE_TEST_SUITE_P(Screens, ResearchBoardNoteEditing,
                         ::testing::Values(NoteEditingCase{"1280x800", QSize(1280, 800), UiScale::normal},
                                           NoteEditingCase{"1280x800_larger", QSize(1280, 800), UiScale::larger},
                                           NoteEditingCase{"800x600", QSize(800, 600), UiScale::normal},
                                           NoteEditingCase{"800x600_larger", QSize(800, 600), UiScale::larger}),
                         [](const auto &info) { return std::string(info.param.name); });

class ResearchBoardNoteContrast : public ResearchBoardSaves, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResearchBoardNoteContrast, TheFormatButtonsReadOnTheCard)
{
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(GetParam())));
    window.resize(1280, 800);
    open(twoNotes());
    editor->resize(window.size());
    settle();
    BoardSurface *surface = canvas().surface();
    const QRect card = surface->transform().mapRect(canvas().cardOutline(*canvas().element(u"a"_s))).toAlignedRect();
    QTest::mouseClick(surface, Qt::LeftButton, {}, card.topLeft() + QPoint(30, 20));
    ASSERT_TRUE(spinUntil([&] { return canvas().noteEditor() && canvas().noteEditor()->formatBar()->isVisible(); }));
    EXPECT_EQ(unreadableTexts(*canvas().noteEditor()->formatBar()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(BuiltIns, ResearchBoardNoteContrast, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

// A note added from the header shows whole, with its toolbar, in the view: on an empty board
// (where its toolbar stood above the view's top), on a board panned away from the origin, and on
// a crowded board where the note is moved on far past the visible corner.
struct AddedNoteCase
{
    const char *name;
    int crowding;      // notes already stacked from the origin, each 24 on from the last
    QPointF panned;    // the view's offset before the note is added
};

void PrintTo(const AddedNoteCase &c, std::ostream *out)
{
    *out << c.name;
}

class ResearchBoardAddedNote : public ResearchBoardSaves, public ::testing::WithParamInterface<AddedNoteCase>
{
};

TEST_P(ResearchBoardAddedNote, ShowsInTheViewWithItsToolbar)
{
    const AddedNoteCase &c = GetParam();
    ResearchBoardContent content;
    for (int i = 0; i < c.crowding; ++i)
        content.elements.push_back(boardElement(u"n%1"_s.arg(i), ElementType::text, 24.0 * i, 24.0 * i, 200, 100, u"Note %1"_s.arg(i)));
    open(content);
    canvas().surface()->setView(1.0, c.panned);
    auto *add = editor->findChild<QToolButton *>(u"addNoteButton"_s);
    ASSERT_NE(add, nullptr);
    add->click();
    ASSERT_EQ(canvas().content().elements.size(), size_t(c.crowding) + 1);
    const CanvasElement &added = canvas().content().elements.back();
    const BoardSurface &surface = *canvas().surface();
    const QRectF shown = surface.transform().mapRect(canvas().cardOutline(added).united(canvas().toolbarRect()));
    EXPECT_TRUE(QRectF(surface.rect()).contains(shown)) << "note and toolbar at " << shown.x() << "," << shown.y();
    const QWidget *zoomBar = canvas().findChild<QWidget *>(u"boardZoomBar"_s);
    ASSERT_NE(zoomBar, nullptr);
    EXPECT_FALSE(shown.intersects(QRectF(zoomBar->geometry()))) << "under the zoom bar";
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    editor->grab().save(folder.filePath(QStringLiteral("board-added-note-%1.png").arg(QString::fromLatin1(c.name))));
}

INSTANTIATE_TEST_SUITE_P(Screens, ResearchBoardAddedNote,
                         ::testing::Values(AddedNoteCase{"empty", 0, QPointF(0, 0)},
                                           AddedNoteCase{"panned_away", 0, QPointF(-900, -700)},
                                           AddedNoteCase{"crowded", 30, QPointF(0, 0)}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
