// app/research_board/research_board_canvas.cpp: the board's state and every operation
// that changes it; drawing and pointer input are in board_surface.cpp.
#include "app/research_board/research_board_canvas.h"

#include "app/components/markdown/markdown_note_body.h"
#include "app/research_board/research_board_groups.h"
#include "app/research_board/board_pictures.h"
#include "app/research_board/board_surface.h"
#include "common/icons/icon.h"
#include "protocol/values/uuid.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brevadine::app {

namespace {

constexpr auto kLinkPause = std::chrono::milliseconds(700);   // a preview is asked for once typing pauses

QString newId()
{
    return protocol::Uuid::random().toString();
}

// The size is given in pixels, so text laid out from it is measured in the same units as the
// board's boxes. A fractional size is rounded to the nearest whole pixel, so 16.8 gives 17.
QFont researchBoardCanvasPixelFont(double pixels, bool bold = false)
{
    QFont font = QApplication::font();
    font.setPixelSize(int(std::lround(pixels)));
    font.setBold(bold);
    return font;
}

// Measures the text wrapped at the given width in a box so tall that it sets no practical limit,
// then cuts the result to maxLines lines. Text that wraps to five lines with maxLines 2 reports
// the height of two.
double wrappedHeight(const QString &text, const QFont &font, double width, int maxLines)
{
    const QFontMetricsF metrics(font);
    const double full = metrics.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    return std::min(full, metrics.lineSpacing() * maxLines);
}

// The pixmap holds 32 by 32 device pixels at a ratio of 2, so the painter works in a 16 by 16
// space and the ellipse fills it completely, staying sharp on dense screens.
QIcon circleIcon(const QColor &color)
{
    QPixmap dot(32, 32);
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    return QIcon(dot);
}

} // namespace

ResearchBoardCanvas::ResearchBoardCanvas(ResearchBoardContent &content, BoardCanvasCallbacks callbacks, QColor primary,
                                         QString boardId, QWidget *parent)
    : QWidget(parent), m_content(content), m_callbacks(std::move(callbacks)), m_primary(primary), m_boardId(std::move(boardId))
{
    setObjectName(QStringLiteral("researchBoardCanvas"));
    // The first entry is the board's primary colour, and addElement gives a new group that front
    // entry. Keep the primary first when colours are added; the rest of the order is simply the
    // order of the colour menu.
    m_groupColors = {m_primary, QColor::fromRgba(0xFF6F8A7A), QColor::fromRgba(0xFF3B82F6), QColor::fromRgba(0xFFB88A3B),
                     QColor::fromRgba(0xFF8A4A4A), QColor::fromRgba(0xFF9C27B0), QColor::fromRgba(0xFF009688)};
    m_network = new QNetworkAccessManager(this);
    m_surface = new BoardSurface(*this, this);
    m_surface->setScaleLimits(kMinimumScale, kMaximumScale);
    m_surface->setView(1.0, QPointF(0, 0));
    setFocusProxy(m_surface);
    // The note editor and the title field are real widgets placed in view pixels, so each pan or
    // zoom has to map them again from board units.
    connect(m_surface, &PanZoomLayer::viewChanged, this, &ResearchBoardCanvas::placeOverlays);

    m_zoomBar = new QWidget(this);
    m_zoomBar->setObjectName(QStringLiteral("boardZoomBar"));
    m_zoomBar->setAttribute(Qt::WA_StyledBackground);
    m_zoomBar->setStyleSheet(QStringLiteral("QWidget#boardZoomBar { background: rgba(0, 0, 0, 170); border-radius: 10px; }"));
    auto *zoomRow = new QHBoxLayout(m_zoomBar);
    zoomRow->setContentsMargins(4, 2, 4, 2);
    // Builds one button of the zoom bar. The button takes no focus, so zooming by mouse leaves the
    // keyboard with the note or title being typed in.
    auto zoomButton = [this, zoomRow](const QString &name, const QString &icon, const QString &tip, auto action) {
        auto *button = new QToolButton(m_zoomBar);
        button->setObjectName(name);
        button->setIcon(common::Icon(icon, Qt::white, 18));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, action);
        zoomRow->addWidget(button);
    };
    // The two zoom factors undo each other: 0.8 times 1.25 is 1, so one step out and one step in
    // return to the starting scale unless a limit cut one of them short.
    zoomButton(QStringLiteral("zoomOutButton"), QStringLiteral("zoom_out"), tr("Zoom out"), [this] { zoomBy(0.8); });
    zoomButton(QStringLiteral("fitToViewButton"), QStringLiteral("fit_screen"), tr("Fit to view"), [this] { fitToView(); });
    zoomButton(QStringLiteral("zoomInButton"), QStringLiteral("zoom_in"), tr("Zoom in"), [this] { zoomBy(1.25); });

    m_titleField = new QLineEdit(m_surface);
    m_titleField->setObjectName(QStringLiteral("groupTitleField"));
    m_titleField->setFrame(false);
    m_titleField->setAlignment(Qt::AlignCenter);
    m_titleField->hide();
    // textEdited fires for the user's typing only, not for setText, so loadTitle can fill the
    // field without the text coming back as an edit.
    connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_selectedId)
            setGroupTitle(*m_selectedId, text);
    });

    m_linkTimer = new QTimer(this);
    m_linkTimer->setSingleShot(true);
    connect(m_linkTimer, &QTimer::timeout, this, &ResearchBoardCanvas::checkLinksNow);

    qApp->installEventFilter(this);   // Shift is followed wherever the keyboard focus is

    // Frames stored out of date with their members are corrected once, after the first frame;
    // only a real difference is a change.
    QTimer::singleShot(0, this, [this] {
        // The rectangles are compared by index, which holds because updateAllGroupBounds changes
        // frames in place and neither adds, removes nor reorders elements. The 0.01 tolerance
        // keeps rounding noise from counting as a change.
        std::vector<QRectF> before;
        for (const CanvasElement &e : m_content.elements)
            before.push_back(elementRect(e));
        updateAllGroupBounds();
        bool moved = false;
        for (size_t i = 0; i < m_content.elements.size(); ++i) {
            const QRectF now = elementRect(m_content.elements[i]);
            if (std::abs(now.x() - before[i].x()) > 0.01 || std::abs(now.y() - before[i].y()) > 0.01
                || std::abs(now.width() - before[i].width()) > 0.01 || std::abs(now.height() - before[i].height()) > 0.01)
                moved = true;
        }
        rebuild();
        if (moved)
            reportSettled();
    });
}

// The coroutines of this class hold a weak_ptr to m_alive and test it after each wait. Once the
// canvas is gone the pointer has expired, and a resumed coroutine returns without touching any
// member.
ResearchBoardCanvas::~ResearchBoardCanvas()
{
    *m_alive = false;
    // The surface reads this canvas's state when it loses the focus, which the widget's own
    // destructor takes from it once this canvas is gone: it goes first, while the canvas is whole.
    delete std::exchange(m_surface, nullptr);
}

// --- state helpers ---------------------------------------------------------------------------

const CanvasElement *ResearchBoardCanvas::element(const QString &id) const
{
    // The pointer leads into the element list itself, so it must not be kept across anything that
    // adds or erases elements. Code that waits or stores a callback keeps the id and looks the
    // element up again.
    for (const CanvasElement &e : m_content.elements)
        if (e.id == id)
            return &e;
    return nullptr;
}

CanvasElement *ResearchBoardCanvas::mutableElement(const QString &id)
{
    for (CanvasElement &e : m_content.elements)
        if (e.id == id)
            return &e;
    return nullptr;
}

// An element counts as selected if it is the primary one or is in the list. The two are separate
// state, so testing m_selectedIds alone is not the same question.
bool ResearchBoardCanvas::isSelected(const QString &id) const
{
    return m_selectedId == id || std::find(m_selectedIds.begin(), m_selectedIds.end(), id) != m_selectedIds.end();
}

