// app/timeline/timeline_commands.cpp: the timeline editor's commands. Each asks through
// its dialog, writes once through the timeline actions, applies the result to the working copy
// and reports its own failure as a notice. Values are copied in before the first co_await; after
// each one the guard says whether the editor is still there.
#include "app/timeline/timeline_editor.h"

#include "app/components/snack_bar.h"
#include "app/components/thumbnail_service.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/edit_timeline_event_dialog.h"
#include "app/dialogs/edit_timeline_lane_dialog.h"
#include "app/dialogs/edit_timeline_settings_dialog.h"
#include "app/export/export_services.h"
#include "app/state/action_support.h"
#include "app/state/live_reload.h"
#include "app/state/tab_host.h"
#include "app/state/timeline_actions.h"
#include "app/state/timeline_normal_form.h"
#include "app/state/timeline_state.h"
#include "app/state/your_version_name.h"
#include "app/timeline/timeline_image.h"
#include "app/timeline/timeline_widget.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"
#include "protocol/client/changed_elsewhere.h"
#include "protocol/client/notice_text.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

namespace brevadine::app {
namespace {

using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::TimelineLane;
using protocol::Uuid;

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

std::vector<Uuid> sceneIdsOf(const TimelineEvent &event)
{
    std::vector<Uuid> ids;
    for (const protocol::TimelineEventSceneLink &link : event.sceneLinks.value_or(protocol::RecordList<protocol::TimelineEventSceneLink>{}))
        ids.push_back(link.sceneId);
    return ids;
}

std::vector<Uuid> worldNodeIdsOf(const TimelineEvent &event)
{
    std::vector<Uuid> ids;
    for (const protocol::TimelineEventWorldNodeLink &link :
         event.worldNodeLinks.value_or(protocol::RecordList<protocol::TimelineEventWorldNodeLink>{}))
        ids.push_back(link.worldNodeId);
    return ids;
}

bool sameText(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.value_or(QString()) == b.value_or(QString());
}

bool hasSameSettings(const Timeline &a, const Timeline &b)
{
    return a.name == b.name && a.coordinateMode == b.coordinateMode && a.startTimestamp == b.startTimestamp && a.endTimestamp == b.endTimestamp
           && a.startValue == b.startValue && a.endValue == b.endValue && sameText(a.valuePrefix, b.valuePrefix)
           && sameText(a.valueSuffix, b.valueSuffix);
}

// Counts a command as running while it lives, so the workspace does not rebuild the tab under it.
// The counter is shared, so a command that outlives its editor still has one to count down.
class Running
{
public:
    explicit Running(std::shared_ptr<TimelineCommandCount> count) : m_count(std::move(count)) { ++m_count->running; }
    ~Running() { release(); }
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
    void release()
    {
        const std::shared_ptr<TimelineCommandCount> count = std::exchange(m_count, nullptr);
        if (count && --count->running == 0 && count->settled)
            count->settled();
    }

private:
    std::shared_ptr<TimelineCommandCount> m_count;
};

QString timelineFailureText(const std::exception_ptr &error, const QString &action)
{
    return TimelineEditor::tr("Error ") + action + QStringLiteral(": ") + protocol::noticeText(error);
}

protocol::Timestamp eventVersionOf(const TimelineEvent &event)
{
    return event.updatedAt.value_or(event.createdAt);
}

// What the author made of an event, its stamps and the stamps of its links aside.
std::string eventWorkOf(TimelineEvent event)
{
    std::vector<Uuid> scenes = sceneIdsOf(event);
    std::vector<Uuid> entries = worldNodeIdsOf(event);
    std::ranges::sort(scenes);
    std::ranges::sort(entries);
    event.createdAt = {};
    event.updatedAt.reset();
    event.sceneLinks.reset();
    event.worldNodeLinks.reset();
    std::string work = event.toJson().dump();
    for (const Uuid &id : scenes)
        work += ' ' + id.toString().toStdString();
    for (const Uuid &id : entries)
        work += ' ' + id.toString().toStdString();
    return work;
}

// How an event's save ended: the event the tab shows now, and the author's version kept beside
// it when another device had changed the event since the tab showed it.
struct EventSave
{
    TimelineEvent shown;
    std::optional<TimelineEvent> kept;
    bool gone = false;   // deleted on another device: `kept` holds the edit, in its place
};

// The author's edit of `shown`, based on the version the tab showed. Refused because the event
// changed since: when the newer version is the one the tab showed (this device's own queued
// write, replayed), it is sent again on that; otherwise the author's version becomes a new event
// "<title> (your version)" on the same timeline, and the other device's stays.
QCoro::Task<EventSave> saveEventOnBasis(ProviderContainer &container, Uuid projectId, TimelineEvent shown, TimelineEvent edited,
                                        std::vector<Uuid> sceneIds, std::vector<Uuid> worldNodeIds)
{
    protocol::Timestamp basis = eventVersionOf(shown);
    std::optional<TimelineEvent> stored;
    bool gone = false;
    for (int attempt = 0; attempt < 2 && !gone; ++attempt) {
        try {
            const std::optional<QString> basedOn = basis.toIsoString();
            EventSave saved;
            saved.shown = co_await TimelineActions::updateEvent(container, projectId, edited, sceneIds, worldNodeIds, basedOn);
            co_return saved;
        } catch (const protocol::ServerCallException &error) {
            gone = error.statusCode() == protocol::ServerCallNotFound().statusCode();
            if (!gone && error.statusCode() != protocol::kChangedElsewhere)
                throw;
        }
        if (gone)
            break;
        stored = co_await TimelineActions::readStoredEvent(container, projectId, edited);
        if (!stored || eventVersionOf(*stored) <= basis || eventWorkOf(*stored) != eventWorkOf(shown))
            break;
        basis = eventVersionOf(*stored);
    }
    if (gone) {
        // Deleted on another device: what the dialog held goes onto the timeline as a new event.
        EventSave outcome;
        outcome.gone = true;
        outcome.shown = shown;
        outcome.kept = co_await TimelineActions::addEvent(container, projectId, edited.timelineId, edited, sceneIds, worldNodeIds);
        co_return outcome;
    }
    if (!stored)
        throw std::runtime_error("the event is no longer on the timeline");
    TimelineEvent copy = edited;
    QStringList taken;
    try {
        const protocol::RecordList<Timeline> timelines = co_await serverClient(container).timeline.getTimelinesForProject(projectId);
        for (const Timeline &timeline : timelines)
            if (timeline.id == edited.timelineId)
                for (const TimelineEvent &each : timeline.events.value_or(protocol::RecordList<TimelineEvent>{}))
                    taken << each.title;
    } catch (...) {
        // Unread, the titles are not known: the first title is still a copy, and it is made.
    }
    copy.title = yourVersionName(edited.title, taken);
    EventSave outcome;
    outcome.kept = co_await TimelineActions::addEvent(container, projectId, edited.timelineId, copy, sceneIds, worldNodeIds);
    outcome.shown = *stored;
    co_return outcome;
}

// Runs on by itself: a failure is only logged, as thumbnails are.
QCoro::Task<> saveThumbnailPath(ProviderContainer &container, Uuid projectId, Timeline shown, Timeline record)
{
    try {
        co_await TimelineActions::saveTimelineFields(container, projectId, std::move(shown), std::move(record));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Saving the timeline's thumbnail path failed: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

QString TimelineEditor::exportBaseName(const QString &timelineName)
{
    QString base;
    for (const QChar c : timelineName)
        if (c.unicode() >= 0x20 && !QStringView(u"<>:\"/\\|?*").contains(c))
            base += c;
    base = base.trimmed();
    return base.isEmpty() ? QStringLiteral("timeline") : base;
}

void TimelineEditor::notify(const QString &text)
{
    SnackBar::show(this, text);
}

void TimelineEditor::reportError(const std::exception_ptr &error, const QString &action)
{
    notify(timelineFailureText(error, action));
}

namespace {

// Inside the catch of a failed write: an editor still there tells the author; with the editor
// gone, the command stops counting at once.
void timelineWriteFailed(const QPointer<TimelineEditor> &self, Running &running, const QString &action)
{
    if (self)
        SnackBar::show(self, timelineFailureText(std::current_exception(), action));
    else
        running.release();
}

// After a dialog: whether the command goes on, which it does with an answer while the editor is
// there. With the editor gone, the command stops counting at once.
template<typename Answer>
bool goesOn(const QPointer<TimelineEditor> &self, Running &running, const Answer &answer)
{
    if (!self) {
        running.release();
        return false;
    }
    return bool(answer);
}

// Awaits one write of a command: its answer, or none when the write failed (the author is told)
// or the editor went meanwhile (the command stops counting at once). Only with an answer may the
// command touch the editor again.
template<typename T>
QCoro::Task<std::optional<T>> answerOfWrite(QPointer<TimelineEditor> self, Running &running, QCoro::Task<T> write, QString action)
{
    std::optional<T> answer;
    try {
        answer = co_await std::move(write);
    } catch (...) {
        timelineWriteFailed(self, running, action);
        co_return std::nullopt;
    }
    if (!self) {
        running.release();
        co_return std::nullopt;
    }
    co_return answer;
}

// As answerOfWrite, for a write that answers nothing: whether the command may go on.
QCoro::Task<bool> writeWent(QPointer<TimelineEditor> self, Running &running, QCoro::Task<> write, QString action)
{
    try {
        co_await std::move(write);
    } catch (...) {
        timelineWriteFailed(self, running, action);
        co_return false;
    }
    if (!self) {
        running.release();
        co_return false;
    }
    co_return true;
}

// What the event dialog is told of the timeline; built before the dialog is awaited.
TimelineEventDialogInputs eventDialogInputs(const Timeline &timeline, const Uuid &projectId)
{
    TimelineEventDialogInputs inputs;
    inputs.mode = timeline.coordinateMode;
    inputs.lanes = timeline.lanes.value_or(protocol::RecordList<TimelineLane>{});
    inputs.startTimestamp = timeline.startTimestamp;
    inputs.endTimestamp = timeline.endTimestamp;
    inputs.startValue = timeline.startValue;
    inputs.endValue = timeline.endValue;
    inputs.projectId = projectId;
    inputs.timelineId = timeline.id;
    return inputs;
}

} // namespace

QCoro::Task<> TimelineEditor::addEvent(std::optional<Uuid> laneId, std::optional<protocol::Timestamp> prefillDate,
                                       std::optional<double> prefillValue)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Timeline timeline = m_timeline;
    const Uuid projectId = m_projectId;
    TimelineEventDialogInputs inputs = eventDialogInputs(timeline, projectId);
    inputs.prefillDate = prefillDate;
    inputs.prefillLaneId = laneId;
    inputs.prefillValue = prefillValue;
    const std::optional<EditTimelineEventResult> result = co_await EditTimelineEventDialog::show(container, this, std::move(inputs));
    if (!goesOn(self, running, result))
        co_return;
    QCoro::Task<TimelineEvent> write =
        TimelineActions::addEvent(container, projectId, timeline.id, result->event, result->sceneIds, result->worldNodeIds);
    const std::optional<TimelineEvent> created = co_await answerOfWrite(self, running, std::move(write), tr("adding event"));
    if (!created)
        co_return;
    if (!m_timeline.events)
        m_timeline.events = protocol::RecordList<TimelineEvent>{};
    m_timeline.events->push_back(*created);
    showTimeline();
    captureThumbnail(timeline.id);
}

QCoro::Task<> TimelineEditor::editEvent(TimelineEvent event)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Timeline timeline = m_timeline;
    const Uuid projectId = m_projectId;
    TimelineEventDialogInputs inputs = eventDialogInputs(timeline, projectId);
    inputs.timelineId = event.timelineId;
    inputs.event = event;
    const std::optional<EditTimelineEventResult> result = co_await EditTimelineEventDialog::show(container, this, std::move(inputs));
    if (!goesOn(self, running, result))
        co_return;
    QCoro::Task<EventSave> write = saveEventOnBasis(container, projectId, event, result->event, result->sceneIds, result->worldNodeIds);
    const std::optional<EventSave> saved = co_await answerOfWrite(self, running, std::move(write), tr("updating event"));
    if (!saved)
        co_return;
    if (saved->gone && saved->kept) {
        if (m_timeline.events)
            std::erase_if(*m_timeline.events, [&](const TimelineEvent &each) { return each.id == event.id; });
        else
            m_timeline.events = protocol::RecordList<TimelineEvent>{};
        m_timeline.events->push_back(*saved->kept);
        showTimeline();
        liveReloadProvider.notifier(m_container)
            .tell(m_tabId, tr("“%1” was deleted on another device. What this device had is in the new event “%2”.")
                               .arg(event.title, saved->kept->title));
        captureThumbnail(timeline.id);
        co_return;
    }
    showEventSave(saved->shown, saved->kept);
    captureThumbnail(timeline.id);
}

void TimelineEditor::showEventSave(const TimelineEvent &shown, const std::optional<TimelineEvent> &kept)
{
    m_timeline = replaceTimelineEvent(m_timeline, shown);
    if (kept) {
        if (!m_timeline.events)
            m_timeline.events = protocol::RecordList<TimelineEvent>{};
        m_timeline.events->push_back(*kept);
    }
    showTimeline();
    if (kept)
        liveReloadProvider.notifier(m_container)
            .tell(m_tabId, tr("“%1” was replaced by the version saved on another device. The event this device had is in the new "
                              "event “%2” beside it.")
                               .arg(shown.title, kept->title));
}

QCoro::Task<> TimelineEditor::deleteEvent(TimelineEvent event)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid timelineId = m_timeline.id;
    try {
        const bool deleted = co_await ConfirmDeleteDialog::run(
            container, this, [&container, projectId, timelineId, eventId = event.id]() -> QCoro::Task<> {
                co_await TimelineActions::deleteEvent(container, projectId, timelineId, eventId);
            },
            tr("Delete event?"), quoted(event.title) + tr(" will be permanently removed."), tr("Delete"));
        if (!self)
            co_return running.release();
        if (!deleted)
            co_return;
        if (m_timeline.events)
            std::erase_if(*m_timeline.events, [&](const TimelineEvent &each) { return each.id == event.id; });
        showTimeline();
        captureThumbnail(timelineId);
    } catch (...) {
        timelineWriteFailed(self, running, tr("deleting event"));
    }
}

QCoro::Task<> TimelineEditor::moveEvent(TimelineEvent event, TimelineCoordinate newStart)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid timelineId = m_timeline.id;
    TimelineEvent moved = event;
    if (newStart.isTimestamp()) {
        const protocol::Timestamp start = newStart.instant();
        moved.startTimestamp = start;
        moved.endTimestamp.reset();
        if (event.startTimestamp && event.endTimestamp)
            moved.endTimestamp = protocol::Timestamp::fromMicrosecondsSinceEpoch(
                start.microsecondsSinceEpoch() + (event.endTimestamp->microsecondsSinceEpoch() - event.startTimestamp->microsecondsSinceEpoch()));
        moved.date.reset();
    } else {
        moved.startValue = newStart.numericValue();
        moved.endValue.reset();
        if (event.startValue && event.endValue)
            moved.endValue = newStart.numericValue() + (*event.endValue - *event.startValue);
    }
    const std::vector<Uuid> sceneIds = sceneIdsOf(event);
    const std::vector<Uuid> worldNodeIds = worldNodeIdsOf(event);
    QCoro::Task<EventSave> write = saveEventOnBasis(container, projectId, event, moved, sceneIds, worldNodeIds);
    const std::optional<EventSave> saved = co_await answerOfWrite(self, running, std::move(write), tr("moving event"));
    if (!saved)
        co_return;
    showEventSave(saved->shown, saved->kept);
    captureThumbnail(timelineId);
}

