// app/local/recovery_copies.cpp
#include "app/local/recovery_copies.h"

#include "app/local/cache_keys.h"
#include "common/json_text.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDirIterator>

namespace brevadine::app {
namespace {

// The keys of a copy's JSON document, which writeCopy sets and readCopy looks up. Copies already
// on the disk carry these names, so a renamed key would no longer be found in them. Only the
// content is required of a copy; the others may be missing.
constexpr const char *kContent = "content";
constexpr const char *kWrittenBy = "writtenBy";
constexpr const char *kRefused = "refused";
constexpr const char *kTitle = "title";
constexpr const char *kChapter = "chapterId";
constexpr const char *kDraft = "draftId";

// None for a document that is no object, a missing key or a value that is not a string, so an odd
// field is passed over without an exception.
std::optional<std::string> textAt(const common::Json &document, const char *key)
{
    if (!document.is_object())
        return std::nullopt;
    const auto it = document.find(key);
    return it != document.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt;
}

// The parse failure is caught here, not left to readCopy's own catch: a malformed chapter or draft
// id costs only that id, while the words are still read.
std::optional<protocol::Uuid> idAt(const common::Json &document, const char *key)
{
    try {
        const std::optional<std::string> text = textAt(document, key);
        return text ? std::optional(protocol::Uuid::parse(QString::fromStdString(*text))) : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Whatever is not comicBook gets the picture book's key, so a further kind needs a branch of its
// own here, or its copies would share that key.
QString layoutKey(KeptLayout kind, const protocol::Uuid &documentId)
{
    return kind == KeptLayout::comicBook ? CK::comicBookRecovery(documentId) : CK::pictureBookRecovery(documentId);
}

// Works on the document stored before, if there is one, and puts a new one in its place. A place
// that names only a title, for example, keeps the chapterId and draftId of the earlier copy. The
// text is not encoded here but when the callback calls `content`, so both lambdas must own all
// they use.
void writeCopy(const CacheStore &store, const QString &cacheKey, std::function<QString()> content, qint64 process, bool refused,
               RecoveryPlace place)
{
    store.changeJson(cacheKey, [content = std::move(content), process, refused,
                                place = std::move(place)](std::optional<common::Json> &document) {
        // What the copy knew of the scene's place stays: the scene may be gone from the tree by the next write.
        const auto before = [&document](const char *key) { return document ? textAt(*document, key) : std::nullopt; };
        const std::optional<std::string> title = place.title ? std::optional(place.title->toStdString()) : before(kTitle);
        const std::optional<std::string> chapter =
            place.chapterId ? std::optional(place.chapterId->toString().toStdString()) : before(kChapter);
        const std::optional<std::string> draft = place.draftId ? std::optional(place.draftId->toString().toStdString()) : before(kDraft);
        // The old document goes only now, after title, chapter and draft were taken from it.
        // Starting from an empty object also drops an earlier "refused": an ordinary write over an
        // offered copy clears the mark.
        document = common::Json::object();
        (*document)[kContent] = content().toStdString();
        (*document)[kWrittenBy] = process;
        // Written only when true; readCopy takes a missing key as false.
        if (refused)
            (*document)[kRefused] = true;
        // Each value points to an optional: *value asks whether there is a text, **value is the
        // text. An unknown part of the place leaves its key out, so the next write finds none
        // there either.
        for (const auto &[key, value] : {std::pair{kTitle, &title}, std::pair{kChapter, &chapter}, std::pair{kDraft, &draft}})
            if (*value)
                (*document)[key] = **value;
        return true;
    }, CacheWriter::SyncOrder::afterRename);   // a sync first holds the copy back as long as a loaded disk takes
}

// Only a missing or non-string content makes the whole copy count as none. The other fields fall
// back one by one: a writtenBy that is no integer reads as 0, the mark of a copy that no running
// editor owns, and a refused that is no boolean reads as false.
std::optional<RecoveryCopy> readCopy(const CacheStore &store, const QString &key)
{
    try {
        const std::optional<QString> text = store.get(key);
        if (!text)
            return std::nullopt;
        const common::Json json = common::parseJson(text->toStdString());
        const auto content = json.find(kContent);
        if (content == json.end() || !content->is_string())
            return std::nullopt;
        const auto by = json.find(kWrittenBy);
        const auto refused = json.find(kRefused);
        const std::optional<std::string> title = textAt(json, kTitle);
        const RecoveryPlace place{.title = title ? std::optional(QString::fromStdString(*title)) : std::nullopt,
                                  .chapterId = idAt(json, kChapter),
                                  .draftId = idAt(json, kDraft)};
        return RecoveryCopy{.content = QString::fromStdString(content->get<std::string>()),
                            .writtenBy = by != json.end() && by->is_number_integer() ? by->get<qint64>() : 0,
                            .refused = refused != json.end() && refused->is_boolean() && refused->get<bool>(),
                            .place = place};
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Could not read a recovery copy: ") + QString::fromUtf8(error.what());
        return std::nullopt;
    }
}

// A failure is logged and goes no further, so callers can't tell from the return that the copy is
// still there.
void removeCopy(const CacheStore &store, const QString &key)
{
    try {
        store.remove(key);
    } catch (const std::exception &error) {
        // Left behind, it is offered again at the next start and compared there with the saved text.
        qWarning().noquote() << QStringLiteral("Could not remove a recovery copy: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

// The process id marks the copy as this run's own, by which a reader can tell it from one that an
// earlier run left behind.
void writeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, std::function<QString()> content,
                       RecoveryPlace place)
{
    writeCopy(store, CK::sceneRecovery(sceneId), std::move(content), QCoreApplication::applicationPid(), false, std::move(place));
}

// Process 0 stands for no run, and the refused mark is set. The text is complete already, so the
// function handed on merely returns the captured string.
void offerRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId, QString content, RecoveryPlace place)
{
    writeCopy(store, CK::sceneRecovery(sceneId), [content = std::move(content)] { return content; }, 0, true, std::move(place));
}

std::optional<RecoveryCopy> readRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId)
{
    return readCopy(store, CK::sceneRecovery(sceneId));
}

void removeRecoveryCopy(const CacheStore &store, const protocol::Uuid &sceneId)
{
    removeCopy(store, CK::sceneRecovery(sceneId));
}

// The common prefix is got from the key of a random id: its file name less the last 36 characters,
// the length of a UUID's text (32 digits and 4 hyphens). The key's format thus stays with CK
// alone. The scenes come in the order the folder is walked, which is not a set one.
std::vector<protocol::Uuid> scenesWithRecoveryCopies(const CacheStore &store)
{
    // A copy still on its way to its file is not waited for (the window would stall behind a long
    // scene's write): it is found at the next look.
    // The file name of a key is the key with '_' for every '-' (CacheStore::fileNameFor).
    const QString prefix = CacheStore::fileNameFor(CK::sceneRecovery(protocol::Uuid::random())).chopped(36);   // the id's length
    std::vector<protocol::Uuid> scenes;
    QDirIterator it(store.folder(), {prefix + u'*'}, QDir::Files);
    while (it.hasNext()) {
        it.next();
        QString id = it.fileName().mid(prefix.size());
        // A UUID's text has no underscore of its own, so each one found here was a hyphen and the
        // change back is exact.
        id.replace(u'_', u'-');
        try {
            scenes.push_back(protocol::Uuid::parse(id));
        } catch (const std::exception &) {
            // a temporary file beside the copies, or not a copy's name
        }
    }
    return scenes;
}

// With `left` the copy carries process 0 in place of this run's id. The refused mark stays off,
// and the place is empty, as a layout hangs on no chapter or draft.
void writeLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind, const protocol::Uuid &documentId,
                             std::function<QString()> content, bool left)
{
    writeCopy(store, layoutKey(kind, documentId), std::move(content), left ? 0 : QCoreApplication::applicationPid(), false, {});
}

// Fails as softly as the scene's reader: none for a missing or unreadable copy.
std::optional<RecoveryCopy> readLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind, const protocol::Uuid &documentId)
{
    return readCopy(store, layoutKey(kind, documentId));
}

void removeLayoutRecoveryCopy(const CacheStore &store, KeptLayout kind, const protocol::Uuid &documentId)
{
    removeCopy(store, layoutKey(kind, documentId));
}

} // namespace brevadine::app
