// app/mind_map/mind_map_layout.cpp
#include "app/mind_map/mind_map_layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevadine::app {

namespace {

// Turns the nodes and links of a mind map into id sets and positions. The links are first gathered
// into a child map, which the descendant walks, the set of hidden nodes and the radial layout
// read; the root is found from the raw links. The layout walks from the root, sharing out angles
// by leaf counts, and puts what it did not reach in a row. The separation knows nothing of links:
// it takes positions, pushes boxes apart in repeated passes and hands back the movable ones.
constexpr double kRingStep = 220;
constexpr double kUnreachedRowX = 2350;
constexpr double kUnreachedRowStep = 160;
constexpr double kUnreachedRowY = 3160;
constexpr double kSeparationWidth = 184;
constexpr double kSeparationHeight = 74;
// A push off one box may land on another, so the passes could go on without end in a crowded map;
// after this many the result stands, even with overlaps left.
constexpr int kSeparationPasses = 24;

// childrenOf() returns a reference, so an unknown id needs a list that outlives the call; the
// walks below also keep pointers to it.
const std::vector<QString> kNoChildren;

// Depth-first over the child map from `start`, adding each id not yet in `result` and then
// visiting its children; only newly added ids are visited, so loops and shared children end.
void walkDescendants(const MindMapChildMap &children, const QString &start, MindMapIdSet &result)
{
    struct Frame
    {
        // Points into the child map or at kNoChildren, so the map must not change during a walk.
        const std::vector<QString> *children;
        size_t next;
    };
    std::vector<Frame> stack{{&children.childrenOf(start), 0}};
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.children->size()) {
            stack.pop_back();
            continue;
        }
        // The index moves on before the push, because push_back may reallocate the stack and leave
        // `top` dangling. `child` refers into the map, not the stack, and stays valid.
        const QString &child = (*top.children)[top.next++];
        if (result.insert(child))
            stack.push_back({&children.childrenOf(child), 0});
    }
}

// Leaves below each node, children already on the path to it left out; remembered per node, so
// diamond-shaped links cost each node once however many paths reach it. Doubles: a node reached
// along many paths counts on each, which can pass any integer's range.
class LeafCounter
{
public:
    // Keeps a reference, so the child map must outlive the counter and stay unchanged, or the
    // remembered counts go stale.
    explicit LeafCounter(const MindMapChildMap &children) : m_children(children) {}

    // Works bottom-up with an explicit stack: a node's sum is complete when its last child has
    // been popped. For A with the children B and C, where B has two leaves below it and C none,
    // the result is 2 + 1 = 3. With loops, what is left out depends on the path, and the count
    // remembered is that of the first path to reach the node.
    double leaves(const QString &id, const QString &parent)
    {
        if (const auto it = m_memo.constFind(id); it != m_memo.constEnd())
            return *it;
        struct Frame
        {
            QString id;
            size_t next = 0;
            double sum = 0;
            // Stays false when there are no children or all of them are on the path; the node then
            // counts as one leaf, so a weight is never below 1.
            bool anyChild = false;
        };
        // The parent is on the path from the start, so a link back to it adds nothing to the
        // count.
        QSet<QString> path{parent, id};
        std::vector<Frame> stack{{id}};
        double result = 1;
        while (!stack.empty()) {
            Frame &top = stack.back();
            const std::vector<QString> &children = m_children.childrenOf(top.id);
            if (top.next < children.size()) {
                const QString child = children[top.next++];
                if (path.contains(child))
                    continue;
                top.anyChild = true;
                if (const auto it = m_memo.constFind(child); it != m_memo.constEnd()) {
                    // A child already counted adds its full value again for this parent: if A
                    // links to B and C, and both link to D, then D gives 1 to each and A counts 2.
                    top.sum += *it;
                    continue;
                }
                path.insert(child);
                stack.push_back({child});
                continue;
            }
            const double value = top.anyChild ? top.sum : 1;
            m_memo.insert(top.id, value);
            // Off the path once finished, so that another branch which reaches this node takes its
            // remembered count instead of skipping it as a loop.
            path.remove(top.id);
            stack.pop_back();
            if (stack.empty())
                result = value;
            else
                stack.back().sum += value;
        }
        return result;
    }

private:
    const MindMapChildMap &m_children;
    QHash<QString, double> m_memo;
};

} // namespace