QCoro::Task<> TimelineEditor::addLane()
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid timelineId = m_timeline.id;
    const std::optional<TimelineLaneResult> result =
        co_await EditTimelineLaneDialog::show(container, this, QString(), QStringLiteral("#7C9C74"), true);
    if (!goesOn(self, running, result))
        co_return;
    const TimelineLane lane{.timelineId = timelineId,
                            .name = result->name,
                            .color = result->color,
                            .sortOrder = qint64(m_timeline.lanes.value_or(protocol::RecordList<TimelineLane>{}).size()),   // new lanes go last
                            .createdAt = protocol::Timestamp::now()};
    QCoro::Task<TimelineLane> write = TimelineActions::addLane(container, projectId, timelineId, lane);
    const std::optional<TimelineLane> created = co_await answerOfWrite(self, running, std::move(write), tr("adding lane"));
    if (!created)
        co_return;
    if (!m_timeline.lanes)
        m_timeline.lanes = protocol::RecordList<TimelineLane>{};
    m_timeline.lanes->push_back(*created);
    showTimeline();
}

QCoro::Task<> TimelineEditor::editLane(TimelineLane lane)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const std::optional<TimelineLaneResult> result = co_await EditTimelineLaneDialog::show(container, this, lane.name, lane.color, false);
    if (!goesOn(self, running, result))
        co_return;
    TimelineLane changed = lane;
    changed.name = result->name;
    changed.color = result->color;
    // The lane shown when the dialog opened is the version the edit was made on.
    QCoro::Task<TimelineLane> write = TimelineActions::saveLaneFields(container, projectId, lane, changed);
    const std::optional<TimelineLane> saved = co_await answerOfWrite(self, running, std::move(write), tr("updating lane"));
    if (!saved)
        co_return;
    if (m_timeline.lanes)
        for (TimelineLane &each : *m_timeline.lanes)
            if (each.id == saved->id)
                each = *saved;
    showTimeline();
}

