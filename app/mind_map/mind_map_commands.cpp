// app/mind_map/mind_map_commands.cpp: what the menu, the keys and the badges do to the
// map: adding nodes and children, links, colours, collapsing, entity links, outline notes,
// deleting, the auto-layout, nudges and the search. Each change is one undo step.
#include "app/mind_map/mind_map_widget.h"

#include "app/mind_map/mind_map_canvas.h"
#include "common/json_text.h"
#include "protocol/values/uuid.h"

#include <QLineEdit>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brevadine::app {

namespace {

QString freshId()
{
    return protocol::Uuid::random().toString();
}

// Used by addChildNode: at 180 units from the parent, siblings 30 degrees apart end up about 93
// units from each other.
constexpr double kChildDistance = 180;
constexpr double kChildFanDegrees = 30;

} // namespace

// The switch has no default, which lets a compiler warn when a colour is added without a label.
// The labels are translated and meant for display, not as keys.
QString MindMapWidget::colorLabel(MindMapNodeColor color)
{
    switch (color) {
    case MindMapNodeColor::primary: return tr("Blue");
    case MindMapNodeColor::sage: return tr("Green");
    case MindMapNodeColor::gold: return tr("Gold");
    case MindMapNodeColor::teal: return tr("Teal");
    case MindMapNodeColor::red: return tr("Red");
    case MindMapNodeColor::grey: return tr("Grey");
    }
    return {};
}

// The node and the link to its parent go into one mutate call, so a single undo removes both.
// Without a parent the node stands alone. The new node becomes the only selection and opens for
// editing.
void MindMapWidget::addNode(QPointF position, const std::optional<QString> &parent)
{
    MindMapNode node;
    node.id = freshId();
    node.text = tr("New Node");
    node.x = position.x();
    node.y = position.y();
    // Read before mutate, since the selection moves to the new node there. A child added through
    // addChildNode takes its parent's colour this way, the parent being selected.
    const MindMapNode *selected = selectedNode();
    node.colorKey = selected ? selected->colorKey : MindMapNodeColor::primary;
    const QString id = node.id;
    mutate([&](MindMapContent &content) {
        content.nodes.push_back(node);
        if (parent)
            content.links.push_back({freshId(), *parent, id});
        m_selectedId = id;
        m_group = {};
    });
    keepNodeInView(id);   // before the editing field is placed over it
    startEditing(id);
}

// Pans only as far as revealRect needs to bring the node into the free part of the canvas. A
// canvas without a size has no free part, so nothing happens then.
void MindMapWidget::keepNodeInView(const QString &id)
{
    const MindMapNode *node = nodeById(id);
    if (!node || m_canvas->width() <= 0 || m_canvas->height() <= 0)
        return;
    // The tool column stands over the right-hand side of the canvas: a node under it is hidden.
    constexpr double kRevealMargin = 20;
    // The margin leaves 20 pixels on each side. On a canvas 1000 wide with the tool column
    // starting at 900, the right edge becomes the smaller of 980 and 888.
    QRectF free = QRectF(m_canvas->rect()).adjusted(kRevealMargin, kRevealMargin, -kRevealMargin, -kRevealMargin);
    if (m_menuScroll && m_menuScroll->isVisible())
        free.setRight(std::min(free.right(), m_menuScroll->geometry().left() - 12.0));
    m_canvas->revealRect(m_measure.boxOf(*node), free);
}

// Places children in a fan that opens away from the middle of the map, so branches grow outwards.
// Does nothing without a selected node.
void MindMapWidget::addChildNode()
{
    MindMapNode *parent = m_selectedId ? mutableNode(*m_selectedId) : nullptr;
    if (!parent)
        return;
    parent->collapsed = false;   // before the snapshot: undo keeps the branch open
    const double dx = parent->x - kMindMapCentre;
    const double dy = parent->y - kMindMapCentre;
    // Within one unit of the centre there is no usable outward direction, so the fan points to the
    // right.
    const double base = std::hypot(dx, dy) < 1 ? 0 : std::atan2(dy, dx);
    int n = 0;
    for (const MindMapLink &link : m_content.links)
        n += link.fromNodeId == parent->id ? 1 : 0;
    // Children alternate around the outward direction. With n links already leaving the parent, 0
    // gives 0 degrees, 1 gives -30, 2 gives +30, 3 gives -60 and 4 gives +60.
    const int k = (n + 1) / 2;
    const int sign = n % 2 == 1 ? -1 : 1;
    const double angle = base + k * sign * kChildFanDegrees * std::numbers::pi / 180;
    const QPointF position(parent->x + kChildDistance * std::cos(angle), parent->y + kChildDistance * std::sin(angle));
    // The id is copied into a temporary optional for the call, so it survives when adding the node
    // moves the list that the parent pointer refers to.
    addNode(position, parent->id);
}

