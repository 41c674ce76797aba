// server/storage/record_store.h: every protocol record the server keeps, in one table keyed by
// id and indexed by class, owner, parent and project. A record is stored as its own JSON form
// without the lists of its children, which live in their own rows and are put back on reading.
#pragma once

#include "protocol/codec.h"
#include "protocol/registry.h"
#include "server/storage/database.h"
#include "server/storage/text_chunks.h"

#include <QDateTime>

#include <any>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <span>
#include <thread>
#include <vector>

namespace brevadine::server {

using protocol::Json;
using protocol::Uuid;

// Where a record stands: whose it is, under which record, in which project, in which place.
struct RecordPlace
{
    Uuid ownerId;                        // the author profile that owns it (a project's author)
    std::optional<Uuid> parentId;        // the record it belongs to; deleting that deletes it
    std::optional<Uuid> projectId;       // for the project's update stream and search
    qint64 sortOrder = 0;
    QString searchText;                  // what search matches: titles and plain text; may be empty
};

class RecordStore
{
public:
    enum class Key { Parent, Owner, Project };

    explicit RecordStore(Database &database) : m_db(database) {}

    // Database::claim: what the call checks across other authors' rows stays true at its commit.
    void claim(const QString &name) { m_db.claim(name); }

    // An id the current call has just made (a random one), so that its first put inserts without
    // looking for a stored row first; were one stored under it, the insert fails the call.
    void madeHere(const Uuid &id);
    // Inserts the record or replaces the stored one with the same id.
    template<protocol::ProtocolRecord T>
    void put(const T &record, const RecordPlace &place)
    {
        putJson(T::kClassName, record.id, place, record.toJson());
    }
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::optional<T> find(const Uuid &id) const
    {
        const std::optional<Json> json = findJson(T::kClassName, id);
        return json ? std::optional<T>(protocol::Protocol::standard().deserialize<T>(*json)) : std::nullopt;
    }
    // In sort order, then creation order.
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::vector<T> children(const Uuid &parentId) const
    {
        return decodeAll<T>(listJson(T::kClassName, Key::Parent, parentId));
    }
    // How many records of T a record holds, without reading them: the place of the next one.
    template<protocol::ProtocolRecord T>
    [[nodiscard]] qint64 childCount(const Uuid &parentId) const
    {
        return countChildren(T::kClassName, parentId);
    }
    // The records of T below each child of class `childClass` of one record (a draft's scenes,
    // below its chapters) in one statement rather than one per child: by child, in sort order.
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::map<Uuid, std::vector<T>> grandchildren(std::string_view childClass, const Uuid &parentId) const
    {
        std::map<Uuid, std::vector<T>> byChild;
        for (const auto &[child, row] : listBelowChildrenJson(T::kClassName, childClass, parentId))
            byChild[child].push_back(protocol::Protocol::standard().deserialize<T>(row));
        return byChild;
    }
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::vector<T> ofOwner(const Uuid &ownerId) const
    {
        return decodeAll<T>(listJson(T::kClassName, Key::Owner, ownerId));
    }
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::vector<T> ofProject(const Uuid &projectId) const
    {
        return decodeAll<T>(listJson(T::kClassName, Key::Project, projectId));
    }

    // Every record of the class, for the few lists that cross authors (the directory, the
    // leaderboard, the memberships of one invitee).
    template<protocol::ProtocolRecord T>
    [[nodiscard]] std::vector<T> ofClass() const
    {
        return decodeAll<T>(listAllJson(T::kClassName));
    }

    [[nodiscard]] std::optional<RecordPlace> placeOf(const Uuid &id) const;
    [[nodiscard]] std::optional<QString> classOf(const Uuid &id) const;
    // The record and every record below it, at any depth, in two statements whatever their number.
    void removeTree(const Uuid &id);
    // The records at any depth below id (id itself included) whose lists hold at least `rows`
    // records: what a big removal empties in pieces before removeTree takes the rest.
    [[nodiscard]] std::vector<Uuid> longListsBelow(const Uuid &id, qint64 rows) const;
    // Up to `limit` of parentId's records that have nothing below them; how many went. A list
    // emptied from its leaves up never leaves a record without its parent.
    qint64 removeLeavesOf(const Uuid &parentId, qint64 limit);
    // The records of T below parentId, each with everything below it: what a list replaced as a
    // whole (a script's blocks) leaves, without reading the rows first.
    template<protocol::ProtocolRecord T>
    void removeChildren(const Uuid &parentId)
    {
        removeChildrenJson(T::kClassName, parentId);
    }
    // The rows of one project that carry searchable text: (class, id, project, text).
    struct SearchRow
    {
        QString className;
        Uuid id;
        std::optional<Uuid> projectId;
        QString searchText;
    };
    [[nodiscard]] std::vector<SearchRow> searchRows(const Uuid &projectId) const;

