// tests/manuscript/style_panel_test.cpp: "Style Check" beside the chapter's editor over the local
// server. The tiles' readings as a table (bands at their edges, rounding, the adverb and passive
// flags), where a tapped word or sentence lands (any letter case, inside a longer word, after a
// letter whose lower case is longer, sentences holding "…" and cut ones), then the panel driven
// from the keyboard: pills and sentences selecting their first occurrence, a report that stays as
// it was until refresh, an emptied scene, and a new scene's own report. It leaves pictures.
#include "app/writing_panels/style_panel.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// ---- the tiles

struct StyleTileCase
{
    const char *name;
    TextStats stats;
    // Compared as a whole array, so the order of the tiles is part of what is tested.
    std::array<StyleTile, 4> expected;
};

// Found by gtest through the type's namespace; it prints the row's name where a failure would
// otherwise dump the struct's bytes.
void PrintTo(const StyleTileCase &row, std::ostream *out)
{
    *out << row.name;
}

// Sets only the six figures these rows vary; everything else in the stats keeps its default.
TextStats styleFigures(double ease, double average, int words, int adverbs, int sentences, int passives)
{
    TextStats stats;
    stats.readingEase = ease;
    stats.avgSentenceLength = average;
    stats.wordCount = words;
    stats.adverbCount = adverbs;
    stats.sentenceCount = sentences;
    stats.passiveCount = passives;
    return stats;
}

// Builds the expected row. Only the adverb and passive tiles take a flag here, and only
// readability has a second text, its score. The average arrives already rounded and worded.
std::array<StyleTile, 4> styleRow(const QString &band, const QString &score, const QString &average, int adverbs, bool adverbFlag,
                                  int passives, bool passiveFlag)
{
    return {StyleTile{u"Readability"_s, band, score, false}, StyleTile{u"Avg sentence"_s, average, {}, false},
            StyleTile{u"Adverbs"_s, QString::number(adverbs), {}, adverbFlag},
            StyleTile{u"Passive"_s, QString::number(passives), {}, passiveFlag}};
}

class StyleTiles : public ::testing::TestWithParam<StyleTileCase> {};

TEST_P(StyleTiles, ReadTheFiguresWithTheirBandsAndFlags)
{
    EXPECT_EQ(styleTiles(GetParam().stats), GetParam().expected);
}

// The band follows the exact ease and the score its rounded value, so 79.6 reads "Easy" beside
// 80/100 and 29.9 "Very hard" beside 30/100. Adverbs are weighed against words: 4 in 100 and 2 in
// 50 pass, 5 in 100 is flagged. Passives are weighed against sentences: 2 in 8 pass, 3 in 8 and 1
// in 2 are flagged. With no words the flags must stay off.
INSTANTIATE_TEST_SUITE_P(Figures, StyleTiles, ::testing::Values(
    StyleTileCase{"ease_80_is_very_easy", styleFigures(80, 10, 100, 4, 8, 2),
                  styleRow(u"Very easy"_s, u"80/100"_s, u"10 words"_s, 4, false, 2, false)},
    StyleTileCase{"ease_just_under_80_is_easy_and_shows_rounded", styleFigures(79.6, 10, 100, 4, 8, 2),
                  styleRow(u"Easy"_s, u"80/100"_s, u"10 words"_s, 4, false, 2, false)},
    StyleTileCase{"ease_30_is_hard", styleFigures(30, 10, 100, 5, 8, 3),
                  styleRow(u"Hard"_s, u"30/100"_s, u"10 words"_s, 5, true, 3, true)},
    StyleTileCase{"ease_29_9_is_very_hard", styleFigures(29.9, 12.5, 100, 0, 8, 0),
                  styleRow(u"Very hard"_s, u"30/100"_s, u"13 words"_s, 0, false, 0, false)},
    StyleTileCase{"plain_and_fairly_hard", styleFigures(60, 24.4, 50, 2, 2, 1),
                  styleRow(u"Plain"_s, u"60/100"_s, u"24 words"_s, 2, false, 1, true)},
    StyleTileCase{"no_words_flags_nothing", styleFigures(0, 0, 0, 0, 1, 0),
                  styleRow(u"Very hard"_s, u"0/100"_s, u"0 words"_s, 0, false, 0, false)}),
    [](const auto &info) { return std::string(info.param.name); });

