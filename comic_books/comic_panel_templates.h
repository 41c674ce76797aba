// comic_books/comic_panel_templates.h: the page layouts a comic page can start from, as panels
// in reading order for either reading direction.
#pragma once

#include "app/fixed_layout/reading_order.h"
#include "comic_books/comic_book_layout.h"

#include <QList>
#include <QString>

#include <array>

namespace brevadine::comic_books {

// In the order of the studio's template menu.
enum class ComicPanelTemplate {
    single,
    horizontalHalves,
    verticalHalves,
    horizontalThirds,
    verticalThirds,
    fourGrid,
    sixGrid,
    splashInsets
};

inline constexpr std::array kComicPanelTemplates{
    ComicPanelTemplate::single,          ComicPanelTemplate::horizontalHalves, ComicPanelTemplate::verticalHalves,
    ComicPanelTemplate::horizontalThirds, ComicPanelTemplate::verticalThirds,  ComicPanelTemplate::fourGrid,
    ComicPanelTemplate::sixGrid,         ComicPanelTemplate::splashInsets};

[[nodiscard]] QString comicPanelTemplateName(ComicPanelTemplate value);   // "fourGrid": what the menu shows
[[nodiscard]] QString toString(ComicPanelTemplate value);                 // "ComicPanelTemplate.fourGrid"

class ComicPanelTemplates
{
public:
    // New panels with fresh ids, numbered 0, 1, 2 … in reading order (both sortOrder and
    // readingOrder), unrotated, in the default style, without elements.
    static QList<ComicPanelData> create(ComicPanelTemplate value, app::ReadingDirection direction);
};

} // namespace brevadine::comic_books
