// app/timeline/timeline_layout.cpp
#include "app/timeline/timeline_layout.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace brevadine::app {

using namespace timeline_geometry;
using protocol::Timeline;
using protocol::TimelineEvent;
using protocol::TimelineLane;

namespace {

// Turns a timeline into lanes, rows, rectangles and axis ticks in one pass. Events are first
// shared out to the sorted lanes; each lane then sorts its own events, packs them into rows and
// computes their rectangles from the scale. With the lanes in place, an index from event id to
// position is built, and last the ticks are chosen from the coordinates of all events. Bad input
// throws on the way, so a caller gets either a whole layout or none. During the work events are
// held by pointer into the timeline, but the finished layout has copies.
struct SortableEvent
{
    const TimelineEvent *event;
    TimelineCoordinate start;
    TimelineCoordinate end;
    bool hasStoredEnd;
};

// The stretch of the axis a label takes up. The comparisons are strict, so two labels that only
// touch do not overlap.
struct LabelBounds
{
    double left;
    double right;
    [[nodiscard]] bool overlaps(const LabelBounds &other) const { return left < other.right && other.left < right; }
};

// Every number that reaches a rectangle passes here: a NaN rectangle would paint nothing and
// hit-test everywhere.
double finiteX(double x)
{
    if (!std::isfinite(x))
        throw TimelineArgumentError(QStringLiteral("timeline"), QStringLiteral("The timeline's values are too far apart to be drawn"));
    return x;
}

// A missing start is an error and not a reason to skip the event: one such event fails the whole
// layout.
TimelineCoordinate requireEventStart(const TimelineEvent &event, bool numeric)
{
    std::optional<TimelineCoordinate> start = timelineEventStart(event, numeric);
    if (!start)
        throw TimelineArgumentError(QStringLiteral("event"), numeric ? QStringLiteral("Numeric events require startValue")
                                                                      : QStringLiteral("Timestamp events require startTimestamp"));
    if (numeric && !std::isfinite(start->numericValue()))
        throw TimelineArgumentError(QStringLiteral("event"), QStringLiteral("Must be finite"));
    return *start;
}

// No stored end is fine and comes back as none; only a numeric end that is infinite or NaN is
// refused.
std::optional<TimelineCoordinate> checkedStoredEnd(const TimelineEvent &event, bool numeric)
{
    std::optional<TimelineCoordinate> end = timelineStoredEventEnd(event, numeric);
    if (end && numeric && !std::isfinite(end->numericValue()))
        throw TimelineArgumentError(QStringLiteral("event"), QStringLiteral("Must be finite"));
    return end;
}

TimelineCoordinate timelineBound(const Timeline &timeline, bool numeric, bool start)
{
    if (numeric) {
        const std::optional<double> value = start ? timeline.startValue : timeline.endValue;
        if (!value)
            throw TimelineArgumentError(QStringLiteral("timeline"), QStringLiteral("Numeric timelines require ")
                                                                        + (start ? QStringLiteral("startValue") : QStringLiteral("endValue")));
        return TimelineCoordinate::numeric(*value);
    }
    const std::optional<protocol::Timestamp> value = start ? timeline.startTimestamp : timeline.endTimestamp;
    if (!value)
        throw TimelineArgumentError(QStringLiteral("timeline"), QStringLiteral("Timestamp timelines require ")
                                                                    + (start ? QStringLiteral("startTimestamp") : QStringLiteral("endTimestamp")));
    return TimelineCoordinate::timestamp(*value);
}

double xFor(const TimelineScale &scale, const TimelineCoordinate &coordinate, double axisWidth)
{
    return finiteX(scale.fractionFor(coordinate) * axisWidth + kLeftMargin);
}

// Works in three steps: sort the events, give each a row, then compute the rectangles. `rowOf`
// runs parallel to `sorted`, so the order must not change once the rows are given out. `top` is in
// lane space.
TimelineResolvedLane resolveLane(QString name, std::optional<protocol::Uuid> id, QString color, const std::vector<const TimelineEvent *> &events,
                                 double top, const TimelineScale &scale, double axisWidth, bool numeric,
                                 const MeasureEventLabel &measureEventLabel)
{
    std::vector<SortableEvent> sorted;
    sorted.reserve(events.size());
    for (const TimelineEvent *event : events) {
        TimelineCoordinate start = requireEventStart(*event, numeric);
        const std::optional<TimelineCoordinate> storedEnd = checkedStoredEnd(*event, numeric);
        // Without a stored end the start stands in, so that sorting and row packing can treat
        // points and ranges alike; `hasStoredEnd` keeps the two apart for drawing.
        sorted.push_back(SortableEvent{event, start, storedEnd.value_or(start), storedEnd.has_value()});
    }
    // First fit depends on the events coming by ascending start. The end and then the id break
    // ties, so the rows do not change when the same events arrive in another order.
    std::ranges::stable_sort(sorted, [](const SortableEvent &a, const SortableEvent &b) {
        if (const int byStart = a.start.compareTo(b.start); byStart != 0)
            return byStart < 0;
        if (const int byEnd = a.end.compareTo(b.end); byEnd != 0)
            return byEnd < 0;
        return a.event->id.toString() < b.event->id.toString();
    });

    // First fit: the lowest row whose last event ends strictly before this one starts.
    std::vector<TimelineCoordinate> rowEnds;
    std::vector<int> rowOf;
    rowOf.reserve(sorted.size());
    for (const SortableEvent &each : sorted) {
        // Events 1 to 3, 3 to 5 and 4 to 6 get rows 0, 1 and 0: the second starts just where the
        // first ends, which does not count as free, while the third starts after 3 and reuses row
        // 0.
        const auto fits = std::ranges::find_if(rowEnds, [&](const TimelineCoordinate &end) { return end < each.start; });
        if (fits == rowEnds.end()) {
            rowOf.push_back(int(rowEnds.size()));
            rowEnds.push_back(each.end);
        } else {
            rowOf.push_back(int(fits - rowEnds.begin()));
            *fits = each.end;
        }
    }

    TimelineResolvedLane lane;
    lane.id = std::move(id);
    lane.name = std::move(name);
    lane.color = std::move(color);
    lane.top = top;
    lane.rowCount = int(rowEnds.size());
    // Two rows give 2 x 52 + 40 = 144; a lane without events keeps the 40 of its header.
    lane.height = lane.rowCount * kRowHeight + kLaneHeader;
    lane.events.reserve(sorted.size());
    const double axisRight = kLeftMargin + axisWidth;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const SortableEvent &each = sorted[i];
        const double xs = xFor(scale, each.start, axisWidth);
        const double xe = xFor(scale, each.end, axisWidth);
        TimelineResolvedEvent resolved{.event = *each.event, .start = each.start, .end = each.end, .hasStoredEnd = each.hasStoredEnd};
        resolved.rowTop = top + kLaneHeader + rowOf[i] * kRowHeight;
        // Here lane space becomes canvas space by adding the axis band. In a lane at top 0, the
        // first row starts at 40 and its centre is at 40 + 82 + 26 = 148.
        const double cy = resolved.rowTop + kAxisBand + kRowCentre;
        if (each.hasStoredEnd) {
            // The absolute value copes with an end before the start. The minimum keeps a very
            // short range visible: with equal start and end the bar is 8 wide, centred on that
            // moment.
            const double width = std::max(std::abs(xe - xs), kRangeBarMinWidth);
            // Checked again because the sum of two finite numbers can still overflow to infinity.
            const double cx = finiteX((xs + xe) / 2);
            resolved.markerRect = QRectF(cx - width / 2, cy - kRangeBarHeight / 2, width, kRangeBarHeight);
        } else {
            resolved.markerRect = QRectF(xs - kPointMarker / 2, cy - kPointMarker / 2, kPointMarker, kPointMarker);
        }
        const QSizeF label = measureEventLabel(each.event->title);
        // A title stays inside its bar only with 12 to spare: one 100 wide needs a bar of at least
        // 112. Otherwise, and for points without exception, it gets a rectangle of its own below
        // the marker.
        if (!each.hasStoredEnd || label.width() + kLabelFitMargin > resolved.markerRect.width())
            resolved.labelRect = resolveTimelineAdjacentLabelRect(resolved.markerRect, label, axisRight);
        const QRectF around = resolved.labelRect ? resolved.markerRect.united(*resolved.labelRect) : resolved.markerRect;
        // A click on the title below counts as well as one on the marker, with 7 more on each
        // side.
        resolved.hitRect = around.adjusted(-kHitMargin, -kHitMargin, kHitMargin, kHitMargin);
        lane.events.push_back(std::move(resolved));
    }
    return lane;
}

