// tests/mindmap/test_main.cpp: the mind map is widgets, and their tasks resume on the event loop.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
