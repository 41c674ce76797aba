// app/tools/cover_art_picture.h: what the cover art generator does with a generated picture
// before it shows, saves or uploads it, and the texts it forms from a generation's settings.
// Widget-free: the screen and its history panel use it, and so may a worker thread.
#pragma once

#include "protocol/records.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <stdexcept>

namespace brevadine::app {

// The largest cover the server takes from "fileUpload.uploadCover"; the server holds the same
// figure (a test compares them), so a larger picture is refused here with the limit named.
inline constexpr qsizetype kMaxCoverUploadBytes = 6 * 1024 * 1024;

// A picture that is not what the server promised: its text is shown to the author.
class CoverArtPictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct CoverArtPicture
{
    QByteArray png;   // the file's bytes, checked to be a PNG
    QImage image;     // decoded from them
};

// The bytes of a Base64 text that must be Base64 throughout and a PNG that decodes; throws
// CoverArtPictureError otherwise. Safe off the UI thread.
[[nodiscard]] QByteArray coverArtPngBytes(const QString &base64);
[[nodiscard]] CoverArtPicture decodeCoverArtPicture(const QString &base64);
// The same, scaled once to the given width at the picture's own proportions, for a list.
[[nodiscard]] QImage decodeCoverArtThumbnail(const QString &base64, int width);

// Width over height of an image format: "Landscape" 1.5, "Portrait" 2/3, anything else 1.
[[nodiscard]] double coverAspectRatio(const QString &imageFormat);
// "cover_art_science_fiction.png" for "Science Fiction".
[[nodiscard]] QString coverArtFileName(const QString &genre);
// "ai_cover_<ms>.png", or "ai_back_cover_<ms>.png" for a back cover.
[[nodiscard]] QString coverUploadName(bool backCover, qint64 millisecondsSinceEpoch);
// The refusal of a picture above kMaxCoverUploadBytes, or none when it fits.
[[nodiscard]] std::optional<QString> coverUploadRefusal(qsizetype bytes);

// A history entry's lines: "Illustrated · Fantasy · Epic · lone warrior"; "Dune by Ann" (empty
// without a title); "Dark & Moody · Portrait"; the local date "Mar 4, 2026 · 3:07 PM" (empty
// without a time).
[[nodiscard]] QString historySettingsLine(const protocol::CoverArtGeneratorHistory &entry);
[[nodiscard]] QString historyBookLine(const protocol::CoverArtGeneratorHistory &entry);
[[nodiscard]] QString historyPaletteLine(const protocol::CoverArtGeneratorHistory &entry);
[[nodiscard]] QString historyDateText(const std::optional<protocol::Timestamp> &createdAt);

} // namespace brevadine::app
