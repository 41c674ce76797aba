// bench/pdf_bench.cpp: the interior PDF of an 800,000-word book (40 chapters of 10 scenes of
// 2,000 words, with italics, bold, footnotes and a drop cap), first with an empty font cache and
// then with a warm one. The counters give pages and the process's peak memory. Beside them, the
// same book written as DOCX and converted by LibreOffice, where it is installed, against our
// writer on the same text: the ratio says how many times faster ours is.
#include "export/docx/docx_generator.h"
#include "export/pdf/pdf_generator.h"

#include "tests/protocol/client/task_runner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

#include <benchmark/benchmark.h>

namespace {

using namespace brevadine;

constexpr int kChapters = 40;
constexpr int kScenesPerChapter = 10;
constexpr int kParagraphsPerScene = 20;   // of 100 words each

QString sceneText(int scene)
{
    static const QString words = QStringLiteral(
        "The tide turned at the harbour wall while the crew argued about the sails and the rain ");   // 17 words
    QString ops = QStringLiteral("[");
    for (int paragraph = 0; paragraph < kParagraphsPerScene; ++paragraph) {
        QString text;
        for (int i = 0; i < 5; ++i)
            text += words;
        text += QStringLiteral("and then it was quiet once more.");   // 5 x 17 + 7 + 8 = 100 words
        ops += QStringLiteral(R"({"insert":"%1 "},{"insert":"nobody","attributes":{"italic":true}},)").arg(text.left(text.size() / 2));
        ops += QStringLiteral(R"({"insert":" listened","attributes":{"bold":true,"footnote":"Scene %1, note %2."}},)").arg(scene).arg(paragraph);
        ops += QStringLiteral(R"({"insert":" %1\n"},)").arg(text.mid(text.size() / 2));
    }
    ops.chop(1);
    return ops + u']';
}

struct LongBook
{
    protocol::Book book;
    std::vector<protocol::Chapter> chapters;
    exporter::PdfSceneContents contents;
};

const LongBook &longBook()
{
    static const LongBook book = [] {
        LongBook made;
        made.book.title = QStringLiteral("The Long Harbour");
        int sceneNumber = 0;
        for (int c = 0; c < kChapters; ++c) {
            protocol::Chapter chapter;
            chapter.title = QStringLiteral("Chapter %1").arg(c + 1);
            chapter.sortOrder = c;
            protocol::RecordList<protocol::Scene> scenes;
            for (int s = 0; s < kScenesPerChapter; ++s) {
                protocol::Scene scene;
                scene.sortOrder = s;
                made.contents[scene.id] = sceneText(++sceneNumber);
                scenes.push_back(scene);
            }
            chapter.scenes = scenes;
            made.chapters.push_back(chapter);
        }
        return made;
    }();
    return book;
}

double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

exporter::FormatSpec interiorSpec()
{
    exporter::FormatSpec spec;
    spec.trimSize = exporter::TrimSize::s6x9;
    spec.mirrorMargins = true;
    spec.dropCapEnabled = true;
    spec.runningHeaderEnabled = true;
    spec.frontMatterRomanNumerals = true;
    return spec;
}

void runInterior(benchmark::State &state, exporter::PdfFontCache &fonts)
{
    const LongBook &book = longBook();
    exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
    const exporter::FormatSpec spec = interiorSpec();
    exporter::PdfGenerator generator(loader, fonts);
    const exporter::ProsePdfResult result = protocol::testing::finish(generator.generateResult(
        QStringLiteral("Ada Quill"), book.book, book.chapters, spec, {}, false, {}, std::nullopt, book.contents));
    state.counters["pages"] = result.automaticPageCount;
    state.counters["megabytes"] = double(result.bytes.size()) / (1024 * 1024);
    state.counters["peak_mb"] = peakMemoryMb();
}

// A new cache for every run: every font is read and registered again.
void BM_InteriorPdfColdFonts(benchmark::State &state)
{
    for (auto _ : state) {
        exporter::PdfFontCache fonts;
        runInterior(state, fonts);
    }
}
BENCHMARK(BM_InteriorPdfColdFonts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_InteriorPdfWarmFonts(benchmark::State &state)
{
    exporter::PdfFontCache fonts;
    {
        exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
        exporter::PdfGenerator warmer(loader, fonts);
        (void)protocol::testing::finish(warmer.generateResult(std::nullopt, longBook().book, {}, exporter::FormatSpec(),
                                                              {}, false, {}, std::nullopt, {}));
    }
    for (auto _ : state)
        runInterior(state, fonts);
}
BENCHMARK(BM_InteriorPdfWarmFonts)->Unit(benchmark::kMillisecond)->Iterations(1);

// LibreOffice converting the book's DOCX (its start-up included, as an author would wait for it)
// against our writer making the PDF of the same text with a cold font cache. Run once: the
// conversion alone takes tens of seconds. Without soffice there is no ratio.
void BM_PdfAgainstLibreOffice(benchmark::State &state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("soffice is not installed: no ratio");
        for (auto _ : state) {
        }
        return;
    }
    const LongBook &book = longBook();
    exporter::ProseBookInput input;
    input.authorName = QStringLiteral("Ada Quill");
    input.book = book.book;
    input.chapters = book.chapters;
    input.format = interiorSpec();
    input.sceneContents = book.contents;
    QTemporaryDir dir;
    const QString docx = dir.filePath(QStringLiteral("book.docx"));
    {
        QFile file(docx);
        if (!file.open(QIODevice::WriteOnly) || file.write(exporter::DocxGenerator::generate(input)) < 0) {
            state.SkipWithError("the DOCX could not be written");
            return;
        }
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        exporter::PdfFontCache fonts;
        exporter::FolderFontLoader loader(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts"));
        exporter::PdfGenerator generator(loader, fonts);
        const exporter::ProsePdfResult ours = protocol::testing::finish(generator.generateResult(
            input.authorName, book.book, book.chapters, input.format, {}, false, {}, std::nullopt, book.contents));
        const double oursSeconds = double(clock.nsecsElapsed()) / 1e9;

        // A profile of its own, so that a LibreOffice already open elsewhere does not take the job.
        QProcess convert;
        convert.setProcessChannelMode(QProcess::MergedChannels);
        clock.restart();
        convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                QStringLiteral("--outdir"), dir.path(), docx});
        convert.waitForFinished(600'000);
        const double theirsSeconds = double(clock.nsecsElapsed()) / 1e9;
        if (!QFile::exists(dir.filePath(QStringLiteral("book.pdf")))) {
            state.SkipWithError("LibreOffice wrote no PDF");
            return;
        }
        state.counters["ours_s"] = oursSeconds;
        state.counters["libreoffice_s"] = theirsSeconds;
        state.counters["times_faster"] = theirsSeconds / oursSeconds;
        state.counters["pages"] = ours.automaticPageCount;
        std::printf("PDF of the 800,000-word book: ours %.2f s, LibreOffice from DOCX %.2f s: %.1f times faster\n",
                    oursSeconds, theirsSeconds, theirsSeconds / oursSeconds);
    }
}
BENCHMARK(BM_PdfAgainstLibreOffice)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
