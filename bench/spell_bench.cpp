// bench/spell_bench.cpp: a chapter of 100 000 words checked in the background, as an editor's
// checker does after a pause in typing, with Hunspell behind the channel and with the built-in
// dictionary. "coverage_ms" is the time from the check's start to its ranges being in place;
// "stall_ms" the longest the UI thread's event loop went without turning meanwhile, measured by a
// 1 ms timer (so about 1 means no stall at all).
#include "app/runner/hunspell_spell_host.h"
#include "app/spell_check/rich_spell_checker.h"
#include "app/spell_check/spell_check_service.h"
#include "richtext/controller/shared_clipboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;

constexpr int kWords = 100'000;

// Words of the word list in paragraphs of 120, one in 40 misspelled.
std::shared_ptr<Document> chapter()
{
    QFile file(QStringLiteral(BREVADINE_WORD_LIST));
    file.open(QIODevice::ReadOnly);
    QStringList words = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    words.removeIf([](const QString &word) { return word.size() < 3 || word.size() > 9 || word.contains(u'\''); });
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

void runCheck(benchmark::State &state, bool hunspell)
{
    QTemporaryDir folder;
    auto channels = std::make_shared<PlatformChannels>();
    if (hunspell)
        HunspellSpellHost::install(*channels, std::make_shared<HunspellSpellHost>(HunspellSpellHost::systemFiles(folder.path())));
    auto dictionary = std::make_shared<DictionarySpellChecker>(QStringLiteral(BREVADINE_WORD_LIST), nullptr);
    auto service = std::make_shared<SpellCheckService>(MethodChannel(channels, QString::fromLatin1(kSpellCheckChannel)), dictionary);
    const auto clipboard = std::make_shared<SharedClipboard>();
    RichController controller(chapter(), clipboard);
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
