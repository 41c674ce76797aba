// server/storage/record_store.cpp
#include "server/storage/record_store.h"

#include "common/json_text.h"
#include "server/storage/text_chunks.h"

#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>

namespace brevadine::server {

namespace {

// Converts UTF-8 bytes by their explicit length, so a view into a longer buffer works without a
// terminating zero.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

// No id becomes an invalid QVariant, which Qt binds as SQL NULL. The links stored this way come
// back through idOrNone, which reads NULL as no id again.
QVariant optionalId(const std::optional<Uuid> &id)
{
    return id ? QVariant(id->toString()) : QVariant();
}

// NULL and an empty string both count as no id and never reach the parser. Only a column that
// holds some text is parsed.
std::optional<Uuid> idOrNone(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return Uuid::parse(value.toString());
}

// A row's whole body: the column, and the chunks that continue it when the row names some.
QString bodyOf(Database &database, const QVariant &body, const QVariant &chunks)
{
    // A row without chunks is answered from its column alone. Only a row that names a text id
    // costs the further read of joinedChunks, whose body goes after the column's part.
    if (chunks.isNull() || chunks.toString().isEmpty())
        return body.toString();
    return body.toString() + joinedChunks(database, chunks.toString()).body;
}

Json readBody(Database &database, const QVariant &body, const QVariant &chunks)
{
    return common::parseJson(bodyOf(database, body, chunks).toUtf8());
}

// The id of the continuing text, kept as the string the column holds. NULL and empty both mean
// that the body column is the whole text.
std::optional<QString> chunksOf(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// A listed row's body column and the chunks that continue it. On PostgreSQL a statement run
// while another's rows are still being read cuts that one short (Qt's driver takes them one at a
// time), so a list's rows are all read first and their chunks only then.
struct ListedBody
{
    // The column's part of the body. It is the whole body when chunks is empty and otherwise the
    // beginning, with the chunks' text to follow.
    QString body;
    std::optional<QString> chunks;
};
// Takes two neighbouring columns: body at `column` and body_chunks right after it. Each SELECT
// that feeds this must keep the two side by side in that order, whatever stands before them.
ListedBody listedBodyAt(const Database::Rows &query, int column)
{
    return ListedBody{query.value(column).toString(), chunksOf(query.value(column + 1))};
}
// Runs a statement of its own when the row has chunks, so it is called only once the list's query
// is finished. The row comes by value, so that a body without chunks can be moved out rather than
// copied.
QString wholeBody(Database &database, ListedBody listed)
{
    if (!listed.chunks)
        return std::move(listed.body);
    return listed.body + joinedChunks(database, *listed.chunks).body;
}

// Rows of (body, body_chunks).
std::vector<Json> bodiesOf(Database &database, Database::Rows query)
{
    // Two passes: the first copies each row out of the query, the second joins and parses. The
    // finish() between them ends the list's statement before joinedChunks may start another on the
    // same connection. The order of the rows is kept.
    std::vector<ListedBody> listed;
    while (query.next())
        listed.push_back(listedBodyAt(query, 0));
    query.finish();
    std::vector<Json> rows;
    rows.reserve(listed.size());
    for (ListedBody &row : listed)
        rows.push_back(common::parseJson(wholeBody(database, std::move(row)).toUtf8()));
    return rows;
}

} // namespace

// An empty string means that no version was ever written for the project. projectChanged creates
// the row at the first change.
QString RecordStore::projectVersion(const Uuid &projectId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT version FROM project_versions WHERE project_id = ?"),
                               {projectId.toString()});
    return query.next() ? query.value(0).toString() : QString();
}

// Gives the project a new version and, in a transaction, arranges for the step from the old
// version to the new one to be noted at commit. Call it for every project a write changes, both
// the one a record leaves and the one it enters.
void RecordStore::projectChanged(const std::optional<Uuid> &projectId)
{
    // Asked before the early return below, so a write to a record without a project is held to the
    // writer connection as well.
    m_db.requireWriter();
    if (!projectId)
        return;
    // The set of projects already given a version belongs to one transaction. A different serial,
    // or no transaction at all, empties it, so outside a transaction each call writes a new
    // version.
    if (mine().changedSerial != m_db.transactionSerial() || !m_db.inTransaction()) {
        mine().changedSerial = m_db.transactionSerial();
        mine().changedInTransaction.clear();
    }
    // The first change of a project in a transaction writes its version, and later ones find the
    // id in the set and stop here. Saving 500 records of one project in one transaction so writes
    // one version, not 500.
    if (m_db.inTransaction() && !mine().changedInTransaction.insert(*projectId).second)
        return;
    // A new random version, never a counter: a version a rolled-back write made must never
    // come back for other rows.
    const QString version = Uuid::random().toString();
    // Replaced only if it is still the one this connection wrote last: then nobody else wrote
    // between, and the step from it to the new one is all that changed.
    std::optional<QString> from;
    // lastVersions is what this thread wrote, not what the table is known to hold. The condition
    // on the old version lets the database decide: one row affected proves that the version still
    // stood, none that it was replaced or never committed.
    if (const auto last = mine().lastVersions.find(*projectId); last != mine().lastVersions.end()) {
        Database::Rows update = m_db.run(
            QStringLiteral("UPDATE project_versions SET version = ? WHERE project_id = ? AND version = ?"),
            {version, projectId->toString(), last->second});
        if (update.numRowsAffected() == 1)
            from = last->second;
    }
    // Without a proven predecessor the version is set whatever stood there, or inserted for a
    // project that has none. The step is then noted with an empty `from`, and touchedBetween gives
    // up when it meets it, since other changes may lie before it.
    if (!from) {
        Database::Rows update = m_db.run(QStringLiteral("UPDATE project_versions SET version = ? WHERE project_id = ?"),
                                         {version, projectId->toString()});
        if (update.numRowsAffected() == 0)
            m_db.run(QStringLiteral("INSERT INTO project_versions (project_id, version) VALUES (?, ?)"),
                     {projectId->toString(), version});
    }
    // The bound is kept by dropping everything, not by choosing a victim. A project already in the
    // map does not trigger this, as its entry is only overwritten below.
    if (mine().lastVersions.size() >= kLastVersionsKept && !mine().lastVersions.contains(*projectId))
        mine().lastVersions.clear();   // forgotten ones only cost a read that builds anew
    // Set before the commit is certain. After a rollback the table never holds this version, so
    // the next conditional update matches no row and `from` stays empty, which costs a link in the
    // chain but never makes a false one.
    mine().lastVersions[*projectId] = version;
    // Outside a transaction the step is not noted: what it touches is written after this.
    if (m_db.inTransaction())
        m_db.afterCommit([this, project = *projectId, from, version, touched = touchedInTransaction()] {
            // `touched` is a shared pointer to the transaction's own set, not a snapshot of it.
            // Ids that touched() and reordered() add after this registration are therefore in the
            // step too, and all projects changed in one transaction share the same set.
            noteStep(project, from, version, touched);
        });
}

// The set of the running transaction, with a fresh one made at the first call in each. It is
// replaced rather than cleared because the steps noted at earlier commits still hold the old
// object.
const std::shared_ptr<RecordStore::Touched> &RecordStore::touchedInTransaction()
{
    // What is noted at a commit is read by the readers from then on: never added to again.
    if (mine().touchedSerial != m_db.transactionSerial() || !m_db.inTransaction()) {
        mine().touchedSerial = m_db.transactionSerial();
        mine().touched = std::make_shared<Touched>();
    }
    return mine().touched;
}

// Collects the ids a write concerns, passing over empty ones, so that a caller can hand in an
// optional parent unchecked. Outside a transaction nothing is collected, as no step is noted there
// either.
void RecordStore::touched(std::initializer_list<std::optional<Uuid>> ids)
{
    if (!m_db.inTransaction())
        return;
    std::set<Uuid> &set = touchedInTransaction()->ids;
    for (const std::optional<Uuid> &id : ids)
        if (id)
            set.insert(*id);
}

// As touched(), but for parents whose list of children changed by a new, moved, re-placed or
// removed row. The two sets are kept apart, so a save in place can be told from a change of order.
void RecordStore::reordered(std::initializer_list<std::optional<Uuid>> parents)
{
    if (!m_db.inTransaction())
        return;
    std::set<Uuid> &set = touchedInTransaction()->reordered;
    for (const std::optional<Uuid> &parent : parents)
        if (parent)
            set.insert(*parent);
}

// Runs after a commit and files the step under the version it led to, which lets touchedBetween
// walk backwards. The lock is needed because other threads may be reading the steps at that
// moment.
void RecordStore::noteStep(const Uuid &projectId, const std::optional<QString> &from, const QString &to,
                           std::shared_ptr<const Touched> touched)
{
    const std::lock_guard lock(m_cacheLock);
    // A project enters the order list only when it is new to m_steps, so the two always have the
    // same members. The loop at the end depends on it: the front id is always one that erase
    // finds.
    if (!m_steps.contains(projectId))
        m_stepsOrder.push_back(projectId);
    ProjectSteps &steps = m_steps[projectId];
    steps.byVersion[to] = VersionStep{from, std::move(touched)};
    steps.order.push_back(to);
    // The oldest steps go first. A reader whose version lies further back than the steps kept then
    // finds a gap and gets no answer, rather than a partial one.
    while (steps.order.size() > kStepsPerProject) {
        steps.byVersion.erase(steps.order.front());
        steps.order.pop_front();
    }
    while (m_steps.size() > kProjectsWithSteps) {
        m_steps.erase(m_stepsOrder.front());
        m_stepsOrder.pop_front();
    }
}

// Which records changed between two versions of a project. An empty result set says that nothing
// did, while nullopt says that it isn't known, because a step was dropped, never noted or has no
// proven predecessor; the two must not be confused.
std::optional<RecordStore::Touched> RecordStore::touchedBetween(const Uuid &projectId, const QString &from,
                                                               const QString &to) const
{
    Touched touched;
    if (from == to)
        return touched;
    const std::lock_guard lock(m_cacheLock);
    const auto project = m_steps.find(projectId);
    if (project == m_steps.end())
        return std::nullopt;
    // Back from the newer version; each step at most once, so a long way ends.
    QString version = to;
    // With steps A to B and B to C noted, a call from A to C looks up C, adds its ids and goes to
    // B, adds those and goes to A, and stops. Any missing link on the way returns nullopt.
    for (std::size_t step = 0; step < kStepsPerProject && version != from; ++step) {
        const auto it = project->second.byVersion.find(version);
        if (it == project->second.byVersion.end() || !it->second.from)
            return std::nullopt;
        touched.ids.insert(it->second.touched->ids.begin(), it->second.touched->ids.end());
        touched.reordered.insert(it->second.touched->reordered.begin(), it->second.touched->reordered.end());
        version = *it->second.from;
    }
    // The loop may also end by using up its count. The ids gathered so far are then only part of
    // the way and must not be handed out.
    if (version != from)
        return std::nullopt;
    return touched;
}

// created_at and then id break ties, so children with the same sort_order still come in one fixed
// order. The lists below sort by the same three columns and therefore agree with this one.
std::vector<Uuid> RecordStore::childIds(std::string_view className, const Uuid &parentId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT id FROM records WHERE class_name = ? AND parent_id = ? "
                                                   "ORDER BY sort_order, created_at, id"),
                                    {text(className), parentId.toString()});
    std::vector<Uuid> ids;
    while (query.next())
        ids.push_back(Uuid::parse(query.value(0).toString()));
    return ids;
}

