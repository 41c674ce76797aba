// app/local/operation_queue.cpp
#include "app/local/operation_queue.h"

#include "app/local/cache_keys.h"
#include "app/local/operation_replay.h"
#include "protocol/errors.h"

#include <QHash>

#include <algorithm>

namespace brevadine::app {
namespace {


// The kind's name, ":" and the item its row names; read from the JSON as it stands, so that an
// entry whose payload would not decode is compacted all the same.
QString compactionKey(const OperationEntry &entry)
{
    QString key = QString::fromLatin1(opTypeName(entry.type).data(), qsizetype(opTypeName(entry.type).size())) + u':';
    const auto it = entry.payload.find(opKind(entry.type).compactedBy);
    if (it != entry.payload.end() && !it->is_null())
        return key + QString::fromStdString(it->is_string() ? it->get<std::string>() : common::writeJson(*it));
    return key;
}

// An entry that sets only some fields of its record ("fields") stands for the entries it
// supersedes: it carries the whole record, as the cache had it, so it sets whatever they set.
void setsWhatItSupersedes(OperationEntry &kept, const OperationEntry &superseded)
{
    const auto keptFields = kept.payload.find("fields");
    if (keptFields == kept.payload.end() || !keptFields->is_array() || keptFields->empty())
        return;
    const auto earlier = superseded.payload.find("fields");
    if (earlier == superseded.payload.end() || !earlier->is_array() || earlier->empty()) {
        kept.payload.erase("fields");
        return;
    }
    for (const common::Json &field : *earlier)
        if (std::ranges::find(*keptFields, field) == keptFields->end())
            keptFields->push_back(field);
}

// A scene save that stands for earlier saves of its scene carries the words they wrote too: the
// server counts the author's words of the day from the difference it is sent.
void addsWordsOfSupersededSave(OperationEntry &kept, const OperationEntry &superseded)
{
    if (kept.type != OpType::saveSceneContent || superseded.type != OpType::saveSceneContent)
        return;
    const auto own = kept.payload.find(SceneSavePayload::kKeys.wordCountDiff);
    const auto earlier = superseded.payload.find(SceneSavePayload::kKeys.wordCountDiff);
    if (own == kept.payload.end() || earlier == superseded.payload.end() || !own->is_number_integer()
        || !earlier->is_number_integer())
        return;
    *own = own->get<qint64>() + earlier->get<qint64>();
}

} // namespace

// What the store holds of a queue file: its entries, as parsed once.
struct OperationQueue::HeldEntries
{
    QueuedEntries::Shared entries;
};

const QString OperationQueue::kSetAsideText = QStringLiteral(
    "Your offline changes could not be read. They were kept in the file \"%1\" in the cache folder, "
    "and new changes are queued afresh.");

OperationQueue::OperationQueue(std::shared_ptr<CacheStore> store, const protocol::Uuid &owner, protocol::Clock &clock,
                               SetAsideNotice notice)
    : m_store(std::move(store)), m_key(CK::opQueue(owner)), m_clock(clock), m_notice(std::move(notice))
{
}

std::vector<OperationEntry> OperationQueue::load() const
{
    return entries().toVector();
}

QueuedEntries OperationQueue::entries() const
{
    return QueuedEntries(held()->entries);
}

std::shared_ptr<OperationQueue::HeldEntries> OperationQueue::held() const
{
    if (std::shared_ptr<HeldEntries> held = m_store->heldValue<HeldEntries>(m_key))
        return held;
    auto held = std::make_shared<HeldEntries>(HeldEntries{readQueueFile()});
    m_store->holdValue(m_key, held);
    return held;
}

QueuedEntries::Shared OperationQueue::readQueueFile() const
{
    const std::optional<QString> text = m_store->get(m_key);
    if (!text)
        return {};
    try {
        const Json list = common::parseJson(text->toStdString());
        if (!list.is_array())
            throw protocol::TypeError(QStringLiteral("the queue file holds no list"));
        QueuedEntries::Shared entries;
        entries.reserve(list.size());
        for (const Json &element : list)
            entries.push_back(std::make_shared<const OperationEntry>(OperationEntry::fromJson(element)));
        return entries;
    } catch (const std::exception &) {
        // Reading it as empty would let the next write replace entries nobody has replayed.
        // A file set aside earlier in the same tick keeps its name; this one takes the next.
        qint64 stamp = m_clock.currentTime().microsecondsSinceEpoch();
        while (m_store->contains(CK::setAsideQueue(stamp)))
            ++stamp;
        const QString aside = CK::setAsideQueue(stamp);
        m_store->rename(m_key, aside);   // throws rather than let a write overwrite them
        if (m_notice)
            m_notice(kSetAsideText.arg(CacheStore::fileNameFor(aside)));
        return {};
    }
}

void OperationQueue::enqueue(const OperationEntry &entry) const
{
    const std::shared_ptr<HeldEntries> queue = held();
    if (std::ranges::any_of(queue->entries, [&](const auto &queued) { return queued->id == entry.id; }))
        throw QueueError("the queue holds an entry " + entry.id.toStdString() + " already");
    m_store->changeJson(m_key, [json = entry.toJson()](std::optional<Json> &list) {
        if (!list)
            list = Json::array();
        list->push_back(json);
        return true;
    });
    queue->entries.push_back(std::make_shared<const OperationEntry>(entry));   // only once the write is asked for: a refused one is not kept
}

void OperationQueue::save(const std::vector<OperationEntry> &entries) const
{
    const std::shared_ptr<HeldEntries> queue = held();
    m_store->changeJson(m_key, [entries](std::optional<Json> &list) {
        list = Json::array();
        for (const OperationEntry &entry : entries)
            list->push_back(entry.toJson());
        return true;
    });
    queue->entries.clear();
    for (const OperationEntry &entry : entries)
        queue->entries.push_back(std::make_shared<const OperationEntry>(entry));
}

void OperationQueue::remove(const QString &id) const
{
    const std::shared_ptr<HeldEntries> queue = held();
    m_store->changeJson(m_key, [id = id.toStdString()](std::optional<Json> &list) {
        if (!list)
            list = Json::array();
        // An unchanged list is written all the same, as a rewrite of the file would be.
        Json kept = Json::array();
        for (Json &element : *list)
            if (element.value("id", std::string()) != id)
                kept.push_back(std::move(element));
        *list = std::move(kept);
        return true;
    });
    std::erase_if(queue->entries, [&](const auto &entry) { return entry->id == id; });
}

void OperationQueue::clear() const
{
    m_store->remove(m_key);
}

QString OperationQueue::newEntryId(const QString &suffix) const
{
    return QString::number(m_store->nextEntryIdTime(m_clock.currentTime().microsecondsSinceEpoch())) + u'_' + suffix;
}

std::vector<OperationEntry> OperationQueue::compact(const std::vector<OperationEntry> &entries)
{
    QHash<QString, size_t> lastOfKey;
    for (size_t i = 0; i < entries.size(); ++i)
        if (isCompactedKind(entries[i].type))
            lastOfKey.insert(compactionKey(entries[i]), i);
    QHash<size_t, std::vector<size_t>> supersededBy;
    for (size_t i = 0; i < entries.size(); ++i)
        if (isCompactedKind(entries[i].type) && lastOfKey.value(compactionKey(entries[i])) != i)
            supersededBy[lastOfKey.value(compactionKey(entries[i]))].push_back(i);
    std::vector<OperationEntry> kept;
    kept.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (isCompactedKind(entries[i].type) && lastOfKey.value(compactionKey(entries[i])) != i)
            continue;
        kept.push_back(entries[i]);
        for (const size_t earlier : supersededBy.value(i)) {
            setsWhatItSupersedes(kept.back(), entries[earlier]);
            addsWordsOfSupersededSave(kept.back(), entries[earlier]);
        }
    }
    return kept;
}

} // namespace brevadine::app