    // The project's version as stored now. Read it before the rows a kept value is made from:
    // those rows are then at least as new as the version.
    [[nodiscard]] QString projectVersion(const Uuid &projectId) const;
    // What this server's committed writes touched on the way from one version of the project to
    // another: the id of each record written or removed and the parents it left or joined, and
    // apart the records whose lists of children gained, lost or reordered a row (a kept list of
    // ids stands as long as its parent is not among them). None when the way is not known here
    // (another server wrote on it, or it is too long).
    struct Touched
    {
        std::set<Uuid> ids;
        std::set<Uuid> reordered;
    };
    [[nodiscard]] std::optional<Touched> touchedBetween(const Uuid &projectId, const QString &from, const QString &to) const;
    // The ids of the records of a class below one record, in sort order, then creation order.
    [[nodiscard]] std::vector<Uuid> childIds(std::string_view className, const Uuid &parentId) const;

    // A value built from the rows of one project (a record with its tree), kept until any record
    // of the project changes. The project's version lives in the database and changes in the
    // writing transaction, so a rolled-back write or another server's write is seen as well.
    template<typename T>
    [[nodiscard]] T cached(const Uuid &key, const Uuid &projectId, const std::function<T()> &build) const
    {
        // Kept behind a shared pointer: readers on several threads copy the value outside the lock.
        using Kept = std::shared_ptr<const T>;
        const QString version = projectVersion(projectId);
        if (const std::any hit = findCached(key, version); hit.type() == typeid(Kept))
            return *std::any_cast<const Kept &>(hit);
        T value = build();
        keepCached(key, version, std::make_shared<const T>(value));
        return value;
    }

    void putJson(std::string_view className, const Uuid &id, const RecordPlace &place, const Json &body);
    // The same with the row's JSON text made already (on a worker, for a long text). With
    // bodyChunks, the row's body and search text go on in those chunks (text_chunks.h), written
    // before; the chunks of the text it replaces are removed with it.
    void putText(std::string_view className, const Uuid &id, const RecordPlace &place, const QString &bodyText,
                 const std::optional<Uuid> &bodyChunks = std::nullopt);
    // A chunk of a long text, in a transaction before the row that names it.
    void putChunk(const Uuid &textId, const TextChunk &chunk)
    {
        server::putChunk(m_db, textId, chunk, QDateTime::currentMSecsSinceEpoch());
    }
    [[nodiscard]] int storedChunks(const Uuid &textId) const { return chunkCount(m_db, textId); }
    // The texts in chunks let go, oldest first: replaced by a committed write, or written for a
    // save that has ended (refused, or named by its row by now). Their chunks are removed one at
    // a time later unless a row names them, so that the commit that replaces a long text stays
    // short; a crash meanwhile leaves them to the sweep of strays. `listener` is told of each,
    // from the thread that let it go.
    void setTextLetGoListener(std::function<void()> listener) { m_textLetGo = std::move(listener); }
    void letGoOfText(const QString &textId);
    [[nodiscard]] std::optional<QString> textLetGo() const;
    void forgetTextLetGo(const QString &textId);
    // New rows of one class below one parent, each with its JSON text made already (on a
    // worker): a script's thousands of blocks in a few statements rather than three per block.
    // The ids must be fresh.
    struct NewRow
    {
        Uuid id;
        qint64 sortOrder = 0;
        QString searchText;
        QString bodyText;
    };
    void insertNew(std::string_view className, const RecordPlace &below, std::span<const NewRow> rows);
    // A new row of any class at a place of its own: an import's chapters, scenes and texts.
    struct NewRecord
    {
        std::string_view className;   // a record's kClassName: lives as long as the program
        Uuid id;
        RecordPlace place;
        QString bodyText;
    };
    // Inserts the rows in a few statements, as putText would one by one: each is created after
    // the one before it. The ids must be fresh.
    void insertNew(std::span<const NewRecord> rows);
    // The stored JSON text of a row, unparsed; none when there is no such row of the class.
    [[nodiscard]] std::optional<QByteArray> findText(std::string_view className, const Uuid &id) const;
    // The first or last `characters` characters of a row's stored JSON text, without the rest in
    // between (a scene's stamps beside its text of megabytes); none when there is no such row of
    // the class.
    [[nodiscard]] std::optional<QString> findTextStart(std::string_view className, const Uuid &id, int characters) const;
    [[nodiscard]] std::optional<QString> findTextEnd(std::string_view className, const Uuid &id, int characters) const;
    [[nodiscard]] std::optional<Json> findJson(std::string_view className, const Uuid &id) const;
    [[nodiscard]] std::vector<Json> listJson(std::string_view className, Key key, const Uuid &value) const;
    [[nodiscard]] qint64 countChildren(std::string_view className, const Uuid &parentId) const;
    [[nodiscard]] std::vector<Json> listAllJson(std::string_view className) const;
    void removeChildrenJson(std::string_view className, const Uuid &parentId);
    // (the child's id, the row) in sort order.
    [[nodiscard]] std::vector<std::pair<Uuid, Json>> listBelowChildrenJson(std::string_view className,
                                                                           std::string_view childClass,
                                                                           const Uuid &parentId) const;
    // The same rows as children() and grandchildren() read, as stored and unparsed: for answers
    // kept encoded, and encoded again only where a row's text changed.
    struct RowText
    {
        Uuid id;
        Uuid parentId;
        QByteArray body;
    };
    [[nodiscard]] std::vector<RowText> childrenText(std::string_view className, const Uuid &parentId) const;
    [[nodiscard]] std::vector<RowText> grandchildrenText(std::string_view className, std::string_view childClass,
                                                         const Uuid &parentId) const;

private:
    template<typename T>
    static std::vector<T> decodeAll(const std::vector<Json> &rows)
    {
        std::vector<T> records;
        records.reserve(rows.size());
        for (const Json &row : rows)
            records.push_back(protocol::Protocol::standard().deserialize<T>(row));
        return records;
    }