// Whether rows may be remembered: only inside a transaction on the writer. Every use of knownRows
// is to be guarded by this, and by forgetRowsOfOtherTransactions before an entry is read.
bool RecordStore::keepsRows() const
{
    return m_db.inTransaction() && m_db.onWriter();
}

// Rows are remembered under the serial of the transaction that read them. The first use in another
// transaction clears them all, so neither a rollback nor another connection's later write can
// leave an old row behind.
void RecordStore::forgetRowsOfOtherTransactions() const
{
    if (mine().knownSerial == m_db.transactionSerial())
        return;
    mine().knownSerial = m_db.transactionSerial();
    mine().knownRows.clear();
}

// Three answers. A null pointer means that rows are not remembered here and the caller must query
// for itself; a pointer to an empty optional means that no such row exists; otherwise it points to
// the row. The pointer leads into knownRows, so it must not be used after that entry is erased or
// the map cleared.
const std::optional<RecordStore::KnownRow> *RecordStore::knownRow(const Uuid &id) const
{
    if (!keepsRows())
        return nullptr;
    forgetRowsOfOtherTransactions();
    if (const auto it = mine().knownRows.find(id); it != mine().knownRows.end())
        return &it->second;
    Database::Rows query = m_db.run(QStringLiteral("SELECT class_name, owner_id, parent_id, project_id, sort_order, "
                                                   "search_text, body, body_chunks FROM records WHERE id = ?"),
                                    {id.toString()});
    std::optional<KnownRow> row;
    if (query.next())
        row = KnownRow{query.value(0).toString(),
                       RecordPlace{Uuid::parse(query.value(1).toString()), idOrNone(query.value(2)),
                                   idOrNone(query.value(3)), query.value(4).toLongLong(), query.value(5).toString()},
                       readBody(m_db, query.value(6), query.value(7)), chunksOf(query.value(7))};
    // A missing row is remembered as well, so asking again for an id that isn't there costs no
    // second query in the same transaction.
    return &(mine().knownRows[id] = std::move(row));
}

