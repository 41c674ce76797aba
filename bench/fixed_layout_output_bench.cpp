// bench/fixed_layout_output_bench.cpp: every figure the fixed-layout output has a goal for, in one
// run of one process, ending with one table of them beside their goals and the machine's load as
// each ended. It links the benchmarks of fixed_layout_bench (with print_preview_stall_bench),
// studio_output_bench and timeline_bench as they stand and runs, unless a --benchmark_filter
// chooses others, the ones that make the studios' output as the author meets it:
// - the comic preflight on a worker (goal under 3 s), the comic PDF (under 300 ms a page, at most
//   2 times img2pdf packing the same pictures), the comic EPUB (at most 2 times `zip -r` of its
//   entries), the picture book's PDF and EPUB;
// - the 100-page EPUB preview as the studios make it, with 300 pictures of 2 MB through the
//   dialog's closing and with 3 of them through the worker (peak under 1 GB);
// - the prose print preview of 800 pages, the print cover's PDF and preview, and the widest
//   timeline PNG;
// - "ui_stall_ms" of each, the longest time the UI thread's event loop did not turn while it ran,
//   seen by a 1 ms timer on that thread (goal under 50 ms).
// Run: build/bench/fixed_layout_output_bench (img2pdf and zip on the PATH for their ratios).
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "bench/goal_report.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using brevadine::bench::Goal;

// The benchmarks a plain run chooses: each makes its output the way the studios do now.
constexpr const char *kStudiosWay = "^(BM_ComicPreflightOnWorker|BM_ComicPdf|BM_ComicEpub|BM_PictureBookPreflightAndPdf"
                                    "|BM_PictureBookReusedPhotosPdf|BM_PictureBookEpub|BM_ComicPreviewPartsOnWorker"
                                    "|EpubPreviewReadOnWorker/100|BM_ProsePrintPreview|BM_PrintCoverPdfAndPreview"
                                    "|BM_TimelineExportPngOnWorker)(/|$)";

constexpr Goal kGoals[] = {
    {"BM_ComicPreflightOnWorker", "ms", 3000},
    {"BM_ComicPdf", "ms_per_page", 300},
    {"BM_ComicPdf", "img2pdf_ratio", 2, false},
    {"BM_ComicEpub", "zip_ratio", 2, false},
    {"EpubPreviewReadOnWorker/100", "peak_mb", 1024},
    {"BM_ComicPreviewPartsOnWorker", "peak_mb", 1024},
    {"BM_ComicPreflightOnWorker", "ui_stall_ms", 50},
    {"BM_ComicPdf", "ui_stall_ms", 50},
    {"BM_ComicEpub", "ui_stall_ms", 50},
    {"BM_PictureBookPreflightAndPdf", "ui_stall_ms", 50},
    {"BM_PictureBookReusedPhotosPdf", "ui_stall_ms", 50},
    {"BM_PictureBookEpub", "ui_stall_ms", 50},
    {"EpubPreviewReadOnWorker/100", "ui_stall_ms", 50},
    {"BM_ComicPreviewPartsOnWorker", "ui_stall_ms", 50},
    {"BM_ProsePrintPreview", "ui_stall_ms", 50},
    {"BM_PrintCoverPdfAndPreview", "ui_stall_ms", 50},
    {"BM_TimelineExportPngOnWorker", "ui_stall_ms", 50},
};

} // namespace

// A QApplication for the writers' fonts and the previews' windows, with the theme's fonts the
// timeline measures its titles in; offscreen unless the caller chose a platform.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::string chosen = benchmark::GetBenchmarkFilter();
    brevadine::bench::GoalReporter reporter(kGoals, brevadine::bench::GoalReporter::Load::ofMachine);
    benchmark::RunSpecifiedBenchmarks(&reporter, chosen.empty() ? std::string(kStudiosWay) : chosen);
    benchmark::Shutdown();
    return 0;
}
