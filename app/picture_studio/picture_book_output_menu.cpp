// app/picture_studio/picture_book_output_menu.cpp
#include "app/picture_studio/picture_book_output_menu.h"

namespace brevadine::app {

PictureBookPreviewMenu::PictureBookPreviewMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu({.tooltip = tr("Preview picture book"),
                             .icon = QStringLiteral("preview"),
                             .showProgress = false,
                             .entries = {tr("Preview PDF"), tr("Preview EPUB"), tr("Preview print cover PDF")}},
                            theme, parent)
{
    setObjectName(QStringLiteral("pictureBookPreviewMenu"));
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(PictureBookOutputFormat(entry)); });
}

PictureBookExportMenu::PictureBookExportMenu(const BrevadineTheme &theme, QWidget *parent)
    : FixedLayoutOutputMenu({.tooltip = tr("Export picture book"),
                             .icon = QStringLiteral("share"),
                             .showProgress = true,
                             .entries = {tr("Print PDF"), tr("Fixed-layout EPUB"), tr("Print cover PDF")}},
                            theme, parent)
{
    setObjectName(QStringLiteral("pictureBookExportMenu"));
    connect(this, &FixedLayoutOutputMenu::selected, this, [this](int entry) { emit formatSelected(PictureBookOutputFormat(entry)); });
}

} // namespace brevadine::app

#include "moc_picture_book_output_menu.cpp"
