// tests/manuscript/released_scenes_test.cpp: the author writes in a long chapter and scrolls far
// away and back, with real keys, clicks and wheel turns. A scene left far behind gives up its
// editor and its tree of lines and comes back as the author left it: its words, their formatting
// and its caret. One whose words are not stored yet keeps its editor, and scrolling back up
// through the scenes given up moves the view by what the wheel asked, no more.
#include "app/components/manuscript/document_editor.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

namespace brevadine::app::testing {
namespace {

constexpr int kReleasedScenes = 5;
constexpr int kShortParagraphs = 4;   // the first long scene's: it shows whole at the top, below the chapter's three short ones
constexpr int kLongParagraphs = 60;

// Paragraphs of long words between short ones, as CaretAnchor's chapter has.
QString releasedSceneText(int scene, int paragraphs)
{
    QStringList lines;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        QString line = QStringLiteral("Line %1 of scene %2: ").arg(paragraph).arg(scene);
        if (paragraph % 3 != 2)
            line += (QStringLiteral("Seaward").repeated(8) + u' ').repeated(8);
        lines << line;
    }
    return lines.join(u'\n');
}

// Counts the frames a window is about to paint.
class FramesPainted : public QObject
{
public:
    int frames = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++frames;
        return false;
    }
};

// A line of a scene and where its top is in the view.
struct ShownLine
{
    Uuid sceneId;
    qsizetype offset = 0;
    int top = 0;
};

class ReleasedScenes : public ChapterOnServer
{
protected:
    ReleasedScenes()
    {
        for (int index = 0; index < kReleasedScenes; ++index) {
            const Scene scene = *finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Tide %1").arg(index + 1)}));
            const QString text = releasedSceneText(index, index == 0 ? kShortParagraphs : kLongParagraphs);
            finish(author->client->projects.saveSceneContent(scene.id, deltaOf(text), 1200, 1200, text.size()));
            longScenes.push_back(scene.id);
            chapter.scenes->push_back(scene);
        }
    }

    void openView()
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .saveContent = [this](ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                              qint64 diff, qint64 characters) {
                                            return gatedSave(c, id, std::move(content), words, diff, characters);
                                        }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(1100, 700);
        view->show();
        view->installEventFilter(&painted);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(spinUntil([&] { return allLoaded(view->state()); }));
    }

    [[nodiscard]] QScrollBar *bar() const { return view->surface()->verticalScrollBar(); }
    [[nodiscard]] QWidget *shown() const { return view->surface()->viewport(); }
    [[nodiscard]] QList<richtext::RichEditor *> editors() const
    {
        return view->findChildren<richtext::RichEditor *>(QStringLiteral("sceneEditor"));
    }
    // The scene's editor if it stands built now; asking sceneEditor() would build it.
    [[nodiscard]] richtext::RichEditor *builtEditor(const Uuid &sceneId) const
    {
        for (richtext::RichEditor *editor : editors())
            if (editor->property("sceneId").toString() == sceneId.toString())
                return editor;
        return nullptr;
    }

    void paintFrames(int count)
    {
        const int until = painted.frames + count;
        ASSERT_TRUE(spinUntil([&] {
            shown()->update();
            return painted.frames >= until;
        }));
    }

    // Every row of the view shows a scene's editor, none the blank stand-in of a scene given up
    // while it showed.
    void expectTheShownScenesBuilt() const
    {
        const QList<QWidget *> blocks = view->findChildren<QWidget *>(QStringLiteral("sceneBlock"));
        for (const int row : {shown()->height() / 4, shown()->height() / 2, 3 * shown()->height() / 4}) {
            const bool covered = std::ranges::any_of(blocks, [&](const QWidget *block) {
                const int top = block->mapTo(shown(), QPoint(0, 0)).y();
                return top <= row && row < top + block->height();
            });
            EXPECT_TRUE(covered) << "no scene's editor at row " << row << " of the view at scroll " << bar()->value();
        }
    }

    // A step of a walk. Whoever moves the view (the step, or the caret's anchor held as the scenes
    // around it are laid out), the scenes are built and given up at once: each move is checked then.
    void scrollTo(int value)
    {
        const QMetaObject::Connection checks = QObject::connect(bar(), &QScrollBar::valueChanged, view.get(), [this] {
            expectTheShownScenesBuilt();
        });
        bar()->setValue(value);
        paintFrames(1);
        QObject::disconnect(checks);
    }

    // Page by page to the chapter's end, or back to its top.
    void walkToTheEnd()
    {
        for (int value = bar()->value(); value < bar()->maximum(); value += bar()->pageStep())
            scrollTo(value);
        ASSERT_TRUE(spinUntil([&] {
            bar()->setValue(bar()->maximum());
            paintFrames(1);
            return bar()->value() == bar()->maximum();
        }));
    }
    void walkToTheTop()
    {
        for (int value = bar()->value(); value > 0; value -= bar()->pageStep())
            scrollTo(value);
        bar()->setValue(0);
        paintFrames(2);
    }

    // A click into the part of the scene that shows, as the author clicks.
    void clickInto(const Uuid &sceneId)
    {
        richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
        const QRect visible = raw.viewport()->visibleRegion().boundingRect();
        ASSERT_FALSE(visible.isEmpty()) << "the scene shows";
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, visible.center());
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    }

    // Three notches up over a point of the view, delivered as the window system delivers them:
    // to the widget under the pointer, and on to its parents while none takes it.
    void turnWheelUp(QPoint at) const
    {
        QWidget *under = shown()->childAt(at);
        QWidget *target = under ? under : shown();
        QWheelEvent wheel(QPointF(target->mapFrom(shown(), at)), QPointF(shown()->mapToGlobal(at)), QPoint(),
                          QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(target, &wheel);   // as QTest sends its keys: sendEvent() would take the spontaneity away
    }

    // The line of a built scene at a height of the view.
    [[nodiscard]] std::optional<ShownLine> lineAt(int y) const
    {
        for (richtext::RichEditor *editor : editors()) {
            richtext::RichRawEditor &raw = editor->rawEditor();
            const QPoint inRaw = raw.viewport()->mapFrom(shown(), QPoint(shown()->width() / 2, y));
            if (!raw.viewport()->rect().contains(inRaw))
                continue;
            const Uuid sceneId(QUuid(editor->property("sceneId").toString()));
            const qsizetype offset = raw.renderEditor().getPositionForOffset(raw.toEditor(inRaw)).offset;
            return ShownLine{sceneId, offset, lineTop(sceneId, offset)};
        }
        return std::nullopt;
    }
    // Where a line of a built scene has its top in the view now.
    [[nodiscard]] int lineTop(const Uuid &sceneId, qsizetype offset) const
    {
        richtext::RichRawEditor &raw = builtEditor(sceneId)->rawEditor();
        const QRectF line = raw.renderEditor().getLocalRectForCaret({offset});
        return int(std::lround(raw.viewport()->mapTo(shown(), raw.fromEditor(line.topLeft())).y()));
    }

    std::unique_ptr<DocumentEditor> view;
    std::vector<Uuid> longScenes;
    FramesPainted painted;
};

