// app/quests/quest_figures.cpp
#include "app/quests/quest_figures.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace brevadine::app {
namespace {

// Turns the server's level and quest records into the bar fills, points left, texts and icon names
// that the quest widgets draw. Nothing here keeps state, so the functions can be called in any
// order and again at every rebuild.
constexpr double kMostSpan = 1073741824.0;   // 2^30

} // namespace

LevelProgress levelProgress(qint64 level, qint64 points, qint64 nextLevelAt)
{
    // In doubles: 50 × L × (L − 1) leaves 64 bits for a level near 2^31; the clamps bring every
    // figure back into range before it is drawn.
    const double start = 50.0 * double(level) * (double(level) - 1.0);
    // The lower bound of 1 keeps the division below defined when nextLevelAt is at or under the
    // start. Level 3 starts at 300: with 450 points and the next level at 600, span is 300,
    // progress 150, fill 0.5 and remaining 150.
    const double span = std::clamp(double(nextLevelAt) - start, 1.0, kMostSpan);
    const double progress = std::clamp(double(points) - start, 0.0, span);
    const double remaining = std::clamp(double(nextLevelAt) - double(points), 0.0, kMostSpan);
    return {progress / span, qint64(remaining)};
}

QuestProgress questProgress(const protocol::QuestBoardEntry &entry)
{
    if (!entry.quest)
        return {};
    // With repeatable 3 the quest is done at the third completion in the period. This is tested
    // before the amounts, so a done quest has a full bar whatever currentAmount says.
    const bool done = entry.completionsThisPeriod >= entry.quest->repeatable;
    if (done)
        return {true, 1};
    // A goal of 0 or less counts nothing towards itself: an empty bar until the server says done.
    if (entry.quest->goalAmount <= 0)
        return {false, 0};
    return {false, std::clamp(double(entry.currentAmount) / double(entry.quest->goalAmount), 0.0, 1.0)};
}

QString cadenceLabel(protocol::QuestCadence cadence)
{
    switch (cadence) {
    case protocol::QuestCadence::daily:
        return QCoreApplication::translate("brevadine::app::QuestsSection", "Daily");
    case protocol::QuestCadence::weekly:
        return QCoreApplication::translate("brevadine::app::QuestsSection", "Weekly");
    case protocol::QuestCadence::monthly:
        return QCoreApplication::translate("brevadine::app::QuestsSection", "Monthly");
    }
    return {};
}

QString questIconName(const std::optional<QString> &iconName)
{
    static constexpr std::array<std::pair<const char *, const char *>, 11> kIcons{{
        {"bolt", "bolt"}, {"edit", "edit"}, {"flag", "flag"}, {"movie", "movie"}, {"task", "task_alt"},
        {"auto_stories", "auto_stories"}, {"public", "public"}, {"menu_book", "menu_book"}, {"forum", "forum"},
        {"history", "history"}, {"download", "download"},
    }};
    if (iconName)
        for (const auto &[name, icon] : kIcons)
            if (*iconName == QLatin1String(name))
                return QString::fromLatin1(icon);
    return QStringLiteral("emoji_events");
}

} // namespace brevadine::app
