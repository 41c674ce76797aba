// app/timeline/timeline_layout.h: a timeline turned into plain geometry for one axis
// width: lanes stacked from the top, each event in the first row of its lane where it fits, with
// its marker, its title's rectangle and the rectangle a click finds it by, and the axis ticks
// with the choice of which labels fit. The painter draws this and the view hit-tests it; neither
// places anything of its own. Text is measured by the caller's functions, with the same font the
// painter draws with. Canvas x = 60 + fraction x axis width; lane tops are in lane space, which
// starts 82 below the canvas top (the axis band); marker, label and hit rectangles are canvas space.
#pragma once

#include "app/timeline/timeline_axis.h"
#include "protocol/records.h"

#include <QHash>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

namespace timeline_geometry {
inline constexpr double kLeftMargin = 60;
inline constexpr double kAxisBand = 82;
inline constexpr double kLaneHeader = 40;
inline constexpr double kRowHeight = 52;
inline constexpr double kRowCentre = 26;
inline constexpr double kLaneGap = 12;
inline constexpr double kPointMarker = 14;
inline constexpr double kRangeBarHeight = 20;
inline constexpr double kRangeBarMinWidth = 8;
inline constexpr double kLabelGap = 4;
inline constexpr double kLabelFitMargin = 12;
inline constexpr double kHitMargin = 7;
inline constexpr double kAxisLineY = 34;
} // namespace timeline_geometry

inline const QString kMainLaneName = QStringLiteral("Main");

struct TimelineResolvedEvent
{
    protocol::TimelineEvent event;
    TimelineCoordinate start;
    TimelineCoordinate end;             // the start again for an event without a stored end
    bool hasStoredEnd = false;          // drawn as a bar, even when the end equals the start
    double rowTop = 0;                  // lane space
    double rowHeight = timeline_geometry::kRowHeight;
    QRectF markerRect;
    std::optional<QRectF> labelRect;    // none: the title sits inside the bar
    QRectF hitRect;

    // Left and top inclusive, right and bottom exclusive.
    [[nodiscard]] bool hits(const QPointF &point) const;
};

struct TimelineResolvedLane
{
    std::optional<protocol::Uuid> id;   // none for the main lane
    QString name;
    QString color;                      // as stored; the caller's colour for the main lane
    double top = 0;                     // lane space
    double height = timeline_geometry::kLaneHeader;
    int rowCount = 0;
    std::vector<TimelineResolvedEvent> events;   // in placement order
};

struct TimelineAxisIndicator
{
    TimelineCoordinate coordinate;
    double fraction = 0;
    double x = 0;
    QString label;
    bool labelVisible = true;
};

using MeasureEventLabel = std::function<QSizeF(const QString &title)>;
using EstimateLabelWidth = std::function<double(const QString &label)>;

class TimelineResolvedLayout
{
public:
    // Throws TimelineArgumentError for what cannot be laid out (see the argument names in the
    // source); never returns a partial layout, and nothing in it is infinite or NaN.
    static TimelineResolvedLayout resolve(const protocol::Timeline &timeline, const TimelineScale &scale, double axisWidth,
                                          bool showEmptyMainRow, const QString &mainLaneColor,
                                          const MeasureEventLabel &measureEventLabel, const EstimateLabelWidth &estimateLabelWidth);

    [[nodiscard]] const TimelineScale &scale() const { return m_scale; }
    [[nodiscard]] double leftPadding() const { return timeline_geometry::kLeftMargin; }
    [[nodiscard]] double axisWidth() const { return m_axisWidth; }
    [[nodiscard]] double axisRight() const { return timeline_geometry::kLeftMargin + m_axisWidth; }
    [[nodiscard]] const std::vector<TimelineResolvedLane> &lanes() const { return m_lanes; }
    [[nodiscard]] const TimelineAxisIndicator &startIndicator() const { return m_startIndicator; }
    [[nodiscard]] const TimelineAxisIndicator &endIndicator() const { return m_endIndicator; }
    [[nodiscard]] const std::vector<TimelineAxisIndicator> &indicators() const { return m_indicators; }
    [[nodiscard]] double height() const { return m_height; }   // the bottom of the last lane, lane space

    // Throws TimelineStateError "No resolved event for <id>".
    [[nodiscard]] const TimelineResolvedEvent &eventById(const protocol::Uuid &id) const;
    [[nodiscard]] const TimelineResolvedEvent *findEvent(const protocol::Uuid &id) const;
    [[nodiscard]] const TimelineResolvedLane *laneOf(const protocol::Uuid &eventId) const;

private:
    TimelineResolvedLayout(TimelineScale scale, TimelineAxisIndicator start, TimelineAxisIndicator end)
        : m_scale(std::move(scale)), m_startIndicator(std::move(start)), m_endIndicator(std::move(end))
    {
    }

    TimelineScale m_scale;
    double m_axisWidth = 1;
    std::vector<TimelineResolvedLane> m_lanes;
    QHash<protocol::Uuid, std::pair<int, int>> m_eventsById;   // lane index, event index
    TimelineAxisIndicator m_startIndicator;
    TimelineAxisIndicator m_endIndicator;
    std::vector<TimelineAxisIndicator> m_indicators;
    double m_height = 0;
};

// The rectangle under a marker for its title: centred under it, as wide as the title but at most
// the axis, pushed inside the axis at either end.
[[nodiscard]] QRectF resolveTimelineAdjacentLabelRect(const QRectF &markerRect, const QSizeF &labelSize, double axisRight);

// An event's coordinates on the scale's kind: its start (none when it has no start of that kind)
// and its stored end.
[[nodiscard]] std::optional<TimelineCoordinate> timelineEventStart(const protocol::TimelineEvent &event, bool numeric);
[[nodiscard]] std::optional<TimelineCoordinate> timelineStoredEventEnd(const protocol::TimelineEvent &event, bool numeric);

} // namespace brevadine::app
