// tests/dialogs/timeline_dialogs_test.cpp: the new-timeline, timeline-settings, lane and event
// dialogs driven with the keyboard and the mouse; what they return is stored on the local server
// the way the workspace and the timeline editor store it.
#include "app/dialogs/edit_timeline_event_dialog.h"
#include "app/dialogs/edit_timeline_lane_dialog.h"
#include "app/dialogs/edit_timeline_settings_dialog.h"
#include "app/dialogs/new_timeline_dialog.h"
#include "app/dialogs/searchable_checklist.h"
#include "app/dialogs/timeline_fields.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_main_row.h"
#include "app/state/timeline_state.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Opens each dialog over the fixture's window, drives its fields with key and mouse events, and
// reads the answer through the outcome that open returns. Several answers then go on through
// TimelineActions and are read back with storedTimeline, so a value is checked after the round
// trip to the server as well as in the dialog. Date and time pickers are windows of their own: a
// helper clicks the field, finds the visible picker and answers it with Enter before the test goes
// on. The constructor sets up the preference file and the project id that the tests share.
class TimelineDialogs : public DialogFixture
{
protected:
    TimelineDialogs()
    {
        // The members are already built when this body runs, so the folder exists. With the store
        // kept in it, a switch saved by one test can't reach another test or the user's own
        // settings.
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(preferencesFolder.filePath(QStringLiteral("prefs.ini"))));
        projectId = serverTree()->id;
    }

    // Gives the timeline as the server holds it now, which is what the tests compare after a
    // write.
    Timeline storedTimeline(const Uuid &id)
    {
        // Without this the provider could answer with a list it loaded before the write under
        // test.
        container->invalidate(timelinesProvider(projectId));
        for (const Timeline &timeline : finish(futureOf(*container, timelinesProvider(projectId))))
            if (timeline.id == id)
                return timeline;
        // The ASSERT macros need a void function, so this records the failure and returns an empty
        // Timeline; the caller's own checks still run against it.
        ADD_FAILURE() << "no timeline " << id.toString().toStdString();
        return {};
    }
    // Stores a timeline with the given bounds and returns what addTimeline answered, whose id the
    // tests use for events, lanes and later reads.
    Timeline numericTimeline(double first, double last)
    {
        const Timeline made{.projectId = projectId, .name = QStringLiteral("Ages"), .coordinateMode = TimelineCoordinateMode::numeric,
                            .startValue = first, .endValue = last, .createdAt = Timestamp::now()};
        return finish(TimelineActions::addTimeline(*container, projectId, made));
    }
    // The picker window opened by the last tap, answered with Enter. The one answered before it
    // stands hidden until its deferred deletion, which a test's own waits do not run: the open
    // one is the visible one.
    QDialog *picker(const char *name)
    {
        QDialog *shown = nullptr;
        // The picker need not be visible when the click returns, so the search is repeated until
        // one is or spinUntil gives up.
        EXPECT_TRUE(spinUntil([&] {
            for (QDialog *each : dialog()->findChildren<QDialog *>(QString::fromLatin1(name)))
                if (each->isVisible())
                    shown = each;
            return shown != nullptr;
        })) << "no open " << name;
        // Null after a failed wait, with the failure already recorded. Callers assert on it before
        // they use the window.
        return shown;
    }
    // Has to return void for the ASSERT macros. A failed ASSERT leaves only this helper, and the
    // calling test goes on with its next line.
    void pickDateWithKeys(QPushButton *field, std::initializer_list<Qt::Key> keys)
    {
        click(field);
        QDialog *window = picker("timelineDatePicker");
        ASSERT_NE(window, nullptr);
        // The calendar's grid takes the keys: arrows move the day, Enter picks it.
        auto *grid = window->findChild<QCalendarWidget *>()->findChild<QTableView *>();
        ASSERT_NE(grid, nullptr);
        for (const Qt::Key key : keys)
            QTest::keyClick(grid, key);
        QTest::keyClick(grid, Qt::Key_Return);
        // Runs what the Enter left in the event queue, so that the caller reads the field after
        // the pick has been taken.
        QApplication::processEvents();
    }
    void pickTime(QPushButton *field, QTime time)
    {
        click(field);
        QDialog *window = picker("timelineTimePicker");
        ASSERT_NE(window, nullptr);
        auto *editor = window->findChild<QTimeEdit *>();
        // Set directly, not typed, so the result doesn't hang on the display format or on which
        // section of the editor the cursor is in.
        editor->setTime(time);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // QTemporaryDir removes the folder when the fixture is destroyed, so the preferences last for
    // one test.
    QTemporaryDir preferencesFolder;
    Uuid projectId;
};

