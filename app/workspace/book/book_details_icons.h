// app/workspace/book/book_details_icons.h: the line icons of a book's details page and its
// sharing list, drawn in the colour given so that they follow the role or palette beside them.
#pragma once

#include <QColor>
#include <QIcon>

namespace brevadine::app {

enum class BookDetailsIcon {
    Star,           // five points (the owner)
    EditNote,       // lines of text and a pencil (a co-author)
    RateReview,     // a speech bubble with a pencil (an editor)
    Eye,            // an open eye (a viewer)
    PersonAdd,      // head and shoulders beside a plus
    Group,          // two people side by side
    Close,          // ×
    Edit,           // a pencil
    Badge,          // a name card with a clip
    Brush,          // a paint brush (designing the cover)
    Preview,        // a window with an eye in it
    ArrowDropDown,  // a small filled triangle pointing down
    Genre,          // a circle, a triangle and a square
    Flag,           // a pennant (the status)
    Calendar,       // a month sheet
    Barcode,        // upright bars (the ISBN)
    Target,         // two rings and a centre (the word target)
};

// `size` logical pixels square, drawn for the screen's pixel ratio.
[[nodiscard]] QIcon bookDetailsIcon(BookDetailsIcon icon, const QColor &color, int size = 18);

} // namespace brevadine::app
