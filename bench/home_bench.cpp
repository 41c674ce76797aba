// bench/home_bench.cpp: the home screens offscreen, each step to its painted frame (median and p95
// in milliseconds; goal under 16 ms): a keystroke in the Projects search over 300 projects holding
// 180,000 scenes, the dashboard's recompute after an app event over the same library and 3,650
// word-goal entries, and a keystroke in the Activity log's search over 50,000 entries.
#include "app/home/activity_log_section.h"
#include "app/home/dashboard_section.h"
#include "app/home/project_grid_view.h"
#include "app/home/project_search_box.h"
#include "app/home/projects_section_new.h"
#include "app/state/author_profile_state.h"
#include "app/state/project_state.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using namespace brevadine;
using namespace brevadine::app;
using protocol::RecordList;

constexpr int kProjects = 300;
constexpr int kBooks = 2;
constexpr int kChapters = 20;
constexpr int kScenes = 15;   // 300 × 2 × 20 × 15 = 180,000 scenes
constexpr QSize kWindow(1400, 900);

// Builds the tree from the bottom up: each list is filled before it is assigned to its parent,
// since the assignment copies it and later additions would not show.
RecordList<protocol::Project> library()
{
    RecordList<protocol::Project> projects;
    const QStringList genres{QStringLiteral("Fantasy"), QStringLiteral("Mystery"), QStringLiteral("Poetry"), QStringLiteral("Romance")};
    for (int p = 0; p < kProjects; ++p) {
        protocol::Project project{.name = QStringLiteral("Project of the long winter %1").arg(p)};
        // Projects 0, 50, 100, 150, 200 and 250 are pinned, six in all.
        project.isPinned = p % 50 == 0;
        project.updatedAt = protocol::Timestamp::now();
        RecordList<protocol::Book> books;
        for (int b = 0; b < kBooks; ++b) {
            protocol::Book book{.title = QStringLiteral("Book %1 of %2").arg(b).arg(p)};
            // The two books of a project get neighbouring genres, as Fantasy and Mystery in
            // project 0, so each genre occurs in half of the projects.
            book.genre = genres[(p + b) % genres.size()];
            book.targetWordCount = 80000;
            RecordList<protocol::Chapter> chapters;
            for (int c = 0; c < kChapters; ++c) {
                protocol::Chapter chapter{.title = QStringLiteral("Chapter %1").arg(c)};
                RecordList<protocol::Scene> scenes;
                for (int s = 0; s < kScenes; ++s) {
                    protocol::Scene scene;
                    scene.wordCount = 1200 + s;
                    scenes.push_back(scene);
                }
                chapter.scenes = scenes;
                chapters.push_back(chapter);
            }
            protocol::Draft draft;
            draft.isActive = true;
            // 20 × 15 × 1,200 = 360,000, without the small extra (0 to 14) that each scene's own
            // count carries.
            draft.wordCount = kChapters * kScenes * 1200;
            draft.chapters = chapters;
            book.drafts = RecordList<protocol::Draft>{draft};
            books.push_back(book);
        }
        project.books = books;
        projects.push_back(project);
    }
    return projects;
}

// One goal a day, newest first, going back ten years; the counts climb from 300 to 1,199 and start
// again.
RecordList<protocol::AuthorWordGoal> goals()
{
    RecordList<protocol::AuthorWordGoal> history;
    const qint64 now = protocol::Timestamp::now().millisecondsSinceEpoch();
    for (int day = 0; day < 3650; ++day) {
        protocol::AuthorWordGoal goal{.currentWordCount = 300 + day % 900};
        // The day is widened before the multiplication because 25 days of milliseconds,
        // 2,160,000,000, already exceed a 32-bit int.
        goal.createdAt = protocol::Timestamp::fromMillisecondsSinceEpoch(now - qint64(day) * 86'400'000);
        history.push_back(goal);
    }
    return history;
}

// One entry a minute, newest first, so 50,000 of them reach back almost 35 days. Verbs and
// components repeat in cycles of 4 and 14, and the index makes each description different.
RecordList<protocol::ActivityLog> entries(int count)
{
    RecordList<protocol::ActivityLog> logged;
    const QStringList verbs{QStringLiteral("Created scene"), QStringLiteral("Renamed chapter"), QStringLiteral("Exported book"),
                            QStringLiteral("Deleted note")};
    const qint64 now = protocol::Timestamp::now().millisecondsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        protocol::ActivityLog entry{.component = protocol::EventComponent(i % 14),
                                    .description = QStringLiteral("%1 \"The harbour at dawn %2\"").arg(verbs[i % verbs.size()]).arg(i)};
        // Widened first, as in goals(): 49,999 × 60,000 is about 3 billion, more than an int
        // holds.
        entry.timestamp = protocol::Timestamp::fromMillisecondsSinceEpoch(now - qint64(i) * 60'000);
        // Every third entry has a second line, and "Winter" stands there alone, not in the
        // descriptions.
        if (i % 3 == 0)
            entry.subDescription = QStringLiteral("in Winter Book");
        logged.push_back(entry);
    }
    return logged;
}

