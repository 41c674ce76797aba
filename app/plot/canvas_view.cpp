// app/plot/canvas_view.cpp
#include "app/plot/canvas_view.h"

#include "app/local/swapped_ids.h"
#include "app/state/preference_store.h"
#include "app/plot/canvas_arrangements.h"
#include "app/theme/brevadine_colors.h"
#include "app/plot/canvas_overlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace brevadine::app {
namespace {

using G = CanvasGeometry;
// Measured in widget pixels from the point of the press, not from the last event. A press that
// wandered 3 right and 2 down is 3.6 away and stays a tap; 3 and 3 is 4.2 and becomes a drag.
constexpr double kDragThreshold = 4;

} // namespace

// Answers a pointer into m_scenes, or null for an id no scene has. setInputs refills that list, so
// the pointer must not be kept across anything that may call it.
const CanvasView::SceneCard *CanvasView::sceneCard(const QString &id) const
{
    const auto found = std::ranges::find(m_scenes, id, &SceneCard::id);
    return found == m_scenes.end() ? nullptr : &*found;
}

// Finds the id's index in m_chapterIds and takes the chapter at the same index of m_all. This
// holds only while setInputs fills both in the same order. The pointer lasts no longer than
// m_all's present contents.
const protocol::PlotChapter *CanvasView::chapterCard(const QString &id) const
{
    const auto found = std::ranges::find(m_chapterIds, id);
    return found == m_chapterIds.end() ? nullptr : &m_all[size_t(found - m_chapterIds.begin())];
}

// Looks the id up only among cards of the hit's own kind; a hit on nothing answers false.
bool CanvasView::holds(const Hit &hit) const
{
    switch (hit.kind) {
    case Hit::Kind::scene: return sceneCard(hit.id) != nullptr;
    case Hit::Kind::chapter: return chapterCard(hit.id) != nullptr;
    case Hit::Kind::none: break;
    }
    return false;
}

CanvasView::CanvasView(ProviderContainer &container, QWidget *parent)
    : PanZoomLayer(parent), m_container(container), m_arrangements(container.read(canvasArrangementsProvider))
{
    setObjectName(QStringLiteral("canvasView"));
    setAccessibleName(tr("Plot canvas"));
    setScaleLimits(G::kMinimumScale, G::kMaximumScale);
    // Single shot, and started anew by every scheduleSave, so a long drag ends in one write
    // instead of one for each mouse event.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &CanvasView::flushPositions);
    CanvasSceneOverlayActions actions;
    actions.onClose = [this] { closeOverlay(); };
    actions.onEdit = [this] {
        // Copied before closeOverlay, which resets m_overlayScene and would leave nothing to hand
        // to the command. The delete action below does the same.
        const std::optional<protocol::PlotScene> scene = m_overlayScene;
        closeOverlay();
        if (scene && m_inputs.onEditScene)
            m_inputs.onEditScene(*scene);
    };
    actions.onDelete = [this] {
        const std::optional<protocol::PlotScene> scene = m_overlayScene;
        closeOverlay();
        if (scene && m_inputs.onDeleteScene)
            m_inputs.onDeleteScene(*scene);
    };
    // Unlike edit and delete, a status change leaves the panel open. The panel gets the changed
    // scene when the next setInputs reaches refreshOverlayScene.
    actions.onSetStatus = [this](const QString &status) {
        if (m_overlayScene && m_inputs.onUpdateSceneStatus)
            m_inputs.onUpdateSceneStatus(*m_overlayScene, status);
    };
    m_overlay = new CanvasSceneOverlay(std::move(actions), this);
    m_overlay->hide();
    m_controls = new CanvasControls([this] { zoomIn(); }, [this] { zoomOut(); }, [this] { fitToScreen(); }, this);
    // Cards made offline keep their places when the replay gives them the server's ids.
    m_swapWatch = container.listen(swappedIdsProvider, [this](const auto *, const SwappedIds &swapped) {
        if (m_placement.renameIds(swapped)) {
            update();
            scheduleSave();
        }
    });
}

