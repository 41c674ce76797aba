// tests/workspace/timeline_editor_run_test.cpp: the timeline tab driven as an author would,
// offscreen, against the local server: opened from the project tree, an event is added by a
// click on an empty stretch of a lane (the dialog comes filled in), edited, dragged to a new date
// keeping its length and deleted; lanes are added, recoloured and deleted (their events move to
// "Main"); the settings change; the server holds each step. The same offline is queued and
// replays. The picture is exported through the save dialog and checked with pngcheck. At 1280 by
// 800 and 800 by 600, the main axis takes an event and Fit to view shows both ends. Pictures of
// each step go to build/screenshots/.
#include "app/dialogs/edit_timeline_event_dialog.h"
#include "app/dialogs/edit_timeline_lane_dialog.h"
#include "app/dialogs/timeline_values.h"
#include "app/export/export_services.h"
#include "app/local/connectivity.h"
#include "app/state/preference_store.h"
#include "app/state/timeline_state.h"
#include "app/workspace/docking_area.h"
#include "app/timeline/timeline_editor.h"
#include "app/timeline/timeline_image.h"
#include "app/timeline/timeline_widget.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/workspace/planning_tab_fixture.h"
#include "tests/support/file_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QScrollArea>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

// `day(0)` is midnight UTC on 1 January 2024; as that is a leap year, `day(100)` is 10 April.
Timestamp day(int n) { return Timestamp::fromMicrosecondsSinceEpoch(qint64(n) * 86'400'000'000 + 1'704'067'200'000'000); }   // from 2024-01-01
constexpr qint64 kDay = 86'400'000'000;

// Two kinds of lookup work side by side here: some read the widgets and layout of the open tab,
// the others ask the server afresh on each call. The two sides change at different moments, so
// tests wait for each with `spinUntil` rather than infer one from the other.
class TimelineEditorRun : public PlanningTabFixture
{
protected:
    Timeline makeTimeline(Timeline timeline)
    {
        // Must run before the tab is opened or the server is asked about the timeline: those
        // helpers find it by the id and name stored here.
        timeline.projectId = projectId;
        const Timeline made = finish(author->client->timeline.createTimeline(timeline));
        timelineId = made.id;
        timelineName = made.name;
        return made;
    }

