// bench/load_server.h: what the server benchmarks load the local server with: a server of its own
// on SQLite or PostgreSQL, its authors signed in, a blocking keep-alive connection per client
// thread, and the calls of a working author.
#pragma once

#include "common/json_text.h"
#include "protocol/auth/email_sign_in.h"
#include "protocol/auth/session_manager.h"
#include "protocol/client/client.h"
#include "server/local_server.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "tests/protocol/client/memory_session_store.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/server/first_chapter.h"

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace brevadine::bench {

using protocol::Json;
using protocol::testing::finish;
using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// `work` on a thread of its own while the server's event loop runs here.
template<typename F>
void besideTheServer(F work)
{
    // The loop lives on the calling thread and is built before the worker, so it already exists
    // whenever the worker posts to it. `work` needs a thread of its own because a blocking read
    // here would stop the event loop that has to produce the answer.
    QEventLoop loop;
    std::thread thread([&] {
        work();
        // Queued, so the quit runs inside exec() on the loop's own thread. If `work` ends before
        // exec() begins, the event waits in the queue and still ends the loop; a direct quit() at
        // that moment would be lost.
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The quit is posted as the worker's last step, so this waits only for its tail. Without the
    // join, destroying a joinable std::thread would terminate the program.
    thread.join();
}

// A PostgreSQL database of its own on the server `admin` names (else BREVADINE_TEST_POSTGRESQL_URL),
// dropped again at the end; or SQLite (an empty URL).
class Store
{
public:
    explicit Store(bool postgres, const QString &admin = {})
    {
        if (!postgres)
            return;
        m_admin = QUrl(admin.isEmpty() ? qEnvironmentVariable("BREVADINE_TEST_POSTGRESQL_URL") : admin);
        // Id128 gives 32 hex digits without braces or dashes, so the name can stand unquoted in
        // the SQL. With its 16-character prefix it is 48 long, under PostgreSQL's limit of 63
        // bytes.
        m_name = QStringLiteral("brevadine_bench_") + QUuid::createUuid().toString(QUuid::Id128);
        if (!adminRun(QStringLiteral("CREATE DATABASE %1").arg(m_name)))
            return;
        // Only the path changes: host, port, user and password stay those of the admin URL, so a
        // path of /postgres becomes a slash and the new name. m_url is set only once the database
        // exists, which is what the destructor goes by.
        QUrl url = m_admin;
        url.setPath(u'/' + m_name);
        m_url = url.toString();
    }
    ~Store()
    {
        // FORCE ends connections still open on the database; without it PostgreSQL refuses the
        // drop while any remain.
        if (!m_url.isEmpty())
            adminRun(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    }
    [[nodiscard]] const QString &url() const { return m_url; }

private:
    bool adminRun(const QString &statement)
    {
        // A fresh name for each statement, since Qt keeps connections in a registry by name and
        // adding a name again replaces the one registered.
        const QString connection = QStringLiteral("bench-store-") + QUuid::createUuid().toString(QUuid::Id128);
        bool done = false;
        {
            // The handle and its query must be gone before removeDatabase() below, or Qt warns
            // that the connection is still in use; the inner braces see to that.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
            db.setHostName(m_admin.host());
            db.setPort(m_admin.port(5432));
            // The URL's path starts with a slash that is not part of the database's name:
            // /postgres gives postgres.
            db.setDatabaseName(m_admin.path().mid(1));
            db.setUserName(m_admin.userName());
            db.setPassword(m_admin.password());
            // The statement runs only when the connection opened, so false stands for either
            // failure.
            done = db.open() && QSqlQuery(db).exec(statement);
        }
        QSqlDatabase::removeDatabase(connection);
        return done;
    }

    QUrl m_admin;
    QString m_name;
    QString m_url;
};

// What a client thread needs to build its calls without a protocol::Client: plain values, copied
// freely. mixedCall takes a remainder by the size of sceneIds, so that list must not be empty.
struct Session
{
    // The whole header value, "Bearer " included, ready to hand to Connection::call.
    QByteArray authorization;
    protocol::AuthorProfile profile;
    protocol::Uuid projectId;
    protocol::Uuid draftId;
    std::vector<protocol::Uuid> sceneIds;
};

// A server of its own and the sessions that load it.
struct Server
{
    // `configure` sets what a benchmark needs besides (a cloud provider, say).
    // `postgresAdmin`: the PostgreSQL server to make the database on, else the environment's.
    explicit Server(bool postgres, const std::function<void(server::ServerOptions &)> &configure = {},
                    const QString &postgresAdmin = {})
        : store(postgres, postgresAdmin)
    {
        server::ServerOptions options;
        options.dataDir = folder.path();
        options.databaseUrl = store.url();
        options.passwordIterations = 1000;
        options.logToStderr = false;
        options.logLevel = server::LogLevel::Info;   // the codes are read from the log
        // Runs after the defaults and before the server is built, so it can override any of them.
        // author() depends on the log settings, since it reads its code from there.
        if (configure)
            configure(options);
        server = std::make_unique<server::LocalServer>(options);
        server->start();
    }

    QString codeFromLog(const QString &email) const
    {
        QFile log(server->logPath());
        log.open(QIODevice::ReadOnly);
        const QRegularExpression pattern(QStringLiteral("code for %1 is (\\w+)").arg(QRegularExpression::escape(email)));
        QString code;
        // The last match wins: when several codes were logged for one address, the newest is
        // returned. With no match the result is empty.
        for (auto it = pattern.globalMatch(QString::fromUtf8(log.readAll())); it.hasNext();)
            code = it.next().captured(1);
        return code;
    }

    // A new author, signed in, with a project and a book of one chapter of four scenes.
    Session author(int number)
    {
        protocol::Client client(server->baseUrl());
        protocol::testing::MemorySessionStore sessionStore;
        protocol::SessionManager sessions(sessionStore);
        sessions.attach(client);
        // `number` makes the address, so each call on one server needs a different one;
        // sharedDraft takes 0.
        const QString email = QStringLiteral("load%1@example.org").arg(number);
        protocol::EmailSignIn flow(client, sessions);
        finish(flow.startRegistration(email));
        // The code is looked up only after startRegistration has finished, as it is the server's
        // handling of that request that logs it.
        finish(flow.verifyRegistrationCode(codeFromLog(email)));
        finish(flow.finishRegistration(QStringLiteral("correct horse battery")));
        Session session;
        session.authorization = (QStringLiteral("Bearer ") + sessions.session()->token).toUtf8();
        session.profile = *finish(client.author.getAuthorProfile(sessions.session()->authUserId));
        const protocol::NewProjectRequest newProject{.authorProfile = session.profile, .name = QStringLiteral("Load")};
        const protocol::Project project = finish(client.projects.createProject(newProject));
        const protocol::Book book = finish(client.projects.createBook(protocol::NewBookRequest{.project = project, .title = QStringLiteral("One")}));
        session.projectId = project.id;
        session.draftId = book.drafts->front().id;
        const protocol::Chapter chapter = server::testing::addFirstChapter(client, session.draftId);
        session.sceneIds.push_back(chapter.scenes->front().id);
        // With the scene the first chapter came with, these three make four.
        for (int i = 0; i < 3; ++i) {
            const protocol::NewSceneRequest newScene{.chapterId = chapter.id, .name = QStringLiteral("Scene")};
            session.sceneIds.push_back(finish(client.projects.createScene(newScene))->id);
        }
        return session;
    }

    // `count` sessions of one author whose draft holds `chapters` chapters of four scenes.
    std::vector<Session> sharedDraft(int count, int chapters)
    {
        Session first = author(0);
        const QString email = QStringLiteral("load0@example.org");
        server::RecordStore &records = server->records();
        // The chapters are written straight to the records in one transaction instead of through a
        // request for each, which keeps building a large draft cheap.
        server->database().transaction([&] {
            const protocol::Draft draft = *records.find<protocol::Draft>(first.draftId);
            const server::RecordPlace draftPlace = *records.placeOf(draft.id);
            const protocol::Timestamp now = protocol::Timestamp::now();
            // Starts at 1 because author(0) already made the first chapter: for 10 chapters this
            // adds 9, and sceneIds grows from 4 to 40.
            for (int c = 1; c < chapters; ++c) {
                const protocol::Chapter chapter = server::createChapterIn(records, draft, draftPlace, QStringLiteral("Chapter"),
                                                                          std::nullopt, false, now);
                const server::RecordPlace chapterPlace = server::placeBelow(draftPlace, chapter.id, c);
                for (int s = 0; s < 4; ++s)
                    first.sceneIds.push_back(
                        server::createSceneIn(records, chapter, chapterPlace, QStringLiteral("Scene"), std::nullopt, now).id);
            }
        });
        std::vector<Session> sessions{first};
        for (int i = 1; i < count; ++i) {
            protocol::Client client(server->baseUrl());
            protocol::testing::MemorySessionStore sessionStore;
            protocol::SessionManager manager(sessionStore);
            manager.attach(client);
            protocol::EmailSignIn flow(client, manager);
            // Address and password must be those author(0) registered. Each login gets a token of
            // its own, while the ids are copied from the first session.
            finish(flow.login(email, QStringLiteral("correct horse battery")));
            Session session = first;
            session.authorization = (QStringLiteral("Bearer ") + manager.session()->token).toUtf8();
            sessions.push_back(session);
        }
        return sessions;
    }

    // The order of these three matters. The constructor reads the folder's path and the store's
    // URL for the options, and destruction runs backwards: the server goes first, then its
    // database is dropped, then the folder is removed.
    QTemporaryDir folder;
    Store store;
    std::unique_ptr<server::LocalServer> server;
};

// One keep-alive connection, blocking: a request out, its whole answer in.
class Connection
{
public:
    explicit Connection(quint16 port)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Sends small requests at once; otherwise the kernel may hold back a small segment until
        // earlier data is acknowledged, and that wait would count as latency.
        const int one = 1;
        ::setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        m_open = ::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(m_socket); }
    // The destructor closes the descriptor, so a copy would close it twice.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // The answer's status; 0 when the connection failed. An empty `authorization` sends none,
    // as a caller who has not signed in.
    int call(const QByteArray &endpoint, const QByteArray &authorization, const QByteArray &body)
    {
        if (!m_open)
            return 0;
        const QByteArray header = authorization.isEmpty() ? QByteArray() : "Authorization: " + authorization + "\r\n";
        const QByteArray request = "POST /" + endpoint + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                                   + header + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        // send() may take only part of the request, so it goes on from the first unsent byte.
        // MSG_NOSIGNAL turns a connection closed by the server into an error return instead of a
        // SIGPIPE that ends the process.
        for (qsizetype sent = 0; sent < request.size();) {
            const ssize_t n = ::send(m_socket, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return 0;
            sent += n;
        }
        qsizetype headEnd = -1;
        while ((headEnd = m_buffer.indexOf("\r\n\r\n")) < 0)
            if (!receive())
                return 0;
        const QByteArray head = m_buffer.left(headEnd);
        // In "HTTP/1.1 200 OK" the status begins at offset 9 and has three digits.
        const int status = head.mid(9, 3).toInt();
        qsizetype length = 0;
        // Header names ignore case, hence the lowering; 15 is the length of "content-length:", and
        // trimmed() drops the carriage return left by the split. Without this header the body is
        // taken as empty.
        for (const QByteArray &line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line's "\r\n\r\n": a head of 120 bytes with a length of 50 waits for
        // 174 bytes.
        while (m_buffer.size() < headEnd + 4 + length)
            if (!receive())
                return 0;
        // Set only when the whole answer is in, so after a return of 0 answer() still holds the
        // previous one.
        m_answer = m_buffer.mid(headEnd + 4, length);
        // Drops just this answer; the buffer carries over between calls, and the next one must
        // begin at its own status line.
        m_buffer.remove(0, headEnd + 4 + length);
        return status;
    }
    // The body of the last answer.
    [[nodiscard]] const QByteArray &answer() const { return m_answer; }

private:
    bool receive()
    {
        char chunk[65536];
        const ssize_t n = ::recv(m_socket, chunk, sizeof chunk, 0);
        // 0 means the server closed the connection, a negative value an error.
        if (n <= 0)
            return false;
        m_buffer.append(chunk, n);
        return true;
    }

    int m_socket = -1;
    bool m_open = false;
    QByteArray m_buffer;
    QByteArray m_answer;
};

struct Call
{
    QByteArray endpoint;
    QByteArray body;
};

// `arguments` is taken by value, so adding the method leaves the caller's object alone. The method
// travels in the body; the endpoint is only the path.
inline QByteArray body(Json arguments, const char *method)
{
    arguments["method"] = method;
    return QByteArray::fromStdString(common::writeJson(arguments));
}

inline std::string idOf(const protocol::Uuid &id) { return id.toString().toStdString(); }

inline Call saveCall(const protocol::Uuid &sceneId, int round)
{
    // The content is JSON written out as text and then embedded as a string in the outer body, so
    // it is encoded twice. The round number makes each save's text differ.
    const std::string text = common::writeJson(Json::array({Json{{"insert", "Round " + std::to_string(round) + " of the load.\n"}}}));
    return {"projects", body(Json{{"sceneId", idOf(sceneId)}, {"content", text}, {"wordCount", 4}, {"wordCountDiff", 0},
                                  {"characterCount", 20}}, "saveSceneContent")};
}

// Whether mixedCall's call of this round writes.
inline bool mixedCallWrites(int round)
{
    // Must agree with the switch in mixedCall: 2 and 7 save, 4 renames, so three rounds in ten
    // write.
    const int kind = round % 10;
    return kind == 2 || kind == 4 || kind == 7;
}

inline Call mixedCall(const Session &session, int round)
{
    // Walks the scenes in turn, independently of the kind of call: with four scenes, rounds 2, 12
    // and 22 save to scenes 2, 0 and 2. The same session and round give the same call, so a run
    // can be repeated.
    const protocol::Uuid &scene = session.sceneIds[std::size_t(round) % session.sceneIds.size()];
    switch (round % 10) {
    case 0: return {"projects", body(Json{{"draftId", idOf(session.draftId)}}, "getChaptersAndScenesForDraft")};
    case 1:
    case 5: return {"projects", body(Json{{"sceneId", idOf(scene)}}, "getSceneContent")};
    case 2:
    case 7: return saveCall(scene, round);
    case 3:
    case 9: return {"projects", body(Json{{"sceneId", idOf(scene)}}, "getSceneLastUpdated")};
    case 4: return {"projects", body(Json{{"sceneId", idOf(scene)}, {"newName", "Take " + std::to_string(round)}}, "renameScene")};
    case 6: return {"projects", body(Json{{"profile", session.profile.toJson()}}, "getProjectsForAuthor")};
    // For a round of 0 or more only kind 8 lands here.
    default: return {"projects", body(Json{{"projectId", idOf(session.projectId)}}, "getBooksForProject")};
    }
}

} // namespace brevadine::bench
