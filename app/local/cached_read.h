// app/local/cached_read.h: one server read, tried three times with pauses of 300 ms and 600 ms,
// written through to the cache on success, and served from the cache after the third failure.
// A successful read never looks at the cache; the cache is only the fallback, and not for a read
// the server refuses.
#pragma once

#include "app/local/cache_store.h"
#include "app/local/pause.h"
#include "common/json_text.h"
#include "common/lifetime_guard.h"
#include "protocol/client/call_errors.h"
#include "protocol/errors.h"

#include <QCoroTask>
#include <QDebug>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace brevadine::app {

class Ref;

// The clock a read pauses on between its tries, with the life of whoever handed it over. A read
// can outlive its owner (a container closed while an answer was on its way, a value rebuilt), and
// the clock may have gone with it: then no pause and no further try follow.
class RetryPauses
{
public:
    RetryPauses(protocol::Clock &clock, common::LifetimeToken owner) : m_clock(&clock), m_owner(std::move(owner)) {}
    // None once the owner is gone.
    [[nodiscard]] protocol::Clock *clock() const { return m_owner.expired() ? nullptr : m_clock; }

private:
    protocol::Clock *m_clock;
    common::LifetimeToken m_owner;
};

// The container's clock, for as long as the value being built stands.
RetryPauses retryPauses(const Ref &ref);

// Keeps what a read returned. The write-through is not the read: a failure is told on the
// debug output and the read still succeeds with what the server sent.
void writeThrough(const CacheStore &store, const QString &key, const QString &text, const QString &reader);

namespace cached_read_detail {

constexpr int kTries = 3;
constexpr std::chrono::milliseconds kFirstPause{300};

QString errorText(const std::exception_ptr &error);
// "<function>[<label>] failed after 3 attempts, serving cache: <error>"
void reportFallback(const char *function, const QString &label, const std::exception_ptr &error);

// Tries `attempt` up to three times; false once all failed, or once the owner went after a failure.
template<typename F>
QCoro::Task<bool> tryThreeTimes(RetryPauses pauses, F attempt, const char *function, QString label)
{
    std::exception_ptr last;
    for (int index = 0; index < kTries; ++index) {
        try {
            co_await attempt();
            co_return true;
        } catch (const protocol::ServerCallForbidden &) {
            throw;   // the server answered: what it refuses this author is not served from the device's copy
        } catch (const protocol::ServerClientClosed &) {
            last = std::current_exception();
            break;   // the client is gone: a second try would reach into it
        } catch (...) {
            last = std::current_exception();
        }
        if (index + 1 < kTries) {
            protocol::Clock *clock = pauses.clock();
            if (!clock)
                co_return false;   // nobody waits for this read any more
            co_await pause(*clock, kFirstPause * (1 << index));
        }
    }
    reportFallback(function, label, last);
    co_return false;
}

} // namespace cached_read_detail

template<typename T>
using Fetch = std::function<QCoro::Task<std::optional<T>>()>;

// One record, or nothing. A fetch that yields nothing leaves the cached copy as it is.
template<typename T>
QCoro::Task<std::optional<T>> fetchWithCache(std::shared_ptr<CacheStore> store, QString key, Fetch<T> fetch,
                                             std::function<T(const common::Json &)> decode, QString label,
                                             std::function<common::Json(const T &)> encode, RetryPauses pauses)
{
    std::optional<T> result;
    const bool fetched = co_await cached_read_detail::tryThreeTimes(pauses, [&]() -> QCoro::Task<> {
        std::optional<T> record = co_await fetch();
        if (record) {
            const QString text = QString::fromStdString(common::writeJson(encode(*record)));
            writeThrough(*store, key, text, QStringLiteral("fetchWithCache[") + label + u']');
        }
        result = std::move(record);
    }, "fetchWithCache", label);
    if (fetched)
        co_return result;
    const std::optional<QString> cached = store->get(key);
    if (!cached)
        co_return std::nullopt;
    co_return decode(common::parseJson(cached->toStdString()));
}

// A list, never nothing: an empty list is cached as an empty array.
template<typename T>
QCoro::Task<std::vector<T>> fetchListWithCache(std::shared_ptr<CacheStore> store, QString key,
                                               std::function<QCoro::Task<std::vector<T>>()> fetch,
                                               std::function<T(const common::Json &)> decode, QString label,
                                               std::function<common::Json(const T &)> encode, RetryPauses pauses)
{
    std::vector<T> result;
    const bool fetched = co_await cached_read_detail::tryThreeTimes(pauses, [&]() -> QCoro::Task<> {
        std::vector<T> list = co_await fetch();
        common::Json array = common::Json::array();
        for (const T &element : list)
            array.push_back(encode(element));
        writeThrough(*store, key, QString::fromStdString(common::writeJson(array)),
                     QStringLiteral("fetchListWithCache[") + label + u']');
        result = std::move(list);
    }, "fetchListWithCache", label);
    if (fetched)
        co_return result;
    const std::optional<QString> cached = store->get(key);
    if (!cached)
        co_return std::vector<T>{};
    const common::Json array = common::parseJson(cached->toStdString());
    if (!array.is_array())
        throw protocol::TypeError(QStringLiteral("the cached %1 hold no list").arg(label));
    std::vector<T> list;
    for (const common::Json &element : array)
        list.push_back(decode(element));
    co_return list;
}

// A text kept unchanged, such as a scene's content.
QCoro::Task<std::optional<QString>> fetchStringWithCache(std::shared_ptr<CacheStore> store, QString key,
                                                         Fetch<QString> fetch, QString label, RetryPauses pauses);

} // namespace brevadine::app
