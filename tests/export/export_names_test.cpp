// tests/export/export_names_test.cpp: the project export's folder and file names.
#include "export/project/export_names.h"

#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;

// Table-driven cases feed raw titles to sanitizeName and compare the whole result, while plain
// tests drive FolderNames and positionPrefix. The three cover the parts of an exported name:
// cleaned text, a suffix against collisions within one folder, and a numeric prefix. FolderNames
// keeps state between calls, so the order of calls inside a test decides the suffixes;
// sanitizeName and positionPrefix are checked call by call.
struct SanitizeCase { const char *name; QString text; QString expected; };
class SanitizeName : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(SanitizeName, GivesOneSafePathSegment)
{
    EXPECT_EQ(sanitizeName(GetParam().text, QStringLiteral("Chapter")), GetParam().expected);
}

// A forbidden character becomes a blank, runs of blanks shrink to one, and the ends are trimmed:
// in "Chapter 1: The End..." the colon and its blank leave one blank, and the dots drop off. If
// nothing remains, as with "..", the fallback passed by the test is returned. The control
// character literal is split before "c" because a hex escape would otherwise swallow that letter.
INSTANTIATE_TEST_SUITE_P(Names, SanitizeName, ::testing::Values(
    SanitizeCase{"colon_and_trailing_dots", QStringLiteral("Chapter 1: The End..."), QStringLiteral("Chapter 1 The End")},
    SanitizeCase{"slash", QStringLiteral("a/b"), QStringLiteral("a b")},
    SanitizeCase{"blanks_only", QStringLiteral("  \t "), QStringLiteral("Chapter")},
    SanitizeCase{"parent_folder", QStringLiteral(".."), QStringLiteral("Chapter")},
    SanitizeCase{"dots_and_blanks_at_the_end", QStringLiteral("Coda . . ."), QStringLiteral("Coda")},
    SanitizeCase{"leading_dots_kept", QStringLiteral("...and then"), QStringLiteral("...and then")},
    SanitizeCase{"backslash_path", QStringLiteral("..\\..\\etc"), QStringLiteral(".. .. etc")},
    SanitizeCase{"absolute_path", QStringLiteral("/etc/passwd"), QStringLiteral("etc passwd")},
    SanitizeCase{"control_characters", QStringLiteral("a\nb\x01" "c"), QStringLiteral("a b c")},
    SanitizeCase{"device_name", QStringLiteral("CON"), QStringLiteral("_CON")},
    SanitizeCase{"device_name_any_case_with_extension", QStringLiteral("lpt1.notes"), QStringLiteral("_lpt1.notes")},
    SanitizeCase{"device_name_with_blank_before_the_dot", QStringLiteral("aux .x"), QStringLiteral("_aux .x")},
    SanitizeCase{"not_a_device_name", QStringLiteral("Console"), QStringLiteral("Console")},
    SanitizeCase{"com_ten_is_no_device", QStringLiteral("COM10"), QStringLiteral("COM10")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FolderNamesTest, NamesDifferingOnlyInCaseGetTheirOwnSuffixes)
{
    FolderNames names;
    EXPECT_EQ(names.unique(QStringLiteral("Notes")), QStringLiteral("Notes"));
    EXPECT_EQ(names.unique(QStringLiteral("notes")), QStringLiteral("notes (2)"));
    // The counter ignores case but the result keeps the caller's spelling, so the third variant
    // gets 3, not a second 2.
    EXPECT_EQ(names.unique(QStringLiteral("NOTES")), QStringLiteral("NOTES (3)"));
    EXPECT_EQ(names.unique(QStringLiteral("Other")), QStringLiteral("Other"));
}

TEST(FolderNamesTest, CounterSkipsNamesAlreadyTaken)
{
    FolderNames names;
    EXPECT_EQ(names.unique(QStringLiteral("Map (2)")), QStringLiteral("Map (2)"));
    EXPECT_EQ(names.unique(QStringLiteral("Map")), QStringLiteral("Map"));
    // "map" collides with "Map", and "(2)" was handed out literally above, so the search moves on
    // to 3.
    EXPECT_EQ(names.unique(QStringLiteral("map")), QStringLiteral("map (3)"));
    FolderNames elsewhere;   // each folder level has its own names
    EXPECT_EQ(elsewhere.unique(QStringLiteral("Map")), QStringLiteral("Map"));
}

TEST(PositionPrefix, AtLeastTwoDigits)
{
    EXPECT_EQ(positionPrefix(1), QStringLiteral("01 - "));
    EXPECT_EQ(positionPrefix(9), QStringLiteral("09 - "));
    EXPECT_EQ(positionPrefix(10), QStringLiteral("10 - "));
    // Two digits is a minimum width, so three-digit positions are not cut.
    EXPECT_EQ(positionPrefix(123), QStringLiteral("123 - "));
}

} // namespace
} // namespace brevadine::exporter
