// tests/protocol/client/test_main.cpp: calls and streams need an event loop, so the tests run
// inside a QCoreApplication.
#include "tests/protocol/client/client_test_records.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    for (const brevadine::protocol::ModuleRegistry &module : brevadine::protocol::testing::clientTestRecordsModules())
        brevadine::protocol::Protocol::instance().registerModule(module);
    return RUN_ALL_TESTS();
}
