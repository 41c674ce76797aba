// tests/first_hour/test_main.cpp: the runs drive whole windows, and the last one closes its window
// with Ctrl+Q: that must not end the test program's event loops.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // as start-up does
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
