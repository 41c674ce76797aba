// app/workspace/tree/tree_context_menu.cpp
#include "app/workspace/tree/tree_context_menu.h"

#include "app/workspace/tree/tree_icons.h"

#include <QMenu>
#include <QPainter>

namespace brevadine::app {
namespace {

constexpr int kIconSize = 16;
const QColor kEntryText = QColor::fromRgba(0xFFF2EBDD);

TreeIcon treeIconOf(MenuIcon icon)
{
    switch (icon) {
    case MenuIcon::none:
    case MenuIcon::worldType:
    case MenuIcon::add: return TreeIcon::add;
    case MenuIcon::openInNew: return TreeIcon::openInNew;
    case MenuIcon::editOutlined: return TreeIcon::editOutlined;
    case MenuIcon::deleteBin: return TreeIcon::deleteBin;
    case MenuIcon::deleteOutlined: return TreeIcon::deleteOutlined;
    case MenuIcon::arrowUpward: return TreeIcon::arrowUpward;
    case MenuIcon::arrowDownward: return TreeIcon::arrowDownward;
    case MenuIcon::phone: return TreeIcon::phoneAndroid;
    case MenuIcon::openBook: return TreeIcon::menuBook;
    case MenuIcon::drawPen: return TreeIcon::historyEdu;
    case MenuIcon::bookmarks: return TreeIcon::bookmarks;
    case MenuIcon::dashboard: return TreeIcon::dashboardCustomize;
    case MenuIcon::gridOn: return TreeIcon::gridOn;
    case MenuIcon::check: return TreeIcon::check;
    case MenuIcon::driveFileMove: return TreeIcon::driveFileMove;
    case MenuIcon::createNewFolder: return TreeIcon::createNewFolder;
    case MenuIcon::notePlus: return TreeIcon::noteAdd;
    case MenuIcon::pagePlus: return TreeIcon::postAdd;
    case MenuIcon::movie: return TreeIcon::movie;
    case MenuIcon::layers: return TreeIcon::layers;
    case MenuIcon::panelGrid: return TreeIcon::viewQuilt;
    case MenuIcon::bookOutlined: return TreeIcon::autoStories;
    }
    return TreeIcon::add;
}

QIcon iconOf(const MenuEntry &entry)
{
    if (entry.icon == MenuIcon::none)
        return {};
    TreeIcon icon = treeIconOf(entry.icon);
    QColor color = kEntryText;
    if (entry.icon == MenuIcon::worldType && entry.worldType) {
        const NodeLook look = worldTypeLook(*entry.worldType);
        icon = look.icon;
        color = look.color;
    }
    QPixmap pixmap(kIconSize * 2, kIconSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintTreeIcon(painter, icon, QRectF(0, 0, kIconSize, kIconSize), color);
    return QIcon(pixmap);
}

QString styleOf(const BrevadineColors &colors)
{
    const auto hex = [](Argb argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); };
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
            QMenu *sub = menu->addMenu(iconOf(entry), entry.label);
            sub->setStyleSheet(styleOf(colors));
            addEntries(context, sub, entry.children, colors, chosen);
            break;
        }
        case MenuEntry::Type::item: {
            QAction *action = menu->addAction(iconOf(entry), entry.label);
            // Queued: the menu closes first, and a flow that opens a dialog finds no menu open.
            QObject::connect(action, &QAction::triggered, context, [context, entry, chosen] {
                QMetaObject::invokeMethod(context, [entry, chosen] { chosen(entry); }, Qt::QueuedConnection);
            });
            break;
        }
        }
    }
}

} // namespace

QMenu *showTreeMenu(QWidget *parent, const QString &header, const std::vector<MenuEntry> &entries, const BrevadineColors &colors,
                    const QPoint &globalPosition, MenuChoice chosen)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("treeContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(styleOf(colors));
    QAction *title = menu->addAction(header.toUpper());
    title->setEnabled(false);
    addEntries(parent, menu, entries, colors, chosen);
    menu->popup(globalPosition);
    return menu;
}

} // namespace brevadine::app
