// server/manuscript/prose_cover_methods.cpp: "coverComposition.saveProseCover", a prose book's
// print-cover design saved with the PNG pictures of its front and back in one call. The pictures
// are checked and stored on a worker before the call's transaction (as uploads are) and become
// the book's cover paths; a null design clears all three.
#include "server/manuscript/manuscript_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/call_failure.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/save_stamp.h"
#include "server/manuscript/access.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/uploads/upload_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <cmath>

namespace brevadine::server {

using namespace protocol;
namespace coverComposition = protocol::methods::coverComposition;

namespace {

using Save = coverComposition::saveProseCover;

// What the worker hands to the transaction. Both pictures are set when a design is saved, because
// checkDesign insists on both, and both are empty when the design is removed.
struct PreparedCover
{
    std::optional<StoredUpload> front;
    std::optional<StoredUpload> back;
};

// Off the transaction, on a worker: both pictures checked and written, or neither kept.
PreparedCover storePictures(const QString &folder, const Save::Args &args)
{
    PreparedCover prepared;
    const auto storeOne = [&](const std::optional<QByteArray> &bytes, const QString &what) -> std::optional<StoredUpload> {
        if (!bytes)
            return std::nullopt;
        StoredUpload stored = UploadStore::store(folder, *bytes, kMaxProseCoverPictureBytes, what);
        // The type is known only from the stored result, so the file already exists when it turns
        // out not to be a PNG and has to be deleted before refusing.
        if (stored.type != "image/png") {
            QFile::remove(folder + u'/' + stored.name);
            throw CallFailure::badRequest(what + QStringLiteral(" must be a PNG picture"));
        }
        return stored;
    };
    // Outside the try block because a failure here leaves nothing else to undo: storeOne removes
    // its own file when the type is wrong.
    prepared.front = storeOne(args.frontPng, QStringLiteral("The front cover picture"));
    try {
        prepared.back = storeOne(args.backPng, QStringLiteral("The back cover picture"));
    } catch (...) {
        // The front picture was already written when the back one failed. Without this its file
        // would stay in the folder with no book naming it.
        if (prepared.front)
            QFile::remove(folder + u'/' + prepared.front->name);
        throw;
    }
    return prepared;
}

// Folder and arguments are taken by value and moved into the worker's closure, so neither the
// coroutine nor the worker depends on the caller's objects while the pictures are being written.
QCoro::Task<PreparedCover> preparePictures(QString folder, Save::Args args)
{
    // Exceptions travel as a value beside the result. Qt's futures wrap foreign exception types,
    // so a CallFailure thrown on the worker would otherwise not arrive as one; rethrown below, it
    // keeps its type and message.
    QFuture<std::pair<PreparedCover, std::exception_ptr>> checking = QtConcurrent::run([folder, args = std::move(args)] {
        try {
            return std::pair(storePictures(folder, args), std::exception_ptr());
        } catch (...) {
            return std::pair(PreparedCover{}, std::current_exception());
        }
    });
    auto [prepared, failed] = co_await checking;
    if (failed)
        std::rethrow_exception(failed);
    co_return prepared;
}

void checkDesign(const Save::Args &args)
{
    // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would pass as a
    // size. The trim size is checked even when the design is being removed.
    if (!std::isfinite(args.trimWidthPt) || !std::isfinite(args.trimHeightPt) || args.trimWidthPt <= 0 || args.trimHeightPt <= 0)
        throw CallFailure::badRequest(QStringLiteral("The trim size must be above 0"));
    if (!args.printCoverJson)
        return;
    QJsonParseError error;
    const QJsonDocument design = QJsonDocument::fromJson(args.printCoverJson->toUtf8(), &error);
    // Valid JSON is not enough: an array such as [1, 2] parses without error but is refused, since
    // the design must be an object.
    if (error.error != QJsonParseError::NoError || !design.isObject())
        throw CallFailure::badRequest(QStringLiteral("The print-cover design must be a JSON object"));
    // The transaction below dereferences both pictures without testing them and depends on this
    // check.
    if (!args.frontPng || !args.backPng)
        throw CallFailure::badRequest(QStringLiteral("A print-cover design needs its front and back pictures"));
}

} // namespace

void addProseCoverMethods(Dispatcher &dispatcher, RecordStore &records, UploadStore &uploads)
{
    const QString folder = uploads.folderOf(UploadFolder::Covers);
    dispatcher.onPrepared<Save>(
        [folder](const Save::Args &args, const QHostAddress &) -> QCoro::Task<PreparedCover> {
            // Runs before any picture is stored, so a malformed design costs no file writes.
            checkDesign(args);
            if (!args.printCoverJson)
                co_return PreparedCover{};   // a removal stores no picture, whatever was sent
            co_return co_await preparePictures(folder, args);
        },
        [&records, &uploads](CallContext &call, const Save::Args &args) {
            const PreparedCover &prepared = call.prepared<PreparedCover>();
            // The files were written before the transaction began, so undoing the transaction
            // would not remove them. A refused save has to discard them itself; after a removal
            // there are none and the loop does nothing.
            const auto discardPictures = [&] {
                for (const std::optional<StoredUpload> &picture : {prepared.front, prepared.back})
                    if (picture)
                        uploads.discard(UploadFolder::Covers, picture->name);
            };
            try {
                Book book = requireRecord<Book>(records, call, args.bookId, Act::Write);
                // The client sends the stamp its cover was opened with. Any save in between has
                // moved the stored stamp, so the two differ and the later writer is refused
                // instead of overwriting the other's work.
                if (args.expectedUpdatedAt != book.updatedAt)
                    throw CallFailure(409, QByteArrayLiteral("This book was changed elsewhere since its cover was opened"));
                if (args.printCoverJson) {
                    // The files become known uploads only here, once access and stamp have been
                    // accepted, under the profile of the caller who sent them.
                    uploads.record(UploadFolder::Covers, *prepared.front, call.identity().profileId, call.now());
                    uploads.record(UploadFolder::Covers, *prepared.back, call.identity().profileId, call.now());
                    book.printCoverJson = args.printCoverJson;
                    book.frontCoverPath = prepared.front->name;
                    book.backCoverPath = prepared.back->name;
                } else {
                    book.printCoverJson = std::nullopt;
                    book.frontCoverPath = std::nullopt;
                    book.backCoverPath = std::nullopt;
                }
                // The new stamp is derived from the old one as well as the clock. It goes back in
                // the answer, and the client needs it as the expected stamp of its next save.
                book.updatedAt = nextStamp(book.updatedAt, call.now());
                const RecordPlace place = *records.placeOf(book.id);
                storeBook(records, book, place);
                if (place.projectId)
                    call.projectChanged(*place.projectId, QStringLiteral("book"), book.id);
                return withTree(records, book);
            } catch (const CallFailure &) {
                // Covers refusals from any step above, such as missing access or a stale stamp.
                // The failure is then passed on unchanged so the caller still gets its reason.
                discardPictures();
                throw;
            }
        });
}

} // namespace brevadine::server