// `zone` is the system's, read once per layout: a conversion to local time asks the C library,
// which looks at the zone's file again each time, and a calendar has thousands of ticks.
TimelineAxisIndicator indicatorFor(const TimelineScale &scale, const TimelineCoordinate &coordinate, double axisWidth, const QTimeZone &zone)
{
    const double fraction = scale.fractionFor(coordinate);
    return TimelineAxisIndicator{coordinate, fraction, finiteX(kLeftMargin + fraction * axisWidth), scale.format(coordinate, zone), true};
}

LabelBounds labelBounds(const TimelineAxisIndicator &indicator, const EstimateLabelWidth &estimateLabelWidth)
{
    const double width = estimateLabelWidth(indicator.label);
    // A NaN width would make every overlap test false, and all labels would be shown on top of
    // each other.
    if (!std::isfinite(width) || width < 0)
        throw TimelineArgumentError(QStringLiteral("estimateLabelWidth"), QStringLiteral("Must be finite and non-negative"));
    return LabelBounds{indicator.x - width / 2, indicator.x + width / 2};
}

} // namespace

bool TimelineResolvedEvent::hits(const QPointF &point) const
{
    // Written out because QRectF::contains also accepts the right and bottom edges; this way a
    // point on the border between two touching rectangles hits just one of them.
    return point.x() >= hitRect.left() && point.x() < hitRect.right() && point.y() >= hitRect.top() && point.y() < hitRect.bottom();
}

