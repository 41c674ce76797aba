// tests/export/export_test_main.cpp: the writers hand their heavy work to workers and resume on
// the event loop, which wants an application object.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
