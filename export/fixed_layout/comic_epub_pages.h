// export/fixed_layout/comic_epub_pages.h: one book page as a pre-paginated XHTML document: a
// visual layer of panels, artwork and lettering hidden from assistive technology, and a hidden
// semantic layer that repeats the words and artwork descriptions in reading order.
#pragma once

#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/comic_epub_assets.h"

#include <QString>

namespace brevadine::exporter::comic_epub {

// pageIndex from 0; the page shows pageIndex + 1. Images are referred to as "../images/<file>".
[[nodiscard]] QString _pageXhtml(const ComicBookExportDocument &document, const ComicBookExportPage &page,
                                 qsizetype pageIndex, const EpubAssets &assets);

} // namespace brevadine::exporter::comic_epub