std::optional<TimelineCoordinate> timelineEventStart(const TimelineEvent &event, bool numeric)
{
    if (numeric)
        return event.startValue ? std::optional(TimelineCoordinate::numeric(*event.startValue)) : std::nullopt;
    return event.startTimestamp ? std::optional(TimelineCoordinate::timestamp(*event.startTimestamp)) : std::nullopt;
}

std::optional<TimelineCoordinate> timelineStoredEventEnd(const TimelineEvent &event, bool numeric)
{
    if (numeric)
        return event.endValue ? std::optional(TimelineCoordinate::numeric(*event.endValue)) : std::nullopt;
    return event.endTimestamp ? std::optional(TimelineCoordinate::timestamp(*event.endTimestamp)) : std::nullopt;
}

QRectF resolveTimelineAdjacentLabelRect(const QRectF &markerRect, const QSizeF &labelSize, double axisRight)
{
    // The inner maximum keeps the upper limit from falling below the lower one, which std::clamp
    // does not allow.
    const double width = std::clamp(labelSize.width(), 0.0, std::max(0.0, axisRight - kLeftMargin));
    // With the axis ending at 1060, a title 100 wide under a marker centred at 1050 would start at
    // 1000 and is moved back to 960. Under a marker at 60 it would start at 10 and is moved to 60.
    const double left = std::clamp(markerRect.center().x() - width / 2, kLeftMargin, std::max(kLeftMargin, axisRight - width));
    return QRectF(left, markerRect.bottom() + kLabelGap, width, labelSize.height());
}

