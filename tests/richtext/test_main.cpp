// tests/richtext/test_main.cpp: changes and pastes are delivered from the event loop, so the
// document tests run with one application object for the whole program.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
