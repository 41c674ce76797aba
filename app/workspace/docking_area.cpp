// app/workspace/docking_area.cpp
#include "app/workspace/docking_area.h"

#include "app/components/manuscript/document_editor.h"
#include "app/components/manuscript/keep_words.h"
#include "app/components/view_helpers.h"
#include "app/local/swapped_ids.h"
#include "app/workspace/refused_close_question.h"
#include "app/workspace/unsaved_close_question.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace brevadine::app {
namespace {

constexpr QRgb kAreaBackground = 0xFFF2EBDD;
constexpr int kDividerWidth = 6;
constexpr double kDropEdgeShare = 0.25;   // a drop this near an edge splits there
constexpr int kTabIconSize = 15;

QString rgba(QColor colour)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(colour.red()).arg(colour.green()).arg(colour.blue()).arg(colour.alpha());
}

QString tabBarStyle(ProviderContainer &container)
{
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor primary = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors).primary;
    QColor muted = QColor::fromRgba(0xFF9698B4);
    muted.setAlphaF(0.85);
    return QStringLiteral(
               "QTabBar { background: %1; }"
               // The floor keeps a title readable: past it the strip shows fewer tabs instead of squeezing.
               "QTabBar::tab { color: %2; background: transparent; font-size: 13px; font-weight: 500;"
               " padding: 7px 12px 7px 12px; border-top: 2.5px solid transparent; margin-top: 4px; min-width: %5px; }"
               "QTabBar::tab:selected { color: %3; background: #F7F7FC; border-top: 2.5px solid %4;"
               " border-top-left-radius: 8px; border-top-right-radius: 8px; }")
        .arg(rgba(QColor::fromRgba(colors.interfaceBlue)), rgba(muted), rgba(QColor::fromRgba(colors.ink)), rgba(primary))
        .arg(DockTabGroup::kTabWidth);
}

// The strip shows a run of whole tabs, the current among them, and hides the rest: Qt's own
// scrolling stopped a tab at the strip's start cut in half, beside two arrows the size of a
// letter. Past the run, a back and a forward button step the current tab along.
class DockTabStrip : public QTabBar
{
public:
    explicit DockTabStrip(const QColor &ground, QWidget *parent) : QTabBar(parent), m_back(new QToolButton(this)), m_forward(new QToolButton(this))
    {
        setUsesScrollButtons(false);
        const QString look = QStringLiteral("QToolButton { color: #C9CBDA; background: %1; border: none; font-size: 18px; }"
                                            "QToolButton:hover { color: #FFFFFF; } QToolButton:disabled { color: #5A5E78; }")
                                 .arg(ground.name(QColor::HexArgb));
        for (auto [button, name, text, tip] : {std::tuple{m_back, "dockTabsBack", "\u2039", tr("Previous tab")},
                                              std::tuple{m_forward, "dockTabsForward", "\u203A", tr("Next tab")}}) {
            button->setObjectName(QString::fromLatin1(name));
            button->setText(QString::fromUtf8(text));
            button->setToolTip(tip);
            button->setAccessibleName(tip);
            button->setFocusPolicy(Qt::NoFocus);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(look);
            button->hide();
        }
        connect(m_back, &QToolButton::clicked, this, [this] { step(-1); });
        connect(m_forward, &QToolButton::clicked, this, [this] { step(1); });
        connect(this, &QTabBar::currentChanged, this, [this] { fit(); });
    }
    // The buttons' room at the strip's end while some tabs are hidden.
    static constexpr int kStepperWidth = 28;

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // One tab and the buttons: the strip never holds the window wider than that.
        const int height = count() > 0 ? tabSizeHint(std::max(currentIndex(), 0)).height() : QTabBar::minimumSizeHint().height();
        return {DockTabGroup::kTabWidth + 2 * kStepperWidth, height};
    }
    [[nodiscard]] QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QTabBar::resizeEvent(event);
        fit();
    }
    void tabInserted(int index) override
    {
        QTabBar::tabInserted(index);
        fit();
    }
    void tabRemoved(int index) override
    {
        QTabBar::tabRemoved(index);
        fit();
    }