// The start and end points are kept as pressed and dragged, in either direction, and put in order
// here. A start of (50, 40) and an end of (10, 90) give x 10, y 40, width 40 and height 50.
std::optional<QRectF> ResearchBoardCanvas::marquee() const
{
    if (!m_marqueeStart || !m_marqueeEnd)
        return std::nullopt;
    return QRectF(*m_marqueeStart, *m_marqueeEnd).normalized();
}

// To be called after m_content was changed from outside. It clears each reference to an element
// that no longer exists, so that selection, connecting, editing and dragging hold only ids that
// can still be found, then refreshes the widgets.
void ResearchBoardCanvas::takeContent()
{
    const auto gone = [this](const std::optional<QString> &id) { return id && !element(*id); };
    // The list is pruned before the primary is replaced, because firstSelected picks the new
    // primary from what is left in it.
    std::erase_if(m_selectedIds, [this](const QString &id) { return !element(id); });
    if (gone(m_selectedId))
        m_selectedId = firstSelected();
    if (gone(m_connectingFromId))
        m_connectingFromId.reset();
    if (gone(m_editingNoteId))
        m_editingNoteId.reset();
    // Renderings are cached by note id, so those of removed notes are dropped here or they would
    // stay for the life of the canvas.
    m_noteDocuments.removeIf([this](const auto &entry) { return !element(entry.key()); });
    if (gone(m_dragId)) {
        m_dragId.reset();   // removed on the other device: the press lets go, nothing is dropped
        m_dragMoved = false;
        m_guides.clear();
    } else if (m_dragId && m_dragMoved) {
        // A zero delta adds nothing to the drag but applies the start position plus the collected
        // movement again, overriding the position the new content brought for the dragged element.
        updateElementPosition(*m_dragId, QPointF());   // back under the pointer
    }
    loadTitle();
    rebuild();
}

// The common last step after a change: the editing widgets move at once, the repaint is queued by
// update(), and card sizes are measured later from the event loop.
void ResearchBoardCanvas::rebuild()
{
    placeOverlays();
    m_surface->update();
    scheduleSettle();
}

// Reports a change made by the author. Adjustments the canvas makes by itself, such as measured
// sizes, go through reportSettled, so the owner can treat the two differently.
void ResearchBoardCanvas::report()
{
    if (m_callbacks.onChanged)
        m_callbacks.onChanged(m_content);
}

// Without a separate handler for such adjustments they are passed on as ordinary changes, so they
// are not lost.
void ResearchBoardCanvas::reportSettled()
{
    if (m_callbacks.onSettled)
        m_callbacks.onSettled();
    else
        report();
}

void ResearchBoardCanvas::updateAllGroupBounds()
{
    // Frames are computed for all groups first and written afterwards. A group without an entry in
    // the result keeps the frame it has stored.
    const QHash<QString, QRectF> bounds = computeGroupBounds(m_content.elements);
    for (CanvasElement &e : m_content.elements) {
        if (e.type != ElementType::group)
            continue;
        const auto found = bounds.constFind(e.id);
        if (found == bounds.constEnd())
            continue;
        e.x = found->x();
        e.y = found->y();
        e.width = found->width();
        e.height = found->height();
    }
}

QPointF ResearchBoardCanvas::snapPos(QPointF p) const
{
    return m_snapToGrid ? snapToBoardGrid(p) : p;
}

void ResearchBoardCanvas::setSearchQuery(const QString &query)
{
    // An unchanged query causes no repaint. A changed one needs only a repaint, since no element's
    // position or size depends on it.
    if (m_searchQuery == query)
        return;
    m_searchQuery = query;
    m_surface->update();
}

void ResearchBoardCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The surface fills the canvas, and the zoom bar lies over it 16 pixels from the left and
    // bottom edges. It is raised because both are children of the canvas and the surface would
    // otherwise be able to cover it.
    m_surface->setGeometry(rect());
    m_zoomBar->adjustSize();
    m_zoomBar->move(16, height() - 16 - m_zoomBar->height());
    m_zoomBar->raise();
    placeOverlays();
}

// --- adding and arranging --------------------------------------------------------------------

void ResearchBoardCanvas::appendAndSelect(CanvasElement element, bool groupBounds)
{
    // The id is copied before the element is moved into the list, as the moved-from object can no
    // longer be relied on for it. The parameter also hides the method of the same name, hence
    // this->element below.
    const QString id = element.id;
    m_content.elements.push_back(std::move(element));
    // The new element becomes the whole selection and an open note editor is closed, so the
    // toolbar rectangle used further down belongs to the new element.
    m_selectedIds = {id};
    m_selectedId = id;
    m_editingNoteId.reset();
    loadTitle();
    if (groupBounds)
        updateAllGroupBounds();
    rebuild();
    // A new element is placed where the board has room, which may be outside the view; the
    // view follows it, with the element's toolbar above it, so the author sees what was added.
    if (const CanvasElement *added = this->element(id); added && m_surface->width() > 0 && m_surface->height() > 0) {
        constexpr double kRevealMargin = 16;
        // The part of the view where the new element should be seen: the surface less a margin of
        // 16 pixels on each side. Both it and the rectangle passed with it go to revealRect, the
        // first in view pixels and the second in board units.
        QRectF free = QRectF(m_surface->rect()).adjusted(kRevealMargin, kRevealMargin, -kRevealMargin, -kRevealMargin);
        free.setBottom(std::min(free.bottom(), m_zoomBar->geometry().top() - 8.0));   // the zoom bar lies over the bottom
        const QRectF drawn = isCard(*added) ? cardOutline(*added) : elementRect(*added);   // a card is drawn wider than it is stored
        m_surface->revealRect(drawn.united(toolbarRect()), free);
    }
    report();
}

void ResearchBoardCanvas::addElement(ElementType type, QPointF position)
{
    CanvasElement e;
    e.id = newId();
    e.type = type;
    const QSizeF size = type == ElementType::group ? QSizeF(200, 150) : QSizeF(200, 100);
    // The requested position is only a wish: the size is passed along so that a spot clear of the
    // existing elements can be found for it. Unlike the image, shape and link variants, this one
    // does not snap to the grid.
    const QPointF at = placeClearOfElements(m_content.elements, position, size);
    e.x = at.x();
    e.y = at.y();
    e.width = size.width();
    e.height = size.height();
    if (type == ElementType::group) {
        e.content = tr("New Group");
        e.color = m_groupColors.front().rgba();
    } else {
        e.content = tr("New Note");
    }
    // Group frames are computed again here because the new element may itself be a group.
    appendAndSelect(std::move(e), true);
}

void ResearchBoardCanvas::addImageElement(std::optional<QPointF> position, const QString &imageUrl)
{
    CanvasElement e;
    e.id = newId();
    e.type = ElementType::image;
    // Without a position the middle of the view is used. The point becomes the top left corner of
    // the element, not its centre.
    const QPointF at = snapPos(position.value_or(viewportCenterScene()));
    e.x = at.x();
    e.y = at.y();
    // A provisional size. Once the picture is loaded, settleSizes replaces the height with one
    // that follows the picture's proportions; until then, or if loading fails, this size stands.
    e.width = 320;
    e.height = 240;
    setBoardProperty(e, "image_url", imageUrl);
    appendAndSelect(std::move(e), false);
}

void ResearchBoardCanvas::addShapeElement(const QString &kind, std::optional<QPointF> position)
{
    CanvasElement e;
    e.id = newId();
    e.type = ElementType::shape;
    const QPointF at = snapPos(position.value_or(viewportCenterScene()));
    e.x = at.x();
    e.y = at.y();
    // Lines and arrows start as a flat strip of 200 by 24, other shapes as a box of 160 by 120.
    // The 24 matches the height elementAt uses when it tests a click on a stroke.
    const bool stroke = kind == u"line" || kind == u"arrow";
    e.width = stroke ? 200 : 160;
    e.height = stroke ? 24 : 120;
    e.color = m_primary.rgba();
    setBoardProperty(e, "shape", kind);
    appendAndSelect(std::move(e), false);
}

