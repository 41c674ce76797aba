// tests/manuscript/long_chapter_surface_test.cpp: a chapter longer than the window, whose scenes
// far below are built only when the author comes near them: an edit in a scene built after
// scrolling reaches the server and comes back on reload, and a search hit in a scene not built yet
// is selected, shown and replaced, and the replacement undone. The scenes nobody touched stay as stored.
#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/rich_document_parser.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace brevadine::app::testing {
namespace {

constexpr int kLongScenes = 6;
constexpr int kLongParagraphs = 50;

QString longSceneText(int scene)
{
    QStringList paragraphs;
    for (int paragraph = 0; paragraph < kLongParagraphs; ++paragraph)
        paragraphs << QStringLiteral("Rain on the harbour wall, paragraph %1 of scene %2, and the boats knocked together "
                                     "in the swell while the lamps came on one by one along the quay.")
                          .arg(paragraph)
                          .arg(scene);
    return paragraphs.join(u'\n');
}

class LongChapterSurface : public ChapterOnServer
{
protected:
    LongChapterSurface()
    {
        for (int index = 0; index < kLongScenes; ++index) {
            const Scene scene = *finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Harbour %1").arg(index + 1)}));
            const QString text = longSceneText(index);
            finish(author->client->projects.saveSceneContent(scene.id, deltaOf(text), 1200, 1200, text.size()));
            scenes.push_back(scene.id);
            chapter.scenes->push_back(scene);
        }
    }

    void openView()
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(1100, 700);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(allLoaded(view->state()));
    }
    // Without building it, as sceneEditor() would.
    bool built(const Uuid &sceneId) const
    {
        const QList<richtext::RichEditor *> editors = view->findChildren<richtext::RichEditor *>(QStringLiteral("sceneEditor"));
        return std::ranges::any_of(editors, [&](const richtext::RichEditor *editor) {
            return editor->property("sceneId").toString() == sceneId.toString();
        });
    }
    // The scene has the keyboard and its caret is inside the window.
    bool caretInView(const Uuid &sceneId)
    {
        richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
        QWidget *shown = view->surface()->viewport();
        const QRectF caret = raw.renderEditor().getLocalRectForCaret({view->state().controllerFor(sceneId).selection().extent()});
        const int y = raw.viewport()->mapTo(shown, caret.center().toPoint()).y();
        return raw.hasFocus() && y >= 0 && y < shown->height();
    }
    QString storedPlainText(const Uuid &sceneId)
    {
        const std::optional<QString> stored = serverText(sceneId);
        return stored ? parseRichDocument(*stored).toPlainText() : QString();
    }
    void screenshot(const QString &name)
    {
        QApplication::processEvents();
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(view->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }

    std::unique_ptr<DocumentEditor> view;
};

TEST_F(LongChapterSurface, AnEditInASceneBuiltAfterScrollingSurvivesSaveAndReload)
{
    openView();
    const Uuid last = scenes.back();
    EXPECT_TRUE(built(scenes.front()));
    EXPECT_FALSE(built(last)) << "far below the window";
    EXPECT_NE(view->state().unreadText(last), nullptr) << "its stored text not read yet";

    QScrollBar *bar = view->surface()->verticalScrollBar();
    ASSERT_TRUE(spinUntil([&] {
        bar->setValue(bar->maximum());   // the scenes built on the way make the chapter taller
        return built(last) && bar->value() == bar->maximum();
    }));
    richtext::RichRawEditor &raw = view->sceneEditor(last)->rawEditor();
    ASSERT_TRUE(spinUntil([&] { return !raw.viewport()->visibleRegion().isEmpty(); }));
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, raw.viewport()->visibleRegion().boundingRect().center());
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" The tide turned."));
    const QString expected = longSceneText(kLongScenes - 1) + QStringLiteral(" The tide turned.\n");
    EXPECT_EQ(textOf(view->state(), last), expected);
    EXPECT_TRUE(spinUntil([&] { return caretInView(last); })) << "the view follows the caret";
    screenshot(QStringLiteral("long_chapter_last_scene"));

    ASSERT_TRUE(finish(view->state().saveAll()));
    EXPECT_EQ(storedPlainText(last), expected);
    for (int index = 0; index + 1 < kLongScenes; ++index)   // read or not, the others saved nothing
        EXPECT_EQ(serverText(scenes[scenes.size() - kLongScenes + index]), deltaOf(longSceneText(index))) << index;

    view.reset();
    openView();
    EXPECT_EQ(textOf(view->state(), last), expected);
}

