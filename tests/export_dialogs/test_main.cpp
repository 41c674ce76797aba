// tests/export_dialogs/test_main.cpp: the views need a QApplication; tasks resume on its event loop.
#include "app/components/combo_wheel_guard.h"
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Offscreen unless the run chose a display (an Xvfb one, say); listing the tests needs none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // as start-up does
    brevadine::app::ComboWheelGuard::install(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