CanvasView::~CanvasView()
{
    // The write that flushPositions starts owns its store pointer, key and text, so it may finish
    // after this view is gone.
    if (m_saveTimer.isActive())
        flushPositions();
}

void CanvasView::setInputs(PlotViewInputs inputs)
{
    m_inputs = std::move(inputs);
    // From here to the end of the loop the card lists are rebuilt together. One index i means the
    // same chapter in m_all, m_chapterIds, m_sceneIds and m_bookLabels, and in SceneCard::chapter,
    // so a chapter added to or left out of one list alone would shift the others.
    m_all = m_inputs.chapters;
    for (const protocol::PlotBook &book : m_inputs.books)
        std::ranges::copy(m_inputs.chaptersForBook(book.id), std::back_inserter(m_all));
    m_scenes.clear();
    m_chapterIds.clear();
    m_sceneIds.assign(m_all.size(), {});
    m_bookLabels.clear();
    for (size_t i = 0; i < m_all.size(); ++i) {
        m_chapterIds.push_back(m_all[i].id.toString());
        m_bookLabels.push_back(bookLabel(m_all[i]));
        for (protocol::PlotScene &scene : scenesInOrder(m_all[i])) {
            // Made before the scene is moved into its card, and copied into m_sceneIds before the
            // string itself is moved.
            QString id = scene.id.toString();
            m_sceneIds[i].push_back(id);
            m_scenes.push_back(SceneCard{std::move(scene), std::move(id), i});
        }
    }
    if (!m_laidOut) {
        // Set before the places are read, so a setInputs call that comes while the store is still
        // answering takes the other branch and starts no second layout or read.
        m_laidOut = true;
        m_placement.layoutAll(m_all);
        // Another canvas of this plot in this run knows the newest places, written or not.
        if (const std::optional<CanvasArrangements::Places> kept = m_arrangements->places(m_inputs.plotId)) {
            m_loaded = true;
            applyPlaces({kept->constKeyValueBegin(), kept->constKeyValueEnd()});
        } else {
            loadPositions();   // runs on by itself
        }
    } else {
        // The record may name a card by its server id before the swap reached this view, or after:
        // a card's place under the id it was made under offline is kept for the swap below.
        const SwappedIds swapped = m_container.read(swappedIdsProvider);
        QSet<QString> madeOffline;
        for (const auto &[temporary, server] : swapped)
            madeOffline.insert(temporary);
        // Runs before insertNewNodes, so that new cards are placed without regard to the cards
        // just dropped.
        const bool forgot = m_placement.forgetCardsNotIn(m_all, madeOffline);
        // insertNewNodes has to be the left operand: with forgot first, a true value would end the
        // test early and new cards would get no place. The change goes only to the shared
        // arrangement here; the preference is written with the next scheduled save.
        if (m_placement.insertNewNodes(m_all) || forgot)
            keepArrangement();
        if (m_placement.renameIds(swapped))
            scheduleSave();
    }
    // A card held while another device removed it is let go: the press names no card any more.
    if (m_press.onCard() && !holds(m_press)) {
        m_press = Hit{};
        // Cleared here because mouseReleaseEvent hands over to the base class, before it reaches
        // this flag, when no card is pressed.
        m_dragging = false;
    }
    // Goes before placeOverlay: it may close the panel of a scene that is gone, and placeOverlay
    // then finds no open scene and keeps the panel hidden.
    refreshOverlayScene();
    placeOverlay();
    update();
}

// The view can be destroyed while the store answers. Everything needed across the wait is a local,
// and no member is touched after it until the QPointer has been checked.
QCoro::Task<> CanvasView::loadPositions()
{
    QPointer self(this);
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    const QString key = positionsKey();
    std::optional<QString> stored;
    if (store) {
        try {
            stored = co_await store->readText(key);
        } catch (const std::exception &) {
            // An unreadable preference leaves the first layout.
        }
    }
    if (!self)
        co_return;
    // Set even when there was no store or the read failed, and before the branches below:
    // keepArrangement does nothing while it is false, and flushPositions would never write.
    m_loaded = true;
    // A canvas of this plot that lived while the store answered has the newer places.
    if (const std::optional<CanvasArrangements::Places> kept = m_arrangements->places(m_inputs.plotId))
        applyPlaces({kept->constKeyValueBegin(), kept->constKeyValueEnd()});
    else if (stored)
        applyPlaces(readCanvasPositions(*stored));
    else
        keepArrangement();
}

