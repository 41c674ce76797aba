// tests/dialogs/season_episode_editors_test.cpp: renaming a season and editing an episode against
// the local server: the checks on save, the busy guard and the messages shown in the dialog.
#include "app/dialogs/edit_episode_dialog.h"
#include "app/dialogs/edit_season_dialog.h"
#include "app/state/screenplay_actions.h"
#include "app/state/screenplay_state.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

// The constructor puts one season, "One", holding one episode, "101 Pilot", on the server, and
// each test edits these through a dialog. What was saved is checked twice: in the record the
// dialog returns, and in a list fetched anew by seasons(), on which episode() builds. Both need a
// running server, so the test that stops it reads nothing through them afterwards. The season
// member keeps its values from before the edit and serves as the dialogs' input, not as the
// current state.
class SeasonEpisodeEditors : public DialogFixture
{
protected:
    SeasonEpisodeEditors()
    {
        projectId = serverTree()->id;
        // The season has to be finished first, because the episode is created under its id.
        season = finish(ScreenplayActions::createSeason(*container, QStringLiteral("One"), projectId, 0));
        finish(ScreenplayActions::createEpisodeDocument(*container, QStringLiteral("101"), projectId, season.id, 0, QStringLiteral("Pilot")));
    }
    RecordList<ScreenplaySeason> seasons()
    {
        // Without the invalidation the provider could answer with the list it loaded before the
        // edit, and the checks after saving would compare old values.
        container->invalidate(screenplaySeasonsProvider(std::optional(projectId)));
        return finish(futureOf(*container, screenplaySeasonsProvider(std::optional(projectId))));
    }
    // Relies on the constructor's single season and single episode: it takes the first of each,
    // and a season without loaded episodes would leave nothing to dereference.
    ScreenplayEpisode episode() { return seasons().front().episodes->front(); }
    QLabel *error() { return field<QLabel>("errorText"); }

    Uuid projectId;
    ScreenplaySeason season;
};

TEST_F(SeasonEpisodeEditors, ASeasonIsRenamedOnceAndAnEmptyNameIsRefused)
{
    const auto outcome = open(EditSeasonDialog::show(*container, &window, projectId, season));
    EXPECT_EQ(QApplication::focusWidget(), field("nameField"));
    // Three spaces are not an empty field, but they trim to an empty name, so the refusal shows
    // that the check runs on the trimmed text.
    typeInto(field("nameField"), QStringLiteral("   "));
    pressEnter(field("nameField"));
    EXPECT_EQ(error()->text(), QStringLiteral("Enter a season name."));
    EXPECT_FALSE(outcome->done);
    typeInto(field("nameField"), QStringLiteral(" First Season "));
    screenshot(QStringLiteral("edit_season_dialog"));
    pressEnter(field("nameField"));
    // Must stand right after Enter: once resultOf() has let the save complete, there is no busy
    // state left to observe.
    ASSERT_TRUE(dialog()->isBusy());
    EXPECT_FALSE(button(QStringLiteral("Saving…"))->isEnabled());
    pressEnter(field("nameField"));   // busy: nothing more is sent
    const std::optional<ScreenplaySeason> saved = resultOf(outcome);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, QStringLiteral("First Season"));
    EXPECT_EQ(seasons().front().name, QStringLiteral("First Season"));
}

TEST_F(SeasonEpisodeEditors, AnUnchangedNameIsStillSentAndAServerErrorStaysInTheDialog)
{
    const auto unchanged = open(EditSeasonDialog::show(*container, &window, projectId, season));
    click(button(QStringLiteral("Save")));
    // Nothing was edited, yet the outcome holds a season and not nullopt, which is what tells a
    // save from a cancel.
    EXPECT_EQ(resultOf(unchanged)->name, QStringLiteral("One"));

    stopServer();
    const auto failing = open(EditSeasonDialog::show(*container, &window, projectId, season));
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return !dialog()->isBusy(); }));
    EXPECT_FALSE(error()->text().isEmpty());
    // The exact wording depends on the failure, so the test fixes just its form: some text,
    // without a leading "Error", and no notice besides it.
    EXPECT_FALSE(error()->text().startsWith(QStringLiteral("Error")));
    EXPECT_EQ(notice(), QString());
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(failing), std::nullopt);
}

TEST_F(SeasonEpisodeEditors, AnEpisodeSendsAllItsFieldsTrimmed)
{
    const ScreenplayEpisode before = episode();
    EXPECT_FALSE(before.logline);
    const auto outcome = open(EditEpisodeDialog::show(*container, &window, projectId, before));
    EXPECT_EQ(field("loglineField")->text(), QString());
    auto *status = field<QComboBox>("statusField");
    EXPECT_EQ(status->currentText(), QStringLiteral("draft"));
    EXPECT_EQ(status->count(), 3);
    typeInto(field("titleField"), QStringLiteral("  "));
    click(button(QStringLiteral("Save")));
    // The code still holds "101", so a blank title alone is enough for the refusal.
    EXPECT_EQ(error()->text(), QStringLiteral("Episode code and title are required."));
    typeInto(field("titleField"), QStringLiteral(" The Pilot "));
    typeInto(field("loglineField"), QStringLiteral(" It begins. "));
    auto *story = field<QPlainTextEdit>("storyNotesField");
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Act one"));
    // Return in this editor starts a new line and does not press Save. The inner line break is
    // kept and the space after "Act two" is trimmed, giving "Act one\nAct two".
    QTest::keyClick(story, Qt::Key_Return);
    QTest::keyClicks(story, QStringLiteral("Act two "));
    status->setFocus();
    QTest::keyClick(status, Qt::Key_Down);
    QTest::keyClick(status, Qt::Key_Down);
    EXPECT_EQ(status->currentText(), QStringLiteral("locked"));
    screenshot(QStringLiteral("edit_episode_dialog"));
    click(button(QStringLiteral("Save")));
    const std::optional<ScreenplayEpisode> saved = resultOf(outcome);
    ASSERT_TRUE(saved);
    const ScreenplayEpisode stored = episode();
    EXPECT_EQ(stored.title, QStringLiteral("The Pilot"));
    EXPECT_EQ(stored.code, QStringLiteral("101"));
    EXPECT_EQ(stored.status, QStringLiteral("locked"));
    EXPECT_EQ(stored.logline, std::optional(QStringLiteral("It begins.")));
    EXPECT_EQ(stored.storyNotes, std::optional(QStringLiteral("Act one\nAct two")));
    // Nothing was typed here, so a missing value and an empty string are both accepted.
    EXPECT_EQ(stored.productionNotes.value_or(QString()), QString());
}

} // namespace
} // namespace brevadine::app::testing
