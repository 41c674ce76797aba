// app/picture_studio/picture_book_output_menu.h: the picture studio's two output menus, "Preview
// picture book" and "Export picture book", over the shared output menu button. They only
// deliver the chosen format; the studio runs the output.
#pragma once

#include "app/export/fixed_layout_output_menu.h"

namespace brevadine::app {

enum class PictureBookOutputFormat { pdf, epub, printCoverPdf };

class PictureBookPreviewMenu : public FixedLayoutOutputMenu
{
    Q_OBJECT
public:
    PictureBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent = nullptr);
Q_SIGNALS:
    void formatSelected(PictureBookOutputFormat format);
};

class PictureBookExportMenu : public FixedLayoutOutputMenu
{
    Q_OBJECT
public:
    PictureBookExportMenu(const BrevadineTheme &theme, QWidget *parent = nullptr);
Q_SIGNALS:
    void formatSelected(PictureBookOutputFormat format);
};

} // namespace brevadine::app
