// app/timeline/timeline_widget.cpp
#include "app/timeline/timeline_widget.h"

#include "app/state/timeline_main_row.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace brevadine::app {

using namespace timeline_geometry;
using protocol::Timeline;

namespace {

// In canvas units: handleTransform multiplies it by the zoom, so at zoom 2 the canvas can be
// pulled 160 pixels past the edge.
constexpr double kMarginX = 80;   // how far the canvas may be pulled past the viewport's edges
constexpr double kMarginY = 50;

// The canvas alone, at its full size and without hover or drag: the repaint boundary that the
// export and the thumbnail render. Never shown; QWidget::render draws it all the same.
class TimelineCanvas final : public QWidget
{
public:
    TimelineCanvas(const TimelineWidget &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("timelineCanvas"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // This is a copy, so clearing hover and drag here leaves the live painter untouched. The
        // layout and the title cache are shared pointers and stay common to both, so titles
        // already laid out for the screen can be used again.
        TimelinePainter still = m_owner.painter();
        still.hoverPosition.reset();
        still.draggingEventId.reset();
        still.dragPreview.reset();
        still.paint(painter, QSizeF(size()));
    }

private:
    const TimelineWidget &m_owner;
};

// ---- accessibility: one button node per event, over its hit rectangle

class TimelineEventAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // The node holds an index, not an event. Each query asks the painter for the current list
    // again, so after a new timeline the same node speaks for whichever event now has that index,
    // and becomes invalid when the list is too short. Both widgets are held through QPointer
    // because an assistive client may keep the node longer than they live.
    TimelineEventAccessible(TimelineViewport *viewport, TimelineWidget *widget, int index)
        : m_viewport(viewport), m_widget(widget), m_index(index)
    {
    }

    [[nodiscard]] bool isValid() const override { return m_widget && m_viewport && node(); }
    // No QObject stands behind an event, so Qt cannot tie this interface to an object's lifetime.
    // The parent node registers it and deletes it by id.
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override { return m_viewport ? m_viewport->window()->windowHandle() : nullptr; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_viewport.data()); }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        const TimelineAccessibleNode *shown = node();
        return shown && kind == QAccessible::Name ? shown->label : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        const TimelineAccessibleNode *shown = node();
        if (!shown)
            return {};
        // The hit rectangle is in canvas space: the view's transform brings it to viewport pixels
        // with zoom and pan applied, and mapToGlobal then brings it to the screen.
        const QRectF onScreen = m_viewport->transform().mapRect(shown->rect);
        return QRect(m_viewport->mapToGlobal(onScreen.topLeft().toPoint()), onScreen.size().toSize());
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override { return {}; }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        const TimelineAccessibleNode *shown = node();
        if (shown && name == pressAction() && m_widget->onEventTap)
            m_widget->onEventTap(shown->event);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    [[nodiscard]] const TimelineAccessibleNode *node() const;

    QPointer<TimelineViewport> m_viewport;
    QPointer<TimelineWidget> m_widget;
    int m_index;
};

