// bench/book_writers_bench.cpp: an author's whole book to EPUB and to DOCX: about 800,000 words in
// 66 parts and 1,200 chapters of three scenes, a footnote in every scene, six matter pages.
// Where pandoc is installed, each benchmark also converts the same book from Markdown with it
// once and reports pandoc_ratio (pandoc's time over ours; the goal is at least 20). peak_rss_mb
// is the process's peak resident memory after the runs.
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

constexpr int kParts = 66;
constexpr int kChapters = 1200;
constexpr int kScenesPerChapter = 3;

// About 222 words in six paragraphs, one of them with a footnote mark.
QString sceneDelta(int n)
{
    QString ops = QStringLiteral(R"([{"insert":"Scene %1 opens at the harbour. "},{"insert":"Footnoted","attributes":{"footnote":"Note %1 on the tide tables."}},{"insert":" words follow.\n"})").arg(n);
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
        ops += QStringLiteral(R"(,{"insert":"The tide turned at the harbour wall while the crew argued about the sails and the weather that the old captain had promised them all week long. "},)"
                              R"({"insert":"Nobody","attributes":{"italic":true}},{"insert":" listened to him any more, and the gulls "},)"
                              R"({"insert":"laughed","attributes":{"bold":true}},{"insert":" over the masts as the light went grey.\n"})");
    }
    return ops + u']';
}

QString sceneMarkdown(int n)
{
    QString text = QStringLiteral("Scene %1 opens at the harbour. Footnoted[^n%1] words follow.\n\n[^n%1]: Note %1 on the tide tables.\n\n").arg(n);
    for (int paragraph = 0; paragraph < 6; ++paragraph)
        text += QStringLiteral("The tide turned at the harbour wall while the crew argued about the sails and the weather that the old captain had "
                               "promised them all week long. *Nobody* listened to him any more, and the gulls **laughed** over the masts as the "
                               "light went grey.\n\n");
    return text;
}

struct BenchBook
{
    exporter::ProseBookInput input;
    QString markdown;   // the same book for pandoc
};

const BenchBook &book()
{
    static const BenchBook built = [] {
        BenchBook book;
        exporter::ProseBookInput &input = book.input;
        input.authorName = QStringLiteral("Bench Author");
        input.book.title = QStringLiteral("The Long Harbour");
        book.markdown = QStringLiteral("---\ntitle: The Long Harbour\nauthor: Bench Author\n---\n\n");
        for (int p = 0; p < kParts; ++p) {
            protocol::BookPart part;
            part.title = QStringLiteral("Part %1").arg(p + 1);
            input.parts.push_back(part);
        }
        int sceneNumber = 0;
        for (int c = 0; c < kChapters; ++c) {
            protocol::Chapter chapter;
            chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            chapter.sortOrder = c;
            const int part = c * kParts / kChapters;
            chapter.partId = input.parts[size_t(part)].id;
            if (c == 0 || (c - 1) * kParts / kChapters != part)
                book.markdown += QStringLiteral("# Part %1\n\n").arg(part + 1);
            book.markdown += QStringLiteral("## Chapter %1\n\n").arg(c + 1);
            protocol::RecordList<protocol::Scene> scenes;
            for (int s = 0; s < kScenesPerChapter; ++s) {
                protocol::Scene scene;
                scene.sortOrder = s;
                input.sceneContents[scene.id] = sceneDelta(++sceneNumber);
                if (s > 0)
                    book.markdown += QStringLiteral("* * *\n\n");
                book.markdown += sceneMarkdown(sceneNumber);
                scenes.push_back(scene);
            }
            chapter.scenes = std::move(scenes);
            input.chapters.push_back(std::move(chapter));
        }
        for (int m = 0; m < 6; ++m) {
            protocol::FrontMatterPage page;
            page.placement = m < 4 ? protocol::BookMatterPlacement::front : protocol::BookMatterPlacement::back;
            page.pageType = m < 4 ? protocol::FrontMatterPageType::dedication : protocol::FrontMatterPageType::afterword;
            page.sortOrder = m;
            page.content = sceneDelta(100000 + m);
            input.matterPages.push_back(page);
        }
        return book;
    }();
    return built;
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
