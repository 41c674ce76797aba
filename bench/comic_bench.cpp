// bench/comic_bench.cpp: a comic of 200 pages with 6 panels of 30 elements each (36,000 elements
// of every type, in the texts the studio writes). The studio derives its view from the records on
// every change: decoded cold, through the decode cache with nothing changed and with one
// element's text changed (goal: under 5 ms cached), the export document of the same book
// (goal: under 100 ms), and the merge of two versions of it saved on two devices, each with
// words changed and items placed on a page in four (goal: under 100 ms, once per answer).
#include "comic_books/comic_book_export_adapter.h"
#include "comic_books/comic_book_layout.h"
#include "comic_books/comic_book_editing.h"
#include "comic_books/comic_layout_cache.h"
#include "comic_books/comic_layout_merge.h"
#include "comic_books/comic_panel_templates.h"
#include "protocol/definitions/comic_book.h"
#include "protocol/definitions/illustration.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;
using namespace brevadine::comic_books;

constexpr int kPages = 200;
constexpr int kPanels = 6;
constexpr int kElementsPerPanel = 30;

QString payloadFor(int n, const QString &assetId)
{
    switch (n % 5) {
    case 0:
        return comicJsonText(common::parseJson(
            R"({"assetId":")" + assetId.toStdString() + R"(","crop":{"x":0.1,"y":0.05,"width":0.8,"height":0.9}})"));
    case 1: return comicJsonText(comicScriptLinePayload(ComicElementType::balloon, QStringLiteral("Line %1, said loudly.").arg(n), QStringLiteral("line-%1").arg(n)));
    case 2: return comicJsonText(comicScriptLinePayload(ComicElementType::caption, QStringLiteral("Meanwhile, at the harbour %1…").arg(n)));
    case 3: return comicJsonText(comicScriptLinePayload(ComicElementType::soundEffect, QStringLiteral("KRAK")));
    default: return comicJsonText(comicScriptLinePayload(ComicElementType::text, QStringLiteral("Chapter %1").arg(n)));
    }
}

struct Book
{
    protocol::ComicBookDocument document;
    std::vector<protocol::ComicBookSpread> spreads;
    std::vector<protocol::IllustrationAsset> assets;
};

const Book &book()
{
    static const Book made = [] {
        Book b;
        b.document.title = QStringLiteral("Harbour Lights");
        b.document.trimWidthPt = 504;
        b.document.trimHeightPt = 756;
        for (int a = 0; a < 40; ++a) {
            protocol::IllustrationAsset asset;
            asset.pixelWidth = 3000;
            asset.pixelHeight = 4500;
            b.assets.push_back(asset);
        }
        const char *types[] = {"artwork", "balloon", "caption", "sfx", "text"};
        int n = 0;
        for (int p = 0; p < kPages; ++p) {
            protocol::ComicBookSpread spread;
            spread.documentId = b.document.id;
            spread.sortOrder = p;
            protocol::ComicBookPage page;
            page.spreadId = spread.id;
            protocol::RecordList<protocol::ComicPanel> panels;
            protocol::RecordList<protocol::ComicElement> elements;
            qint64 order = 0;
            for (const ComicPanelData &template_ : ComicPanelTemplates::create(ComicPanelTemplate::sixGrid, app::ReadingDirection::leftToRight)) {
                protocol::ComicPanel panel;
                panel.id = protocol::Uuid::parse(template_.id);
                panel.pageId = page.id;
                panel.sortOrder = template_.sortOrder;
                panel.readingOrder = template_.readingOrder;
                panel.geometryJson = template_.geometryText();
                panel.styleJson = template_.styleText();
                for (int e = 0; e < kElementsPerPanel; ++e, ++n) {
                    protocol::ComicElement element;
                    element.pageId = page.id;
                    element.panelId = panel.id;
                    element.type = QString::fromLatin1(types[n % 5]);
                    element.sortOrder = order;
                    element.readingOrder = order++;
                    element.geometryJson = comicGeometryText(NormalizedRect(0.02 * (e % 10), 0.03 * (e % 7), 0.4, 0.2), e % 3 ? 0 : 4.5);
                    element.payloadJson = payloadFor(n, b.assets[size_t(n % 40)].id.toString());
                    elements.push_back(std::move(element));
                }
                panels.push_back(std::move(panel));
            }
            page.panels = std::move(panels);
            page.elements = std::move(elements);
            spread.pages = protocol::RecordList<protocol::ComicBookPage>({std::move(page)});
            b.spreads.push_back(std::move(spread));
        }
        return b;
    }();
    return made;
}