bool boldAt(const richtext::Document &document, qsizetype from, qsizetype length)
{
    return document.collectStyle(from, length).containsKey(u"bold");
}

TEST_F(ReleasedScenes, ComesBackWithItsWordsTheirFormattingAndItsCaret)
{
    openView();
    const Uuid first = longScenes[0];
    const QPointer<richtext::RichEditor> editor = view->sceneEditor(first);
    clickInto(first);
    QWidget *typing = QApplication::focusWidget();
    QTest::keyClick(typing, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(typing, QStringLiteral(" The tide turned"));
    for (int word = 0; word < 2; ++word)
        QTest::keyClick(typing, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);   // "tide turned"
    QTest::keyClick(typing, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(typing, Qt::Key_Left);   // to the selection's start
    QTest::keyClick(typing, Qt::Key_Right);
    QTest::keyClick(typing, Qt::Key_Right);
    const qsizetype tide = releasedSceneText(0, kShortParagraphs).size() + 5;
    richtext::RichController &controller = view->state().controllerFor(first);
    ASSERT_EQ(controller.selection(), richtext::TextSelection::collapsed(tide + 2)) << "the caret inside \"tide\"";
    ASSERT_TRUE(boldAt(controller.document(), tide, 11));
    ASSERT_FALSE(boldAt(controller.document(), tide - 4, 3));

    clickInto(scenes[2]);   // the caret goes on in the short scene above, which shows too
    view->state().flushDirtyScenes();
    ASSERT_TRUE(spinUntil([&] { return !view->state().isDirty(first) && !view->state().isSaving(first); }));
    paintFrames(2);
    ASSERT_FALSE(editor.isNull()) << "given up while it showed";
    const QImage before = editor->grab().toImage();

    walkToTheEnd();
    EXPECT_TRUE(editor.isNull()) << "stored, without the caret, far above: its editor is given up";
    walkToTheTop();
    ASSERT_TRUE(spinUntil([&] { return builtEditor(first) != nullptr; })) << "back near the view";
    paintFrames(2);
    EXPECT_EQ(textOf(view->state(), first), releasedSceneText(0, kShortParagraphs) + QStringLiteral(" The tide turned\n"));
    EXPECT_TRUE(boldAt(controller.document(), tide, 11));
    EXPECT_FALSE(boldAt(controller.document(), tide - 4, 3));
    // Its lines, not its height: the editor the author typed in can keep a blank row below its last
    // line that one laid out afresh does not have.
    const QImage after = builtEditor(first)->grab().toImage();
    const QRect lines(QPoint(0, 0), QSize(before.width(), std::min(before.height(), after.height())));
    EXPECT_EQ(after.copy(lines), before.copy(lines)) << "laid out and painted as it was, bold words and all";
    EXPECT_EQ(controller.selection(), richtext::TextSelection::collapsed(tide + 2)) << "its caret where the author left it";
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(view->grab().save(folder.filePath(QStringLiteral("released_scene_back_at_the_top.png"))));

    // The keyboard back in it without a click, which would place the caret anew: the next key goes
    // where the caret was.
    richtext::RichRawEditor &raw = builtEditor(first)->rawEditor();
    raw.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QTest::keyClick(&raw, Qt::Key_D);
    EXPECT_EQ(textOf(view->state(), first), releasedSceneText(0, kShortParagraphs) + QStringLiteral(" The tidde turned\n"));
}

// Words that are not stored yet keep their scene's editor wherever the author scrolls; once they
// are, the scene lets it go like any other.
struct NotStoredCase
{
    const char *name;
    bool saveUnderWay;   // else typed and not saved yet
};

void PrintTo(const NotStoredCase &row, std::ostream *out)
{
    *out << row.name;
}

class ReleasedScenesNotStored : public ReleasedScenes, public ::testing::WithParamInterface<NotStoredCase>
{
};

TEST_P(ReleasedScenesNotStored, KeepsItsEditorUntilTheWordsAreStored)
{
    if (GetParam().saveUnderWay)
        gateShut = true;
    openView();
    const Uuid first = longScenes[0];
    const QPointer<richtext::RichEditor> editor = view->sceneEditor(first);
    clickInto(first);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" The tide turned."));
    const QString typed = releasedSceneText(0, kShortParagraphs) + QStringLiteral(" The tide turned.\n");
    if (GetParam().saveUnderWay) {
        view->state().flushDirtyScenes();
        ASSERT_TRUE(spinUntil([&] { return view->state().isSaving(first); }));
    }
    clickInto(scenes[2]);   // the caret leaves: only the words keep the editor now

    walkToTheEnd();
    EXPECT_FALSE(editor.isNull()) << "its words are not stored: its editor stays";
    EXPECT_EQ(builtEditor(first), editor.data());
    EXPECT_EQ(textOf(view->state(), first), typed);
    EXPECT_EQ(view->state().isSaving(first), GetParam().saveUnderWay);
    EXPECT_TRUE(view->state().isDirty(first) || view->state().isSaving(first));
    walkToTheTop();
    EXPECT_EQ(builtEditor(first), editor.data()) << "the same editor throughout";

    if (GetParam().saveUnderWay)
        openGate();
    else
        view->state().flushDirtyScenes();
    ASSERT_TRUE(spinUntil([&] { return !view->state().isDirty(first) && !view->state().isSaving(first); }));
    EXPECT_EQ(serverText(first), deltaOf(typed.chopped(1)));
    walkToTheEnd();
    EXPECT_TRUE(editor.isNull()) << "stored now: given up like any scene far from the view";
    EXPECT_EQ(textOf(view->state(), first), typed);
}

