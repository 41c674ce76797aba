// app/timeline/timeline_editor.h: the tab of one timeline: its name with the save
// indicator and the export, settings and delete buttons, the lanes as chips, the events as cards
// and the interactive view. Every change is sent through the timeline actions the moment the
// author confirms it (online, or queued offline) and its result applied to the working copy;
// nothing waits for a later save. After each event change and settings save the canvas is
// rendered and the timeline's thumbnail refreshed. A command that ends after the tab closed
// touches nothing on screen; its write still completes.
#pragma once

#include "app/providers/providers.h"
#include "app/state/workspace_tabs.h"
#include "app/timeline/timeline_axis.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class FlowLayout;
class TimelineWidget;
class TabHost;

// The commands of one timeline tab on their way, each counted while it lives. Shared, so that a
// command outliving its editor still has a count to end.
struct TimelineCommandCount
{
    int running = 0;
    std::function<void()> settled;   // the last one ended
};

class TimelineEditor : public QWidget, public WorkspaceDirtyAware
{
    Q_OBJECT
public:
    static constexpr double kExportPixelRatio = 2.5;

    TimelineEditor(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId, protocol::Timeline timeline,
                   std::function<void()> onDeleted, QString tabId, QWidget *parent = nullptr);
    ~TimelineEditor() override;

    // A newer record from the project's timeline list: it replaces the working copy.
    void setTimeline(const protocol::Timeline &timeline);

    // Every change is sent as it is made; what can be pending is a command still on its way,
    // and a flush has nothing to start.
    [[nodiscard]] bool hasUnsavedChanges() const override { return m_running->running > 0; }
    void flushPendingSaves() override {}

    [[nodiscard]] const protocol::Timeline &timeline() const { return m_timeline; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] TimelineWidget *view() const { return m_view; }

    // "a/b:c" becomes "abc", "???" "timeline".
    [[nodiscard]] static QString exportBaseName(const QString &timelineName);

private:
    void buildHeader(QVBoxLayout *column);
    QWidget *buildBody();
    void showTimeline();
    void showSaving();
    void showLanes();
    void showEvents();
    [[nodiscard]] QWidget *eventCard(const protocol::TimelineEvent &event);
    [[nodiscard]] QString positionText(const protocol::TimelineEvent &event) const;
    void notify(const QString &text);

    QCoro::Task<> addEvent(std::optional<protocol::Uuid> laneId, std::optional<protocol::Timestamp> prefillDate,
                           std::optional<double> prefillValue);
    QCoro::Task<> editEvent(protocol::TimelineEvent event);
    // An event's save landed: `shown` is the event as stored; `kept`, when set, the author's
    // version kept beside it because another device had changed the event meanwhile.
    void showEventSave(const protocol::TimelineEvent &shown, const std::optional<protocol::TimelineEvent> &kept);
    QCoro::Task<> deleteEvent(protocol::TimelineEvent event);
    QCoro::Task<> moveEvent(protocol::TimelineEvent event, TimelineCoordinate newStart);
    QCoro::Task<> addLane();
    QCoro::Task<> editLane(protocol::TimelineLane lane);
    QCoro::Task<> deleteLane(protocol::TimelineLane lane);
    QCoro::Task<> editSettings();
    // Saves the timeline's own fields as shown now, made on `shown`.
    QCoro::Task<bool> saveTimeline(protocol::Timeline shown);
    QCoro::Task<> deleteTimeline();
    QCoro::Task<> exportImage();
    void captureThumbnail(const protocol::Uuid &timelineId);
    void openScene(const protocol::Scene &scene);
    void reportError(const std::exception_ptr &error, const QString &action);

    ProviderContainer &m_container;
    QPointer<TabHost> m_workspace;
    protocol::Uuid m_projectId;
    protocol::Timeline m_timeline;
    std::function<void()> m_onDeleted;
    QString m_tabId;
    bool m_saving = false;
    std::shared_ptr<TimelineCommandCount> m_running = std::make_shared<TimelineCommandCount>();

    QLabel *m_name;
    QLabel *m_savedIcon;
    QLabel *m_savedText;
    QWidget *m_lanes;
    FlowLayout *m_laneChips;
    QLabel *m_noLanes;
    QWidget *m_events;
    FlowLayout *m_eventCards;
    QLabel *m_noEvents;
    TimelineWidget *m_view;
};

} // namespace brevadine::app