void ResearchBoardCanvas::addEntityLinkElement(const EntityLinkTarget &target, std::optional<QPointF> position)
{
    CanvasElement e;
    e.id = newId();
    e.type = ElementType::entityLink;
    const QPointF at = snapPos(position.value_or(viewportCenterScene()));
    e.x = at.x();
    e.y = at.y();
    // The width is a starting value like the height: settleSizes measures link cards too and
    // writes back the height their content needs.
    e.width = 250;
    e.height = 64;
    e.properties = target.toProperties();
    appendAndSelect(std::move(e), false);
}

void ResearchBoardCanvas::autoArrange()
{
    // Elements are laid out first and group frames derived afterwards, since the frames follow
    // from where the members ended up.
    arrangeBoardInRows(m_content.elements);
    updateAllGroupBounds();
    rebuild();
    report();
}

// Steps through the matches in board order and wraps at the end. With matches A, B and C, a
// selected B leads to C and a selected C to A; if the selection is not a match, A comes first.
// Groups are left out.
void ResearchBoardCanvas::centerNextMatch(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    std::vector<QString> candidates;
    // The given text serves as the search term only while no search query is set; otherwise the
    // query decides, so the steps visit what the board's search matches.
    for (const CanvasElement &e : m_content.elements)
        if (e.type != ElementType::group && boardElementMatches(e, m_searchQuery.isEmpty() ? text : m_searchQuery))
            candidates.push_back(e.id);
    if (candidates.empty())
        return;
    auto current = m_selectedId ? std::find(candidates.begin(), candidates.end(), *m_selectedId) : candidates.end();
    const QString next = current == candidates.end() || std::next(current) == candidates.end() ? candidates.front() : *std::next(current);
    selectOnly(next);
    centerOnElement(next);
}

// --- the view --------------------------------------------------------------------------------

void ResearchBoardCanvas::zoomBy(double factor)
{
    if (m_surface->width() <= 0 || m_surface->height() <= 0)
        return;
    // The factor applies to the current scale and the result is held within the limits. From 1.0,
    // a factor of 1.25 gives 1.25; at a limit the scale does not change and the view is left
    // alone.
    const double s = m_surface->scale();
    const double n = std::clamp(s * factor, kMinimumScale, kMaximumScale);
    if (n == s)
        return;
    // The middle of the view is the fixed point, so what the user sees at the centre stays there
    // while the scale changes.
    m_surface->setScaleAt(n, QRectF(m_surface->rect()).center());
}

void ResearchBoardCanvas::fitToView()
{
    const double W = m_surface->width();
    const double H = m_surface->height();
    if (W <= 0 || H <= 0)
        return;
    // An empty board has no box to fit, and front() below needs at least one element, so the view
    // goes back to its starting state.
    if (m_content.elements.empty()) {
        m_surface->setView(1.0, QPointF(0, 0));
        return;
    }
    QRectF box = elementRect(m_content.elements.front());
    for (const CanvasElement &e : m_content.elements)
        box = box.united(elementRect(e));
    // A box without width or height would divide by zero; 1 stands in for it, and the clamp then
    // limits the very large scale that results.
    const double w = box.width() > 0 ? box.width() : 1;
    const double h = box.height() > 0 ? box.height() : 1;
    // The 160 leaves 80 pixels free on each side in the tighter direction. In a view of 1000 by
    // 600, a box of 400 by 200 centred on (200, 100) gives min(840 / 400, 440 / 200) = 2.1 if the
    // limits allow it, and an offset of (80, 90).
    const double n = std::clamp(std::min((W - 160) / w, (H - 160) / h), kMinimumScale, kMaximumScale);
    m_surface->setView(n, QPointF(W / 2 - box.center().x() * n, H / 2 - box.center().y() * n));
}

void ResearchBoardCanvas::centerOnElement(const QString &id)
{
    const CanvasElement *e = element(id);
    if (!e || m_surface->width() <= 0)
        return;
    const double s = m_surface->scale();
    const QPointF c = elementRect(*e).center();
    // A board point p is shown at p times the scale plus the offset. Solving that for the
    // element's centre to land in the middle of the view gives this offset; the scale is kept.
    m_surface->setView(s, QPointF(m_surface->width() / 2.0 - c.x() * s, m_surface->height() / 2.0 - c.y() * s));
}

QPointF ResearchBoardCanvas::viewportCenterScene() const
{
    // Before the surface has been laid out it has no centre to convert, so a fixed board point is
    // used instead.
    if (m_surface->width() <= 0 || m_surface->height() <= 0)
        return QPointF(200, 200);
    return m_surface->toCanvas(QRectF(m_surface->rect()).center());
}

// --- selection -------------------------------------------------------------------------------

std::optional<QString> ResearchBoardCanvas::firstSelected() const
{
    // The result follows the board's order, not the order in which the elements were clicked, so
    // the new primary does not depend on how the selection was made.
    for (const CanvasElement &e : m_content.elements)
        if (std::find(m_selectedIds.begin(), m_selectedIds.end(), e.id) != m_selectedIds.end())
            return e.id;
    return std::nullopt;
}

// Copies the title of a selected group into the field. For any other selection the old text stays
// in the field, which does no harm as showTitleField hides it then.
void ResearchBoardCanvas::loadTitle()
{
    const CanvasElement *e = m_selectedId ? element(*m_selectedId) : nullptr;
    if (e && e->type == ElementType::group)
        m_titleField->setText(e->content);
}

void ResearchBoardCanvas::selectOnly(const QString &id)
{
    // Remembered before the selection changes. Reloading the title of a group that is already
    // primary would move the cursor in the field to the end of the text.
    const bool wasPrimary = m_selectedId == id;
    m_selectedIds = {id};
    m_selectedId = id;
    if (m_editingNoteId != id)
        m_editingNoteId.reset();
    if (!wasPrimary)
        loadTitle();
    rebuild();
}

void ResearchBoardCanvas::tapElement(const QString &id, bool shift)
{
    const CanvasElement *e = element(id);
    if (!e)
        return;
    // While a connection is being drawn a tap names its target, whatever modifier is held, and the
    // selection stays as it is.
    if (m_connectingFromId) {
        addConnection(*m_connectingFromId, id);
        return;
    }
    if (shift) {
        const auto at = std::find(m_selectedIds.begin(), m_selectedIds.end(), id);
        // Shift toggles membership. The primary is checked too, since it can be selected without
        // being in the list; after a removal the first remaining element in board order takes over
        // as primary.
        if (at != m_selectedIds.end() || m_selectedId == id) {
            if (at != m_selectedIds.end())
                m_selectedIds.erase(at);
            if (m_editingNoteId == id)
                m_editingNoteId.reset();
            m_selectedId = firstSelected();
            loadTitle();
        } else {
            m_selectedIds.push_back(id);
            m_selectedId = id;
            // Adding another card closes the editor of a different note. Adding a shape or a group
            // to the selection leaves the editor open.
            if (isCard(*e) && m_editingNoteId != id)
                m_editingNoteId.reset();
            loadTitle();
        }
        rebuild();
        return;
    }
    // A second tap on the primary group narrows a multiple selection to that group. It skips
    // selectOnly, so a note being edited stays open.
    if (e->type == ElementType::group && m_selectedId == id) {
        m_selectedIds = {id};
        rebuild();
        return;
    }
    selectOnly(id);
}

// Ends all that was under way: selection, connecting and editing. The editor is closed by rebuild
// before the surface takes the focus.
void ResearchBoardCanvas::tapEmptyCanvas()
{
    m_selectedId.reset();
    m_selectedIds.clear();
    m_connectingFromId.reset();
    m_editingNoteId.reset();
    rebuild();
    m_surface->setFocus();
}

// Does the same as tapEmptyCanvas except that m_editingNoteId is kept, so the note's editor
// remains on the board although nothing is selected.
void ResearchBoardCanvas::clearSelectionKeepEditing()
{
    m_selectedId.reset();
    m_selectedIds.clear();
    m_connectingFromId.reset();
    rebuild();
    m_surface->setFocus();
}