// The search panel's jump to a hit: the hit's scene is built, the hit selected and scrolled into
// the window, and what is typed replaces it.
TEST_F(LongChapterSurface, ASearchHitInASceneNotBuiltYetIsShownAndReplaced)
{
    openView();
    const Uuid target = scenes.back();
    ASSERT_FALSE(built(target));
    const QString hit = QStringLiteral("paragraph 40 of scene %1").arg(kLongScenes - 1);
    const qsizetype at = longSceneText(kLongScenes - 1).indexOf(hit);
    ASSERT_GT(at, 0);
    view->state().setPendingHighlight(target, at, hit.size());
    view->state().selectAndScrollToAnchor(at, hit.size(), target);

    ASSERT_TRUE(built(target));
    ASSERT_TRUE(spinUntil([&] { return caretInView(target); }));
    EXPECT_EQ(view->state().getCurrentSelection().text, hit);
    screenshot(QStringLiteral("long_chapter_search_hit"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("the last line"));
    QString replaced = longSceneText(kLongScenes - 1);
    replaced.replace(at, hit.size(), QStringLiteral("the last line"));
    EXPECT_EQ(textOf(view->state(), target), replaced + u'\n');
    for (int undo = 0; undo < 20 && textOf(view->state(), target) != longSceneText(kLongScenes - 1) + u'\n'; ++undo)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(textOf(view->state(), target), longSceneText(kLongScenes - 1) + u'\n') << "undone to the stored text";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    ASSERT_TRUE(finish(view->state().saveAll()));
    EXPECT_EQ(storedPlainText(target), textOf(view->state(), target));
}

// The workspace at 1280 by 800 with its side panels open leaves the chapter a few hundred pixels:
// a title wider than that once widened the whole column, and every line ran out of the window.
TEST_F(LongChapterSurface, ANarrowWindowWrapsTheTitlesAndTheTextInsideIt)
{
    chapter.title = QStringLiteral("The Long Night of the Harbour Lights and the Boats");
    chapter.scenes->front().title = QStringLiteral("Where the lamps came on one by one along the quay");
    openView();
    view->resize(360, 700);
    QWidget *shown = view->surface()->viewport();
    const auto inside = [&](const QWidget *widget) {
        const QRect place(widget->mapTo(shown, QPoint(0, 0)), widget->size());
        return place.left() >= 0 && place.right() < shown->width();
    };
    auto *header = view->findChild<QWidget *>(QStringLiteral("chapterHeader"));
    ASSERT_NE(header, nullptr);
    const QList<QWidget *> titles = view->findChildren<QWidget *>(QStringLiteral("sceneTitle"));
    ASSERT_FALSE(titles.isEmpty());
    // The column is laid out again after the resize, a frame later.
    EXPECT_TRUE(spinUntil([&] { return header->width() > 100 && inside(header) && std::ranges::all_of(titles, inside); }))
        << "the column never fit the window: the header is " << header->width() << " px wide";
    EXPECT_TRUE(inside(header)) << "the chapter's title wraps";
    EXPECT_TRUE(std::ranges::all_of(titles, inside)) << "each scene's title wraps";
    EXPECT_TRUE(inside(view->sceneEditor(scenes.front()))) << "the text wraps at the window's edge";
    screenshot(QStringLiteral("long_chapter_narrow_window"));
}

} // namespace
} // namespace brevadine::app::testing
