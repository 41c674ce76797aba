// app/local/swapped_ids.cpp
#include "app/local/swapped_ids.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "common/json_text.h"

#include <QDebug>

#include <algorithm>

namespace brevadine::app {
namespace {

// Null when the read of the provider throws; both callers then go on without stored pairs.
std::shared_ptr<CacheStore> storeOf(Ref &ref)
{
    try {
        return ref.read(cacheStoreProvider);
    } catch (const std::exception &) {
        return nullptr;   // a container without a cache (tests of the views alone)
    }
}

bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The stored text is a JSON array of two-element arrays, temporary id first, oldest pair first.
// Text that does not parse gives an empty list; a malformed pair ends the loop, and the pairs read
// before it are kept.
SwappedIds SwappedIdsNotifier::build()
{
    const std::shared_ptr<CacheStore> store = storeOf(ref());
    if (!store)
        return {};
    SwappedIds swapped;
    try {
        const std::optional<QString> text = store->get(CK::kSwappedIds);
        if (!text)
            return {};
        for (const common::Json &pair : common::parseJson(text->toStdString()))
            swapped.emplace_back(QString::fromStdString(pair.at(0).get<std::string>()),
                                 QString::fromStdString(pair.at(1).get<std::string>()));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("SwappedIdsNotifier: ") + QString::fromUtf8(error.what());
    }
    return swapped;
}

void SwappedIdsNotifier::record(const std::vector<std::pair<QString, QString>> &pairs)
{
    SwappedIds next = state();
    for (const auto &[temporary, server] : pairs) {
        if (sameId(temporary, server))
            continue;
        // Checked against the growing list, so a duplicate within the same call is caught too. The
        // first server id learned for a temporary id stays.
        if (std::ranges::none_of(next, [&](const auto &known) { return sameId(known.first, temporary); }))
            next.emplace_back(temporary, server);
    }
    // A resumed replay hands over pairs it recorded before; without this each would cost a store
    // write and a publish.
    if (next == state())
        return;
    // New pairs go to the back, so the front holds the oldest: with 503 pairs the first 3 go and
    // 500 stay.
    if (next.size() > kKept)
        next.erase(next.begin(), next.end() - qsizetype(kKept));
    if (const std::shared_ptr<CacheStore> store = storeOf(ref())) {
        common::Json json = common::Json::array();
        for (const auto &[temporary, server] : next)
            json.push_back(common::Json::array({temporary.toStdString(), server.toStdString()}));
        // Caught here so that the new list is still published below when the write fails.
        try {
            store->put(CK::kSwappedIds, QString::fromStdString(common::writeJson(json)));
        } catch (const std::exception &error) {
            qWarning().noquote() << QStringLiteral("SwappedIdsNotifier: ") + QString::fromUtf8(error.what());
        }
    }
    setState(std::move(next));
}

const NotifierProvider<SwappedIdsNotifier> swappedIdsProvider(QStringLiteral("swappedIdsProvider"));

std::optional<QString> serverIdOf(const SwappedIds &swapped, const QString &id)
{
    const auto it = std::ranges::find_if(swapped, [&](const auto &pair) { return sameId(pair.first, id); });
    return it == swapped.end() ? std::nullopt : std::optional(it->second);
}

// A stored server id that is not valid UUID text counts as unknown, and the given id comes back.
protocol::Uuid serverIdOf(const SwappedIds &swapped, const protocol::Uuid &id)
{
    const std::optional<QString> server = serverIdOf(swapped, id.toString());
    return server && protocol::Uuid::isValidText(*server) ? protocol::Uuid::parse(*server) : id;
}

} // namespace brevadine::app