std::optional<QString> ResearchBoardCanvas::elementAt(QPointF p) const
{
    // Three passes fix the priority: cards before shapes, shapes before groups. A group's frame
    // encloses its members, so testing it last lets a click reach what lies inside. Each pass runs
    // backwards, so of two overlapping elements of one kind the later one is hit.
    const auto &els = m_content.elements;
    for (auto it = els.rbegin(); it != els.rend(); ++it)
        if (isCard(*it) && cardOutline(*it).contains(p))
            return it->id;
    for (auto it = els.rbegin(); it != els.rend(); ++it)
        if (it->type == ElementType::shape) {
            const QString kind = boardProperty(*it, "shape").value_or(QStringLiteral("rectangle"));
            // A line or arrow is hit in a strip 24 units high from its top, whatever height is
            // stored. A shape without a kind counts as a rectangle.
            const QRectF box = kind == u"line" || kind == u"arrow" ? QRectF(it->x, it->y, it->width, 24) : elementRect(*it);
            if (box.contains(p))
                return it->id;
        }
    for (auto it = els.rbegin(); it != els.rend(); ++it)
        if (it->type == ElementType::group && elementRect(*it).contains(p))
            return it->id;
    return std::nullopt;
}

// --- marquee ---------------------------------------------------------------------------------

void ResearchBoardCanvas::startMarquee(QPointF at)
{
    m_marqueeStart = at;
    m_marqueeEnd = at;
    m_surface->update();
}

void ResearchBoardCanvas::moveMarquee(QPointF to)
{
    if (!m_marqueeStart)
        return;
    m_marqueeEnd = to;
    m_surface->update();
}

bool ResearchBoardCanvas::finishMarquee()
{
    // The box is read before the two points are cleared, because marquee() is computed from them.
    const std::optional<QRectF> box = marquee();
    m_marqueeStart.reset();
    m_marqueeEnd.reset();
    m_surface->update();
    // Less than 4 units in both directions is treated as a click, and false tells the caller that
    // no selection was made. A box of 2 by 40 still counts as a marquee.
    if (!box || (box->width() < 4 && box->height() < 4))
        return false;
    m_selectedIds.clear();
    for (const CanvasElement &e : m_content.elements) {
        const QRectF r = elementRect(e);
        // Overlap is enough, the element need not lie fully inside. The comparisons are strict, so
        // an element that merely touches the edge is not taken.
        if (box->right() > r.left() && box->left() < r.right() && box->bottom() > r.top() && box->top() < r.bottom())
            m_selectedIds.push_back(e.id);
    }
    m_selectedId = firstSelected();
    loadTitle();
    rebuild();
    return true;
}

void ResearchBoardCanvas::setHoverPosition(QPointF at)
{
    m_hoverPosition = at;
    m_surface->update();
}

// --- dragging --------------------------------------------------------------------------------

void ResearchBoardCanvas::startElementDrag(const QString &id)
{
    const CanvasElement *e = element(id);
    if (!e)
        return;
    // Only the start position is recorded; nothing moves yet. m_dragMoved stays false until the
    // first movement, so a press without one reports no change.
    m_dragId = id;
    m_dragStart = QPointF(e->x, e->y);
    m_dragDelta = QPointF(0, 0);
    m_dragMoved = false;
    m_dragStartPositions.clear();
    // Start positions are collected only when the pressed element belongs to a selection of
    // several. An empty map tells updateElementPosition to move the pressed element alone.
    if (m_selectedIds.size() > 1 && std::find(m_selectedIds.begin(), m_selectedIds.end(), id) != m_selectedIds.end())
        for (const CanvasElement &s : m_content.elements)
            if (std::find(m_selectedIds.begin(), m_selectedIds.end(), s.id) != m_selectedIds.end())
                m_dragStartPositions.insert(s.id, QPointF(s.x, s.y));
}

void ResearchBoardCanvas::updateElementPosition(const QString &id, QPointF delta)
{
    CanvasElement *dragged = mutableElement(id);
    if (!dragged || m_dragId != id)
        return;
    // Movement is summed without snapping and added to the start position every time. With a start
    // at 100 and steps of 3 and 4, the position snapped is 107; snapping each small step by itself
    // could keep the element from ever leaving its grid point.
    m_dragDelta += delta;
    m_dragMoved = true;
    const bool draggedSelected = std::find(m_selectedIds.begin(), m_selectedIds.end(), id) != m_selectedIds.end();
    // Shifts the elements that name the group directly as theirs. With skipSelected set, selected
    // members are passed over, because they are placed from their own start positions.
    auto moveMembers = [this](const QString &groupId, QPointF d, bool skipSelected) {
        for (CanvasElement &member : m_content.elements)
            if (member.groupId == groupId && !(skipSelected && isSelected(member.id))) {
                member.x += d.x();
                member.y += d.y();
            }
    };
    if (m_selectedIds.size() < 2 || !draggedSelected || m_dragStartPositions.isEmpty()) {
        const QPointF next = snapPos(m_dragStart + m_dragDelta);
        // The distance really moved after snapping, not the pointer's. Members are shifted by the
        // same amount, so they keep their places relative to the group.
        const QPointF d = next - QPointF(dragged->x, dragged->y);
        dragged->x = next.x();
        dragged->y = next.y();
        if (dragged->type == ElementType::group)
            moveMembers(dragged->id, d, false);
    } else {
        for (CanvasElement &e : m_content.elements) {
            if (std::find(m_selectedIds.begin(), m_selectedIds.end(), e.id) == m_selectedIds.end())
                continue;
            QPointF next;
            // Every selected element snaps on its own from its own start. An element that is
            // selected but has no recorded start, for instance one added during the drag, is left
            // where it is.
            if (e.id == id)
                next = snapPos(m_dragStart + m_dragDelta);
            else if (m_dragStartPositions.contains(e.id))
                next = snapPos(m_dragStartPositions.value(e.id) + m_dragDelta);
            else
                continue;
            const QPointF d = next - QPointF(e.x, e.y);
            e.x = next.x();
            e.y = next.y();
            // Without skipping, a member selected together with its group would be moved twice,
            // once here and once by its own turn in the loop.
            if (e.type == ElementType::group)
                moveMembers(e.id, d, true);
        }
    }
    dragged = mutableElement(id);
    std::vector<QRectF> others;
    others.reserve(m_content.elements.size());
    // Guides compare the dragged element with every other element except groups, whose frames
    // merely follow their members.
    for (const CanvasElement &e : m_content.elements)
        if (e.id != id && e.type != ElementType::group)
            others.push_back(elementRect(e));
    m_guides = computeAlignmentGuides(elementRect(*dragged), others);
    updateAllGroupBounds();
    placeOverlays();
    m_surface->update();
}

void ResearchBoardCanvas::endElementDrag()
{
    const bool moved = m_dragMoved;
    // The drag id is cleared before rebuild because showTitleField keeps the group's title field
    // hidden while a drag is on.
    m_dragId.reset();
    m_dragMoved = false;
    m_guides.clear();
    rebuild();
    if (moved)
        report();   // one change per drag, when it ends
}

// --- the selection's bar ---------------------------------------------------------------------

std::vector<BoardToolbarButton> ResearchBoardCanvas::toolbarButtons() const
{
    // The buttons are derived from the primary element each time. Their order here is their order
    // on the bar, and toolbarRect and toolbarButtonRect both build on it.
    const CanvasElement *e = m_selectedId ? element(*m_selectedId) : nullptr;
    if (!e)
        return {};
    std::vector<BoardToolbarButton> buttons;
    if (e->type == ElementType::group || e->type == ElementType::shape)
        buttons.push_back(BoardToolbarButton::color);
    if (isCard(*e))
        buttons.push_back(BoardToolbarButton::connect);
    if (e->type != ElementType::shape)
        buttons.push_back(BoardToolbarButton::group);
    buttons.push_back(BoardToolbarButton::remove);
    return buttons;
}