// Takes its own copy to sort and picks by rank without interpolating: of 80 values, 0.5 gives
// index 40 and 0.95 gives index 76. The clamp keeps 1.0 on the last value. There must be at least
// one value.
double percentile(std::vector<double> values, double at)
{
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, size_t(at * double(values.size())))];
}

// The containers' values as loaded, no server: every screen reads the same library.
std::unique_ptr<ProviderContainer> loadedContainer()
{
    auto container = std::make_unique<ProviderContainer>();
    const RecordList<protocol::Project> projects = library();
    RecordList<protocol::Project> pinned;
    // The pinned list is copied out of the same library, so both providers hold the same projects
    // under the same ids.
    std::ranges::copy_if(projects, std::back_inserter(pinned), [](const protocol::Project &p) { return p.isPinned; });
    container->overrideWithValue(authorProfileProvider, AsyncValue<std::optional<protocol::AuthorProfile>>::data(std::nullopt));
    container->overrideWithValue(projectFullListProvider, AsyncValue<RecordList<protocol::Project>>::data(projects));
    container->overrideWithValue(pinnedProjectsProvider, AsyncValue<RecordList<protocol::Project>>::data(pinned));
    container->overrideWithValue(authorWordGoalHistoryProvider, AsyncValue<RecordList<protocol::AuthorWordGoal>>::data(goals()));
    container->overrideWithValue(questBoardProvider, AsyncValue<protocol::QuestBoard>::data(protocol::QuestBoard{}));
    container->overrideWithValue(authorActivityLogProvider, AsyncValue<RecordList<protocol::ActivityLog>>::data(entries(50'000)));
    return container;
}

// Times each step by hand and hands the time to the library, so a benchmark that calls this must
// be registered with UseManualTime. The step gets a count from 0, with which it can choose a
// different input each time.
template<typename Step>
void framesOf(benchmark::State &state, QWidget &shown, Step step)
{
    std::vector<double> frames;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        step(i++);
        shown.repaint();   // the frame, through the window's backing store as on screen
        // Runs what the step and the repaint left in the queue, so that work is charged to this
        // frame and not to the next.
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        frames.push_back(ms);
        // The library expects seconds.
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p95_ms"] = percentile(frames, 0.95);
}

// Typed in turn as whole texts, the empty one clearing the box before the round starts again.
// Eight texts over 80 iterations give ten rounds. "book 1 of 29" begins the title of book 1 in
// project 29 and, case aside, in projects 290 to 299.
const QStringList kTyped{QStringLiteral("w"), QStringLiteral("wi"), QStringLiteral("win"), QStringLiteral("wint"),
                         QStringLiteral("winter 2"), QStringLiteral("fanta"), QStringLiteral("book 1 of 29"), QString()};

void BM_ProjectSearchKeystroke(benchmark::State &state)
{
    // Declared before the screen, which is built on a reference to it and so must be destroyed
    // first.
    const auto container = loadedContainer();
    ProjectSectionNew screen(*container);
    screen.resize(kWindow);
    screen.show();
    // Lets the window's first events run before timing, so the opening of the screen is not
    // counted as a keystroke.
    QApplication::processEvents();
    framesOf(state, screen, [&](int i) { screen.searchBox()->setText(kTyped[i % kTyped.size()]); });
    state.counters["scenes"] = double(kProjects * kBooks * kChapters * kScenes);
}
BENCHMARK(BM_ProjectSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(80);

void BM_DashboardRecomputeAfterAnEvent(benchmark::State &state)
{
    const auto container = loadedContainer();
    DashboardSection screen(*container);
    screen.resize(kWindow);
    screen.show();
    QApplication::processEvents();
    // The step ignores its count: each frame refreshes over the same unchanged data.
    framesOf(state, screen, [&](int) { screen.refresh(); });
    state.counters["goals"] = 3650;
}
BENCHMARK(BM_DashboardRecomputeAfterAnEvent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ActivityLogSearchKeystroke(benchmark::State &state)
{
    const auto container = loadedContainer();
    ActivityLogSection screen(*container);
    screen.resize(kWindow);
    screen.show();
    QApplication::processEvents();
    // Seven texts over 80 iterations give eleven rounds and three more. "WINTER" is in capitals
    // where the entries have "Winter", so it can match them just by ignoring case.
    const QStringList typed{QStringLiteral("h"), QStringLiteral("ha"), QStringLiteral("har"), QStringLiteral("harbour 1"),
                            QStringLiteral("exported"), QStringLiteral("WINTER"), QString()};
    framesOf(state, screen, [&](int i) { screen.searchBox()->setText(typed[i % typed.size()]); });
    state.counters["entries"] = 50'000;
}
BENCHMARK(BM_ActivityLogSearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(80);

} // namespace
