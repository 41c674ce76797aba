// tests/export_dialogs/test_main.cpp: the views need a QApplication; tasks resume on its event loop.
#include "app/components/combo_wheel_guard.h"
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "tests/export_dialogs/waiting_download_child.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen unless the run chose a display (an Xvfb one, say); listing the tests needs none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A program of its own, for the test that quits it with a download waiting.
    if (argc > 1 && qstrcmp(argv[1], brevadine::app::testing::kWaitingDownloadChildFlag) == 0)
        return brevadine::app::testing::runWaitingDownloadChild(argc, argv);
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // as start-up does
    brevadine::app::ComboWheelGuard::install(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
