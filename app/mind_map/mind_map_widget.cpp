// app/mind_map/mind_map_widget.cpp: state, recording and undo, the view, text editing
// and the keyboard; the commands are in mind_map_commands.cpp, the overlays in mind_map_overlays.cpp.
#include "app/mind_map/mind_map_widget.h"

#include "app/mind_map/mind_map_canvas.h"
#include "app/theme/text_contrast.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace brevadine::app {

namespace {

// The one-line field a node's title is typed in. Tab and Delete belong to the text while an
// edit runs; Escape and Enter end it.
class NodeEditField final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // Tab has to be caught in event(): QWidget::event turns it into a focus change, so it would
    // not reach a keyPressEvent override.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                return true;   // no child is added and the focus stays in the text
        }
        return QLineEdit::event(event);
    }
};

// Every node a link starts at: each box asks whether it has children on every frame.
QSet<QString> linkSources(const MindMapContent &content)
{
    QSet<QString> sources;
    sources.reserve(qsizetype(content.links.size()));
    for (const MindMapLink &link : content.links)
        sources.insert(link.fromNodeId);
    return sources;
}

} // namespace

MindMapWidget::MindMapWidget(MindMapContent content, MindMapCallbacks callbacks, BrevadineColors colors, QWidget *parent)
    : QWidget(parent), m_content(std::move(content)), m_callbacks(std::move(callbacks)), m_colors(colors)
{
    setObjectName(QStringLiteral("mindMapWidget"));
    setFocusPolicy(Qt::StrongFocus);
    m_hidden = mindMapHiddenNodeIds(m_content);
    m_parents = linkSources(m_content);
    m_canvas = new MindMapCanvas(*this, this);
    m_editField = new NodeEditField(m_canvas);
    m_editField->setObjectName(QStringLiteral("nodeEditField"));
    m_editField->setFrame(false);
    m_editField->hide();
    connect(m_editField, &QLineEdit::returnPressed, this, &MindMapWidget::stopEditing);
    connect(m_editField, &QLineEdit::textEdited, this, &MindMapWidget::placeEditField);   // it widens as the words do
    // Slots run in the order they are connected, so the view is held within bounds before the
    // field is placed by it.
    connect(m_canvas, &PanZoomLayer::viewChanged, this, &MindMapWidget::keepViewNearCanvas);
    connect(m_canvas, &PanZoomLayer::viewChanged, this, &MindMapWidget::placeEditField);
    buildZoomControls();
    buildSearchBox();
    buildMenu();
    refreshOverlays();
    setFocusProxy(m_canvas);
}

MindMapWidget::~MindMapWidget() = default;

QWidget *MindMapWidget::repaintBoundary() const
{
    return m_canvas;
}

// A scan of the list, null when no node has the id. The pointer leads into m_content, so it must
// not be kept across anything that adds or removes nodes or swaps the content.
const MindMapNode *MindMapWidget::nodeById(const QString &id) const
{
    for (const MindMapNode &node : m_content.nodes)
        if (node.id == id)
            return &node;
    return nullptr;
}

MindMapNode *MindMapWidget::mutableNode(const QString &id)
{
    for (MindMapNode &node : m_content.nodes)
        if (node.id == id)
            return &node;
    return nullptr;
}

bool MindMapWidget::hasChildren(const QString &id) const
{
    return m_parents.contains(id);
}

qsizetype MindMapWidget::descendantCount(const QString &id) const
{
    // Counts are worked out on first request and kept until changed() empties the cache; a change
    // to the links that bypassed changed() would leave old counts here.
    const auto known = m_descendantCounts.constFind(id);
    if (known != m_descendantCounts.constEnd())
        return *known;
    const qsizetype count = mindMapDescendants(m_content, id).size();
    m_descendantCounts.insert(id, count);
    return count;
}

