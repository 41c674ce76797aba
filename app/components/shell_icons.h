// app/components/shell_icons.h: the line icons of the window's frame (rail, drawer, bars and
// banners), drawn in the colour given so that they follow the palette like the text beside them.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace brevadine::app {

enum class ShellIcon {
    Dashboard,      // four tiles of two sizes
    Leaf,           // a leaf with its vein (projects)
    Workspaces,     // three circles in a triangle
    Checklist,      // ticks beside lines
    Handshake,      // two hands meeting
    Hub,            // a centre joined to six points
    Trophy,         // a cup on a stand
    Handyman,       // a hammer and a wrench crossed
    ImportExport,   // an arrow up beside an arrow down
    Settings,       // a cog
    Person,         // head and shoulders
    Forum,          // two speech bubbles
    RssFeed,        // a dot and two arcs
    Shield,         // an administrator's shield
    ChevronLeft,
    ChevronRight,
    WifiOff,        // arcs crossed out
    Wifi,
    SyncProblem,    // two turning arrows with a mark
    Update,         // a clock arrow turning
    Refresh,        // a circular arrow
    Menu,           // three bars
    MoreVert,       // three dots one above the other
    Error,          // a circle with an exclamation mark
    CheckCircle,    // a circle with a tick
    Chat,           // one speech bubble
    Eye,            // an open eye
    Logout,         // a door frame with an arrow leaving it
    Login,          // a door frame with an arrow entering it
    Search,         // a magnifier
    Camera,         // a camera body with its lens
    Globe,          // a circle with meridian and parallels
    Landscape,      // two mountains in a frame
    Supervisor,     // two people, one before the other
    ArrowDown,      // a chevron pointing down
    Close,          // ×
};

// Draws the icon into the square `box` (a 24-unit grid scaled to it).
void paintShellIcon(QPainter &painter, ShellIcon icon, const QRectF &box, const QColor &color);
// The icon as buttons and menus take it, `size` logical pixels square.
[[nodiscard]] QIcon shellIcon(ShellIcon icon, const QColor &color, int size);

} // namespace brevadine::app
