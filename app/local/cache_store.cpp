// app/local/cache_store.cpp
#include "app/local/cache_store.h"

#include "app/local/cache_keys.h"
#include "protocol/values/uuid.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace brevadine::app {
namespace {

// Maps each key to one file in a single folder and reads, replaces, renames or deletes that file.
// pathFor checks the key's shape before the name mapping, and the keyed calls go through it.
// Changes to JSON files are handed to one of two background writers, so reads first wait for both.
// Writes made here directly first let the writers finish and drop their parsed copies and the held
// values; a copy left behind would later put old content back over the new file.
const QString kFolderName = QStringLiteral("brevadine_cache");
// The kinds that survive "clear cache": offline work, unsaved words and what an offline start
// needs, with the stamps the words are based on.
const std::array<QString, 8> kKeptPrefixes{QStringLiteral("op_queue"), QStringLiteral("scene_recovery_"),
                                           QStringLiteral("comic_book_recovery_"), QStringLiteral("picture_book_recovery_"),
                                           QStringLiteral("scene_base_"), QStringLiteral("profile_"),
                                           QStringLiteral("current_project_"), QStringLiteral("project_list_")};

// The progress file, the swapped ids and the queues set aside start with the same text, so this
// one test covers them too.
bool isQueueFile(const QString &fileName)
{
    return fileName.startsWith(CK::kOpQueue);
}

// The mapping to file names is one-to-one only on keys of known shape: the queue's own names,
// or lower-case words joined by "_" followed by "_" and a canonical id. Within that shape the
// only characters mapped are an id's hyphens, whose places are fixed, so no two keys meet.
bool isKnownKeyShape(const QString &key)
{
    if (key == CK::kOpQueue || key == CK::kQueueProgress || key == CK::kSwappedIds)
        return true;
    // Tested before the general shape, because these names end in a time and not in an id. The
    // bare prefix without digits is no key.
    if (key.startsWith(CK::kSetAsideQueuePrefix)) {
        const QStringView stamp = QStringView(key).mid(CK::kSetAsideQueuePrefix.size());
        return !stamp.isEmpty() && std::ranges::all_of(stamp, [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    constexpr qsizetype kIdLength = 36;
    // The shortest key is one letter, an underscore and the id, 38 characters, so the prefix below
    // is never empty. For plot_ and an id the key has 41 characters, the separator is at index 4
    // and the prefix is "plot".
    if (key.size() < kIdLength + 2 || key[key.size() - kIdLength - 1] != u'_')
        return false;
    const QString id = key.right(kIdLength);
    // An upper-case id would be a second spelling of the same id, and on a file system that
    // ignores case both would reach one file.
    if (!protocol::Uuid::isValidText(id) || id != id.toLower())
        return false;
    const QStringView prefix = QStringView(key).left(key.size() - kIdLength - 1);
    if (prefix.front() == u'_' || prefix.back() == u'_')
        return false;
    return std::ranges::all_of(prefix, [](QChar c) { return (c >= u'a' && c <= u'z') || c == u'_'; });
}

} // namespace

// The builder throws instead of choosing a folder itself, so forgetting the override shows up as
// an error and not as a second cache somewhere else.
const Provider<std::shared_ptr<CacheStore>> cacheStoreProvider(
    QStringLiteral("cacheStoreProvider"), [](Ref &) -> std::shared_ptr<CacheStore> {
        throw std::logic_error("cacheStoreProvider must be overridden");
    });

std::shared_ptr<CacheStore> CacheStore::open(const QString &applicationSupportFolder)
{
    const QString folder = QDir(applicationSupportFolder).filePath(kFolderName);
    if (!QDir().mkpath(folder))
        throw FileWriteError("cannot create the cache folder " + folder.toStdString());
    // Done before the store and its writers exist: the pattern would match a temporary file still
    // being written just as well as a stray one.
    QDirIterator strays(folder, {QStringLiteral("*") + kTemporaryFileSuffix.toString()}, QDir::Files | QDir::Hidden);
    while (strays.hasNext())
        QFile::remove(strays.next());
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<CacheStore>(new CacheStore(folder));
}

// Creating the writers starts no thread yet; each starts its own with its first change.
CacheStore::CacheStore(QString folder)
    : m_folder(std::move(folder)), m_writer(std::make_unique<CacheWriter>()), m_soonWriter(std::make_unique<CacheWriter>())
{
}

// Members go in reverse order, so the recovery copies' writer finishes its jobs first, then the
// writer of the queues and the tree.
CacheStore::~CacheStore() = default;

// Characters are swapped one for one and the length stays. Two arbitrary keys such as a-b and a_b
// would both become a_b, which is why pathFor checks the shape first.
QString CacheStore::fileNameFor(const QString &key)
{
    QString name = key;
    for (QChar &c : name)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            c = u'_';
    return name;
}

QString CacheStore::pathFor(const QString &key) const
{
    if (!isKnownKeyShape(key))
        throw CacheKeyError("not a cache key: \"" + key.toStdString() + "\"");
    return m_folder + u'/' + fileNameFor(key);
}

std::optional<QString> CacheStore::get(const QString &key) const
{
    // Only a missing file reads as nothing: an unreadable queue taken for an empty one would
    // be overwritten by the next write.
    const QString path = pathFor(key);
    // A change still queued would otherwise be missing from the text read here.
    waitForWritesOf(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path))
            return std::nullopt;
        throw FileReadError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so without this check a text cut short would
    // pass for the whole one.
    if (file.error() != QFileDevice::NoError)
        throw FileReadError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return QString::fromUtf8(bytes);
}

bool CacheStore::contains(const QString &key) const
{
    const QString path = pathFor(key);
    waitForWritesOf(key);
    return QFileInfo::exists(path);
}

// The path is worked out first, so a malformed key throws before anything is dropped. forgetKey
// must come before the write, or the next changeJson would start from the parsed copy of the
// replaced text.
void CacheStore::put(const QString &key, const QString &text) const
{
    const QString path = pathFor(key);
    forgetKey(key);
    writeFileAtomically(path, text.toUtf8(), m_beforeRename);
}

void CacheStore::remove(const QString &key) const
{
    const QString path = pathFor(key);
    forgetKey(key);
    // A missing file is no error here; QFile::remove alone would report it as a failure.
    if (QFile::exists(path) && !QFile::remove(path))
        throw FileWriteError("cannot delete " + path.toStdString());
}

void CacheStore::rename(const QString &fromKey, const QString &toKey) const
{
    const QString from = pathFor(fromKey);
    const QString to = pathFor(toKey);
    forgetKey(fromKey);
    forgetKey(toKey);
    // An existing target is never overwritten, and a missing source also ends in the exception.
    if (QFile::exists(to) || !QFile::rename(from, to))
        throw FileWriteError("cannot move " + from.toStdString() + " to " + to.toStdString());
}

// Returns a finished list, so callers can delete or replace files without disturbing a running
// directory walk.
QStringList CacheStore::cacheFileNames() const
{
    QStringList names;
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (!it.fileName().endsWith(kTemporaryFileSuffix))
            names.append(it.fileName());
    }
    return names;
}

void CacheStore::replaceAllContent(const QString &from, const QString &to) const
{
    if (from == to)
        return;
    // Parsed copies and held values still contain the old text, and a later change would write it
    // back.
    forgetEveryKey();
    std::optional<FileWriteError> failure;
    for (const QString &name : cacheFileNames()) {
        if (isQueueFile(name))
            continue;
        const QString path = m_folder + u'/' + name;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        file.close();
        // Files without the text are not rewritten, which spares a write for most ids in a large
        // cache.
        if (!text.contains(from))
            continue;
        try {
            writeFileAtomically(path, QString(text).replace(from, to).toUtf8(), m_beforeRename);
        } catch (const FileWriteError &error) {
            // One file that cannot be written must not stop the others; the failure is told
            // afterwards, so that the caller keeps the ids it still needs.
            if (!failure)
                failure = error;
        }
    }
    if (failure)
        throw *failure;
}

qint64 CacheStore::cacheSize() const
{
    // Files still waiting to be written would be missing from the sum or counted at their old
    // size.
    waitForWrites();
    qint64 total = 0;
    for (const QString &name : cacheFileNames())
        total += QFileInfo(m_folder + u'/' + name).size();
    return total;
}

void CacheStore::clearContentCache() const
{
    forgetEveryKey();
    deleteContentFiles();
}

// Touches only the folder and constants, not the held values or the writers, so it can run on
// another thread. The held values must be dropped beforehand. By prefix, scene_base_ and an id
// stays while scene_ and an id goes. A file that cannot be deleted is passed over silently.
void CacheStore::deleteContentFiles() const
{
    for (const QString &name : cacheFileNames()) {
        const bool kept = std::ranges::any_of(kKeptPrefixes, [&](const QString &prefix) { return name.startsWith(prefix); });
        if (!kept)
            QFile::remove(m_folder + u'/' + name);
    }
}

// A key has to come with the same order every time, since each writer keeps its own parsed copy of
// a file. The held value is left alone, so its owner must keep it in step with the change.
void CacheStore::changeJson(const QString &key, CacheWriter::Change change, CacheWriter::SyncOrder order) const
{
    CacheWriter &writer = order == CacheWriter::SyncOrder::afterRename ? *m_soonWriter : *m_writer;
    writer.post(key, pathFor(key), std::move(change), order);
}

void CacheStore::waitForWrites() const
{
    m_writer->waitUntilIdle();
    m_soonWriter->waitUntilIdle();
}

// The key does not tell which writer has its changes, so both are asked.
void CacheStore::waitForWritesOf(const QString &key) const
{
    m_writer->waitFor(key);
    m_soonWriter->waitFor(key);
}

// Both writers get a copy of the hook and run on separate threads, so it may be called from both
// at once.
void CacheStore::setBackgroundBeforeRenameHook(const std::function<void()> &hook) const
{
    m_writer->setBeforeRenameHook(hook);
    m_soonWriter->setBeforeRenameHook(hook);
}

void CacheStore::setBackgroundBeforeSyncHook(const CacheWriter::SyncHook &hook) const
{
    m_writer->setBeforeSyncHook(hook);
    m_soonWriter->setBeforeSyncHook(hook);
}

// Each forget waits until that writer is idle altogether, not just done with this key.
void CacheStore::forgetKey(const QString &key) const
{
    m_writer->forget(key);
    m_soonWriter->forget(key);
    m_held.remove(key);
}

qint64 CacheStore::nextEntryIdTime(qint64 now) const
{
    // With 100 handed out last, a clock still at 100 gives 101, one set back to 90 then gives 102,
    // and 500 gives 500.
    m_lastEntryIdTime = std::max(now, m_lastEntryIdTime + 1);
    return m_lastEntryIdTime;
}

void CacheStore::forgetEveryKey() const
{
    m_writer->forgetAll();
    m_soonWriter->forgetAll();
    m_held.clear();
}

} // namespace brevadine::app
