// server/backup/cloud_store.h: what backups need of a storage account, one interface whatever the
// provider: folders to list and create, files to write, list and delete. Each provider's own
// storage interface is an adapter behind it; every call carries a fresh access token.
#pragma once

#include "protocol/records.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace brevadine::server {

// The root of every account, by one id that the application and the schedules may name.
inline const QString kRootFolderId = QStringLiteral("root");

struct StoredFile
{
    QString id;
    QString name;
};

class CloudStore
{
public:
    virtual ~CloudStore() = default;
    // CloudFailure for anything the provider refuses or does not answer.
    virtual QCoro::Task<QString> accountLabel(QString accessToken) = 0;
    virtual QCoro::Task<std::vector<protocol::CloudStorageFolder>> listFolders(QString accessToken, QString parentId) = 0;
    virtual QCoro::Task<protocol::CloudStorageFolder> createFolder(QString accessToken, QString parentId, QString name) = 0;
    virtual QCoro::Task<StoredFile> upload(QString accessToken, QString folderId, QString name, QByteArray bytes) = 0;
    virtual QCoro::Task<std::vector<StoredFile>> listFiles(QString accessToken, QString folderId) = 0;
    virtual QCoro::Task<> remove(QString accessToken, QString fileId) = 0;
};

} // namespace brevadine::server
