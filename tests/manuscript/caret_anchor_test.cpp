// tests/manuscript/caret_anchor_test.cpp: the author clicks into the middle of a long chapter and
// types; whatever is laid out anew afterwards (underlines drawn, a scene built, given up or read
// anew above, lines measured as the author scrolls, a new width or height), the caret's line
// stays where the author saw it, or follows exactly the author's own scroll. Scenes far from the
// view give their editors up, never one holding words not saved.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/editor_status_bar.h"
#include "app/spell_check/rich_spell_checker.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace brevadine::app::testing {
namespace {

constexpr int kLongScenes = 5;
constexpr int kParagraphs = 60;
const QString kMisspelled = QStringLiteral("harbr");

// Paragraphs of long words between short ones: a row holds fewer of their letters than the
// height guessed for them before they are laid out counts on.
QString sceneText(int scene, int paragraphs = kParagraphs)
{
    QStringList lines;
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph) {
        QString line = QStringLiteral("%1 %2 of scene %3: ").arg(kMisspelled).arg(paragraph).arg(scene);
        if (paragraph % 3 != 2)
            line += (QStringLiteral("Seaward").repeated(8) + u' ').repeated(8);
        lines << line;
    }
    return lines.join(u'\n');
}

SpellRanges misspellingsIn(const QString &text)
{
    SpellRanges ranges;
    for (qsizetype at = text.indexOf(kMisspelled); at >= 0; at = text.indexOf(kMisspelled, at + 1))
        ranges.push_back(SpellRange{int(at), int(kMisspelled.size())});
    return ranges;
}

// Counts the frames a window is about to paint.
class FrameCounter : public QObject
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

class CaretAnchor;

struct RelayoutCase
{
    const char *name;
    bool walkIn;   // scrolled down through the caret's scene (its lines above laid out), else jumped there
    // Lays the surface out anew; returns the author's own scroll it made (0 for none).
    std::function<int(CaretAnchor &)> relayout;
    std::function<bool(CaretAnchor &)> landed;   // the relayout has happened
    bool sameY = true;   // else: the caret's line inside the view, wherever it fits
};

void PrintTo(const RelayoutCase &relayout, std::ostream *out)
{
    *out << relayout.name;
}

class CaretAnchor : public ChapterOnServer, public ::testing::WithParamInterface<RelayoutCase>
{
public:
    using ChapterOnServer::author;
    using ChapterOnServer::editorClock;
    using ChapterOnServer::textOf;

    CaretAnchor()
    {
        for (int index = 0; index < kLongScenes; ++index) {
            const Scene scene = *finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Harbour %1").arg(index + 1)}));
            const QString text = sceneText(index);
            finish(author->client->projects.saveSceneContent(scene.id, deltaOf(text), 1200, 1200, text.size()));
            longScenes.push_back(scene.id);
            chapter.scenes->push_back(scene);
        }
    }