private:
    void step(int by)
    {
        const int next = std::clamp(currentIndex() + by, 0, count() - 1);
        if (next == currentIndex())
            return;
        setTabVisible(next, true);   // a hidden tab cannot be made current
        setCurrentIndex(next);
    }
    void fit()
    {
        if (m_fitting || count() == 0)
            return;
        m_fitting = true;
        std::vector<int> widths;
        int all = 0;
        for (int index = 0; index < count(); ++index) {
            widths.push_back(minimumTabSizeHint(index).width());   // the strip cuts a long title down to this
            all += widths.back();
        }
        const bool everyTab = all <= width();
        const int room = everyTab ? width() : width() - 2 * kStepperWidth;
        const int current = std::max(currentIndex(), 0);
        // The run: from the first shown tab as far as the room goes, moved to hold the current one.
        m_first = std::clamp(m_first, 0, count() - 1);
        if (everyTab)
            m_first = 0;
        if (current < m_first)
            m_first = current;
        const auto lastFrom = [&](int first) {
            int used = 0;
            int last = first;
            for (int index = first; index < count() && used + widths[size_t(index)] <= room; ++index) {
                used += widths[size_t(index)];
                last = index;
            }
            return last;
        };
        while (m_first < current && lastFrom(m_first) < current)
            ++m_first;
        const int last = lastFrom(m_first);
        // Room left after the run's last tab takes the tabs before its first: a run moved on while
        // the strip was narrow, or to a tab opened at the end, would leave it empty.
        int used = 0;
        for (int index = m_first; index <= last; ++index)
            used += widths[size_t(index)];
        while (m_first > 0 && used + widths[size_t(m_first - 1)] <= room)
            used += widths[size_t(--m_first)];
        // The current tab is never hidden: hiding it, Qt would choose another. A tab hidden before
        // it became current (a strip filled before it had its width) is shown again, or Qt draws
        // it at the strip's corner, cut above it.
        // Only changes: Qt 6.4 forgets the relayout a change asked for at the next call that changes
        // nothing, and the tabs shown earlier in the pass then had no room until the strip was
        // resized (after a restart only the first tab showed).
        const auto show = [this](int index, bool shown) {
            if (isTabVisible(index) != shown)
                setTabVisible(index, shown);
        };
        show(current, true);
        for (int index = 0; index < count(); ++index)
            if (index != current)
                show(index, everyTab || (index >= m_first && index <= last));
        m_back->setVisible(!everyTab);
        m_forward->setVisible(!everyTab);
        m_back->setEnabled(current > 0);
        m_forward->setEnabled(current < count() - 1);
        m_back->setGeometry(width() - 2 * kStepperWidth, 0, kStepperWidth, height());
        m_forward->setGeometry(width() - kStepperWidth, 0, kStepperWidth, height());
        m_back->raise();
        m_forward->raise();
        m_fitting = false;
    }

    QToolButton *m_back;
    QToolButton *m_forward;
    int m_first = 0;
    bool m_fitting = false;
};

} // namespace

// ---- one group

