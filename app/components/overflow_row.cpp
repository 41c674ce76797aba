// app/components/overflow_row.cpp
#include "app/components/overflow_row.h"

#include "common/icons/icon.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace brevadine::app {
namespace {

// What a tool takes in the row: a fixed size overrules a smaller hint.
QSize overflowRowSizeOf(const QWidget *widget)
{
    // The maximum is applied last and so wins over both hint and minimum; a fixed size sets both
    // limits and gives exactly that size.
    return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
}

} // namespace

// The menu starts empty and is filled each time it is about to open, so its entries show the
// buttons' state of that moment.
OverflowRow::OverflowRow(const QColor &iconColor, int spacing, QWidget *parent)
    : QWidget(parent), m_spacing(spacing), m_more(new QToolButton(this)), m_menu(new QMenu(m_more))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_more->setObjectName(QStringLiteral("moreToolsButton"));
    m_more->setToolTip(tr("More tools"));
    m_more->setAccessibleName(tr("More tools"));
    m_more->setIcon(common::Icon("more_horiz", iconColor, 18));
    m_more->setIconSize(QSize(18, 18));
    m_more->setFixedSize(34, 34);
    m_more->setFocusPolicy(Qt::StrongFocus);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_menu->setObjectName(QStringLiteral("moreToolsMenu"));
    m_more->setMenu(m_menu);
    m_more->hide();
    connect(m_menu, &QMenu::aboutToShow, this, [this] { fillMenu(); });
}

// Call order is row order. The tool is shown explicitly, since setParent hides it, so a tool meant
// to start hidden has to be hidden after it is added.
void OverflowRow::addWidget(QWidget *widget, bool pinned)
{
    widget->setParent(this);
    widget->installEventFilter(this);   // a shown or hidden tool, or a new label, moves the others
    m_items.push_back({widget, pinned, false});
    widget->show();
    updateGeometry();
    arrange();
}

QList<QWidget *> OverflowRow::overflowed() const
{
    QList<QWidget *> shown;
    for (const Item &item : m_items)
        if (item.widget && item.overflowed)
            shown << item.widget;
    return shown;
}

// A tool is hidden either by its owner or by arrange moving it to the menu, and the overflowed
// flag tells these apart. Without it a tool in the menu would drop out of the count and not come
// back when the row grows. isHidden, unlike isVisible, also works before the row itself is shown.
bool OverflowRow::wanted(const Item &item) const
{
    return item.widget && (item.overflowed || !item.widget->isHidden());
}

// Counts the menu's button and the tools in the menu too, so the height stays the same when tools
// move in or out.
int OverflowRow::rowHeight() const
{
    int height = m_more->height();
    for (const Item &item : m_items)
        if (wanted(item))
            height = std::max(height, overflowRowSizeOf(item.widget).height());
    return height;
}

void OverflowRow::setLeading(QWidget *widget)
{
    widget->setParent(this);
    widget->installEventFilter(this);
    m_leading = widget;
    widget->show();
    updateGeometry();
    arrange();
}

// The least the tools need: with a spacing of 4 and two pinned tools of 34, 34 + 38 + 38 = 110.
int OverflowRow::pinnedWidth() const
{
    int width = m_more->width();
    for (const Item &item : m_items)
        if (wanted(item) && item.pinned)
            width += m_spacing + overflowRowSizeOf(item.widget).width();
    return width;
}

// Depends on the width but not on what has overflowed, so heightForWidth and arrange reach the
// same answer. A leading widget of 200 with spacing 4 and 110 for the pinned tools stays beside
// them from a width of 314 and goes above below that.
bool OverflowRow::leadingAbove(int width) const
{
    return m_leading && overflowRowSizeOf(m_leading).width() + m_spacing + pinnedWidth() > width;
}

QSize OverflowRow::minimumSizeHint() const
{
    // The pinned tools and the menu's button: all the rest can go into the menu, the title above.
    const int leading = m_leading ? overflowRowSizeOf(m_leading).width() : 0;
    // Width 0 forces the stacked form when there is a leading widget, so the height given is that
    // of the taller arrangement.
    return {std::max(pinnedWidth(), leading), heightForWidth(0)};
}

int OverflowRow::heightForWidth(int width) const
{
    const int tools = rowHeight();
    if (!m_leading)
        return tools;
    const int leading = overflowRowSizeOf(m_leading).height();
    return leadingAbove(width) ? leading + m_spacing + tools : std::max(leading, tools);
}

bool OverflowRow::event(QEvent *event)
{
    // The row has no layout object, so a child whose size hint changes posts this event to it, and
    // the row must place its children itself.
    if (event->type() == QEvent::LayoutRequest && !m_arranging) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void OverflowRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool OverflowRow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The setVisible calls in arrange come back here at once; the flag keeps them from counting as
    // changes made by the owner.
    if (!m_arranging && (type == QEvent::ShowToParent || type == QEvent::HideToParent)) {
        updateGeometry();
        arrange();
    }
    return QWidget::eventFilter(watched, event);
}

