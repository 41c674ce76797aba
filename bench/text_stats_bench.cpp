// bench/text_stats_bench.cpp: the style figures of a 100,000-word manuscript (goal: under 150 ms)
// and of a 20,000-word scene, measured as the AI Editor and the style panel measure them. Where
// Debian's diction package is installed, its `style` reads the same text in the same run and
// ours_over_style reports our time over its time (goal: no more than 2).
#include "app/writing_aids/text_stats.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using brevadine::app::TextStats;

// Prose made the same way each run: sentences of 4 to 40 words with dialogue, possessives,
// adverbs, passives and paragraphs, so that every rule of the analysis has work to do.
QString prose(int words)
{
    static const char *const vocabulary[] = {
        "the", "harbour", "was", "quietly", "opened", "by", "Mira's", "brother", "and", "lanterns", "swayed", "slowly",
        "over", "water", "she", "had", "never", "seen", "such", "a", "storm", "gulls", "cried", "don't", "wait", "ships",
        "were", "taken", "north", "suddenly", "every", "rope", "groaned", "beautiful", "rhythm", "queue", "well-known",
        "café", "lighthouse", "keeper's", "daughter", "remembered", "nothing", "of", "it"};
    constexpr int kVocabulary = int(std::size(vocabulary));
    quint32 state = 20260101;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(range));
    };
    QString text;
    text.reserve(words * 7);
    int written = 0;
    while (written < words) {
        const int length = 4 + next(37);
        for (int i = 0; i < length && written < words; ++i, ++written) {
            QString word = QString::fromUtf8(vocabulary[next(kVocabulary)]);
            if (i == 0)
                word[0] = word[0].toUpper();
            text += word;
            text += i + 1 == length ? QString() : QStringLiteral(" ");
        }
        const int mark = next(10);
        text += mark == 0 ? QStringLiteral("?") : mark == 1 ? QStringLiteral("!") : mark == 2 ? QStringLiteral("...") : QStringLiteral(".");
        text += next(6) == 0 ? QStringLiteral("\n\n") : QStringLiteral(" ");
    }
    return text;
}

// Seconds `style` takes over the same text, best of three; nothing without it.
std::optional<double> styleSeconds(const QString &text)
{
    const QString style = QStandardPaths::findExecutable(QStringLiteral("style"));
    if (style.isEmpty())
        return std::nullopt;
    const QByteArray input = text.toUtf8();
    std::optional<double> best;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        QElapsedTimer timer;
        timer.start();
        process.start(style, {});
        if (!process.waitForStarted())
            return std::nullopt;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return std::nullopt;
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        best = best ? std::min(*best, seconds) : seconds;
    }
    return best;
}

void analyze(benchmark::State &state, int words)
{
    const QString text = prose(words);
    double best = 1e9;
    int wordCount = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const TextStats stats = TextStats::analyze(text);
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
        wordCount = stats.wordCount;
        benchmark::DoNotOptimize(stats.readingEase);
    }
    state.counters["words"] = wordCount;
    state.counters["best_ms"] = best * 1000.0;
    if (const std::optional<double> style = styleSeconds(text))
        state.counters["ours_over_style"] = best / *style;
}

void BM_Manuscript100kWords(benchmark::State &state)
{
    analyze(state, 100'000);
}
BENCHMARK(BM_Manuscript100kWords)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Scene20kWords(benchmark::State &state)
{
    analyze(state, 20'000);
}
BENCHMARK(BM_Scene20kWords)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
