// app/timeline/timeline_painter.h: draws a resolved timeline onto its canvas: the
// axis with its end marks and ticks, each lane as a tinted band with its name and row guides,
// each event as a dot or a bar with its title, the hover marker that invites a click and the
// preview of an event being dragged. Beyond that preview it places nothing of its own. It also
// lists one accessibility node per event, which the view publishes.
#pragma once

#include "app/timeline/timeline_lane_color.h"
#include "app/timeline/timeline_layout.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>

class QPainter;

namespace brevadine::app {

// The fonts the painter draws with and the view measures with: one line each.
[[nodiscard]] QFont timelineTitleFont();                        // 11, bold: event titles, lane names
[[nodiscard]] QFont timelineAxisLabelFont(bool emphasised);     // 12 bold at the ends, 10 medium at ticks
[[nodiscard]] QFont timelineAxisMeasureFont();                  // 10 regular: what tick label widths are estimated with
inline constexpr double kTimelineTitleMaxWidth = 180;

// Titles laid out once and drawn from then on: laying out thousands of titles anew is most of
// what a frame would cost. Kept by the view across frames; one per paint where none is given.
class TimelineTitleCache
{
public:
    struct Entry
    {
        double fullWidth = 0;
        QStaticText full;
        QStaticText shortened;   // cut with "…" at kTimelineTitleMaxWidth
        double shortenedWidth = 0;
    };
    const Entry &entry(const QString &title, const QFontMetricsF &metrics);

private:
    QHash<QString, Entry> m_entries;
};

struct TimelineAccessibleNode
{
    protocol::TimelineEvent event;
    QRectF rect;      // the event's hit rectangle, canvas space
    QString label;    // "Flood, at 12, Main" / "War, from 3 to 9, Rivers"
};

struct TimelinePainter
{
    std::shared_ptr<const TimelineResolvedLayout> layout;
    QColor accentColor;
    QColor ink;
    QColor inkBlack;
    std::optional<QPointF> hoverPosition;
    std::optional<protocol::Uuid> draggingEventId;
    std::optional<TimelineRange> dragPreview;
    std::shared_ptr<TimelineTitleCache> titles;

    // Everything, in order: the axis, the lanes with their events, the hover marker.
    void paint(QPainter &painter, const QSizeF &size) const;
    // What a pointer move changes (the hover marker and the dragged event) can be drawn apart,
    // over a picture of the rest that stays as long as the view does.
    enum class Layers { all, still, moving };
    // Only what lies in `visible` (canvas space) is drawn; the order is the same.
    void paint(QPainter &painter, const QSizeF &size, const QRectF &visible, Layers layers = Layers::all) const;
    // Lane by lane in layout order, each lane's events in its order.
    [[nodiscard]] std::vector<TimelineAccessibleNode> accessibleNodes() const;

    [[nodiscard]] bool isDragged(const TimelineResolvedEvent &event) const;
    // The marker, or for the dragged event the preview's rectangle (slightly larger).
    [[nodiscard]] QRectF displayRect(const TimelineResolvedEvent &event) const;
};

} // namespace brevadine::app
