// bench/themed_widgets_main.cpp: the main of the benchmarks that time the application's own
// screens: a QApplication, offscreen unless the caller chose a platform, with the theme's fonts
// added first, as the signed-in pages have them.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "bench/run_benchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));
    return brevadine::bench::runBenchmarks(argc, argv);
}