QCoro::Task<> TimelineEditor::deleteLane(TimelineLane lane)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Uuid timelineId = m_timeline.id;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Lane"),
        tr("Delete ") + quoted(lane.name) + tr("? Events in it become unassigned (they are not deleted)."));
    if (!goesOn(self, running, confirmed))
        co_return;
    QCoro::Task<> write = TimelineActions::deleteLane(container, projectId, timelineId, lane.id);
    if (!co_await writeWent(self, running, std::move(write), tr("deleting lane")))
        co_return;
    // Its events keep naming it: the view puts them in "Main" and their cards show no lane.
    if (m_timeline.lanes)
        std::erase_if(*m_timeline.lanes, [&](const TimelineLane &each) { return each.id == lane.id; });
    showTimeline();
}

QCoro::Task<> TimelineEditor::editSettings()
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    // The dialog shows the settings of this version: the save is based on it.
    const Timeline opened = m_timeline;
    const std::optional<TimelineSettingsResult> result = co_await EditTimelineSettingsDialog::show(container, this, opened);
    if (!goesOn(self, running, result))
        co_return;
    if (hasSameSettings(withTimelineSettings(opened, *result), opened))
        co_return;   // nothing to send
    const Timeline previous = m_timeline;
    const Timeline candidate = withTimelineSettings(previous, *result);
    m_timeline = candidate;
    showTimeline();
    const bool saved = co_await saveTimeline(opened);
    if (!self)
        co_return running.release();
    if (!saved) {
        // The settings shown before come back, with whatever else arrived meanwhile.
        Timeline restored = m_timeline;
        restored.name = previous.name;
        restored.coordinateMode = previous.coordinateMode;
        restored.startTimestamp = previous.startTimestamp;
        restored.endTimestamp = previous.endTimestamp;
        restored.startValue = previous.startValue;
        restored.endValue = previous.endValue;
        restored.valuePrefix = previous.valuePrefix;
        restored.valueSuffix = previous.valueSuffix;
        m_timeline = restored;
        showTimeline();
    }
}

