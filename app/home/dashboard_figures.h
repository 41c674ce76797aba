// app/home/dashboard_figures.h: what the dashboard shows, worked out from the state containers'
// values on each rebuild: the library counts, the writing heat map, the task cards' order and the
// community figures. Plain values, no widgets.
#pragma once

#include "protocol/records.h"

#include <QDate>
#include <QHash>
#include <QTimeZone>

#include <array>
#include <vector>

namespace brevadine::app {

// "1,234,567" whatever the locale; negative figures (none expected) keep their sign.
[[nodiscard]] QString dashboardNumber(qint64 value);

struct LibraryFigures
{
    qint64 projects = 0, books = 0, drafts = 0, chapters = 0, scenes = 0, words = 0;
    qint64 wordsPerScene = 0;   // rounded toward zero, 0 without scenes
};
// Every draft counts, not only the active ones.
[[nodiscard]] LibraryFigures libraryFigures(const protocol::RecordList<protocol::Project> &projects);

// 20 weeks of 7 days, Monday on top; the last column is the current week.
struct HeatmapCell
{
    QDate date;
    qint64 words = 0;
    int level = 0;          // 0 to 4
    bool future = false;    // after today: drawn as empty space
};
struct Heatmap
{
    static constexpr int kWeeks = 20;
    std::array<HeatmapCell, kWeeks * 7> cells;   // column-major: cells[7 * column + row]
    qint64 largest = 0;                          // over the whole history, not only the weeks shown
};
// Word totals per local calendar day of each goal's stored UTC time.
[[nodiscard]] Heatmap writingHeatmap(const protocol::RecordList<protocol::AuthorWordGoal> &history, QDate today,
                                     const QTimeZone &zone);
[[nodiscard]] int heatLevel(qint64 words, qint64 largest);
[[nodiscard]] QString heatTooltip(const HeatmapCell &cell);

struct TaskCards
{
    std::vector<protocol::Task> inProgress;
    std::vector<protocol::Task> dueToday;
};
// Both cards in their order: high, medium, then any other priority; earlier due dates first,
// a due date before none; without due dates, titles in lower case. "Due today" is the local
// day of the stored due time.
[[nodiscard]] TaskCards taskCards(const protocol::RecordList<protocol::Task> &tasks, QDate today, const QTimeZone &zone);
[[nodiscard]] bool taskComesFirst(const protocol::Task &a, const protocol::Task &b);

struct CommunityFigures
{
    qint64 posts = 0, comments = 0, upvotes = 0;
};
[[nodiscard]] CommunityFigures communityFigures(const protocol::RecordList<protocol::DiscussionPost> &myPosts);

// Board entries done for this period: completions at least the quest's allowance.
[[nodiscard]] qint64 completedQuests(const protocol::QuestBoard &board);

// "Author" for no profile or a blank pen name; the pen name itself untrimmed.
[[nodiscard]] QString greetingName(const std::optional<protocol::AuthorProfile> &profile);

} // namespace brevadine::app
