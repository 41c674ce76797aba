// bench/book_writers_bench.cpp: an author's whole book to EPUB and to DOCX: about 800,000 words in
// 66 parts and 1,200 chapters of three scenes, a footnote in every scene, six matter pages.
// Where pandoc is installed, each benchmark also converts the same book from Markdown with it
// once and reports pandoc_ratio (pandoc's time over ours; the goal is at least 20). peak_rss_mb
// is the process's peak resident memory after the runs.
#include "bench/harbour_book.h"
#include "export/docx/docx_generator.h"
#include "export/epub/epub_generator.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace brevadine;

using BenchBook = bench::HarbourBook;

const BenchBook &book()
{
    return bench::harbourBook();
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// Seconds pandoc takes for the same book, or nothing when it is not installed.
std::optional<double> pandocSeconds(const char *format)
{
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    QTemporaryDir dir;
    if (pandoc.isEmpty() || !dir.isValid())
        return std::nullopt;
    QFile source(dir.filePath(QStringLiteral("book.md")));
    if (!source.open(QIODevice::WriteOnly))
        return std::nullopt;
    source.write(book().markdown.toUtf8());
    source.close();
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(pandoc, {source.fileName(), QStringLiteral("-o"), dir.filePath(QStringLiteral("book.") + QLatin1String(format))});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return std::nullopt;
    return double(timer.nsecsElapsed()) / 1e9;
}

template<typename Write>
void runWriter(benchmark::State &state, const char *pandocFormat, Write write)
{
    const BenchBook &input = book();
    size_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray file = write(input.input);
        seconds += double(timer.nsecsElapsed()) / 1e9;
        bytes = size_t(file.size());
        benchmark::DoNotOptimize(file.constData());
    }
    state.counters["file_bytes"] = double(bytes);
    state.counters["peak_rss_mb"] = peakRssMb();
    if (const std::optional<double> pandoc = pandocSeconds(pandocFormat))
        state.counters["pandoc_ratio"] = *pandoc / (seconds / double(state.iterations()));
}

void BM_EpubBook(benchmark::State &state)
{
    runWriter(state, "epub", [](const exporter::ProseBookInput &content) {
        exporter::EpubInput input;
        input.content = content;
        input.coverImage = QByteArray(20000, 'c');
        return exporter::EpubGenerator::generate(input);
    });
}
BENCHMARK(BM_EpubBook)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DocxBook(benchmark::State &state)
{
    runWriter(state, "docx", [](const exporter::ProseBookInput &content) { return exporter::DocxGenerator::generate(content); });
}
BENCHMARK(BM_DocxBook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