// Must run before the change, as it stores the content as it stands. Past the limit the oldest
// step is dropped, and the redo steps go because they lead on from a state the new change
// replaces.
void MindMapWidget::pushUndo()
{
    m_undo.push_back(m_content.clone());
    if (m_undo.size() > size_t(kUndoLimit))
        m_undo.erase(m_undo.begin());
    m_redo.clear();
}

// The route for an edit that is one undo step. The refresh comes before the report, so a callback
// that asks this widget something finds its derived state up to date.
void MindMapWidget::mutate(const std::function<void(MindMapContent &)> &change)
{
    pushUndo();
    change(m_content);
    changed();
    report();
}

void MindMapWidget::changed()
{
    ++m_revision;
    m_hidden = mindMapHiddenNodeIds(m_content);
    m_parents = linkSources(m_content);
    m_descendantCounts.clear();
    m_canvas->update();
    placeEditField();
    refreshOverlays();
}

void MindMapWidget::report()
{
    if (m_callbacks.onChanged)
        m_callbacks.onChanged(m_content);
}

void MindMapWidget::undo()
{
    if (m_undo.empty())
        return;
    // A step moves from one stack to the other, so the two together do not grow and no limit check
    // is needed here: three undo steps and no redo become two and one.
    m_redo.push_back(m_content.clone());
    m_content = std::move(m_undo.back());
    m_undo.pop_back();
    // The restored content may lack the selected or edited node, so those ids are checked before
    // changed() refreshes what shows them.
    reconcileSelection();
    changed();
    report();
}

void MindMapWidget::redo()
{
    if (m_redo.empty())
        return;
    m_undo.push_back(m_content.clone());
    m_content = std::move(m_redo.back());
    m_redo.pop_back();
    reconcileSelection();
    changed();
    report();
}

// Swaps in content from outside without losing a drag under way. The positions of the dragged
// nodes are noted first, since the swap discards them. It ends in changed() but not report(), so
// onChanged is not told of content that was handed in.
void MindMapWidget::takeContent(MindMapContent content)
{
    const std::optional<QString> pressed = m_canvas->pressedNode();
    const bool dragging = m_canvas->isDraggingNode();
    QHash<QString, QPointF> held;
    if (dragging)
        for (const MindMapNode &node : m_content.nodes)
            if (m_group.contains(*pressed) ? m_group.contains(node.id) : node.id == *pressed)
                held.insert(node.id, QPointF(node.x, node.y));
    m_content = std::move(content);
    // The old snapshots lack the incoming content, so undoing to one would throw it away.
    m_undo.clear();
    m_redo.clear();
    if (pressed && !nodeById(*pressed)) {
        m_canvas->letGo();   // removed on the other device
    } else if (dragging) {
        // Stored before the held positions go back in: if a node arrives at x 100 but is being
        // dragged at 160, the undo step keeps 100 and the screen 160.
        m_undo.push_back(m_content.clone());   // the drag under way stays one step
        for (MindMapNode &node : m_content.nodes)
            if (const auto at = held.constFind(node.id); at != held.cend()) {
                node.x = at->x();
                node.y = at->y();
            }
    }
    reconcileSelection();
    std::erase_if(m_matches, [this](const QString &id) { return !nodeById(id); });
    // Keeps the index inside the shortened list: with matches cut from five to two, index 4
    // becomes 1. The inner max holds the upper bound at 0 for an empty list, as std::clamp needs
    // it not to fall below the lower one.
    m_matchIndex = std::clamp(m_matchIndex, 0, std::max(0, int(m_matches.size()) - 1));
    changed();
}

void MindMapWidget::reconcileSelection()
{
    if (m_selectedId && !nodeById(*m_selectedId))
        m_selectedId.reset();
    if (m_editingId && !nodeById(*m_editingId)) {
        m_editingId.reset();
        m_editField->hide();
    }
    MindMapIdSet kept;
    for (const QString &id : m_group.ids())
        if (nodeById(id))
            kept.insert(id);
    m_group = kept;
}