    // Inside host when given: a widget around the view that takes the keyboard on a click, as
    // the workspace does.
    void openView(QWidget *host = nullptr)
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .saveContent = [this](ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                              qint64 diff, qint64 characters) {
                                            return gatedSave(c, id, std::move(content), words, diff, characters);
                                        },
                                        .checkSpelling = [](QString text) -> QCoro::Task<SpellRanges> {
                                            co_return misspellingsIn(text);
                                        }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs), host);
        QWidget *window = host ? host : view.get();
        view->resize(1100, 700);
        window->resize(1100, 700);
        window->show();
        window->installEventFilter(&counter);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(allLoaded(view->state()));
    }

    [[nodiscard]] QScrollBar *bar() const { return view->surface()->verticalScrollBar(); }
    [[nodiscard]] bool built(const Uuid &sceneId) const
    {
        const QList<richtext::RichEditor *> editors = view->findChildren<richtext::RichEditor *>(QStringLiteral("sceneEditor"));
        return std::ranges::any_of(editors, [&](const richtext::RichEditor *editor) {
            return editor->property("sceneId").toString() == sceneId.toString();
        });
    }
    // Where a scene's editor starts in the surface (built by asking).
    int sceneTop(const Uuid &sceneId) const
    {
        return view->sceneEditor(sceneId)->mapTo(view->surface()->widget(), QPoint(0, 0)).y();
    }
    // The top of the line holding the offset of the caret's scene, in the view.
    int lineTop(qsizetype offset) const
    {
        richtext::RichRawEditor &raw = view->sceneEditor(caretScene())->rawEditor();
        const QRectF line = raw.renderEditor().getLocalRectForCaret({offset});
        return raw.viewport()->mapTo(view->surface()->viewport(), raw.fromEditor(line.topLeft())).toPoint().y();
    }
    // The top of the caret's line in the view.
    int caretTop() const { return lineTop(view->state().controllerFor(caretScene()).selection().extent()); }
    [[nodiscard]] Uuid caretScene() const { return longScenes[3]; }
    // The nearest scene above the caret's that is not built.
    [[nodiscard]] std::optional<Uuid> unbuiltAbove() const
    {
        for (int index = 2; index >= 0; --index)
            if (!built(longScenes[size_t(index)]))
                return longScenes[size_t(index)];
        return std::nullopt;
    }

    // The frames the window paints next, each laid out and painted as on screen.
    void paintFrames(int count)
    {
        const int until = counter.frames + count;
        ASSERT_TRUE(spinUntil([&] {
            view->surface()->viewport()->update();
            return counter.frames >= until;
        }));
    }
    void screenshot(const QString &name)
    {
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(view->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // The chapter's misspellings underlined, as once its texts are read: the first key typed then
    // lays the caret's lines out anew (none is drawn while a check is due).
    void drawUnderlines()
    {
        const RichSpellChecker *checker = view->state().spellCheckerFor(caretScene());
        ASSERT_TRUE(checker);
        editorClock.advance(RichSpellChecker::kDebounce);
        ASSERT_TRUE(spinUntil([&] { return checker->drawsUnderlines() && !checker->misspelled().isEmpty(); }));
        paintFrames(2);
    }

    // Into the middle of the caret's scene, a click there and a few words typed, each event in a
    // turn of its own with frames between, as a mouse and a keyboard give them: the line clicked
    // stays under the pointer throughout.
    void placeCaret(bool walkIn)
    {
        drawUnderlines();
        const int middle = sceneTop(caretScene()) + view->sceneEditor(caretScene())->height() / 2;
        if (walkIn) {
            // Page by page from the scene's top, as an author scrolls: its lines above are laid out.
            for (int value = sceneTop(caretScene()); value < middle; value += bar()->pageStep()) {
                bar()->setValue(value);
                paintFrames(2);
            }
        }
        ASSERT_TRUE(spinUntil([&] {
            bar()->setValue(sceneTop(caretScene()) + view->sceneEditor(caretScene())->height() / 2);
            paintFrames(1);
            return bar()->value() == sceneTop(caretScene()) + view->sceneEditor(caretScene())->height() / 2;
        }));
        richtext::RichRawEditor &raw = view->sceneEditor(caretScene())->rawEditor();
        const QPoint point = raw.viewport()->visibleRegion().boundingRect().center();
        raw.layoutShown();
        const qsizetype pointed = raw.renderEditor().getPositionForOffset(raw.toEditor(point)).offset;
        const int pointedTop = lineTop(pointed);

        // Within a row: the lines around it may take their real heights as the focus comes; a
        // word the typing lengthens may wrap to the next row, or back.
        const int row = int(std::ceil(raw.renderEditor().getLocalRectForCaret({pointed}).height()));
        QTest::mousePress(raw.viewport(), Qt::LeftButton, {}, point);
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        paintFrames(2);
        EXPECT_NEAR(lineTop(pointed), pointedTop, row) << "the view moved under the pressed button";
        QTest::mouseRelease(raw.viewport(), Qt::LeftButton, {}, point);
        paintFrames(2);
        EXPECT_EQ(view->state().controllerFor(caretScene()).selection().extent(), pointed) << "the caret is not where the author clicked";
        EXPECT_NEAR(lineTop(pointed), pointedTop, row) << "the clicked line moved";

        for (const QChar typed : QStringLiteral("and then ")) {
            QTest::keyClick(QApplication::focusWidget(), typed.toLatin1());
            paintFrames(2);
            EXPECT_NEAR(lineTop(pointed), pointedTop, row) << "the clicked line moved as '" << typed.toLatin1() << "' was typed";
        }
        paintFrames(2);
    }

    std::unique_ptr<QWidget> host;   // before the view: it outlives it
    std::unique_ptr<DocumentEditor> view;
    std::vector<Uuid> longScenes;
    std::optional<Uuid> above;   // a scene a relayout built
    FrameCounter counter;
};

TEST_P(CaretAnchor, TheCaretsLineStaysWhereTheAuthorSawIt)
{
    openView();
    placeCaret(GetParam().walkIn);
    const int before = caretTop();
    const int shown = view->surface()->viewport()->height();
    ASSERT_GE(before, 0);
    ASSERT_LT(before, shown);

    const int scrolled = GetParam().relayout(*this);
    ASSERT_TRUE(spinUntil([&] { return GetParam().landed(*this); }));
    paintFrames(8);   // the relayout's own passes, each a frame

    const int after = caretTop();
    screenshot(QStringLiteral("caret_anchor_") + QString::fromLatin1(GetParam().name));
    if (GetParam().sameY) {
        // A pixel: laid out in fractions, scrolled in whole pixels.
        EXPECT_NEAR(after, before - scrolled, 1) << "the caret's line moved by more than the author scrolled";
    }
    EXPECT_GE(after, 0) << "the caret's line left the view";
    EXPECT_LT(after, view->surface()->viewport()->height()) << "the caret's line left the view";
    EXPECT_TRUE(view->sceneEditor(caretScene())->rawEditor().hasFocus());
}

INSTANTIATE_TEST_SUITE_P(
    Relayouts, CaretAnchor,
    ::testing::Values(
        RelayoutCase{"underlines_drawn", true,
                     [](CaretAnchor &t) {
                         t.editorClock.advance(RichSpellChecker::kDebounce);
                         return 0;
                     },
                     [](CaretAnchor &t) {
                         const RichSpellChecker *checker = t.view->state().spellCheckerFor(t.caretScene());
                         return checker && checker->drawsUnderlines() && !checker->misspelled().isEmpty();
                     }},
        RelayoutCase{"scene_built_above", false,
                     [](CaretAnchor &t) {
                         t.above = t.unbuiltAbove();
                         EXPECT_TRUE(t.above) << "a scene above the view not built yet";
                         if (t.above)
                             (void)t.view->sceneEditor(*t.above);
                         return 0;
                     },
                     [](CaretAnchor &t) { return t.above && t.built(*t.above); }},
        RelayoutCase{"scene_above_released", false,
                     [](CaretAnchor &t) {
                         (void)t.view->sceneEditor(t.longScenes[0]);   // built far above, as a search would
                         t.paintFrames(2);
                         t.bar()->setValue(t.bar()->value() + 1);   // the next scroll gives it up
                         return 1;
                     },
                     [](CaretAnchor &t) { return !t.built(t.longScenes[0]); }},
        RelayoutCase{"lines_above_measured_on_a_scroll_up_and_back", false,
                     [](CaretAnchor &t) {
                         // Up past lines never shown, which are measured as they come into view,
                         // and down again by as much.
                         const int distance = 2 * t.bar()->pageStep();
                         t.bar()->setValue(t.bar()->value() - distance);
                         t.paintFrames(4);
                         t.bar()->setValue(t.bar()->value() + distance);
                         return 0;
                     },
                     [](CaretAnchor &) { return true; }},
        RelayoutCase{"scene_above_read_anew", true,
                     [](CaretAnchor &t) {
                         const QString longer = sceneText(2, 3 * kParagraphs);
                         finish(t.author->client->projects.saveSceneContent(t.longScenes[2], deltaOf(longer), 3600, 2400,
                                                                            longer.size()));
                         EXPECT_TRUE(finish(t.view->state().reloadScene(t.longScenes[2])));
                         return 0;
                     },
                     [](CaretAnchor &t) { return CaretAnchor::textOf(t.view->state(), t.longScenes[2]) == sceneText(2, 3 * kParagraphs) + u'\n'; }},
        RelayoutCase{"window_narrower", true,
                     [](CaretAnchor &t) {
                         t.view->resize(880, 700);
                         return 0;
                     },
                     [](CaretAnchor &t) { return t.view->surface()->viewport()->width() < 880; }},
        RelayoutCase{"window_narrower_as_the_caret_moves", true,
                     [](CaretAnchor &t) {
                         // A key and a new width in one frame, as when the key's status widened
                         // the surface: the caret went to its row's start, and that row stays.
                         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
                         t.view->resize(880, 700);
                         return 0;
                     },
                     [](CaretAnchor &t) { return t.view->surface()->viewport()->width() < 880; }},
        RelayoutCase{"window_narrower_and_shorter", true,
                     [](CaretAnchor &t) {
                         t.view->resize(800, 320);
                         return 0;
                     },
                     [](CaretAnchor &t) { return t.view->surface()->viewport()->height() < 300; }, false}),
    [](const auto &info) { return std::string(info.param.name); });

// Scenes far from the view give their editors up, and have them back when the author returns.
class FarScenes : public CaretAnchor
{
public:
    // Page by page to the chapter's end and back to its top, as an author scrolls through it.
    void walkThrough(const std::function<void()> &atTheEnd = {})
    {
        for (int value = 0; value < bar()->maximum(); value += bar()->pageStep()) {
            bar()->setValue(value);
            paintFrames(1);
        }
        ASSERT_TRUE(spinUntil([&] {
            bar()->setValue(bar()->maximum());
            paintFrames(1);
            return bar()->value() == bar()->maximum();
        }));
        if (atTheEnd)
            atTheEnd();
        bar()->setValue(0);
        paintFrames(2);
    }
};

TEST_F(FarScenes, ASceneGivenUpAndBuiltAgainIsAsItWas)
{
    openView();
    const Uuid first = longScenes[0];
    ASSERT_TRUE(built(first));
    const richtext::TextSelection selection = view->state().controllerFor(first).selection();
    walkThrough([&] {
        EXPECT_FALSE(built(first)) << "far above the view, its editor is given up";
        EXPECT_EQ(textOf(view->state(), first), sceneText(0) + u'\n') << "its text stays";
    });
    ASSERT_TRUE(spinUntil([&] { return built(first); })) << "back near the view";
    EXPECT_EQ(textOf(view->state(), first), sceneText(0) + u'\n');
    EXPECT_FALSE(view->state().isDirty(first));
    EXPECT_FALSE(view->state().controllerFor(first).hasUndo()) << "giving an editor up and building it is no edit";
    EXPECT_EQ(view->state().controllerFor(first).selection(), selection);
    EXPECT_FALSE(view->sceneEditor(first)->rawEditor().hasFocus()) << "no caret came with it";
    screenshot(QStringLiteral("far_scenes_back_at_the_top"));
}

TEST_F(FarScenes, ASceneWithWordsNotSavedKeepsItsEditor)
{
    openView();
    const Uuid first = longScenes[0];
    richtext::RichEditor *editor = view->sceneEditor(first);
    richtext::RichRawEditor &raw = editor->rawEditor();
    raw.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&raw, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&raw, QStringLiteral(" The tide turned."));
    failingSaves = 1000;   // every save of the words fails
    view->state().flushDirtyScenes();
    ASSERT_TRUE(spinUntil([&] { return saveCalls > 0 && !view->state().isSaving(first); }));
    // The caret goes to another scene: the words alone keep the editor now.
    view->sceneEditor(longScenes[4])->rawEditor().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return view->state().focusedSceneId() == longScenes[4]; }));

    walkThrough([&] { EXPECT_EQ(view->findChildren<richtext::RichEditor *>(QStringLiteral("sceneEditor")).count(editor), 1); });
    EXPECT_TRUE(view->state().isDirty(first));
    EXPECT_EQ(textOf(view->state(), first), sceneText(0) + QStringLiteral(" The tide turned.\n"));
    EXPECT_EQ(view->sceneEditor(first), editor) << "the same editor throughout";
}

