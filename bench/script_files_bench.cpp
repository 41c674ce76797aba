// bench/script_files_bench.cpp: script files at size. Reading a 1 MB FDX file beside pugixml's
// bare parse of the same bytes (xml_ratio; goal within 3), reading a 500 KB Word document (goal
// under 150 ms), writing FDX and Word from 3,000 blocks (goal under 100 ms each), and the
// local server's PDF of a 120-page script (goal under 2 s).
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/screenplay_paginator.h"
#include "export/screenplay/script_pdf.h"
#include "bench/goal_report.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

using namespace brevadine::screenplay;
using Type = ScriptElementType;

// Builds whole scenes of six blocks, so the count rounds up to a multiple of six: 3000 gives
// exactly 500 scenes, while 1000 would give 167 scenes and 1002 blocks.
ScriptDocument script(int blocks)
{
    ScriptDocument document;
    const auto add = [&](Type type, const QString &text) {
        // The id is the list's size before the push, so ids run "0", "1", "2" and stay unique
        // within a script.
        document.blocks.push_back(ScriptBlock{QString::number(document.blocks.size()), type, text, {}});
    };
    for (int i = 0; document.blocks.size() < blocks; ++i) {
        add(Type::sceneHeading, QStringLiteral("EXT. FARM ROAD - DAY %1").arg(i));
        add(Type::action, QStringLiteral("The rain has not stopped for three days and the road below the farm is a river now."));
        add(Type::character, QStringLiteral("MARA"));
        add(Type::dialogue, QStringLiteral("We cannot wait for the water to go down. Not again, not this year."));
        add(Type::character, QStringLiteral("TOM"));
        add(Type::transition, QStringLiteral("CUT"));
    }
    return document;
}

// Doubles the script until its FDX reaches at least the asked size. The first try has 1200 blocks,
// as the doubling comes before the encoding. The result is left whole, since XML cut at a byte
// count would lose its closing tags, so it can run well past the size asked for.
QByteArray fdxOfSize(qsizetype bytes)
{
    int blocks = 600;
    QByteArray xml;
    while (xml.size() < bytes) {
        blocks *= 2;
        xml = FdxCodec::encodeWithWarnings(script(blocks), ScreenplayTitlePageData{.title = QStringLiteral("Flood")}).xml.toUtf8();
    }
    return xml;
}

void BM_FdxDecode(benchmark::State &state)
{
    const QByteArray xml = fdxOfSize(1024 * 1024);
    qint64 ours = 0;
    qint64 bare = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        // Both readers run in every iteration and are summed by the same timer, so a slow spell of
        // the machine weighs on both sides of the ratio. The pause keeps pugixml's parse out of
        // the time the benchmark itself reports.
        benchmark::DoNotOptimize(FdxCodec::decodeWithReview(xml));
        ours += timer.nsecsElapsed();
        state.PauseTiming();
        timer.start();
        pugi::xml_document document;
        // load_buffer parses a copy, so the shared bytes stay intact for the next iteration; the
        // in-place variant would write into them.
        benchmark::DoNotOptimize(document.load_buffer(xml.constData(), std::size_t(xml.size())));
        bare += timer.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["kb"] = double(xml.size()) / 1024.0;
    // Total over total: 30 ms against 10 ms gives 3. The floor of 1 ns keeps the divisor above
    // zero.
    state.counters["xml_ratio"] = double(ours) / double(std::max<qint64>(bare, 1));
}
BENCHMARK(BM_FdxDecode)->Unit(benchmark::kMillisecond);

void BM_DocxDecode(benchmark::State &state)
{
    int blocks = 600;
    QByteArray docx;
    qsizetype documentBytes = 0;
    // The size is estimated from the block count, because a .docx is a compressed archive and its
    // length says little about the markup inside. 1200 blocks count as 168,000 bytes, 2400 as
    // 336,000 and 4800 as 672,000, which passes 512,000 and ends the loop.
    while (documentBytes < 500 * 1024) {
        blocks *= 2;
        docx = DocxScreenplayCodec::encode(script(blocks), QStringLiteral("Flood"));
        documentBytes = qsizetype(blocks) * 140;   // about what each paragraph's markup takes
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(DocxScreenplayCodec::decode(docx));
    state.counters["blocks"] = blocks;
}
BENCHMARK(BM_DocxDecode)->Unit(benchmark::kMillisecond);

void BM_FdxEncode(benchmark::State &state)
{
    // Built ahead of the loop, so only the encoding is timed.
    const ScriptDocument document = script(3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(FdxCodec::encodeWithWarnings(document, ScreenplayTitlePageData{.title = QStringLiteral("Flood")}));
}
BENCHMARK(BM_FdxEncode)->Unit(benchmark::kMillisecond);

void BM_DocxEncode(benchmark::State &state)
{
    const ScriptDocument document = script(3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(DocxScreenplayCodec::encode(document, QStringLiteral("Flood")));
}
BENCHMARK(BM_DocxEncode)->Unit(benchmark::kMillisecond);

void BM_ScriptPdf120Pages(benchmark::State &state)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(BREVADINE_SOURCE_DIR "/assets/fonts/LiberationMono-Regular.ttf"));
    // The font database needs the application object that main creates first. value(0) gives a
    // default string where the family list is empty, instead of reading out of range.
    const QFont mono(QFontDatabase::applicationFontFamilies(id).value(0));
    int blocks = 600;
    ScriptDocument document = script(blocks);
    // Grows by 50 scenes at a time, so the script may end a little over 120 pages; the counter
    // below reports the real number.
    while (ScreenplayPaginator::pageCount(document) < 120)
        document = script(blocks += 300);
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptPdf(document, {}, QStringLiteral("Flood"), mono));
    state.counters["pages"] = ScreenplayPaginator::pageCount(document);
}
BENCHMARK(BM_ScriptPdf120Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// The goals each figure is printed beside at the end of the run.
constexpr brevadine::bench::Goal kGoals[] = {
    {"BM_FdxDecode", "xml_ratio", 3},
    {"BM_DocxDecode", "ms", 150},
    {"BM_FdxEncode", "ms", 100},
    {"BM_DocxEncode", "ms", 100},
    {"BM_ScriptPdf120Pages", "ms", 2000},
};

} // namespace

int main(int argc, char **argv)
{
    // Set before the application is constructed, since Qt picks its platform plugin there. It
    // replaces any value already in the environment, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return brevadine::bench::runWithGoals(argc, argv, kGoals);
}