// The order matters. Stored places go in first, then cards without one are placed around them,
// then places still under offline ids move to the server's ids, and only the finished result is
// shared with other canvases.
void CanvasView::applyPlaces(const std::vector<std::pair<QString, QPointF>> &places)
{
    const SwappedIds swapped = m_container.read(swappedIdsProvider);
    m_placement.applyStored(places, [&swapped](const QString &id) { return serverIdOf(swapped, id).value_or(id); });
    m_placement.placeUnstoredAgain(m_all);   // a scene added elsewhere since goes by its moved chapter
    // The plot may still name a card by the id it was made under offline.
    if (m_placement.renameIds(swapped))
        scheduleSave();
    keepArrangement();
    placeOverlay();
    update();
}

// Shares the places in memory, apart from the delayed write. A view without a plot id is left out,
// since its places belong to no plot.
void CanvasView::keepArrangement()
{
    // Before the stored places are in, the cards lie where the first layout put them: not the author's.
    if (m_loaded && !m_inputs.plotId.isEmpty())
        m_arrangements->keep(m_inputs.plotId, m_placement.positions());
}

// Other canvases get the places at once, the preference later. Moves at 0 ms and 300 ms give one
// write, at 700 ms.
void CanvasView::scheduleSave()
{
    keepArrangement();
    m_saveTimer.start();
}

void CanvasView::flushPositions()
{
    // A direct call may come while the timer still runs; stopping it prevents a second write of
    // the same places.
    m_saveTimer.stop();
    if (m_inputs.plotId.isEmpty() || !m_loaded)
        return;   // written once the stored places are in: the first layout would replace them
    // The lambda captures nothing on purpose. Its closure is gone after this statement while the
    // coroutine may still be waiting, and only parameters are kept in the coroutine's frame; a
    // captured value or this would dangle.
    if (const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider))
        [](std::shared_ptr<PreferenceStore> on, QString key, QString text) -> QCoro::Task<> {
            try {
                co_await on->writeText(std::move(key), std::move(text));
            } catch (const std::exception &) {
                // A place that did not save is written again with the next move.
            }
        }(store, positionsKey(), m_placement.storedText());
}

// The panel shows a copy of its scene, so after each rebuild the copy is replaced by the scene
// with the same id, or the panel closes if there is none.
void CanvasView::refreshOverlayScene()
{
    if (!m_overlayScene)
        return;
    const auto found = std::ranges::find_if(m_scenes, [&](const SceneCard &card) { return card.scene.id == m_overlayScene->id; });
    if (found == m_scenes.end()) {
        closeOverlay();
        return;
    }
    m_overlayScene = found->scene;
    m_overlay->setScene(found->scene, m_inputs.accentColor);
}

// Asking for the scene already open changes nothing, and an unknown id leaves the present panel as
// it is.
void CanvasView::openScene(const QString &sceneId)
{
    if (m_overlayScene && m_overlayScene->id.toString() == sceneId)
        return;
    const auto found = std::ranges::find_if(m_scenes, [&](const SceneCard &card) { return card.id == sceneId; });
    if (found == m_scenes.end())
        return;
    m_overlayScene = found->scene;
    m_overlay->setScene(found->scene, m_inputs.accentColor);
    placeOverlay();
    update();
}

void CanvasView::closeOverlay()
{
    m_overlayScene.reset();
    m_overlay->hide();
    // The open scene's card is painted with its own look, so it has to be drawn again without it.
    update();
}