bool MindMapIdSet::insert(const QString &id)
{
    if (m_members.contains(id))
        return false;
    m_members.insert(id);
    m_order.push_back(id);
    return true;
}

// An id without an entry, such as a link's missing target, gives the shared empty list. The
// reference is good as long as the map is.
const std::vector<QString> &MindMapChildMap::childrenOf(const QString &id) const
{
    const auto it = m_children.constFind(id);
    return it == m_children.constEnd() ? kNoChildren : *it;
}

// Entries are made for the nodes first, so a link from an id that no node has finds no entry and
// is dropped. Targets are not checked: a child may name a missing node, and a repeated link lists
// its child twice. Nodes sharing an id share one entry.
MindMapChildMap mindMapChildIds(const MindMapContent &content)
{
    MindMapChildMap map;
    map.m_children.reserve(qsizetype(content.nodes.size()));
    for (const MindMapNode &node : content.nodes)
        if (!map.m_children.contains(node.id)) {
            map.m_children.insert(node.id, {});
            map.m_order.push_back(node.id);
        }
    for (const MindMapLink &link : content.links)
        if (const auto it = map.m_children.find(link.fromNodeId); it != map.m_children.end())
            it->push_back(link.toNodeId);
    return map;
}

MindMapIdSet mindMapDescendants(const MindMapChildMap &children, const QString &id)
{
    MindMapIdSet result;
    walkDescendants(children, id, result);
    return result;
}

MindMapIdSet mindMapDescendants(const MindMapContent &content, const QString &id)
{
    return mindMapDescendants(mindMapChildIds(content), id);
}

MindMapIdSet mindMapSubtree(const MindMapContent &content, const QString &id)
{
    MindMapIdSet result;
    // The node goes in first, so a loop that leads back to it cannot put it in a second time or at
    // a later place.
    result.insert(id);
    const MindMapIdSet below = mindMapDescendants(content, id);
    for (const QString &each : below.ids())
        result.insert(each);
    return result;
}

MindMapIdSet mindMapHiddenNodeIds(const MindMapContent &content)
{
    MindMapIdSet hidden;
    bool anyCollapsed = false;
    for (const MindMapNode &node : content.nodes)
        anyCollapsed = anyCollapsed || node.collapsed;
    if (!anyCollapsed)
        return hidden;
    const MindMapChildMap children = mindMapChildIds(content);
    // The walks share one set. A node already in it had its descendants added by the walk that
    // found it, so a collapsed branch inside another costs little. A collapsed node is itself
    // hidden only when it lies below a collapsed node, which by a loop may be itself.
    for (const MindMapNode &node : content.nodes)
        if (node.collapsed)
            walkDescendants(children, node.id, hidden);
    return hidden;
}

std::optional<QString> mindMapRootId(const MindMapContent &content)
{
    if (content.nodes.empty())
        return std::nullopt;
    // Every link counts here, even one from a missing node, so a node with only such a link
    // pointing at it is not taken as the root.
    QSet<QString> targets;
    for (const MindMapLink &link : content.links)
        targets.insert(link.toNodeId);
    for (const MindMapNode &node : content.nodes)
        if (!targets.contains(node.id))
            return node.id;
    return content.nodes.front().id;
}

QFont mindMapNodeFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    return font;
}

QSizeF measureMindMapNode(const QString &text)
{
    const QFontMetricsF metrics(mindMapNodeFont());
    return {metrics.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text) + 32, metrics.height() + 16};
}

// The text is the sole key, so the sizes hold for the font in use when each was first measured. A
// const call may write the cache, so one object must not be used from several threads at once.
QSizeF MindMapNodeMeasure::operator()(const QString &text) const
{
    const auto it = m_sizes.constFind(text);
    if (it != m_sizes.constEnd())
        return *it;
    const QSizeF size = measureMindMapNode(text);
    m_sizes.insert(text, size);
    return size;
}

