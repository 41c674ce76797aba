// tests/app/atomic_file_test.cpp: the folder whose entry the atomic write syncs after its rename.
#include "app/local/atomic_file.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

struct FolderCase { const char *name; QString path; QString folder; };
class FolderOfFile : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfFile, IsWhatStandsBeforeTheLastSlash)
{
    EXPECT_EQ(folderOfFile(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderOfFile, ::testing::Values(
    FolderCase{"bare_name", QStringLiteral("notes.txt"), QStringLiteral(".")},
    FolderCase{"relative", QStringLiteral("cache/notes.txt"), QStringLiteral("cache")},
    FolderCase{"absolute", QStringLiteral("/var/cache/notes.txt"), QStringLiteral("/var/cache")},
    FolderCase{"at_the_root", QStringLiteral("/notes.txt"), QStringLiteral("/")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
