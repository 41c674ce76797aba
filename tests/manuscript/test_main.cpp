// tests/manuscript/test_main.cpp: the editor's view needs widgets, and its tasks resume on the event loop.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // as start-up does: the scenes' Merriweather
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