QHash<QString, QPointF> mindMapAutoLayout(const MindMapContent &content)
{
    QHash<QString, QPointF> placed;
    const std::optional<QString> root = mindMapRootId(content);
    if (!root)
        return placed;
    const MindMapChildMap children = mindMapChildIds(content);
    LeafCounter counter(children);

    // A node placed, then its children each given a share of its sector, first branch first.
    struct Frame
    {
        std::vector<QString> children;
        std::vector<double> weights;
        double total = 0;
        size_t next = 0;
        double cursor = 0;
        double span = 0;
        int depth = 0;
    };
    std::vector<Frame> stack;
    // The first branch to reach a node places it; later ones leave it where it is, which also ends
    // loops. A link target without a node gets a place too, so the result may hold ids that no
    // node has.
    const auto place = [&](const QString &id, double start, double end, int depth) {
        if (placed.contains(id))
            return;
        const double middle = (start + end) / 2;
        placed.insert(id, depth == 0 ? QPointF(kMindMapCentre, kMindMapCentre)
                                     : QPointF(kMindMapCentre + std::cos(middle) * depth * kRingStep,
                                               kMindMapCentre + std::sin(middle) * depth * kRingStep));
        Frame frame;
        // Only children without a place get a weight. One may still be placed by an earlier
        // sibling's branch before its turn comes; its share of the sector then stays empty.
        for (const QString &child : children.childrenOf(id))
            if (!placed.contains(child)) {
                frame.children.push_back(child);
                frame.weights.push_back(counter.leaves(child, id));
                frame.total += frame.weights.back();
            }
        // No frame without children is pushed, so `total` is at least 1 where it divides below.
        if (frame.children.empty())
            return;
        // The root has no sector of its own and shares out the full turn, from straight up, as y
        // grows downwards.
        const double sectorStart = depth == 0 ? -std::numbers::pi / 2 : start;
        const double sectorEnd = depth == 0 ? 3 * std::numbers::pi / 2 : end;
        frame.cursor = sectorStart;
        frame.span = sectorEnd - sectorStart;
        frame.depth = depth;
        stack.push_back(std::move(frame));
    };
    place(*root, 0, 0, 0);
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next >= top.children.size()) {
            stack.pop_back();
            continue;
        }
        const size_t index = top.next++;
        const double start = top.cursor;
        // With two branches of 2 and 1 leaves, the first gets two thirds of the turn, from -90 to
        // 150 degrees. Its node sits at the middle, 30 degrees, so its y is 220 * 0.5 = 110 below
        // the centre.
        const double end = start + top.span * top.weights[index] / top.total;
        top.cursor = end;
        const QString child = top.children[index];
        const int depth = top.depth + 1;
        place(child, start, end, depth);   // may grow the stack: `top` is not used after this
    }

    double rowX = kUnreachedRowX;
    // What the root does not lead to, loops cut off from it included, is placed in map order at x
    // 2350, 2510 and so on.
    for (const MindMapNode &node : content.nodes)
        if (!placed.contains(node.id)) {
            placed.insert(node.id, QPointF(rowX, kUnreachedRowY));
            rowX += kUnreachedRowStep;
        }
    return placed;
}

