// bench/comic_studio_bench.cpp: the comic studio on the comic of comic_bench.cpp (200 pages of 6
// panels with 30 elements each), offscreen. Run: build/bench/comic_bench.
// - StudioCommand: one command from its call to the studio's repainted frame (the undo copy, the
//   change, the save snapshot, the view rebuilt through the decode cache); goal under 16 ms.
// - CopySpreads: the deep copy every undo entry and save snapshot is made with; "peak_mb" after
//   50 checkpoints, the history's limit.
// - SaveEncode/500 and SaveReplace/500: a save of 500 pages: the layout written as the call's
//   JSON, and the local server's replace of the stored layout by it.
#include "app/comic_studio/comic_book_studio.h"
#include "app/workspace/workspace_controller.h"
#include "comic_books/comic_book_editing.h"
#include "app/state/app_context.h"
#include "bench/peak_memory.h"
#include "comic_books/comic_element_data.h"
#include "comic_books/comic_panel_templates.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"
#include "server/visual/visual_books.h"

#include <QApplication>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::comic_books;
using app::ComicSpreads;

constexpr int kPanels = 6;
constexpr int kElementsPerPanel = 30;

// `pages` single-page spreads of six panels holding thirty lettered elements each.
ComicSpreads makeSpreads(const protocol::Uuid &documentId, int pages)
{
    ComicSpreads spreads;
    const char *types[] = {"balloon", "caption", "sfx", "text"};
    for (int p = 0; p < pages; ++p) {
        protocol::ComicBookSpread spread{.documentId = documentId, .sortOrder = p};
        protocol::ComicBookPage page{.spreadId = spread.id, .sortOrder = 0};
        protocol::RecordList<protocol::ComicPanel> panels;
        protocol::RecordList<protocol::ComicElement> elements;
        qint64 order = 0;
        for (const ComicPanelData &made : ComicPanelTemplates::create(ComicPanelTemplate::sixGrid, app::ReadingDirection::leftToRight)) {
            protocol::ComicPanel panel{.id = protocol::Uuid::parse(made.id), .pageId = page.id, .sortOrder = made.sortOrder,
                                       .readingOrder = made.readingOrder, .geometryJson = made.geometryText(), .styleJson = made.styleText()};
            for (int e = 0; e < kElementsPerPanel; ++e) {
                const ComicElementType type = std::array{ComicElementType::balloon, ComicElementType::caption, ComicElementType::soundEffect,
                                                         ComicElementType::text}[size_t(e % 4)];
                protocol::ComicElement element{.pageId = page.id, .panelId = panel.id, .type = QString::fromLatin1(types[e % 4]),
                                               .sortOrder = order, .readingOrder = order,
                                               .geometryJson = comicGeometryText(NormalizedRect(0.02 * (e % 10), 0.03 * (e % 7), 0.4, 0.2), 0),
                                               .payloadJson = comicJsonText(comicScriptLinePayload(type, QStringLiteral("Line %1").arg(order)))};
                ++order;
                elements.push_back(std::move(element));
            }
            panels.push_back(std::move(panel));
        }
        page.panels = std::move(panels);
        page.elements = std::move(elements);
        spread.pages = protocol::RecordList<protocol::ComicBookPage>{std::move(page)};
        spreads.push_back(std::move(spread));
    }
    return spreads;
}

protocol::ComicBookDocument makeDocument()
{
    return protocol::ComicBookDocument{.projectId = protocol::Uuid::random(), .title = QStringLiteral("Harbour Lights"), .trimWidthPt = 504,
                                       .trimHeightPt = 756, .createdAt = protocol::Timestamp::now()};
}

