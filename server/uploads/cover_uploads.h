// server/uploads/cover_uploads.h: book covers sent by "fileUpload.uploadCover", profile pictures
// and the thumbnails of planning items: checked on a worker (image_check.h), stored under the
// data folder with a name of the server's own (upload_store.h), and served back by a GET of their
// folder's address ("/images/uploads/covers/<name>") from the same port.
#pragma once

#include "server/dispatch/dispatcher.h"
#include "server/uploads/upload_store.h"

#include <QByteArray>
#include <QString>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <optional>

namespace brevadine::server {

// Room for a cover an image model paints, two to four megabytes of PNG. Call arguments carry
// bytes as a JSON array of numbers, up to four characters a byte: the request body limit
// (server_options.h) leaves room for that, so that the author reads this limit, not the body's.
inline constexpr qsizetype kMaxCoverBytes = 6 * 1024 * 1024;
// The body of a "/fileUpload" call: a cover at its limit, four characters a byte in the call's
// JSON, and room for the rest of the call.
inline constexpr char kFileUploadTarget[] = "/fileUpload";
inline constexpr qsizetype kMaxFileUploadRequestBytes = 25 * 1024 * 1024;
inline constexpr char kCoverUrlPath[] = "/images/uploads/covers/";
inline constexpr qsizetype kMaxAvatarBytes = 2 * 1024 * 1024;
inline constexpr char kAvatarUrlPath[] = "/images/uploads/avatars/";
inline constexpr qsizetype kMaxPlanningThumbnailBytes = 2 * 1024 * 1024;
inline constexpr char kPlanningThumbnailUrlPath[] = "/images/uploads/thumbnails/";

// The answer to a GET of `path` when it starts with `urlPath`: the file of that name stored in
// `folder`, with the type its check gave, or 404 for a name the server did not give. None for
// other paths.
[[nodiscard]] std::optional<CallAnswer> storedImageAnswer(const QString &folder, const QByteArray &urlPath, const QByteArray &path);

// A signed-in author's cover; the call answers the stored file's name.
void addCoverUploadMethods(Dispatcher &dispatcher, UploadStore &uploads);
// A signed-in author's profile picture; the call answers the address it is served at, relative
// to the server's base (the profile keeps it as its avatarUrl).
void addAvatarUploadMethods(Dispatcher &dispatcher, UploadStore &uploads);
// A signed-in author's picture of a planning item; the call answers its address relative to the
// server's base, which the item keeps as its thumbnailPath. The item id names nothing on disk.
void addPlanningThumbnailUploadMethods(Dispatcher &dispatcher, UploadStore &uploads);

// An upload method M: its bytes are decoded from the call's JSON, checked and stored on a worker
// before the call's transaction; then, in the transaction, `finish` (CallContext &, const M::Args &
// without its bytes, const StoredUpload &) -> M::Result makes the answer, and the upload counts
// against the author's quota. A refused call takes its file away again.
template<typename M, typename Finish>
void addUploadMethod(Dispatcher &dispatcher, UploadStore &uploads, UploadFolder folder, qsizetype maxBytes, QString what,
                     Finish finish);

namespace detail {
template<typename Args>
struct PreparedUpload
{
    Args args;   // fileBytes emptied: the file holds them
    StoredUpload stored;
};

// A free coroutine: `arguments` lives in the dispatcher's frame of the call, which waits for it.
template<typename M>
QCoro::Task<std::any> prepareUpload(const Json *arguments, QString folder, qsizetype maxBytes, QString what)
{
    using Prepared = PreparedUpload<typename M::Args>;
    QFuture<std::pair<std::optional<Prepared>, std::exception_ptr>> checking = QtConcurrent::run([=] {
        try {
            typename M::Args args = M::decode(*arguments);
            StoredUpload stored = UploadStore::store(folder, args.fileBytes, maxBytes, what);
            args.fileBytes = QByteArray();
            return std::pair(std::optional(Prepared{std::move(args), std::move(stored)}), std::exception_ptr());
        } catch (...) {
            return std::pair(std::optional<Prepared>(), std::current_exception());
        }
    });
    auto [prepared, failed] = co_await checking;
    if (failed)
        std::rethrow_exception(failed);
    std::any result(std::move(*prepared));
    co_return result;
}
} // namespace detail

template<typename M, typename Finish>
void addUploadMethod(Dispatcher &dispatcher, UploadStore &uploads, UploadFolder folder, qsizetype maxBytes, QString what,
                     Finish finish)
{
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    dispatcher.add(
        name(M::kEndpoint), name(M::kMethod), Access::Session,
        [&uploads, folder, finish = std::move(finish)](CallContext &call, const Json &) -> Json {
            const auto &prepared = call.prepared<detail::PreparedUpload<typename M::Args>>();
            try {
                Json result = M::encodeResult(finish(call, prepared.args, prepared.stored));
                uploads.record(folder, prepared.stored, call.identity().profileId, call.now());
                return result;
            } catch (const CallFailure &) {
                // Refused: the file goes. A database that went away keeps it for the call's
                // second run, or for the removal of orphans.
                uploads.discard(folder, prepared.stored.name);
                throw;
            }
        },
        [path = uploads.folderOf(folder), maxBytes, what](const Json &arguments, const QHostAddress &) {
            return detail::prepareUpload<M>(&arguments, path, maxBytes, what);
        });
}

} // namespace brevadine::server