TimelineResolvedLayout TimelineResolvedLayout::resolve(const Timeline &timeline, const TimelineScale &scale, double axisWidth,
                                                       bool showEmptyMainRow, const QString &mainLaneColor,
                                                       const MeasureEventLabel &measureEventLabel,
                                                       const EstimateLabelWidth &estimateLabelWidth)
{
    // NaN needs the first test, as it is not less than or equal to zero.
    if (!std::isfinite(axisWidth) || axisWidth <= 0)
        throw TimelineArgumentError(QStringLiteral("axisWidth"), QStringLiteral("Must be a positive finite value"));
    const bool numeric = timeline.coordinateMode == protocol::TimelineCoordinateMode::numeric;
    if (scale.isNumeric() != numeric)
        throw TimelineArgumentError(QStringLiteral("scale"), QStringLiteral("The scale mode must match the timeline coordinate mode"));

    // A copy, since the sorting below must not reorder the caller's timeline.
    std::vector<TimelineLane> lanes = timeline.lanes.value_or(protocol::RecordList<TimelineLane>{});
    std::ranges::stable_sort(lanes, [](const TimelineLane &a, const TimelineLane &b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.id.toString() < b.id.toString();
    });
    // Filled after sorting, because the positions refer to the sorted lanes. If two lanes share an
    // id, the later one gets the events.
    QHash<protocol::Uuid, size_t> laneIndex;
    for (size_t i = 0; i < lanes.size(); ++i)
        laneIndex.insert(lanes[i].id, i);
    const protocol::RecordList<TimelineEvent> noEvents;
    // A reference and not a copy: the vectors below keep pointers into this list until the lanes
    // are resolved.
    const protocol::RecordList<TimelineEvent> &events = timeline.events ? *timeline.events : noEvents;
    std::vector<std::vector<const TimelineEvent *>> laneEvents(lanes.size());
    std::vector<const TimelineEvent *> mainEvents;
    for (const TimelineEvent &event : events) {
        const auto found = event.laneId ? laneIndex.constFind(*event.laneId) : laneIndex.constEnd();
        if (found != laneIndex.constEnd())
            laneEvents[*found].push_back(&event);
        else
            mainEvents.push_back(&event);   // no lane, or a lane this timeline no longer has
    }

    // The axis first: its ends are read from the timeline's bounds, which must be there.
    const TimelineCoordinate first = timelineBound(timeline, numeric, true);
    // Both bounds serve further down to leave out ticks that would fall on the timeline's own
    // ends.
    const TimelineCoordinate last = timelineBound(timeline, numeric, false);
    const QTimeZone zone = QTimeZone::systemTimeZone();
    TimelineResolvedLayout layout(scale, indicatorFor(scale, scale.start(), axisWidth, zone), indicatorFor(scale, scale.end(), axisWidth, zone));
    layout.m_axisWidth = axisWidth;

    double y = 0;
    // With no stored lanes the main lane is added in any case, so the list of lanes is never
    // empty. Taking the last lane for the height further down relies on that.
    if (lanes.empty() || !mainEvents.empty() || showEmptyMainRow) {
        layout.m_lanes.push_back(resolveLane(kMainLaneName, std::nullopt, mainLaneColor, mainEvents, 0, scale, axisWidth, numeric, measureEventLabel));
        y = layout.m_lanes.back().height + kLaneGap;
    }
    for (size_t i = 0; i < lanes.size(); ++i) {
        layout.m_lanes.push_back(resolveLane(lanes[i].name, lanes[i].id, lanes[i].color, laneEvents[i], y, scale, axisWidth, numeric, measureEventLabel));
        // The gap is added after every lane, the last included, which is why the total height is
        // taken from the last lane and not from `y`.
        y += layout.m_lanes.back().height + kLaneGap;
    }
    // Positions are stored and not pointers, so the index stays right when the layout is copied.
    // If an id occurs twice, the one placed later is found.
    for (int l = 0; l < int(layout.m_lanes.size()); ++l)
        for (int e = 0; e < int(layout.m_lanes[l].events.size()); ++e)
            layout.m_eventsById.insert(layout.m_lanes[l].events[e].event.id, {l, e});
    layout.m_height = layout.m_lanes.back().top + layout.m_lanes.back().height;

    // Ticks at every event's start and stored end, once each, but not at the timeline's ends.
    std::vector<TimelineCoordinate> candidates;
    candidates.reserve(events.size() * 2);
    for (const TimelineEvent &event : events) {
        candidates.push_back(requireEventStart(event, numeric));
        if (const std::optional<TimelineCoordinate> end = checkedStoredEnd(event, numeric))
            candidates.push_back(*end);
    }
    // std::unique drops only neighbours that are equal, so the sort has to come first.
    std::ranges::sort(candidates, [](const TimelineCoordinate &a, const TimelineCoordinate &b) { return a < b; });
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // The labels at the ends claim their room before any tick, so a tick close to an end loses its
    // label and not the other way round.
    std::vector<LabelBounds> occupied{labelBounds(layout.m_startIndicator, estimateLabelWidth)};
    if (!(scale.end() == scale.start()))
        occupied.push_back(labelBounds(layout.m_endIndicator, estimateLabelWidth));
    // Goes from left to right, and the earlier label wins. With 100 to 140 taken, a label 40 wide
    // at x 150 would cover 130 to 170 and is hidden; at 160 it starts at 140, only touches, and is
    // shown.
    for (const TimelineCoordinate &candidate : candidates) {
        if (candidate == first || candidate == last)
            continue;
        TimelineAxisIndicator tick = indicatorFor(scale, candidate, axisWidth, zone);
        // A mark strictly inside a label taken already overlaps it whatever its own width: of
        // thousands of ticks only those between the labels shown need measuring.
        const bool covered = std::ranges::any_of(occupied, [&](const LabelBounds &taken) { return taken.left < tick.x && tick.x < taken.right; });
        if (covered) {
            // The tick itself stays in the list, so its mark is still there without the label.
            tick.labelVisible = false;
        } else {
            const LabelBounds bounds = labelBounds(tick, estimateLabelWidth);
            tick.labelVisible = std::ranges::none_of(occupied, [&](const LabelBounds &taken) { return taken.overlaps(bounds); });
            if (tick.labelVisible)
                occupied.push_back(bounds);
        }
        layout.m_indicators.push_back(std::move(tick));
    }
    return layout;
}

// The pointer leads into this layout's own lanes and must not outlive them; null when the id is
// unknown.
const TimelineResolvedEvent *TimelineResolvedLayout::findEvent(const protocol::Uuid &id) const
{
    const auto found = m_eventsById.constFind(id);
    return found == m_eventsById.constEnd() ? nullptr : &m_lanes[size_t(found->first)].events[size_t(found->second)];
}

// For callers that know the event is there: an unknown id throws, where `findEvent` gives null.
const TimelineResolvedEvent &TimelineResolvedLayout::eventById(const protocol::Uuid &id) const
{
    if (const TimelineResolvedEvent *found = findEvent(id))
        return *found;
    throw TimelineStateError("No resolved event for " + id.toString().toStdString());
}

// Uses only the lane half of the stored position; null when the event is unknown.
const TimelineResolvedLane *TimelineResolvedLayout::laneOf(const protocol::Uuid &eventId) const
{
    const auto found = m_eventsById.constFind(eventId);
    return found == m_eventsById.constEnd() ? nullptr : &m_lanes[size_t(found->first)];
}

} // namespace brevadine::app