// Makes the event nodes on demand, the first time an index is asked for, and keeps their ids in
// m_children, so the same index gives the same interface on later calls.
class TimelineViewportAccessible final : public QAccessibleWidget
{
public:
    explicit TimelineViewportAccessible(TimelineViewport *viewport) : QAccessibleWidget(viewport, QAccessible::Graphic) {}
    ~TimelineViewportAccessible() override
    {
        // The children have no QObject whose end would remove them from Qt's registry, so they are
        // deleted here with the parent that registered them.
        for (const QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    [[nodiscard]] int childCount() const override { return int(nodes().size()); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // An entry stays when the timeline gets shorter. It is then unreachable through the range
        // check above, and its own isValid answers false.
        if (!m_children.contains(index)) {
            auto *made = new TimelineEventAccessible(viewport(), owner(), index);
            m_children.insert(index, QAccessible::registerAccessibleInterface(made));
        }
        return QAccessible::accessibleInterface(m_children.value(index));
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Finds children that child() has already made. An event not yet asked for has no
        // interface to compare, so the answer is -1.
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? QStringLiteral("Timeline") : QAccessibleWidget::text(kind);
    }

private:
    [[nodiscard]] TimelineViewport *viewport() const { return static_cast<TimelineViewport *>(widget()); }
    // Relies on the viewport being a direct child of the TimelineWidget. With any other parent the
    // cast gives null and nodes() reports no events.
    [[nodiscard]] TimelineWidget *owner() const { return qobject_cast<TimelineWidget *>(widget()->parentWidget()); }
    [[nodiscard]] std::vector<TimelineAccessibleNode> nodes() const
    {
        const TimelineWidget *shown = owner();
        return shown ? shown->painter().accessibleNodes() : std::vector<TimelineAccessibleNode>{};
    }

    mutable QHash<int, QAccessible::Id> m_children;
};

const TimelineAccessibleNode *TimelineEventAccessible::node() const
{
    if (!m_widget)
        return nullptr;
    // The returned pointer leads into this list, which the next call to node() on the same thread
    // replaces, for whichever event node it is made. Use the result at once and do not keep it
    // across another query.
    thread_local std::vector<TimelineAccessibleNode> nodes;
    nodes = m_widget->painter().accessibleNodes();
    return m_index >= 0 && m_index < int(nodes.size()) ? &nodes[size_t(m_index)] : nullptr;
}

// Qt offers this factory each class name it looks up. Null for everything but the viewport lets
// other factories and Qt's own take over, and the name check is what makes the static_cast valid.
QAccessibleInterface *timelineAccessibleFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(TimelineViewport::staticMetaObject.className()) && object && object->isWidgetType())
        return new TimelineViewportAccessible(static_cast<TimelineViewport *>(object));
    return nullptr;
}

// The tip doubles as the accessible name because the button shows an icon and no text.
QToolButton *zoomButton(const char *icon, const QString &tip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(common::Icon(QString::fromLatin1(icon), Qt::white, 16));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 28);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);   // the keys work on the view
    button->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 14px; }"
                                         "QToolButton:hover { background: #33FFFFFF; }"));
    return button;
}

class ZoomPill final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The alpha is cut to a whole number: 0.68 * 255 = 173.4 becomes 173, a black that lets
        // the canvas show through.
        painter.setBrush(QColor(0, 0, 0, int(0.68 * 255)));
        painter.drawRoundedRect(QRectF(rect()), 20, 20);
    }
};

} // namespace

// ---- the viewport

TimelineViewport::TimelineViewport(TimelineWidget &owner) : PanZoomLayer(&owner), m_owner(owner)
{
    static const bool accessible = (QAccessible::installFactory(timelineAccessibleFactory), true);   // once per process, as Qt wants
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("timelineViewport"));
    // Starting limits: the widget's resizeEvent lowers the minimum when the view is too narrow to
    // fit the span at kMinimumZoom.
    setScaleLimits(TimelineWidget::kMinimumZoom, TimelineWidget::kMaximumZoom);
    setCursor(Qt::PointingHandCursor);
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(TimelineWidget::kLongPressMilliseconds);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // By now the press may have ended or turned into a pan, and neither may pick up an event.
        // The point of the press is used, so small movement below the drag distance does not
        // change which event is taken.
        if (!m_pressedAt || m_moved)
            return;
        m_dragging = m_owner.handleLongPressStart(toCanvas(*m_pressedAt));
        // Set even when no event lay under the press. Such a press then neither pans nor counts as
        // a tap on release.
        m_longPressed = true;
    });
}

// Draws all layers in one pass for a painter handed in from elsewhere. The paintEvent below does
// not go through here but draws the layers apart.
void TimelineViewport::paintCanvas(QPainter &painter, const QRectF &visible)
{
    m_owner.painter().paint(painter, m_owner.canvasSize(), visible);
}