    // As an author does: the "Timelines" row opened, the timeline's row selected, Enter.
    void openFromTree()
    {
        // A fatal assertion ends just the function it stands in, so the base fixture's failure has
        // to be checked here before going on.
        ASSERT_NO_FATAL_FAILURE(PlanningTabFixture::openFromTree(WSSection::planning, {u"Timelines"_s, timelineName}));
        ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; })) << "no timeline editor";
        // The editor can exist before it is laid out. Without a width the canvas positions used
        // later would mean nothing.
        ASSERT_TRUE(spinUntil([&] { return view()->width() > 0 && view()->isVisible(); }));
    }
    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::timeline, timelineId.toString(), timelineName).id(); }
    TimelineEditor *editor()
    {
        // Null while there is no docking area, no such tab or no visible editor, which makes this
        // usable as a condition to wait on.
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        auto *found = content ? content->findChild<TimelineEditor *>() : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }
    // Dereferences the editor unchecked, so it may be called only while the timeline's tab is open
    // and showing.
    TimelineWidget *view() { return editor()->view(); }
    template<typename W = QAbstractButton>
    W *named(const QString &name, QWidget *within = nullptr)
    {
        // Takes the first visible match, since several widgets may share a name. Pass a card or a
        // chip as `within` to reach its own button. A miss is recorded as a failure and returns
        // null, but does not stop the test.
        for (W *each : (within ? within : editor())->findChildren<W *>(name))
            if (each->isVisible())
                return each;
        ADD_FAILURE() << "nothing named " << name.toStdString();
        return nullptr;
    }
    QWidget *card(const QString &title)
    {
        // Cards share one object name and are told apart by the tooltip of their title label. Each
        // card must have that label, as it is read without a check.
        for (QWidget *each : editor()->findChildren<QWidget *>(u"eventCard"_s))
            if (each->findChild<QLabel *>(u"eventTitle"_s)->toolTip() == title)
                return each;
        return nullptr;
    }
    QWidget *chip(const QString &name)
    {
        // Matches on the label's text, which must therefore be the lane's name in full.
        for (QWidget *each : editor()->findChildren<QWidget *>(u"laneChip"_s))
            if (each->findChild<QLabel *>(u"laneChipName"_s)->text() == name)
                return each;
        return nullptr;
    }
    const TimelineResolvedEvent *resolved(const QString &title)
    {
        // Walks what the view has laid out, not the timeline's record. The pointer leads into that
        // layout, so look the event up again after a change instead of keeping it.
        for (const TimelineResolvedLane &lane : view()->layout().lanes())
            for (const TimelineResolvedEvent &each : lane.events)
                if (each.event.title == title)
                    return &each;
        return nullptr;
    }
    const TimelineResolvedLane *lane(const QString &name)
    {
        // This also finds "Main", the row for events without a lane, which has no lane record on
        // the server.
        for (const TimelineResolvedLane &each : view()->layout().lanes())
            if (each.name == name)
                return &each;
        return nullptr;
    }
    // The view scrolled into sight, then a point of its canvas in the viewport's pixels.
    QPoint onCanvas(QPointF canvas)
    {
        auto *scroll = editor()->findChild<QScrollArea *>(u"timelineBody"_s);
        // Scrolling may leave work in the event queue, so events are processed before the point is
        // converted. The result holds for the current scroll, pan and zoom and is meant to be used
        // at once.
        scroll->ensureWidgetVisible(view(), 0, 0);
        QApplication::processEvents();
        return view()->viewport()->toWidget(canvas).toPoint();
    }

    Timeline serverTimeline()
    {
        // Fetches the project's timelines anew on each call. If the timeline is not among them, an
        // empty record comes back, which has neither its id nor its name.
        for (const Timeline &each : finish(author->client->timeline.getTimelinesForProject(projectId)))
            if (each.id == timelineId)
                return each;
        return {};
    }
    std::optional<TimelineEvent> serverEvent(const QString &title)
    {
        // `value_or` hands the list out by value, so the loop keeps it alive although the timeline
        // it came from is a temporary. A timeline without a list counts as one with no events.
        for (const TimelineEvent &each : serverTimeline().events.value_or(RecordList<TimelineEvent>()))
            if (each.title == title)
                return each;
        return std::nullopt;
    }
    std::optional<TimelineLane> serverLane(const QString &name)
    {
        // Names are compared exactly and the first match wins, so a test should give its lanes
        // different names.
        for (const TimelineLane &each : serverTimeline().lanes.value_or(RecordList<TimelineLane>()))
            if (each.name == name)
                return each;
        return std::nullopt;
    }

    // The lane dialog answered: a name, the swatch of that place in the palette, the button.
    void answerLane(const QString &name, int swatch, const QString &confirm, const char *picture = nullptr)
    {
        // Waits for a dialog of this very type; another dialog still open would not do. The same
        // steps serve for adding and editing, with `confirm` naming the button.
        ASSERT_TRUE(spinUntil([&] { return dialog() && qobject_cast<EditTimelineLaneDialog *>(dialog()); }));
        auto *lanes = qobject_cast<EditTimelineLaneDialog *>(dialog());
        typeInto(field("nameField"), name);
        // `swatch` is an index into the dialog's palette. The tests expect the colour at the same
        // index of `kLaneColors`, so both must keep one order.
        click(lanes->swatches()[swatch]);
        if (picture)
            screenshot(QString::fromLatin1(picture));
        // The picture has to be taken before this click, as the dialog closes on it. Its closing
        // does not mean that the server has the lane, so callers wait for that themselves.
        click(button(confirm));
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    void confirm(const QString &message)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        // A wrong question is reported without stopping, so the dialog is still answered and does
        // not block the steps that follow.
        EXPECT_EQ(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text(), message);
        click(button(u"Delete"_s));
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    void screenshotWindow(const QString &name)
    {
        // Lets pending layout and painting finish, or the picture could show the state before the
        // last step.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }

    // Set by `makeTimeline` and read by the lookups. The name stays the one given at creation,
    // even after a test renames the timeline.
    Uuid timelineId;
    QString timelineName;
};

Timeline calendar()
{
    // A hundred days with no lanes or events, so a fraction of the axis reads directly as days:
    // 0.3 is about day 30.
    return Timeline{.name = u"Flood Year"_s, .startTimestamp = day(0), .endTimestamp = day(100), .createdAt = day(0)};
}

TEST_F(TimelineEditorRun, EventsAndLanesAreMadeMovedAndRemovedThroughTheTabAndTheServerHoldsEachStep)
{
    // The timeline is made before the workspace is shown, so that its row is there to be picked in
    // the tree.
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    EXPECT_TRUE(named<QLabel>(u"noLanesText"_s) != nullptr);
    EXPECT_TRUE(named<QLabel>(u"noEventsText"_s) != nullptr);
    EXPECT_EQ(named<QLabel>(u"saveIndicator"_s)->text(), u"Saved"_s);
    screenshotWindow(u"timeline_empty"_s);

    // A lane, then an event by a click on an empty stretch of it.
    click(named(u"addLaneButton"_s));
    answerLane(u"Rivers"_s, 2, u"Add Lane"_s, "timeline_dialog_lane");
    ASSERT_TRUE(spinUntil([&] { return serverLane(u"Rivers"_s).has_value(); }));
    // The dialog was given swatch 2, and the server must hold the colour at that place.
    EXPECT_EQ(serverLane(u"Rivers"_s)->color, QString::fromLatin1(EditTimelineLaneDialog::kLaneColors[2].data()));
    // The server has the lane before the tab need show it, so the chip and the laid-out row are
    // awaited separately.
    ASSERT_TRUE(spinUntil([&] { return chip(u"Rivers"_s) && lane(u"Rivers"_s); }));
    const TimelineResolvedLane *rivers = lane(u"Rivers"_s);
    // Three tenths along the axis and below the top of a lane that holds no events yet, so the
    // click meets none.
    const QPoint spot = onCanvas(QPointF(60 + view()->layout().axisWidth() * 0.3, rivers->top + 82 + 20));
    // `onCanvas` rounds to whole pixels, so the point really clicked differs a little from the one
    // asked for. Converting that pixel back gives the coordinate the dialog should receive.
    const TimelineCoordinate clicked = view()->coordinateAt(view()->viewport()->toCanvas(spot).x());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, spot);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditTimelineEventDialog *>(dialog()) != nullptr; }));
    EXPECT_EQ(field<QComboBox>("laneField")->currentText(), u"Rivers"_s);
    // The dialog shows local dates, so the instant is converted to the system's zone before
    // comparing; near midnight the UTC date could be another day.
    EXPECT_TRUE(field<QPushButton>("startDateButton")->text().contains(
        localTime(clicked.instant(), QTimeZone::systemTimeZone()).date().toString(u"MMM d, yyyy"_s)))
        << field<QPushButton>("startDateButton")->text().toStdString();
    typeInto(field("titleField"), u"Flood"_s);
    field<QCheckBox>("endSwitch")->setFocus();
    QTest::keyClick(field<QCheckBox>("endSwitch"), Qt::Key_Space);
    // An end picked below counts only if the switch took the key press, hence a fatal check.
    ASSERT_TRUE(field<QCheckBox>("endSwitch")->isChecked());
    auto *events = qobject_cast<EditTimelineEventDialog *>(dialog());
    // Hands over the end as if it had been chosen in a picker. `addDays` counts calendar days in
    // local time, so the exact length expected below relies on the zone's offset staying the same
    // from about 31 January to 10 February.
    events->applyPicked(true, localTime(clicked.instant(), QTimeZone::systemTimeZone()).addDays(10));
    screenshot(u"timeline_dialog_event"_s);
    click(button(u"Add Event"_s));
    ASSERT_TRUE(spinUntil([&] { return serverEvent(u"Flood"_s).has_value(); }));
    const TimelineEvent flood = *serverEvent(u"Flood"_s);
    ASSERT_TRUE(flood.startTimestamp && flood.endTimestamp);
    EXPECT_EQ(flood.laneId, serverLane(u"Rivers"_s)->id);
    // Qt's date and time values hold milliseconds while the click gives microseconds, so the start
    // may differ by less than 1000. The length is exact, since both ends lose the same fraction.
    EXPECT_LT(std::abs(flood.startTimestamp->microsecondsSinceEpoch() - clicked.instant().microsecondsSinceEpoch()), 1000);
    EXPECT_EQ(flood.endTimestamp->microsecondsSinceEpoch() - flood.startTimestamp->microsecondsSinceEpoch(), 10 * kDay);
    // The thumbnail follows the new event; saving its path leaves the lane and the event alone.
    ASSERT_TRUE(spinUntil([&] { return serverTimeline().thumbnailPath.has_value(); }));
    EXPECT_TRUE(serverLane(u"Rivers"_s).has_value());
    EXPECT_TRUE(serverEvent(u"Flood"_s).has_value());

    // Edited from its card.
    ASSERT_TRUE(spinUntil([&] { return card(u"Flood"_s) != nullptr; }));
    // Each card has an edit button of this name, so the search is limited to the one card.
    click(named(u"editEventButton"_s, card(u"Flood"_s)));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditTimelineEventDialog *>(dialog()) != nullptr; }));
    typeInto(field("titleField"), u"Great Flood"_s);
    click(button(u"Save Changes"_s));
    ASSERT_TRUE(spinUntil([&] { return serverEvent(u"Great Flood"_s).has_value(); }));

    // Dragged along the axis after a long press: ten days long still.
    ASSERT_TRUE(spinUntil([&] { return resolved(u"Great Flood"_s) != nullptr; }));
    const QPoint held = onCanvas(resolved(u"Great Flood"_s)->markerRect.center());
    QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, held);
    // The button stays down while events run, because the drag starts only after the press has
    // been held. Moving before that would not move the event.
    ASSERT_TRUE(spinUntil([&] { return view()->draggingEvent().has_value(); }));
    // Taken with a fresh conversion, since the view may have scrolled since the press.
    const QPoint dropped = onCanvas(QPointF(60 + view()->layout().axisWidth() * 0.6, 0));
    QTest::mouseMove(view()->viewport(), dropped);
    ASSERT_TRUE(view()->dragPreview().has_value());
    // Copied before the release, as the preview belongs to the drag. It is the date shown to the
    // author, so it is the one the server must end up with.
    const TimelineCoordinate newStart = view()->dragPreview()->start();
    screenshotWindow(u"timeline_drag_in_tab"_s);
    QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, dropped);
    // The event is dereferenced on each try, which works because a drag changes its dates but
    // neither its title nor its existence.
    ASSERT_TRUE(spinUntil([&] { return serverEvent(u"Great Flood"_s)->startTimestamp == newStart.instant(); }));
    const TimelineEvent moved = *serverEvent(u"Great Flood"_s);
    ASSERT_TRUE(moved.startTimestamp && moved.endTimestamp);
    EXPECT_EQ(moved.endTimestamp->microsecondsSinceEpoch() - moved.startTimestamp->microsecondsSinceEpoch(), 10 * kDay);
    ASSERT_TRUE(spinUntil([&] { return card(u"Great Flood"_s) != nullptr; }));
    // The label goes on with the end of the range, so only its beginning is compared.
    EXPECT_TRUE(named<QLabel>(u"eventPosition"_s, card(u"Great Flood"_s))->text().startsWith(formatTimelineTimestamp(newStart.instant())));

    // A second lane, recoloured; the first deleted: its event moves to "Main" and stays.
    click(named(u"addLaneButton"_s));
    answerLane(u"Roads"_s, 0, u"Add Lane"_s);
    ASSERT_TRUE(spinUntil([&] { return chip(u"Roads"_s) != nullptr; }));
    // The second lane comes after the first, with order 1.
    EXPECT_EQ(serverLane(u"Roads"_s)->sortOrder, 1);
    // The chip is itself a button, and clicking it opens the same dialog for editing, now
    // confirmed with "Save".
    click(qobject_cast<QAbstractButton *>(chip(u"Roads"_s)));
    answerLane(u"Roads"_s, 5, u"Save"_s);
    EXPECT_TRUE(spinUntil([&] { return serverLane(u"Roads"_s)->color == QString::fromLatin1(EditTimelineLaneDialog::kLaneColors[5].data()); }));
    ASSERT_TRUE(spinUntil([&] { return chip(u"Rivers"_s) != nullptr; }));
    click(named(u"deleteLaneButton"_s, chip(u"Rivers"_s)));
    confirm(u"Delete \"Rivers\"? Events in it become unassigned (they are not deleted)."_s);
    ASSERT_TRUE(spinUntil([&] { return !serverLane(u"Rivers"_s).has_value(); }));
    // Deleting the lane clears the event's lane on the server instead of deleting the event.
    EXPECT_FALSE(serverEvent(u"Great Flood"_s)->laneId.has_value());
    ASSERT_TRUE(spinUntil([&] { return resolved(u"Great Flood"_s) && lane(u"Main"_s); }));
    EXPECT_EQ(view()->layout().laneOf(resolved(u"Great Flood"_s)->event.id)->name, u"Main"_s);
    // A card names its lane only when the event has one; "Main" is a row of the view, not a lane
    // to name.
    EXPECT_EQ(card(u"Great Flood"_s)->findChild<QLabel *>(u"eventLane"_s), nullptr);
    // Called for its scrolling alone, so that the picture shows the view; the point is not used.
    onCanvas(QPointF());
    screenshotWindow(u"timeline_calendar"_s);

    // Deleted after its question.
    click(named(u"deleteEventButton"_s, card(u"Great Flood"_s)));
    confirm(u"\"Great Flood\" will be permanently removed."_s);
    ASSERT_TRUE(spinUntil([&] { return serverTimeline().events->empty(); }));
    EXPECT_TRUE(spinUntil([&] { return named<QLabel>(u"noEventsText"_s) != nullptr; }));

    // The settings: a new name and an era-less calendar of other bounds; the name follows.
    click(named(u"editSettingsButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), u"Year of Water"_s);
    click(button(u"Save"_s));
    // The server and the label in the tab are awaited one by one, since neither guarantees the
    // other.
    EXPECT_TRUE(spinUntil([&] { return serverTimeline().name == u"Year of Water"_s; }));
    EXPECT_TRUE(spinUntil([&] { return named<QLabel>(u"timelineName"_s)->text() == u"Year of Water"_s; }));
    EXPECT_TRUE(serverLane(u"Roads"_s).has_value());   // a settings save leaves the lanes alone
    // Any error message along the way would show here, even when the data came out right.
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();
}

// At both laptop sizes: a click on the main axis line, as its hint says, adds an event there
// through the filled-in dialog, and Fit to view shows both ends of the axis with their labels.
class TimelineAtLaptopSize : public TimelineEditorRun, public ::testing::WithParamInterface<QSize> {};

TEST_P(TimelineAtLaptopSize, TheMainAxisTakesAnEventAndFitShowsBothEnds)
{
    // Gives "1280x800" or "800x600", which keeps the pictures of the two runs from overwriting
    // each other.
    const QString at = u"%1x%2"_s.arg(GetParam().width()).arg(GetParam().height());
    // Resized before anything is shown, so the tab is first laid out at the size under test.
    window.resize(GetParam());
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    // Aims at the axis line itself, a quarter along, and not at a lane; the timeline has none.
    const QPoint spot = onCanvas(QPointF(60 + view()->layout().axisWidth() * 0.25, timeline_geometry::kAxisLineY));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, spot);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditTimelineEventDialog *>(dialog()) != nullptr; })) << "the axis line took no click";
    typeInto(field("titleField"), u"Thaw"_s);
    screenshot(u"timeline_main_axis_dialog_"_s + at);
    click(button(u"Add Event"_s));
    ASSERT_TRUE(spinUntil([&] { return serverEvent(u"Thaw"_s).has_value(); }));
    // An event added on the axis belongs to no lane.
    EXPECT_FALSE(serverEvent(u"Thaw"_s)->laneId.has_value()) << "into the main row";
    ASSERT_TRUE(spinUntil([&] { return resolved(u"Thaw"_s) != nullptr; }));
    // Its card among the events, drawn where it stands.
    ASSERT_TRUE(spinUntil([&] {
        // Looked up again on each try, because the card may not exist yet or may have been
        // replaced. A size above zero shows that it has been laid out.
        QWidget *shown = card(u"Thaw"_s);
        return shown && shown->isVisible() && shown->width() > 0 && shown->height() > 0;
    })) << "no card for the new event";

    click(named(u"fitToViewButton"_s));
    // Two areas clip the canvas, one inside the other: the timeline's own viewport, which pans and
    // zooms, and the scrolling body of the tab. An end can lie inside the first and still be
    // scrolled out of the second.
    TimelineViewport *viewport = view()->viewport();
    QWidget *body = editor()->findChild<QScrollArea *>(u"timelineBody"_s)->viewport();
    // Each end on the axis line, inside the view and inside what the tab's scrolling body shows.
    const auto endsShown = [&] {
        // The layout is read anew on each try, as fitting changes it.
        const TimelineResolvedLayout &layout = view()->layout();
        for (const TimelineAxisIndicator *end : {&layout.startIndicator(), &layout.endIndicator()}) {
            // The canvas point becomes a pixel of the inner viewport, then one of the body through
            // `mapTo`, which needs the body to be an ancestor of the viewport.
            const QPoint on = viewport->toWidget(QPointF(end->x, timeline_geometry::kAxisLineY)).toPoint();
            if (!end->labelVisible || !viewport->rect().contains(on) || !body->rect().contains(viewport->mapTo(body, on)))
                return false;
        }
        return true;
    };
    // Fitting may take a few turns of the event loop to settle. On failure the message gives both
    // scales, which tells a fit not applied from one that is too large.
    ASSERT_TRUE(spinUntil(endsShown)) << "scale " << view()->viewScale() << ", fit " << view()->fitScale();
    screenshotWindow(u"timeline_fit_"_s + at);
    // The thumbnail the new event brings, whose quiet save would otherwise land after the test.
    EXPECT_TRUE(spinUntil([&] { return serverTimeline().thumbnailPath.has_value(); }));
}

