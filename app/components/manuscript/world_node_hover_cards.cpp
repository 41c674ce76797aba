// app/components/manuscript/world_node_hover_cards.cpp
#include "app/components/manuscript/world_node_hover_cards.h"

#include "app/components/manuscript/document_editor_state.h"
#include "app/components/manuscript/world_node_hover_card.h"
#include "app/state/world_state.h"
#include "app/theme/brevadine_colors.h"
#include "richtext/document/app_attributes.h"
#include "richtext/editor/rich_editor.h"

#include <QMouseEvent>

#include <set>

namespace brevadine::app {

using protocol::Uuid;
using protocol::WorldNode;

namespace {

// Every node of the list by id, children at every depth.
void collectNodes(const std::vector<WorldNode> &nodes, std::map<Uuid, const WorldNode *> &byId)
{
    for (const WorldNode &node : nodes) {
        // The map holds pointers into the caller's list, so it must not outlive that list; if an
        // id occurs twice, the first node met keeps its place.
        byId.emplace(node.id, &node);
        if (node.children)
            collectNodes(*node.children, byId);
    }
}

} // namespace

WorldNodeHoverCards::WorldNodeHoverCards(ProviderContainer &container, DocumentEditorState &state, protocol::Clock &clock,
                                         QWidget *host)
    : QObject(host), m_container(container), m_state(state), m_host(host), m_dismissal(clock, [this] { hide(); })
{
}

WorldNodeHoverCards::~WorldNodeHoverCards()
{
    m_dismissal.cancel();
    // The card is built on the window rather than on this object, so it is deleted here by hand.
    // If the window went first, the QPointer already reads null and the delete does nothing.
    delete m_card.data();
}

WorldNodeHoverCard *WorldNodeHoverCards::card() const
{
    return m_card;
}

void WorldNodeHoverCards::watch(const Uuid &sceneId, richtext::RichEditor *editor)
{
    QWidget *viewport = editor->rawEditor().viewport();
    viewport->setMouseTracking(true);   // moves without a button held
    viewport->installEventFilter(this);
    // Keyed by viewport because that is the object eventFilter receives; watching the same
    // viewport again replaces its entry.
    m_watched[viewport] = {sceneId, editor};
    // The key is a bare pointer, so it must go with its viewport, or a later object at the same
    // address could be taken for it.
    connect(viewport, &QObject::destroyed, this, [this, viewport] { m_watched.erase(viewport); });
}

bool WorldNodeHoverCards::eventFilter(QObject *watched, QEvent *event)
{
    const auto it = m_watched.find(watched);
    if (it == m_watched.end())
        return false;
    if (event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<const QMouseEvent *>(event);
        handleHover(it->second.first, move->globalPosition().toPoint());
    } else if (event->type() == QEvent::Leave) {
        // Leaving only starts the countdown, which gives the pointer time to cross to the card,
        // whose entered signal cancels it.
        scheduleHide();
    }
    // False passes the event on, so the editor still handles its own mouse moves.
    return false;
}

void WorldNodeHoverCards::handleHover(const Uuid &sceneId, QPoint globalPosition)
{
    if (!m_state.worldNodeLinksVisible()) {
        hide();
        return;
    }
    richtext::RichEditor *editor = nullptr;
    // An entry whose editor has been destroyed holds a null QPointer and is passed over.
    for (const auto &[viewport, watched] : m_watched)
        if (watched.first == sceneId && watched.second)
            editor = watched.second;
    if (!editor || !m_state.controller(sceneId) || !editor->isVisible()) {
        hide();
        return;
    }
    richtext::RichRawEditor &raw = editor->rawEditor();
    // The pointer goes from global to viewport to editor coordinates, then to a text offset, which
    // is looked up in the scene's document for a mark.
    const QPointF inViewport = raw.viewport()->mapFromGlobal(QPointF(globalPosition));
    const richtext::TextPosition position = raw.renderEditor().getPositionForOffset(raw.toEditor(inViewport));
    const std::optional<WorldNodeMark> mark = worldNodeMarkAt(m_state.controller(sceneId)->document(), position.offset);
    if (!mark) {
        hide();
        return;
    }
    // Mouse moves arrive in a stream, so the card is rebuilt only when the value changes. The
    // value stays set even if fillCard found no node, which spares that lookup too.
    if (mark->value == m_shownValue)
        return;
    // Anchored to the start of the mark, so the card's place does not depend on where in the
    // mention the pointer came in.
    const QRectF caret = raw.renderEditor().getLocalRectForCaret(richtext::TextPosition{mark->start});
    const QPoint topLeft = raw.viewport()->mapToGlobal(raw.fromEditor(caret.topLeft())).toPoint();
    show(mark->value, QRect(topLeft, caret.size().toSize()));
}

void WorldNodeHoverCards::show(const QString &value, const QRect &globalAnchor)
{
    // Set before fillCard, which does nothing without a value; dropCard removes only the old card
    // and leaves the value alone.
    m_shownValue = value;
    dropCard();
    QWidget *layer = m_host->window();
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    m_card = new WorldNodeHoverCard(colors, [this](const Uuid &id) { open(id); }, layer);
    connect(m_card, &WorldNodeHoverCard::entered, this, [this] { m_dismissal.cancel(); });
    connect(m_card, &WorldNodeHoverCard::left, this, [this] { scheduleHide(); });
    // The dismissal is left as it is: a close scheduled before still runs unless the card is entered.
    const QRect anchor(layer->mapFromGlobal(globalAnchor.topLeft()), globalAnchor.size());
    // Kept on the card itself so that a refill from a listener can place it again without a new
    // hover.
    m_card->setProperty("anchor", anchor);
    fillCard();
}

void WorldNodeHoverCards::fillCard()
{
    // The subscriptions outlive a closed card, so a change in the project's nodes can call this
    // with nothing to fill.
    if (!m_card || !m_shownValue)
        return;
    const std::optional<Uuid> projectId = m_state.worldNodeProjectId();
    // Subscriptions are renewed only when the project changes, so a refill that comes from a
    // listener does not replace the subscription it is running under.
    if (projectId != m_watchedProject) {
        m_watchedProject = projectId;
        m_nodesWatch = {};
        m_templatesWatch = {};
        if (projectId) {
            const auto refill = [this](const auto *, const auto &) { fillCard(); };
            m_nodesWatch = m_container.listen(worldNodesProvider(*projectId), refill);
            m_templatesWatch = m_container.listen(worldNodeTemplatesProvider(*projectId), refill);
        }
    }
    std::vector<WorldNode> found;
    std::vector<protocol::WorldNodeTemplate> templates;
    if (projectId) {
        const AsyncValue<WorldNodeList> nodes = m_container.read(worldNodesProvider(*projectId));
        std::map<Uuid, const WorldNode *> byId;
        if (nodes.hasValue())
            collectNodes(nodes.value(), byId);
        // The order is that of the mention's value, and ids no longer in the project are skipped:
        // A, B, C with B gone shows A and C.
        for (const QUuid &id : richtext::worldNodeIds(*m_shownValue))
            if (const auto it = byId.find(Uuid(id)); it != byId.end())
                found.push_back(*it->second);
        const AsyncValue<protocol::RecordList<protocol::WorldNodeTemplate>> loaded =
            m_container.read(worldNodeTemplatesProvider(*projectId));
        if (loaded.hasValue())
            templates = loaded.value();
    }
    if (found.empty()) {
        // The card and the value are kept, so a later refill can still show it once a node turns
        // up, for instance when the list finishes loading.
        m_card->hide();   // names no node of the project: an empty card that takes no space
        return;
    }
    // The panel gets its nodes before place, which sizes the card.
    m_card->panel().setNodes(std::move(found), std::move(templates));
    m_card->place(QRectF(m_card->property("anchor").toRect()));
    m_card->show();
}

void WorldNodeHoverCards::hide()
{
    // Cancelled ahead of the early return, so no countdown is left to close a card opened later.
    m_dismissal.cancel();
    if (!m_shownValue && !m_card)
        return;
    m_shownValue.reset();
    dropCard();
}

void WorldNodeHoverCards::dropCard()
{
    if (!m_card)
        return;
    // Later: the card may be what is calling (its open button).
    m_card->hide();
    m_card->deleteLater();
    m_card = nullptr;
}

void WorldNodeHoverCards::open(const Uuid &nodeId)
{
    const Uuid id = nodeId;   // the card's, which goes now
    hide();
    // The handler runs last, when the card's state is already cleared; without one, the button
    // just closes the card.
    if (m_state.inputs().onOpenWorldNode)
        m_state.inputs().onOpenWorldNode(id);
}

} // namespace brevadine::app
