// tests/spell_check/test_main.cpp: the underlines are laid out as text and shown in the
// spell-checked editor, a widget, which needs a QApplication; the workers' answers come back
// through its event loop.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
