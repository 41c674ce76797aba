// app/illustrations/illustration_file.h: the image file an author picks for the illustration
// library, checked before anything is sent: a file over the local server's upload limit, one that
// is no picture, and one too large to decode are refused here with the author's text.
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace brevadine::app {

class FileDialogFolder;

// The local server's limit for one illustration.
inline constexpr qint64 kMaxIllustrationUploadBytes = 2 * 1024 * 1024;
// A picture of more pixels than this is not decoded (a 30000 × 30000 image would take 3.6 GB).
inline constexpr qint64 kMaxIllustrationPixels = 40'000'000;

struct PickedIllustration
{
    QByteArray bytes;
    QString fileName;
};

class IllustrationFileRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes and name once they pass the checks; IllustrationFileRefused otherwise. The size
// is checked before the file is read.
[[nodiscard]] PickedIllustration readIllustrationFile(const QString &path);
// The same checks on bytes already read.
void checkIllustrationBytes(const QByteArray &bytes);
// The picker for one image file, opened in the folder the file dialogs share; none when
// cancelled. Throws as readIllustrationFile does.
QCoro::Task<std::optional<PickedIllustration>> pickIllustrationFile(std::shared_ptr<FileDialogFolder> folder, QWidget *parent);

} // namespace brevadine::app
