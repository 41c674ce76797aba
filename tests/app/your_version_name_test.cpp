// tests/app/your_version_name_test.cpp: the name of the copy that keeps the author's version is
// one no other item has, so that two conflicts on one item make two items told apart.
#include "app/state/your_version_name.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

struct CopyNameCase
{
    const char *name;
    QString original;
    QStringList taken;
    QString expected;
};

class YourVersionName : public ::testing::TestWithParam<CopyNameCase> {};

TEST_P(YourVersionName, IsNotAmongTheNamesTaken)
{
    const CopyNameCase &c = GetParam();
    EXPECT_EQ(yourVersionName(c.original, c.taken), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, YourVersionName, ::testing::Values(
    CopyNameCase{"first_conflict", QStringLiteral("Ice"), {QStringLiteral("Ice")}, QStringLiteral("Ice (your version)")},
    CopyNameCase{"second_conflict", QStringLiteral("Ice"), {QStringLiteral("Ice"), QStringLiteral("Ice (your version)")},
                 QStringLiteral("Ice (your version 2)")},
    CopyNameCase{"gap_is_filled", QStringLiteral("Ice"), {QStringLiteral("Ice (your version)"), QStringLiteral("Ice (your version 3)")},
                 QStringLiteral("Ice (your version 2)")},
    CopyNameCase{"third_conflict", QStringLiteral("Ice"),
                 {QStringLiteral("Ice (your version)"), QStringLiteral("Ice (your version 2)")}, QStringLiteral("Ice (your version 3)")},
    CopyNameCase{"another_items_copy_is_no_clash", QStringLiteral("Ice"), {QStringLiteral("Snow (your version)")},
                 QStringLiteral("Ice (your version)")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
