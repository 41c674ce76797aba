// tests/workspace_tree/test_main.cpp: the sidebar needs widgets, and its preference reads resume on the event loop.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
