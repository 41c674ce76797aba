// tests/manuscript/spelling_surface_test.cpp: spelling in the manuscript's scenes as the author
// meets it, offscreen, against the local server, with the application's own service and built-in
// dictionary: words typed from the keyboard into any scene of a chapter get the wavy red
// underline after the pause; a secondary click on one opens the menu whose suggestion replaces
// the word and whose "Ignore" and "Learn" take the underline away (learned words survive a
// restart, ignored ones only the session); the toolbar's switch hides the underlines; a field
// outside the manuscript checks with a checker of its own. Mentions and footnotes are drawn
// dotted beside them, code in the shipped monospaced face. Pictures go to build/screenshots/.
#include "app/components/manuscript/scene_scan_timers.h"
#include "app/state/app_context.h"
#include "app/spell_check/spell_check_service.h"
#include "app/spell_check/spell_checked_rich_editor.h"
#include "app/spell_check/spell_underlines.h"
#include "app/state/world_state.h"
#include "app/theme/theme_fonts.h"
#include "app/writing_panels/spellcheck_panel.h"
#include "richtext/document/stored_format.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// Pixels whose red stands clearly above their green and blue: the underline's 0xD32F2F, not the
// text's ink or the marks' indigo.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += pixel.red() - std::max(pixel.green(), pixel.blue()) > 60;
        }
    return count;
}

// Whether a run of the document carries the mark.
bool holdsSpellingMark(const richtext::Document &document, const char *key)
{
    return richtext::deltaToJson(document.toDelta()).dump().find(key) != std::string::npos;
}

// Whether a pixel carries the mark's colour (an indigo), blended with the card or not.
bool marked(const QColor &pixel)
{
    return pixel.blue() - pixel.red() > 40 && pixel.blue() - pixel.green() > 40;
}