QRectF ResearchBoardCanvas::toolbarRect() const
{
    const CanvasElement *e = m_selectedId ? element(*m_selectedId) : nullptr;
    if (!e)
        return {};
    // The bar is 44 high and starts 52 above the element, which leaves a gap of 8. Each button
    // takes 36, with 4 at either end: three buttons make a bar 116 wide.
    return QRectF(e->x, e->y - 52, 8 + 36 * double(toolbarButtons().size()), 44);
}

QRectF ResearchBoardCanvas::toolbarButtonRect(BoardToolbarButton button) const
{
    const std::vector<BoardToolbarButton> buttons = toolbarButtons();
    const auto at = std::find(buttons.begin(), buttons.end(), button);
    if (at == buttons.end())
        return {};
    const QRectF bar = toolbarRect();
    // Follows the same measures as the bar: the second button starts at 4 + 36 = 40 from the bar's
    // left edge. A button the bar does not show gets an empty rectangle, which no point lies in.
    return QRectF(bar.x() + 4 + 36 * double(at - buttons.begin()), bar.y() + 4, 36, 36);
}

QString ResearchBoardCanvas::toolbarTip(BoardToolbarButton button) const
{
    const CanvasElement *e = m_selectedId ? element(*m_selectedId) : nullptr;
    if (!e)
        return {};
    switch (button) {
    case BoardToolbarButton::color:
        return tr("Colour");
    case BoardToolbarButton::connect:
        return tr("Connect to another element");
    case BoardToolbarButton::group:
        // Being a member is checked before the type, so a group that itself lies in another group
        // gets the tip about changing or removing.
        if (e->groupId)
            return tr("Change or remove group");
        return e->type == ElementType::group ? tr("Group/Add Note") : tr("Add to group");
    case BoardToolbarButton::remove:
        if (m_selectedIds.size() >= 2)
            return tr("Delete Selected (%1)").arg(m_selectedIds.size());
        switch (e->type) {
        case ElementType::group: return tr("Delete Group");
        case ElementType::shape: return tr("Delete Shape");
        case ElementType::image: return tr("Delete Image");
        default: return tr("Delete Note");
        }
    }
    return {};
}

void ResearchBoardCanvas::pressToolbarButton(BoardToolbarButton button, QPoint globalPosition)
{
    switch (button) {
    case BoardToolbarButton::color: showColorPicker(globalPosition); break;
    case BoardToolbarButton::connect: startConnecting(); break;
    case BoardToolbarButton::group: showGroupSelection(globalPosition); break;
    // The returned task is dropped on purpose: a QCoro task starts at once and goes on by itself
    // after its first wait.
    case BoardToolbarButton::remove: confirmAndDeleteSelection(); break;
    }
}

void ResearchBoardCanvas::startConnecting()
{
    if (!m_selectedId)
        return;
    // From here on tapElement takes the next tapped element as the target, until a connection is
    // made or the mode is cleared.
    m_connectingFromId = m_selectedId;
    rebuild();
}

void ResearchBoardCanvas::addConnection(const QString &fromId, const QString &toId)
{
    if (fromId == toId)
        return;
    // Connections have no direction as far as duplicates go: if A is joined to B, joining B to A
    // adds nothing. Both early returns leave the source set, so another target can still be
    // tapped.
    for (const CanvasConnection &c : m_content.connections)
        if ((c.fromId == fromId && c.toId == toId) || (c.fromId == toId && c.toId == fromId))
            return;
    CanvasConnection connection;
    connection.id = newId();
    connection.fromId = fromId;
    connection.toId = toId;
    m_content.connections.push_back(std::move(connection));
    m_connectingFromId.reset();
    rebuild();
    report();
}

void ResearchBoardCanvas::toggleGroup(const QString &elementId, const QString &groupId)
{
    CanvasElement *e = mutableElement(elementId);
    if (!e)
        return;
    // Choosing the group the element is already in takes it out; choosing another moves it there,
    // as an element holds one group id at most.
    if (e->groupId == groupId)
        e->groupId.reset();
    else
        e->groupId = groupId;
    updateAllGroupBounds();
    rebuild();
    report();
}

void ResearchBoardCanvas::addNoteToGroup(const QString &groupId)
{
    const CanvasElement *group = element(groupId);
    if (!group)
        return;
    // Centres a new note of 200 by 100 in the group. A group of 200 by 150 at (100, 100) gives
    // (100, 125), which addElement may still shift to a clear spot.
    const QPointF at(group->x + group->width / 2 - 100, group->y + group->height / 2 - 50);
    addElement(ElementType::text, at);
    // addElement appends, so the new note is the last element. The group pointer from above may be
    // invalid after that append and must not be used any more, which is why only the id is needed
    // from here on.
    m_content.elements.back().groupId = groupId;
    updateAllGroupBounds();
    rebuild();
    report();
}

