// app/comic_studio/comic_book_output_menus.h: the comic studio's two output menus, "Preview
// comic book" and "Export comic book", each offering the print PDF, the fixed-layout EPUB and
// the print-cover PDF. They only deliver the chosen format; the studio runs the output.
#pragma once

#include "app/export/fixed_layout_output_menu.h"

namespace brevadine::app {

enum class ComicBookExportFormat { pdf, epub, printCoverPdf };

class ComicBookExportMenu : public FixedLayoutOutputMenu
{
    Q_OBJECT
public:
    ComicBookExportMenu(const BrevadineTheme &theme, QWidget *parent = nullptr);
Q_SIGNALS:
    void formatSelected(ComicBookExportFormat format);
};

class ComicBookPreviewMenu : public FixedLayoutOutputMenu
{
    Q_OBJECT
public:
    ComicBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent = nullptr);
Q_SIGNALS:
    void formatSelected(ComicBookExportFormat format);
};

} // namespace brevadine::app