class SpellingSurface : public WritingPanelHost
{
protected:
    void pauseTyping()
    {
        protocol::testing::settle();
        editorClock.advance(RichSpellChecker::kDebounce);
        protocol::testing::settle();
    }
    richtext::RichRawEditor &raw(const Uuid &sceneId) { return editor->sceneEditor(sceneId)->rawEditor(); }
    RichSpellChecker &checker(const Uuid &sceneId) { return *editor->state().spellCheckerFor(sceneId); }
    QStringList flagged(const Uuid &sceneId)
    {
        QStringList words;
        for (const SpellRange &range : checker(sceneId).misspelled())
            words << checker(sceneId).wordFor(range).value_or(QString());
        return words;
    }
    int redIn(const Uuid &sceneId) { return redPixels(editor->sceneEditor(sceneId)->grab().toImage()); }
    // Clicks at the end of the scene and types there from the keyboard.
    void typeAtEnd(const Uuid &sceneId, const QString &text)
    {
        richtext::RichRawEditor &view = raw(sceneId);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(view.viewport()->width() - 30, 30));
        ASSERT_TRUE(spinUntil([&] { return view.hasFocus(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Where the middle of a word of the scene stands in its editor's viewport.
    QPoint pointOf(const Uuid &sceneId, const QString &word)
    {
        richtext::RichRawEditor &view = raw(sceneId);
        const qsizetype at = textOf(editor->state(), sceneId).indexOf(word);
        EXPECT_GE(at, 0) << word.toStdString();
        const QRectF caret = view.renderEditor().getLocalRectForCaret({at + word.size() / 2});
        return view.fromEditor(caret.center()).toPoint();
    }
    // The runs of the mark's colour along the lowest marked row under the word: one for a solid
    // underline, one per dot for a dotted one.
    int underlineRuns(const Uuid &sceneId, const QString &word)
    {
        richtext::RichRawEditor &view = raw(sceneId);
        QWidget *shown = editor->sceneEditor(sceneId);
        const qsizetype at = textOf(editor->state(), sceneId).indexOf(word);
        const QRectF first = view.renderEditor().getLocalRectForCaret({at});
        const QRectF last = view.renderEditor().getLocalRectForCaret({at + word.size()});
        const QPoint topLeft = view.viewport()->mapTo(shown, view.fromEditor(first.topLeft()).toPoint());
        const QPoint bottomRight = view.viewport()->mapTo(shown, view.fromEditor(last.bottomRight()).toPoint());
        const QImage image = shown->grab().toImage();
        for (int y = std::min(bottomRight.y() + 8, image.height() - 1); y >= topLeft.y(); --y) {
            int runs = 0;
            bool inRun = false;
            for (int x = topLeft.x(); x < bottomRight.x(); ++x) {
                const bool on = marked(image.pixelColor(x, y));
                runs += on && !inRun;
                inRun = on;
            }
            if (runs > 0)
                return runs;
        }
        return 0;
    }
    // A secondary click on the word, and the spelling menu that opens over it: the shown one, as
    // one closed before may stand hidden until its deferred deletion.
    QWidget *menuOver(const Uuid &sceneId, const QString &word)
    {
        QTest::mouseClick(raw(sceneId).viewport(), Qt::RightButton, {}, pointOf(sceneId, word));
        QWidget *menu = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (QWidget *each : host->findChildren<QWidget *>(u"spellContextMenu"_s))
                if (each->isVisible())
                    menu = each;
            return menu != nullptr;
        })) << "no spelling menu over " << word.toStdString();
        return menu;
    }
    static QToolButton *buttonReading(QWidget *menu, const QString &text)
    {
        for (QToolButton *button : menu->findChildren<QToolButton *>())
            if (button->text() == text && button->isVisible())
                return button;
        return nullptr;
    }
    bool menuGone()
    {
        return spinUntil([&] {
            const QList<QWidget *> menus = host->findChildren<QWidget *>(u"spellContextMenu"_s);
            return std::ranges::none_of(menus, [](const QWidget *menu) { return menu->isVisible(); });
        });
    }
};

TEST_F(SpellingSurface, TypedMisspellingsAreUnderlinedInEveryScene_AndTheMenusSuggestionReplacesOne)
{
    // A footnote in the first scene, a character named in the second and code in the third: the
    // dotted marks and the monospaced face stand beside the wavy lines in the picture.
    finish(author->client->projects.saveSceneContent(
        scenes[0],
        uR"([{"insert":"The road was "},{"insert":"white","attributes":{"footnote":"Snow since March."}},{"insert":".\n"}])"_s, 4, 0,
        19));
    finish(author->client->projects.saveSceneContent(
        scenes[2], uR"json([{"insert":"By night it thawed: "},{"insert":"melt(snow)","attributes":{"code":true}},{"insert":".\n"}])json"_s, 5, 0,
        30));
    const Uuid projectId = cachedTree().id;
    AuthorProfile profile = author->profile;
    profile.currentProjectId = projectId;
    appContext(*container).authorProfile = profile;
    finish(author->client->world.createNode(WorldNode{.projectId = projectId, .name = u"Wind"_s, .type = WorldNodeType::character}));
    openHost(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(projectId)).hasData(); }));
    protocol::testing::settle();
    editorClock.advance(SceneScanTimers::kQuietTime);   // the scans mark the mention
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return holdsSpellingMark(editor->state().controllerFor(scenes[1]).document(), "worldNode"); }));
    EXPECT_EQ(redIn(scenes[0]), 0);
    EXPECT_GT(underlineRuns(scenes[0], u"white"_s), 4) << "the footnote's underline is dotted";
    EXPECT_GT(underlineRuns(scenes[1], u"Wind"_s), 4) << "the mention's underline is dotted";

    typeAtEnd(scenes[0], u" Teh snwo lay deep."_s);
    typeAtEnd(scenes[2], u" The rivr ran."_s);
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return flagged(scenes[0]) == QStringList{u"Teh"_s, u"snwo"_s} && flagged(scenes[2]) == QStringList{u"rivr"_s}; }));
    ASSERT_TRUE(spinUntil([&] { return redIn(scenes[0]) > 40 && redIn(scenes[2]) > 20; }));
    EXPECT_EQ(redIn(scenes[1]), 0);
    screenshot(u"spelling_underlines"_s);

    // Typing hides the scene's underlines at once; they come back after the pause.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return redIn(scenes[2]) == 0; }));   // the clock stands: no check has run
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return redIn(scenes[2]) > 20; }));

    QWidget *menu = menuOver(scenes[0], u"snwo"_s);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(spinUntil([&] { return buttonReading(menu, u"snow"_s) != nullptr; }));
    EXPECT_NE(buttonReading(menu, u"Ignore"_s), nullptr);
    EXPECT_NE(buttonReading(menu, u"Learn"_s), nullptr);
    EXPECT_NE(buttonReading(menu, u"Copy"_s), nullptr);   // the editor's own menu goes on below
    screenshot(u"spelling_menu"_s);
    QTest::mouseClick(buttonReading(menu, u"snow"_s), Qt::LeftButton);
    EXPECT_TRUE(menuGone());
    EXPECT_EQ(textOf(editor->state(), scenes[0]), u"The road was white. Teh snow lay deep.\n"_s);
    EXPECT_TRUE(raw(scenes[0]).hasFocus()) << "the author types on where they were";
    EXPECT_TRUE(editor->state().isDirty(scenes[0]));
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return flagged(scenes[0]) == QStringList{u"Teh"_s}; }));
    // The footnote's mark survived the edit beside it.
    EXPECT_TRUE(holdsSpellingMark(editor->state().controllerFor(scenes[0]).document(), "footnote"));

    // A secondary click on a word spelt right opens the editor's own menu only.
    QTest::mouseClick(raw(scenes[0]).viewport(), Qt::RightButton, {}, pointOf(scenes[0], u"deep"_s));
    ASSERT_TRUE(spinUntil([&] { return raw(scenes[0]).selectionOverlay() && raw(scenes[0]).selectionOverlay()->toolbarShown(); }));
    EXPECT_FALSE(host->findChild<QWidget *>(u"spellContextMenu"_s));
}