void ResearchBoardCanvas::showGroupSelection(QPoint globalPosition)
{
    const CanvasElement *e = m_selectedId ? element(*m_selectedId) : nullptr;
    if (!e)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("boardGroupMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu stays open after this method returns, so its actions carry ids rather than
    // pointers, and the called methods look the element up when an entry is chosen.
    const QString elementId = e->id;
    if (e->type == ElementType::group) {
        menu->addAction(common::Icon(QStringLiteral("note_add"), Qt::white, 18), tr("Add Note to Group"), this,
                        [this, elementId] { addNoteToGroup(elementId); });
        menu->addSeparator();
    }
    if (e->groupId) {
        const QString current = *e->groupId;
        // toggleGroup called with the current group clears the membership, so removal needs no
        // method of its own.
        menu->addAction(common::Icon(QStringLiteral("group_remove"), QColor::fromRgba(0xFF8A4A4A), 18), tr("Remove from Group"), this,
                        [this, elementId, current] { toggleGroup(elementId, current); });
    }
    for (const CanvasElement &group : m_content.elements) {
        // Groups that would end up inside themselves are not offered. Nesting must stay free of
        // loops, and this is where a choice that would close one is kept out of the menu.
        if (group.type != ElementType::group || boardWouldCreateGroupCycle(m_content.elements, *e, group))
            continue;
        const QColor color = group.color ? QColor::fromRgba(*group.color) : m_primary;
        const bool current = e->groupId == group.id;
        const QString label = (group.content.isEmpty() ? tr("Untitled Group") : group.content) + (current ? QStringLiteral("  \u2713") : QString());
        QAction *entry = menu->addAction(common::Icon(QStringLiteral("grid_view"), color, 18), label, this,
                                         [this, elementId, groupId = group.id] { toggleGroup(elementId, groupId); });
        if (current) {
            QFont bold = entry->font();
            bold.setBold(true);
            entry->setFont(bold);
        }
    }
    menu->popup(globalPosition);
}

void ResearchBoardCanvas::showColorPicker(QPoint globalPosition)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("boardColorMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QColor &color : m_groupColors)
        menu->addAction(circleIcon(color), color.name(), this, [this, color] { chooseColor(color); });
    menu->popup(globalPosition);
}

void ResearchBoardCanvas::chooseColor(QColor color)
{
    CanvasElement *e = m_selectedId ? mutableElement(*m_selectedId) : nullptr;
    if (!e)
        return;
    // With a single selection the primary gets the colour. With several, each selected element
    // does, apart from images and entity links, which are passed over.
    if (m_selectedIds.size() < 2) {
        e->color = color.rgba();
    } else {
        for (CanvasElement &s : m_content.elements)
            if (isSelected(s.id) && s.type != ElementType::image && s.type != ElementType::entityLink)
                s.color = color.rgba();
    }
    rebuild();
    report();
}

QCoro::Task<> ResearchBoardCanvas::confirmAndDeleteSelection()
{
    std::optional<QString> target = m_selectedId ? m_selectedId : firstSelected();
    // Deleting needs the confirmation callback; if none is set, nothing is removed.
    if (!target || !m_callbacks.confirmDelete)
        co_return;
    const qsizetype n = m_selectedIds.empty() ? 1 : qsizetype(m_selectedIds.size());
    const QString title = n < 2 ? tr("Delete item?") : tr("Delete %1 items?").arg(n);
    const QString message = n < 2 ? tr("Delete this item from the board? This cannot be undone.")
                                  : tr("Delete the %1 selected items from this board? This cannot be undone.").arg(n);
    const std::weak_ptr<bool> alive = m_alive;
    // The id is copied because the selection can change while the question is open, and a
    // reference into it would not last.
    const QString targetId = *target;
    const bool confirmed = co_await m_callbacks.confirmDelete(title, message);
    if (alive.expired() || !confirmed)
        co_return;
    const bool bulk = m_selectedIds.size() > 1 && std::find(m_selectedIds.begin(), m_selectedIds.end(), targetId) != m_selectedIds.end();
    if (bulk) {
        // A copy is walked because deleteSingleElement erases from m_selectedIds, which would
        // upset a loop over the list itself.
        const std::vector<QString> ids = m_selectedIds;
        for (const QString &id : ids)
            if (element(id))
                deleteSingleElement(id);
        m_selectedIds.clear();
        m_selectedId.reset();
    } else {
        deleteSingleElement(targetId);
    }
    // Done once after all deletions rather than inside deleteSingleElement, so a bulk delete
    // recomputes, redraws and reports a single time.
    updateAllGroupBounds();
    rebuild();
    report();
}

// Removes an element with everything that refers to it: connections, memberships, selection,
// editing, connecting and the cached rendering. Members of a deleted group stay on the board. The
// id must be the caller's own copy, because the strings in the lists are erased along the way.
void ResearchBoardCanvas::deleteSingleElement(const QString &id)
{
    std::erase_if(m_content.connections, [&](const CanvasConnection &c) { return c.fromId == id || c.toId == id; });
    for (CanvasElement &e : m_content.elements)
        if (e.groupId == id)
            e.groupId.reset();
    std::erase_if(m_content.elements, [&](const CanvasElement &e) { return e.id == id; });
    if (m_selectedId == id)
        m_selectedId.reset();
    std::erase(m_selectedIds, id);
    if (m_editingNoteId == id)
        m_editingNoteId.reset();
    if (m_connectingFromId == id)
        m_connectingFromId.reset();
    m_noteDocuments.remove(id);
}

void ResearchBoardCanvas::showCanvasContextMenu(QPoint globalPosition, QPointF p)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("boardContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("New Note"), this, [this, p] { addElement(ElementType::text, p); });
    menu->addAction(tr("New Group"), this, [this, p] { addElement(ElementType::group, p); });
    menu->addAction(tr("Add Image"), this, [this, p] {
        // The coroutine is a lambda without captures that gets its values as parameters.
        // Parameters are copied into the coroutine's frame and survive the wait, whereas captures
        // live in the closure, which may be gone by then.
        [](ResearchBoardCanvas *self, QPointF at) -> QCoro::Task<> {
            const std::weak_ptr<bool> alive = self->m_alive;
            try {
                // An empty result means no picture was chosen, and the board is left as it was. A
                // thrown error ends in a notice instead.
                const std::optional<QString> url = co_await self->m_callbacks.pickAndUploadImage();
                if (!alive.expired() && url)
                    self->addImageElement(at, *url);
            } catch (const std::exception &error) {
                if (!alive.expired() && self->m_callbacks.showNotice)
                    self->m_callbacks.showNotice(tr("Failed to upload image: ") + QString::fromUtf8(error.what()));
            }
        }(this, p);
    });
    QMenu *shapes = menu->addMenu(tr("Add Shape"));
    const std::pair<const char *, const char *> kinds[] = {{"Rectangle", "rectangle"}, {"Ellipse", "ellipse"}, {"Arrow", "arrow"}, {"Line", "line"}};
    for (const auto &[label, kind] : kinds)
        shapes->addAction(tr(label), this, [this, p, kind = QString::fromLatin1(kind)] { addShapeElement(kind, p); });
    menu->addAction(tr("Link to Entity"), this, [this, p] {
        [](ResearchBoardCanvas *self, QPointF at) -> QCoro::Task<> {
            const std::weak_ptr<bool> alive = self->m_alive;
            const std::optional<EntityLinkTarget> target = co_await self->m_callbacks.pickEntityLink();
            if (!alive.expired() && target)
                self->addEntityLinkElement(*target, at);
        }(this, p);
    });
    menu->popup(globalPosition);
}

// --- editing inside elements -----------------------------------------------------------------

void ResearchBoardCanvas::startEditingNote(const QString &id)
{
    // rebuild creates the editor by way of placeOverlays, so the field can be checked only
    // afterwards. It is still null if the id does not belong to a text note.
    m_editingNoteId = id;
    rebuild();
    if (m_noteField)
        m_noteField->setFocus();
}

void ResearchBoardCanvas::setNoteText(const QString &id, const QString &text)
{
    CanvasElement *note = mutableElement(id);
    // Text equal to the stored one is no edit: it is neither reported nor does it restart the link
    // timer.
    if (!note || note->content == text)
        return;
    note->content = text;
    // Inserting under the same id replaces the earlier entry, and start() restarts the pause.
    // Several notes edited within one pause are thus all checked together, each once.
    m_pendingLinkChecks.insert(id, text);
    m_linkTimer->start(kLinkPause);
    report();
    updateAllGroupBounds();
    m_surface->update();
    scheduleSettle();
}

void ResearchBoardCanvas::setGroupTitle(const QString &id, const QString &text)
{
    CanvasElement *group = mutableElement(id);
    if (!group || group->content == text)
        return;
    group->content = text;
    report();   // the field already shows it
}

void ResearchBoardCanvas::openLinkedEntity(const QString &id)
{
    const CanvasElement *e = element(id);
    if (!e)
        return;
    const std::optional<WorkspaceTab> tab = entityLinkTab(boardProperty(*e, "entityKind"), boardProperty(*e, "entityId"),
                                                          boardProperty(*e, "entityTitle"), boardProperty(*e, "worldNodeType"));
    if (tab && m_callbacks.onOpenTab)
        m_callbacks.onOpenTab(*tab);
}

// The id is taken by value, since a reference could dangle once the coroutine waits.
QCoro::Task<> ResearchBoardCanvas::fillPlaceholder(QString id)
{
    const std::weak_ptr<bool> alive = m_alive;
    try {
        const std::optional<QString> url = co_await m_callbacks.pickAndUploadImage();
        if (alive.expired() || !url)
            co_return;
        // The element is looked up after the wait because it may have been deleted, or the list
        // reallocated, while the picture was being chosen.
        CanvasElement *e = mutableElement(id);
        if (!e)
            co_return;
        e->properties.erase("placeholder");
        setBoardProperty(*e, "image_url", *url);
        rebuild();
        report();
    } catch (const std::exception &error) {
        if (!alive.expired() && m_callbacks.showNotice)
            m_callbacks.showNotice(tr("Failed to add image: ") + QString::fromUtf8(error.what()));
    }
}

void ResearchBoardCanvas::placeOverlays()
{
    showNoteEditor();
    showTitleField();
}

void ResearchBoardCanvas::showNoteEditor()
{
    const CanvasElement *note = m_editingNoteId ? element(*m_editingNoteId) : nullptr;
    if (!note || note->type != ElementType::text) {
        if (m_noteBody) {
            // The focus is checked before the body is dropped. If typing was going on inside it,
            // the surface takes over, so the keyboard still reaches the board.
            const bool hadFocus = m_noteBody->isAncestorOf(QApplication::focusWidget());
            m_noteBody->deleteLater();
            m_noteBody = nullptr;
            m_noteField = nullptr;
            m_noteBodyFor.clear();
            if (hadFocus)
                m_surface->setFocus();
        }
        return;
    }
    const double s = m_surface->scale();
    const QString key = note->id + u'@' + QString::number(s);
    if (m_noteBodyFor != key) {
        // The text is sized for the scale: a new body when the view zooms.
        if (m_noteBody)
            m_noteBody->deleteLater();
        m_noteField = new QPlainTextEdit;
        MarkdownNoteLook look;
        look.textColor = Qt::white;
        // At scale 1 this is 14 * 0.75 = 10.5 points, and at scale 2 it is 21. The lower bound of
        // 4 keeps the font size valid when the view is zoomed far out.
        look.fontSize = std::max(4.0, 14 * s * 0.75);   // the field takes points; the card draws 14 pixels
        look.placeholder = tr("Empty note");
        m_noteBody = new MarkdownNoteBody(m_noteField, look, m_surface);
        m_noteBody->setObjectName(QStringLiteral("boardNoteBody"));
        m_noteBody->setAttribute(Qt::WA_StyledBackground);
        m_noteBody->setStyleSheet(QStringLiteral("#boardNoteBody { background: rgb(31, 35, 69); border-radius: 6px; }"));
        // The content is filled in before changed is connected, so opening the editor does not
        // count as an edit.
        m_noteField->setPlainText(note->content);
        m_noteField->moveCursor(QTextCursor::End);
        m_noteBody->setMarkdown(note->content);
        m_noteBody->setEditing(true);
        // The handlers outlive the note pointer, which the next change to the list may invalidate,
        // so they hold the id.
        const QString id = note->id;
        connect(m_noteBody, &MarkdownNoteBody::changed, this, [this, id](const QString &text) {
            // When the text came from somewhere other than the field, the field is brought in
            // line. Its signals are blocked for that, or setting the text would report the same
            // change again.
            if (m_noteField && m_noteField->toPlainText() != text) {
                const QSignalBlocker quiet(m_noteField);
                m_noteField->setPlainText(text);
                m_noteField->moveCursor(QTextCursor::End);
            }
            if (m_noteBody)
                m_noteBody->setMarkdown(text);
            setNoteText(id, text);
        });
        // A line more or less (typed, or wrapped anew) changes the card's height with the field's.
        connect(m_noteField->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
            showNoteEditor();
            m_surface->update();
        }, Qt::QueuedConnection);
        m_noteBodyFor = key;
        m_noteBody->show();
        m_noteField->setFocus();   // a note opened for editing takes the keys
    }
    // The card is drawn tall enough for the body (cardOutline), so the body stays inside it.
    const QRectF inset(kNoteBodyInset, kNoteBodyInset, -kNoteBodyInset, -kNoteBodyInset);
    const QRectF body = cardOutline(*note).adjusted(inset.left(), inset.top(), inset.width(), inset.height());
    m_noteBody->setGeometry(m_surface->transform().mapRect(body).toRect());
    m_noteBody->raise();
}