// The size serves as the name of the run, such as "1280x800", built of letters and digits as the
// framework requires.
INSTANTIATE_TEST_SUITE_P(Laptops, TimelineAtLaptopSize, ::testing::Values(QSize(1280, 800), QSize(800, 600)),
                         [](const auto &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

TEST_F(TimelineEditorRun, CancelledDialogsAndUnchangedSettingsSendNothing)
{
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    // Asks the server on each call. An update would move this time, so an equal stamp shows that
    // no save arrived, even one that changed no field.
    const auto stamp = [&] { return serverTimeline().updatedAt; };
    // Taken once the tab is open, so that only what the dialogs do can make a difference.
    const auto before = stamp();
    click(named(u"addLaneButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(u"Cancel"_s));
    click(named(u"addEventButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    // Escape must count as Cancel.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    click(named(u"editSettingsButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(u"Save"_s));   // as it was
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Gives a save started by the closing dialog a chance to go out before the stamp is compared.
    QApplication::processEvents();
    EXPECT_EQ(stamp(), before);
    EXPECT_TRUE(serverTimeline().lanes->empty());
    EXPECT_TRUE(serverTimeline().events->empty());
}

TEST_F(TimelineEditorRun, AFailedSettingsSaveBringsTheOldSettingsBack)
{
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    // Armed after the tab has opened and right before the save, so the call that fails is the one
    // from the settings dialog.
    server->failNextCall(u"timeline"_s, u"updateTimeline"_s);
    click(named(u"editSettingsButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), u"Lost name"_s);
    click(button(u"Save"_s));
    // The rest of the message is the error's own text, so only the beginning is fixed here.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Error saving timeline: "_s); })) << notice().toStdString();
    // The editor, the label and the server must agree on the old name: the new one may not linger
    // in the tab when the server refused it.
    EXPECT_EQ(editor()->timeline().name, u"Flood Year"_s);
    EXPECT_EQ(named<QLabel>(u"timelineName"_s)->text(), u"Flood Year"_s);
    // The saving state has to end on failure too, or the tab would go on showing a save in
    // progress.
    EXPECT_FALSE(editor()->isSaving());
    EXPECT_EQ(serverTimeline().name, u"Flood Year"_s);
}

TEST_F(TimelineEditorRun, TheSameWorkOfflineIsQueuedAndReplays)
{
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    // The app is told that it is offline and the server is stopped as well, so a call that skipped
    // the queue could not succeed unnoticed.
    setOnline(false);
    stopServer();
    // The work must start only when the app's state has changed; before that a step could be sent
    // as an online call.
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(*container); }));

    click(named(u"addLaneButton"_s));
    answerLane(u"Rivers"_s, 1, u"Add Lane"_s);
    ASSERT_TRUE(spinUntil([&] { return chip(u"Rivers"_s) && lane(u"Rivers"_s); }));
    const TimelineResolvedLane *rivers = lane(u"Rivers"_s);
    // The lane exists only on this side so far, yet it must take an event like any other.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, onCanvas(QPointF(60 + view()->layout().axisWidth() * 0.5, rivers->top + 82 + 20)));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<EditTimelineEventDialog *>(dialog()) != nullptr; }));
    typeInto(field("titleField"), u"Cut off"_s);
    click(button(u"Add Event"_s));
    ASSERT_TRUE(spinUntil([&] { return card(u"Cut off"_s) != nullptr && resolved(u"Cut off"_s); }));
    EXPECT_EQ(view()->layout().laneOf(resolved(u"Cut off"_s)->event.id)->name, u"Rivers"_s);
    // Edits a lane whose creation is still waiting, so the replay has to send the two in that
    // order.
    click(qobject_cast<QAbstractButton *>(chip(u"Rivers"_s)));
    answerLane(u"Rivers"_s, 4, u"Save"_s);
    click(named(u"editSettingsButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("nameField"), u"Snowed In"_s);
    click(button(u"Save"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && named<QLabel>(u"timelineName"_s)->text() == u"Snowed In"_s; }));
    // The settings save kept the event made offline in the cached timeline.
    ASSERT_TRUE(spinUntil([&] { return card(u"Cut off"_s) != nullptr; }));
    // Without queued entries the replay below would prove nothing.
    EXPECT_FALSE(queue().pending.empty());
    // Working offline is not an error and must not be reported as one.
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();
    screenshotWindow(u"timeline_offline"_s);

    // The server is started before the app goes online, since the change of state is what sets off
    // the replay.
    restartServer();
    setOnline(true);
    // Every entry on the server, the first replay's or, when a call of it met the server still
    // coming up, its retry's.
    ASSERT_TRUE(spinUntil([&] { return !queue().syncing && queue().pending.empty(); }))
        << queue().pending.size() << " queued: " << queue().lastError.value_or(QString()).toStdString();
    // Read from the server after the queue has drained, so these values came through the replay
    // and not from the cache.
    EXPECT_EQ(serverTimeline().name, u"Snowed In"_s);
    ASSERT_TRUE(serverLane(u"Rivers"_s));
    // The colour of the later edit, swatch 4, and not swatch 1 with which the lane was created.
    EXPECT_EQ(serverLane(u"Rivers"_s)->color, QString::fromLatin1(EditTimelineLaneDialog::kLaneColors[4].data()));
    ASSERT_TRUE(serverEvent(u"Cut off"_s));
    // The event was attached to the lane before the server knew either, so the link must survive
    // the replay.
    EXPECT_EQ(serverEvent(u"Cut off"_s)->laneId, serverLane(u"Rivers"_s)->id);
}

TEST_F(TimelineEditorRun, TheExportedPictureIsTheCanvasAtTwoAndAHalfAndTheNoticeNamesTheFileWritten)
{
    // The colon, slash and quotes are there for the file name checked below; the numeric mode
    // takes its bounds and labels from the value fields instead of timestamps.
    Timeline numeric{.name = u"Ages: of/the \"World\""_s, .coordinateMode = TimelineCoordinateMode::numeric, .startValue = 0.0,
                     .endValue = 400.0, .valuePrefix = u"Year"_s, .valueSuffix = u"AE"_s, .createdAt = day(0)};
    makeTimeline(numeric);
    Client &client = *author->client;
    // Lanes and events are made directly through the client before the tab opens, so the editor
    // meets them as loaded data.
    const TimelineLane elves = finish(client.timeline.createTimelineLane(
        TimelineLane{.timelineId = timelineId, .name = u"Elves"_s, .color = u"#4FA3A0"_s, .sortOrder = 0, .createdAt = day(0)}));
    const TimelineLane men = finish(client.timeline.createTimelineLane(
        TimelineLane{.timelineId = timelineId, .name = u"Men"_s, .color = u"#C08457"_s, .sortOrder = 1, .createdAt = day(0)}));
    // Without an end the event is a point; without a lane it goes to the main row.
    const auto add = [&](const char *title, double start, std::optional<double> end, std::optional<Uuid> laneId) {
        finish(client.timeline.createTimelineEvent(TimelineEvent{.timelineId = timelineId, .laneId = laneId, .title = QString::fromLatin1(title),
                                                                 .description = u"As the songs tell it."_s, .startValue = start,
                                                                 .endValue = end, .createdAt = day(0)},
                                                   {}, {}));
    };
    add("The first sunrise", 0, std::nullopt, std::nullopt);
    add("Age of Stars", 10, 120, elves.id);
    // Overlaps "Age of Stars" from 60 to 120 in the same lane, so the picture includes two events
    // competing for one stretch.
    add("The long march", 60, 200, elves.id);
    add("Founding of the city", 150, std::nullopt, men.id);
    add("War of the Ford", 210, 260, men.id);
    add("Plague", 300, 330, men.id);
    showWorkspace();
    openFromTree();
    ASSERT_TRUE(spinUntil([&] { return resolved(u"Plague"_s) != nullptr; }));
    // Both ends carry the prefix and the suffix, each written like a single label.
    EXPECT_EQ(named<QLabel>(u"eventPosition"_s, card(u"Age of Stars"_s))->text(), u"Year 10 AE – Year 120 AE"_s);
    onCanvas(QPointF());   // the view scrolled into sight
    screenshotWindow(u"timeline_numeric"_s);

    // Removed with its contents when this object goes out of scope, so the file has to be checked
    // within the test.
    QTemporaryDir folder;
    const QString chosen = folder.filePath(u"chosen.png"_s);
    std::optional<SaveFileQuestion> asked;
    // Replaces the question for a file before the button is clicked, as no system dialog can be
    // answered here. It records what was asked and answers with a name other than the suggested
    // one.
    container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([&](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
        asked = question;
        co_return chosen;
    }));
    // The whole canvas, not the part in sight, is what the picture's size is measured against.
    const QSizeF canvas = view()->canvasSize();
    click(named(u"exportImageButton"_s));
    // The file exists from the moment it is opened for writing, so the notice is awaited too
    // before the picture is read.
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(chosen) && notice().startsWith(u"Exported"_s); })) << notice().toStdString();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->title, u"Export Timeline as Image"_s);
    // Forbidden characters are dropped without a replacement, which is why "of/the" becomes
    // "ofthe".
    EXPECT_EQ(asked->suggestedName, u"Ages ofthe World.png"_s);
    EXPECT_EQ(asked->extension, u"png"_s);
    // Names the file that was chosen, not the name suggested.
    EXPECT_EQ(notice(), u"Exported \"chosen.png\"."_s);
    // The result is judged only when there is one, and an empty text means no complaint.
    if (const std::optional<QString> complaint = file_checks::toolFails(u"pngcheck"_s, {chosen}))
        EXPECT_TRUE(complaint->isEmpty()) << complaint->toStdString();
    const QImage picture(chosen);
    // Each side is scaled by 2.5 and rounded up, so a partial pixel at the edge is kept: a width
    // of 801 gives 2002.5 and so 2003.
    EXPECT_EQ(picture.size(), QSize(int(std::ceil(canvas.width() * 2.5)), int(std::ceil(canvas.height() * 2.5))));
}