    // A row as the writing connection's current call has read or written it: a call reads the
    // same few rows (the record, its place, its parents) several times, and on PostgreSQL each
    // read is a round trip on the one writing connection. None: the row is known to be absent.
    struct KnownRow
    {
        QString className;
        RecordPlace place;
        std::optional<Json> body;   // none when written by this call or read as text: read again when asked for
        std::optional<QString> bodyChunks;   // what continues its body and search text
    };
    // The writing connection's row, read once per call; null where nothing is kept (a reader
    // thread, or no transaction).
    [[nodiscard]] const std::optional<KnownRow> *knownRow(const Uuid &id) const;
    [[nodiscard]] bool keepsRows() const;
    void forgetRowsOfOtherTransactions() const;

    void projectChanged(const std::optional<Uuid> &projectId);
    // Inserts `count` rows; bind(i, values) appends the ten values of row i. On PostgreSQL up to
    // kRowsPerInsert rows a statement, each statement being a round trip; on SQLite one row a
    // statement, prepared once: a statement of many rows there keeps a journal of the pages it
    // changes, to undo itself alone, and writing that took longer than the statements it saved.
    static constexpr std::size_t kRowsPerInsert = 50;   // 10 values a row: below SQLite's oldest limit of 999
    void insertRows(std::size_t count, const std::function<void(std::size_t, QVariantList &)> &bind);
    // What the current call's writes touched so far; begun anew with each transaction.
    [[nodiscard]] const std::shared_ptr<Touched> &touchedInTransaction();
    void touched(std::initializer_list<std::optional<Uuid>> ids);
    void reordered(std::initializer_list<std::optional<Uuid>> parents);
    void removingBelow(const Uuid &parentId);
    void noteStep(const Uuid &projectId, const std::optional<QString> &from, const QString &to,
                  std::shared_ptr<const Touched> touched);
    [[nodiscard]] std::any findCached(const Uuid &key, const QString &version) const;   // empty when not kept
    void keepCached(const Uuid &key, const QString &version, std::any value) const;

    static constexpr std::size_t kCachedTrees = 64;
    struct CachedTree
    {
        QString version;
        std::any value;
    };

    // Now in milliseconds, but past every stamp this store gave: two records made within one
    // millisecond are still read back in the order they were made.
    qint64 creationStamp();

    Database &m_db;
    mutable std::mutex m_cacheLock;   // reader threads share the kept trees
    mutable std::map<Uuid, CachedTree> m_cache;
    mutable std::deque<Uuid> m_cacheOrder;   // oldest first, for eviction
    // Each version of a project this server committed: the version it replaced (none when that
    // was not the one this server last wrote) and what its transaction touched.
    struct VersionStep
    {
        std::optional<QString> from;
        std::shared_ptr<const Touched> touched;
    };
    struct ProjectSteps
    {
        std::map<QString, VersionStep> byVersion;
        std::deque<QString> order;   // oldest first
    };
    static constexpr std::size_t kStepsPerProject = 256;
    static constexpr std::size_t kProjectsWithSteps = 64;
    static constexpr std::size_t kLastVersionsKept = 1024;
    mutable std::map<Uuid, ProjectSteps> m_steps;   // under m_cacheLock
    std::deque<Uuid> m_stepsOrder;                  // oldest first, for eviction
    // What a writing connection keeps of its own transactions: one per thread, since on PostgreSQL
    // several write at once, each on a thread of its own.
    struct ConnectionState
    {
        std::map<Uuid, QString> lastVersions;   // what this connection last wrote
        std::shared_ptr<Touched> touched = std::make_shared<Touched>();
        quint64 touchedSerial = 0;
        // Projects whose version this transaction has changed already: one change per transaction.
        quint64 changedSerial = 0;
        std::set<Uuid> changedInTransaction;
        quint64 knownSerial = 0;   // the transaction the rows below are of
        std::map<Uuid, std::optional<KnownRow>> knownRows;
    };
    [[nodiscard]] ConnectionState &mine() const;
    // Reads a delete's RETURNING body_chunks: the texts its rows named are let go once it
    // commits. The rows removed.
    qint64 letGoOfTextsRemoved(Database::Rows removed);
    mutable std::mutex m_statesLock;
    mutable std::map<std::thread::id, std::unique_ptr<ConnectionState>> m_states;
    std::atomic<qint64> m_lastCreated{0};   // creation stamps only go up: see creationStamp()
    std::function<void()> m_textLetGo;
    mutable std::mutex m_letGoLock;   // writing threads commit replacements
    std::deque<QString> m_textsLetGo;
};

} // namespace brevadine::server