// Notes that an id just made has no row yet, which lets putText go straight to its INSERT without
// looking first. try_emplace leaves an entry that is already there alone, so a row known to exist
// is never marked as missing.
void RecordStore::madeHere(const Uuid &id)
{
    if (!keepsRows())
        return;
    forgetRowsOfOtherTransactions();
    mine().knownRows.try_emplace(id, std::nullopt);
}

// A tree counts only for exactly the version it was built from. An unknown key and a different
// version both give an empty std::any.
std::any RecordStore::findCached(const Uuid &key, const QString &version) const
{
    const std::lock_guard lock(m_cacheLock);
    const auto it = m_cache.find(key);
    return it != m_cache.end() && it->second.version == version ? it->second.value : std::any();
}

// Trees are dropped in the order their keys first came in, not by use. Storing a newer version
// under a known key replaces the value but keeps the key's place in that order, so each key stands
// in m_cacheOrder once.
void RecordStore::keepCached(const Uuid &key, const QString &version, std::any value) const
{
    const std::lock_guard lock(m_cacheLock);
    if (!m_cache.contains(key))
        m_cacheOrder.push_back(key);
    m_cache[key] = CachedTree{version, std::move(value)};
    while (m_cache.size() > kCachedTrees) {
        m_cache.erase(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
}

qint64 RecordStore::creationStamp()
{
    // Shared by the writing threads: each stamp past every other one given.
    qint64 last = m_lastCreated.load();
    // If the last stamp was 1005 and the clock says 1000, the next is 1006; if the clock says
    // 2000, it is 2000. When another thread gets in first, the exchange fails and loads its stamp
    // into `last`, and the maximum is taken anew.
    qint64 next = 0;
    do
        next = std::max(QDateTime::currentMSecsSinceEpoch(), last + 1);
    while (!m_lastCreated.compare_exchange_weak(last, next));
    return next;
}

// Each thread gets a state of its own, made at its first call. The lock covers only the look-up in
// the map; the state is then used without one, since no other thread is handed it. Being held by
// pointer, it stays where it is when other threads' entries are added.
RecordStore::ConnectionState &RecordStore::mine() const
{
    const std::lock_guard lock(m_statesLock);
    std::unique_ptr<ConnectionState> &state = m_states[std::this_thread::get_id()];
    if (!state)
        state = std::make_unique<ConnectionState>();
    return *state;
}

void RecordStore::putJson(std::string_view className, const Uuid &id, const RecordPlace &place, const Json &body)
{
    putText(className, id, place, QString::fromStdString(common::writeJson(body)));
}

// `bind` must append exactly ten values for row i, in the order of the columns named here.
// body_chunks isn't among them, so rows written this way have their whole body in the column.
void RecordStore::insertRows(std::size_t count, const std::function<void(std::size_t, QVariantList &)> &bind)
{
    const auto statementFor = [](std::size_t rows) {
        QString sql = QStringLiteral("INSERT INTO records (id, class_name, owner_id, parent_id, project_id, sort_order, "
                                     "search_text, body, created_at, updated_at) VALUES ");
        for (std::size_t i = 0; i < rows; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        return sql;
    };
    // Several rows share a statement only where each statement is a round trip. With 100 to a
    // statement, for instance, 250 rows go as 100, 100 and 50; the text for a full statement is
    // built once and only the shorter last one is built anew.
    const std::size_t perStatement = m_db.statementsAreRoundTrips() ? kRowsPerInsert : 1;
    const QString full = statementFor(perStatement);
    for (std::size_t first = 0; first < count; first += perStatement) {
        const std::size_t rows = std::min(perStatement, count - first);
        QVariantList values;
        values.reserve(qsizetype(rows * 10));
        for (std::size_t i = first; i < first + rows; ++i)
            bind(i, values);
        m_db.run(rows == perStatement ? full : statementFor(rows), values);
    }
}

// For new rows of one class below one parent: project, parent and owner come from `below`, the
// rest from each row. The ids must not be stored yet, as this only inserts. An empty list returns
// before the project's version is changed.
void RecordStore::insertNew(std::string_view className, const RecordPlace &below, std::span<const NewRow> rows)
{
    if (rows.empty())
        return;
    projectChanged(below.projectId);
    touched({below.parentId});
    reordered({below.parentId});
    for (const NewRow &row : rows)
        touched({row.id});
    // One stamp for the whole batch, so rows of equal sortOrder are listed by id, not in the order
    // given. The sortOrder of the rows has to carry their order.
    const qint64 now = creationStamp();
    const QString classText = text(className);
    insertRows(rows.size(), [&](std::size_t i, QVariantList &values) {
        const NewRow &row = rows[i];
        values << row.id.toString() << classText << below.ownerId.toString() << optionalId(below.parentId)
               << optionalId(below.projectId) << row.sortOrder << row.searchText << row.bodyText << now << now;
    });
    // The new rows are remembered with their place but without a parsed body. A later putText in
    // the transaction then knows where they stand, and findJson reads the body back from the
    // database.
    if (keepsRows())
        for (const NewRow &row : rows)
            mine().knownRows[row.id] = KnownRow{classText, RecordPlace{below.ownerId, below.parentId, below.projectId, row.sortOrder, row.searchText}, std::nullopt};
}

// For new rows that may differ in class, owner, parent and project, each of which comes from the
// row itself.
void RecordStore::insertNew(std::span<const NewRecord> rows)
{
    if (rows.empty())
        return;
    std::optional<Uuid> changedProject;
    // Only the row before is compared. Rows of projects P, Q and P call projectChanged three
    // times, and inside a transaction the third call finds P already changed and does nothing.
    for (const NewRecord &row : rows) {
        // Once per project: the rows of one call are nearly always of one.
        if (row.place.projectId && row.place.projectId != changedProject) {
            projectChanged(row.place.projectId);
            changedProject = row.place.projectId;
        }
        touched({row.id, row.place.parentId});
        reordered({row.place.parentId});
    }
    // projectChanged checks for the writer, but it was never called if no row has a project. The
    // check is made here so that such rows are held to it too.
    if (!changedProject)
        m_db.requireWriter();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    insertRows(rows.size(), [&](std::size_t i, QVariantList &values) {
        const NewRecord &row = rows[i];
        // Unlike the other insertNew, each row takes its own creation stamp. Rows with equal
        // sort_order are therefore listed in the order in which they were passed.
        values << row.id.toString() << text(row.className) << row.place.ownerId.toString() << optionalId(row.place.parentId)
               << optionalId(row.place.projectId) << row.place.sortOrder << row.place.searchText << row.bodyText
               << creationStamp() << now;
    });
    if (keepsRows()) {
        forgetRowsOfOtherTransactions();
        for (const NewRecord &row : rows)
            mine().knownRows[row.id] = KnownRow{text(row.className), row.place, std::nullopt};
    }
}

std::optional<QByteArray> RecordStore::findText(std::string_view className, const Uuid &id) const
{
    if (keepsRows()) {
        // The row's place comes along and is kept: a call reads a text it then writes (a scene's
        // stamps before its save), and on PostgreSQL every read is a round trip of the event loop.
        // Its body is left unparsed: read again should the call ask for it.
        forgetRowsOfOtherTransactions();
        Database::Rows query = m_db.run(QStringLiteral("SELECT class_name, owner_id, parent_id, project_id, sort_order, "
                                                       "search_text, body, body_chunks FROM records WHERE id = ?"),
                                        {id.toString()});
        std::optional<KnownRow> row;
        std::optional<QByteArray> body;
        if (query.next()) {
            row = KnownRow{query.value(0).toString(),
                           RecordPlace{Uuid::parse(query.value(1).toString()), idOrNone(query.value(2)),
                                       idOrNone(query.value(3)), query.value(4).toLongLong(), query.value(5).toString()},
                           std::nullopt, chunksOf(query.value(7))};
            // A row of another class is reported as not found, yet its entry is kept with the real
            // class. A putText under the wrong class can then still refuse it without a further
            // query.
            if (row->className == text(className))
                body = bodyOf(m_db, query.value(6), query.value(7)).toUtf8();
        }
        // Replaces whatever was known, also with an empty entry when the row isn't there. Since
        // the new entry holds no parsed body, findJson will read the row again.
        mine().knownRows.insert_or_assign(id, std::move(row));
        return body;
    }
    Database::Rows query = m_db.run(QStringLiteral("SELECT body, body_chunks FROM records WHERE id = ? AND class_name = ?"),
                                    {id.toString(), text(className)});
    if (!query.next())
        return std::nullopt;
    return bodyOf(m_db, query.value(0), query.value(1)).toUtf8();
}

std::optional<QString> RecordStore::findTextStart(std::string_view className, const Uuid &id, int characters) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT substr(body, 1, ?), body_chunks FROM records WHERE id = ? AND class_name = ?"),
                                    {characters, id.toString(), text(className)});
    if (!query.next())
        return std::nullopt;
    QString start = query.value(0).toString();
    // For 10 characters of a row whose column gives 6, the other 4 are asked of the chunks. A
    // column that already gives enough leaves the chunks unread.
    if (const std::optional<QString> chunks = chunksOf(query.value(1)); chunks && start.size() < characters)
        start += chunksBodyStart(m_db, *chunks, int(characters - start.size()));
    return start;
}

std::optional<QString> RecordStore::findTextEnd(std::string_view className, const Uuid &id, int characters) const
{
    // With a body of 10 and 3 characters wanted, substr starts at 10 - 2 = 8 and returns positions
    // 8, 9 and 10. The CASE returns a body that is no longer than asked whole, as the start would
    // otherwise fall at or below 0.
    Database::Rows query = m_db.run(QStringLiteral("SELECT CASE WHEN length(body) > ? THEN substr(body, length(body) - ?) "
                                                   "ELSE body END, body_chunks FROM records WHERE id = ? AND class_name = ?"),
                                    {characters, characters - 1, id.toString(), text(className)});
    if (!query.next())
        return std::nullopt;
    const std::optional<QString> chunks = chunksOf(query.value(1));
    if (!chunks)
        return query.value(0).toString();
    // The chunks follow the column, so the end of the text is looked for in them first. If 10
    // characters are wanted and the chunks hold only 4, the last 6 of the column's part go in
    // front.
    QString end = chunksBodyEnd(m_db, *chunks, characters);
    if (end.size() < characters)
        end.prepend(query.value(0).toString().right(characters - end.size()));
    return end;
}

// Inserts the record or replaces the one with this id. bodyText is what goes into the column, and
// bodyChunks names the text that continues it, if any. What stood under the id before decides
// which projects and lists count as changed, which statement runs and which old chunks are let go.
void RecordStore::putText(std::string_view className, const Uuid &id, const RecordPlace &place, const QString &bodyText,
                          const std::optional<Uuid> &bodyChunks)
{
    projectChanged(place.projectId);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // What is stored under the id now: the class and the indexed links it had.
    struct Stored
    {
        QString className;
        Uuid ownerId;
        std::optional<Uuid> parentId;
        std::optional<Uuid> projectId;
        qint64 sortOrder = 0;
        // The chunks the stored row names now. They are compared with the new ones, so that a save
        // naming the same text again does not let that text go.
        std::optional<QString> bodyChunks;
    };
    // Stays empty when the id has no row, and that alone selects the INSERT further down.
    std::optional<Stored> stored;
    // Only a row the call has read already: reading one here would bring its old text, which may
    // run to megabytes, only to learn its place.
    const std::optional<KnownRow> *known = nullptr;
    if (keepsRows()) {
        forgetRowsOfOtherTransactions();
        if (const auto it = mine().knownRows.find(id); it != mine().knownRows.end())
            known = &it->second;
    }
    // An entry that exists but is empty is an answer too: the id is known to have no row. `stored`
    // then stays empty and the SELECT is skipped.
    if (known) {
        if (*known)
            stored = Stored{(*known)->className, (*known)->place.ownerId, (*known)->place.parentId,
                            (*known)->place.projectId, (*known)->place.sortOrder, (*known)->bodyChunks};
    } else {
        Database::Rows existing = m_db.run(
            QStringLiteral("SELECT class_name, owner_id, parent_id, project_id, sort_order, body_chunks FROM records WHERE id = ?"),
            {id.toString()});
        if (existing.next())
            stored = Stored{existing.value(0).toString(), Uuid::parse(existing.value(1).toString()),
                            idOrNone(existing.value(2)), idOrNone(existing.value(3)), existing.value(4).toLongLong(),
                            chunksOf(existing.value(5))};
    }
    touched({id, place.parentId});
    // A new row, a move or a new place changes its parent's list; a save in place does not.
    if (!stored)
        reordered({place.parentId});
    else if (stored->parentId != place.parentId)
        reordered({stored->parentId, place.parentId});
    else if (stored->sortOrder != place.sortOrder)
        reordered({place.parentId});
    if (bodyChunks && !mayGoOnInChunks(className))
        throw StorageError(QStringLiteral("A %1 cannot go on in chunks").arg(text(className)));   // its removal would keep them
    // No chunks binds as NULL, and both updates set the column. A long text saved again as a short
    // one therefore stops being continued by its old chunks.
    const QVariant chunks = optionalId(bodyChunks);
    if (stored) {
        // An id is unique over all classes, and neither update writes class_name. Without this
        // check a save under the wrong class would put its body into the other record.
        if (stored->className != text(className))
            throw StorageError(QStringLiteral("The id %1 belongs to another kind of record").arg(id.toString()));
        // The text it replaces goes once this is committed; it stays whole if that never comes.
        if (stored->bodyChunks && (!bodyChunks || *stored->bodyChunks != bodyChunks->toString()))
            m_db.afterCommit([this, replaced = *stored->bodyChunks] { letGoOfText(replaced); });
        // A record moved from project P to Q changes both: Q got its version at the top, and P
        // gets one here. The old parent is noted next for the same reason, as it lost a child.
        if (stored->projectId != place.projectId)
            projectChanged(stored->projectId);
        touched({stored->parentId});
        // A record that stays where it was keeps its index entries: SQLite rewrites those of
        // every indexed column an update sets, even to the same value, and each such page is
        // one more page to sync.
        if (stored->ownerId == place.ownerId && stored->parentId == place.parentId && stored->projectId == place.projectId)
            m_db.run(QStringLiteral("UPDATE records SET sort_order = ?, search_text = ?, body = ?, body_chunks = ?, updated_at = ? "
                                    "WHERE id = ?"),
                     {place.sortOrder, place.searchText, bodyText, chunks, now, id.toString()});
        else
            m_db.run(QStringLiteral("UPDATE records SET owner_id = ?, parent_id = ?, project_id = ?, sort_order = ?, "
                                    "search_text = ?, body = ?, body_chunks = ?, updated_at = ? WHERE id = ?"),
                     {place.ownerId.toString(), optionalId(place.parentId), optionalId(place.projectId), place.sortOrder,
                      place.searchText, bodyText, chunks, now, id.toString()});
    } else {
        // Only an insert takes a creation stamp. The updates leave created_at as it is, so a saved
        // record keeps its place among those with the same sort_order.
        m_db.run(QStringLiteral("INSERT INTO records (id, class_name, owner_id, parent_id, project_id, sort_order, "
                                "search_text, body, body_chunks, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {id.toString(), text(className), place.ownerId.toString(), optionalId(place.parentId),
                  optionalId(place.projectId), place.sortOrder, place.searchText, bodyText, chunks, creationStamp(), now});
    }
    // Keeps later look-ups in the transaction in step with what was just written. The body is left
    // out, so findJson fetches the stored text instead of one from before the save.
    if (keepsRows())
        mine().knownRows[id] = KnownRow{text(className), place, std::nullopt,
                                        bodyChunks ? std::optional(bodyChunks->toString()) : std::nullopt};
}

// Called after a commit, when no row names the text any more. It only queues the id and gives a
// signal; the chunks themselves are not removed here.
void RecordStore::letGoOfText(const QString &textId)
{
    {
        const std::lock_guard lock(m_letGoLock);
        m_textsLetGo.push_back(textId);
    }
    // Called after the lock is released, since the function may turn to textLetGo, which takes the
    // same lock. If none is set, the id simply waits in the queue.
    if (m_textLetGo)
        m_textLetGo();
}

// Shows the oldest waiting id without taking it out. It comes back at each call until
// forgetTextLetGo is given it, so a removal that fails half-way can be tried again.
std::optional<QString> RecordStore::textLetGo() const
{
    const std::lock_guard lock(m_letGoLock);
    return m_textsLetGo.empty() ? std::nullopt : std::optional(m_textsLetGo.front());
}

void RecordStore::forgetTextLetGo(const QString &textId)
{
    const std::lock_guard lock(m_letGoLock);
    std::erase(m_textsLetGo, textId);
}

std::optional<Json> RecordStore::findJson(std::string_view className, const Uuid &id) const
{
    if (keepsRows()) {
        forgetRowsOfOtherTransactions();
        // An entry without a body must go first, or knownRow would return it as it is and the
        // record would look absent. An entry for a missing row is kept, as it already holds the
        // answer.
        if (const auto it = mine().knownRows.find(id); it != mine().knownRows.end() && it->second && !it->second->body)
            mine().knownRows.erase(it);   // written by this call: its stored form is read back
        // Following the pointer without a check is right only because keepsRows() was true above;
        // knownRow returns null in no other case.
        const std::optional<KnownRow> &known = *knownRow(id);
        return known && known->className == text(className) ? known->body : std::nullopt;
    }
    Database::Rows query = m_db.run(QStringLiteral("SELECT body, body_chunks FROM records WHERE id = ? AND class_name = ?"),
                               {id.toString(), text(className)});
    if (!query.next())
        return std::nullopt;
    return readBody(m_db, query.value(0), query.value(1));
}

std::vector<Json> RecordStore::listJson(std::string_view className, Key key, const Uuid &value) const
{
    // One fixed statement per key: no SQL is ever assembled from fragments.
    static const QString byParent = QStringLiteral(
        "SELECT body, body_chunks FROM records WHERE class_name = ? AND parent_id = ? ORDER BY sort_order, created_at, id");
    static const QString byOwner = QStringLiteral(
        "SELECT body, body_chunks FROM records WHERE class_name = ? AND owner_id = ? ORDER BY sort_order, created_at, id");
    static const QString byProject = QStringLiteral(
        "SELECT body, body_chunks FROM records WHERE class_name = ? AND project_id = ? ORDER BY sort_order, created_at, id");
    // Any key other than Parent and Owner selects by project, so a key added to the enum needs its
    // own branch here.
    const QString &sql = key == Key::Parent ? byParent : key == Key::Owner ? byOwner : byProject;
    return bodiesOf(m_db, m_db.run(sql, {text(className), value.toString()}));
}

qint64 RecordStore::countChildren(std::string_view className, const Uuid &parentId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT COUNT(*) FROM records WHERE class_name = ? AND parent_id = ?"),
                                    {text(className), parentId.toString()});
    return query.next() ? query.value(0).toLongLong() : 0;
}

