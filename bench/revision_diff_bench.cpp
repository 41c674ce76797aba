// bench/revision_diff_bench.cpp: the revision comparison of two 20,000-word scenes, a snapshot and
// the scene after an afternoon's edits (a word changed in every 40, a sentence cut in every 30,
// one added in every 25). peak_rss_mb is the process's peak resident memory after the runs: the
// whole table of token counts would take 6.4 GB, the comparison keeps a few rows of it.
#include "app/components/manuscript/revision_diff.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace brevadine::app;

constexpr int kWords = 20'000;

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

const QStringList &vocabulary()
{
    static const QStringList words = QStringLiteral(
        "the rain kept on against window while she wrote letters to her brother across sea "
        "nobody answered and lamp burned low over table where maps lay folded into small squares").split(u' ');
    return words;
}

// Sentences of ten words, a paragraph break after every tenth sentence.
QString snapshotText()
{
    QString text;
    for (int word = 0; word < kWords; ++word) {
        text += vocabulary()[(word * 7 + word / 13) % vocabulary().size()];
        text += word % 100 == 99 ? QStringLiteral(".\n\n") : word % 10 == 9 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

QString editedText(const QString &snapshot)
{
    const QStringList sentences = snapshot.split(QStringLiteral(". "));
    QStringList edited;
    for (qsizetype s = 0; s < sentences.size(); ++s) {
        if (s % 30 == 29)
            continue;
        QStringList words = sentences[s].split(u' ');
        for (qsizetype w = 0; w < words.size(); ++w)
            if ((s * 10 + w) % 40 == 17)
                words[w] = QStringLiteral("changed");
        edited.append(words.join(u' '));
        if (s % 25 == 24)
            edited.append(QStringLiteral("a new sentence written later on that same grey afternoon"));
    }
    return edited.join(QStringLiteral(". "));
}

void BM_DiffTwoScenes(benchmark::State &state)
{
    const QString snapshot = snapshotText();
    const QString current = editedText(snapshot);
    qsizetype steps = 0;
    for (auto _ : state) {
        const QList<DiffOp> diff = computeDiff(snapshot, current);
        steps = diff.size();
        benchmark::DoNotOptimize(diff.data());
    }
    state.counters["old_tokens"] = double(tokenize(snapshot).size());
    state.counters["new_tokens"] = double(tokenize(current).size());
    state.counters["steps"] = double(steps);
    state.counters["peak_rss_mb"] = peakRssMb();
}

BENCHMARK(BM_DiffTwoScenes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
