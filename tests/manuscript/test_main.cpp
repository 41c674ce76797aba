// tests/manuscript/test_main.cpp: the editor's view needs widgets, and its tasks resume on the event loop.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