// The second argument tells the two kinds of pill apart: false for an adverb, true for an overused
// word.
TEST(StylePills, AnAdverbUsedOnceShowsNoCountAndOverusedWordsAlwaysDo)
{
    EXPECT_EQ(stylePillText(WordFrequency{u"slowly"_s, 1}, false), u"slowly"_s);
    EXPECT_EQ(stylePillText(WordFrequency{u"slowly"_s, 2}, false), u"slowly \u00D72"_s);
    EXPECT_EQ(stylePillText(WordFrequency{u"snow"_s, 4}, true), u"snow \u00D74"_s);
}

// ---- where a tap lands

struct StyleJumpCase
{
    const char *name;
    QString text;
    QString tapped;
    // Start and end offsets in UTF-16 units, the end lying just past the match; empty when there
    // is nothing to select.
    std::optional<TextMatch> expected;
};

void PrintTo(const StyleJumpCase &row, std::ostream *out)
{
    *out << row.name;
}

class StyleJumps : public ::testing::TestWithParam<StyleJumpCase> {};

TEST_P(StyleJumps, LandOnTheFirstOccurrenceInOffsetsOfTheText)
{
    EXPECT_EQ(styleJumpTarget(GetParam().text, GetParam().tapped), GetParam().expected);
}

// The first hit wins even inside another word: "Windmill" at 2 comes before the separate "wind" at
// 19. Searching a lower-cased copy would put the "wind" after "İİ" at 5 instead of 3. The cut
// sentence drops its last ellipsis but keeps the inner one, so 19 units match from 4 to 23. A tap
// that is blank once its ellipsis is dropped finds nothing.
INSTANTIATE_TEST_SUITE_P(Taps, StyleJumps, ::testing::Values(
    StyleJumpCase{"any_letter_case", u"The WIND, the wind"_s, u"wind"_s, TextMatch{4, 8}},
    StyleJumpCase{"inside_a_longer_word", u"A Windmill and the wind"_s, u"wind"_s, TextMatch{2, 6}},
    // "İ" lower-cases to two units: the match keeps the offsets of the text as it is.
    StyleJumpCase{"after_a_longer_lower_case", u"İİ wind"_s, u"wind"_s, TextMatch{3, 7}},
    StyleJumpCase{"a_sentence_holding_an_ellipsis", u"So. He waited\u2026 then the wind rose. End"_s,
                  u"He waited\u2026 then the wind rose"_s, TextMatch{4, 33}},
    StyleJumpCase{"a_cut_sentence_loses_only_its_last_ellipsis", u"So. He waited\u2026 then the wind rose. End"_s,
                  u"He waited\u2026 then the\u2026"_s, TextMatch{4, 23}},
    StyleJumpCase{"blank", u"wind"_s, u" \u2026"_s, std::nullopt},
    StyleJumpCase{"no_longer_there", u"calm"_s, u"wind"_s, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the panel

const QString kStyleUncut = u"We went up a hill\u2026 and we saw a lot of it as we sat on a log by the old mill and we did not go home till it got dark at ten"_s;
// At 198 characters this is past the 140 the panel shows, and the cut falls inside "harbour", so
// its jump has to match a broken word. The sentence above has 34 short words in only 123
// characters: long enough to be listed, short enough to be shown whole.
const QString kStyleCut = u"Then she waited\u2026 and the wind came over the hill slowly and the road was white under the moon and the lamps went out "
                          u"one by one along the harbour wall until nothing was left but the sound of the sea"_s;
// Built from the two constants above, which must stay defined before it in this file to be
// initialised first. "Snow" stands alone four times; "Snowfall" is not counted with it but is
// where the first jump lands.
const QString kStyleScene = u"İlse watched the Snowfall quietly. Snow covered the snow road, and snow filled the yard quietly. Snow again. "_s
                            + kStyleUncut + u". "_s + kStyleCut + u". The gate was closed. The boats were taken."_s;

class StyleOnServer : public WritingPanelHost
{
protected:
    StyleOnServer()
    {
        // Saved on the server before the app starts, so the app loads this text rather than having
        // to notice a change.
        finish(author->client->projects.saveSceneContent(scenes[0], deltaOf(kStyleScene), 90, 90, 500));
        startApp();
        // Keeps the preferences in a file of the fixture's own folder.
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        chapter = *chapterTitled(cachedTree(), u"Snow"_s);
    }
    // Opens the tool and waits for its first analysis, so tests can read the tiles and pills at
    // once. It uses EXPECT because a fatal assertion cannot return from a function with a result;
    // callers must check for null.
    StylePanel *openStyle()
    {
        StylePanel *panel = openTool<StylePanel>(WritingTool::style);
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(spinUntil([&] { return !panel->isAnalyzing(); }));
        }
        return panel;
    }
    // A missing start or length becomes -1, which no real selection equals, so "nothing selected"
    // fails a comparison plainly.
    std::pair<qsizetype, qsizetype> selected()
    {
        const SceneSelection selection = editor->state().getCurrentSelection();
        return {selection.start.value_or(-1), selection.length.value_or(-1)};
    }
    // Matches the whole shown text, count included, so a changed count also means no pill. It
    // records a failure and returns null when none fits.
    static QAbstractButton *pill(const QList<QAbstractButton *> &pills, const QString &text)
    {
        for (QAbstractButton *pill : pills)
            if (pill->text() == text)
                return pill;
        ADD_FAILURE() << "no pill " << text.toStdString();
        return nullptr;
    }
    static QStringList texts(const QList<QAbstractButton *> &buttons)
    {
        QStringList shown;
        for (const QAbstractButton *button : buttons)
            shown << button->text();
        return shown;
    }
};

TEST_F(StyleOnServer, PillsAndSentencesSelectTheirFirstOccurrenceInTheScene)
{
    openHost(scenes[0]);
    StylePanel *panel = openStyle();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->refreshButton(), nullptr);
    EXPECT_EQ(panel->refreshButton()->toolTip(), u"Re-analyze scene"_s);
    QStringList labels;
    for (const StyleMetricTile *tile : panel->tiles())
        labels << tile->tile().label;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(labels, (QStringList{u"Readability"_s, u"Avg sentence"_s, u"Adverbs"_s, u"Passive"_s}));
    // Three passives in seven sentences is flagged; three adverbs in about a hundred words is not.
    EXPECT_EQ(panel->tiles()[3]->tile(), (StyleTile{u"Passive"_s, u"3"_s, {}, true}));
    EXPECT_EQ(panel->tiles()[2]->tile(), (StyleTile{u"Adverbs"_s, u"3"_s, {}, false}));
    EXPECT_EQ(texts(panel->overusedPills()), QStringList{u"snow \u00D74"_s});
    EXPECT_EQ(texts(panel->adverbPills()), (QStringList{u"quietly \u00D72"_s, u"slowly"_s}));
    // The panel shows the first 140 characters and an ellipsis; the quotation marks around them
    // are part of the button's text.
    const QString shownCut = kStyleCut.left(140) + u"\u2026"_s;
    EXPECT_EQ(texts(panel->longSentences()), (QStringList{u"\u201C"_s + kStyleUncut + u"\u201D"_s, u"\u201C"_s + shownCut + u"\u201D"_s}));
    screenshot(u"style_panel"_s);

    // "snow" first stands, capitalised, inside "Snowfall", after the "İ" whose lower case is longer.
    QAbstractButton *snow = pill(panel->overusedPills(), u"snow \u00D74"_s);
    press(snow);
    // "İlse watched the " takes 17 units. An offset taken from the lower-cased text would be 18,
    // one too far.
    EXPECT_EQ(selected(), (std::pair<qsizetype, qsizetype>{17, 4}));
    EXPECT_EQ(editor->state().getCurrentSelection().text, u"Snow"_s);
    press(snow, Qt::Key_Return);   // again: the same, first one
    EXPECT_EQ(selected(), (std::pair<qsizetype, qsizetype>{17, 4}));
    press(pill(panel->adverbPills(), u"slowly"_s));
    // The adverb's pill has no count, because the word is used once.
    EXPECT_EQ(selected(), (std::pair<qsizetype, qsizetype>{kStyleScene.indexOf(u"slowly"_s), 6}));
    screenshot(u"style_panel_jump"_s);

    press(panel->longSentences()[0], Qt::Key_Return);
    // This sentence has an ellipsis of its own in the middle; the selection must run past it to
    // the sentence's end.
    EXPECT_EQ(selected(), (std::pair<qsizetype, qsizetype>{kStyleScene.indexOf(kStyleUncut), kStyleUncut.size()}));
    press(panel->longSentences()[1]);
    // Only the shown part is selected, 140 units without the added ellipsis, not the whole
    // sentence.
    EXPECT_EQ(selected(), (std::pair<qsizetype, qsizetype>{kStyleScene.indexOf(kStyleCut), 140}));
}

TEST_F(StyleOnServer, TheReportStaysUntilRefreshAndAnEmptiedSceneThenSaysSo)
{
    openHost(scenes[0]);
    {
        // Before the first frame the panel waits with its ring.
        StylePanel waiting(ToolbarLook::read(*container), ToolPanelInputs{.editorRef = ref});
        // The panel stands alone, outside the toolbar, so it needs a size before its picture is
        // taken.
        waiting.resize(320, 400);
        EXPECT_TRUE(waiting.isAnalyzing());
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(u"."_s);
        EXPECT_TRUE(waiting.grab().save(dir.filePath(u"style_panel_waiting.png"_s)));
        // Lets the analysis finish before the block ends and destroys this panel.
        EXPECT_TRUE(spinUntil([&] { return !waiting.isAnalyzing(); }));
    }
    StylePanel *panel = openStyle();
    ASSERT_NE(panel, nullptr);
    // Taken before the scene is emptied and pressed afterwards; the pointer stays good only while
    // the report and its pills are not rebuilt.
    QAbstractButton *snow = pill(panel->overusedPills(), u"snow \u00D74"_s);

    // The author empties the scene: the report stays as it was measured.
    richtext::RichRawEditor &raw = editor->sceneEditor(scenes[0])->rawEditor();
    // Real key events select and delete the text, so the change takes the same way as an author's
    // typing.
    raw.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&raw, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&raw, Qt::Key_Backspace);
    // An emptied document still holds its final break.
    ASSERT_EQ(textOf(editor->state(), scenes[0]), u"\n"_s);
    EXPECT_EQ(texts(panel->overusedPills()), QStringList{u"snow \u00D74"_s});
    // Its word is gone: the tap selects nothing.
    press(snow);
    EXPECT_EQ(editor->state().getCurrentSelection().start, std::nullopt);

    press(panel->refreshButton(), Qt::Key_Return);
    // Read straight after the key press without waiting, so refreshing an empty scene has to show
    // its message at once.
    EXPECT_EQ(panel->message(), u"Write something in this scene to see style stats."_s);
    // The message replaces the whole report, its refresh button and tiles included. Pointers taken
    // from the old report must not be used from here on.
    EXPECT_EQ(panel->refreshButton(), nullptr);
    EXPECT_TRUE(panel->tiles().isEmpty());
    screenshot(u"style_panel_empty"_s);
}