TEST_F(TimelineDialogs, CreatingAtOnceGivesThirtyDaysFromNowAndTheWorkspaceStoresIt)
{
    // Cut to whole milliseconds. If the dialog holds its start in milliseconds, a finer reading
    // taken in the same millisecond would count as later: 10.0004 s against 10.000 s would fail
    // the comparison below.
    const Timestamp before = Timestamp::fromMillisecondsSinceEpoch(Timestamp::now().millisecondsSinceEpoch());
    // The dialog is still open after this line; its answer is read with resultOf once a button has
    // closed it.
    const auto outcome = open(NewTimelineDialog::show(*container, &window));
    click(button(QStringLiteral("Create")));
    // A refused Create leaves the dialog open, so the same one is filled in and created below.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    typeInto(field("nameField"), QStringLiteral("  Main arc  "));
    EXPECT_EQ(field<QPushButton>("startDateField")->text(), timelineDateText(QDate::currentDate()));
    screenshot(QStringLiteral("new_timeline_dialog"));
    click(button(QStringLiteral("Create")));
    const std::optional<NewTimelineResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    // The two spaces typed on each side are trimmed from the name.
    EXPECT_EQ(result->name, QStringLiteral("Main arc"));
    EXPECT_EQ(result->coordinateMode, TimelineCoordinateMode::timestamp);
    ASSERT_TRUE(result->startTimestamp && result->endTimestamp);
    EXPECT_GE(*result->startTimestamp, before);
    // 30 days of 86,400,000 ms make 2,592,000,000 ms. The difference is taken between instants, so
    // a clock change within those days must not lengthen or shorten it.
    EXPECT_EQ(result->endTimestamp->millisecondsSinceEpoch() - result->startTimestamp->millisecondsSinceEpoch(), 2'592'000'000);
    EXPECT_FALSE(result->startValue || result->valuePrefix);

    const Timeline made = finish(TimelineActions::addTimeline(*container, projectId, newTimelineRecord(*result, projectId, std::nullopt, Timestamp::now())));
    const Timeline stored = storedTimeline(made.id);
    EXPECT_EQ(stored.name, QStringLiteral("Main arc"));
    // Compares the full instant after the round trip, so precision lost on the way to the server
    // or back would show here.
    EXPECT_EQ(stored.startTimestamp, result->startTimestamp);
    EXPECT_EQ(stored.delineationsCount, 0);
}

// Takes three picks in one dialog, each starting from the bounds the pick before it left: a start
// past the end, an end before the start, and a later time for the end.
TEST_F(TimelineDialogs, PickedBoundsFollowThePickingRule)
{
    const auto outcome = open(NewTimelineDialog::show(*container, &window));
    typeInto(field("nameField"), QStringLiteral("Picked"));
    const QString endBefore = field<QPushButton>("endDateField")->text();
    // Five weeks on: past the end, which moves to exactly the new start.
    pickDateWithKeys(field<QPushButton>("startDateField"), {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
    const QString startDate = field<QPushButton>("startDateField")->text();
    // The default end is 30 days out and five weeks are 35 days, so the new start can't share the
    // old end's date.
    EXPECT_NE(startDate, endBefore);
    EXPECT_EQ(field<QPushButton>("endDateField")->text(), startDate);
    // The end takes over the time as well as the day, which makes the two bounds equal.
    EXPECT_EQ(field<QPushButton>("endTimeField")->text(), field<QPushButton>("startTimeField")->text());
    // An end before the start is dropped without a word.
    const QString endTime = field<QPushButton>("endTimeField")->text();
    // Up goes back one week from an end that now equals the start. The picker is confirmed with
    // Enter, and still the field keeps its old text.
    pickDateWithKeys(field<QPushButton>("endDateField"), {Qt::Key_Up});
    EXPECT_EQ(field<QPushButton>("endDateField")->text(), startDate);
    EXPECT_EQ(notice(), QString());
    // A later end time is taken, and the day stays.
    pickTime(field<QPushButton>("endTimeField"), QTime(23, 59));
    EXPECT_EQ(field<QPushButton>("endDateField")->text(), startDate);
    click(button(QStringLiteral("Create")));
    const std::optional<NewTimelineResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    // The fields show local time, so the result is compared in local time too; in UTC the same
    // instant could fall on another day.
    const QDateTime end = result->endTimestamp->toDateTime().toLocalTime();
    EXPECT_EQ(end.time(), QTime(23, 59));
    EXPECT_EQ(end.date(), result->startTimestamp->toDateTime().toLocalTime().date());
    EXPECT_NE(endTime, QString());
}

// Takes one dialog through two refused pairs of values and then a valid pair, with a switch to the
// other mode and back before the last Create.
TEST_F(TimelineDialogs, NumericValuesAreCheckedAndSwitchingModesKeepsWhatWasTyped)
{
    const auto outcome = open(NewTimelineDialog::show(*container, &window));
    typeInto(field("nameField"), QStringLiteral("Ages"));
    // Space goes to the segment itself, so the choice is tried from the keyboard here and with the
    // mouse further down.
    QTest::keyClick(field<QPushButton>("numericSegment"), Qt::Key_Space);
    EXPECT_TRUE(field<QPushButton>("numericSegment")->isChecked());
    EXPECT_EQ(field("startValueField")->text(), QStringLiteral("0"));
    EXPECT_EQ(field("endValueField")->text(), QStringLiteral("100"));
    typeInto(field("startValueField"), QStringLiteral("10"));
    typeInto(field("endValueField"), QStringLiteral("5"));
    click(button(QStringLiteral("Create")));
    // 10 and 5 are both readable numbers, so the order is the only thing refused.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("End value must be greater than or equal to start value")});
    typeInto(field("startValueField"), QStringLiteral("Infinity"));
    typeInto(field("endValueField"), QStringLiteral("1e400"));
    click(button(QStringLiteral("Create")));
    // The word Infinity is not accepted as a number, and 1e400 lies beyond the largest double,
    // about 1.8e308. Each field gets its own message, and no order message is added.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Enter a finite number"), QStringLiteral("Enter a finite number")}));
    typeInto(field("startValueField"), QStringLiteral("-9999"));
    typeInto(field("endValueField"), QStringLiteral("  12.5  "));
    typeInto(field("prefixField"), QStringLiteral(" Year "));
    screenshot(QStringLiteral("new_timeline_dialog_numeric"));
    // Over to timestamp mode and back: the typed values are still there.
    click(field<QPushButton>("timestampSegment"));
    // Hidden but not cleared: the text has to be there again after the switch back.
    EXPECT_FALSE(field("startValueField")->isVisible());
    click(field<QPushButton>("numericSegment"));
    EXPECT_EQ(field("prefixField")->text(), QStringLiteral(" Year "));
    click(button(QStringLiteral("Create")));
    const std::optional<NewTimelineResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->startValue, std::optional(-9999.0));
    // The padding around 12.5 is gone once it is read as a number, while the prefix below comes
    // back with both of its spaces.
    EXPECT_EQ(result->endValue, std::optional(12.5));
    EXPECT_EQ(result->valuePrefix, std::optional(QStringLiteral(" Year ")));
    // A suffix left blank comes back as no value, not as an empty text.
    EXPECT_FALSE(result->valueSuffix);
    EXPECT_FALSE(result->startTimestamp || result->endTimestamp);
}

// The counterpart of the test above: typed values outlive a switch inside the dialog, but the mode
// that is set when Create is clicked decides what the result carries.
TEST_F(TimelineDialogs, TypedValuesAreDroppedWhenCreatingInTimestampMode)
{
    const auto outcome = open(NewTimelineDialog::show(*container, &window));
    typeInto(field("nameField"), QStringLiteral("Dates"));
    click(field<QPushButton>("numericSegment"));
    typeInto(field("prefixField"), QStringLiteral("Year"));
    click(field<QPushButton>("timestampSegment"));
    click(button(QStringLiteral("Create")));
    const std::optional<NewTimelineResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    // The 0 and 100 that the number fields start with must be left out too, not only the typed
    // prefix.
    EXPECT_FALSE(result->startValue || result->endValue || result->valuePrefix || result->valueSuffix);
    EXPECT_TRUE(result->startTimestamp);
}

// Saves a timeline with only its name changed. Bounds this far apart would come back different if
// the number fields rounded them.
TEST_F(TimelineDialogs, SettingsKeepFullPrecisionAndTheModeIsLockedOnceEventsExist)
{
    Timeline timeline = numericTimeline(1e-7, 1e21);
    // A single event is enough to lock the mode.
    finish(TimelineActions::addEvent(*container, projectId, timeline.id,
                                     TimelineEvent{.title = QStringLiteral("Dawn"), .startValue = 1e-7, .createdAt = Timestamp::now()}, {}, {}));
    // Read again so that the dialog gets the record with the event in it; the one from
    // numericTimeline was made before the event was added.
    timeline = storedTimeline(timeline.id);
    const auto outcome = open(EditTimelineSettingsDialog::show(*container, &window, timeline));
    EXPECT_EQ(field("startValueField")->text(), QStringLiteral("1e-7"));
    // 1e21 is written out as a 1 with 21 zeros, while 1e-7 above keeps its exponent.
    EXPECT_EQ(field("endValueField")->text(), QStringLiteral("1000000000000000000000"));
    EXPECT_TRUE(field<QLabel>("modeLockNote")->isVisible());
    click(field<QPushButton>("timestampSegment"));   // read-only: nothing changes
    EXPECT_TRUE(field<QPushButton>("numericSegment")->isChecked());
    EXPECT_FALSE(field<QPushButton>("timestampSegment")->isChecked());
    typeInto(field("nameField"), QStringLiteral(" Eons "));
    screenshot(QStringLiteral("timeline_settings_dialog"));
    // Enter in this field must leave the dialog open, unlike in the lane dialog, because the Save
    // button is still needed after it.
    pressEnter(field("nameField"));
    click(button(QStringLiteral("Save")));
    const std::optional<TimelineSettingsResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->coordinateMode, TimelineCoordinateMode::numeric);
    // Compared exactly and not within a tolerance: the text shown in the field must read back as
    // the very same double.
    EXPECT_EQ(result->startValue, std::optional(1e-7));
    EXPECT_EQ(result->endValue, std::optional(1e21));

    // The result is laid over the record the dialog was opened with, and that whole record is what
    // gets stored.
    finish(TimelineActions::updateTimeline(*container, projectId, withTimelineSettings(timeline, *result)));
    const Timeline stored = storedTimeline(timeline.id);
    EXPECT_EQ(stored.name, QStringLiteral("Eons"));
    EXPECT_EQ(stored.startValue, std::optional(1e-7));
    EXPECT_EQ(stored.endValue, std::optional(1e21));
}

// Opens the same timeline twice, first cancelled and then saved, to tell what belongs to the
// timeline from what is a preference of its own.
TEST_F(TimelineDialogs, AnEmptyTimelineChangesModeAndTheMainRowSwitchOutlivesCancel)
{
    const Timeline timeline = numericTimeline(0.1, 2.0);
    const auto cancelled = open(EditTimelineSettingsDialog::show(*container, &window, timeline));
    EXPECT_EQ(field("startValueField")->text(), QStringLiteral("0.1"));
    EXPECT_EQ(field("endValueField")->text(), QStringLiteral("2"));
    // Looked up with findChild because null is the expected answer: with no events the note isn't
    // there at all, not even hidden.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("modeLockNote")), nullptr);
    QCheckBox *mainRow = field<QCheckBox>("mainRowSwitch");
    EXPECT_FALSE(mainRow->isChecked());
    QTest::keyClick(mainRow, Qt::Key_Space);
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(cancelled), std::nullopt);
    // The switch takes effect when it is pressed and doesn't wait for Save, so Cancel doesn't undo
    // it.
    EXPECT_TRUE(container->read(timelineShowMainRowProvider));
    const std::shared_ptr<PreferenceStore> preferences = container->read(preferenceStoreProvider);
    // The provider's value lives in the container; reading the key shows that the choice reached
    // the preference store as well.
    EXPECT_EQ(finish(preferences->readBool(QString::fromLatin1(kTimelineShowMainRowKey))), std::optional(true));

    const auto outcome = open(EditTimelineSettingsDialog::show(*container, &window, timeline));
    // A new dialog starts from the kept choice, though the first one was cancelled.
    EXPECT_TRUE(field<QCheckBox>("mainRowSwitch")->isChecked());
    // The same click changes nothing on a timeline with events, as the test above shows; here it
    // switches the mode.
    click(field<QPushButton>("timestampSegment"));
    click(button(QStringLiteral("Save")));
    const std::optional<TimelineSettingsResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->coordinateMode, TimelineCoordinateMode::timestamp);
    // The stored timeline has no dates, so the dialog has to supply both bounds for the new mode.
    EXPECT_TRUE(result->startTimestamp && result->endTimestamp);
    const Timeline applied = withTimelineSettings(timeline, *result);
    // Changing the mode removes 0.1 and 2, so the record isn't left with bounds of both kinds.
    EXPECT_FALSE(applied.startValue || applied.endValue);
}