// The surface sits in a splitter beside the project's tree: were its minimum width to grow with
// what the status bar says, the splitter would widen it at the author's first key and lay every
// scene out anew under the caret.
class TypedWords : public CaretAnchor
{
};

TEST_F(TypedWords, TheSurfaceAsksForNoMoreWidthWhateverTheStatusSays)
{
    gateShut = true;   // saves wait, so that the bar shows each state in turn
    openView();
    const int narrowest = view->minimumSizeHint().width();
    const auto stillAsNarrow = [&](const char *state) {
        EXPECT_EQ(view->minimumSizeHint().width(), narrowest) << "while the status bar says " << state;
    };
    placeCaret(false);
    ASSERT_TRUE(spinUntil([&] { return view->state().isDirty(caretScene()); }));
    stillAsNarrow("unsaved changes");
    view->state().flushDirtyScenes();
    ASSERT_TRUE(spinUntil([&] { return view->state().isSaving(caretScene()); }));
    stillAsNarrow("saving");
    openGate();
    ASSERT_TRUE(spinUntil([&] { return !view->state().isSaving(caretScene()) && !view->state().isDirty(caretScene()); }));
    stillAsNarrow("all changes saved, with the time");

    // Too narrow for all it says, the bar gives up the time and keeps the state whole.
    type(view->state(), caretScene(), QStringLiteral(" more words"));
    view->resize(narrowest, 700);
    const QWidget *bar = view->statusBar();
    const auto *state = bar->findChild<QLabel *>(QStringLiteral("saveState"));
    ASSERT_TRUE(spinUntil([&] { return view->width() == narrowest && state->text().startsWith(QStringLiteral("Unsaved")); }));
    EXPECT_LE(state->geometry().right(), bar->width()) << "the save state runs past the bar";
    EXPECT_FALSE(bar->findChild<QLabel *>(QStringLiteral("lastSaved"))->isVisible());
}