// Opens the whole chapter, then moves to its second scene and expects a new panel object, not the
// first one filled again.
TEST_F(StyleOnServer, AnotherSceneGetsAPanelOfItsOwn)
{
    openHost(std::nullopt);   // the whole chapter
    StylePanel *first = openStyle();
    ASSERT_NE(first, nullptr);
    // With the whole chapter open, the report is still that of one scene: the count matches the
    // first scene's text alone.
    EXPECT_EQ(first->stats()->wordCount, TextStats::analyze(kStyleScene).wordCount);
    // Turns null once the first panel is destroyed, so a new panel that happens to get the same
    // address is not taken for the old one.
    const QPointer<StylePanel> old(first);
    editor->state().selectAndScrollToAnchor(0, 0, scenes[1]);   // the author moves into that scene
    ASSERT_TRUE(spinUntil([&] { return editor->state().focusedSceneId() == scenes[1]; }));
    // Hands the toolbar the new scene; the lines above only move the editor's focus.
    showScene(scenes[1]);
    StylePanel *second = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // Looked up again at each try, because the panel is replaced while the test waits. The
        // cast gives null for no panel or one of another type.
        second = qobject_cast<StylePanel *>(toolbar->toolPanel()->panel());
        return second && second != old && !second->isAnalyzing();
    }));
    EXPECT_EQ(second->stats()->wordCount, 4);   // "Wind came at noon."
    EXPECT_TRUE(second->overusedPills().isEmpty());
}

} // namespace
} // namespace brevadine::app::testing