TEST_F(SpellingSurface, IgnoreAndLearnTakeTheUnderlineAway_OnlyALearnedWordOutlivesTheSession)
{
    openHost(std::nullopt);
    typeAtEnd(scenes[0], u" Zorgle met Quibbin."_s);
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return flagged(scenes[0]) == QStringList{u"Zorgle"_s, u"Quibbin"_s}; }));

    QWidget *menu = menuOver(scenes[0], u"Zorgle"_s);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(buttonReading(menu, u"Ignore"_s), Qt::LeftButton);
    EXPECT_TRUE(menuGone());
    ASSERT_TRUE(spinUntil([&] { return flagged(scenes[0]) == QStringList{u"Quibbin"_s}; }));   // at once, without typing
    menu = menuOver(scenes[0], u"Quibbin"_s);
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(buttonReading(menu, u"Learn"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return flagged(scenes[0]).isEmpty() && redIn(scenes[0]) == 0; }));
    EXPECT_EQ(textOf(editor->state(), scenes[0]), u"The road was white. Zorgle met Quibbin.\n"_s);

    // Both hold in another scene for the rest of the session.
    typeAtEnd(scenes[1], u" Zorgle and Quibbin."_s);
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return !checker(scenes[1]).isPending(); }));
    EXPECT_TRUE(flagged(scenes[1]).isEmpty());
    EXPECT_EQ(redIn(scenes[1]), 0);

    // After a restart the dictionary still knows the learned word; the ignored one is flagged again.
    DictionarySpellChecker restarted(container->read(wordListPathProvider), container->read(preferenceStoreProvider));
    const QString again = u"Zorgle met Quibbin."_s;
    const SpellRanges found = finish(restarted.check(again));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(again.mid(found[0].start, found[0].length), u"Zorgle"_s);
}

