// tests/support/fake_cloud_provider.cpp
#include "tests/support/fake_cloud_provider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace brevadine::testing {

namespace {

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Both fields are in each refusal; without a description the second is an empty string, not a
// missing one.
QByteArray errorBody(const QString &error, const QString &description = {})
{
    return json(QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("error_description"), description}});
}

// Reads the query of a web address and the form body of a token request alike, since both are
// name=value pairs joined by "&". A name given twice keeps its last value, and a "+" stays a plus
// because QUrlQuery decodes percent escapes only.
QMap<QString, QString> queryOf(const QString &text)
{
    QMap<QString, QString> items;
    for (const auto &[name, value] : QUrlQuery(text).queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

// The S256 transform of PKCE: SHA-256 of the verifier in the URL-safe base64 alphabet without
// padding, so 32 bytes become 43 characters. token() compares the result with the challenge as
// text, so padding or another alphabet would make every exchange fail.
QString s256(const QString &verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

FakeCloudProvider::FakeCloudProvider(QObject *parent) : QObject(parent)
{
    // Connected before listening, so the first connection already finds its handler. Port 0 lets
    // the system pick a free port, which the addresses in the header read back from the server;
    // several providers can therefore run side by side.
    connect(&m_server, &QTcpServer::newConnection, this, &FakeCloudProvider::onConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeCloudProvider::folderPath(const QString &folderId) const
{
    // Climbs from the folder to the root by parent ids, then lays the collected names under the
    // temporary directory: a folder "Drafts" inside "Backups" gives <disk>/Backups/Drafts, and
    // "root" gives the directory itself. An unknown id gives an empty path. The climb ends because
    // a folder is only created under a parent that already exists, and parents never change
    // afterwards.
    QString path = m_disk.path();
    QStringList names;
    for (QString id = folderId; id != u"root";) {
        const auto folder = m_folders.find(id);
        if (folder == m_folders.end())
            return {};
        names.prepend(folder->second.name);
        id = folder->second.parent;
    }
    for (const QString &name : names)
        path += u'/' + name;
    return path;
}

std::optional<QString> FakeCloudProvider::folderNamed(const QString &name) const
{
    // When several folders share the name, the one whose id sorts first as text is returned, so
    // "folder-10" comes before "folder-2".
    for (const auto &[id, folder] : m_folders)
        if (folder.name == name)
            return id;
    return std::nullopt;
}

QStringList FakeCloudProvider::fileNames(const QString &folderId) const
{
    // Read from the disk rather than from m_files, so a test sees what was really written and
    // removed.
    QStringList names = QDir(folderPath(folderId)).entryList(QDir::Files, QDir::Name);
    return names;
}

QStringList FakeCloudProvider::issuedTokens() const
{
    return m_everIssued;
}

QString FakeCloudProvider::pathOf(const QString &folderId) const
{
    QStringList names;
    // Stops at the first id that is not in the map. The root is not in it, so the root's own path
    // is the empty text and a top folder's path is just its name.
    for (QString id = folderId; m_folders.contains(id); id = m_folders.at(id).parent)
        names.prepend(m_folders.at(id).name);
    return names.join(QStringLiteral(" / "));
}

void FakeCloudProvider::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // One buffer for each connection, shared with the handler below, because a request can
        // arrive in several pieces. Each arrival adds to it and tries to read the request again
        // from its start, until head and body are complete.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            const QUrl target(QString::fromLatin1(first.value(1)));
            request.path = target.path();
            // The query is taken still encoded and decoded only after it is split, so a %26 or %3D
            // inside a value does not break it into further items.
            request.query = queryOf(target.query(QUrl::FullyEncoded));
            // Header names are stored in lower case, so lookups must use lower case too. Only the
            // first colon divides name from value, and trimming also removes the carriage return
            // that splitting at the line feed leaves behind.
            for (qsizetype i = 1; i < lines.size(); ++i)
                if (const qsizetype colon = lines[i].indexOf(':'); colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            const qsizetype length = request.headers.value("content-length").toLongLong();
            // The 4 is the blank line that ends the head. With the head ending at 120 and a
            // content length of 50, nothing is answered before 174 bytes are there. Without the
            // header the length reads as 0 and the body is empty.
            if (buffer->size() < end + 4 + length)
                return;
            request.body = buffer->mid(end + 4, length);
            // Emptied before answering, so bytes that arrive later are not taken together with
            // this request and answered a second time.
            buffer->clear();
            const Answer reply = answer(request);
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\nConnection: close\r\nContent-Type: "
                              + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
            if (!reply.location.isEmpty())
                head += "Location: " + reply.location + "\r\n";
            socket->write(head + "\r\n" + reply.body);
            // The socket closes only after the written answer has gone out; its disconnected
            // signal then deletes it.
            socket->disconnectFromHost();
        });
    }
}

FakeCloudProvider::Answer FakeCloudProvider::answer(const Request &request)
{
    if (request.path == u"/authorize")
        return authorize(request);
    if (request.path == u"/token")
        return token(request);
    if (request.path.startsWith(u"/storage/"))
        return storage(request);
    return Answer{.status = 404, .body = errorBody(QStringLiteral("not_found"))};
}

FakeCloudProvider::Answer FakeCloudProvider::authorize(const Request &request)
{
    const QString redirect = request.query.value(QStringLiteral("redirect_uri"));
    // A wrong request is answered 400 here and not sent back to the redirect address, so the
    // waiting application gets no callback from it.
    if (request.query.value(QStringLiteral("client_id")) != QLatin1String(kClientId) || redirect.isEmpty()
        || request.query.value(QStringLiteral("code_challenge_method")) != u"S256"
        || request.query.value(QStringLiteral("response_type")) != u"code")
        return Answer{.status = 400, .body = errorBody(QStringLiteral("invalid_request"))};
    const QString code = QStringLiteral("code-%1").arg(++m_serial);
    // Stored whatever the consent, though only Grant and ForgeState hand the code out. The
    // challenge and the redirect address are kept with it because token() has to compare both with
    // what the exchange sends.
    m_codes[code] = Grant{request.query.value(QStringLiteral("code_challenge")), redirect};
    QUrlQuery back;
    const QString state = request.query.value(QStringLiteral("state"));
    switch (m_consent) {
    case Consent::Grant: back.addQueryItem(QStringLiteral("code"), code); back.addQueryItem(QStringLiteral("state"), state); break;
    case Consent::Deny: back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied")); back.addQueryItem(QStringLiteral("state"), state); break;
    // The code here is one that token() would accept, so the state is the only thing wrong with
    // this callback.
    case Consent::ForgeState: back.addQueryItem(QStringLiteral("code"), code); back.addQueryItem(QStringLiteral("state"), QStringLiteral("forged")); break;
    case Consent::NoCode: back.addQueryItem(QStringLiteral("state"), state); break;
    // Differs from NoCode in that the code parameter is present but has no value.
    case Consent::EmptyCode: back.addQueryItem(QStringLiteral("code"), QString()); back.addQueryItem(QStringLiteral("state"), state); break;
    }
    // The answer is added after a "?", so the redirect address is expected to carry no query of
    // its own.
    return Answer{.status = 302, .body = {}, .contentType = "text/plain", .location = (redirect + u'?' + back.toString(QUrl::FullyEncoded)).toUtf8()};
}

FakeCloudProvider::Answer FakeCloudProvider::token(const Request &request)
{
    const QMap<QString, QString> form = queryOf(QString::fromUtf8(request.body));
    // Each refusal is also noted in m_tokenErrors, so a test can tell the reasons apart although
    // the status and the error name are the same for all.
    const auto refuse = [this](const QString &why) {
        m_tokenErrors << why;
        return Answer{.status = 400, .body = errorBody(QStringLiteral("invalid_grant"), why)};
    };
    if (request.method != "POST" || form.value(QStringLiteral("client_id")) != QLatin1String(kClientId))
        return refuse(QStringLiteral("wrong client"));
    const QString grant = form.value(QStringLiteral("grant_type"));
    if (grant == u"authorization_code") {
        const auto issued = m_codes.find(form.value(QStringLiteral("code")));
        if (issued == m_codes.end())
            return refuse(QStringLiteral("unknown code"));
        // Copied because erasing the entry ends the iterator's validity. The code is spent before
        // the checks below, so an exchange with a wrong verifier uses it up as well.
        const Grant granted = issued->second;
        m_codes.erase(issued);   // a code is good once
        if (s256(form.value(QStringLiteral("code_verifier"))) != granted.challenge)
            return refuse(QStringLiteral("verifier does not match the challenge"));
        if (form.value(QStringLiteral("redirect_uri")) != granted.redirectUri)
            return refuse(QStringLiteral("redirect address differs"));
    } else if (grant == u"refresh_token") {
        if (m_refresh.erase(form.value(QStringLiteral("refresh_token"))) == 0)   // rotated: each is good once
            return refuse(QStringLiteral("unknown refresh token"));
        // Reached only after a known refresh token was consumed, so refused refreshes are not
        // counted.
        ++m_refreshes;
    } else {
        return refuse(QStringLiteral("unsupported grant"));
    }
    // One serial numbers codes, tokens, folders and files, so no number is used twice. On a new
    // provider the first sign-in gives code-1, access-2-secret and refresh-3-secret.
    const QString access = QStringLiteral("access-%1-secret").arg(++m_serial);
    const QString refresh = QStringLiteral("refresh-%1-secret").arg(++m_serial);
    // Added beside the earlier access tokens, which go on working after a refresh. The lifetime in
    // the answer is not enforced; only expireAccessTokens() ends them.
    m_access.insert(access);
    m_refresh.insert(refresh);
    m_everIssued << access << refresh;
    return Answer{.body = json(QJsonObject{{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), refresh},
                                           {QStringLiteral("expires_in"), 3600}, {QStringLiteral("token_type"), QStringLiteral("Bearer")}})};
}

FakeCloudProvider::Answer FakeCloudProvider::storage(const Request &request)
{
    // Checked before any path is looked at, so every storage call answers 401 once the access
    // tokens have been expired. The 7 below is the length of "Bearer ".
    const QByteArray bearer = request.headers.value("authorization");
    if (!bearer.startsWith("Bearer ") || !m_access.contains(QString::fromLatin1(bearer.mid(7))))
        return Answer{.status = 401, .body = errorBody(QStringLiteral("invalid token"))};
    const QString what = request.path.mid(QStringLiteral("/storage").size());
    const auto folderJson = [this](const QString &id) {
        return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), m_folders.at(id).name}, {QStringLiteral("path"), pathOf(id)}};
    };
    // The root counts as known without being in m_folders. folderJson() must therefore not be
    // given "root", for which at() would throw.
    const auto knownFolder = [this](const QString &id) { return id == u"root" || m_folders.contains(id); };
    if (what == u"/account" && request.method == "GET")
        return Answer{.body = json(QJsonObject{{QStringLiteral("label"), QLatin1String(kAccountLabel)}})};
    if (what == u"/folders" && request.method == "GET") {
        const QString parent = request.query.value(QStringLiteral("parent"));
        if (!knownFolder(parent))
            return Answer{.status = 404, .body = errorBody(QStringLiteral("no such folder"))};
        QJsonArray folders;
        // Direct children only; a deeper folder appears when its own parent is listed.
        for (const auto &[id, folder] : m_folders)
            if (folder.parent == parent)
                folders.append(folderJson(id));
        return Answer{.body = json(QJsonObject{{QStringLiteral("folders"), folders}})};
    }
    if (what == u"/folders" && request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString parent = body.value(QStringLiteral("parent")).toString();
        const QString name = body.value(QStringLiteral("name")).toString();
        if (!knownFolder(parent) || name.isEmpty())
            return Answer{.status = 400, .body = errorBody(QStringLiteral("bad folder"))};
        const QString id = QStringLiteral("folder-%1").arg(++m_serial);
        // Recorded before the directory is made, because folderPath() finds the new folder's name
        // and parent in this map.
        m_folders[id] = Folder{name, parent};
        QDir().mkpath(folderPath(id));
        return Answer{.body = json(folderJson(id))};
    }
    if (what == u"/files" && request.method == "GET") {
        const QString folder = request.query.value(QStringLiteral("folder"));
        if (!knownFolder(folder))
            return Answer{.status = 404, .body = errorBody(QStringLiteral("no such folder"))};
        QJsonArray files;
        // The map holds no folder id, so a file belongs to a folder when its directory on disk is
        // the same. The "/x" stands for any file name: absolutePath() drops it again and leaves
        // the folder, in the same form as the file's side.
        for (const auto &[id, path] : m_files)
            if (QFileInfo(path).absolutePath() == QFileInfo(folderPath(folder) + QStringLiteral("/x")).absolutePath())
                files.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), QFileInfo(path).fileName()}});
        return Answer{.body = json(QJsonObject{{QStringLiteral("files"), files}})};
    }
    if (what == u"/files" && request.method == "POST") {
        const QString folder = request.query.value(QStringLiteral("folder"));
        const QString name = request.query.value(QStringLiteral("name"));
        if (!knownFolder(folder) || name.isEmpty() || name.contains(u'/'))
            return Answer{.status = 400, .body = errorBody(QStringLiteral("bad file"))};
        // Tested before anything is written, so an upload made to fail leaves neither a file nor
        // an id behind.
        if (!m_failingSuffix.isEmpty() && name.endsWith(m_failingSuffix))
            return Answer{.status = 500, .body = errorBody(QStringLiteral("storage is full"))};
        const QString path = folderPath(folder) + u'/' + name;
        QDir().mkpath(folderPath(folder));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(request.body) != request.body.size())
            return Answer{.status = 500, .body = errorBody(QStringLiteral("cannot write"))};
        QString id;
        // An upload to a path already known replaces the content and keeps the id; only a new path
        // takes a number. Sending the same name to the same folder twice thus leaves one entry in
        // the listing.
        for (const auto &[known, knownPath] : m_files)
            if (knownPath == path)
                id = known;
        if (id.isEmpty())
            id = QStringLiteral("file-%1").arg(++m_serial);
        m_files[id] = path;
        return Answer{.body = json(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}})};
    }
    if (what.startsWith(u"/files/") && request.method == "DELETE") {
        // The 7 is the length of "/files/"; what follows is the id, decoded because a client may
        // escape it in the path.
        const auto file = m_files.find(QUrl::fromPercentEncoding(what.mid(7).toUtf8()));
        if (file == m_files.end())
            return Answer{.status = 404, .body = errorBody(QStringLiteral("no such file"))};
        // The file and its entry go together, so fileNames(), which reads the disk, and the
        // listing, which reads the map, stay in agreement.
        QFile::remove(file->second);
        m_files.erase(file);
        return Answer{.status = 204, .body = {}};
    }
    return Answer{.status = 404, .body = errorBody(QStringLiteral("not_found"))};
}

} // namespace brevadine::testing
