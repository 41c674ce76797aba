// bench/planning_bench.cpp: the planning screens offscreen on large inputs: the task board's
// columns built from 1,000 tasks with Delta descriptions to their first painted frame (goal under
// 200 ms); a 50,000-word note encoded to its stored form on the interface thread, as every save
// does (goal under 20 ms); and a world entry with 5,000 words of notes opened to its first painted
// frame (goal under 150 ms).
#include "app/state/planning_items.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/state/world_state.h"
#include "app/tasks/task_board_pieces.h"
#include "app/notes/note_editor.h"
#include "app/world/world_node_editor.h"
#include "richtext/document/stored_format.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::app;

constexpr QSize kWindow(1400, 900);

// `words` words in paragraphs of 100, as the stored Delta of a note or an entry's notes.
QString storedWords(int words)
{
    QString text;
    // Counting from 1 puts the line break after every 100th word: 50,000 words give 500
    // paragraphs. 150 words give one full paragraph and one of 50.
    for (int n = 1; n <= words; ++n) {
        text += QStringLiteral("river");
        text += n % 100 == 0 ? u'\n' : u' ';
    }
    // A Delta document ends with a line break. Multiples of 100 already have one; 150 words end in
    // a space and get it here, and so does a count of zero, which becomes one empty line.
    if (!text.endsWith(u'\n'))
        text += u'\n';
    richtext::Delta delta;
    delta.insert(text);
    return QString::fromStdString(richtext::writeStoredDelta(delta));
}

// Keeps the preferences in a temporary folder, so a run neither reads nor changes the user's own.
// The folder is declared first and so outlives the container whose store has its file there.
struct Memory
{
    Memory()
    {
        container.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(folder.filePath(QStringLiteral("prefs.ini"))));
    }
    QTemporaryDir folder;
    ProviderContainer container;
};

void BM_TaskBoardFirstFrame(benchmark::State &state)
{
    Memory memory;
    std::vector<protocol::Task> tasks;
    const char *statuses[] = {"todo", "in_progress", "completed"};
    const char *priorities[] = {"low", "medium", "high"};
    for (int n = 0; n < 1000; ++n) {
        protocol::Task task{.title = QStringLiteral("Check the tide tables for chapter %1").arg(n),
                            .description = QStringLiteral("[{\"insert\":\"Where the river turns and the ice gives way under the boats\\n\"}]"),
                            .status = QString::fromLatin1(statuses[n % 3]), .priority = QString::fromLatin1(priorities[n % 3])};
        task.dueDate = protocol::Timestamp::now();
        tasks.push_back(task);
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Made on the stack in each round, so every iteration builds from nothing. The board and
        // the columns it owns are destroyed after the time is recorded, which keeps teardown out
        // of the figure.
        QWidget board;
        auto *row = new QHBoxLayout(&board);
        // Sorting the tasks into columns is part of the timed work. A task whose status matches no
        // column's look is not shown.
        for (const TaskColumnLook &look : kTaskColumns) {
            std::vector<protocol::Task> held;
            for (const protocol::Task &task : tasks)
                if (task.status == QString::fromLatin1(look.status))
                    held.push_back(task);
            row->addWidget(new KanbanColumn(memory.container, look, std::move(held), [](const QString &) { return std::nullopt; },
                                            [](const protocol::Task &, const QString &) {}, [](const protocol::Task &) {}, &board));
        }
        board.resize(kWindow);
        board.show();
        // Delivers the pending show and layout events first, so the repaint that follows draws the
        // columns at their final places.
        QApplication::processEvents();
        board.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["tasks"] = 1000;
}
BENCHMARK(BM_TaskBoardFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NoteEncode50000Words(benchmark::State &state)
{
    Memory memory;
    protocol::Note note{.projectId = protocol::Uuid::random(), .name = QStringLiteral("Long"), .content = storedWords(50000)};
    // Built once outside the loop and never shown, so loading the note and painting it are not
    // counted, only the encoding.
    NoteEditor editor(memory.container, nullptr, note, QStringLiteral("note:bench"));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The result is not used otherwise; this keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(editor.storedContent());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["words"] = 50000;
}
BENCHMARK(BM_NoteEncode50000Words)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WorldEntryFirstFrame(benchmark::State &state)
{
    Memory memory;
    protocol::Project project{.name = QStringLiteral("Saga")};
    // This override and the one for the world nodes supply the editor's data from memory. The node
    // list is keyed by project id, so the node, the project and the provider must all use the same
    // one.
    memory.container.overrideWithValue(initialLoadProvider, AsyncValue<std::optional<protocol::Project>>::data(project));
    const protocol::WorldNode node{.projectId = project.id, .name = QStringLiteral("Mara"), .notes = storedWords(5000),
                                   .type = protocol::WorldNodeType::character};
    memory.container.overrideWithValue(worldNodesProvider(project.id), AsyncValue<WorldNodeList>::data(WorldNodeList{node}));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // A new editor in each round, so that its loading is timed as well as its painting.
        WorldNodeEditor editor(memory.container, nullptr, node.id, QStringLiteral("worldNode:bench"));
        editor.resize(kWindow);
        editor.show();
        // Loading finishes through the event loop, so the loop is turned until the editor reports
        // it. This is the only way out, so the node id must be in the overridden list.
        while (!editor.isLoaded())
            QApplication::processEvents();
        editor.repaint();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["words"] = 5000;
}
BENCHMARK(BM_WorldEntryFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
