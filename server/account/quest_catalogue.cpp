// server/account/quest_catalogue.cpp
#include "server/account/quest_catalogue.h"

#include <QDate>

namespace brevadine::server {

using protocol::Quest;
using protocol::QuestCadence;
using protocol::QuestGoalType;

namespace {

// Keeps the quests as a constant table, turns it once into Quest records, and does the arithmetic
// for periods and levels. The key from periodKey is stored with an author's progress, so a quest
// starts afresh when the key changes, with no reset step. levelFor inverts levelStart, and
// recordQuestProgress uses it to derive a profile's level from its points.
struct QuestRow
{
    const char *id;
    const char *name;
    const char *description;
    QuestCadence cadence;
    QuestGoalType goal;
    // How much of the goal one completion takes; a second completion in the same period needs
    // twice this in total.
    qint64 amount;
    qint64 points;
    // The most completions one period allows, so 1 on a daily quest means once a day.
    qint64 repeatable;
    // Below this level the quest is missing from the board and gathers no progress.
    qint64 requiredLevel;
    const char *icon;
};

// Adding a quest is adding a row; an id, once given, is never reused.
constexpr QuestRow kQuests[] = {
    {"5b1f4c1e-0d51-4a57-9a41-000000000001", "Daily words", "Write 500 words today", QuestCadence::daily,
     QuestGoalType::wordsWritten, 500, 20, 1, 1, "edit"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000002", "Scene starter", "Create a scene today", QuestCadence::daily,
     QuestGoalType::scenesCreated, 1, 10, 1, 1, "movie"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000003", "Task tamer", "Complete three tasks today", QuestCadence::daily,
     QuestGoalType::tasksCompleted, 3, 15, 1, 1, "check"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000004", "Chapter builder", "Create three chapters this week", QuestCadence::weekly,
     QuestGoalType::chaptersCreated, 3, 50, 1, 1, "book"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000005", "World weaver", "Add five world-building entries this week",
     QuestCadence::weekly, QuestGoalType::worldNodesCreated, 5, 40, 1, 1, "public"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000006", "Community voice", "Post in the discussions this week",
     QuestCadence::weekly, QuestGoalType::discussionPosts, 1, 25, 1, 1, "forum"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000007", "Plotter", "Create a plot this week", QuestCadence::weekly,
     QuestGoalType::plotsCreated, 1, 30, 1, 2, "timeline"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000008", "New draft", "Start a new draft this month", QuestCadence::monthly,
     QuestGoalType::draftsCreated, 1, 100, 1, 1, "description"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000009", "Marathon", "Write 20,000 words this month", QuestCadence::monthly,
     QuestGoalType::wordsWritten, 20000, 200, 1, 2, "emoji_events"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000010", "Safe keeping", "Save two scene snapshots this week",
     QuestCadence::weekly, QuestGoalType::snapshotsCreated, 2, 20, 1, 1, "history"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000011", "Out the door", "Export a book this month", QuestCadence::monthly,
     QuestGoalType::exportsCompleted, 1, 60, 1, 1, "ios_share"},
    {"5b1f4c1e-0d51-4a57-9a41-000000000012", "Co-writer", "Use three AI drafts in your scenes this week",
     QuestCadence::weekly, QuestGoalType::aiDraftsAccepted, 3, 20, 1, 1, "auto_awesome"},
};

} // namespace

const std::vector<Quest> &questCatalogue()
{
    // A local static is initialised once, even if several threads arrive together, and the
    // returned reference stays valid from then on.
    static const std::vector<Quest> quests = [] {
        std::vector<Quest> made;
        // The sort order is the row's position from 0, so moving a row changes the order but not
        // the quest's id.
        qint64 order = 0;
        for (const QuestRow &row : kQuests)
            made.push_back(Quest{.id = protocol::Uuid::parse(QString::fromLatin1(row.id)), .name = QString::fromUtf8(row.name),
                                 .description = QString::fromUtf8(row.description), .cadence = row.cadence,
                                 .goalType = row.goal, .goalAmount = row.amount, .pointsReward = row.points,
                                 .repeatable = row.repeatable, .requiredLevel = row.requiredLevel,
                                 .iconName = QString::fromLatin1(row.icon), .sortOrder = order++});
        return made;
    }();
    return quests;
}

QString periodKey(QuestCadence cadence, protocol::Timestamp now)
{
    // Days turn at midnight UTC for every author: 23:30 on 26 December at UTC-5 already counts as
    // the 27th.
    const QDate day = now.toDateTime().toUTC().date();
    switch (cadence) {
    case QuestCadence::daily:
        return day.toString(Qt::ISODate);
    case QuestCadence::weekly: {
        int weekYear = 0;
        // An ISO week can belong to a neighbouring year, so the year must come from weekNumber. 1
        // January 2027 lies in 2026-W53; its calendar year would wrongly give 2027-W53.
        const int week = day.weekNumber(&weekYear);
        // The week is padded to two digits, so week 5 is written W05.
        return QStringLiteral("%1-W%2").arg(weekYear).arg(week, 2, 10, QLatin1Char('0'));
    }
    case QuestCadence::monthly:
        return day.toString(QStringLiteral("yyyy-MM"));
    }
    return {};
}

qint64 levelStart(qint64 level)
{
    // One of two neighbouring numbers is even, so the halving is exact: level 4 gives 100 * 4 * 3
    // / 2 = 600.
    return 100 * level * (level - 1) / 2;
}

qint64 levelFor(qint64 points)
{
    qint64 level = 1;
    // Climbs while the next level's start is covered: 299 points stay at level 2, 300 reach level
    // 3. The result is never below 1.
    while (levelStart(level + 1) <= points)
        ++level;
    return level;
}

} // namespace brevadine::server