DockTabGroup::DockTabGroup(ProviderContainer &container, WorkspaceController &controller, DockPath path, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_dropZone(new QWidget(this)), m_bar(new DockTabStrip(QColor::fromRgba(container.read(brevadineColorsProvider).interfaceBlue), this)), m_stack(new QStackedWidget(this)),
      m_path(std::move(path))
{
    setObjectName(QStringLiteral("dockTabGroup"));
    setAcceptDrops(true);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    m_selectedInk = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors).primary;
    m_mutedInk = QColor::fromRgba(0xFF9698B4);
    m_mutedInk.setAlphaF(0.85);
    QColor zone = m_selectedInk;
    zone.setAlphaF(0.22);
    m_dropZone->setObjectName(QStringLiteral("dockDropZone"));
    m_dropZone->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dropZone->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(rgba(zone)));
    m_dropZone->hide();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("dockTabBar"));
    m_bar->setMovable(false);
    m_bar->setExpanding(false);
    m_bar->setDocumentMode(true);
    m_bar->setElideMode(Qt::ElideRight);
    // The strip cuts titles to fit with its own font: the same face the style sheet draws them in,
    // or a title cut for a smaller face overflows its tab at both ends.
    QFont titleFont = m_bar->font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::Medium);
    m_bar->setFont(titleFont);
    m_bar->setIconSize(QSize(kTabIconSize, kTabIconSize));
    m_bar->setAutoFillBackground(true);
    m_bar->setStyleSheet(tabBarStyle(container));
    m_bar->installEventFilter(this);
    column->addWidget(m_bar);
    column->addWidget(m_stack, 1);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        paintIcons();
        if (m_building || index < 0 || index >= m_ids.size())
            return;
        m_stack->setCurrentIndex(index);
        m_controller.activate(m_ids[index]);
    });
    connect(m_bar, &QTabBar::tabBarDoubleClicked, this, [this](int) { m_controller.toggleMaximised(m_path); });
}

void DockTabGroup::addTab(const QString &tabId, const QString &title, const QString &icon, QWidget *content)
{
    m_building = true;
    m_ids.push_back(tabId);
    m_icons.push_back(icon);
    const int index = m_bar->addTab(asShownInMenu(title));
    m_bar->setTabData(index, tabId);
    m_bar->setTabToolTip(index, title);
    // Every tab has its close button, drawn in the strip's muted ink rather than the style's.
    auto *close = new QToolButton(m_bar);
    close->setObjectName(QStringLiteral("dockTabClose"));
    close->setText(QStringLiteral("\u00D7"));
    close->setToolTip(tr("Close"));
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::NoFocus);
    close->setStyleSheet(QStringLiteral("QToolButton { color: #5A5E78; background: transparent; border: none; font-size: 15px; padding: 0 2px; }"
                                        "QToolButton:hover { color: #262A3C; }"));
    WorkspaceController *controller = &m_controller;
    // Queued: closing rebuilds the area, this button with it.
    connect(close, &QToolButton::clicked, controller, [controller, tabId] { controller->closeTab(tabId); }, Qt::QueuedConnection);
    m_bar->setTabButton(index, QTabBar::RightSide, close);
    m_stack->addWidget(content);
    paintIcons();
    m_building = false;
}

void DockTabGroup::paintIcons()
{
    for (int index = 0; index < m_bar->count() && index < m_icons.size(); ++index) {
        const QString &name = m_icons[index];
        const QColor &ink = index == m_bar->currentIndex() ? m_selectedInk : m_mutedInk;
        m_bar->setTabIcon(index, name.isEmpty() ? QIcon() : common::Icon(name, ink, kTabIconSize).toQIcon());
    }
}

void DockTabGroup::setCurrent(int index)
{
    m_building = true;
    m_bar->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
    m_building = false;
}

void DockTabGroup::setTitle(const QString &tabId, const QString &title)
{
    if (const qsizetype index = m_ids.indexOf(tabId); index >= 0) {
        m_bar->setTabText(int(index), asShownInMenu(title));
        m_bar->setTabToolTip(int(index), title);
    }
}