void StudioCommand(benchmark::State &state)
{
    app::ProviderContainer container;
    const protocol::ComicBookDocument document = makeDocument();
    // The studio's own save would need a server: a delay no run reaches keeps it from sending.
    app::LoadedComicBookStudio studio(container, nullptr, QString(), document, makeSpreads(document.id, 200), nullptr,
                                      std::chrono::hours(1));
    studio.resize(1280, 800);
    studio.show();
    QApplication::processEvents();
    app::ComicStudioState &s = studio.state();
    s.selectPage(s.currentPage()->id);   // the decoded page model is wanted on every rebuild
    int round = 0;
    for (auto _ : state) {
        // Moving a page of a two-page spread back and forth: a whole command, nothing that grows.
        if (round++ % 2 == 0)
            s.addPage();
        else
            s.undo();
        studio.repaint();
    }
    s.discardUnsavedChanges();
    state.counters["elements"] = 200 * kPanels * kElementsPerPanel;
}
BENCHMARK(StudioCommand)->Unit(benchmark::kMillisecond);

void CopySpreads(benchmark::State &state)
{
    const ComicSpreads spreads = makeSpreads(protocol::Uuid::random(), 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(app::copyComicSpreads(spreads));
    bench::resetPeakMemory();
    app::LayoutHistory<ComicSpreads> history(app::copyComicSpreads);
    for (int i = 0; i < app::LayoutHistory<ComicSpreads>::kLimit; ++i)
        history.checkpoint(spreads);
    state.counters["peak_mb"] = bench::peakMemoryMb();
}
BENCHMARK(CopySpreads)->Unit(benchmark::kMillisecond);

// The arguments of one layout save, as the client writes them.
protocol::Json saveArguments(const protocol::ComicBookDocument &document, const ComicSpreads &spreads)
{
    protocol::Json list = protocol::Json::array();
    for (const protocol::ComicBookSpread &spread : spreads)
        list.push_back(spread.toJson());
    return protocol::Json{{"document", document.toJson()}, {"spreads", std::move(list)}};
}

void SaveEncode(benchmark::State &state)
{
    const protocol::ComicBookDocument document = makeDocument();
    const ComicSpreads spreads = makeSpreads(document.id, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(common::writeJson(saveArguments(document, spreads)));
}
BENCHMARK(SaveEncode)->Arg(500)->Unit(benchmark::kMillisecond);

// A comic in a store of its own, saved over and over with the stamp each save returns.
void SaveReplace(benchmark::State &state)
{
    using namespace brevadine::server;
    QTemporaryDir folder;
    ServerLog log(folder.filePath(QStringLiteral("server.log")), LogLevel::Error, false);
    Database database(folder.path(), {});
    RecordStore records(database);
    Dispatcher dispatcher(database, log);
    addVisualBookMethods(dispatcher, records);
    const protocol::Timestamp now = protocol::Timestamp::now();
    const protocol::AuthorProfile profile{.authUserId = protocol::Uuid::random(), .createdAt = now};
    const protocol::Project project{.name = QStringLiteral("Bench"), .createdAt = now, .authorId = profile.id};
    database.transaction([&] {
        records.put(profile, RecordPlace{.ownerId = profile.id});
        storeProject(records, project);
    });
    const Identity identity{protocol::Uuid::random(), profile.authUserId, profile.id, {}};
    const auto call = [&](const char *method, const protocol::Json &arguments) {
        return QCoro::waitFor(dispatcher.run(QStringLiteral("comicBook"), QString::fromLatin1(method), arguments, identity, protocol::Timestamp::now()));
    };
    protocol::ComicBookDocument document = makeDocument();
    document.projectId = project.id;
    const CallAnswer created = call("createDocument", protocol::Json{{"document", document.toJson()}});
    if (created.status != 200) {
        state.SkipWithError("the comic could not be made");
        return;
    }
    document = protocol::ComicBookDocument::fromJson(common::parseJson(created.body));
    const ComicSpreads spreads = makeSpreads(document.id, int(state.range(0)));
    for (auto _ : state) {
        const CallAnswer saved = call("saveDocumentLayout", saveArguments(document, spreads));
        if (saved.status != 200) {
            state.SkipWithError("the save was refused");
            return;
        }
        state.PauseTiming();
        document = protocol::ComicBookDocument::fromJson(common::parseJson(saved.body));
        state.ResumeTiming();
    }
}
BENCHMARK(SaveReplace)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
