// tests/manuscript/search_panel_test.cpp: finding a text across the manuscript. The matcher on its
// own (overlaps, letter case, texts whose lower case is longer, snippets, labels, stored content),
// then the panel beside a real editor against the local server, driven from the keyboard: typing,
// the case toggle, the count, next and previous around the ends, and jumps in the edited scene and
// in another one. The panel leaves a picture.
#include "app/writing_panels/search_panel.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/support/qt_printers.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// ---- the matcher

struct MatchCase
{
    const char *name;
    QString text;
    QString query;
    bool caseSensitive;
    QList<TextMatch> expected;
};

void PrintTo(const MatchCase &row, std::ostream *out)
{
    *out << row.name;
}

class TextMatches : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TextMatches, FindEveryOccurrenceOnceAtItsPlaceInTheOriginalText)
{
    const MatchCase &row = GetParam();
    EXPECT_EQ(findTextMatches(row.text, row.query, row.caseSensitive), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextMatches, ::testing::Values(
    MatchCase{"equal_letters_do_not_overlap", u"aaaa"_s, u"aa"_s, false, {{0, 2}, {2, 4}}},
    MatchCase{"any_case_when_off", u"wind Wind WIND wInD"_s, u"WIND"_s, false, {{0, 4}, {5, 9}, {10, 14}, {15, 19}}},
    MatchCase{"same_case_when_on", u"wind Wind WIND"_s, u"Wind"_s, true, {{5, 9}}},
    MatchCase{"empty_query", u"wind"_s, QString(), false, {}},
    MatchCase{"spaces_are_searched", u"a wind, wind"_s, u" wind"_s, false, {{1, 6}, {7, 12}}},
    // "İ" lower-cases to two units: what follows it keeps its own offsets.
    MatchCase{"longer_lower_case_before", u"İİ wind"_s, u"wind"_s, false, {{3, 7}}},
    MatchCase{"longer_lower_case_matched", u"the İnn"_s, u"İNN"_s, false, {{4, 7}}},
    MatchCase{"dotted_capital_is_not_a_plain_i", u"the İnn"_s, u"inn"_s, false, {}},
    MatchCase{"query_in_capitals_with_longer_lower_case", u"istanbul İstanbul"_s, u"İSTANBUL"_s, false, {{9, 17}}},
    MatchCase{"ellipsis_in_the_sentence", u"Wait\u2026 then the wind. Wait\u2026"_s, u"wait\u2026 then"_s, false, {{0, 10}}},
    MatchCase{"ellipsis_alone", u"So\u2026 and so\u2026"_s, u"\u2026"_s, true, {{2, 3}, {10, 11}}},
    MatchCase{"letters_beyond_the_basic_plane", u"\U0001D400 wind \U0001D400"_s, u"WIND"_s, false, {{3, 7}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MatchSnippets, ContextIsCutWithEllipsesAndLineBreaksShowAsSpaces)
{
    const QString longText = QString(60, u'x') + u"wind"_s + QString(60, u'y');
    const MatchSnippet middle = matchSnippet(longText, {60, 64});
    EXPECT_EQ(middle.before, u"\u2026"_s + QString(45, u'x'));
    EXPECT_EQ(middle.match, u"wind"_s);
    EXPECT_EQ(middle.after, QString(45, u'y') + u"\u2026"_s);

    const MatchSnippet edges = matchSnippet(u"wind at the start\r\nand the end"_s, {0, 4});
    EXPECT_EQ(edges.before, QString());
    EXPECT_EQ(edges.after, u" at the start and the end"_s);

    const MatchSnippet across = matchSnippet(u"the road\nran on"_s, {4, 12});
    EXPECT_EQ(across.match, u"road ran"_s);
}

TEST(MatchLabels, NameTheChapterAndTheSceneOrItsNumber)
{
    EXPECT_EQ(matchLabel(u"Snow"_s, u"The road"_s, 1), u"Snow \u00B7 The road"_s);
    EXPECT_EQ(matchLabel(u"Snow"_s, QString(), 3), u"Snow \u00B7 Scene 3"_s);
}

TEST(StoredContentText, ReadsTheTextInsertsOfADeltaAndNothingElse)
{
    EXPECT_EQ(storedContentPlainText(uR"([{"insert":"One "},{"insert":{"image":"a.png"}},{"insert":"two\n"}])"_s), u"One two\n"_s);
    for (const std::optional<QString> &unreadable : {std::optional<QString>(), std::optional(QString()), std::optional(u"plain words"_s),
                                                     std::optional(uR"({"insert":"x"})"_s), std::optional(u"[1, 2"_s)})
        EXPECT_EQ(storedContentPlainText(unreadable), QString()) << unreadable.value_or(u"<none>"_s).toStdString();
}

// ---- the panel

class SearchOnServer : public WritingPanelHost
{
protected:
    SearchOnServer()
    {
        // A second chapter whose scene has "İ" before the word.
        const Chapter made = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = u"Thaw"_s, .skipInitialScene = true}));
        const Scene untitled = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = made.id, .name = u"Turn"_s}));
        finish(author->client->projects.saveSceneContent(untitled.id, deltaOf(u"İİ the wind turned.\nThe WIND fell."_s), 6, 6, 30));
        otherScene = untitled.id;
        startApp();
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        chapter = *chapterTitled(cachedTree(), u"Snow"_s);
    }
    SearchPanel *openSearch()
    {
        SearchPanel *panel = openTool<SearchPanel>(WritingTool::search);
        EXPECT_NE(panel, nullptr);
        if (panel) {
            EXPECT_TRUE(spinUntil([&] { return panel->isIndexed(); }));
        }
        return panel;
    }
    static QStringList labels(const SearchPanel &panel)
    {
        QStringList shown;
        for (const SearchResultCard *card : panel.resultCards())
            shown << card->label();
        return shown;
    }
    SceneSelection selection() { return editor->state().getCurrentSelection(); }

    Uuid otherScene;
};