void MindMapWidget::selectNode(const QString &id)
{
    m_selectedId = id;
    // One selected node and a group exclude each other: selecting one clears the group, and
    // selectBranch() and finishMarquee() do the reverse.
    m_group = {};
    m_linkMode = false;
    m_canvas->update();
    refreshOverlays();
}

void MindMapWidget::clearSelection()
{
    m_selectedId.reset();
    m_linkMode = false;
    m_group = {};
    m_canvas->update();
    refreshOverlays();
    m_canvas->setFocus();
}

void MindMapWidget::selectBranch(const QString &id)
{
    m_group = mindMapSubtree(m_content, id);
    m_selectedId.reset();
    if (m_editingId) {   // dropped, not committed
        m_editingId.reset();
        m_editField->hide();
    }
    m_linkMode = false;
    m_canvas->update();
    refreshOverlays();
    m_canvas->setFocus();
}

void MindMapWidget::beginDrag(const QString &id)
{
    if (!m_group.contains(id)) {
        m_selectedId = id;
        m_group = {};
    }
    // One snapshot before the first move makes the whole drag a single undo step; dragBy() takes
    // none.
    pushUndo();
    m_canvas->setFocus();
    refreshOverlays();
}

// The delta is in the nodes' units, not screen pixels: at scale 2 a pointer move of 20 pixels is a
// delta of 10. changed() is left out because moving nodes touches no links; the revision still
// goes up so that a painter made with it differs from the last.
void MindMapWidget::dragBy(const QString &id, QPointF delta)
{
    const bool moveGroup = m_group.contains(id);
    for (MindMapNode &node : m_content.nodes)
        if (moveGroup ? m_group.contains(node.id) : node.id == id) {
            node.x += delta.x();
            node.y += delta.y();
        }
    ++m_revision;
    m_canvas->update();
}

void MindMapWidget::endDrag()
{
    report();
}

void MindMapWidget::finishMarquee()
{
    if (m_marqueeStart && m_marquee) {
        const QRectF area = *m_marquee;
        MindMapIdSet caught;
        for (const MindMapNode &node : m_content.nodes) {
            if (m_hidden.contains(node.id))
                continue;
            const QRectF overlap = m_measure.boxOf(node).intersected(area);
            // Both sides must be above zero, so a box that merely touches the area's edge is not
            // caught.
            if (overlap.width() > 0 && overlap.height() > 0)
                caught.insert(node.id);
        }
        m_group = caught;
        m_selectedId.reset();
        m_boxSelect = false;
    }
    m_marqueeStart.reset();
    m_marquee.reset();
    m_canvas->update();
    refreshOverlays();
    m_canvas->setFocus();
}

void MindMapWidget::setBoxSelectMode(bool on)
{
    m_boxSelect = on;
    m_marqueeStart.reset();
    m_marquee.reset();
    m_canvas->update();
    refreshOverlays();
}

void MindMapWidget::startEditing(const QString &id)
{
    const MindMapNode *node = nodeById(id);
    if (!node)
        return;
    m_editingId = id;
    m_selectedId = id;
    m_group = {};
    m_linkMode = false;
    // setText does not emit textEdited, so placeEditField() is called by hand, after the text it
    // measures and the m_editingId it checks are set.
    m_editField->setText(node->text);
    m_editField->selectAll();
    placeEditField();
    m_editField->show();
    m_canvas->update();
    refreshOverlays();
    // Focus waits for the event loop, so that the event that opened the edit is over first. By
    // then the edit may have ended, hence the check for a visible field.
    QTimer::singleShot(0, m_editField, [field = QPointer<QLineEdit>(m_editField)] {
        if (field && field->isVisible())
            field->setFocus();
    });
}

void MindMapWidget::stopEditing()
{
    if (!m_editingId)
        return;
    // The id is cleared before the rest, so a second call on the way returns at once and the
    // placeEditField() inside mutate() leaves the hidden field alone.
    const QString id = *std::exchange(m_editingId, std::nullopt);
    const QString text = m_editField->text();
    m_editField->hide();
    if (const MindMapNode *node = nodeById(id); node && node->text != text)
        mutate([&](MindMapContent &) { mutableNode(id)->text = text; });
    else
        m_canvas->update();
    m_canvas->setFocus();
}

