// tests/dialogs/screenplay_dialogs_test.cpp: the new screenplay, season and episode dialogs: the
// trimmed texts they send, their messages inside the dialog, and the records they hand back.
#include "app/dialogs/screenplay_dialogs.h"
#include "tests/dialogs/dialog_fixture.h"

namespace brevadine::app::testing {
namespace {

// Each test opens a dialog into an outcome, works it by key press or click, then compares the
// record in that outcome with what the server stored. The helpers look up widgets in whichever
// dialog the fixture's dialog() gives at the moment of the call, so they belong between opening a
// dialog and its closing. Tests that need a failing request stop the server after the dialog is
// open or after their last successful read, because nothing can be fetched from it afterwards. The
// project id is read once per test, while the server still runs.
class ScreenplayDialogs : public DialogFixture
{
protected:
    // Asks through the author's client, not through a provider of the container, so the list is
    // what the server holds and not a state the dialog may have touched.
    RecordList<ScreenplaySeason> serverSeasons() { return finish(author->client->screenplay.listSeasons(projectId)); }
    // A hidden label counts as no message, even if it still holds a text. isVisible() is also
    // false while the dialog itself is hidden, so the dialog must be on screen for the result to
    // mean anything.
    QString errorLine()
    {
        auto *line = dialog()->findChild<QLabel *>(QStringLiteral("errorLine"));
        return line->isVisible() ? line->text() : QString();
    }
    QAbstractButton *createButton(const char *name) { return dialog()->findChild<QAbstractButton *>(QString::fromLatin1(name)); }

