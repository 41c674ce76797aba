// server/backup/folder_api_store.h: the storage adapter of a plain folder interface over HTTP and
// JSON ("/account", "/folders", "/files" under the provider's storage address, bearer tokens):
// the one the tests' provider speaks and a self-hosted store can offer.
#pragma once

#include "server/backup/cloud_http.h"
#include "server/backup/cloud_store.h"

namespace brevadine::server {

class FolderApiStore : public CloudStore
{
public:
    FolderApiStore(CloudHttp &http, QString storageUrl) : m_http(http), m_root(std::move(storageUrl)) {}

    QCoro::Task<QString> accountLabel(QString accessToken) override;
    QCoro::Task<std::vector<protocol::CloudStorageFolder>> listFolders(QString accessToken, QString parentId) override;
    QCoro::Task<protocol::CloudStorageFolder> createFolder(QString accessToken, QString parentId, QString name) override;
    QCoro::Task<StoredFile> upload(QString accessToken, QString folderId, QString name, QByteArray bytes) override;
    QCoro::Task<std::vector<StoredFile>> listFiles(QString accessToken, QString folderId) override;
    QCoro::Task<> remove(QString accessToken, QString fileId) override;

private:
    [[nodiscard]] QUrl address(const QString &path, const QList<std::pair<QString, QString>> &query = {}) const;

    CloudHttp &m_http;
    QString m_root;
};

} // namespace brevadine::server
