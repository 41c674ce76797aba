// app/research_board/board_pictures.h: pictures on research boards: where a picture can
// come from (a picked file, the clipboard, dropped files), its upload to the server, and loading
// a stored picture back from its address for the board's cards.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QMimeData;
class QNetworkAccessManager;
class QWidget;

namespace brevadine::app {

class FileDialogFolder;
class ProviderContainer;

// The local server's limit for a board picture; larger files are refused before they are read.
inline constexpr qint64 kMaxBoardImageBytes = 2 * 1024 * 1024;

struct PickedImage
{
    QByteArray bytes;
    QString fileName;
};

struct UploadedBoardImage
{
    QString imageId;
    QString url;
};

// A picture the board cannot take (too large, no picture); its text is the author's.
class BoardPictureRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The part of a dropped path after its last "/" or "\".
[[nodiscard]] QString boardDropName(const QString &path);
// Whether a file name ends in ".png", ".jpg", ".jpeg", ".gif" or ".webp", in any case.
[[nodiscard]] bool isBoardPictureName(const QString &name);
// The file's bytes; BoardPictureRefused when it is larger than the limit (checked before reading).
[[nodiscard]] QByteArray readBoardPictureFile(const QString &path);
// A PNG, then a JPEG, offered by the clipboard's data (as bytes, a picture or a file); none
// without one. BoardPictureRefused for one above the limit.
[[nodiscard]] std::optional<PickedImage> imageFromMimeData(const QMimeData *data);
[[nodiscard]] std::optional<PickedImage> imageFromClipboard();
QCoro::Task<std::optional<PickedImage>> pickImageFile(std::shared_ptr<FileDialogFolder> folder, QWidget *parent);

// Uploads under a new image id; the address answered is made absolute against the server's.
QCoro::Task<UploadedBoardImage> uploadBoardImage(ProviderContainer &container, QString boardId, PickedImage image);
QCoro::Task<std::optional<UploadedBoardImage>> pickAndUploadBoardImage(ProviderContainer &container, QWidget *parent, QString boardId);

// Only http and https addresses are loaded.
[[nodiscard]] bool isLoadableBoardPictureAddress(const QString &address);
// The picture at the address, or none when it cannot be had in time or does not decode within
// the allocation limit.
QCoro::Task<std::optional<QImage>> fetchBoardPicture(QNetworkAccessManager &network, QString address);

} // namespace brevadine::app
