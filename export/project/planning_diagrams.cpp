// export/project/planning_diagrams.cpp
#include "export/project/planning_diagrams.h"

#include "export/project/planning_graph.h"
#include "export/text/date_text.h"

#include "common/number_text.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brevadine::exporter {
namespace {

using protocol::Timeline;
using protocol::TimelineCoordinateMode;
using protocol::TimelineEvent;

// Writes planning data as Mermaid text. Mind maps and research boards take the same path: their
// stored content is deserialized, items get short diagram ids, then nodes are written before the
// links between them. Timelines are sorted first and then grouped by period label, so the order of
// the output rests on the sort. Typed text goes through the shared cleaning functions before it is
// placed in a line, because a line break inside it would split the statement.
QString quoted(const QString &text)
{
    return u'"' + mermaidLabel(text) + u'"';
}

QString flowchartHead(const QString &name)
{
    // The name stands in a Mermaid comment, which ends with its line. A line break in the name
    // would push the rest out of the comment.
    return QLatin1String("%% ") + mermaidLineText(name) + QLatin1String("\nflowchart TD\n");
}

// One diagram id per item id: "n" and the position, the later position when ids repeat.
QHash<QString, QString> diagramIds(const std::vector<QString> &ids)
{
    QHash<QString, QString> map;
    for (size_t i = 0; i < ids.size(); ++i)
        map.insert(ids[i], QLatin1String("n") + QString::number(i));
    return map;
}

template<typename Item>
std::vector<QString> idsOf(const std::vector<Item> &items)
{
    std::vector<QString> ids;
    for (const Item &item : items)
        ids.push_back(item.id);
    return ids;
}

bool isTimestampMode(const Timeline &timeline)
{
    return timeline.coordinateMode == TimelineCoordinateMode::timestamp;
}

std::optional<protocol::Timestamp> startInstant(const TimelineEvent &event)
{
    // startTimestamp wins over date when both are set.
    return event.startTimestamp ? event.startTimestamp : event.date;
}

// Absent keys sort after present ones and equal each other.
template<typename T>
int compareNullable(const std::optional<T> &a, const std::optional<T> &b)
{
    // With only a absent the result is 1 - 0 = 1, so a sorts later; with both absent it is 0 and
    // the caller's tie-break decides.
    if (!a || !b)
        return int(!a) - int(!b);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

int compareEvents(const Timeline &timeline, const TimelineEvent &a, const TimelineEvent &b)
{
    const int byKey = isTimestampMode(timeline) ? compareNullable(startInstant(a), startInstant(b))
                                                : compareNullable(a.startValue, b.startValue);
    if (byKey != 0)
        return byKey;
    // Events with equal keys, or with none, are ordered by id, so their order does not depend on
    // how the list was stored.
    return QString::compare(a.id.toString(), b.id.toString());
}

QString valueText(const Timeline &timeline, double value)
{
    // A prefix "Day " and the value 3.0 give "Day 3"; an absent prefix or suffix adds nothing.
    return timeline.valuePrefix.value_or(QString()) + numericLabel(value) + timeline.valueSuffix.value_or(QString());
}

// Uses the same key as the sort: the start instant in timestamp mode, the start value otherwise.
// An event that lacks the key for its timeline's mode is "Unscheduled", even if it has the other
// kind.
QString periodLabel(const Timeline &timeline, const TimelineEvent &event)
{
    if (!isTimestampMode(timeline)) {
        if (event.startValue)
            return mermaidLineText(valueText(timeline, *event.startValue));
    } else if (const std::optional<protocol::Timestamp> start = startInstant(event)) {
        return calendarDateText(*start);
    }
    return QStringLiteral("Unscheduled");
}

QString laneName(const Timeline &timeline, const TimelineEvent &event)
{
    if (!event.laneId)
        return QStringLiteral("Main");
    if (timeline.lanes) {
        for (const protocol::TimelineLane &lane : *timeline.lanes) {
            if (lane.id == *event.laneId)
                return lane.name;
        }
    }
    // The event names a lane that the timeline does not list, so the id stands in for the name.
    return event.laneId->toString();
}

QString eventText(const Timeline &timeline, const TimelineEvent &event)
{
    QString head = event.title;
    if (!event.description.trimmed().isEmpty())
        head += QLatin1String(" (") + event.description + u')';

    QStringList attributes;
    if (isTimestampMode(timeline)) {
        if (event.endTimestamp)   // the older date field is a start only
            attributes << QLatin1String("end=") + calendarDateText(*event.endTimestamp);
    } else if (event.endValue) {
        attributes << QLatin1String("end=") + valueText(timeline, *event.endValue);
    }
    // Added for every event, so the square brackets are never empty.
    attributes << QLatin1String("lane=") + laneName(timeline, event);
    if (event.sceneLinks && !event.sceneLinks->empty()) {
        QStringList titles;
        // A link whose scene was not loaded along with it shows the scene id instead of the title.
        for (const protocol::TimelineEventSceneLink &link : *event.sceneLinks)
            titles << (link.scene ? link.scene->title : link.sceneId.toString());
        // Sorting makes the text independent of the order in which the links were stored.
        titles.sort();
        attributes << QLatin1String("scenes=") + titles.join(QLatin1String(", "));
    }
    if (event.worldNodeLinks && !event.worldNodeLinks->empty()) {
        QStringList names;
        for (const protocol::TimelineEventWorldNodeLink &link : *event.worldNodeLinks)
            names << (link.worldNode ? link.worldNode->name : link.worldNodeId.toString());
        names.sort();
        attributes << QLatin1String("worldNodes=") + names.join(QLatin1String(", "));
    }
    // A colon would end the event in Mermaid's timeline syntax.
    QString text = head + QLatin1String(" [") + attributes.join(QLatin1String("; ")) + u']';
    // Done on the finished text, so colons from titles, descriptions, lanes and linked names are
    // all covered: "Dawn: 5:30" becomes "Dawn- 5-30".
    text.replace(u':', u'-');
    return mermaidLineText(text);
}

} // namespace

QString mermaidLineText(const QString &text)
{
    return text.simplified();
}

QString mermaidLabel(const QString &text)
{
    QString label = text;
    label.replace(u'"', u'\'');
    label = mermaidLineText(label);
    // Checked after trimming, so a label of nothing but blanks also ends up as a single blank
    // between the quotes.
    return label.isEmpty() ? QStringLiteral(" ") : label;
}

QString numericLabel(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return common::numberLabelQText(value);
}

QString mindMapMermaid(const protocol::MindMap &mindMap)
{
    // Absent content is read as empty text, which deserializes to no nodes and so takes the
    // single-node branch below.
    const MindMapContent content = MindMapContent::deserialize(mindMap.content.value_or(QString()));
    QString text = flowchartHead(mindMap.name);
    // A map without nodes, or one whose content could not be read, is still a diagram: one node
    // with the map's name.
    if (content.nodes.empty())
        return text + QLatin1String("  n0[") + quoted(mindMap.name) + QLatin1String("]\n");
    const QHash<QString, QString> ids = diagramIds(idsOf(content.nodes));
    for (const MindMapNode &node : content.nodes)
        text += QLatin1String("  ") + ids.value(node.id) + u'[' + quoted(node.text) + QLatin1String("]\n");
    for (const MindMapLink &link : content.links) {
        // A link to an unknown node is left out. Looking up its id would give an empty string and
        // leave an arrow without an end.
        if (ids.contains(link.fromNodeId) && ids.contains(link.toNodeId))
            text += QLatin1String("  ") + ids.value(link.fromNodeId) + QLatin1String(" --> ") + ids.value(link.toNodeId) + u'\n';
    }
    return text;
}

QString researchBoardMermaid(const protocol::ResearchBoard &board)
{
    const ResearchBoardContent content = ResearchBoardContent::deserialize(board.content.value_or(QString()));
    QString text = flowchartHead(board.name);
    if (content.elements.empty())
        return text + QLatin1String("  n0[") + quoted(board.name) + QLatin1String("]\n");
    const QHash<QString, QString> ids = diagramIds(idsOf(content.elements));
    for (const CanvasElement &element : content.elements) {
        // An element without text is labelled with its type name, so that it can still be told
        // apart in the diagram.
        const QString label = element.content.trimmed().isEmpty() ? elementTypeName(element.type) : element.content;
        text += QLatin1String("  ") + ids.value(element.id) + u'[' + quoted(label) + QLatin1String("]\n");
    }
    for (const CanvasConnection &connection : content.connections) {
        if (!ids.contains(connection.fromId) || !ids.contains(connection.toId))
            continue;
        // A label is written between bars on the arrow: "uses" gives -->|"uses"|. A blank label
        // gives the plain arrow.
        const QString arrow = connection.label.trimmed().isEmpty()
                                  ? QStringLiteral(" --> ")
                                  : QLatin1String(" -->|") + quoted(connection.label) + QLatin1String("| ");
        text += QLatin1String("  ") + ids.value(connection.fromId) + arrow + ids.value(connection.toId) + u'\n';
    }
    return text;
}

QString timelineMermaid(const Timeline &timeline)
{
    QString text = QLatin1String("timeline\n    title ") + mermaidLineText(timeline.name) + u'\n';
    // A timeline without events is only its heading and title line.
    if (!timeline.events || timeline.events->empty())
        return text;
    std::vector<const TimelineEvent *> events;
    // Pointers are sorted instead of events. They lead into the timeline's own list, which is not
    // changed here.
    for (const TimelineEvent &event : *timeline.events)
        events.push_back(&event);
    std::ranges::stable_sort(events, [&timeline](const TimelineEvent *a, const TimelineEvent *b) {
        return compareEvents(timeline, *a, *b) < 0;
    });
    // QHash keeps no order, so this list carries it. Because the events are sorted, labels follow
    // time and "Unscheduled" comes after the dated periods.
    QStringList labels;   // in the order they first occur
    QHash<QString, QStringList> texts;
    for (const TimelineEvent *event : events) {
        const QString label = periodLabel(timeline, *event);
        if (!texts.contains(label))
            labels << label;
        // Events with the same label share one line even when their keys differ, as two times on
        // one day do. Start values 1, 1 and 2 give two lines, the first with two events.
        texts[label] << eventText(timeline, *event);
    }
    for (const QString &label : labels)
        text += QLatin1String("    ") + label + QLatin1String(" : ") + texts.value(label).join(QLatin1String(" : ")) + u'\n';
    return text;
}

} // namespace brevadine::exporter