TEST_F(SearchOnServer, TypedQueriesListEveryMatchAndTheCaseToggleNarrowsThem)
{
    openHost(scenes[1]);
    SearchPanel *panel = openSearch();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->countText(), QString());
    EXPECT_EQ(panel->findChild<QLabel *>(u"panelMessage"_s)->text(), u"Search across all scenes in your manuscript"_s);

    typeInto(panel->queryField(), u"wind"_s);
    EXPECT_EQ(panel->countText(), u"1 of 3"_s);
    EXPECT_EQ(labels(*panel), (QStringList{u"Snow \u00B7 Wind came"_s, u"Thaw \u00B7 Turn"_s, u"Thaw \u00B7 Turn"_s}));
    // That scene starts with two "İ": the match keeps its offsets in the text as it is.
    const SearchResultCard *second = panel->resultCards()[1];
    EXPECT_EQ(second->snippetText(), u"İİ the wind turned. The WIND fell.\n"_s.replace(u'\n', u' '));
    EXPECT_EQ(panel->matches()[1].range, (TextMatch{7, 11}));
    EXPECT_TRUE(panel->resultCards()[0]->isSelected());
    screenshot(u"search_panel"_s);

    press(panel->caseToggle());
    EXPECT_TRUE(panel->caseToggle()->isChecked());
    EXPECT_EQ(panel->countText(), u"1 of 1"_s);
    EXPECT_EQ(labels(*panel), (QStringList{u"Thaw \u00B7 Turn"_s}));

    panel->queryField()->selectAll();
    typeInto(panel->queryField(), u"no such word"_s);
    EXPECT_EQ(panel->countText(), u"No results"_s);
    EXPECT_FALSE(panel->nextButton()->isEnabled());
    EXPECT_EQ(panel->findChild<QLabel *>(u"panelMessage"_s)->text(), u"No matches found"_s);

    // The clear button empties the field and leaves the focus in it.
    QAction *clear = nullptr;
    for (QAction *action : panel->queryField()->actions())
        if (action->toolTip() == u"Clear"_s)
            clear = action;
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(panel->queryField()->text(), QString());
    EXPECT_TRUE(panel->queryField()->hasFocus());
    EXPECT_TRUE(panel->resultCards().isEmpty());
}

TEST_F(SearchOnServer, NextAndPreviousWrapAroundAndJumpInTheEditedScene)
{
    openHost(scenes[1]);
    SearchPanel *panel = openSearch();
    ASSERT_NE(panel, nullptr);
    typeInto(panel->queryField(), u"n"_s);   // "Wind came at noon." holds three
    const qsizetype total = qsizetype(panel->matches().size());
    ASSERT_GT(total, 3);

    press(panel->previousButton());   // from the first to the last
    EXPECT_EQ(panel->currentIndex(), total - 1);
    EXPECT_EQ(panel->countText(), u"%1 of %2"_s.arg(total).arg(total));
    press(panel->nextButton());
    EXPECT_EQ(panel->currentIndex(), 0);
    // The first match lies in the edited scene: it is selected there at once.
    const SceneSelection first = selection();
    EXPECT_EQ(first.start, 2);
    EXPECT_EQ(first.length, 1);

    // Enter on a card jumps to it; the caret moved in the field makes the first current again.
    SearchResultCard *third = panel->resultCards()[2];
    press(third, Qt::Key_Return);
    EXPECT_EQ(panel->currentIndex(), 2);
    EXPECT_EQ(selection().start, panel->matches()[2].range.start);
    panel->queryField()->setFocus();
    QTest::keyClick(panel->queryField(), Qt::Key_Home);
    EXPECT_EQ(panel->currentIndex(), 0);
}

TEST_F(SearchOnServer, TheEditedSceneIsSearchedLiveAndAJumpElsewhereWaitsForThatScene)
{
    openHost(scenes[0]);
    SearchPanel *panel = openSearch();
    ASSERT_NE(panel, nullptr);
    // Words typed after the index was built are found in the edited scene only.
    type(editor->state(), scenes[0], u" A heron."_s);
    typeInto(panel->queryField(), u"heron"_s);
    ASSERT_EQ(panel->countText(), u"1 of 1"_s);
    EXPECT_EQ(panel->matches()[0].range, (TextMatch{22, 27}));

    panel->queryField()->selectAll();
    typeInto(panel->queryField(), u"turned"_s);
    ASSERT_EQ(panel->countText(), u"1 of 1"_s);
    const SceneSelection before = selection();
    press(panel->resultCards()[0], Qt::Key_Space);
    // The match lies in a scene this editor does not show: nothing moves here.
    EXPECT_EQ(selection().start, before.start);
    EXPECT_EQ(selection().length, before.length);
}

} // namespace
} // namespace brevadine::app::testing
