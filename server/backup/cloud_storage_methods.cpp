// server/backup/cloud_storage_methods.cpp
#include "server/backup/backup_methods.h"

#include "protocol/methods.h"
#include "server/backup/backup_runner.h"
#include "server/backup/cloud_connections.h"
#include "server/dispatch/dispatcher.h"

namespace brevadine::server {

using namespace protocol;
namespace cloudStorage = protocol::methods::cloudStorage;

namespace {

constexpr qsizetype kLongestFolderName = 255;

QString folderOrRoot(const std::optional<QString> &folderId)
{
    return folderId && !folderId->trimmed().isEmpty() ? *folderId : kRootFolderId;
}

// A provider's refusal is the author's to read, as a bad request with its reason.
template<typename T>
QCoro::Task<T> told(QCoro::Task<T> task)
{
    try {
        co_return co_await std::move(task);
    } catch (const CloudFailure &failure) {
        throw CallFailure::badRequest(failure.text());
    }
}

} // namespace

void addCloudStorageMethods(Dispatcher &dispatcher, CloudConnections &connections, BackupRunner &runner)
{
    dispatcher.on<cloudStorage::listConnections>([&](CallContext &call, const cloudStorage::listConnections::Args &) {
        return RecordList<CloudStorageConnectionStatus>(connections.statuses(call.identity().profileId));
    });

    dispatcher.on<cloudStorage::startOAuth>([&](CallContext &, const cloudStorage::startOAuth::Args &args) {
        return connections.authorizationAddress(args.provider, args.redirectUri, args.state, args.codeChallenge).toString(QUrl::FullyEncoded);
    });

    dispatcher.onSteps<cloudStorage::completeOAuth>(
        [&connections](CallSteps &steps, cloudStorage::completeOAuth::Args args) -> QCoro::Task<CloudStorageConnectionStatus> {
            (void)connections.configured(args.provider);
            const Uuid authorId = steps.identity().profileId;
            CloudStorageConnectionStatus status =
                co_await told(connections.complete(authorId, args.provider, args.code, args.codeVerifier, args.redirectUri));
            co_return status;
        });

    dispatcher.on<cloudStorage::disconnect>([&](CallContext &call, const cloudStorage::disconnect::Args &args) {
        connections.remove(call.identity().profileId, args.connectionId);
        runner.reschedule();
    });

    dispatcher.onSteps<cloudStorage::listFolders>(
        [&connections](CallSteps &steps, cloudStorage::listFolders::Args args) -> QCoro::Task<RecordList<CloudStorageFolder>> {
            const CloudStorageConnection connection = co_await steps.read(
                [&](CallContext &call) { return connections.require(call.identity().profileId, args.connectionId); });
            const QString token = co_await told(connections.accessToken(connection.id));
            CloudStore &store = connections.storeFor(connection.provider);
            const std::vector<CloudStorageFolder> folders = co_await told(store.listFolders(token, folderOrRoot(args.parentFolderId)));
            co_return RecordList<CloudStorageFolder>(folders);
        });

    dispatcher.onSteps<cloudStorage::createFolder>(
        [&connections](CallSteps &steps, cloudStorage::createFolder::Args args) -> QCoro::Task<CloudStorageFolder> {
            const QString name = args.name.trimmed();
            if (name.isEmpty() || name.size() > kLongestFolderName || name.contains(u'/') || name.contains(u'\\')
                || name == u"." || name == u"..")
                throw CallFailure::badRequest(
                    QStringLiteral("A folder name is 1 to %1 characters, without slashes").arg(kLongestFolderName));
            const CloudStorageConnection connection = co_await steps.read(
                [&](CallContext &call) { return connections.require(call.identity().profileId, args.connectionId); });
            const QString token = co_await told(connections.accessToken(connection.id));
            CloudStore &store = connections.storeFor(connection.provider);
            CloudStorageFolder folder = co_await told(store.createFolder(token, folderOrRoot(args.parentFolderId), name));
            co_return folder;
        });
}

} // namespace brevadine::server