void CanvasView::placeOverlay()
{
    const std::optional<QPointF> at = m_overlayScene ? m_placement.position(m_overlayScene->id.toString()) : std::nullopt;
    if (!at) {
        m_overlay->hide();
        return;
    }
    // Both upper corners are converted to widget pixels, so the gap left for the card follows the
    // zoom: at scale 0.5 the 260 units are 130 pixels. That is why drags and resizes call this
    // method again.
    m_overlay->move(CanvasSceneOverlay::placeFor(toWidget(*at), toWidget(*at + QPointF(G::kSceneWidth, 0)), size()));
    m_overlay->show();
    m_overlay->raise();
    // Raised last, so the zoom controls stay on top where the panel overlaps them.
    m_controls->raise();
}

// The two button factors undo each other, 1 to 1.25 and back to 1, except at a limit: 2.2 zoomed
// in stops at 2.5 instead of 2.75, and zooming out then gives 2.
void CanvasView::zoom(double factor)
{
    // The point at the view's top-left corner stays where it is.
    setScaleAt(std::clamp(scale() * factor, G::kMinimumScale, G::kMaximumScale), QPointF(0, 0));
}

// Works with the size stored by the last resizeEvent, and leaves the view alone when there is
// nothing to fit.
void CanvasView::fitToScreen()
{
    if (const std::optional<CanvasFit> fit = m_placement.fitToScreen(m_viewport))
        setView(fit->scale, fit->offset);
}

// Empty for a chapter without a book and for one whose book is not in the inputs; otherwise like
// "Book 2: Title".
QString CanvasView::bookLabel(const protocol::PlotChapter &chapter) const
{
    if (!chapter.plotBookId)
        return {};
    const auto book = std::ranges::find(m_inputs.books, *chapter.plotBookId, &protocol::PlotBook::id);
    return book == m_inputs.books.end() ? QString() : tr("Book ") + QString::number(book->bookNumber) + QStringLiteral(": ") + book->title;
}

// Paints from the bottom up: background, then what CanvasPainter draws, chapters, and scenes last.
// hitAt searches in the reverse order, so a change of order here needs the same change there.
void CanvasView::paintCanvas(QPainter &painter, const QRectF &visible)
{
    const BrevadineColors colors;
    painter.fillRect(visible, QColor::fromRgba(colors.midnight));
    const bool detailed = scale() >= kCanvasTextScale;
    // Far out a card is a few pixels wide: smooth edges cost more than they show.
    painter.setRenderHint(QPainter::Antialiasing, detailed);
    CanvasPainter::paint(painter, visible, m_chapterIds, m_sceneIds, m_placement, m_inputs.accentColor, QColor::fromRgba(colors.surface2));
    const QRectF seen = visible.adjusted(-12, -12, 12, 12);   // the connector dots stand out of the cards
    if (!detailed) {
        // Whole pixels in view space: the quickest fills there are.
        const QTransform toView = painter.transform();
        // From here on the painter works in view pixels, so each card is mapped through the saved
        // toView. toAlignedRect rounds outwards: at scale 0.1 a scene card from 10.4 to 36.4 fills
        // pixels 10 up to 37.
        painter.resetTransform();
        for (size_t i = 0; i < m_all.size(); ++i) {
            // A card without a place falls back to the canvas origin, here and in hitAt alike, so
            // it can be clicked where it is drawn.
            const QPointF at = m_placement.position(m_chapterIds[i]).value_or(QPointF(0, 0));
            if (QRectF(at, QSizeF(G::kChapterWidth, G::kChapterHeight)).intersects(seen))
                CanvasChapterNode::paintPlain(painter, toView.mapRect(QRectF(at, QSizeF(G::kChapterWidth, G::kChapterHeight))).toAlignedRect(),
                                              m_inputs.accentColor);
        }
        for (const SceneCard &card : m_scenes) {
            const QPointF at = m_placement.position(card.id).value_or(QPointF(0, 0));
            if (QRectF(at, QSizeF(G::kSceneWidth, G::kSceneHeight)).intersects(seen))
                CanvasSceneNode::paintPlain(painter, toView.mapRect(QRectF(at, QSizeF(G::kSceneWidth, G::kSceneHeight))).toAlignedRect(),
                                            m_inputs.accentColor, m_overlayScene && m_overlayScene->id == card.scene.id);
        }
        return;
    }
    for (size_t i = 0; i < m_all.size(); ++i) {
        const QString &id = m_chapterIds[i];
        const QPointF at = m_placement.position(id).value_or(QPointF(0, 0));
        if (!QRectF(at, QSizeF(G::kChapterWidth, G::kChapterHeight)).intersects(seen))
            continue;
        const bool hovered = id == m_hoveredId;
        // m_connectorHovered carries no id of its own and means something only together with the
        // hovered chapter.
        CanvasChapterNode::Look look{m_inputs.accentColor, i == 0, m_bookLabels[i], hovered, hovered && m_connectorHovered};
        CanvasChapterNode::paint(painter, m_all[i], at, look);
    }
    for (const SceneCard &card : m_scenes) {
        const QPointF at = m_placement.position(card.id).value_or(QPointF(0, 0));
        if (!QRectF(at, QSizeF(G::kSceneWidth, G::kSceneHeight)).intersects(seen))
            continue;
        CanvasSceneNode::Look look{m_inputs.accentColor, m_overlayScene && m_overlayScene->id == card.scene.id, card.id == m_hoveredId};
        CanvasSceneNode::paint(painter, card.scene, at, look);
    }
}

