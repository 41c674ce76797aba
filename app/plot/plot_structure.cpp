// app/plot/plot_structure.cpp
#include "app/plot/plot_structure.h"

#include <QObject>

#include <cmath>

namespace brevadine::app {
namespace {

// Cut points as fractions of the chapter count, with each group's label and description.
struct ActRow
{
    const char *label;
    const char *description;
    // Cumulative, not the group's own share: 0.25 then 0.75 gives the second group the middle
    // half. Values must rise from row to row.
    double end;   // the group runs up to round(end * n); the last row ends at n
};

struct TemplateRow
{
    // Must equal the row's position in the table, because rowOf indexes by the enum's number while
    // templateFromString returns this field.
    StructureTemplate value;
    const char *name;
    const char *displayName;
    std::vector<ActRow> acts;
};

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid.
const std::vector<TemplateRow> &templateRows()
{
    static const std::vector<TemplateRow> rows{
        {StructureTemplate::threeAct, "threeAct", "Three-Act Structure",
         {{"Act I", "Setup — the world before the change", 0.25},
          {"Act II", "Confrontation — rising stakes and complications", 0.75},
          {"Act III", "Resolution — climax and aftermath", 1.0}}},
        {StructureTemplate::saveTheCat, "saveTheCat", "Save the Cat",
         {{"Act I", "Opening Image → Break Into Two", 0.25},
          {"Act IIA", "Fun and Games → Midpoint", 0.5},
          {"Act IIB", "Bad Guys Close In → All Is Lost", 0.75},
          {"Act III", "Finale → Final Image", 1.0}}},
        {StructureTemplate::herosJourney, "herosJourney", "Hero's Journey",
         {{"Departure", "Ordinary World → Crossing the Threshold", 0.33},
          {"Initiation", "Tests, Allies, Enemies → Supreme Ordeal", 0.66},
          {"Return", "Reward → Return with the Elixir", 1.0}}},
        {StructureTemplate::custom, "custom", "Custom", {}},
    };
    return rows;
}

const TemplateRow &rowOf(StructureTemplate value)
{
    // No search and no bounds check: a new template needs its enum value and its table row at the
    // same position.
    return templateRows()[static_cast<size_t>(value)];
}

// An empty label counts as none, so a chapter whose label was cleared does not switch the plot to
// grouping by label.
bool hasLabel(const protocol::PlotChapter &chapter)
{
    return chapter.actLabel && !chapter.actLabel->isEmpty();
}

} // namespace

QString templateName(StructureTemplate value)
{
    return QString::fromLatin1(rowOf(value).name);
}

QString templateDisplayName(StructureTemplate value)
{
    return QObject::tr(rowOf(value).displayName);
}

QString templateDescription(StructureTemplate value)
{
    switch (value) {
    case StructureTemplate::threeAct:
        return QObject::tr("The classic framework. Act I establishes your world and characters. Act II raises the stakes through "
                           "escalating conflict and complications. Act III delivers the climax and resolves the story.");
    case StructureTemplate::saveTheCat:
        return QObject::tr("A screenwriting beat sheet that spreads fifteen story beats over four acts. Act I sets up the ordinary "
                           "world and breaks into a new one. Act IIA explores that new world with fun and games. Act IIB raises "
                           "pressure toward an \"All Is Lost\" moment. Act III delivers the finale and closing image.");
    case StructureTemplate::herosJourney:
        return QObject::tr("The monomyth that comparative mythology finds in hero tales the world over. Departure takes your hero "
                           "from the ordinary world through the threshold of adventure. Initiation covers trials, allies, and "
                           "transformation. Return shows the hero coming home changed, bearing a gift for their community.");
    // Leaves the switch for the shared return below, so a value without a case of its own also
    // gets this text.
    case StructureTemplate::custom:
        break;
    }
    return QObject::tr("No predefined acts — label chapters however suits your story, or leave them ungrouped. Works well for "
                       "non-linear narratives or any structure that doesn't fit a standard template.");
}

QStringList actLabels(StructureTemplate value)
{
    QStringList labels;
    // The custom template has no acts and so yields an empty list.
    for (const ActRow &act : rowOf(value).acts)
        labels << QString::fromUtf8(act.label);
    return labels;
}

StructureTemplate templateFromString(const std::optional<QString> &text)
{
    // The match is exact and case-sensitive: "custom" finds its row, while "Custom" falls through
    // to the default.
    if (text)
        for (const TemplateRow &row : templateRows())
            if (*text == QLatin1String(row.name))
                return row.value;
    return StructureTemplate::threeAct;
}

std::vector<ActGroup> groupIntoActs(const std::vector<protocol::PlotChapter> &chapters, StructureTemplate value)
{
    std::vector<ActGroup> groups;
    if (chapters.empty())
        return groups;
    // One labelled chapter is enough to leave the fractions aside for the whole list; the template
    // then plays no part in the result.
    if (std::ranges::any_of(chapters, hasLabel)) {
        for (const protocol::PlotChapter &chapter : chapters) {
            const QString label = hasLabel(chapter) ? *chapter.actLabel : QObject::tr("Unassigned");
            // Groups stand in order of first appearance, and a label that returns later joins its
            // earlier group: chapters labelled A, B, A give A with two and B with one.
            auto group = std::ranges::find(groups, label, &ActGroup::label);
            // The insert may move the vector's storage, so the iterator it returns replaces the
            // old one before the chapter is added.
            if (group == groups.end())
                group = groups.insert(groups.end(), ActGroup{label, QString(), {}});
            group->chapters.push_back(chapter);
        }
        return groups;
    }
    const std::vector<ActRow> &acts = rowOf(value).acts;
    // Without acts there are no cut points, so everything goes into a single group in the given
    // order.
    if (acts.empty())
        return {ActGroup{QObject::tr("All Chapters"), QString(), chapters}};
    const auto n = static_cast<qsizetype>(chapters.size());
    qsizetype start = 0;
    // Each group takes the half-open range from start to end, so no chapter is lost or repeated.
    // Ten chapters in three acts cut at round(2.5) = 3 and round(7.5) = 8, giving 3, 5 and 2; a
    // single chapter cuts at 0 and 1 and lands in Act II.
    for (size_t i = 0; i < acts.size(); ++i) {
        // std::round takes halves away from zero, as the split asks.
        const qsizetype end = i + 1 == acts.size() ? n : std::clamp<qsizetype>(qsizetype(std::round(acts[i].end * double(n))), start, n);
        ActGroup group{QString::fromUtf8(acts[i].label), QString::fromUtf8(acts[i].description), {}};
        // Needs start <= end <= n, which the clamp above ensures.
        group.chapters.assign(chapters.begin() + start, chapters.begin() + end);
        groups.push_back(std::move(group));
        start = end;
    }
    return groups;
}

QString plotStatusLabel(const QString &status)
{
    if (status.isEmpty())
        return QStringLiteral("—");
    return status.left(1).toUpper() + status.mid(1);
}

QString compactCount(qint64 n)
{
    // Negative numbers also take this branch and are printed in full.
    if (n < 1000)
        return QString::number(n);
    // The decimals follow the unrounded count: 1549 gives 1.5k and 12300 gives 12k.
    return QString::number(double(n) / 1000.0, 'f', n < 10000 ? 1 : 0) + u'k';
}

} // namespace brevadine::app