void TimelineViewport::paintEvent(QPaintEvent *)
{
    const TimelinePainter &shown = m_owner.painter();
    const qreal ratio = devicePixelRatioF();
    // Everything the still picture depends on while the pointer moves. Hovering changes
    // hoverPosition, which is not in the key, so the picture is reused. Dragging changes the range
    // of the preview but not the event's id, so the picture is redrawn when the event is picked up
    // and when it is let go, not at each move. A rebuild makes a new layout object, so its pointer
    // differs even if the content is equal.
    const auto key = std::tuple(shown.layout, transform(), size(), shown.dragPreview ? shown.draggingEventId : std::nullopt);
    if (key != m_stillKey || m_still.isNull()) {
        // Sized in device pixels, then told its ratio so that drawing goes on in logical units: a
        // 400 by 300 view at ratio 2 gets 800 by 600 pixels and still covers 400 by 300.
        m_still = QPixmap(size() * ratio);
        m_still.setDevicePixelRatio(ratio);
        m_still.fill(Qt::transparent);
        QPainter still(&m_still);
        still.setRenderHint(QPainter::Antialiasing);
        still.setTransform(transform());
        shown.paint(still, m_owner.canvasSize(), visibleCanvasRect(), TimelinePainter::Layers::still);
        m_stillKey = key;
    }
    QPainter painter(this);
    // Drawn before the transform is set: zoom and pan are already in the picture and would
    // otherwise be applied twice.
    painter.drawPixmap(0, 0, m_still);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(transform());
    shown.paint(painter, m_owner.canvasSize(), visibleCanvasRect(), TimelinePainter::Layers::moving);
}

// A left press starts out undecided between tap, pan and long press. m_pressedAt marks it as
// handled here, and the move, the timer and the release settle which one it was. Other buttons are
// left to PanZoomLayer.
void TimelineViewport::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        PanZoomLayer::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_pressedAt = event->position();
    m_lastPoint = event->position();
    m_moved = false;
    m_dragging = false;
    m_longPressed = false;
    m_longPress.start();
    event->accept();
}

void TimelineViewport::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (!m_pressedAt) {
        PanZoomLayer::mouseMoveEvent(event);
        // While the base class pans with another button, the canvas moves under the pointer and no
        // hover marker is placed.
        if (!isPanning())
            m_owner.handleHover(toCanvas(point));
        return;
    }
    if (m_dragging) {
        m_owner.handleLongPressMove(toCanvas(point));
    } else if (!m_longPressed) {
        // The length is the sum of both directions: with a drag distance of 10, a move of 6 across
        // and 4 down already counts as a pan.
        if (!m_moved && (point - *m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            m_moved = true;   // a drag before the press was long: the canvas pans
            m_longPress.stop();
        }
        if (m_moved)
            panBy(point - m_lastPoint);
    }
    // Updated on each move, also below the drag distance, so that the first pan step covers just
    // the last move and the canvas does not jump by the whole distance travelled.
    m_lastPoint = point;
    event->accept();
}

void TimelineViewport::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt) {
        PanZoomLayer::mouseReleaseEvent(event);
        return;
    }
    m_longPress.stop();
    // The gesture is read and then cleared before a handler runs. A callback that opens a dialog
    // or replaces the timeline thus meets a finished press, not one still under way.
    const bool tap = !m_moved && !m_longPressed;
    const bool dragging = std::exchange(m_dragging, false);
    m_pressedAt.reset();
    if (dragging)
        m_owner.handleLongPressEnd();
    else if (tap)
        m_owner.handleTap(toCanvas(event->position()));
    event->accept();
}

void TimelineViewport::leaveEvent(QEvent *event)
{
    m_owner.handleHover(std::nullopt);
    PanZoomLayer::leaveEvent(event);
}