QCoro::Task<bool> TimelineEditor::saveTimeline(Timeline shown)
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Timeline timeline = m_timeline;
    m_saving = true;
    showSaving();
    Timeline saved;
    try {
        saved = co_await TimelineActions::saveTimelineFields(container, projectId, std::move(shown), timeline);
    } catch (...) {
        if (!self) {
            running.release();
            co_return false;
        }
        reportError(std::current_exception(), tr("saving timeline"));
        m_saving = false;
        showSaving();
        co_return false;
    }
    if (!self) {
        running.release();
        co_return true;
    }
    // What was saved, which holds another device's change of the other fields when this save
    // was refused and sent again; the lanes and events shown stay, they have writes of their own.
    if (saved.id == m_timeline.id) {
        saved.lanes = m_timeline.lanes;
        saved.events = m_timeline.events;
        m_timeline = normalizeTimelineForStudio(saved);
        showTimeline();
    }
    captureThumbnail(timeline.id);
    m_saving = false;
    showSaving();
    co_return true;
}

QCoro::Task<> TimelineEditor::deleteTimeline()
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_projectId;
    const Timeline timeline = m_timeline;
    const bool confirmed = co_await ConfirmDeleteDialog::show(
        container, this, tr("Delete Timeline"),
        tr("Are you sure you want to delete ") + quoted(timeline.name) + tr("? This cannot be undone."));
    if (!goesOn(self, running, confirmed))
        co_return;
    QPointer<QWidget> window = this->window();   // the notice needs a window once the tab has gone
    try {
        co_await TimelineActions::deleteTimeline(container, projectId, timeline.id);
    } catch (...) {
        const QString text = tr("Error deleting timeline: ") + protocol::noticeText(std::current_exception());
        if (!self)
            running.release();
        if (self)
            notify(text);
        else if (window)
            SnackBar::show(window, text);
        co_return;
    }
    if (!self)
        co_return running.release();
    running.release();
    if (m_onDeleted)
        m_onDeleted();
}

