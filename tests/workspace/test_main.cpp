// tests/workspace/test_main.cpp: the tabs show editors, and the tasks resume on the event loop.
#include "app/platform/asset_paths.h"
#include "app/theme/theme_fonts.h"
#include "tests/workspace/typing_child.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    brevadine::app::loadThemeFonts(brevadine::app::assetPath(QStringLiteral("fonts")));   // as start-up does: the scenes' Merriweather
    // The application run as a process of its own, for the tests that end it with a signal.
    if (argc > 1 && qstrcmp(argv[1], brevadine::app::testing::kTypingChildFlag) == 0)
        return brevadine::app::testing::runTypingChild(QCoreApplication::arguments().mid(2));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
