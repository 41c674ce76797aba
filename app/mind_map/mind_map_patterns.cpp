// app/mind_map/mind_map_patterns.cpp
#include "app/mind_map/mind_map_patterns.h"

#include "protocol/values/uuid.h"

#include <cmath>
#include <numbers>

namespace brevadine::app {
namespace {

using Color = MindMapNodeColor;

QString freshId()
{
    return protocol::Uuid::random().toString();
}

// Builds a document node by node; a link names its two ends by their place in the node list.
class PatternBuilder
{
public:
    // The title node goes in first, so it holds index 0, the place that ring() and the builders
    // below link from as the centre.
    explicit PatternBuilder(const QString &title) { add(title, Color::teal, kMindMapCentre, kMindMapCentre); }

    // Returns the new node's index, which stays valid because nodes are only appended.
    int add(const QString &text, Color color, double x, double y)
    {
        MindMapNode node;
        node.id = freshId();
        node.text = text;
        node.x = x;
        node.y = y;
        node.colorKey = color;
        m_content.nodes.push_back(std::move(node));
        return static_cast<int>(m_content.nodes.size()) - 1;
    }
    // Turns the two indexes into node ids at once, so both nodes must have been added before, by
    // add() on this same builder.
    void link(int from, int to)
    {
        m_content.links.push_back(MindMapLink{freshId(), m_content.nodes[from].id, m_content.nodes[to].id});
    }
    // Clockwise from straight above the centre (y grows downwards), each node linked from it.
    void ring(const QStringList &texts, double radius)
    {
        // The remainder wraps the index round, so a seventh text would take sage again.
        static constexpr std::array kRingColors{Color::sage, Color::gold, Color::red, Color::teal, Color::primary, Color::grey};
        const auto count = static_cast<double>(texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // Taking off 90 degrees puts the first node at the top. With six texts at radius 270,
            // i = 0 gives -90 degrees, an offset of (0, -270); i = 1 gives -30 degrees, about
            // (234, -135), up and to the right. An empty list never gets here, so count is not
            // zero.
            const double angle = (static_cast<double>(i) * 360.0 / count - 90.0) * std::numbers::pi / 180.0;
            const int node = add(texts[i], kRingColors[static_cast<size_t>(i) % kRingColors.size()],
                                 kMindMapCentre + radius * std::cos(angle), kMindMapCentre + radius * std::sin(angle));
            link(0, node);
        }
    }
    // Moves the document out, so it is the last call on a builder; what stays behind is not for
    // further use.
    [[nodiscard]] MindMapContent take() { return std::move(m_content); }

private:
    MindMapContent m_content;
};

MindMapContent blank(const QString &title)
{
    return PatternBuilder(title).take();
}

MindMapContent radial(const QString &title)
{
    PatternBuilder map(title);
    QStringList ideas;
    // Counting from 1 makes the labels read Idea 1 to Idea 6; ring() then spaces the six 60
    // degrees apart.
    for (int i = 1; i <= 6; ++i)
        ideas << QStringLiteral("Idea %1").arg(i);
    map.ring(ideas, 270);
    return map.take();
}

MindMapContent characterMap(const QString &title)
{
    PatternBuilder map(title);
    map.ring({QStringLiteral("Personality"), QStringLiteral("Motivation"), QStringLiteral("Backstory"),
              QStringLiteral("Relationships"), QStringLiteral("Character Arc"), QStringLiteral("Flaws")},
             280);
    return map.take();
}

MindMapContent plotOutline(const QString &title)
{
    PatternBuilder map(title);
    const int act1 = map.add(QStringLiteral("Act I"), Color::sage, 2210, 2500);
    const int act2 = map.add(QStringLiteral("Act II"), Color::gold, 2500, 2210);
    const int act3 = map.add(QStringLiteral("Act III"), Color::red, 2790, 2500);
    const int setup = map.add(QStringLiteral("Setup"), Color::grey, 1980, 2360);
    const int incident = map.add(QStringLiteral("Inciting Incident"), Color::grey, 1980, 2640);
    const int rising = map.add(QStringLiteral("Rising Action"), Color::grey, 2270, 2010);
    const int midpoint = map.add(QStringLiteral("Midpoint"), Color::grey, 2500, 1980);
    const int crisis = map.add(QStringLiteral("Crisis"), Color::grey, 2730, 2010);
    const int climax = map.add(QStringLiteral("Climax"), Color::grey, 3020, 2360);
    const int resolution = map.add(QStringLiteral("Resolution"), Color::grey, 3020, 2640);
    for (const int act : {act1, act2, act3})
        map.link(0, act);
    map.link(act1, setup);
    map.link(act1, incident);
    map.link(act2, rising);
    map.link(act2, midpoint);
    map.link(act2, crisis);
    map.link(act3, climax);
    map.link(act3, resolution);
    return map.take();
}

MindMapContent worldBuilding(const QString &title)
{
    PatternBuilder map(title);
    map.ring({QStringLiteral("Geography"), QStringLiteral("History"), QStringLiteral("Culture"), QStringLiteral("Politics"),
              QStringLiteral("Technology"), QStringLiteral("Religion")},
             280);
    return map.take();
}

MindMapContent sceneBreakdown(const QString &title)
{
    PatternBuilder map(title);
    map.ring({QStringLiteral("Setting"), QStringLiteral("POV Character"), QStringLiteral("Goal"), QStringLiteral("Conflict"),
              QStringLiteral("Stakes"), QStringLiteral("Outcome")},
             280);
    return map.take();
}

// Laid out like plotOutline, in fixed coordinates about 2500: Pros 260 to the left, Cons 260 to
// the right. The middle child on each side stands 500 away and its neighbours 490, a slight bow
// outwards.
MindMapContent prosAndCons(const QString &title)
{
    PatternBuilder map(title);
    const int pros = map.add(QStringLiteral("Pros"), Color::sage, 2240, 2500);
    const int cons = map.add(QStringLiteral("Cons"), Color::red, 2760, 2500);
    const int pro1 = map.add(QStringLiteral("Pro 1"), Color::grey, 2010, 2350);
    const int pro2 = map.add(QStringLiteral("Pro 2"), Color::grey, 2000, 2500);
    const int pro3 = map.add(QStringLiteral("Pro 3"), Color::grey, 2010, 2650);
    const int con1 = map.add(QStringLiteral("Con 1"), Color::grey, 2990, 2350);
    const int con2 = map.add(QStringLiteral("Con 2"), Color::grey, 3000, 2500);
    const int con3 = map.add(QStringLiteral("Con 3"), Color::grey, 2990, 2650);
    map.link(0, pros);
    map.link(0, cons);
    for (const int pro : {pro1, pro2, pro3})
        map.link(pros, pro);
    for (const int con : {con1, con2, con3})
        map.link(cons, con);
    return map.take();
}

// Five texts, so ring() spaces them 72 degrees apart and grey, the sixth ring colour, goes unused.
MindMapContent themeExploration(const QString &title)
{
    PatternBuilder map(title);
    map.ring({QStringLiteral("Symbol"), QStringLiteral("Motif"), QStringLiteral("Character Reflection"),
              QStringLiteral("Setting Connection"), QStringLiteral("Subtheme")},
             280);
    return map.take();
}

} // namespace

// Each row pairs its texts with a function above, which build() calls through the pointer. The row
// count is part of the type, so a new row needs the 8 raised both here and in the header.
const std::array<MindMapPatternTemplate, 8> MindMapPatternTemplate::all{{
    {"blank", "Blank", "Start from an empty canvas", &blank},
    {"radial", "Classic Radial", "Central idea with branches radiating outward", &radial},
    {"character_map", "Character Map", "Explore personality, motivation, arc and more", &characterMap},
    {"plot_outline", "Plot Outline", "Three-act structure with setup, conflict, resolution", &plotOutline},
    {"world_building", "World Building", "Geography, history, culture, politics and more", &worldBuilding},
    {"scene_breakdown", "Scene Breakdown", "Setting, POV, goal, conflict, stakes and outcome", &sceneBreakdown},
    {"pros_and_cons", "Pros & Cons", "Weigh the advantages and disadvantages of a decision", &prosAndCons},
    {"theme_exploration", "Theme Exploration", "Symbols, motifs, character and setting connections", &themeExploration},
}};

} // namespace brevadine::app