namespace {

// Boxes overlap only when their cells (one box in size) are neighbours, so each box is tested
// against the boxes of nine cells instead of all of them; the tests run in map order, so the
// pushes add up exactly as a test of every pair would.
class SeparationGrid
{
public:
    explicit SeparationGrid(const MindMapPositions &positions)
    {
        for (size_t i = 0; i < positions.size(); ++i)
            m_cells[cellOf(positions[i].second)].push_back(i);
    }
    // `from` must be the position the grid last had for this box: the index is looked up in that
    // cell, and erasing what was not found is undefined.
    void move(size_t index, QPointF from, QPointF to)
    {
        const qint64 before = cellOf(from);
        const qint64 after = cellOf(to);
        if (before == after)
            return;
        std::vector<size_t> &old = m_cells[before];
        // The old cell is done with before the new one is looked up, since that may insert into
        // the hash and leave `old` dangling.
        old.erase(std::find(old.begin(), old.end(), index));
        m_cells[after].push_back(index);
    }
    // The indices near a point, in ascending order.
    void near(QPointF point, std::vector<size_t> &out) const
    {
        out.clear();
        // floor, not a cast, keeps cells equal in size across zero: x = -10 belongs to cell -1,
        // where a cast would put it in cell 0.
        const qint64 cx = qint64(std::floor(point.x() / kSeparationWidth));
        const qint64 cy = qint64(std::floor(point.y() / kSeparationHeight));
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy)
                if (const auto it = m_cells.constFind(key(cx + dx, cy + dy)); it != m_cells.constEnd())
                    out.insert(out.end(), it->begin(), it->end());
        std::sort(out.begin(), out.end());
    }

private:
    // Cell numbers beyond 32 bits can make distant cells share a key. That merely adds candidates,
    // which the overlap test turns down; the nine cells around a point still have nine different
    // keys, so no index comes twice.
    static qint64 key(qint64 cx, qint64 cy) { return (cx << 32) ^ (cy & 0xFFFFFFFF); }
    static qint64 cellOf(QPointF point)
    {
        return key(qint64(std::floor(point.x() / kSeparationWidth)), qint64(std::floor(point.y() / kSeparationHeight)));
    }
    QHash<qint64, std::vector<size_t>> m_cells;
};

} // namespace

MindMapPositions mindMapSeparateOverlaps(const QSet<QString> &fixedIds, const MindMapPositions &positions)
{
    MindMapPositions current = positions;
    std::vector<size_t> movable;
    for (size_t i = 0; i < current.size(); ++i)
        if (!fixedIds.contains(current[i].first))
            movable.push_back(i);
    // Positions far outside any canvas would make cells meaningless; they take the plain walk.
    const bool gridded = std::all_of(current.begin(), current.end(), [](const auto &entry) {
        // A NaN fails the comparison as well and so leads to the plain walk.
        return std::abs(entry.second.x()) < 1e12 && std::abs(entry.second.y()) < 1e12;
    });
    SeparationGrid grid(gridded ? current : MindMapPositions());
    std::vector<size_t> candidates;
    std::vector<size_t> everyone;
    if (!gridded)
        for (size_t i = 0; i < current.size(); ++i)
            everyone.push_back(i);
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        bool moved = false;
        for (const size_t i : movable) {
            // The pushes on a box are all measured from this one position and then applied
            // together; boxes later in the pass already see it moved.
            const QPointF p = current[i].second;
            if (gridded)
                grid.near(p, candidates);
            const std::vector<size_t> &others = gridded ? candidates : everyone;
            QPointF push;
            for (const size_t o : others) {
                if (o == i)
                    continue;
                const QPointF q = current[o].second;
                // Boxes at (0, 0) and (100, 10) overlap by 184 - 100 = 84 across and 74 - 10 = 64
                // down. The smaller overlap is the shorter way out, so the first moves up by 65,
                // which leaves a gap of 1.
                const double overlapX = std::min(p.x() + kSeparationWidth, q.x() + kSeparationWidth) - std::max(p.x(), q.x());
                const double overlapY = std::min(p.y() + kSeparationHeight, q.y() + kSeparationHeight) - std::max(p.y(), q.y());
                if (overlapX <= 0 || overlapY <= 0)
                    continue;
                if (overlapX >= overlapY)
                    push.ry() += p.y() >= q.y() ? overlapY + 1 : -(overlapY + 1);
                else
                    push.rx() += p.x() >= q.x() ? overlapX + 1 : -(overlapX + 1);
            }
            // Pushes from opposite sides can cancel out; the box then stays and does not count as
            // moved.
            if (!push.isNull()) {
                current[i].second = p + push;
                if (gridded)
                    grid.move(i, p, current[i].second);
                moved = true;
            }
        }
        if (!moved)
            break;
    }
    MindMapPositions result;
    result.reserve(movable.size());
    for (const size_t i : movable)
        result.push_back(current[i]);
    return result;
}

} // namespace brevadine::app
