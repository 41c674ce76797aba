// bench/story_assist_bench.cpp: a generated script of 5,000 lines (pages, panels, dialogue,
// notes, narration) parsed and laid out as a comic and as a picture book, which together should
// stay under 100 ms so that the review opens without a visible pause; and 200 accepted pages
// turned into comic and picture-book spreads.
#include "app/story_assist/layout_suggestion_engine.h"
#include "app/story_assist/story_assist_accept.h"

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::app;

const PageSizeMetrics kPage{612, 792, 36};

// Every 25th line turns the page and every 5th the panel; the rest cycle through dialogue, notes
// and narration of lengths that reach past one picture-book line.
QString script(int lines)
{
    QString text;
    int page = 0;
    for (int i = 0; i < lines; ++i) {
        if (i % 25 == 0)
            text += QStringLiteral("[PAGE %1]\n").arg(++page);
        else if (i % 5 == 0)
            text += QStringLiteral("[PANEL %1]\n").arg((i % 25) / 5 + 1);
        else if (i % 4 == 0)
            text += QStringLiteral("// wide shot of the harbour at dusk, line %1\n").arg(i);
        else if (i % 3 == 0)
            text += QStringLiteral("Captain O'Neil: Hold the line, there are %1 of them out there and only the two of us!\n").arg(i);
        else
            text += QStringLiteral("The gulls wheel over the masts while the tide turns and the city sleeps, beat %1.\n").arg(i);
    }
    return text;
}

void ParseAndLayOutBoth(benchmark::State &state)
{
    const QString text = script(5000);
    qsizetype pages = 0;
    for (auto _ : state) {
        const QList<StoryBeatInput> beats = StoryBeatParser::parseFreeformText(text);
        const LayoutProposal comic = LayoutSuggestionEngine::suggestForComic(beats, kPage, QStringLiteral("leftToRight"));
        const LayoutProposal picture = LayoutSuggestionEngine::suggestForPictureBook(beats, kPage);
        pages = comic.pages.size() + picture.pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
    state.counters["goal_ms"] = 100;
}
BENCHMARK(ParseAndLayOutBoth)->Unit(benchmark::kMillisecond);

void Parse(benchmark::State &state)
{
    const QString text = script(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(StoryBeatParser::parseFreeformText(text));
}
BENCHMARK(Parse)->Unit(benchmark::kMillisecond);

QList<ProposalPage> firstPages(const LayoutProposal &proposal, qsizetype count)
{
    QList<ProposalPage> pages = proposal.pages;
    while (pages.size() < count)
        pages += proposal.pages;
    return pages.first(count);
}

void AcceptTwoHundredComicPages(benchmark::State &state)
{
    const QList<StoryBeatInput> beats = StoryBeatParser::parseFreeformText(script(5000));
    const QList<ProposalPage> pages = firstPages(LayoutSuggestionEngine::suggestForComic(beats, kPage, QStringLiteral("leftToRight")), 200);
    brevadine::protocol::ComicBookDocument document;
    for (auto _ : state)
        benchmark::DoNotOptimize(StoryAssistAccept::comicSpreads(document, pages));
}
BENCHMARK(AcceptTwoHundredComicPages)->Unit(benchmark::kMillisecond);

void AcceptTwoHundredPictureBookPages(benchmark::State &state)
{
    const QList<StoryBeatInput> beats = StoryBeatParser::parseFreeformText(script(5000));
    const QList<ProposalPage> pages = firstPages(LayoutSuggestionEngine::suggestForPictureBook(beats, kPage), 200);
    brevadine::protocol::PictureBookDocument document;
    for (auto _ : state)
        benchmark::DoNotOptimize(StoryAssistAccept::pictureBookSpreads(document, pages));
}
BENCHMARK(AcceptTwoHundredPictureBookPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
