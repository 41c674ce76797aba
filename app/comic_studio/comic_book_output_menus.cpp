// app/comic_studio/comic_book_output_menus.cpp
#include "app/comic_studio/comic_book_output_menus.h"

namespace brevadine::app {

ComicBookExportMenu::ComicBookExportMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu({.tooltip = tr("Export comic book"),
                             .icon = QStringLiteral("share"),
                             .showProgress = true,
                             .entries = {tr("Print PDF"), tr("Fixed-layout EPUB"), tr("Print cover PDF")}},
                            theme, parent)
{
    setObjectName(QStringLiteral("comicExportMenu"));
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(ComicBookExportFormat(entry)); });
}

ComicBookPreviewMenu::ComicBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu({.tooltip = tr("Preview comic book"),
                             .icon = QStringLiteral("preview"),
                             .showProgress = false,
                             .entries = {tr("Preview PDF"), tr("Preview EPUB"), tr("Preview print cover PDF")}},
                            theme, parent)
{
    setObjectName(QStringLiteral("comicPreviewMenu"));
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(ComicBookExportFormat(entry)); });
}

} // namespace brevadine::app

#include "moc_comic_book_output_menus.cpp"
