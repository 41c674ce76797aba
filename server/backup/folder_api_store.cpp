// server/backup/folder_api_store.cpp
#include "server/backup/folder_api_store.h"

#include "common/json_text.h"

#include <QUrlQuery>

namespace brevadine::server {

namespace {

using common::Json;

constexpr int kMaxDepth = 16;

QString textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// 2xx gives the body as JSON (an empty object for none); anything else fails with the reason.
Json answerOf(const CloudReply &reply)
{
    if (reply.status == 401 || reply.status == 403)
        throw CloudFailure(QStringLiteral("The storage provider refused the account's sign-in (status %1)").arg(reply.status));
    if (reply.status < 200 || reply.status > 299) {
        QString reason;
        try {
            const Json json = common::parseJson(reply.body, kMaxDepth);
            if (json.is_object())
                reason = textAt(json, "error").simplified().left(200);
        } catch (const std::exception &) {
        }
        throw CloudFailure(QStringLiteral("The storage provider answered with status %1").arg(reply.status)
                           + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    }
    if (reply.body.trimmed().isEmpty())
        return Json::object();
    try {
        Json json = common::parseJson(reply.body, kMaxDepth);
        if (json.is_object())
            return json;
    } catch (const std::exception &) {
    }
    throw CloudFailure(QStringLiteral("The storage provider's answer is not JSON"));
}

protocol::CloudStorageFolder folderOf(const Json &entry)
{
    protocol::CloudStorageFolder folder{.id = textAt(entry, "id"), .name = textAt(entry, "name")};
    if (const QString path = textAt(entry, "path"); !path.isEmpty())
        folder.path = path;
    folder.hasChildren = entry.value("hasChildren", false);
    if (folder.id.isEmpty())
        throw CloudFailure(QStringLiteral("The storage provider listed a folder without an id"));
    return folder;
}

const Json &listAt(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array())
        throw CloudFailure(QStringLiteral("The storage provider's answer holds no list of %1").arg(QLatin1String(key)));
    return *it;
}

} // namespace

QUrl FolderApiStore::address(const QString &path, const QList<std::pair<QString, QString>> &query) const
{
    QString root = m_root;
    while (root.endsWith(u'/'))
        root.chop(1);
    QUrl url(root + path);
    if (!query.isEmpty()) {
        QUrlQuery items;
        for (const auto &[name, value] : query)
            items.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(items);
    }
    return url;
}

QCoro::Task<QString> FolderApiStore::accountLabel(QString accessToken)
{
    const CloudRequest request{.url = address(QStringLiteral("/account")), .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    co_return textAt(answerOf(reply), "label");
}

QCoro::Task<std::vector<protocol::CloudStorageFolder>> FolderApiStore::listFolders(QString accessToken, QString parentId)
{
    const CloudRequest request{.url = address(QStringLiteral("/folders"), {{QStringLiteral("parent"), parentId}}), .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    std::vector<protocol::CloudStorageFolder> folders;
    const Json json = answerOf(reply);   // named: the loop below reads into it
    for (const Json &entry : listAt(json, "folders"))
        if (entry.is_object())
            folders.push_back(folderOf(entry));
    co_return folders;
}

QCoro::Task<protocol::CloudStorageFolder> FolderApiStore::createFolder(QString accessToken, QString parentId, QString name)
{
    Json body = Json::object();
    body["parent"] = parentId.toStdString();
    body["name"] = name.toStdString();
    const CloudRequest request{.verb = "POST", .url = address(QStringLiteral("/folders")),
                               .body = QByteArray::fromStdString(common::writeJson(body)), .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    co_return folderOf(answerOf(reply));
}

QCoro::Task<StoredFile> FolderApiStore::upload(QString accessToken, QString folderId, QString name, QByteArray bytes)
{
    const CloudRequest request{.verb = "POST",
                               .url = address(QStringLiteral("/files"), {{QStringLiteral("folder"), folderId}, {QStringLiteral("name"), name}}),
                               .body = bytes, .contentType = "application/octet-stream", .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    const Json json = answerOf(reply);
    co_return StoredFile{.id = textAt(json, "id"), .name = textAt(json, "name")};
}

QCoro::Task<std::vector<StoredFile>> FolderApiStore::listFiles(QString accessToken, QString folderId)
{
    const CloudRequest request{.url = address(QStringLiteral("/files"), {{QStringLiteral("folder"), folderId}}), .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    std::vector<StoredFile> files;
    const Json json = answerOf(reply);
    for (const Json &entry : listAt(json, "files"))
        if (entry.is_object())
            files.push_back(StoredFile{.id = textAt(entry, "id"), .name = textAt(entry, "name")});
    co_return files;
}

QCoro::Task<> FolderApiStore::remove(QString accessToken, QString fileId)
{
    const CloudRequest request{.verb = "DELETE", .url = address(QStringLiteral("/files/") + QString::fromLatin1(QUrl::toPercentEncoding(fileId))),
                               .bearer = accessToken};
    const CloudReply reply = co_await m_http.send(request);
    (void)answerOf(reply);
}

} // namespace brevadine::server