TEST_F(SpellingSurface, TheToolbarsSwitchHidesTheUnderlinesAndKeepsTheList)
{
    openHost(scenes[0]);
    typeAtEnd(scenes[0], u" A whte hrse."_s);
    pauseTyping();
    ASSERT_TRUE(spinUntil([&] { return redIn(scenes[0]) > 40; }));
    SpellcheckPanel *panel = openTool<SpellcheckPanel>(WritingTool::spellcheck);
    ASSERT_NE(panel, nullptr);
    QCheckBox *shown = panel->underlinesBox();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isChecked());
    press(shown);
    ASSERT_TRUE(spinUntil([&] { return redIn(scenes[0]) == 0; }));
    EXPECT_EQ(flagged(scenes[0]), (QStringList{u"whte"_s, u"hrse"_s}));
    EXPECT_TRUE(spinUntil([&] { return panel->cards().size() == 2; })) << "the panel lists what its own check found";
    // No underline, no spelling menu: the secondary click opens the editor's own.
    QTest::mouseClick(raw(scenes[0]).viewport(), Qt::RightButton, {}, pointOf(scenes[0], u"whte"_s));
    ASSERT_TRUE(spinUntil([&] { return raw(scenes[0]).selectionOverlay() && raw(scenes[0]).selectionOverlay()->toolbarShown(); }));
    EXPECT_FALSE(host->findChild<QWidget *>(u"spellContextMenu"_s));
    screenshot(u"spelling_underlines_hidden"_s);
    press(shown);
    ASSERT_TRUE(spinUntil([&] { return redIn(scenes[0]) > 40; }));
}

TEST_F(SpellingSurface, AFieldOutsideTheManuscriptChecksWithItsOwnChecker)
{
    // A note's or a blog post's field: no document editor, the manuscript's switch off.
    spellUnderlinesProvider.notifier(*container).setEnabled(false);
    auto field = std::make_unique<QWidget>();
    auto *column = new QVBoxLayout(field.get());
    richtext::RichController controller(std::make_shared<richtext::Document>(), clipboard);
    auto *text = new SpellCheckedRichEditor(*container, controller, richtext::RichEditorConfig(), nullptr, field.get());
    column->addWidget(text);
    field->resize(520, 160);
    field->show();
    QApplication::setActiveWindow(field.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(field.get()));
    QTest::mouseClick(text->rawEditor().viewport(), Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(spinUntil([&] { return text->rawEditor().hasFocus(); }));
    QTest::keyClicks(QApplication::focusWidget(), u"A whte horse"_s);
    ASSERT_NE(text->spellChecker(), nullptr);
    // Its own checker runs on the application's clock: the pause is waited for, not driven.
    ASSERT_TRUE(spinUntil([&] { return redPixels(text->grab().toImage()) > 20; }));
    EXPECT_TRUE(text->spellChecker()->underlinesEnabled());
    ASSERT_EQ(text->spellChecker()->misspelled().size(), 1);
    EXPECT_EQ(text->spellChecker()->wordFor(text->spellChecker()->misspelled().front()), u"whte"_s);
    field.reset();   // the editor and its checker go before the controller
}

TEST(CodeFace, TheStylesMonospacedFaceIsShippedAndLoaded)
{
    // Loaded at start-up by the test's main, as by the application's.
    EXPECT_TRUE(QFontDatabase::families().contains(kCodeFamily));
    EXPECT_TRUE(QFontDatabase::isFixedPitch(kCodeFamily));
    richtext::StyleTheme theme = richtext::StyleTheme::fromApplication();
    theme.applePlatform = false;
    EXPECT_EQ(richtext::DefaultStyles::getInstance(theme).inlineCode->style.family, kCodeFamily);
    EXPECT_EQ(QFontInfo(QFont(kCodeFamily)).family(), kCodeFamily);
}

} // namespace
} // namespace brevadine::app::testing
