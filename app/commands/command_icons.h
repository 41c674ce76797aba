// app/commands/command_icons.h: the glyphs of the command bar, the top bar's search, bell and help
// menu, named after the Material Icons they stand for. Glyphs the frame or the dialogs draw
// already are borrowed from them, so an item keeps one icon wherever it shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace brevadine::app {

enum class CommandIcon {
    // borrowed from the frame
    Eco, Workspaces, Checklist, Handshake, Hub, EmojiEvents, Handyman, ImportExport, Settings, Person, People, Forum,
    RssFeed, AdminPanelSettings, Search, Public, Close, Groups, ArrowDropDown,
    // borrowed from the dialogs
    MenuBook, AutoStories, Bookmarks, Article, Description, Category, AccountTree, StickyNote, DashboardCustomize,
    CreateNewFolder, Layers, ListAlt,
    // drawn here
    AddTask, ViewQuilt, Theaters, HistoryEdu, Timeline, LocationOn, TheaterComedy, Church, AccountBalance, FolderZip,
    PictureAsPdf, Home, History, Help, HelpOutline, Bolt, Notifications, NotificationsNone, HeadsetMic, Feedback,
    Science,
};

// Draws the glyph into the square `box`.
void paintCommandIcon(QPainter &painter, CommandIcon icon, const QRectF &box, const QColor &color);
[[nodiscard]] QIcon commandIcon(CommandIcon icon, const QColor &color, int size);

} // namespace brevadine::app
