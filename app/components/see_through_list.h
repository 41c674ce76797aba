// app/components/see_through_list.h: a scrolling column of rows on a panel's own surface.
#pragma once

class QBoxLayout;
class QScrollArea;
class QString;

namespace brevadine::app {

// Puts `rows` (no margins, 2 px between rows) in a widget named `listName` that `scroll` shows
// without a frame, a horizontal bar or the light ground a scroll area fills in, so the panel's
// own surface shows through behind the rows.
void makeSeeThroughList(QScrollArea *scroll, QBoxLayout *rows, const QString &listName);

} // namespace brevadine::app