bool DockTabGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bar && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        // Held by its id: a live update may close or move tabs before the drag starts.
        const int index = press->button() == Qt::LeftButton ? m_bar->tabAt(press->position().toPoint()) : -1;
        m_pressed = index >= 0 && index < m_ids.size() ? m_ids[index] : QString();
        m_pressAt = press->position().toPoint();
    }
    if (watched == m_bar && event->type() == QEvent::MouseButtonRelease)
        m_pressed.clear();
    if (watched == m_bar && event->type() == QEvent::MouseMove && !m_pressed.isEmpty()) {
        auto *move = static_cast<QMouseEvent *>(event);
        if ((move->buttons() & Qt::LeftButton)
            && (move->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            startDrag(int(m_ids.indexOf(std::exchange(m_pressed, QString()))));   // -1 once the tab is gone
            return true;
        }
    }
    if (watched == m_bar && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // From the keyboard the menu is for the tab in front, under it.
        const int index = menuEvent->reason() == QContextMenuEvent::Keyboard ? m_bar->currentIndex() : m_bar->tabAt(menuEvent->pos());
        if (index >= 0) {
            const QPoint at = menuEvent->reason() == QContextMenuEvent::Keyboard ? m_bar->tabRect(index).bottomLeft() : menuEvent->pos();
            showMenu(index, m_bar->mapToGlobal(at));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DockTabGroup::startDrag(int index)
{
    if (index < 0 || index >= m_ids.size())
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kTabMimeType), m_ids[index].toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(m_bar->grab(m_bar->tabRect(index)));
    drag->setHotSpot(m_pressAt - m_bar->tabRect(index).topLeft());
    drag->exec(Qt::MoveAction);   // the drop moves the tab in the layout; the drag itself changes nothing
}

std::optional<DockSide> DockTabGroup::dropSideAt(const QPoint &pos) const
{
    if (m_bar->geometry().contains(pos))
        return std::nullopt;   // onto the strip: into the group
    const QRect content = m_stack->geometry();
    if (content.isEmpty())
        return std::nullopt;
    // The nearest edge, in shares of the content's width or height, when near enough.
    const double left = double(pos.x() - content.left()) / content.width();
    const double top = double(pos.y() - content.top()) / content.height();
    const std::array<std::pair<double, DockSide>, 4> edges{
        {{left, DockSide::left}, {1 - left, DockSide::right}, {top, DockSide::top}, {1 - top, DockSide::bottom}}};
    const auto nearest = std::ranges::min_element(edges, {}, &std::pair<double, DockSide>::first);
    return nearest->first < kDropEdgeShare ? std::optional(nearest->second) : std::nullopt;
}

void DockTabGroup::showDropZone(const QPoint &pos)
{
    const QRect content = m_stack->geometry();
    QRect zone = content;
    if (const std::optional<DockSide> side = dropSideAt(pos)) {   // the half the new split takes
        switch (*side) {
        case DockSide::left: zone.setWidth(content.width() / 2); break;
        case DockSide::right: zone.setLeft(content.left() + content.width() / 2); break;
        case DockSide::top: zone.setHeight(content.height() / 2); break;
        case DockSide::bottom: zone.setTop(content.top() + content.height() / 2); break;
        }
    }
    m_dropZone->setGeometry(zone.adjusted(4, 4, -4, -4));
    m_dropZone->show();
    m_dropZone->raise();
}

void DockTabGroup::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kTabMimeType)))
        return;
    event->acceptProposedAction();
    showDropZone(event->position().toPoint());
}

void DockTabGroup::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kTabMimeType)))
        return;
    event->acceptProposedAction();
    showDropZone(event->position().toPoint());
}

void DockTabGroup::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropZone->hide();
}

void DockTabGroup::dropEvent(QDropEvent *event)
{
    m_dropZone->hide();
    const QString tabId = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kTabMimeType)));
    if (tabId.isEmpty() || m_ids.isEmpty())
        return;
    event->acceptProposedAction();
    const QString anchor = m_ids[std::max(0, m_bar->currentIndex())];
    const std::optional<DockSide> side = dropSideAt(event->position().toPoint());
    // Later: moving rebuilds the area, this group with it, and the drag still holds on to it.
    WorkspaceController *controller = &m_controller;
    QTimer::singleShot(0, controller, [controller, tabId, anchor, side] { controller->moveTab(tabId, anchor, side); });
}

