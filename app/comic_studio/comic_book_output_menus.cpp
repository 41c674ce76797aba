// app/comic_studio/comic_book_output_menus.cpp
#include "app/comic_studio/comic_book_output_menus.h"

namespace brevadine::app {

// Builds the two output menus on a shared base that reports the chosen entry as an int. Each
// constructor turns that int into a ComicBookExportFormat and sends it on as formatSelected.
ComicBookExportMenu::ComicBookExportMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu(exportLabels(tr("Export comic book")), theme, parent)
{
    setObjectName(QStringLiteral("comicExportMenu"));
    // The cast is unchecked, so entry numbers must follow the enum's order: entry 1 becomes epub.
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(ComicBookExportFormat(entry)); });
}

ComicBookPreviewMenu::ComicBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu(previewLabels(tr("Preview comic book")), theme, parent)
{
    setObjectName(QStringLiteral("comicPreviewMenu"));
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(ComicBookExportFormat(entry)); });
}

} // namespace brevadine::app

#include "moc_comic_book_output_menus.cpp"