CanvasView::Hit CanvasView::hitAt(QPointF widgetPoint) const
{
    const QPointF point = toCanvas(widgetPoint);
    Hit hit;
    // Scene cards lie over chapter cards; the last painted is the one on top.
    for (size_t i = m_scenes.size(); i-- > 0;) {
        const QPointF at = m_placement.position(m_scenes[i].id).value_or(QPointF(0, 0));
        if (QRectF(at, QSizeF(G::kSceneWidth, G::kSceneHeight)).contains(point)) {
            hit.kind = Hit::Kind::scene;
            hit.id = m_scenes[i].id;
            // buttonAt gets the point measured from the card's upper left corner, in canvas units,
            // so the button areas grow and shrink with the zoom.
            hit.sceneButton = CanvasSceneNode::buttonAt(point - at);
            return hit;
        }
    }
    for (size_t i = m_all.size(); i-- > 0;) {
        const QPointF at = m_placement.position(m_chapterIds[i]).value_or(QPointF(0, 0));
        // Asked before the rectangle test, because the add-chapter button also counts outside the
        // card. With a card at x 80 the card ends at 400, yet a point at 405 still hits if
        // buttonAt names that button.
        const CanvasChapterNode::Button button = CanvasChapterNode::buttonAt(point - at);
        if (button == CanvasChapterNode::Button::addChapter || QRectF(at, QSizeF(G::kChapterWidth, G::kChapterHeight)).contains(point)) {
            hit.kind = Hit::Kind::chapter;
            hit.id = m_chapterIds[i];
            hit.chapterButton = button;
            return hit;
        }
    }
    return hit;
}