void MindMapWidget::placeEditField()
{
    if (!m_editingId)
        return;
    const MindMapNode *node = nodeById(*m_editingId);
    if (!node) {
        m_editField->hide();   // deleted while edited: the edit ends at the next commit or Escape
        return;
    }
    const QRectF box = m_canvas->boxRect(*node);
    const double scale = m_canvas->scale();
    QFont font = mindMapNodeFont();
    font.setPixelSize(std::max(1, int(std::lround(16 * scale))));
    m_editField->setFont(font);
    const QColor fill = mindMapNodeColor(node->colorKey, m_colors);
    const QColor text = mindMapNodeTextColor(fill, m_colors);
    // The selection turns the box's colours round, the fill taken as far as it must to read on the
    // title's colour: the application's selection (a dark veil, ink letters) vanishes on a dark box.
    m_editField->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none; padding: 0; "
                                              "selection-background-color: %2; selection-color: %3; }")
                                   .arg(fill.name(), text.name(), readableOn(fill, text).name()));
    const double left = box.left() + 16 + (node->isLinkedToEntity() ? 18 : 0);
    const QPointF topLeft = m_canvas->toWidget(QPointF(left, box.top() + 4));
    // Inside its node while the words fit there, wider only as the typing needs: at a fixed
    // 120 px a short title's field stood out of its node's outline.
    const double typed = QFontMetricsF(font).horizontalAdvance(m_editField->text()) + 12;
    // The typed width comes from the scaled font and is in pixels already, while the box's inner
    // width still needs the scale. A box 200 wide without an entity link leaves 200 - 16 - 8 =
    // 176, so 88 pixels at scale 0.5; a typed width of 100 then wins.
    const double width = std::max((box.right() - 8 - left) * scale, typed);
    m_editField->setGeometry(QRectF(topLeft, QSizeF(width, (box.height() - 8) * scale)).toRect());
}

void MindMapWidget::centerViewport()
{
    if (m_canvas->width() <= 0 || m_canvas->height() <= 0)
        return;
    m_canvas->setView(1.0, QPointF(m_canvas->width() / 2.0 - kMindMapCentre, m_canvas->height() / 2.0 - kMindMapCentre));
}

void MindMapWidget::keepViewNearCanvas()
{
    // Panning stops 2000 beyond each edge of the canvas; a view wider than that shows it centred.
    constexpr double kBeyond = 2000;
    const double s = m_canvas->scale();
    const auto clampAxis = [s](double offset, double extent) {
        // At the highest offset the point 2000 before the canvas lies on the widget's near edge;
        // at the lowest, the point 2000 past its end lies on the far edge. At scale 0.5 the
        // highest is 1000. If all of that fits in the widget with room to spare, lowest exceeds
        // highest, a range std::clamp does not accept, and the midpoint centres the canvas.
        const double highest = kBeyond * s;
        const double lowest = extent - (kMindMapCanvasSize + kBeyond) * s;
        return lowest > highest ? (lowest + highest) / 2 : std::clamp(offset, lowest, highest);
    };
    const QPointF offset = m_canvas->offset();
    const QPointF kept(clampAxis(offset.x(), m_canvas->width()), clampAxis(offset.y(), m_canvas->height()));
    // This runs on viewChanged, so it sets the view only on a real difference; a repeat call with
    // the clamped offset then stops here.
    if (kept != offset)
        m_canvas->setView(s, kept);
}

void MindMapWidget::zoomBy(double factor)
{
    if (m_canvas->width() <= 0 || m_canvas->height() <= 0)
        return;
    m_canvas->zoomBy(factor);
}