void DockTabGroup::showMenu(int index, const QPoint &at)
{
    const QString tabId = m_ids[index];
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dockTabMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *right = menu->addAction(tr("Split Right"));
    QAction *down = menu->addAction(tr("Split Down"));
    right->setEnabled(m_ids.size() > 1);
    down->setEnabled(m_ids.size() > 1);
    const bool maximised = m_controller.layout().at(m_path) && m_controller.layout().at(m_path)->maximised;
    QAction *maximise = menu->addAction(maximised ? tr("Restore") : tr("Maximize"));
    menu->addSeparator();
    QAction *close = menu->addAction(tr("Close"));
    // The actions run once the menu has gone: each rebuilds the area, this group with it.
    WorkspaceController *controller = &m_controller;
    const DockPath path = m_path;
    connect(right, &QAction::triggered, controller, [controller, tabId] { controller->splitTab(tabId, DockSide::right); }, Qt::QueuedConnection);
    connect(down, &QAction::triggered, controller, [controller, tabId] { controller->splitTab(tabId, DockSide::bottom); }, Qt::QueuedConnection);
    connect(maximise, &QAction::triggered, controller, [controller, path] { controller->toggleMaximised(path); }, Qt::QueuedConnection);
    connect(close, &QAction::triggered, controller, [controller, tabId] { controller->closeTab(tabId); }, Qt::QueuedConnection);
    menu->popup(at);
}

// ---- the area

DockingArea::DockingArea(ProviderContainer &container, WorkspaceController &controller, QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(controller)
{
    setObjectName(QStringLiteral("dockingArea"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&controller, &WorkspaceController::layoutChanged, this, &DockingArea::rebuild);
    connect(&controller, &WorkspaceController::tabFlushed, this, &DockingArea::onFlushed);
    connect(&controller, &WorkspaceController::tabReinstated, this, &DockingArea::onReinstated);
    connect(&controller, &WorkspaceController::tabMoved, this, &DockingArea::onMoved);
    controller.setRefusedCloseQuestion([&container, self = QPointer<QWidget>(this)](QString title, QString reason) {
        return askToCloseRefusedTab(container, self, std::move(title), std::move(reason));
    });
    controller.setUnsavedCloseQuestion([&container, self = QPointer<QWidget>(this)](QString title) {
        return askToCloseUnsavedTab(container, self, std::move(title));
    });
    connect(&controller, &WorkspaceController::tabTitleChanged, this, [this](const QString &tabId) {
        for (DockTabGroup *group : groups())
            group->setTitle(tabId, m_controller.titleFor(tabId));
    });
    rebuild();
}

DockingArea::~DockingArea() = default;

std::vector<DockTabGroup *> DockingArea::groups() const
{
    std::vector<DockTabGroup *> shown;
    for (const QPointer<DockTabGroup> &group : m_groups)
        if (group)
            shown.push_back(group);
    return shown;
}

void DockingArea::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kAreaBackground));
}

WorkspaceTabContent *DockingArea::contentFor(const QString &tabId)
{
    if (WorkspaceTabContent *content = m_contents.value(tabId))
        return content;
    const std::optional<WorkspaceTab> tab = m_controller.tab(tabId);
    if (!tab)
        return nullptr;   // an item whose id names no tab: shown empty
    WorkspaceTabContent *content = buildWorkspaceTabContent(m_container, m_controller, *tab, this, m_movedPlaces.take(tabId));
    m_contents.insert(tabId, content);
    return content;
}

namespace {

// The arrangement without the tab in front of each group.
DockArea shapeOf(DockArea area)
{
    area.selected = 0;
    for (DockArea &child : area.children)
        child = shapeOf(std::move(child));
    return area;
}

} // namespace