TEST_F(TimelineDialogs, ALaneTakesItsNameAndSwatchAndTheEditorStoresIt)
{
    const Timeline timeline = numericTimeline(0, 100);
    const auto outcome = open(EditTimelineLaneDialog::show(*container, &window));
    EXPECT_EQ(field<QLabel>("dialogTitle")->text(), QStringLiteral("Add Lane"));
    // dialog() gives the base type; the cast holds because the lane dialog is the one just opened.
    auto *lane = static_cast<EditTimelineLaneDialog *>(dialog());
    // Asserted because the swatches are taken by position below.
    ASSERT_EQ(lane->swatches().size(), 8);
    // A new lane starts with the first swatch, so it has a colour even if none is clicked.
    EXPECT_TRUE(lane->swatches().front()->isChecked());
    pressEnter(field("nameField"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a name")});
    // Enter in the name field tries to save, but an empty name is refused and the dialog has given
    // no answer yet.
    EXPECT_FALSE(outcome->done);
    typeInto(field("nameField"), QStringLiteral(" Frodo "));
    click(lane->swatches().at(2));
    // Swatches exclude one another: choosing the third must release the first.
    EXPECT_FALSE(lane->swatches().front()->isChecked());
    EXPECT_TRUE(lane->swatches().at(2)->isChecked());
    screenshot(QStringLiteral("timeline_lane_dialog"));
    pressEnter(field("nameField"));
    const std::optional<TimelineLaneResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name, QStringLiteral("Frodo"));
    EXPECT_EQ(result->color, QStringLiteral("#5B7FA6"));
    // The dialog supplies only the name and the colour. The timeline's id, the sort order and the
    // creation time are added here, on the caller's side.
    const TimelineLane made = finish(TimelineActions::addLane(*container, projectId, timeline.id,
        TimelineLane{.timelineId = timeline.id, .name = result->name, .color = result->color, .sortOrder = 0, .createdAt = Timestamp::now()}));
    const Timeline stored = storedTimeline(timeline.id);
    // The lanes may be absent or empty, so both are ruled out before front() is used.
    ASSERT_TRUE(stored.lanes && stored.lanes->size() == 1);
    EXPECT_EQ(stored.lanes->front().color, QStringLiteral("#5B7FA6"));
    EXPECT_EQ(made.name, QStringLiteral("Frodo"));
}

// Saving without touching the swatches must return the colour text that was passed in, whether or
// not a swatch matches it.
TEST_F(TimelineDialogs, AStoredLaneColourIsKeptAsWritten)
{
    const auto lowerCase = open(EditTimelineLaneDialog::show(*container, &window, QStringLiteral("Shire"), QStringLiteral("#7c9c74"), false));
    auto *lane = static_cast<EditTimelineLaneDialog *>(dialog());
    // The lower-case text still finds its swatch, so the match must not depend on the case of the
    // letters.
    EXPECT_TRUE(lane->swatches().front()->isChecked());
    click(button(QStringLiteral("Save")));
    // An answer built from the checked swatch could differ in case from what was stored.
    EXPECT_EQ(resultOf(lowerCase)->color, QStringLiteral("#7c9c74"));

    const auto other = open(EditTimelineLaneDialog::show(*container, &window, QStringLiteral("Mordor"), QStringLiteral("#000000"), false));
    // Fetched again, because the earlier pointer belongs to the dialog that has already been
    // answered.
    lane = static_cast<EditTimelineLaneDialog *>(dialog());
    // No swatch has this colour, and none is checked in its place; the first swatch is a default
    // for new lanes only.
    EXPECT_TRUE(std::ranges::none_of(lane->swatches(), &QAbstractButton::isChecked));
    click(button(QStringLiteral("Save")));
    EXPECT_EQ(resultOf(other)->color, QStringLiteral("#000000"));
}

// Follows one new event from its refused entries through the scene search to the server.
TEST_F(TimelineDialogs, ANumericEventIsCheckedAgainstTheBoundsAndKeepsItsPrecision)
{
    finish(ProjectActions::createChapter(*container, NewChapterRequest{.draftId = draftId, .title = QStringLiteral("One")}));
    // The scenes need the chapter's id, so the chapter is read back from the server by its title.
    const Chapter chapter = *chapterTitled(*serverTree(), QStringLiteral("One"));
    finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Story arc")}));
    finish(ProjectActions::createScene(*container, NewSceneRequest{.chapterId = chapter.id, .name = QStringLiteral("Harbour")}));
    // The dialog's inputs list no scenes, so they have to reach it through the container. Loading
    // the project again brings in the two just made.
    container->invalidate(initialLoadProvider);
    finish(futureOf(*container, initialLoadProvider));
    const Timeline timeline = numericTimeline(1e-13, 2.0);

    // No event is given, which makes this an Add Event dialog; the timestamp test passes one and
    // gets Save Changes.
    TimelineEventDialogInputs inputs{.mode = TimelineCoordinateMode::numeric, .startValue = 1e-13, .endValue = 2.0,
                                     .projectId = projectId, .timelineId = timeline.id};
    const auto outcome = open(EditTimelineEventDialog::show(*container, &window, inputs));
    // A new event starts out at the timeline's first value.
    EXPECT_EQ(field("startValueField")->text(), QStringLiteral("1e-13"));
    click(button(QStringLiteral("Add Event")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Please enter a title")});
    typeInto(field("titleField"), QStringLiteral(" Dawn "));
    typeInto(field("startValueField"), QStringLiteral("150"));
    click(button(QStringLiteral("Add Event")));
    // 150 is above the upper bound 2, and the message writes 1e-13 with its exponent instead of
    // rounding it to 0.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Start must be between 1e-13 and 2")});
    typeInto(field("startValueField"), QStringLiteral("1e-13"));
    QTest::keyClick(field<QCheckBox>("endSwitch"), Qt::Key_Space);
    // Switching the end on copies the start into it. Equal values pass the order check, so the
    // event could be saved like this.
    EXPECT_EQ(field("endValueField")->text(), QStringLiteral("1e-13"));
    typeInto(field("endValueField"), QStringLiteral("1e400"));
    click(button(QStringLiteral("Add Event")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Enter a finite end value")});
    QTest::keyClick(field<QCheckBox>("endSwitch"), Qt::Key_Space);   // off: the end is cleared and ignored
    EXPECT_EQ(field("endValueField")->text(), QString());

    auto *scenes = dialog()->findChild<SearchableChecklist *>(QStringLiteral("sceneList"));
    typeInto(scenes->search(), QStringLiteral("ARC"));
    // The search ignores case and matches inside a label: ARC finds the end of Story arc.
    EXPECT_EQ(scenes->shownLabels(), QStringList{QStringLiteral("Story arc")});
    // With the list filtered down to one label, the box found is Story arc's, which the check of
    // sceneIds below confirms.
    QTest::keyClick(scenes->findChild<QCheckBox *>(), Qt::Key_Space);
    // This hides the ticked scene. The tick must survive the filter, because the result is still
    // expected to hold that scene.
    typeInto(scenes->search(), QStringLiteral("zzz"));
    EXPECT_TRUE(scenes->shownLabels().isEmpty());
    EXPECT_NE(scenes->findChild<QLabel *>(), nullptr);
    screenshot(QStringLiteral("timeline_event_dialog_numeric"));
    click(scenes->findChild<QToolButton *>(QStringLiteral("clearSearch")));
    EXPECT_EQ(scenes->search()->text(), QString());
    EXPECT_TRUE(scenes->shownLabels().contains(QStringLiteral("Harbour")));
    click(button(QStringLiteral("Add Event")));
    const std::optional<EditTimelineEventResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->event.title, QStringLiteral("Dawn"));
    EXPECT_EQ(result->event.startValue, std::optional(1e-13));
    EXPECT_FALSE(result->event.endValue);
    // The tick made under the first search is there, and Harbour, shown but not ticked, is not.
    EXPECT_EQ(result->sceneIds, std::vector{sceneTitled(*serverTree(), QStringLiteral("Story arc"))->id});

    // Links travel as separate lists of ids beside the event, and the event that comes back
    // carries the one link made from them.
    const TimelineEvent added = finish(TimelineActions::addEvent(*container, projectId, timeline.id, result->event, result->sceneIds, result->worldNodeIds));
    const Timeline stored = storedTimeline(timeline.id);
    ASSERT_TRUE(stored.events && stored.events->size() == 1);
    EXPECT_EQ(stored.events->front().startValue, std::optional(1e-13));
    EXPECT_EQ(added.sceneLinks->size(), 1u);
}

// A click beside the dialog may close it only while nothing has been typed. Both kinds of text
// field are tried, the one-line title and the longer description.
TEST_F(TimelineDialogs, AClickBesideAnEventDialogWithTypedWordsKeepsThemAndAnUntouchedOneCloses)
{
    const Timeline timeline = numericTimeline(0.0, 10.0);
    const TimelineEventDialogInputs inputs{.mode = TimelineCoordinateMode::numeric, .startValue = 0.0, .endValue = 10.0,
                                           .projectId = projectId, .timelineId = timeline.id};
    const auto untouched = open(EditTimelineEventDialog::show(*container, &window, inputs));
    clickBeside();
    // With nothing typed the click counts as a cancel, so the outcome is done and holds no result.
    EXPECT_EQ(resultOf(untouched), std::nullopt);

    struct Typing
    {
        const char *field;
        QString words;
    };
    for (const Typing &typing : {Typing{"titleField", QStringLiteral("The ferry sinks")},
                                 Typing{"descriptionField", QStringLiteral("Mara swims for the far bank.")}}) {
        // Both turns run the same lines, so a failure message has to name the field it belongs to.
        SCOPED_TRACE(typing.field);
        const auto typed = open(EditTimelineEventDialog::show(*container, &window, inputs));
        // The two fields have different classes, so they are found as plain widgets and told apart
        // below.
        QWidget *target = dialog()->findChild<QWidget *>(QString::fromLatin1(typing.field));
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QTest::keyClicks(target, typing.words);
        clickBeside();
        // Gives a close set off by the click time to take effect before dialog() is asked.
        QApplication::processEvents();
        ASSERT_NE(dialog(), nullptr) << "a click beside closed the dialog and lost the words";
        // The cast gives null for the description, which is a QPlainTextEdit and is read in the
        // other branch.
        if (auto *line = qobject_cast<QLineEdit *>(target))
            EXPECT_EQ(line->text(), typing.words);
        else
            EXPECT_EQ(static_cast<QPlainTextEdit *>(target)->toPlainText(), typing.words);
        // Typed words hold off only the click beside; the close button still closes the dialog and
        // returns nothing.
        click(dialog()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
        EXPECT_EQ(resultOf(typed), std::nullopt);
    }
}

// Opens a stored event that lies before its timeline's start and corrects it step by step until
// Save accepts it.
TEST_F(TimelineDialogs, ATimestampEventIsCheckedOnSave)
{
    // A QDateTime made without a zone is in local time, so the dates expected below hold in
    // whatever zone the test runs.
    const Timestamp start = Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    const Timestamp end = Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 31), QTime(18, 0)));
    const Timeline timeline = finish(TimelineActions::addTimeline(*container, projectId,
        Timeline{.projectId = projectId, .name = QStringLiteral("March"), .startTimestamp = start, .endTimestamp = end, .createdAt = Timestamp::now()}));
    // Nine days before the timeline starts. Adding it below still succeeds; it is the dialog's
    // Save that checks the bounds.
    const Timestamp early = Timestamp::fromDateTime(QDateTime(QDate(2026, 2, 20), QTime(9, 0)));
    const TimelineEvent event = finish(TimelineActions::addEvent(*container, projectId, timeline.id,
        TimelineEvent{.title = QStringLiteral("Thaw"), .startTimestamp = early, .createdAt = Timestamp::now()}, {}, {}));

    TimelineEventDialogInputs inputs{.startTimestamp = start, .endTimestamp = end, .projectId = projectId, .timelineId = timeline.id, .event = event};
    const auto outcome = open(EditTimelineEventDialog::show(*container, &window, inputs));
    EXPECT_EQ(field("titleField")->text(), QStringLiteral("Thaw"));
    click(button(QStringLiteral("Save Changes")));
    // No field has been touched: Save checks the values the event came with, not only changed
    // ones.
    EXPECT_EQ(field<QLabel>("timestampError")->text(), QStringLiteral("Start must be within the timeline bounds"));
    // The picker opens on the nearest day within the bounds, 1 March; two days on.
    pickDateWithKeys(field<QPushButton>("startDateButton"), {Qt::Key_Right, Qt::Key_Right});
    // The pick itself takes the message away, without another Save.
    EXPECT_FALSE(field<QLabel>("timestampError")->isVisible());
    QTest::keyClick(field<QCheckBox>("endSwitch"), Qt::Key_Space);   // an end equal to the start
    pickTime(field<QPushButton>("endTimeButton"), QTime(0, 0));    // before the start's 9:00
    click(button(QStringLiteral("Save Changes")));
    // The end is now 3 March at 0:00, nine hours before the start. This dialog takes such a pick
    // and refuses it on Save, while the new-timeline dialog drops it at once.
    EXPECT_EQ(field<QLabel>("timestampError")->text(), QStringLiteral("End must be greater than or equal to start"));
    screenshot(QStringLiteral("timeline_event_dialog"));
    pickTime(field<QPushButton>("endTimeButton"), QTime(12, 30));
    click(button(QStringLiteral("Save Changes")));
    const std::optional<EditTimelineEventResult> result = resultOf(outcome);
    ASSERT_TRUE(result);
    // An edit keeps the id and the creation time, so the update below reaches the same event.
    EXPECT_EQ(result->event.id, event.id);
    EXPECT_EQ(result->event.createdAt, event.createdAt);
    // The event itself carries no links; they are passed beside it as sceneIds and worldNodeIds.
    EXPECT_FALSE(result->event.sceneLinks || result->event.worldNodeLinks);
    ASSERT_TRUE(result->event.startTimestamp && result->event.endTimestamp);
    // 1 March and two days on make 3 March, while 9:00 is kept from the event's old start on 20
    // February.
    EXPECT_EQ(result->event.startTimestamp->toDateTime().toLocalTime(), QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    // The end was switched on equal to the start, so it shares that day and only its time was
    // picked.
    EXPECT_EQ(result->event.endTimestamp->toDateTime().toLocalTime(), QDateTime(QDate(2026, 3, 3), QTime(12, 30)));

    finish(TimelineActions::updateEvent(*container, projectId, result->event, result->sceneIds, result->worldNodeIds));
    const Timeline stored = storedTimeline(timeline.id);
    // Still one event: the update must replace the stored one and not add a second.
    ASSERT_TRUE(stored.events && stored.events->size() == 1);
    EXPECT_EQ(stored.events->front().endTimestamp, result->event.endTimestamp);
}

} // namespace
} // namespace brevadine::app::testing