std::vector<Json> RecordStore::listAllJson(std::string_view className) const
{
    return bodiesOf(m_db, m_db.run(QStringLiteral("SELECT body, body_chunks FROM records WHERE class_name = ? ORDER BY sort_order, created_at, id"),
                             {text(className)}));
}

// Records of `className` two levels down: their parents are the `childClass` records below
// parentId. The order is by the rows' own sort_order across all parents, so rows of different
// parents can alternate, and the id paired with each tells where it belongs.
std::vector<std::pair<Uuid, Json>> RecordStore::listBelowChildrenJson(std::string_view className,
                                                                      std::string_view childClass,
                                                                      const Uuid &parentId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT parent_id, body, body_chunks FROM records WHERE class_name = ? AND parent_id IN "
                                                   "(SELECT id FROM records WHERE class_name = ? AND parent_id = ?) "
                                                   "ORDER BY sort_order, created_at, id"),
                                    {text(className), text(childClass), parentId.toString()});
    std::vector<std::pair<Uuid, ListedBody>> listed;
    while (query.next())
        listed.emplace_back(Uuid::parse(query.value(0).toString()), listedBodyAt(query, 1));
    query.finish();
    std::vector<std::pair<Uuid, Json>> rows;
    rows.reserve(listed.size());
    for (auto &[parent, body] : listed)
        rows.emplace_back(parent, common::parseJson(wholeBody(m_db, std::move(body)).toUtf8()));
    return rows;
}