// Switches a mode rather than changing the map, so there is nothing to undo. The selected node is
// the link's start, and the next tap on another node sets its end.
void MindMapWidget::toggleLink()
{
    if (!m_selectedId)
        return;
    m_linkMode = !m_linkMode;
    m_canvas->update();
    refreshOverlays();
}

// A tap makes a link only in link mode, with no group and on a node other than the selected one.
// Otherwise it selects just that node and leaves link mode, so tapping the start node again
// cancels the link. The focus returns to the canvas so that the map's keys work.
void MindMapWidget::onNodeTap(const QString &id)
{
    if (m_group.isEmpty() && m_linkMode && m_selectedId && *m_selectedId != id) {
        addLink(*m_selectedId, id);
    } else {
        m_group = {};
        m_selectedId = id;
        m_linkMode = false;
        m_canvas->update();
        refreshOverlays();
    }
    m_canvas->setFocus();
}

// Two nodes are joined at most once here, whichever way the link runs: after A to B, asking for B
// to A adds nothing and records no undo step. Link mode ends and the selection clears in that case
// as well.
void MindMapWidget::addLink(const QString &fromId, const QString &toId)
{
    if (fromId == toId)
        return;
    const bool joined = std::any_of(m_content.links.begin(), m_content.links.end(), [&](const MindMapLink &link) {
        return (link.fromNodeId == fromId && link.toNodeId == toId) || (link.fromNodeId == toId && link.toNodeId == fromId);
    });
    if (!joined) {
        mutate([&](MindMapContent &content) { content.links.push_back({freshId(), fromId, toId}); });
    }
    m_linkMode = false;
    m_selectedId.reset();
    m_canvas->update();
    refreshOverlays();
}

void MindMapWidget::updateNodeColor(const QString &id, MindMapNodeColor color)
{
    // Checked before mutate, so an unknown id leaves no undo step and mutableNode is not
    // dereferenced on null.
    if (!nodeById(id))
        return;
    mutate([&](MindMapContent &) { mutableNode(id)->colorKey = color; });
}

// Opening a branch also pushes aside the nodes it would cover, in the same mutate call, so one
// undo takes back both. The flag has to flip first, because resolveOverlapsFor works out from it
// which nodes are hidden.
void MindMapWidget::toggleCollapse(const QString &id)
{
    const MindMapNode *node = nodeById(id);
    if (!node)
        return;
    const bool expanding = node->collapsed;
    mutate([&](MindMapContent &) {
        MindMapNode *target = mutableNode(id);
        target->collapsed = !target->collapsed;
        if (expanding)
            resolveOverlapsFor(id);
    });
}

// Holds the opened node and its visible descendants in place and lets the other visible nodes move
// away from them. Nodes still hidden under another fold take no part: they neither push nor get
// moved.
void MindMapWidget::resolveOverlapsFor(const QString &id)
{
    const MindMapIdSet hidden = mindMapHiddenNodeIds(m_content);
    QSet<QString> fixed{id};
    const MindMapIdSet below = mindMapDescendants(m_content, id);
    for (const QString &each : below.ids())
        if (!hidden.contains(each))
            fixed.insert(each);
    MindMapPositions positions;
    positions.reserve(m_content.nodes.size());
    for (const MindMapNode &node : m_content.nodes)
        if (!hidden.contains(node.id))
            positions.emplace_back(node.id, QPointF(node.x, node.y));
    const MindMapPositions separated = mindMapSeparateOverlaps(fixed, positions);
    for (const auto &[movedId, position] : separated)
        for (MindMapNode &node : m_content.nodes)
            if (node.id == movedId && !hidden.contains(node.id)) {
                node.x = position.x();
                node.y = position.y();
            }
}

QCoro::Task<> MindMapWidget::linkEntity()
{
    if (!m_selectedId || !m_callbacks.onPickEntityLink)
        co_return;
    // Copied because the selection may change while the picker is open; the link goes to the node
    // it was opened for.
    const QString id = *m_selectedId;
    QPointer self(this);
    const std::optional<EntityLinkTarget> target = co_await m_callbacks.onPickEntityLink();
    // The widget may be gone after the wait, so self is tested before nodeById touches any member.
    // The node may have been deleted meanwhile, and an empty target means nothing was picked.
    if (!self || !target || !nodeById(id))
        co_return;
    mutate([&](MindMapContent &) {
        MindMapNode *node = mutableNode(id);
        node->entityKind = target->entityKind;
        node->entityId = target->entityId;
        node->entityTitle = target->entityTitle;
        node->worldNodeType = target->worldNodeType;
    });
}

