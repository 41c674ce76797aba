// app/illustrations/illustration_file.cpp
#include "app/illustrations/illustration_file.h"

#include "app/dialogs/file_dialog_awaiter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace brevadine::app {

namespace {

// Picks an image file and proves that it can be used before its bytes are handed on. The picker
// passes the chosen path to the reader, which checks the size on disk, loads the file and runs the
// byte checks: size, header dimensions, then a full decode. A refusal travels as an
// IllustrationFileRefused whose text is ready to show, while a cancelled picker gives nullopt.
constexpr int kAllocationLimitMiB = 256;   // a decoded picture never takes more than this

// Counts 1024 × 1024 bytes to the megabyte with one decimal: 2,621,440 bytes become "2.5 MB".
QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

} // namespace

void checkIllustrationBytes(const QByteArray &bytes)
{
    if (bytes.size() > kMaxIllustrationUploadBytes)
        throw IllustrationFileRefused(QObject::tr("The file is %1; the upload limit is %2.")
                                          .arg(megabytes(bytes.size()), megabytes(kMaxIllustrationUploadBytes))
                                          .toStdString());
    // QBuffer wants a pointer to a non-const array; the copy shares its data with the original,
    // and reading does not detach it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is a static setting in Qt, so it holds for other QImageReaders in the process too.
    reader.setAllocationLimit(kAllocationLimitMiB);
    // The header's size first: a picture too large to decode is told as such, not as unreadable.
    const QSize size = reader.size();
    // The product is taken in 64 bits: 60000 × 60000 is 3.6 billion and would overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxIllustrationPixels)
        throw IllustrationFileRefused(QObject::tr("The picture is too large to open (%1 × %2 pixels).")
                                          .arg(size.width())
                                          .arg(size.height())
                                          .toStdString());
    if (!size.isValid() || !reader.canRead())
        throw IllustrationFileRefused(QObject::tr("This file is not a picture that can be read.").toStdString());
    // A good header does not prove the pixel data, so the picture is decoded once and the result
    // thrown away.
    if (reader.read().isNull())
        throw IllustrationFileRefused(QObject::tr("This picture is damaged and cannot be read.").toStdString());
}

PickedIllustration readIllustrationFile(const QString &path)
{
    QFile file(path);
    // A missing file reports size 0, passes here and is refused by open() below.
    if (file.size() > kMaxIllustrationUploadBytes)
        throw IllustrationFileRefused(QObject::tr("The file is %1; the upload limit is %2.")
                                          .arg(megabytes(file.size()), megabytes(kMaxIllustrationUploadBytes))
                                          .toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw IllustrationFileRefused(QObject::tr("The file could not be read.").toStdString());
    PickedIllustration picked{file.readAll(), QFileInfo(path).fileName()};
    checkIllustrationBytes(picked.bytes);
    return picked;
}

QCoro::Task<std::optional<PickedIllustration>> pickIllustrationFile(std::shared_ptr<FileDialogFolder> folder, QWidget *parent)
{
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, QObject::tr("Choose an illustration"),
                                                  QObject::tr("Images (*.png *.jpg *.jpeg *.webp *.gif)"), QFileDialog::ExistingFile);
    const QStringList paths = co_await std::move(asked);
    // A cancelled dialog yields no usable path, which is no error.
    if (paths.size() != 1 || paths.constFirst().isEmpty())
        co_return std::nullopt;
    PickedIllustration picked = readIllustrationFile(paths.constFirst());
    if (picked.bytes.isEmpty())
        co_return std::nullopt;
    co_return picked;
}

} // namespace brevadine::app
