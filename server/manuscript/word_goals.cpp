// server/manuscript/word_goals.cpp
#include "server/manuscript/word_goals.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace brevadine::server {

using namespace protocol;

namespace {

// Keeps an author's word counts by UTC day. Both writers find the day's entry with findDay, change
// it and put it back with the start of that day as its sort order. Adding words creates a missing
// entry, while setting a target leaves it missing. The day comes from the caller's time, so words
// and target agree when given the same day.
QDate dayOf(Timestamp time)
{
    return time.toDateTime().toUTC().date();
}

Timestamp startOf(QDate day)
{
    return Timestamp::fromDateTime(QDateTime(day, QTime(0, 0), QTimeZone::utc()));
}

// Looks through the author's entries and compares whole days, so any time of creation within the
// day matches. An entry without a creation time is passed over.
std::optional<AuthorWordGoal> findDay(const RecordStore &records, const Uuid &authorId, QDate day)
{
    for (AuthorWordGoal &goal : records.ofOwner<AuthorWordGoal>(authorId)) {
        if (goal.createdAt && dayOf(*goal.createdAt) == day)
            return std::move(goal);
    }
    return std::nullopt;
}

} // namespace

void addWordsToday(RecordStore &records, const Uuid &authorId, qint64 words, Timestamp now)
{
    // A save that changes no count returns here, before an empty entry for the day could be made.
    if (words == 0)
        return;
    const QDate today = dayOf(now);
    std::optional<AuthorWordGoal> goal = findDay(records, authorId, today);
    if (!goal) {
        // The profile's goal is copied when the day's entry is made; later additions that day keep
        // the target the entry already has.
        const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(authorId);
        goal = AuthorWordGoal{.currentWordCount = 0, .targetWordCount = profile ? profile->dailyWordGoal : std::nullopt,
                              .authorId = authorId, .createdAt = startOf(today)};
    }
    // Deleting text lowers the day's count, never below nothing.
    goal->currentWordCount = std::max<qint64>(0, goal->currentWordCount.value_or(0) + words);
    goal->updatedAt = now;
    records.put(*goal, RecordPlace{.ownerId = authorId, .sortOrder = startOf(today).millisecondsSinceEpoch()});
}

void setTodaysTarget(RecordStore &records, const Uuid &authorId, qint64 target, Timestamp now)
{
    const QDate today = dayOf(now);
    std::optional<AuthorWordGoal> goal = findDay(records, authorId, today);
    if (!goal)
        return;
    goal->targetWordCount = target;
    goal->updatedAt = now;
    records.put(*goal, RecordPlace{.ownerId = authorId, .sortOrder = startOf(today).millisecondsSinceEpoch()});
}

std::optional<AuthorWordGoal> todaysGoal(const RecordStore &records, const Uuid &authorId, Timestamp now)
{
    return findDay(records, authorId, dayOf(now));
}

RecordList<AuthorWordGoal> goalHistory(const RecordStore &records, const Uuid &authorId)
{
    return RecordList<AuthorWordGoal>(records.ofOwner<AuthorWordGoal>(authorId));
}

} // namespace brevadine::server
