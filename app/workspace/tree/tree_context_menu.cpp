// app/workspace/tree/tree_context_menu.cpp
#include "app/workspace/tree/tree_context_menu.h"

#include "app/components/view_helpers.h"
#include "app/workspace/tree/tree_icons.h"
#include "common/icons/icon.h"

#include <QMenu>

namespace brevadine::app {
namespace {

// Builds a QMenu from a list of MenuEntry values and reports the chosen one through a callback.
// showTreeMenu creates and styles the menu, adds the disabled title, lets addEntries fill in the
// rest and then pops it up. addEntries calls itself for submenus, passing the same context and
// callback down, so a choice at any depth arrives at the same place. The callback runs from the
// parent's event queue, after the click has been handled, and so may run once the menu is gone.
constexpr int kIconSize = 16;
// The same colour as the #F2EBDD text in styleOf; change both together or icons and labels drift
// apart.
const QColor kEntryText = QColor::fromRgba(0xFFF2EBDD);

// The switch has no default, so a compiler that checks enum switches can point out a new MenuIcon
// that was not given a name here.
const char *treeIconOf(MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::none:
    case MenuIcon::worldType:
    case MenuIcon::add: return "add";
    case MenuIcon::openInNew: return "open_in_new";
    case MenuIcon::editOutlined: return "edit";
    case MenuIcon::deleteBin: return "delete";
    case MenuIcon::deleteOutlined: return "delete_outline";
    case MenuIcon::arrowUpward: return "arrow_upward";
    case MenuIcon::arrowDownward: return "arrow_downward";
    case MenuIcon::phone: return "phone_android";
    case MenuIcon::openBook: return "menu_book";
    case MenuIcon::drawPen: return "history_edu";
    case MenuIcon::bookmarks: return "bookmarks";
    case MenuIcon::dashboard: return "dashboard_customize";
    case MenuIcon::gridOn: return "grid_on";
    case MenuIcon::check: return "check";
    case MenuIcon::driveFileMove: return "drive_file_move";
    case MenuIcon::createNewFolder: return "create_new_folder";
    case MenuIcon::notePlus: return "note_add";
    case MenuIcon::pagePlus: return "post_add";
    case MenuIcon::movie: return "movie";
    case MenuIcon::layers: return "layers";
    case MenuIcon::panelGrid: return "view_quilt";
    case MenuIcon::bookOutlined: return "auto_stories";
    case MenuIcon::tune: return "tune";
    }
    return "add";
}

QIcon iconOf(const MenuEntry &entry)
{
    // A null QIcon leaves the entry with its label alone; without this return, none would be drawn
    // as "add".
    if (entry.icon == MenuIcon::none)
        return {};
    QString icon = treeIconOf(entry.icon);
    QColor color = kEntryText;
    // Both conditions are needed: a worldType entry that carries no type keeps "add" in the plain
    // entry colour.
    if (entry.icon == MenuIcon::worldType && entry.worldType) {
        const NodeLook look = worldTypeLook(*entry.worldType);
        icon = look.icon;
        color = look.color;
    }
    return common::Icon(icon, color, kIconSize);
}

QString styleOf(const BrevadineColors &colors)
{
    // HexRgb writes #rrggbb and drops the alpha, so 0xFFF2EBDD becomes #f2ebdd.
    const auto hex = [](Argb argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); };
    // %2 and %3 each appear more than once, and arg fills every occurrence. The :disabled rule is
    // what gives the title line its small bold look.
    return QStringLiteral("QMenu { background: %1; border: 1px solid %2; border-radius: 6px; padding: 4px 0; color: #F2EBDD; font-size: 13px; }"
                          "QMenu::item { padding: 6px 18px 6px 10px; }"
                          "QMenu::item:selected { background: %2; }"
                          "QMenu::item:disabled { color: %3; font-size: 11px; font-weight: bold; }"
                          "QMenu::icon { padding-left: 8px; }"
                          "QMenu::separator { height: 1px; background: %3; margin: 4px 0; }")
        .arg(hex(colors.interfaceSecondary), hex(colors.storm), hex(colors.softInk));
}

void addEntries(QObject *context, QMenu *menu, const std::vector<MenuEntry> &entries, const BrevadineColors &colors, const MenuChoice &chosen)
{
    for (const MenuEntry &entry : entries) {
        switch (entry.type) {
        case MenuEntry::Type::divider: menu->addSeparator(); break;
        case MenuEntry::Type::submenu: {
            QMenu *sub = menu->addMenu(iconOf(entry), asShownInMenu(entry.label));
            sub->setStyleSheet(styleOf(colors));
            // Only the leaves are connected to the callback; opening a submenu reports nothing.
            addEntries(context, sub, entry.children, colors, chosen);
            break;
        }
        case MenuEntry::Type::item: {
            QAction *action = menu->addAction(iconOf(entry), asShownInMenu(entry.label));
            // Queued: the menu closes first, and a flow that opens a dialog finds no menu open.
            QObject::connect(action, &QAction::triggered, context, [context, entry, chosen] {
                // The entry and the callback are captured by value because the caller's vector may
                // be gone by the time this runs. If the context is destroyed first, Qt drops the
                // queued call.
                QMetaObject::invokeMethod(context, [entry, chosen] { chosen(entry); }, Qt::QueuedConnection);
            });
            break;
        }
        }
    }
}

} // namespace

// The returned pointer dangles once the menu closes, so a caller that keeps it needs a QPointer.
QMenu *showTreeMenu(QWidget *parent, const QString &header, const std::vector<MenuEntry> &entries, const BrevadineColors &colors,
                    const QPoint &globalPosition, MenuChoice chosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("treeContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(styleOf(colors));
    QAction *title = menu->addAction(asShownInMenu(header.toUpper()));
    title->setEnabled(false);
    // The parent, not the menu, is the context: the menu deletes itself on closing, and a call
    // queued on it would be lost with it.
    addEntries(parent, menu, entries, colors, chosen);
    menu->popup(globalPosition);
    return menu;
}

} // namespace brevadine::app