// m_noteBody must exist; cardOutline checks that before it calls here.
double ResearchBoardCanvas::noteBodyHeight(double outlineWidth) const
{
    // The format bar wraps and the field grows with its lines: ask the body for the height it
    // needs at the width it gets, in the view's pixels, and turn it into board units.
    const double s = m_surface->scale();
    const int width = std::max(1, int((outlineWidth - 2 * kNoteBodyInset) * s));
    const int pixels = m_noteBody->hasHeightForWidth() ? m_noteBody->heightForWidth(width) : m_noteBody->sizeHint().height();
    // The answer in view pixels is divided by the scale: 300 pixels at a scale of 1.5 are 200
    // board units, to which the inset above and below is added.
    return pixels / s + 2 * kNoteBodyInset;
}

void ResearchBoardCanvas::showTitleField()
{
    const CanvasElement *group = m_selectedId ? element(*m_selectedId) : nullptr;
    // The field is hidden during a drag as well, and endElementDrag brings it back through
    // rebuild.
    if (!group || group->type != ElementType::group || m_dragId) {
        m_titleField->hide();
        return;
    }
    const QColor c = group->color ? QColor::fromRgba(*group->color) : m_primary;
    const double s = m_surface->scale();
    // Font size and letter spacing grow with the scale so that the typed title keeps its
    // proportion to the group's frame, with a floor of 4 pixels for the font.
    QFont font = researchBoardCanvasPixelFont(std::max(4.0, 12 * s), true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2 * s);
    m_titleField->setFont(font);
    QColor ink = c;
    ink.setAlphaF(0.8);
    m_titleField->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; }").arg(ink.name(QColor::HexArgb)));
    // The title band lies 8 units inside the frame and is 24 high. It is kept in board units and
    // mapped to view pixels in the next step.
    const QRectF band(group->x + 8, group->y + 8, group->width - 16, 24);
    m_titleField->setGeometry(m_surface->transform().mapRect(band).toRect());
    m_titleField->show();
    m_titleField->raise();
}

// --- link previews ---------------------------------------------------------------------------

void ResearchBoardCanvas::checkLinksNow()
{
    // Stopped explicitly because the check can also be called directly, ahead of the timer, which
    // would then fire for nothing.
    m_linkTimer->stop();
    // The pending set is taken out before the loop, so anything added while the checks run waits
    // for the next round. Only the keys matter: checkForLinks reads the note's current text.
    const QHash<QString, QString> pending = std::exchange(m_pendingLinkChecks, {});
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it)
        checkForLinks(it.key());
}

void ResearchBoardCanvas::checkForLinks(const QString &noteId)
{
    CanvasElement *note = mutableElement(noteId);
    if (!note)
        return;
    const std::optional<QString> url = firstBoardLink(note->content);
    if (!url) {
        if (!note->properties.contains("link_url"))
            return;
        // The link is gone from the text, so all four preview fields go together. Link fields left
        // behind would still be counted by measuredCardSize.
        for (const char *key : {"link_url", "link_title", "link_description", "link_image"})
            note->properties.erase(key);
        updateAllGroupBounds();
        rebuild();
        report();
        return;
    }
    // The same address as before keeps its preview, so editing the text around a link asks for
    // nothing.
    if (boardProperty(*note, "link_url") == *url)
        return;
    // The address is stored before any preview is requested, because applyPreview accepts an
    // answer only if the note still holds that address.
    setBoardProperty(*note, "link_url", *url);
    setBoardProperty(*note, "link_title", tr("Loading preview..."));
    setBoardProperty(*note, "link_description", *url);
    rebuild();
    report();
    if (const auto known = m_previews.constFind(*url); known != m_previews.constEnd()) {
        applyPreview(noteId, *url, *known, false);   // each address is asked for once
        return;
    }
    askPreview(noteId, *url);
}

QCoro::Task<> ResearchBoardCanvas::askPreview(QString noteId, QString url)
{
    // Without a callback the fields set by checkForLinks stay as they are.
    if (!m_callbacks.scrapeMetadata)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    ++m_previewRequests;
    std::optional<protocol::LinkMetadata> preview;
    bool failed = false;
    try {
        preview = co_await m_callbacks.scrapeMetadata(url);
    } catch (const std::exception &) {
        failed = true;
    }
    if (alive.expired())
        co_return;
    // An answer that there is no preview is stored too and spares later requests. A failed request
    // is not stored, so the address can be asked for again.
    if (!failed)
        m_previews.insert(url, preview);
    applyPreview(noteId, url, preview, failed);
}

void ResearchBoardCanvas::applyPreview(const QString &noteId, const QString &url, const std::optional<protocol::LinkMetadata> &preview,
                                       bool failed)
{
    CanvasElement *note = mutableElement(noteId);
    if (!note || boardProperty(*note, "link_url") != url)
        return;   // the note moved on to another address
    if (!preview) {
        setBoardProperty(*note, "link_title", tr("Preview unavailable"));
        note->properties.erase("link_image");
        updateAllGroupBounds();
        rebuild();
        if (!failed)
            report();   // the server's answer; a failure is kept until the next change
        return;
    }
    // Missing and empty fields are treated alike: the title falls back to a fixed text and the
    // description to the address itself. An image left from earlier is removed if the answer has
    // none.
    setBoardProperty(*note, "link_title", preview->title && !preview->title->isEmpty() ? *preview->title : tr("No Title"));
    setBoardProperty(*note, "link_description", preview->description && !preview->description->isEmpty() ? *preview->description : url);
    if (preview->image && !preview->image->isEmpty())
        setBoardProperty(*note, "link_image", *preview->image);
    else
        note->properties.erase("link_image");
    updateAllGroupBounds();
    rebuild();
    report();
}