QCoro::Task<> TimelineEditor::exportImage()
{
    QPointer self(this);
    Running running(m_running);
    ProviderContainer &container = m_container;
    const QString name = m_timeline.name;
    QByteArray png;
    try {
        QCoro::Task<QByteArray> rendering = renderTimelinePngOnWorker(m_view->painter(), m_view->canvasSize(), kExportPixelRatio);
        png = co_await std::move(rendering);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("The timeline picture could not be made: ") + QString::fromUtf8(error.what());
    }
    if (!self)
        co_return running.release();
    if (png.isEmpty()) {
        SnackBar::show(this, tr("Could not capture the timeline image."), 0xFF30344B, std::chrono::seconds(4));
        co_return;
    }
    const QString proposed = exportBaseName(name) + QStringLiteral(".png");
    const SaveFileAsker ask = container.read(saveFileAskerProvider);
    SaveFileQuestion question{tr("Export Timeline as Image"), proposed, QStringLiteral("png")};
    const std::optional<QString> path = co_await ask(this, std::move(question));
    if (!goesOn(self, running, path))
        co_return;
    // Through a file beside it, renamed into place: a failed write never leaves half a picture.
    QSaveFile file(*path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
    if (!written) {
        notify(tr("Could not write ") + QFileInfo(*path).fileName() + QStringLiteral(": ") + file.errorString());
        co_return;
    }
    // The name of the file written: the author may have chosen another than the one proposed.
    notify(tr("Exported ") + quoted(QFileInfo(*path).fileName()) + u'.');
}

void TimelineEditor::captureThumbnail(const Uuid &timelineId)
{
    const std::shared_ptr<ThumbnailService> service = m_container.read(thumbnailServiceProvider);
    if (!service)
        return;
    QPointer self(this);
    ProviderContainer *container = &m_container;
    const Uuid projectId = m_projectId;
    service->capture(timelineId.toString(), m_view->repaintBoundary(), [self, container, projectId, timelineId](const QString &path) {
        if (!self || self->m_timeline.id != timelineId)
            return;
        // Only the path goes onto the timeline: the one shown may be older than another device's
        // save. Without its lanes and events, which have writes of their own.
        Timeline shown = self->m_timeline;
        shown.lanes.reset();
        shown.events.reset();
        self->m_timeline.thumbnailPath = path;
        Timeline record = shown;
        record.thumbnailPath = path;
        saveThumbnailPath(*container, projectId, std::move(shown), std::move(record));
    });
}

void TimelineEditor::openScene(const protocol::Scene &scene)
{
    if (m_workspace)
        m_workspace->openTab(WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title));
}

} // namespace brevadine::app