TEST_F(TimelineEditorRun, DeletingTheTimelineAsksThenClosesItsTab)
{
    makeTimeline(calendar());
    showWorkspace();
    openFromTree();
    click(named(u"deleteTimelineButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    // Declining comes first, and the server is asked afterwards, to show that the question itself
    // deletes nothing.
    click(button(u"Cancel"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(serverTimeline().id, timelineId);
    click(named(u"deleteTimelineButton"_s));
    confirm(u"Are you sure you want to delete \"Flood Year\"? This cannot be undone."_s);
    // The tab must go as well, since it would otherwise show a timeline that no longer exists.
    EXPECT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
    EXPECT_TRUE(finish(author->client->timeline.getTimelinesForProject(projectId)).empty());
}

TEST(TimelineExportName, DropsWhatNoFileNameMayHold)
{
    EXPECT_EQ(TimelineEditor::exportBaseName(u"a/b:c"_s), u"abc"_s);
    // Nothing is left of this name, so a fixed one takes its place and the file never ends up
    // nameless.
    EXPECT_EQ(TimelineEditor::exportBaseName(u"???"_s), u"timeline"_s);
    // The tab character is dropped like the angle brackets, and spaces at the ends are trimmed.
    EXPECT_EQ(TimelineEditor::exportBaseName(u"  <Tab\there>  "_s), u"Tabhere"_s);
    // Letters outside ASCII stay; only characters a file name may not hold are removed.
    EXPECT_EQ(TimelineEditor::exportBaseName(u"Éire*|2"_s), u"Éire2"_s);
}

} // namespace
} // namespace brevadine::app::testing
