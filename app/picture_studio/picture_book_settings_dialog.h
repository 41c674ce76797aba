// app/picture_studio/picture_book_settings_dialog.h: "Picture book settings": the book's title,
// trim size, bleed, safe margin and default background. Measures are shown in inches and stored
// in points (72 to the inch), read and written in the C locale whatever the desktop's language,
// so that "8.500" means the same on every machine.
#pragma once

#include "protocol/definitions/picture_book.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

// What the dialog's six fields hold.
struct PictureBookSettingsText
{
    QString title;
    QString trimWidth;
    QString trimHeight;
    QString bleed;
    QString safeMargin;
    QString background;
    friend bool operator==(const PictureBookSettingsText &, const PictureBookSettingsText &) = default;
};

// The fields as the dialog opens: points as inches with three decimals (612 gives "8.500").
[[nodiscard]] PictureBookSettingsText pictureBookSettingsText(const protocol::PictureBookDocument &document);

// The document with the fields applied, or none when any is refused: an empty title, a measure
// that is no finite number, a width or height not above 0, a negative bleed or margin, a margin
// not below half the smaller side, a background that is not "#" and six hexadecimal digits.
// Everything else, `updatedAt` included, stays as it was: the stamp is the base the server's
// check for changes made elsewhere compares, so a settings change must not replace it.
[[nodiscard]] std::optional<protocol::PictureBookDocument> acceptPictureBookSettings(const protocol::PictureBookDocument &document,
                                                                                   const PictureBookSettingsText &text);

// Opens the dialog over `parent`; the changed document on "Apply", none on "Cancel" or a dismissal.
QCoro::Task<std::optional<protocol::PictureBookDocument>> editPictureBookSettings(ProviderContainer &container, QPointer<QWidget> parent,
                                                                                protocol::PictureBookDocument document);

} // namespace brevadine::app
