// bench/paste_bench.cpp: what an author waits for when pasting a long chapter (HTML from a word
// processor, a Markdown file, the last internal copy) and a keystroke through the controller.
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/markdown/markdown_to_delta.h"
#include "richtext/paste/html_to_delta.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

using namespace brevadine::richtext;

constexpr int kParagraphs = 2'000;   // a long chapter: about 250 000 characters of text

QString chapterHtml()
{
    QString html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>");
    for (int p = 0; p < kParagraphs; ++p) {
        if (p % 50 == 0)
            html += QStringLiteral("<h2>Part %1</h2>").arg(p / 50 + 1);
        html += QStringLiteral("<p class=MsoNormal style='text-indent:18pt'><span>The rain kept on against the window</span> "
                               "<b>while she wrote</b>, <i>and the lamp</i> burned low.\nShe did not look up.</p>");
    }
    return html + QStringLiteral("</body></html>");
}

QString chapterMarkdown()
{
    QString markdown;
    for (int p = 0; p < kParagraphs; ++p) {
        if (p % 50 == 0)
            markdown += QStringLiteral("## Part %1\n\n").arg(p / 50 + 1);
        markdown += QStringLiteral("The rain kept on against the window **while she wrote**, *and the lamp* burned low.\n"
                                   "She did not [look](https://example.org/) up.\n\n");
    }
    return markdown;
}

void convertPastedHtml(benchmark::State &state)
{
    const QString html = chapterHtml();
    for (auto _ : state)
        benchmark::DoNotOptimize(deltaFromPastedHtml(html).length());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * html.size() * 2);
}
BENCHMARK(convertPastedHtml)->Unit(benchmark::kMillisecond);

void convertMarkdown(benchmark::State &state)
{
    const QString markdown = chapterMarkdown();
    for (auto _ : state)
        benchmark::DoNotOptimize(deltaFromMarkdown(markdown).length());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * markdown.size() * 2);
}
BENCHMARK(convertMarkdown)->Unit(benchmark::kMillisecond);

// The chapter copied in one controller and pasted whole into another, the internal Delta path.
void pasteInternalCopy(benchmark::State &state)
{
    const auto clipboard = std::make_shared<SharedClipboard>();
    RichController source(std::make_shared<Document>(Document::fromDelta(deltaFromPastedHtml(chapterHtml()))), clipboard);
    source.updateSelection(TextSelection(0, source.document().length() - 1));
    for (auto _ : state) {
        state.PauseTiming();
        RichController target(std::make_shared<Document>(), clipboard);
        state.ResumeTiming();
        source.clipboardSelection(true);
        const PasteCache &cache = clipboard->pasteCache;
        target.pastePlainTextOrDelta(cache.plainText, cache.delta, cache.plainText);
        benchmark::DoNotOptimize(target.document().length());
    }
}
BENCHMARK(pasteInternalCopy)->Unit(benchmark::kMillisecond);

// One typed character in the middle of the chapter with its caret moved on, as the editor view
// sends it: rules, document, position shift and selection update.
void typeThroughController(benchmark::State &state)
{
    RichController controller(std::make_shared<Document>(Document::fromDelta(deltaFromPastedHtml(chapterHtml()))),
                              std::make_shared<SharedClipboard>());
    qsizetype caret = controller.document().length() / 2;
    controller.updateSelection(TextSelection::collapsed(caret));
    for (auto _ : state) {
        controller.replaceText(caret, 0, QStringLiteral("x"), TextSelection::collapsed(caret + 1));
        ++caret;
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
}
BENCHMARK(typeThroughController)->Iterations(2'000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
