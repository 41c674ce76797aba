// app/dialogs/dialog_icons.h: the small outlined icons of the dialogs' fields and frame, drawn as
// lines in the colour given, so that they follow the palette like the text beside them.
#pragma once

#include <QColor>
#include <QIcon>

namespace brevadine::app {

enum class DialogIcon {
    Book,          // a closed book
    OpenBook,      // two facing pages
    AutoStories,   // an open book with pages turning
    Bookmarks,     // two ribbons
    Document,      // a page with a folded corner
    Description,   // a page with lines of text
    Category,      // a circle, a triangle and a square
    Subtitles,     // a screen with two lines along its foot
    Copy,          // two overlapping sheets
    PenAndScroll,  // a sheet with a pen across it
    EditNote,      // lines of text and a pencil
    Close,         // ×
    Flag,          // a pennant on a pole
    TextFields,    // a T beside a short bar
    Calendar,      // a month sheet with two rings
    Barcode,       // upright bars of two widths
    Notes,         // three lines of falling length
    Delete,        // a bin with its lid
    Palette,       // a painter's palette
    OpenInNew,     // a box with an arrow leaving it
    AddPhoto,      // a frame with a hill and a plus
    Edit,          // a pencil
    Add,           // +
    Stack,         // three stacked sheets (chapters)
    Schema,        // three boxes joined by lines (a plot)
    StickyNote,    // a square note with its corner turned up
    Hub,           // a centre joined to six points (a mind map)
    GridView,      // four squares (a board)
    Folder,        // a folder with its tab
    NewFolder,     // a folder with a plus
    Architecture,  // a drawing compass over a ruler (a structure)
    CheckCircle,   // a tick in a circle
};

// 20 logical pixels, drawn for the screen's pixel ratio.
[[nodiscard]] QIcon dialogIcon(DialogIcon icon, const QColor &color, int size = 20);

} // namespace brevadine::app