// The author scrolls with a click in the scroll bar and types on: the keys go to the scene, not
// to the workspace around the view, which takes the keyboard on a click.
TEST_F(TypedWords, AClickInTheScrollBarLeavesTheKeyboardInTheScene)
{
    host = std::make_unique<QWidget>();
    host->setFocusPolicy(Qt::StrongFocus);
    openView(host.get());
    placeCaret(false);
    const QString before = textOf(view->state(), caretScene());
    QTest::mouseClick(bar(), Qt::LeftButton, {}, QPoint(bar()->width() / 2, bar()->height() - 4));   // below the thumb: a page down
    paintFrames(2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("tide"));
    ASSERT_TRUE(spinUntil([&] { return textOf(view->state(), caretScene()).size() == before.size() + 4; })) << "the keys went nowhere";
    EXPECT_TRUE(view->sceneEditor(caretScene())->rawEditor().hasFocus());
}

// Words typed and then saved let their scene go once the author has gone on: the scene is built
// again from its text in the model, with its words and the history that takes them back.
TEST_F(FarScenes, ASceneGivenUpAfterItsWordsWereSavedComesBackWithThemAndTheirUndo)
{
    openView();
    const Uuid first = longScenes[0];
    const QString typed = sceneText(0) + QStringLiteral(" The tide turned.\n");
    const QPointer<richtext::RichEditor> editor = view->sceneEditor(first);
    editor->rawEditor().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return editor->rawEditor().hasFocus(); }));
    QTest::keyClick(&editor->rawEditor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor->rawEditor(), QStringLiteral(" The tide turned."));
    view->sceneEditor(longScenes[4])->rawEditor().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return view->state().focusedSceneId() == longScenes[4]; }));
    view->state().flushDirtyScenes();
    ASSERT_TRUE(spinUntil([&] { return !view->state().isDirty(first) && !view->state().isSaving(first); }));

    walkThrough([&] {
        EXPECT_TRUE(editor.isNull()) << "saved, without the caret, far above the view: its editor is given up";
        EXPECT_EQ(textOf(view->state(), first), typed);
    });
    ASSERT_TRUE(spinUntil([&] { return built(first); })) << "back near the view";
    EXPECT_EQ(textOf(view->state(), first), typed);

    richtext::RichRawEditor &raw = view->sceneEditor(first)->rawEditor();
    raw.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    ASSERT_TRUE(view->state().controllerFor(first).hasUndo()) << "the history of the typed words outlives the editor";
    for (int step = 0; step < 40 && textOf(view->state(), first) != sceneText(0) + u'\n'; ++step)
        QTest::keyClick(&raw, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textOf(view->state(), first), sceneText(0) + u'\n') << "undo takes the typed words back";
}

} // namespace
} // namespace brevadine::app::testing