INSTANTIATE_TEST_SUITE_P(Words, ReleasedScenesNotStored,
                         ::testing::Values(NotStoredCase{"typed_not_saved_yet", false}, NotStoredCase{"save_under_way", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The author writes at the chapter's end, then turns the wheel back up through the scenes given up
// on the way down: each turn moves the lines by what it scrolled, however the scenes coming back
// are built and laid out above, and the next key goes where the caret was.
TEST_F(ReleasedScenes, ScrollingBackUpMovesTheViewByWhatTheWheelScrolled)
{
    openView();
    walkToTheEnd();
    const Uuid last = longScenes.back();
    clickInto(last);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ebb "));
    const richtext::TextSelection caret = view->state().controllerFor(last).selection();
    paintFrames(2);
    ASSERT_EQ(builtEditor(longScenes[0]), nullptr) << "the first scene was given up on the way down";
    ASSERT_EQ(builtEditor(longScenes[1]), nullptr);

    const int probe = shown()->height() / 3;
    for (int turn = 0; bar()->value() > 0; ++turn) {
        ASSERT_LT(turn, 500) << "the view never reached the top";
        const std::optional<ShownLine> line = lineAt(probe);
        ASSERT_TRUE(line) << "a scene's line shows at turn " << turn;
        const int from = bar()->value();
        turnWheelUp(QPoint(shown()->width() / 2, probe));
        const int scrolled = bar()->value() - from;
        ASSERT_LT(scrolled, 0) << "the wheel scrolls the chapter at turn " << turn;
        paintFrames(3);   // the scenes above built and laid out, each in a frame
        EXPECT_NEAR(lineTop(line->sceneId, line->offset), line->top - scrolled, 1)
            << "the line under the pointer moved by more than the wheel scrolled at turn " << turn;
    }
    EXPECT_NE(builtEditor(longScenes[0]), nullptr) << "back at the top";
    EXPECT_NE(builtEditor(last), nullptr) << "the caret's scene kept its editor all the way";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    EXPECT_EQ(textOf(view->state(), last).mid(caret.extent() - 4, 5), QStringLiteral("ebb z"));
    EXPECT_TRUE(spinUntil([&] {
        paintFrames(1);
        const int caretTop = lineTop(last, caret.extent() + 1);
        return caretTop >= 0 && caretTop < shown()->height();
    })) << "the key brings the caret's line into view";
}

} // namespace
} // namespace brevadine::app::testing