void DockingArea::rebuild()
{
    const std::optional<DockArea> shape = m_controller.layout().root() ? std::optional(shapeOf(*m_controller.layout().root())) : std::nullopt;
    if (m_root && shape == m_shape) {   // only the tabs in front changed: the widgets stay
        for (DockTabGroup *group : groups())
            if (const DockArea *area = m_controller.layout().at(group->path()); area && area->kind == DockAreaKind::tabGroup)
                group->setCurrent(std::clamp(area->selected, 0, int(area->children.size()) - 1));
        return;
    }
    m_shape = shape;
    m_groups.clear();
    // Hiding a view hands its keyboard on to whatever comes next in the window; a view that
    // stays gets it back once the new arrangement shows it, before any key is delivered.
    QWidget *focus = window()->focusWidget();
    const QPointer<QWidget> keyboard = focus && isAncestorOf(focus) ? focus : nullptr;
    const auto giveBack = qScopeGuard([this, keyboard] {
        if (keyboard && keyboard->isVisible() && isAncestorOf(keyboard) && window()->focusWidget() != keyboard)
            keyboard->setFocus(Qt::OtherFocusReason);
    });
    // The views outlive the arrangement around them: park them here, hidden, while it is rebuilt.
    for (WorkspaceTabContent *content : std::as_const(m_contents)) {
        content->hide();
        content->setParent(this);
    }
    // Later, not now: the change may come from a signal of a tab bar in there.
    if (QWidget *old = std::exchange(m_root, nullptr)) {
        old->hide();
        old->deleteLater();
    }

    const QStringList open = m_controller.layout().itemIds();
    for (auto it = m_contents.begin(); it != m_contents.end();) {
        if (open.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->stopFollowing();
        if (m_controller.isFlushing(it.key()))
            m_retired.emplace_back(it.key(), it.value());   // its editor still saves: kept, hidden
        else
            retire(it.value());
        it = m_contents.erase(it);
    }

    const std::optional<DockArea> &root = m_controller.layout().root();
    if (!root)
        return;
    // A maximised area fills the whole docking area while it stays so.
    const DockArea *shown = &*root;
    DockPath shownPath;
    std::function<bool(const DockArea &, DockPath &)> findMaximised = [&](const DockArea &area, DockPath &path) {
        if (area.maximised) {
            shown = &area;
            shownPath = path;
            return true;
        }
        for (size_t i = 0; i < area.children.size(); ++i) {
            path.push_back(int(i));
            if (findMaximised(area.children[i], path))
                return true;
            path.pop_back();
        }
        return false;
    };
    DockPath walk;
    findMaximised(*root, walk);
    m_root = build(*shown, shownPath, this);
    layout()->addWidget(m_root);
    if (isVisible())
        m_root->show();   // now, not after the layout's next pass: the keyboard goes back into it
}

QWidget *DockingArea::build(const DockArea &area, const DockPath &path, QWidget *parent)
{
    if (area.kind == DockAreaKind::item || area.kind == DockAreaKind::tabGroup) {
        auto *group = new DockTabGroup(m_container, m_controller, path, parent);
        m_groups.push_back(group);   // in layout order
        const std::vector<DockArea> lone{area};
        const std::vector<DockArea> &items = area.kind == DockAreaKind::item ? lone : area.children;
        for (const DockArea &item : items) {
            WorkspaceTabContent *content = contentFor(item.id);
            QWidget *shown = content ? static_cast<QWidget *>(content) : new QWidget;
            const std::optional<WorkspaceTab> tab = m_controller.tab(item.id);
            group->addTab(item.id, m_controller.titleFor(item.id), tab ? tab->icon() : QString(), shown);   // "Unknown" has none
        }
        group->setCurrent(area.kind == DockAreaKind::tabGroup ? std::clamp(area.selected, 0, int(items.size()) - 1) : 0);
        return group;
    }
    auto *splitter = new QSplitter(area.kind == DockAreaKind::row ? Qt::Horizontal : Qt::Vertical, parent);
    splitter->setObjectName(area.kind == DockAreaKind::row ? QStringLiteral("dockRow") : QStringLiteral("dockColumn"));
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(kDividerWidth);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors).primary;
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: %1; } QSplitter::handle:hover { background: %2; }")
                                .arg(rgba(QColor::fromRgba(colors.interfaceBlue)), rgba(primary)));
    double total = 0;
    for (size_t i = 0; i < area.children.size(); ++i) {
        DockPath childPath = path;
        childPath.push_back(int(i));
        splitter->addWidget(build(area.children[i], childPath, splitter));
        total += area.children[i].weight.value_or(1.0);
    }
    // Weights are shares of the line; the splitter spreads them over whatever room it gets.
    QList<int> sizes;
    for (const DockArea &child : area.children)
        sizes.push_back(int(std::lround(10000 * child.weight.value_or(1.0) / (total > 0 ? total : 1))));
    splitter->setSizes(sizes);
    auto *settle = new QTimer(splitter);
    settle->setSingleShot(true);
    settle->setInterval(300);
    connect(splitter, &QSplitter::splitterMoved, settle, qOverload<>(&QTimer::start));
    connect(settle, &QTimer::timeout, this, [this, splitter, path] {
        const QList<int> now = splitter->sizes();
        const double sum = std::accumulate(now.begin(), now.end(), 0.0);
        if (sum <= 0)
            return;
        std::vector<double> weights;
        for (int size : now)
            weights.push_back(std::round(size / sum * 1000) / 1000);   // shares to three places read back alike
        m_controller.setWeights(path, weights);
    });
    return splitter;
}

