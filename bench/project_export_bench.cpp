// bench/project_export_bench.cpp: a whole project to its ZIP: 3,000 scenes of about a page each
// in 300 chapters, and 1,000 planning items (mind maps, timelines, boards, plots, notes) in
// folders, as the project export dialog hands them over.
#include "export/project/project_export.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using protocol::Uuid;

// Builds an array of insert operations as JSON text: the heading comes first, its style carried by
// the newline's attributes, then six paragraphs. Inside the raw strings \n stays a two-character
// JSON escape, so the text holds no real line breaks.
QString sceneText(int n)
{
    QString ops = QStringLiteral(R"([{"insert":"Scene %1"},{"insert":"\n","attributes":{"header":2}})").arg(n);
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        // Each paragraph opens with its own comma, which is valid since the two heading operations
        // always come before it; the closing bracket is added once, at the return.
        ops += QStringLiteral(R"(,{"insert":"The tide turned at the harbour wall while the crew argued about the sails. "},)"
                              R"({"insert":"Nobody","attributes":{"italic":true}},{"insert":" listened.\n"})");
    }
    return ops + u']';
}

// Fills each level from the inside out: a chapter's scenes are complete before they move into the
// chapter, and the chapters before they move into the draft. The local lists are not read again
// after the move.
exporter::ProjectExportInput largeProject()
{
    exporter::ProjectExportInput input;
    input.project.name = QStringLiteral("Bench Saga");
    protocol::RecordList<protocol::Book> books;
    int sceneNumber = 0;
    for (int b = 0; b < 3; ++b) {
        protocol::Book book;
        book.title = QStringLiteral("Book %1").arg(b + 1);
        book.sortOrder = b;
        protocol::Draft draft;
        draft.name = QStringLiteral("Draft");
        protocol::RecordList<protocol::Chapter> chapters;
        for (int c = 0; c < 100; ++c) {
            protocol::Chapter chapter;
            chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            chapter.sortOrder = c;
            protocol::RecordList<protocol::Scene> scenes;
            for (int s = 0; s < 10; ++s) {
                protocol::Scene scene;
                scene.title = QStringLiteral("Scene %1").arg(s + 1);
                scene.sortOrder = s;
                // The text is not part of the scene record; it is filed under the scene's id, so
                // the record put into the chapter must keep that id. The counter runs on across
                // chapters and books while titles restart: the first scene of book 2 is titled
                // "Scene 1" but its text is headed "Scene 1001".
                input.sceneContents.insert(scene.id, sceneText(++sceneNumber));
                scenes.push_back(scene);
            }
            chapter.scenes = std::move(scenes);
            chapters.push_back(std::move(chapter));
        }
        draft.chapters = std::move(chapters);
        // The braces copy the draft as it stands, so this has to follow the line that gives it its
        // chapters.
        book.drafts = protocol::RecordList<protocol::Draft>({draft});
        books.push_back(std::move(book));
    }
    input.project.books = std::move(books);

    const protocol::PlanningCategory categories[] = {protocol::PlanningCategory::mindMap, protocol::PlanningCategory::timeline,
                                                     protocol::PlanningCategory::researchBoard, protocol::PlanningCategory::plot,
                                                     protocol::PlanningCategory::note};
    std::vector<Uuid> folderIds;
    for (int f = 0; f < 20; ++f) {
        protocol::PlanningFolder folder;
        folder.name = QStringLiteral("Folder %1").arg(f);
        // Categories repeat every five folders, so folders 0, 5, 10 and 15 are for mind maps.
        folder.category = categories[f % 5];
        folderIds.push_back(folder.id);
        input.planningFolders.push_back(folder);
    }
    QString mindMapContent = QStringLiteral(R"({"nodes":[)");
    // The first arg puts nothing before node 0 and a comma before the others; the second fills
    // both %2 places. For n = 3 the piece is ,{"id":"n3","text":"Idea 3"}.
    for (int n = 0; n < 20; ++n)
        mindMapContent += QStringLiteral(R"(%1{"id":"n%2","text":"Idea %2"})").arg(n ? QStringLiteral(",") : QString()).arg(n);
    // The links name nodes n0, n1 and n2, so the loop above must make at least three.
    mindMapContent += QStringLiteral(R"(],"links":[{"fromNodeId":"n0","toNodeId":"n1"},{"fromNodeId":"n1","toNodeId":"n2"}]})");
    for (int i = 0; i < 200; ++i) {
        // Even maps stay outside any folder. Odd ones alternate between folders 5 and 15 (i = 1
        // gives 5, i = 3 gives 15, i = 5 gives 25 % 20 = 5), both of the mind map category, so a
        // map is never put in a folder of another kind.
        const std::optional<Uuid> folder = i % 2 ? std::optional<Uuid>(folderIds[(i * 5) % 20]) : std::nullopt;
        protocol::MindMap map;
        map.name = QStringLiteral("Map %1").arg(i);
        map.folderId = folder;
        map.content = mindMapContent;
        input.mindMaps.push_back(map);

        protocol::Timeline timeline;
        timeline.name = QStringLiteral("Timeline %1").arg(i);
        timeline.coordinateMode = protocol::TimelineCoordinateMode::numeric;
        protocol::RecordList<protocol::TimelineEvent> events;
        for (int e = 0; e < 10; ++e) {
            protocol::TimelineEvent event;
            event.title = QStringLiteral("Event %1").arg(e);
            // Start values run 0, 1, 2, 3 and begin again, so the ten events are neither in order
            // nor unique: events 0, 4 and 8 share the value 0.
            event.startValue = e % 4;
            events.push_back(event);
        }
        timeline.events = std::move(events);
        input.timelines.push_back(timeline);

        protocol::ResearchBoard board;
        board.name = QStringLiteral("Board %1").arg(i);
        board.content = QStringLiteral(R"({"elements":[{"id":"a","content":"Clue"},{"id":"b","type":1}],"connections":[{"fromId":"a","toId":"b","label":"see"}]})");
        input.researchBoards.push_back(board);

        protocol::Plot plot;
        plot.name = QStringLiteral("Plot %1").arg(i);
        plot.chapters = protocol::RecordList<protocol::PlotChapter>({protocol::PlotChapter{.title = QStringLiteral("Beat")}});
        input.plots.push_back(plot);

        protocol::Note note;
        note.name = QStringLiteral("Note %1").arg(i);
        note.content = sceneText(i);
        input.notes.push_back(note);
    }
    return input;
}

void BM_ProjectExport(benchmark::State &state)
{
    // Built before the loop, so the time covers generating the ZIP and not making the records; the
    // same constant input serves each iteration.
    const exporter::ProjectExportInput input = largeProject();
    size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray zip = exporter::ProjectExportGenerator::generate(input);
        bytes = size_t(zip.size());
        benchmark::DoNotOptimize(zip.constData());
    }
    state.counters["zip_bytes"] = double(bytes);
}
BENCHMARK(BM_ProjectExport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