void MindMapWidget::fitToView()
{
    const double w = m_canvas->width();
    const double h = m_canvas->height();
    if (w <= 0 || h <= 0)
        return;
    QRectF bounds;
    for (const MindMapNode &node : m_content.nodes)
        if (!m_hidden.contains(node.id))
            bounds = bounds.isNull() ? m_measure.boxOf(node) : bounds.united(m_measure.boxOf(node));
    if (bounds.isNull()) {
        centerViewport();
        return;
    }
    // The 160 leaves 80 canvas units on each side of the tighter axis. Bounds of 840 by 440 in a
    // 1000 by 900 widget give 1000/1000 = 1 and 900/600 = 1.5, so scale 1 is taken, then held
    // within the zoom limits.
    const double scale = std::clamp(std::min(w / (bounds.width() + 160), h / (bounds.height() + 160)), kMinimumScale, kMaximumScale);
    m_canvas->setView(scale, QPointF(w / 2 - bounds.center().x() * scale, h / 2 - bounds.center().y() * scale));
}

void MindMapWidget::centerOnNode(const QString &id)
{
    const MindMapNode *node = nodeById(id);
    if (!node || m_canvas->width() <= 0)
        return;
    m_canvas->centerOn(m_measure.boxOf(*node).center());
}

void MindMapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_canvas->setGeometry(rect());
    // The view is centred once, at the first size that is not empty; later resizes do not centre
    // it again.
    if (!m_centred && m_canvas->width() > 0 && m_canvas->height() > 0) {
        m_centred = true;
        centerViewport();
    }
    placeOverlays();
}

void MindMapWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_canvas->setFocus();
}

bool MindMapWidget::event(QEvent *event)
{
    // Tab reaches the map from the overlays' buttons too; in the search field it moves on.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void MindMapWidget::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked so that keypad keys, and arrow keys on macOS, match as plain ones.
    // The comparisons below are exact: Ctrl+Alt+Z is no undo.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier;
    const bool commandShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier) || modifiers == (Qt::MetaModifier | Qt::ShiftModifier);
    const bool plain = modifiers == Qt::NoModifier;
    const bool editing = m_editingId.has_value();
    const int key = event->key();
    // Accepted in advance: a key that belongs to the map but finds nothing to do, such as Delete
    // with no selection, does not travel on to the parent. Only the last branch takes this back.
    event->accept();
    if (plain && key == Qt::Key_Tab) {
        if (m_selectedId)
            addChildNode();
    } else if (plain && key == Qt::Key_Escape) {
        // Escape works in two steps: during an edit it commits the text, and the next one clears
        // selection, group, box mode and search.
        if (editing) {
            stopEditing();
        } else {
            m_selectedId.reset();
            m_linkMode = false;
            m_group = {};
            setBoxSelectMode(false);
            closeSearch(false);
            m_canvas->update();
            m_canvas->setFocus();
        }
    } else if (plain && key == Qt::Key_Delete) {
        if (m_selectedId)
            deleteNode(*m_selectedId);
    } else if (plain && key == Qt::Key_Space) {
        if (!editing && m_selectedId && hasChildren(*m_selectedId))
            toggleCollapse(*m_selectedId);
    } else if (command && key == Qt::Key_F) {
        openSearch();
    } else if (command && key == Qt::Key_Z) {
        undo();
    } else if ((commandShift && key == Qt::Key_Z) || (modifiers == Qt::ControlModifier && key == Qt::Key_Y)) {
        redo();
    } else if (command && key == Qt::Key_L) {
        if (m_selectedId)
            toggleLink();
    } else if (command && (key == Qt::Key_Equal || key == Qt::Key_Plus)) {
        zoomBy(1.25);
    } else if (command && key == Qt::Key_Minus) {
        zoomBy(0.8);
    } else if (command && key == Qt::Key_0) {
        fitToView();
    } else if ((plain || modifiers == Qt::ShiftModifier)
               && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        if (!editing) {
            const double step = plain ? 8 : 40;
            nudgeSelection(key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0,
                           key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0);
        }
    } else {
        event->ignore();
        QWidget::keyPressEvent(event);
    }
}

} // namespace brevadine::app

#include "moc_mind_map_widget.cpp"
