// app/picture_studio/picture_book_output_menu.cpp
#include "app/picture_studio/picture_book_output_menu.h"

namespace brevadine::app {

// Turns the shared menu's numbered choice into a `PictureBookOutputFormat` signal.
PictureBookPreviewMenu::PictureBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu(previewLabels(tr("Preview picture book")), theme, parent)
{
    setObjectName(QStringLiteral("pictureBookPreviewMenu"));
    // The number is cast without a check, so the entries have to keep the enum's order: 0 is pdf,
    // 1 epub, 2 printCoverPdf.
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(PictureBookOutputFormat(entry)); });
}

PictureBookExportMenu::PictureBookExportMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu(exportLabels(tr("Export picture book")), theme, parent)
{
    setObjectName(QStringLiteral("pictureBookExportMenu"));
    // The same cast as in the preview menu; a reordered enum would change both.
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(PictureBookOutputFormat(entry)); });
}

} // namespace brevadine::app

#include "moc_picture_book_output_menu.cpp"