void setCounters(benchmark::State &state)
{
    state.counters["elements"] = kPages * kPanels * kElementsPerPanel;
}

void BM_DecodeCold(benchmark::State &state)
{
    const Book &b = book();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicBookLayout::fromStorage(b.document, b.spreads));
    setCounters(state);
}
BENCHMARK(BM_DecodeCold)->Unit(benchmark::kMillisecond);

void BM_DecodeCachedUnchanged(benchmark::State &state)
{
    const Book &b = book();
    ComicLayoutCache cache;
    (void)cache.layout(b.document, b.spreads);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.layout(b.document, b.spreads));
    setCounters(state);
}
BENCHMARK(BM_DecodeCachedUnchanged)->Unit(benchmark::kMillisecond);

// The rebuild after an edit: one element's payload differs each time, as after typing.
void BM_DecodeCachedOneEdit(benchmark::State &state)
{
    const Book &b = book();
    std::vector<protocol::ComicBookSpread> spreads = b.spreads;
    ComicLayoutCache cache;
    (void)cache.layout(b.document, spreads);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        protocol::ComicElement &edited = (*(*spreads[size_t(round % kPages)].pages)[0].elements)[1];
        edited.payloadJson = comicJsonText(comicScriptLinePayload(ComicElementType::balloon, QStringLiteral("Typed %1").arg(round++)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(cache.layout(b.document, spreads));
    }
    setCounters(state);
}
BENCHMARK(BM_DecodeCachedOneEdit)->Unit(benchmark::kMillisecond);

void BM_ExportDocument(benchmark::State &state)
{
    const Book &b = book();
    const QHash<QString, QByteArray> bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildComicBookExportDocument(bytes, b.assets, b.document, b.spreads));
    setCounters(state);
}
BENCHMARK(BM_ExportDocument)->Unit(benchmark::kMillisecond);

// Each side rewords one element and places one of its own on every fourth page, one side also
// rewording what the other did: a merge with copies kept, as the author's answer makes it.
void BM_MergeTwoVersions(benchmark::State &state)
{
    const Book &b = book();
    const ComicLayoutVersion base{b.document, protocol::RecordList<protocol::ComicBookSpread>(b.spreads)};
    ComicLayoutVersion mine = base;
    ComicLayoutVersion theirs = base;
    for (int p = 0; p < kPages; p += 4)
        for (ComicLayoutVersion *side : {&mine, &theirs}) {
            protocol::ComicBookPage &page = (*side->spreads[size_t(p)].pages)[0];
            const bool isMine = side == &mine;
            (*page.elements)[isMine ? 1 : 6].payloadJson =
                comicJsonText(comicScriptLinePayload(ComicElementType::balloon, isMine ? QStringLiteral("Mine") : QStringLiteral("Theirs")));
            (*page.elements)[11].payloadJson = comicJsonText(comicScriptLinePayload(ComicElementType::balloon, QStringLiteral("Both, %1").arg(isMine)));
            protocol::ComicElement placed = page.elements->front();
            placed.id = protocol::Uuid::random();
            placed.sortOrder = placed.readingOrder = kPanels * kElementsPerPanel;
            page.elements->push_back(std::move(placed));
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(mergeComicLayouts(base, mine, theirs, ComicMergePreference::mine));
    setCounters(state);
}
BENCHMARK(BM_MergeTwoVersions)->Unit(benchmark::kMillisecond);

} // namespace

// main() is comic_studio_bench.cpp's: the studio's rows want a QApplication.
