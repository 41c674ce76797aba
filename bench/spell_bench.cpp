// bench/spell_bench.cpp: a chapter of 100 000 words checked in the background, as an editor's
// checker does after a pause in typing, with Hunspell behind the channel and with the built-in
// dictionary. "coverage_ms" is the time from the check's start to its ranges being in place;
// "stall_ms" the longest the UI thread's event loop went without turning meanwhile, measured by a
// 1 ms timer (so about 1 means no stall at all). Hunspell refuses many words of the built-in list:
// the SameWords rows check a chapter of words both accept, where both find the same misspellings.
#include "app/spell_check/rich_spell_checker.h"
#include "app/spell_check/spell_check_service.h"
#include "bench/run_benchmarks.h"
#include "bench/spell_service_host.h"
#include "richtext/controller/shared_clipboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTimer>

#include <optional>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;
using brevadine::bench::listWords;

constexpr int kWords = 100'000;

// Words in paragraphs of 120, one in 40 misspelled.
std::shared_ptr<Document> chapter(const QStringList &words = listWords())
{
    QString text;
    text.reserve(kWords * 8);
    for (int i = 0; i < kWords; ++i) {
        QString word = words[(i * 7919) % words.size()];
        if (i % 40 == 0)
            word += u"zq";
        text += word;
        text += (i % 120 == 119) ? u'\n' : u' ';
    }
    text += u'\n';
    Delta delta;
    delta.insert(text);
    return std::make_shared<Document>(Document::fromDelta(delta));
}

// The words of the list that Hunspell and the built-in dictionary both accept: a chapter of them
// has the same 2,500 misspellings for both, so both rows check the same words.
QStringList wordsBothAccept()
{
    const QStringList words = listWords();
    const QString text = words.join(u' ');
    QSet<QString> refused;
    for (const bool hunspell : {true, false}) {
        brevadine::bench::SpellServiceHost checker(hunspell);
        for (const SpellRange &range : QCoro::waitFor(checker.service->check(text)))
            refused.insert(text.mid(range.start, range.length));
    }
    QStringList kept = words;
    kept.removeIf([&](const QString &word) { return refused.contains(word); });
    return kept;
}

void runCheck(benchmark::State &state, bool hunspell, const QStringList &words = listWords())
{
    const brevadine::bench::SpellServiceHost host(hunspell);
    const std::shared_ptr<SpellCheckService> service = host.service;
    const auto clipboard = std::make_shared<SharedClipboard>();
    RichController controller(chapter(words), clipboard);
    brevadine::protocol::SystemClock clock;
    RichSpellChecker checker(controller, [service](QString text) { return service->check(std::move(text)); }, clock);
    QEventLoop loop;
    checker.addListener([&] {
        if (!checker.isPending())
            loop.quit();
    });
    checker.forceRecheck();   // the first check also loads the dictionary: not measured
    loop.exec();

    double longestStall = 0;
    double coverageTotal = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        double stall = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        tick.start(1);
        QElapsedTimer coverage;
        coverage.start();
        sinceTick.start();
        checker.forceRecheck();
        loop.exec();
        stall = std::max(stall, sinceTick.nsecsElapsed() / 1e6);
        state.SetIterationTime(coverage.nsecsElapsed() / 1e9);
        coverageTotal += coverage.nsecsElapsed() / 1e6;
        longestStall = std::max(longestStall, stall);
        if (checker.misspelled().size() < kWords / 40)
            state.SkipWithError("the chapter's misspellings were not all found");
    }
    state.counters["coverage_ms"] = coverageTotal / double(state.iterations());
    state.counters["stall_ms"] = longestStall;
    state.counters["misspelled"] = double(checker.misspelled().size());
}

// A keystroke in the middle of the chapter with a checker watching (Arg 1) and without (Arg 0):
// what the checker adds on the UI thread is the plain text it compares and the restart of its timer.
void BM_KeystrokeInChapter(benchmark::State &state)
{
    const auto clipboard = std::make_shared<SharedClipboard>();
    RichController controller(chapter(), clipboard);
    brevadine::protocol::SystemClock clock;
    std::optional<RichSpellChecker> checker;
    if (state.range(0))
        checker.emplace(controller, [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges{}; }, clock);
    const qsizetype middle = controller.document().length() / 2;
    for (auto _ : state) {
        controller.replaceText(middle, 0, QStringLiteral("x"), TextSelection::collapsed(middle + 1));
        controller.replaceText(middle, 1, QString(), TextSelection::collapsed(middle));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeystrokeInChapter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SpellCheckChapterHunspell(benchmark::State &state) { runCheck(state, true); }
void BM_SpellCheckChapterDictionary(benchmark::State &state) { runCheck(state, false); }

BENCHMARK(BM_SpellCheckChapterHunspell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SpellCheckChapterDictionary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same pair over a chapter of words both accept: the same words and the same misspellings,
// so the two times compare the same work.
void BM_SpellCheckSameWordsHunspell(benchmark::State &state) { runCheck(state, true, wordsBothAccept()); }
void BM_SpellCheckSameWordsDictionary(benchmark::State &state) { runCheck(state, false, wordsBothAccept()); }

BENCHMARK(BM_SpellCheckSameWordsHunspell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SpellCheckSameWordsDictionary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    return brevadine::bench::runBenchmarks(argc, argv);
}
