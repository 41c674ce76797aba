// app/home/dashboard_figures.cpp
#include "app/home/dashboard_figures.h"

#include "app/home/home_time.h"
#include "app/state/optional_lists.h"

#include <QLocale>
#include <QObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brevadine::app {

// Computes what the dashboard shows from records handed in by the caller. The functions keep no
// state and read no clock: today's date and the time zone are arguments, so day boundaries follow
// that zone and equal input gives equal figures. The heat map sums words per local day and then
// shades each day against the largest sum, while the task cards filter first and sort afterwards
// with one shared comparison.
QString dashboardNumber(qint64 value)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 that is at 6 and 3 left, giving 1,234,567. The test on i keeps 123
        // from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    return value < 0 ? u'-' + grouped : grouped;
}

LibraryFigures libraryFigures(const protocol::RecordList<protocol::Project> &projects)
{
    LibraryFigures figures;
    figures.projects = qint64(projects.size());
    for (const protocol::Project &project : projects)
        for (const protocol::Book &book : listOf(project.books)) {
            ++figures.books;
            for (const protocol::Draft &draft : listOf(book.drafts)) {
                ++figures.drafts;
                for (const protocol::Chapter &chapter : listOf(draft.chapters)) {
                    ++figures.chapters;
                    for (const protocol::Scene &scene : listOf(chapter.scenes)) {
                        ++figures.scenes;
                        figures.words += scene.wordCount;
                    }
                }
            }
        }
    // Whole-number division drops the rest: 1000 words in 3 scenes give 333.
    figures.wordsPerScene = figures.scenes > 0 ? figures.words / figures.scenes : 0;
    return figures;
}

int heatLevel(qint64 words, qint64 largest)
{
    if (words < 1)
        return 0;
    // Here the day has at least one word and nothing exceeds it, so it gets the full shade.
    if (largest <= 1)
        return 4;
    // Each level spans a quarter of the largest day, upper edge included: with 1000 as the
    // largest, 250 words give level 1, 251 give 2 and 1000 give 4.
    const double level = std::ceil(double(words) / (double(largest) / 4.0));
    return int(std::clamp(level, 1.0, 4.0));
}

Heatmap writingHeatmap(const protocol::RecordList<protocol::AuthorWordGoal> &history, QDate today, const QTimeZone &zone)
{
    // The reversed start values double as the empty case: without a dated goal first stays above
    // last, and no calendar is built.
    qint64 first = std::numeric_limits<qint64>::max(), last = std::numeric_limits<qint64>::min();
    for (const protocol::AuthorWordGoal &goal : history)
        if (goal.createdAt) {
            first = std::min(first, goal.createdAt->millisecondsSinceEpoch());
            last = std::max(last, goal.createdAt->millisecondsSinceEpoch());
        }
    QHash<QDate, qint64> totals;
    if (first <= last) {
        const LocalCalendar calendar(zone, first, last);
        for (const protocol::AuthorWordGoal &goal : history)
            if (goal.createdAt)
                totals[calendar.dateOf(*goal.createdAt)] += goal.currentWordCount.value_or(0);
    }
    Heatmap map;
    // The largest day is taken from the whole history, so a peak older than the weeks shown still
    // lightens them.
    for (const qint64 total : std::as_const(totals))
        map.largest = std::max(map.largest, total);
    // Goes back to this week's Monday and then kWeeks - 1 weeks further. On a Wednesday, day 3,
    // the first step is two days back; the days after today are then marked as future.
    const QDate start = today.addDays(1 - today.dayOfWeek()).addDays(-7 * (Heatmap::kWeeks - 1));
    for (int i = 0; i < int(map.cells.size()); ++i) {
        HeatmapCell &cell = map.cells[size_t(i)];
        cell.date = start.addDays(i);
        cell.future = cell.date > today;
        if (cell.future)
            continue;
        cell.words = totals.value(cell.date, 0);
        cell.level = heatLevel(cell.words, map.largest);
    }
    return map;
}

QString heatTooltip(const HeatmapCell &cell)
{
    // The C locale keeps the month in English, while the word count below follows the user's
    // locale.
    const QString day = QLocale::c().toString(cell.date, QStringLiteral("MMM d"));
    if (cell.words <= 0)
        return QObject::tr("No words \u00B7 ") + day;
    return QStringLiteral("%1 %2 \u00B7 %3").arg(QLocale().toString(cell.words), cell.words == 1 ? QObject::tr("word") : QObject::tr("words"), day);
}

namespace {

int priorityRank(const QString &priority)
{
    if (priority == u"high")
        return 0;
    // Any priority other than high or medium, unknown text included, ranks last.
    return priority == u"medium" ? 1 : 2;
}

} // namespace

bool taskComesFirst(const protocol::Task &a, const protocol::Task &b)
{
    const int rankA = priorityRank(a.priority), rankB = priorityRank(b.priority);
    if (rankA != rankB)
        return rankA < rankB;
    // Tasks of equal rank due at the same moment compare as equal without a look at their titles;
    // the stable sort then leaves them in list order.
    if (a.dueDate && b.dueDate)
        return *a.dueDate < *b.dueDate;
    // Exactly one of the two has a due date here, and that one goes first.
    if (a.dueDate || b.dueDate)
        return bool(a.dueDate);
    return a.title.toLower() < b.title.toLower();
}

TaskCards taskCards(const protocol::RecordList<protocol::Task> &tasks, QDate today, const QTimeZone &zone)
{
    TaskCards cards;
    for (const protocol::Task &task : tasks) {
        if (task.status == u"in_progress")
            cards.inProgress.push_back(task);
        // This is a separate test, not an else: a task in progress that is due today appears on
        // both cards.
        if (task.status != u"completed" && task.dueDate && localDate(*task.dueDate, zone) == today)
            cards.dueToday.push_back(task);
    }
    std::ranges::stable_sort(cards.inProgress, taskComesFirst);
    std::ranges::stable_sort(cards.dueToday, taskComesFirst);
    return cards;
}

CommunityFigures communityFigures(const protocol::RecordList<protocol::DiscussionPost> &myPosts)
{
    CommunityFigures figures;
    figures.posts = qint64(myPosts.size());
    for (const protocol::DiscussionPost &post : myPosts) {
        figures.comments += post.commentCount;
        figures.upvotes += post.upvotes;
    }
    return figures;
}

qint64 completedQuests(const protocol::QuestBoard &board)
{
    // An entry without its quest is never counted; with repeatable at 3, two completions do not
    // count and three do.
    return qint64(std::ranges::count_if(board.entries, [](const protocol::QuestBoardEntry &entry) {
        return entry.quest && entry.completionsThisPeriod >= entry.quest->repeatable;
    }));
}

QString greetingName(const std::optional<protocol::AuthorProfile> &profile)
{
    // Trimming only decides whether the name is blank; a usable name is returned with its spaces.
    if (!profile || !profile->penName || profile->penName->trimmed().isEmpty())
        return QObject::tr("Author");
    return *profile->penName;
}

} // namespace brevadine::app