// Bodies are returned as UTF-8 text without being parsed, which suits a caller that passes them on
// unchanged. The chunks are read after finish(), as in bodiesOf.
std::vector<RecordStore::RowText> RecordStore::childrenText(std::string_view className, const Uuid &parentId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT id, body, body_chunks FROM records WHERE class_name = ? AND parent_id = ? "
                                                   "ORDER BY sort_order, created_at, id"),
                                    {text(className), parentId.toString()});
    std::vector<std::pair<Uuid, ListedBody>> listed;
    while (query.next())
        listed.emplace_back(Uuid::parse(query.value(0).toString()), listedBodyAt(query, 1));
    query.finish();
    std::vector<RowText> rows;
    rows.reserve(listed.size());
    for (auto &[id, body] : listed)
        rows.push_back(RowText{id, parentId, wholeBody(m_db, std::move(body)).toUtf8()});
    return rows;
}

// The same two-level selection as listBelowChildrenJson, but with unparsed bodies and each row's
// own id. The parentId in a result is the row's direct parent, not the one passed in.
std::vector<RecordStore::RowText> RecordStore::grandchildrenText(std::string_view className, std::string_view childClass,
                                                                 const Uuid &parentId) const
{
    Database::Rows query = m_db.run(QStringLiteral("SELECT id, parent_id, body, body_chunks FROM records WHERE class_name = ? AND parent_id IN "
                                                   "(SELECT id FROM records WHERE class_name = ? AND parent_id = ?) "
                                                   "ORDER BY sort_order, created_at, id"),
                                    {text(className), text(childClass), parentId.toString()});
    struct Listed
    {
        Uuid id;
        Uuid parentId;
        ListedBody body;
    };
    std::vector<Listed> listed;
    while (query.next())
        listed.push_back(Listed{Uuid::parse(query.value(0).toString()), Uuid::parse(query.value(1).toString()), listedBodyAt(query, 2)});
    query.finish();
    std::vector<RowText> rows;
    rows.reserve(listed.size());
    for (Listed &row : listed)
        rows.push_back(RowText{row.id, row.parentId, wholeBody(m_db, std::move(row.body)).toUtf8()});
    return rows;
}