// --- pictures --------------------------------------------------------------------------------

const BoardPicture *ResearchBoardCanvas::picture(const QString &address)
{
    if (!isLoadableBoardPictureAddress(address))
        return nullptr;
    auto found = m_pictures.find(address);
    if (found == m_pictures.end()) {
        // The entry is inserted before loading starts, so later calls find it and do not start a
        // second download. A failed picture keeps its entry as well and is not fetched again from
        // here.
        found = m_pictures.insert(address, BoardPicture{});
        loadPicture(address);
    }
    return &*found;
}

void ResearchBoardCanvas::loadPicture(const QString &address)
{
    // The address is copied into the coroutine, since the caller's string need not outlive the
    // download.
    [](ResearchBoardCanvas *self, QString url) -> QCoro::Task<> {
        const std::weak_ptr<bool> alive = self->m_alive;
        const std::optional<QImage> image = co_await fetchBoardPicture(*self->m_network, url);
        if (alive.expired())
            co_return;
        // The entry is looked up by address after the wait; a reference taken earlier could have
        // been invalidated by pictures added in the meantime.
        BoardPicture &entry = self->m_pictures[url];
        entry.state = image ? BoardPicture::State::loaded : BoardPicture::State::failed;
        entry.image = image.value_or(QImage());
        // A loaded picture changes the height its card needs, and rebuild schedules the measuring
        // along with the repaint.
        self->rebuild();
    }(this, address);
}

// --- measuring -------------------------------------------------------------------------------

QRectF ResearchBoardCanvas::cardOutline(const CanvasElement &e) const
{
    // The stored size is the block inside the border; the outline adds the border back.
    const double width = std::max(e.width + 2 * kCardBorder, kCardMinimumWidth);
    // The block is at least 20 high before the border is added: a stored height of 12 is outlined
    // like one of 20.
    double height = std::max(e.height, 20.0) + 2 * kCardBorder;
    // A note being edited holds its format bar and field too, which its text alone does not need.
    if (m_noteBody && m_editingNoteId == e.id)
        height = std::max(height, noteBodyHeight(width));
    return QRectF(e.x, e.y, width, height);
}

QTextDocument &ResearchBoardCanvas::noteDocument(const CanvasElement &note)
{
    NoteRendering &rendering = m_noteDocuments[note.id];
    const double width = cardOutline(note).width() - 2 * kCardBorder - 2 * kCardMargin;
    // The text is parsed only when it differs from what was last rendered, and the layout is
    // redone only when the width changes, so repeated calls for an unchanged note cost little.
    if (!rendering.document || rendering.text != note.content) {
        if (!rendering.document) {
            rendering.document = std::make_shared<QTextDocument>();
            rendering.document->setDocumentMargin(0);
            rendering.document->setDefaultFont(researchBoardCanvasPixelFont(14));
        }
        rendering.document->setMarkdown(note.content.trimmed().isEmpty() ? tr("Empty note") : note.content,
                                         QTextDocument::MarkdownDialectGitHub);
        // The note's own text is remembered, not the placeholder shown for a blank note; otherwise
        // a blank note would be parsed again on every call.
        rendering.text = note.content;
    }
    if (rendering.document->textWidth() != width)
        rendering.document->setTextWidth(width);
    return *rendering.document;
}

QSizeF ResearchBoardCanvas::measuredCardSize(const CanvasElement &e)
{
    // The width is the stored one raised to the minimum, so measuring again after it was written
    // back gives the same value. Only the height depends on the content.
    const double outlineWidth = std::max(e.width + 2 * kCardBorder, kCardMinimumWidth);
    const double blockWidth = outlineWidth - 2 * kCardBorder;
    const double inner = blockWidth - 2 * kCardMargin;
    double height = 0;
    const std::optional<QString> linkUrl = boardProperty(e, "link_url");
    // The 80 units for the preview picture are added only if the note has both a link and an image
    // for it.
    if (linkUrl && boardProperty(e, "link_image"))
        height += 80;
    height += kCardMargin;
    switch (e.type) {
    case ElementType::text:
        height += noteDocument(e).size().height();
        break;
    case ElementType::image:
        if (const std::optional<QString> url = boardProperty(e, "image_url")) {
            const BoardPicture *shown = picture(*url);
            if (!shown || shown->state != BoardPicture::State::loaded || shown->image.isNull())
                return QSizeF(e.width, e.height);   // until the picture is there its stored size stands
            // Keeps the picture's proportions: 300 units of inner width and a picture of 800 by
            // 400 give a height of 150. The max guards the division against a width of zero.
            height += inner * shown->image.height() / std::max(1, shown->image.width());
        } else if (boardFlag(e, "placeholder")) {
            height += 150;
        }
        break;
    case ElementType::entityLink:
        height += 20;
        break;
    default:
        // Groups and shapes are not measured by content and get their stored size back.
        return QSizeF(e.width, e.height);
    }
    if (linkUrl) {
        // The title is limited to two lines and the description to four, so a long page
        // description cannot stretch the card without end.
        height += 8 + wrappedHeight(boardProperty(e, "link_title").value_or(tr("No Title")), researchBoardCanvasPixelFont(12, true), inner, 2);
        height += 4 + wrappedHeight(boardProperty(e, "link_description").value_or(QString()), researchBoardCanvasPixelFont(10), inner, 4);
    }
    height += kCardMargin;
    return QSizeF(blockWidth, height);
}

void ResearchBoardCanvas::scheduleSettle()
{
    // Many changes in one pass of the event loop lead to one measuring. The flag is cleared before
    // settleSizes runs, so a change made during it can schedule the next round.
    if (m_settleScheduled)
        return;
    m_settleScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_settleScheduled = false;
        settleSizes();
    });
}

void ResearchBoardCanvas::settleSizes()
{
    bool changed = false;
    for (CanvasElement &e : m_content.elements) {
        if (!isCard(e))
            continue;
        const QSizeF size = measuredCardSize(e);
        // A result this small is not taken as a card size, and the stored size stays.
        if (size.width() < 50 || size.height() < 20)
            continue;
        // Differences of up to one unit are ignored, which keeps rounding from producing new sizes
        // and reports again and again.
        if (std::abs(size.width() - e.width) <= 1 && std::abs(size.height() - e.height) <= 1)
            continue;
        e.width = size.width();
        e.height = size.height();
        changed = true;
    }
    if (!changed)
        return;
    // Cards that grew or shrank can change the frames of their groups, so the frames are computed
    // before the overlays are placed and the board is drawn.
    updateAllGroupBounds();
    placeOverlays();
    m_surface->update();
    reportSettled();
}

// --- keys ------------------------------------------------------------------------------------

bool ResearchBoardCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The state is taken from the system and from the event, and either one is enough for
        // Shift to count as held.
        const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)
                           || static_cast<QKeyEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
        const bool pressingShift = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Shift;
        // For the Shift key itself the kind of event decides: a press means held and a release
        // means not. The modifier flags may not yet reflect the very key that is changing.
        const bool held = pressingShift ? event->type() == QEvent::KeyPress : shift;
        // The filter can see one key press several times as it passes from object to object; only
        // a real change of state repaints.
        if (held != m_shiftHeld) {
            m_shiftHeld = held;
            m_surface->update();
        }
    }
    // The event is passed on and not consumed, so key handling elsewhere in the application is
    // unaffected.
    return QWidget::eventFilter(watched, event);
}

} // namespace brevadine::app

#include "moc_research_board_canvas.cpp"