// The middle button pans even when the pointer is over a card; the left one pans only from empty
// canvas.
bool CanvasView::pressStartsPan(const QMouseEvent &event) const
{
    return event.button() == Qt::MiddleButton || (event.button() == Qt::LeftButton && !hitAt(event.position()).onCard());
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    // For other buttons the hit stays empty, which sends the event to the base class for panning.
    const Hit hit = event->button() == Qt::LeftButton ? hitAt(event->position()) : Hit{};
    if (!hit.onCard()) {
        PanZoomLayer::mousePressEvent(event);
        return;
    }
    m_press = hit;
    // The first point stays fixed for the drag threshold; the second follows the pointer and gives
    // the step of each move.
    m_pressPoint = m_lastPoint = event->position();
    m_dragging = false;
    event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_press.onCard() && (event->buttons() & Qt::LeftButton)) {
        // A press on a button never turns into a drag, however far it moves.
        if (!m_dragging && !m_press.onButton() && QLineF(m_pressPoint, event->position()).length() >= kDragThreshold)
            m_dragging = true;
        if (m_dragging) {
            // The first step runs from the press point, so the distance below the threshold is not
            // lost. Pressed at x 100, an event at 103 does nothing and one at 106 moves the card
            // by all 6 view pixels.
            m_placement.moveNode(m_press.id, event->position() - m_lastPoint, scale());
            m_lastPoint = event->position();
            placeOverlay();
            update();
            scheduleSave();
        }
        event->accept();
        return;
    }
    if (isPanning()) {
        PanZoomLayer::mouseMoveEvent(event);
        return;
    }
    const Hit hit = hitAt(event->position());
    const bool connector = hit.chapterButton == CanvasChapterNode::Button::addChapter;
    if (hit.id != m_hoveredId || connector != m_connectorHovered) {
        m_hoveredId = hit.id;
        m_connectorHovered = connector;
        setCursor(hit.onButton() ? Qt::PointingHandCursor : hit.onCard() ? Qt::OpenHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_press.onCard()) {
        PanZoomLayer::mouseReleaseEvent(event);
        return;
    }
    const Hit pressed = m_press;
    // Cleared before any command runs: a command may lead to setInputs, which must find no card
    // held.
    m_press = Hit{};
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    // A tap counts only if it ends on the card it began on, and a button only if it is the same
    // button. Sliding off before letting go cancels it.
    const Hit released = hitAt(event->position());
    if (released.kind != pressed.kind || released.id != pressed.id)
        return;
    if (pressed.onButton()) {
        if (released.chapterButton == pressed.chapterButton && released.sceneButton == pressed.sceneButton)
            runButton(pressed);
        return;
    }
    // A tap on the body of a chapter card does nothing.
    if (pressed.kind == Hit::Kind::scene)
        openScene(pressed.id);
}

void CanvasView::runButton(const Hit &hit)
{
    if (hit.kind == Hit::Kind::scene) {
        // Looked up anew by id, because the lists may have been rebuilt since the press.
        const SceneCard *card = sceneCard(hit.id);
        if (!card)
            return;
        const protocol::PlotScene scene = card->scene;   // the command may rebuild the cards
        if (hit.sceneButton == CanvasSceneNode::Button::edit && m_inputs.onEditScene)
            m_inputs.onEditScene(scene);
        else if (hit.sceneButton == CanvasSceneNode::Button::remove && m_inputs.onDeleteScene)
            m_inputs.onDeleteScene(scene);
        return;
    }
    const protocol::PlotChapter *card = chapterCard(hit.id);
    if (!card)
        return;
    // A copy for the same reason as the scene above: the pointer leads into m_all, which the
    // command may cause to be replaced.
    const protocol::PlotChapter chapter = *card;
    switch (hit.chapterButton) {
    case CanvasChapterNode::Button::addScene: if (m_inputs.onCreateScene) m_inputs.onCreateScene(chapter); break;
    case CanvasChapterNode::Button::rename: if (m_inputs.onRenameChapter) m_inputs.onRenameChapter(chapter); break;
    case CanvasChapterNode::Button::actLabel: if (m_inputs.onSetActLabel) m_inputs.onSetActLabel(chapter); break;
    case CanvasChapterNode::Button::remove: if (m_inputs.onDeleteChapter) m_inputs.onDeleteChapter(chapter); break;
    case CanvasChapterNode::Button::addChapter: if (m_inputs.onCreateChapter) m_inputs.onCreateChapter(std::nullopt); break;   // a loose chapter
    case CanvasChapterNode::Button::none: break;
    }
}

void CanvasView::leaveEvent(QEvent *event)
{
    // No move event comes once the pointer has left, so the last hovered card would otherwise stay
    // highlighted.
    m_hoveredId.clear();
    m_connectorHovered = false;
    update();
    PanZoomLayer::leaveEvent(event);
}

void CanvasView::resizeEvent(QResizeEvent *event)
{
    PanZoomLayer::resizeEvent(event);
    m_viewport = size();
    // Sized before it is moved, since the position is counted back from its width and height. In a
    // view of 800 by 600, controls of 120 by 40 land at 660, 540.
    m_controls->adjustSize();
    m_controls->move(width() - 20 - m_controls->width(), height() - 20 - m_controls->height());
    placeOverlay();
}

} // namespace brevadine::app

#include "moc_canvas_view.cpp"