std::optional<RecordPlace> RecordStore::placeOf(const Uuid &id) const
{
    // In a transaction on the writer this loads the whole row, body included, and remembers it, so
    // a classOf or findJson for the same id needs no further query. Elsewhere only the columns of
    // the place are read.
    if (const std::optional<KnownRow> *known = knownRow(id))
        return *known ? std::optional((*known)->place) : std::nullopt;
    Database::Rows query = m_db.run(QStringLiteral("SELECT owner_id, parent_id, project_id, sort_order, search_text "
                                              "FROM records WHERE id = ?"),
                               {id.toString()});
    if (!query.next())
        return std::nullopt;
    return RecordPlace{Uuid::parse(query.value(0).toString()), idOrNone(query.value(1)), idOrNone(query.value(2)),
                       query.value(3).toLongLong(), query.value(4).toString()};
}

std::optional<QString> RecordStore::classOf(const Uuid &id) const
{
    if (const std::optional<KnownRow> *known = knownRow(id))
        return *known ? std::optional((*known)->className) : std::nullopt;
    Database::Rows query = m_db.run(QStringLiteral("SELECT class_name FROM records WHERE id = ?"), {id.toString()});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

void RecordStore::removeTree(const Uuid &id)
{
    // The place has to be read before anything is deleted, as the project and parent to note come
    // from the row itself. For an id without a row nothing is noted, but the two deletes still
    // run.
    if (const std::optional<RecordPlace> place = placeOf(id)) {
        projectChanged(place->projectId);
        touched({id, place->parentId});
        reordered({place->parentId});
    }
    if (keepsRows())
        mine().knownRows.clear();   // rows at any depth below go
    // Two statements whatever the size: everything below, found over the parent links, and
    // then the record itself. UNION keeps each row once, so stored links that form a cycle
    // still end; the rows go by the parent index, which holds a record's children side by side,
    // rather than one look-up of a random id each. The id is typed for PostgreSQL, which cannot
    // tell a bare parameter's type in the recursion's seed.
    letGoOfTextsRemoved(m_db.run(QStringLiteral("WITH RECURSIVE tree (id) AS (SELECT CAST(? AS VARCHAR(36)) "
                                                "UNION SELECT records.id FROM records JOIN tree ON records.parent_id = tree.id) "
                                                "DELETE FROM records WHERE parent_id IN (SELECT id FROM tree) RETURNING body_chunks"),
                                 {id.toString()}));
    // For record R with child A and grandchild B, the tree is R, A and B. The first statement
    // deletes the rows whose parent is among them, A and B, and R itself, whose parent lies
    // outside, is left for this one.
    letGoOfTextsRemoved(m_db.run(QStringLiteral("DELETE FROM records WHERE id = ? RETURNING body_chunks"), {id.toString()}));
}

// Expects rows whose first column is body_chunks, as the RETURNING clauses give them. It counts
// them all, with or without chunks, and that count is what removeLeavesOf reports.
qint64 RecordStore::letGoOfTextsRemoved(Database::Rows removed)
{
    // A removed row lets its long text go with the commit, as a replaced one does: the chunks go
    // soon after, one a turn, rather than with the sweep of strays an hour later. The author
    // expects a deleted scene's words gone from the store.
    qint64 rows = 0;
    std::vector<QString> texts;
    while (removed.next()) {
        ++rows;
        if (std::optional<QString> chunks = chunksOf(removed.value(0)))
            texts.push_back(std::move(*chunks));
    }
    // One action at commit for all the texts of a statement, and none when no removed row had any.
    // After a rollback the rows are back and still name their chunks, so nothing may be let go
    // earlier.
    if (!texts.empty())
        m_db.afterCommit([this, texts = std::move(texts)] {
            for (const QString &text : texts)
                letGoOfText(text);
        });
    return rows;
}

// The ids in the tree, `id` itself included, that have at least `rows` direct children. Children
// are counted per parent, not per subtree: with a limit of 1000, a record with 600 children of 600
// each is not in the result, and neither is any of them.
std::vector<Uuid> RecordStore::longListsBelow(const Uuid &id, qint64 rows) const
{
    Database::Rows lists = m_db.run(QStringLiteral("WITH RECURSIVE tree (id) AS (SELECT CAST(? AS VARCHAR(36)) "
                                                   "UNION SELECT records.id FROM records JOIN tree ON records.parent_id = tree.id) "
                                                   "SELECT tree.id FROM tree JOIN records ON records.parent_id = tree.id "
                                                   "GROUP BY tree.id HAVING COUNT(*) >= ?"),
                                    {id.toString(), rows});
    std::vector<Uuid> ids;
    while (lists.next())
        ids.push_back(Uuid::parse(lists.value(0).toString()));
    return ids;
}

// A removal of rows below `parentId`: its project, it and its parent changed, and the rows this
// transaction knew may be gone.
void RecordStore::removingBelow(const Uuid &parentId)
{
    // Read before the known rows are cleared, so an already remembered place is used without a
    // query. If parentId has no record of its own, no project gets a new version here.
    if (const std::optional<RecordPlace> place = placeOf(parentId)) {
        projectChanged(place->projectId);
        touched({parentId, place->parentId});
    }
    reordered({parentId});
    if (keepsRows())
        mine().knownRows.clear();
}

// Deletes up to `limit` children that have nothing below them and returns how many went. With 2500
// such children and a limit of 1000, three calls return 1000, 1000 and 500. Children with rows of
// their own stay, so a result of 0 does not mean that the parent is empty.
qint64 RecordStore::removeLeavesOf(const Uuid &parentId, qint64 limit)
{
    removingBelow(parentId);
    return letGoOfTextsRemoved(m_db.run(QStringLiteral("DELETE FROM records WHERE id IN (SELECT child.id FROM records AS child "
                                                       "WHERE child.parent_id = ? AND NOT EXISTS "
                                                       "(SELECT 1 FROM records AS below WHERE below.parent_id = child.id) LIMIT ?) "
                                                       "RETURNING body_chunks"),
                                        {parentId.toString(), limit}));
}

// Removes the children of one class with everything below them. Children of other classes under
// the same parent stay.
void RecordStore::removeChildrenJson(std::string_view className, const Uuid &parentId)
{
    removingBelow(parentId);
    // As removeTree: what stands below the children first, then the children. Most such lists
    // (a script's blocks) have nothing below them: asked first, one look-up per child, so that
    // the recursion does not gather and sort the ids of thousands of children for nothing.
    bool anyBelow = false;
    {
        // The block ends this query before the deletes run. LIMIT 1 is enough, as one row below
        // any child already calls for the recursion.
        Database::Rows below = m_db.run(QStringLiteral("SELECT 1 FROM records AS child JOIN records AS below "
                                                       "ON below.parent_id = child.id "
                                                       "WHERE child.parent_id = ? AND child.class_name = ? LIMIT 1"),
                                        {parentId.toString(), text(className)});
        anyBelow = below.next();
    }
    // The children are the seed of the recursion, so they must still be there when it runs. If A
    // and B are the children and C stands below A, this deletes C, and the statement after it
    // deletes A and B.
    if (anyBelow)
        letGoOfTextsRemoved(m_db.run(QStringLiteral("WITH RECURSIVE tree (id) AS (SELECT id FROM records WHERE class_name = ? AND parent_id = ? "
                                                    "UNION SELECT records.id FROM records JOIN tree ON records.parent_id = tree.id) "
                                                    "DELETE FROM records WHERE parent_id IN (SELECT id FROM tree) RETURNING body_chunks"),
                                     {text(className), parentId.toString()}));
    // A script's 24,000 blocks read back as rows cost a save 25 ms; blocks never go on in chunks.
    if (mayGoOnInChunks(className))
        letGoOfTextsRemoved(m_db.run(QStringLiteral("DELETE FROM records WHERE class_name = ? AND parent_id = ? RETURNING body_chunks"),
                                     {text(className), parentId.toString()}));
    else
        m_db.run(QStringLiteral("DELETE FROM records WHERE class_name = ? AND parent_id = ?"), {text(className), parentId.toString()});
}

std::vector<RecordStore::SearchRow> RecordStore::searchRows(const Uuid &projectId) const
{
    // A row counts when its column has search text or when it has chunks. The second part is
    // needed because a long text may have its words only in the chunks, with the column empty.
    Database::Rows query = m_db.run(QStringLiteral("SELECT class_name, id, project_id, search_text, body_chunks FROM records "
                                              "WHERE project_id = ? AND ((search_text IS NOT NULL AND search_text <> '') "
                                              "OR body_chunks IS NOT NULL) ORDER BY created_at, id"),
                               {projectId.toString()});
    std::vector<SearchRow> rows;
    std::vector<std::pair<std::size_t, QString>> continued;   // read after the rows: see ListedBody
    while (query.next()) {
        // Done before the push_back below, so rows.size() is the index this row is about to get.
        // An index is kept rather than a pointer, because the vector may move its elements as it
        // grows.
        if (std::optional<QString> chunks = chunksOf(query.value(4)))
            continued.emplace_back(rows.size(), std::move(*chunks));
        rows.push_back({query.value(0).toString(), Uuid::parse(query.value(1).toString()), idOrNone(query.value(2)),
                        query.value(3).toString()});
    }
    query.finish();
    // Appended to what the column gave, since the chunks continue the search text just as they
    // continue the body.
    for (const auto &[row, chunks] : continued)
        rows[row].searchText += joinedSearchText(m_db, chunks);
    return rows;
}

} // namespace brevadine::server
