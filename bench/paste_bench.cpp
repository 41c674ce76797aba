// bench/paste_bench.cpp: what an author waits for when pasting a long chapter (HTML from a word
// processor, a Markdown file, the last internal copy) and a keystroke through the controller.
// Run: build/bench/paste_bench. pasteHtmlAgainstSetHtml pastes 0.5 to 4 MB of HTML and gives the
// same text to QTextDocument::setHtml in the same run: ratio is ours to it (medians), for the whole
// paste (converted and put into a document) and, convert_ratio, for the conversion alone.
#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/markdown/markdown_to_delta.h"
#include "richtext/paste/html_paste_passes.h"
#include "richtext/paste/html_to_delta.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using namespace brevadine::richtext;

constexpr int kParagraphs = 2'000;   // a long chapter: about 250 000 characters of text

// With characters, as many paragraphs as make the HTML that long.
QString chapterHtml(qsizetype characters = 0)
{
    QString html = QStringLiteral("<html><head><style>p{margin:0}</style></head><body>");
    for (int p = 0; characters > 0 ? html.size() < characters : p < kParagraphs; ++p) {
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

// Sizes in characters, which for this ASCII text are its bytes; 4 MB stays under the paste limit.
constexpr std::int64_t kHalfMegabyte = 500'000;
constexpr std::int64_t kMegabyte = 1'000'000;

// The three paste passes over a parsed body; linear, so the rate stays the same at every size.
void prepareHtmlPasses(benchmark::State &state)
{
    const QString html = chapterHtml(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<HtmlNode> body = parseHtmlBody(html);
        state.ResumeTiming();
        preparePastedHtml(*body);
        benchmark::DoNotOptimize(body->children().size());
        state.PauseTiming();
        body.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * html.size());
}
BENCHMARK(prepareHtmlPasses)->ArgName("bytes")->Arg(kHalfMegabyte)->Arg(kMegabyte)->Arg(4 * kMegabyte)->Unit(benchmark::kMillisecond);

double median(std::vector<double> &values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The whole paste of a chapter of HTML into an empty document (parse, passes, conversion, the
// document taking the Delta), against QTextDocument::setHtml of the same text right after it.
void pasteHtmlAgainstSetHtml(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const QString html = chapterHtml(state.range(0));
    std::vector<double> converts;
    std::vector<double> pastes;
    std::vector<double> anchors;
    for (auto _ : state) {
        const auto start = Clock::now();
        const Delta delta = deltaFromPastedHtml(html);
        const auto converted = Clock::now();
        Document document;
        document.replace(0, 0, delta);
        const auto pasted = Clock::now();
        benchmark::DoNotOptimize(document.length());
        QTextDocument anchor;
        anchor.setHtml(html);
        const auto anchored = Clock::now();
        benchmark::DoNotOptimize(anchor.characterCount());
        converts.push_back(std::chrono::duration<double, std::milli>(converted - start).count());
        pastes.push_back(std::chrono::duration<double, std::milli>(pasted - start).count());
        anchors.push_back(std::chrono::duration<double, std::milli>(anchored - pasted).count());
        state.SetIterationTime(std::chrono::duration<double>(pasted - start).count());
    }
    const double anchor = median(anchors);
    state.counters["convert_ms"] = median(converts);
    state.counters["paste_ms"] = median(pastes);
    state.counters["qt_ms"] = anchor;
    state.counters["convert_ratio"] = median(converts) / anchor;
    state.counters["ratio"] = median(pastes) / anchor;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * html.size());
}
BENCHMARK(pasteHtmlAgainstSetHtml)
    ->ArgName("bytes")
    ->Arg(kHalfMegabyte)
    ->Arg(kMegabyte)
    ->Arg(4 * kMegabyte)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