// Decides which tools fit, then places them. With a width of 200, spacing 4 and six unpinned tools
// of 34, 6 * 38 - 4 = 224 is too wide; the button leaves 166, four tools take 152, and the last
// two go to the menu.
void OverflowRow::arrange()
{
    if (m_arranging)
        return;
    m_arranging = true;
    std::vector<Item *> shown;
    for (Item &item : m_items)
        if (wanted(item))
            shown.push_back(&item);
    const auto widthOf = [](const Item *item) { return overflowRowSizeOf(item->widget).width(); };
    const bool above = leadingAbove(width());
    const int toolsWidth = m_leading && !above ? width() - overflowRowSizeOf(m_leading).width() - m_spacing : width();
    int all = 0;
    for (const Item *item : shown)
        all += widthOf(item) + m_spacing;
    // Each tool was counted with a spacing after it, and the last one needs none.
    const bool overflows = all - m_spacing > toolsWidth;

    std::vector<Item *> row;   // in the row, in order: the ones that fit and the pinned ones
    if (!overflows) {
        row = shown;
        for (Item *item : shown)
            item->overflowed = false;
    } else {
        // Room for the pinned tools and the menu's button is set aside first, so the others share
        // what is left.
        int room = toolsWidth - pinnedWidth();
        bool full = false;
        for (Item *item : shown) {
            if (item->pinned)
                continue;
            // Once one tool does not fit, the unpinned ones after it overflow too, even narrower
            // ones, so the menu continues the row's order.
            full = full || widthOf(item) + m_spacing > room;
            item->overflowed = full;
            if (!full) {
                room -= widthOf(item) + m_spacing;
                row.push_back(item);
            }
        }
        // A divider with nothing after it before the menu's button is left out.
        while (!row.empty() && !qobject_cast<QAbstractButton *>(row.back()->widget)) {
            // The flag hides the divider below. In fillMenu it adds no separator, since it comes
            // before the first button there.
            row.back()->overflowed = true;
            row.pop_back();
        }
        for (Item *item : shown)
            if (item->pinned)
                row.push_back(item);
        // The items lie side by side in m_items, so the distance from its start is the order of
        // adding.
        std::ranges::sort(row, {}, [this](const Item *item) { return item - m_items.data(); });   // back in the row's order
    }

    const int height = this->height();
    int x = 0;
    int toolsTop = 0;
    int toolsHeight = height;
    if (m_leading) {
        const QSize size = overflowRowSizeOf(m_leading);
        if (leadingAbove(width())) {
            m_leading->setGeometry(0, 0, std::min(size.width(), width()), size.height());
            toolsTop = size.height() + m_spacing;
            toolsHeight = height - toolsTop;
        } else {
            m_leading->setGeometry(0, (height - size.height()) / 2, size.width(), size.height());
            x = size.width() + m_spacing;
        }
    }
    const auto place = [&](QWidget *widget) {
        const QSize size = overflowRowSizeOf(widget);
        widget->setGeometry(x, toolsTop + (toolsHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + m_spacing;
    };
    // The menu's button stands where the first tool it holds stood.
    bool moreShown = false;
    for (Item *item : row) {
        if (overflows && !moreShown && std::any_of(m_items.data(), item, [](const Item &before) { return before.overflowed; })) {
            place(m_more);
            moreShown = true;
        }
        place(item->widget);
        item->widget->setVisible(true);
    }
    // Reached when no tool left in the row follows an overflowed one: the button then closes the
    // row.
    if (overflows && !moreShown)
        place(m_more);
    // Visibility changes are made while m_arranging is still set, and the flag is cleared only
    // after the last of them.
    m_more->setVisible(overflows);
    for (Item *item : shown)
        if (item->overflowed)
            item->widget->setVisible(false);
    m_arranging = false;
}

void OverflowRow::fillMenu()
{
    m_menu->clear();
    // A divider is remembered and drawn just before the next button, so the menu neither starts
    // nor ends with a separator, and two dividers in a row give one.
    bool separatorDue = false;
    for (const Item &item : m_items) {
        if (!item.widget || !item.overflowed)
            continue;
        auto *button = qobject_cast<QAbstractButton *>(item.widget);
        if (!button) {
            separatorDue = !m_menu->isEmpty();
            continue;
        }
        if (separatorDue)
            m_menu->addSeparator();
        separatorDue = false;
        // A button that shows just an icon has no text, so its tooltip names the entry.
        const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
        auto *tool = qobject_cast<QToolButton *>(button);
        if (QMenu *own = tool ? tool->menu() : nullptr) {
            // The button's own menu as a submenu: its entries refresh themselves as they always do.
            own->setTitle(label);
            own->setIcon(button->icon());
            QAction *entry = m_menu->addMenu(own);
            entry->setEnabled(button->isEnabled());
            continue;
        }
        QAction *entry = m_menu->addAction(button->icon(), label);
        entry->setObjectName(button->objectName());
        entry->setEnabled(button->isEnabled());
        // Must come before setChecked, which has no effect on an action that is not checkable.
        entry->setCheckable(button->isCheckable());
        entry->setChecked(button->isChecked());
        // The entry clicks the real button, so its own handlers and checked state apply as they do
        // in the row.
        connect(entry, &QAction::triggered, button, [button = QPointer(button)] {
            if (button)
                button->click();
        });
    }
}

} // namespace brevadine::app
