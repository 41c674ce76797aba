// app/shell/navigation_rail.cpp
#include "app/shell/navigation_rail.h"

#include "app/components/see_through_list.h"
#include "app/components/shadow_box.h"
#include "app/profile/profile_card.h"
#include "app/profile/team_chat_buttons.h"
#include "app/state/author_profile_state.h"
#include "app/state/feature_flags.h"
#include "app/state/navigation_state.h"
#include "app/state/preference_store.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// The rail's own surface: the palette's gradient with a faint right border.
class RailPanel : public QWidget
{
public:
    explicit RailPanel(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("railPanel")); }
    void present(const FrameLook &look)
    {
        m_look = look;
        update();
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_look.interfaceBlue);
        gradient.setColorAt(1, m_look.storm);
        painter.fillRect(rect(), gradient);
        painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor(255, 255, 255, 20));
    }
private:
    FrameLook m_look;
};

} // namespace

// Takes the full height offered by the row; the width is fixed by present(), since it depends on
// the scale.
CollapseToggle::CollapseToggle(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("railCollapseToggle"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

// The tooltip names what a press will do, not the present state. The same words become the
// button's text, which paintEvent() never draws but which assistive tools can read.
void CollapseToggle::present(bool collapsed, const FrameLook &look)
{
    m_collapsed = collapsed;
    m_look = look;
    setToolTip(collapsed ? tr("Expand sidebar") : tr("Collapse sidebar"));
    setText(toolTip());
    // Rounded to whole pixels as in sizeHint(): at scale 1.25, 17.5 becomes 18.
    setFixedWidth(int(std::lround(14 * look.scale)));
    update();
}

QSize CollapseToggle::sizeHint() const
{
    return {int(std::lround(14 * m_look.scale)), 40};
}

// QAbstractButton answers Space by default; Return and Enter are added here. click() emits
// clicked(), so the keys take the same way to the rail's toggle() as the mouse.
void CollapseToggle::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CollapseToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = m_look.scale;
    painter.fillRect(rect(), m_look.interfaceBlue);
    // The tab is centred in the strip: at scale 1 and a height of 600 it runs from 280 to 320. Its
    // size follows the scale, while the 8 px corners below do not.
    const QRectF tab(0, (height() - 40 * s) / 2, 14 * s, 40 * s);
    QPainterPath shape;
    // The left edge stays straight, where the tab meets the rail; the two right corners are
    // rounded.
    shape.moveTo(tab.topLeft());
    shape.lineTo(tab.right() - 8, tab.top());
    shape.quadTo(tab.topRight(), QPointF(tab.right(), tab.top() + 8));
    shape.lineTo(tab.right(), tab.bottom() - 8);
    shape.quadTo(tab.bottomRight(), QPointF(tab.right() - 8, tab.bottom()));
    shape.lineTo(tab.bottomLeft());
    shape.closeSubpath();
    painter.fillPath(shape.translated(1.5, 0), QColor(0, 0, 0, 60));   // the small shadow to the right
    painter.fillPath(shape, m_look.interfaceSecondary);
    painter.setPen(QPen(QColor(255, 255, 255, 20), 1));
    painter.drawPath(shape);
    QColor chevron = m_look.mist;
    chevron.setAlphaF(0.65f);
    const double size = 13 * s;
    common::Icon(m_collapsed ? "chevron_right" : "chevron_left", chevron).paint(painter, QRectF(tab.center().x() - size / 2, tab.center().y() - size / 2, size, size));
    // The button paints itself without the style, so it has to draw its own sign of keyboard
    // focus.
    if (hasFocus()) {
        painter.setPen(QPen(m_look.primary, 1.5));
        painter.drawPath(shape);
    }
}

// The initialisers run in the order of the fields in the class: m_shade comes before m_panel, and
// m_panel before the widgets that take it as parent. Moving those fields would pass an unset
// parent.
BrevadineNavigationRail::BrevadineNavigationRail(ProviderContainer &container, BrevadineSection current, Select onSelect,
                                                 QWidget *parent)
    : QWidget(parent), m_container(container), m_onSelect(std::move(onSelect)), m_current(current), m_selected(current),
      m_shade(new InnerShadowContainer({0, QColor(), QColor::fromRgba(0x77000000), 8, 2, QPointF(-6, 2)}, this)),
      m_panel(new RailPanel(m_shade)), m_scroll(new QScrollArea(m_panel)), m_itemColumn(new QVBoxLayout),
      m_social(new SocialSubMenu(container, m_panel)),
      m_chatButtons(new TeamChatButtons(container, m_panel)), m_profileCard(new ProfileCard(container, m_panel)),
      m_version(new VersionLabel(container, m_panel)), m_toggle(new CollapseToggle(this))
{
    setObjectName(QStringLiteral("navigationRail"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_shade);
    row->addWidget(m_toggle);
    auto *shadeLayout = new QVBoxLayout(m_shade);
    shadeLayout->setContentsMargins(0, 0, 0, 0);
    shadeLayout->addWidget(m_panel);

    auto *column = new QVBoxLayout(m_panel);
    column->setSpacing(0);
    column->addSpacing(4);
    // The items scroll when the window is too short for them all (the Larger scale with Social
    // open and a team's chat at 800 px): squeezed, they and the card below were cut.
    m_itemColumn->addStretch(1);
    makeSeeThroughList(m_scroll, m_itemColumn, QStringLiteral("railItemList"));   // the rail's gradient shows through
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                           " QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                                           " QScrollBar::handle:vertical { background: rgba(255, 255, 255, 46); border-radius: 3px; min-height: 24px; }"
                                           " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                           " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // The list takes the spare height and gives way first, so the widgets below it keep theirs.
    column->addWidget(m_scroll, 1);
    column->addWidget(m_chatButtons);
    auto *card = new QHBoxLayout;
    card->setContentsMargins(8, 4, 8, 4);
    card->addWidget(m_profileCard);
    column->addLayout(card);
    column->addWidget(m_version);

    connect(m_toggle, &QAbstractButton::clicked, this, &BrevadineNavigationRail::toggle);
    m_widthAnimation.setDuration(220);
    m_widthAnimation.setEasingCurve(QEasingCurve::OutCubic);
    // Drives the width of the shade, which holds the panel; the toggle strip beside it in the row
    // moves along.
    connect(&m_widthAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shade->setFixedWidth(value.toInt());
    });

    // Any of these changes leads to a full refresh(), which reads the values anew, so the lambda
    // needs neither argument.
    const auto again = [this](const auto *, const auto &) { refresh(); };
    m_watches.push_back(container.listen(socialSubSectionProvider, again));
    m_watches.push_back(container.listen(questsEnabledProvider, again));
    m_watches.push_back(container.listen(aiEnabledProvider, again));
    m_watches.push_back(container.listen(authorProfileProvider, again));
    m_watches.push_back(container.listen(appVersionProvider, again));
    m_watches.push_back(container.listen(brevadineColorsProvider, again));
    m_watches.push_back(container.listen(accentColorProvider, again));
    m_watches.push_back(container.listen(uiScaleProvider, again));
    m_shade->setFixedWidth(panelWidth());
    refresh();
    // Not awaited: the rail stands expanded until the stored choice arrives.
    readCollapsed();
}

int BrevadineNavigationRail::panelWidth() const
{
    const double s = uiScaleFactor(m_container.read(uiScaleProvider));
    return int(std::lround((m_collapsed ? kCollapsedWidth : kExpandedWidth) * s));
}

QCoro::Task<> BrevadineNavigationRail::readCollapsed()
{
    // The rail may be destroyed while the read is pending, so this pointer has to be tested before
    // any member is touched again.
    QPointer self(this);
    std::optional<bool> stored;
    try {
        stored = co_await m_container.read(preferenceStoreProvider)->readBool(QString::fromLatin1(kCollapsedKey));
    } catch (const std::exception &) {
    }
    // The order matters: m_collapsed may be read only once self is known to be alive. A failed
    // read leaves the value empty, which counts as expanded.
    if (!self || !stored.value_or(false) || m_collapsed)
        co_return;
    m_collapsed = true;
    // The stored state is applied at once, without animation; a running one would overwrite the
    // width at its next step.
    m_widthAnimation.stop();
    m_shade->setFixedWidth(panelWidth());
    refresh();
}

// Starts from the width on screen, so a press in mid-animation turns round smoothly: at scale 1,
// pressed at 120 on the way to 58, it goes from 120 to 200. The state flips before panelWidth() is
// asked, because that gives the target for the new state.
void BrevadineNavigationRail::toggle()
{
    const int from = m_shade->width();
    m_collapsed = !m_collapsed;
    m_widthAnimation.stop();
    m_widthAnimation.setStartValue(from);
    m_widthAnimation.setEndValue(panelWidth());
    // Has to start before refresh(), which sets the final width itself unless the animation is
    // running; the other way round the rail would jump.
    m_widthAnimation.start();
    refresh();
    // Store and flag are parameters, not captures: parameters are copied into the coroutine's
    // frame, while captures would die with this temporary lambda at the first suspension. The
    // shared pointer keeps the store alive for the write even if the rail is gone.
    [](std::shared_ptr<PreferenceStore> store, bool collapsed) -> QCoro::Task<> {
        try {
            co_await store->writeBool(QString::fromLatin1(kCollapsedKey), collapsed);
        } catch (const std::exception &) {
            // Unwritten, the rail opens expanded next time; nothing to tell the author.
        }
    }(m_container.read(preferenceStoreProvider), m_collapsed);
}

// Compares with the last section passed in, not with the highlight: after a click on another item,
// passing the old section again changes nothing. showCurrentSection() is the way to take the
// highlight back.
void BrevadineNavigationRail::setCurrentSection(BrevadineSection section)
{
    if (section == m_current)
        return;
    m_current = section;
    m_selected = section;
    refresh();
}

void BrevadineNavigationRail::showCurrentSection()
{
    m_selected = m_current;
    refresh();
}

// Highlights the item before the callback runs, so a callback that calls showCurrentSection() has
// the last word.
void BrevadineNavigationRail::select(BrevadineSection section)
{
    m_selected = section;
    if (section == BrevadineSection::social)
        socialSubSectionProvider.notifier(m_container).set(SocialSubSection::authors);
    refresh();
    if (m_onSelect)
        m_onSelect(section);
}

void BrevadineNavigationRail::rebuildItems()
{
    const bool quests = m_container.read(questsEnabledProvider);
    const bool ai = m_container.read(aiEnabledProvider);
    // Ordinary refreshes keep the existing items, and with them their focus. m_itemsBuilt is
    // needed because the flags' starting values may equal the first ones read, and the list would
    // then never be built.
    if (m_itemsBuilt && quests == m_quests && ai == m_ai)
        return;
    m_quests = quests;
    m_ai = ai;
    m_itemsBuilt = true;
    // Looked up before the deletion, as the focused widget may be one of the items.
    QWidget *focused = focusWidget();
    const bool hadFocus = focused && isAncestorOf(focused);
    qDeleteAll(m_items);
    m_items.clear();
    // The sub-menu is reused, not deleted; it leaves the column so that it can go back in under
    // the new Social item.
    m_itemColumn->removeWidget(m_social);
    for (const RailEntry &entry : railEntriesFor(quests, ai)) {
        auto *item = new RailItem(entry.icon, sectionLabel(entry.section), m_scroll->widget());
        item->setProperty("section", sectionName(entry.section));
        connect(item, &QAbstractButton::clicked, this, [this, section = entry.section] { select(section); });
        // With just the stretch the count is 1, so the first item goes in at 0, the next at 1: the
        // entries keep their order.
        m_itemColumn->insertWidget(m_itemColumn->count() - 1, item);   // above the stretch
        m_items.push_back(item);
        if (entry.section == BrevadineSection::social)
            m_itemColumn->insertWidget(m_itemColumn->count() - 1, m_social);
    }
    if (hadFocus && !m_items.empty())
        m_items.front()->setFocus();
}

// Brings the whole rail in line with the container and the fields. rebuildItems() comes first,
// because new items have no state until present() reaches them below.
void BrevadineNavigationRail::refresh()
{
    const FrameLook look = FrameLook::read(m_container);
    rebuildItems();
    const double s = look.scale;
    // At scale 1 this leaves the contents 200 - 24 = 176 px expanded and 58 - 16 = 42 px
    // collapsed.
    const int side = int(std::lround((m_collapsed ? 8 : 12) * s));
    const int edge = int(std::lround(14 * s));
    m_panel->layout()->setContentsMargins(side, edge, side, edge);
    static_cast<RailPanel *>(m_panel)->present(look);
    m_shade->setValues({0, look.interfaceBlue, QColor::fromRgba(0x77000000), 8, 2, QPointF(-6, 2)});
    for (RailItem *item : m_items)
        item->present(item->property("section").toString() == sectionName(m_selected), m_collapsed, look);
    const bool social = m_selected == BrevadineSection::social;
    m_social->setVisible(social);
    if (social)
        m_social->present(m_collapsed, readIsModerator(m_container), look);
    m_version->present(m_collapsed, look);
    m_chatButtons->setCollapsed(m_collapsed);
    m_profileCard->setCollapsed(m_collapsed);
    m_toggle->present(m_collapsed, look);
    // Applies a changed scale at rest; while a toggle is running, the animation owns the width.
    if (m_widthAnimation.state() != QAbstractAnimation::Running)
        m_shade->setFixedWidth(panelWidth());
    // Once the list has its new height: the selected entry in view, its sub-entry if it has one.
    QMetaObject::invokeMethod(this, [this] { revealSelected(); }, Qt::QueuedConnection);
}

// Runs from the event loop after refresh(). A selected section without an item leaves nothing to
// show, and the list stays where it is.
void BrevadineNavigationRail::revealSelected()
{
    QWidget *shown = nullptr;
    for (RailItem *item : m_items)
        if (item->property("section").toString() == sectionName(m_selected))
            shown = item;
    // Comes second so that a selected sub-entry replaces the Social item as the one to bring into
    // view.
    if (m_selected == BrevadineSection::social)
        for (SubRailItem *item : m_social->items())
            if (item->isSelected())
                shown = item;
    if (shown)
        m_scroll->ensureWidgetVisible(shown, 0, 0);
}

} // namespace brevadine::app