void TimelineViewport::keyPressEvent(QKeyEvent *event)
{
    // Both modifiers are accepted because Qt reports the Command key on macOS as Control and the
    // Control key there as Meta.
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // Equal counts as plus because many keyboards have both on one key. The factors undo each
    // other: 1.25 * 0.8 = 1, so a step in and a step out give the old zoom back unless a limit cut
    // one short.
    if (command && (event->key() == Qt::Key_Equal || event->key() == Qt::Key_Plus)) {
        m_owner.zoomBy(1.25);
    } else if (command && event->key() == Qt::Key_Minus) {
        m_owner.zoomBy(0.8);
    } else if (command && event->key() == Qt::Key_0) {
        m_owner.fitToView();
    } else {
        PanZoomLayer::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TimelineViewport::showEvent(QShowEvent *event)
{
    PanZoomLayer::showEvent(event);
    // Focus is taken on the first show alone. rebuild() hides and shows the viewport as a timeline
    // is refused and mended, and must not pull focus from a field being edited.
    if (!std::exchange(m_focusedOnce, true))
        setFocus(Qt::OtherFocusReason);
}

// ---- the widget

TimelineWidget::TimelineWidget(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_titleMetrics(timelineTitleFont()), m_axisMetrics(timelineAxisMeasureFont())
{
    setObjectName(QStringLiteral("timelineWidget"));
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    m_painter.accentColor = QColor::fromRgba(container.read(accentColorProvider));
    m_painter.ink = QColor::fromRgba(colors.ink);
    m_painter.inkBlack = QColor::fromRgba(colors.inkBlack);
    m_painter.titles = std::make_shared<TimelineTitleCache>();
    m_viewport = new TimelineViewport(*this);
    connect(m_viewport, &PanZoomLayer::viewChanged, this, &TimelineWidget::handleTransform);
    m_canvas = new TimelineCanvas(*this, this);
    m_canvas->hide();
    m_refusalLabel = new QLabel(this);
    m_refusalLabel->setObjectName(QStringLiteral("timelineRefusal"));
    m_refusalLabel->setWordWrap(true);
    m_refusalLabel->setAlignment(Qt::AlignCenter);
    m_refusalLabel->setStyleSheet(QStringLiteral("color: #B30A0B12; font-size: 14px; padding: 16px;"));
    m_refusalLabel->hide();

    m_zoomControls = new ZoomPill(this);
    m_zoomControls->setObjectName(QStringLiteral("timelineZoomControls"));
    auto *row = new QHBoxLayout(m_zoomControls);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(2);
    QToolButton *out = zoomButton("zoom_out", tr("Zoom out"), "zoomOutButton", m_zoomControls);
    QToolButton *fit = zoomButton("fit_screen", tr("Fit to view"), "fitToViewButton", m_zoomControls);
    QToolButton *in = zoomButton("zoom_in", tr("Zoom in"), "zoomInButton", m_zoomControls);
    connect(out, &QToolButton::clicked, this, [this] { zoomBy(0.8); });
    connect(fit, &QToolButton::clicked, this, &TimelineWidget::fitToView);
    connect(in, &QToolButton::clicked, this, [this] { zoomBy(1.25); });
    for (QToolButton *button : {out, fit, in})
        row->addWidget(button);
    // No layout manages the pill within the widget, so it must get its size here. placeChildren
    // uses its height to keep it 12 pixels above the bottom edge.
    m_zoomControls->adjustSize();

    // The listener passes over a value that is already laid out. The starting value is read below,
    // and a change that arrives before setTimeline is just stored, since rebuild() does nothing
    // until then.
    m_mainRowWatch = container.listen(timelineShowMainRowProvider, [this](const auto *, const bool &show) {
        if (show == m_showEmptyMainRow)
            return;
        m_showEmptyMainRow = show;
        rebuild();
    });
    m_showEmptyMainRow = container.read(timelineShowMainRowProvider);
}

TimelineWidget::~TimelineWidget() = default;

void TimelineWidget::setTimeline(Timeline timeline)
{
    m_timeline = std::move(timeline);
    m_hasTimeline = true;
    // A dragged event stays under the pointer, with the newest of the rest of it; one that is
    // gone is let go.
    if (m_draggingEvent) {
        using Events = protocol::RecordList<protocol::TimelineEvent>;
        // A named copy, because the iterator found below points into it.
        const Events events = m_timeline.events.value_or(Events());
        const auto held = std::ranges::find(events, m_draggingEvent->id, &protocol::TimelineEvent::id);
        if (held != events.end()) {
            // The preview stays where the pointer put it. The refreshed event is the one handed to
            // onEventMoved on release, so a drop does not carry outdated fields.
            m_draggingEvent = *held;
        } else {
            m_draggingEvent.reset();
            m_painter.draggingEventId.reset();
            m_painter.dragPreview.reset();
        }
    }
    rebuild();
}

QWidget *TimelineWidget::repaintBoundary() const
{
    return m_canvas;
}

const TimelineResolvedLayout &TimelineWidget::layout() const
{
    // There is no layout before the first successful rebuild, nor after a refused one. The pointer
    // handlers therefore check m_painter.layout before they call anything that comes through here.
    if (!m_painter.layout)
        throw TimelineStateError("Timeline layout is not available before the first build");
    return *m_painter.layout;
}

QSizeF TimelineWidget::measureEventLabel(const QString &title)
{
    if (const auto known = m_titleSizes.constFind(title); known != m_titleSizes.constEnd())
        return *known;
    // The size is that of the shortened text but is kept under the full title. A title 300 wide is
    // stored with a width of at most 180, and the height is the font's line height whatever the
    // text.
    const QString shown = m_titleMetrics.elidedText(title, Qt::ElideRight, kTimelineTitleMaxWidth);
    const QSizeF size(m_titleMetrics.horizontalAdvance(shown), m_titleMetrics.height());
    m_titleSizes.insert(title, size);
    return size;
}

double TimelineWidget::estimateAxisLabelWidth(const QString &label) const
{
    // Kept like the titles' sizes: a layout measures every tick label the others leave room for.
    if (const auto known = m_axisLabelWidths.constFind(label); known != m_axisLabelWidths.constEnd())
        return *known;
    const double width = m_axisMetrics.horizontalAdvance(label);
    m_axisLabelWidths.insert(label, width);
    return width;
}

// Turns timeline, zoom and width into a new layout. Call it after a change to any of these. The
// layout is replaced whole, so pointers to lanes or events from the old one must not be used
// afterwards.
void TimelineWidget::rebuild()
{
    if (!m_hasTimeline)
        return;
    const double available = width() > 0 ? width() : kFallbackWidth;
    // The canvas grows with the zoom but is never narrower than the widget, so zooming out leaves
    // no gap within the canvas itself. A width of 0, before the first resize, uses the fallback.
    const double canvasWidth = std::max(available, m_viewScale * kAxisPerZoom + 2 * kLeftMargin);
    try {
        const bool numeric = m_timeline.coordinateMode == protocol::TimelineCoordinateMode::numeric;
        std::optional<TimelineScale> scale;
        if (numeric) {
            // Both ends are checked before they are dereferenced. The exception goes to the catch
            // below and becomes the text of the refusal label.
            if (!m_timeline.startValue || !m_timeline.endValue)
                throw TimelineArgumentError(QStringLiteral("timeline"), QStringLiteral("Numeric timelines require startValue and endValue"));
            scale = TimelineScale::numeric(*m_timeline.startValue, *m_timeline.endValue, m_timeline.valuePrefix.value_or(QString()),
                                           m_timeline.valueSuffix.value_or(QString()));
        } else {
            if (!m_timeline.startTimestamp || !m_timeline.endTimestamp)
                throw TimelineArgumentError(QStringLiteral("timeline"),
                                            QStringLiteral("Timestamp timelines require startTimestamp and endTimestamp"));
            scale = TimelineScale::timestamp(*m_timeline.startTimestamp, *m_timeline.endTimestamp, m_timeline.eraLabel.value_or(QString()));
        }
        // The scale's axis gets the canvas width without the margin on either side. Members are
        // assigned after resolve returns, so an exception in it cannot leave a layout paired with
        // the size of another.
        auto layout = std::make_shared<const TimelineResolvedLayout>(TimelineResolvedLayout::resolve(
            m_timeline, *scale, canvasWidth - 2 * kLeftMargin, m_showEmptyMainRow, timelineColorHex(m_painter.accentColor),
            [this](const QString &title) { return measureEventLabel(title); },
            [this](const QString &label) { return estimateAxisLabelWidth(label); }));
        m_canvasSize = QSizeF(canvasWidth, layout->height() + kExtraHeight);
        m_painter.layout = std::move(layout);
        m_refusal.clear();
    } catch (const std::exception &error) {
        // Nothing half laid out is kept: the hit tests answer nothing until the timeline is mended.
        m_painter.layout.reset();
        // Cleared here because handleHover returns early without a layout and could not remove the
        // marker itself.
        m_painter.hoverPosition.reset();
        m_draggingEvent.reset();
        m_painter.draggingEventId.reset();
        m_painter.dragPreview.reset();
        m_refusal = QString::fromUtf8(error.what());
    }
    const bool refused = !m_refusal.isEmpty();
    m_refusalLabel->setText(refused ? tr("This timeline cannot be drawn: ") + m_refusal : QString());
    m_refusalLabel->setVisible(refused);
    m_viewport->setVisible(!refused);
    m_zoomControls->setVisible(!refused);
    // Rounded up so that a fractional last pixel row is not cut off. The new height can bring on a
    // resizeEvent, which does not rebuild for a change of height.
    setFixedHeight(refused ? 120 : int(std::ceil(m_canvasSize.height())));
    if (!refused)
        m_canvas->resize(m_canvasSize.toSize());
    placeChildren();
    m_viewport->update();
}

void TimelineWidget::placeChildren()
{
    m_viewport->setGeometry(rect());
    QPainterPath rounded;
    // The inset of 1 pixel leaves the box's border visible: paintEvent draws it 1 wide around a
    // line at 0.5, so it fills 0 to 1.
    rounded.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
    m_viewport->setMask(QRegion(rounded.toFillPolygon().toPolygon()));   // the canvas stays inside the box's corners
    m_refusalLabel->setGeometry(rect());
    m_zoomControls->move(12, height() - 12 - m_zoomControls->height());
    m_zoomControls->raise();
}

void TimelineWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A view too narrow for the whole span at the usual limit may zoom out as far as fitting it.
    m_viewport->setScaleLimits(std::min(kMinimumZoom, fitScale()), kMaximumZoom);
    placeChildren();
    // Rebuilding for a height change too would call back into rebuild(), which itself sets the
    // height.
    if (event->oldSize().width() != event->size().width())
        rebuild();
}

void TimelineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, int(0.05 * 255)), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

// ---- hit tests

const TimelineResolvedEvent *TimelineWidget::eventAt(QPointF point) const
{
    // Searches from the last lane and event to the first, so where hit rectangles overlap the
    // later one wins. The pointer belongs to the current layout and is valid until the next
    // rebuild.
    const TimelineResolvedLayout &shown = layout();
    for (auto lane = shown.lanes().rbegin(); lane != shown.lanes().rend(); ++lane)
        for (auto event = lane->events.rbegin(); event != lane->events.rend(); ++event)
            if (event->hits(point))
                return &*event;
    return nullptr;
}

const TimelineResolvedLane *TimelineWidget::laneAt(QPointF point) const
{
    const TimelineResolvedLayout &shown = layout();
    if (point.x() < kLeftMargin || point.x() > shown.axisRight())
        return nullptr;
    // Lane tops are counted from below the axis band. Both edges are inclusive and the first match
    // wins: with lanes at 0 to 60 and 60 to 100, a y of 60 gives the upper one.
    const double y = point.y() - kAxisBand;
    for (const TimelineResolvedLane &lane : shown.lanes())
        if (lane.top <= y && y <= lane.top + lane.height)
            return &lane;
    return nullptr;
}

TimelineCoordinate TimelineWidget::coordinateAt(double x) const
{
    const TimelineResolvedLayout &shown = layout();
    // On an axis 800 wide, a point 200 right of the left margin gives the fraction 0.25. Points
    // beyond either end give the coordinate of that end, so a drag past the axis stays within the
    // scale.
    return shown.scale().coordinateForFraction(std::clamp((x - kLeftMargin) / shown.axisWidth(), 0.0, 1.0));
}

TimelineRange TimelineWidget::rangeFor(const TimelineResolvedEvent &event) const
{
    if (!event.start.sameKindAs(event.end))
        throw TimelineStateError("Resolved event coordinates use different modes");
    return TimelineRange(event.start, event.end);
}

// ---- zoom

void TimelineWidget::zoomBy(double factor)
{
    const double current = m_viewport->scale();
    // The lower limit comes from the viewport, not from kMinimumZoom, because resizeEvent may have
    // lowered it for a narrow view.
    const double next = std::clamp(current * factor, m_viewport->minimumScale(), kMaximumZoom);
    if (next == current)
        return;
    m_viewport->setScaleAt(next, QRectF(m_viewport->rect()).center());
}

double TimelineWidget::fitScale() const
{
    // At zoom s the canvas is max(view, s·axis + margins) wide and shows s times that: it fits
    // where s·(s·axis + margins) = view, the positive root of that quadratic.
    const double view = width() > 0 ? width() : kFallbackWidth;
    const double margins = 2 * kLeftMargin;
    if (kAxisPerZoom + margins <= view)
        return 1;
    // With 600 per zoom, margins of 100 and a view of 200: the root is sqrt(10000 + 480000) = 700,
    // and (700 - 100) / 1200 = 0.5. Check: the canvas is 0.5 * 600 + 100 = 400 wide and shows as
    // 200.
    return (-margins + std::sqrt(margins * margins + 4 * kAxisPerZoom * view)) / (2 * kAxisPerZoom);
}

void TimelineWidget::fitToView()
{
    m_viewport->setView(fitScale(), QPointF(0, 0));
}

void TimelineWidget::handleTransform()
{
    const double scale = m_viewport->scale();
    // The canvas may be pulled only so far past the viewport's edges.
    const QSizeF shown = m_canvasSize * scale;
    // The bounds change places when the canvas is much smaller than the view, and std::clamp
    // requires them in order. At zoom 1, a view of 1000 and a canvas of 700 give 220 and 80, so
    // the offset may lie between 80 and 220. A canvas of 2000 gives -1080 to 80.
    const auto hold = [](double offset, double low, double high) { return std::clamp(offset, std::min(low, high), std::max(low, high)); };
    const QPointF offset = m_viewport->offset();
    const QPointF held(hold(offset.x(), m_viewport->width() - shown.width() - kMarginX * scale, kMarginX * scale),
                       hold(offset.y(), m_viewport->height() - shown.height() - kMarginY * scale, kMarginY * scale));
    if (held != offset) {
        m_viewport->setView(scale, held);   // comes back here once more, held
        // The nested call has already dealt with the scale. It ends there, because an offset
        // within the bounds is left as it is.
        return;
    }
    // A pan keeps the scale and needs no new layout.
    if (scale != m_viewScale) {
        m_viewScale = scale;
        rebuild();   // a wider canvas spreads the events and makes room for more tick labels
    }
}

// ---- pointer

void TimelineWidget::handleHover(std::optional<QPointF> point)
{
    if (m_draggingEvent || !m_painter.layout)
        return;
    std::optional<QPointF> marker;
    if (point) {
        const TimelineResolvedLane *lane = laneAt(*point);
        if (lane && !eventAt(*point)) {
            const double top = lane->top + kAxisBand;
            // The marker follows the pointer across but not up and down: it sits at the centre of
            // the first row, or 8 above the bottom of a lane without rows. A purely vertical move
            // within a lane thus gives an equal marker, and the check below skips the repaint.
            marker = QPointF(point->x(), lane->rowCount > 0 ? top + kLaneHeader + kRowCentre : top + lane->height - 8);
        }
    }
    if (marker == m_painter.hoverPosition)
        return;
    m_painter.hoverPosition = marker;
    m_viewport->update();
}

void TimelineWidget::handleTap(QPointF point)
{
    if (!m_painter.layout)
        return;
    // Events come before lanes because they lie inside them. The handler returns right after the
    // callback, which may have replaced the layout that the event pointer leads into.
    if (const TimelineResolvedEvent *event = eventAt(point)) {
        if (onEventTap)
            onEventTap(event->event);
        return;
    }
    if (const TimelineResolvedLane *lane = laneAt(point)) {
        const TimelineCoordinate coordinate = coordinateAt(point.x());
        // Copied out of the lane before the callback, which may rebuild the layout and end the
        // lane.
        const std::optional<protocol::Uuid> laneId = lane->id;
        if (onEmptyTap)
            onEmptyTap(coordinate, laneId);
        return;
    }
    // The main axis line is "the line" the hint names: its events go in the main row.
    const TimelineResolvedLayout &shown = layout();
    // A tap on the axis band between its two ends passes no lane id, which stands for the main
    // row.
    if (point.y() >= 0 && point.y() < kAxisBand && point.x() >= kLeftMargin && point.x() <= shown.axisRight() && onEmptyTap)
        onEmptyTap(coordinateAt(point.x()), std::nullopt);
}

// Tells the viewport whether an event was picked up; it sends later moves and the release here
// only if so. The preview begins as the event's own range, so letting go without moving saves
// nothing.
bool TimelineWidget::handleLongPressStart(QPointF point)
{
    if (!m_painter.layout)
        return false;
    const TimelineResolvedEvent *event = eventAt(point);
    if (!event)
        return false;
    m_draggingEvent = event->event;
    m_painter.draggingEventId = event->event.id;
    try {
        m_painter.dragPreview = rangeFor(*event);
    } catch (const std::exception &) {
        // Without a preview the viewport keeps the event in its still picture, and
        // handleLongPressEnd reports no move.
        m_painter.dragPreview.reset();   // an end before its start: the event cannot be moved
    }
    m_painter.hoverPosition.reset();
    m_viewport->update();
    return true;
}

void TimelineWidget::handleLongPressMove(QPointF point)
{
    if (!m_draggingEvent || !m_painter.layout)
        return;
    // Looked up by id at each move, because a new timeline or zoom during the drag replaces the
    // layout.
    const TimelineResolvedEvent *resolved = m_painter.layout->findEvent(m_draggingEvent->id);
    if (!resolved)
        return;
    try {
        // Worked out from the event's stored range each time, not from the last preview, so
        // rounding does not add up over a long drag.
        m_painter.dragPreview = m_painter.layout->scale().moveRangePreservingDuration(rangeFor(*resolved), coordinateAt(point.x()));
    } catch (const std::exception &) {
        return;   // longer than the whole scale, or stored backwards: it stays where it was
    }
    m_viewport->update();
}

void TimelineWidget::handleLongPressEnd()
{
    // The drag state is taken out before onEventMoved is called, so a callback that sets a new
    // timeline finds no drag in progress.
    const std::optional<protocol::TimelineEvent> event = std::exchange(m_draggingEvent, std::nullopt);
    const std::optional<TimelineRange> preview = std::exchange(m_painter.dragPreview, std::nullopt);
    m_painter.draggingEventId.reset();
    m_viewport->update();
    if (!event || !preview || !m_painter.layout)
        return;
    const TimelineResolvedEvent *resolved = m_painter.layout->findEvent(event->id);
    // The start is compared with the current layout, so an event that the timeline has meanwhile
    // moved to the same place is not saved again.
    if (!resolved || preview->start() == resolved->start)
        return;   // back where it started: nothing to save
    if (onEventMoved)
        onEventMoved(*event, preview->start());
}

} // namespace brevadine::app

#include "moc_timeline_widget.cpp"