// A view that goes without a close (another project's workspace came) saves what it holds first.
QCoro::Task<> DockingArea::retire(WorkspaceTabContent *content)
{
    DocumentEditor *editor = content->documentEditor();
    if (!editor || !editor->state().hasUnsavedChanges()) {
        delete content;
        co_return;
    }
    const QPointer<WorkspaceTabContent> kept = content;
    std::vector<QPointer<DocumentEditorState>> editors{&editor->state()};
    co_await keepWords(std::move(editors));   // saved, or else queued: the view goes either way
    delete kept.data();
}

void DockingArea::onReinstated(const QString &tabId)
{
    const auto it = std::ranges::find_if(m_retired, [&](const auto &entry) { return entry.first == tabId; });
    if (it == m_retired.end())
        return;
    if (auto *content = qobject_cast<WorkspaceTabContent *>(it->second.data())) {
        content->resumeFollowing();
        m_contents.insert(tabId, content);
    }
    m_retired.erase(it);
}

void DockingArea::onMoved(const QString &fromTabId, const QString &toTabId)
{
    WorkspaceTabContent *content = m_contents.value(fromTabId);
    // The view takes the new id in place: its editor, the keyboard and the keys typed stay.
    if (const std::optional<WorkspaceTab> moved = m_controller.tab(toTabId);
        content && moved && !m_contents.contains(toTabId) && content->takeServerId(*moved)) {
        m_contents.remove(fromTabId);
        m_contents.insert(toTabId, content);
        return;
    }
    const DocumentEditor *editor = content ? content->documentEditor() : nullptr;
    if (!editor)
        return;
    // The author typing on: the view under the server's id takes the keyboard and the caret.
    EditorPlace place = editor->place();
    if (place.sceneId)
        place.sceneId = serverIdOf(m_container.read(swappedIdsProvider), *place.sceneId);
    m_movedPlaces.insert(toTabId, place);
}

void DockingArea::onFlushed(const QString &tabId)
{
    const auto it = std::ranges::find_if(m_retired, [&](const auto &entry) { return entry.first == tabId; });
    if (it == m_retired.end())
        return;
    // Later: the signal may come from inside the teardown of the very editor the view holds.
    if (QWidget *retired = it->second.data())
        retired->deleteLater();
    m_retired.erase(it);
}

} // namespace brevadine::app