// Clears the same four fields that linkEntity sets, so no part of the old link stays behind.
void MindMapWidget::unlinkEntity()
{
    if (!selectedNode())
        return;
    const QString id = *m_selectedId;
    mutate([&](MindMapContent &) {
        MindMapNode *node = mutableNode(id);
        node->entityKind.reset();
        node->entityId.reset();
        node->entityTitle.reset();
        node->worldNodeType.reset();
    });
}

// Writes the branch as a list of insert operations, each title followed by a newline that carries
// its bullet formatting. Root "A" with child "B" gives "A", a bullet newline, "B" and a bullet
// newline with indent 1. The walk is depth first, with its own stack instead of recursion.
QString MindMapWidget::branchOutline(const MindMapContent &content, const QString &rootId)
{
    const MindMapChildMap children = mindMapChildIds(content);
    QHash<QString, const MindMapNode *> byId;
    for (const MindMapNode &node : content.nodes)
        if (!byId.contains(node.id))
            byId.insert(node.id, &node);
    common::Json ops = common::Json::array();
    QSet<QString> visited;
    std::vector<std::pair<QString, int>> stack{{rootId, 0}};
    while (!stack.empty()) {
        const auto [id, depth] = stack.back();
        stack.pop_back();
        // A node reached by two paths is listed once, where the walk first meets it, and a loop of
        // links comes to an end.
        if (visited.contains(id))
            continue;
        visited.insert(id);
        const MindMapNode *node = byId.value(id);
        if (!node)
            continue;
        common::Json text = common::Json::object();
        text["insert"] = (node->text.isEmpty() ? QStringLiteral(" ") : node->text).toStdString();
        ops.push_back(std::move(text));
        common::Json attributes = common::Json::object();
        attributes["list"] = "bullet";
        if (depth > 0)
            attributes["indent"] = depth;
        common::Json line = common::Json::object();
        line["insert"] = "\n";
        line["attributes"] = std::move(attributes);
        ops.push_back(std::move(line));
        const std::vector<QString> &below = children.childrenOf(id);
        // Pushed in reverse, because the stack hands back the last entry first; the children thus
        // come out in their own order.
        for (auto it = below.rbegin(); it != below.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
    return QString::fromStdString(common::writeJson(ops));
}

// Title and outline are built before the wait, and no member is used after it, so no check is
// needed that the widget still exists. A title of only spaces falls back to the general name;
// "Plot" becomes "Plot Outline".
QCoro::Task<> MindMapWidget::convertBranchToNote()
{
    const MindMapNode *node = selectedNode();
    if (!node || !m_callbacks.onConvertBranchToNote)
        co_return;
    const QString trimmed = node->text.trimmed();
    const QString title = trimmed.isEmpty() ? tr("Mind Map Outline") : trimmed + tr(" Outline");
    const QString outline = branchOutline(m_content, node->id);
    co_await m_callbacks.onConvertBranchToNote(title, outline);
}

// The id is taken by value because the coroutine still needs it after the wait, when a caller's
// string could be gone.
QCoro::Task<> MindMapWidget::deleteNode(QString id)
{
    const MindMapIdSet subtree = mindMapSubtree(m_content, id);
    // The subtree includes the node itself, so 4 entries are announced as 3 child nodes. Without a
    // confirmDelete callback the deletion goes ahead unasked.
    const qsizetype count = subtree.size();
    const QString title = count < 2 ? tr("Delete node?") : tr("Delete branch?");
    const QString message = count < 2 ? tr("This node will be removed from the mind map.")
                                      : tr("This node and its %1 child nodes will be removed.").arg(count - 1);
    QPointer self(this);
    bool confirmed = true;
    if (m_callbacks.confirmDelete)
        confirmed = co_await m_callbacks.confirmDelete(title, message);
    if (!self || !confirmed)
        co_return;
    // Worked out again, since the map may have changed while the question was open.
    const MindMapIdSet gone = mindMapSubtree(m_content, id);
    mutate([&](MindMapContent &content) {
        std::erase_if(content.nodes, [&](const MindMapNode &node) { return gone.contains(node.id); });
        // A link goes when either of its ends does, so none is left pointing at a removed node.
        std::erase_if(content.links, [&](const MindMapLink &link) { return gone.contains(link.fromNodeId) || gone.contains(link.toNodeId); });
        if (m_selectedId && gone.contains(*m_selectedId))
            m_selectedId.reset();
        MindMapIdSet kept;
        for (const QString &each : m_group.ids())
            if (!gone.contains(each))
                kept.insert(each);
        m_group = kept;
    });
}

void MindMapWidget::autoLayout()
{
    if (m_content.nodes.empty())
        return;
    // Computed from the unchanged map before mutate opens, so no position depends on one already
    // moved.
    const QHash<QString, QPointF> placed = mindMapAutoLayout(m_content);
    mutate([&](MindMapContent &content) {
        for (MindMapNode &node : content.nodes) {
            const QPointF position = placed.value(node.id);
            node.x = position.x();
            node.y = position.y();
        }
    });
}

// Moves the whole group if there is one, else the selected node. Nothing moves during an edit, so
// the node does not slip from under its field.
void MindMapWidget::nudgeSelection(double dx, double dy)
{
    if (m_editingId)
        return;
    if (m_group.isEmpty()) {
        if (!selectedNode())
            return;
        const QString id = *m_selectedId;
        mutate([&](MindMapContent &) {
            MindMapNode *node = mutableNode(id);
            node->x += dx;
            node->y += dy;
        });
        return;
    }
    mutate([&](MindMapContent &content) {
        for (MindMapNode &node : content.nodes)
            if (m_group.contains(node.id)) {
                node.x += dx;
                node.y += dy;
            }
    });
}

void MindMapWidget::openSearch()
{
    m_searchOpen = true;
    refreshOverlays();
    m_searchField->setFocus();
    m_searchField->selectAll();
}

// Ignores case and outer spaces and also finds nodes inside folded branches. Ids are kept rather
// than pointers, as the map can change between steps. An empty query drops the matches but leaves
// the selection alone.
void MindMapWidget::runSearch(const QString &text)
{
    const QString query = text.trimmed().toLower();
    m_matches.clear();
    m_matchIndex = 0;
    if (!query.isEmpty())
        for (const MindMapNode &node : m_content.nodes)
            if (node.text.toLower().contains(query))
                m_matches.push_back(node.id);
    if (!m_matches.empty())
        focusMatch(0);
    refreshOverlays();
}

void MindMapWidget::nextMatch()
{
    if (m_matches.empty())
        return;
    // Wraps around: with 3 matches, index 2 is followed by 0.
    m_matchIndex = (m_matchIndex + 1) % int(m_matches.size());
    focusMatch(m_matchIndex);
    refreshOverlays();
}

void MindMapWidget::focusMatch(int index)
{
    if (index < 0 || size_t(index) >= m_matches.size())
        return;
    const QString id = m_matches[size_t(index)];
    // A match may have been deleted since the search ran; then the selection and the view stay as
    // they are.
    if (!nodeById(id))
        return;
    // The branches above are opened first, so the node is visible by the time it is selected and
    // centred.
    revealNode(id);
    m_selectedId = id;
    m_group = {};
    m_canvas->update();
    centerOnNode(id);
}

// Climbs the links from child to parent and opens each folded node on the way, through every
// parent if there are several. The visited set keeps a loop of links from going round for ever.
void MindMapWidget::revealNode(const QString &id)
{
    QHash<QString, std::vector<QString>> parents;
    for (const MindMapLink &link : m_content.links)
        parents[link.toNodeId].push_back(link.fromNodeId);
    std::vector<QString> stack{id};
    QSet<QString> visited;
    bool expanded = false;
    while (!stack.empty()) {
        const QString current = stack.back();
        stack.pop_back();
        for (const QString &parent : parents.value(current)) {
            if (visited.contains(parent))
                continue;
            visited.insert(parent);
            for (MindMapNode &node : m_content.nodes)
                if (node.id == parent && node.collapsed) {
                    node.collapsed = false;
                    expanded = true;
                }
            stack.push_back(parent);
        }
    }
    if (!expanded)
        return;
    changed();   // reported, not recorded: undo does not fold the branch back on its own
    report();
}

// Without clear, the query and its matches stay, so nextMatch can still step through them; with
// clear, both are dropped even if the search is already closed.
void MindMapWidget::closeSearch(bool clear)
{
    if (!m_searchOpen && !clear)
        return;
    m_searchOpen = false;
    if (clear) {
        // Signals are held back so that emptying the field does not report a text change; the
        // matches are reset directly below.
        m_searchField->blockSignals(true);
        m_searchField->clear();
        m_searchField->blockSignals(false);
        m_matches.clear();
        m_matchIndex = 0;
    }
    refreshOverlays();
    m_canvas->setFocus();
}

} // namespace brevadine::app