    // The initialiser runs after the DialogFixture part is constructed, which serverTree() relies
    // on.
    Uuid projectId = serverTree()->id;
};

TEST_F(ScreenplayDialogs, AScreenplayIsCreatedUnderItsTrimmedTitle)
{
    const auto outcome = open(NewScreenplayDialog::show(*container, &window, projectId));
    EXPECT_EQ(QApplication::focusWidget(), field("screenplay-title"));
    pressEnter(field("screenplay-title"));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter a screenplay title."));
    screenshot(QStringLiteral("new_screenplay_dialog_empty"));
    // Two spaces before and one after must go, while the space inside stays: "  Heat Wave "
    // becomes "Heat Wave".
    QTest::keyClicks(field("screenplay-title"), QStringLiteral("  Heat Wave "));
    screenshot(QStringLiteral("new_screenplay_dialog"));
    pressEnter(field("screenplay-title"));
    const std::optional<ScreenplayDocument> made = resultOf(outcome);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->title, QStringLiteral("Heat Wave"));
    // The returned record could be right while the stored one is not, so the document is fetched
    // again by its id.
    EXPECT_EQ(finish(author->client->screenplay.getDocument(made->id)).title, QStringLiteral("Heat Wave"));
}

TEST_F(ScreenplayDialogs, AFailedScreenplayIsToldInTheDialogWhileBusyDisablesEverything)
{
    const auto outcome = open(NewScreenplayDialog::show(*container, &window, projectId));
    QTest::keyClicks(field("screenplay-title"), QStringLiteral("Lost"));
    stopServer();
    click(createButton("create-screenplay"));
    // The busy checks follow the click directly, with no spinUntil between them: once the failure
    // arrives, the label is "Create" again and the controls are back.
    EXPECT_EQ(createButton("create-screenplay")->text(), QStringLiteral("Creating…"));
    EXPECT_FALSE(createButton("create-screenplay")->isEnabled());
    EXPECT_FALSE(field("screenplay-title")->isEnabled());
    EXPECT_FALSE(button(QStringLiteral("Cancel"))->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_TRUE(errorLine().startsWith(QStringLiteral("Could not create screenplay: "))) << errorLine().toStdString();
    EXPECT_EQ(createButton("create-screenplay")->text(), QStringLiteral("Create"));
    // The typed title has to survive the failure, so that the author can try again without
    // retyping it.
    EXPECT_EQ(field("screenplay-title")->text(), QStringLiteral("Lost"));
    screenshot(QStringLiteral("new_screenplay_dialog_error"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(ScreenplayDialogs, ASeasonTakesTheOpenersSortOrderAndTellsUnderItsField)
{
    const auto outcome = open(NewSeasonDialog::show(*container, &window, projectId, 3));
    pressEnter(field("season-name"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Enter a season name.")});
    EXPECT_EQ(errorLine(), QString());   // no separate line
    screenshot(QStringLiteral("new_season_dialog_empty"));
    QTest::keyClicks(field("season-name"), QStringLiteral(" Season Four "));
    screenshot(QStringLiteral("new_season_dialog"));
    click(createButton("create-season"));
    const std::optional<ScreenplaySeason> season = resultOf(outcome);
    ASSERT_TRUE(season);
    EXPECT_EQ(season->name, QStringLiteral("Season Four"));
    const RecordList<ScreenplaySeason> stored = serverSeasons();
    ASSERT_EQ(stored.size(), 1u);
    // This is the project's one season, so an order worked out from the number of existing seasons
    // would be 0; the 3 can come only from the opener.
    EXPECT_EQ(stored.front().sortOrder, 3);

    stopServer();
    const auto failed = open(NewSeasonDialog::show(*container, &window, projectId, 0));
    QTest::keyClicks(field("season-name"), QStringLiteral("Pilot Season"));
    pressEnter(field("season-name"));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().startsWith(QStringLiteral("Could not create season: "))) << messages().front().toStdString();
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(failed), std::nullopt);
}

TEST_F(ScreenplayDialogs, AnEpisodeNeedsCodeAndTitleAndOnlyEnterInTheTitleCreatesIt)
{
    const ScreenplaySeason season = finish(author->client->screenplay.createSeason(projectId, QStringLiteral("One"), 0, Timestamp::now()));
    const auto outcome = open(NewEpisodeDialog::show(*container, &window, projectId, season.id, 0));
    EXPECT_EQ(QApplication::focusWidget(), field("episode-code"));
    QTest::keyClicks(field("episode-code"), QStringLiteral(" 101 "));
    pressEnter(field("episode-code"));   // nothing of its own
    EXPECT_EQ(errorLine(), QString());
    EXPECT_FALSE(outcome->done);
    // First half of the check: the code is filled and the title empty. The steps below turn that
    // round, emptying the code and typing a title, and expect the same message.
    click(createButton("create-episode"));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter an episode code and title."));
    field("episode-code")->setFocus();
    field("episode-code")->selectAll();
    QTest::keyClick(field("episode-code"), Qt::Key_Backspace);
    typeInto(field("episode-title"), QStringLiteral("Pilot"));
    pressEnter(field("episode-title"));
    EXPECT_EQ(errorLine(), QStringLiteral("Enter an episode code and title."));
    screenshot(QStringLiteral("new_episode_dialog_refused"));
    typeInto(field("episode-code"), QStringLiteral(" 101 "));
    typeInto(field("episode-title"), QStringLiteral("  Pilot "));
    screenshot(QStringLiteral("new_episode_dialog"));
    pressEnter(field("episode-title"));
    const std::optional<ScreenplayDocument> script = resultOf(outcome);
    ASSERT_TRUE(script);
    // The dialog hands back the script document, not the episode, so code and title are read from
    // the season's board, and the document is then tied to that episode by its id.
    const RecordList<ScreenplayEpisode> episodes = finish(author->client->screenplay.getSeasonBoard(season.id));
    ASSERT_EQ(episodes.size(), 1u);
    EXPECT_EQ(episodes.front().code, QStringLiteral("101"));
    EXPECT_EQ(episodes.front().title, QStringLiteral("Pilot"));
    EXPECT_EQ(script->episodeId, std::optional(episodes.front().id));
}

} // namespace
} // namespace brevadine::app::testing
