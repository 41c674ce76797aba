// app/export/fixed_layout_output.h: what the comic and picture-book output commands share: the
// suggested file name, the illustrations a book really uses, their download, and the save of the
// finished file. Asset bytes come only from http and https addresses (a path the server answered
// under its own root is read from that server), one after the other, each with the export's time
// and size limits; a download that fails leaves the asset without bytes, which the checks report.
#pragma once

#include "app/export/export_services.h"
#include "app/export/image_download.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/definitions/illustration.h"
#include "protocol/definitions/picture_book.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTemporaryFile>

#include <QCoroTask>

#include <memory>
#include <optional>

class QWidget;

namespace brevadine::app {

class ProviderContainer;

// The title without control characters and < > : " / \ | ? *, trimmed; `fallback` when nothing
// is left, so that a suggested name is never empty and never starts with its extension's dot.
[[nodiscard]] QString fixedLayoutFileBase(const QString &title, const QString &fallback);

// The address a storage path is fetched from: a path under the server's root is read from that
// server; none for any address that is not http or https (file:, data:, a bare name...).
[[nodiscard]] std::optional<QString> illustrationFetchAddress(const QString &storagePath, const QString &server);

// The ids of the assets a book shows: every placed artwork or image, and the digital cover.
[[nodiscard]] QSet<QString> comicBookUsedAssetIds(const protocol::ComicBookDocument &document,
                                                  const QList<protocol::ComicBookSpread> &spreads);
[[nodiscard]] QSet<QString> pictureBookUsedAssetIds(const protocol::PictureBookDocument &document,
                                                    const QList<protocol::PictureBookSpread> &spreads);

// The bytes of the wanted assets by id, fetched in list order, one at a time. Failures are left
// out, never thrown.
QCoro::Task<QHash<QString, QByteArray>> fetchIllustrationBytes(QList<protocol::IllustrationAsset> assets, QSet<QString> wanted,
                                                               QString server, ImageDownloadLimits limits);
// The same with the server and the limits the container gives.
QCoro::Task<QHash<QString, QByteArray>> fetchIllustrationBytes(ProviderContainer &container, QList<protocol::IllustrationAsset> assets,
                                                               QSet<QString> wanted);

// Asks where to save through the container's save-file question and writes the bytes there
// through a temporary file, so that a failed write leaves any older file whole. False when the
// author cancelled; FileWriteError when the file cannot be written.
QCoro::Task<bool> saveFixedLayoutFile(ProviderContainer &container, QWidget *parent, SaveFileQuestion question, QByteArray bytes);

// Where a finished PDF waits, open, while it is previewed and until it is saved: a book of many
// pictures never sits in memory as a file. It is removed when the object goes, so also when the
// output is cancelled or fails. FileWriteError when none can be made.
[[nodiscard]] std::unique_ptr<QTemporaryFile> fixedLayoutTemporaryFile(const QString &extension);
// The same save with the whole of an open file, copied in pieces; file must stay open until the task ends.
QCoro::Task<bool> saveFixedLayoutFile(ProviderContainer &container, QWidget *parent, SaveFileQuestion question, QIODevice &file);

} // namespace brevadine::app
