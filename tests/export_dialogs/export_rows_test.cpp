// tests/export_dialogs/export_rows_test.cpp: the rows of the export forms and the suggested file
// names, without a dialog around them.
#include "app/export/export_file_names.h"
#include "app/export/export_rows.h"
#include "tests/support/qt_printers.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using namespace Qt::StringLiterals;

// Titles and click places go through parameterized suites, while the remaining tests build one
// widget, send it key or mouse events and compare what its callback reported. Nothing is shared
// between tests: each owns its widget and its list of reported values, and no server or dialog
// fixture is involved. The callbacks append to a vector, so a missing report, an extra one or a
// wrong order fails the comparison as surely as a wrong value.
struct TitleCase
{
    // Becomes the end of the generated test name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char *name;
    QString title;
    QString stem;
};
class SafeTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(SafeTitle, DropsWhatFileNamesForbidAndKeepsTheRest)
{
    EXPECT_EQ(safeTitle(GetParam().title), GetParam().stem);
}

// Forbidden characters vanish without a blank in their place: "A: B/C?" loses the colon, slash and
// question mark and gives "A BC". When nothing is left, as with the empty title, the stem falls
// back to "book".
INSTANTIATE_TEST_SUITE_P(Titles, SafeTitle,
                         ::testing::Values(TitleCase{"plain", u"Winter Book"_s, u"Winter Book"_s},
                                           TitleCase{"removed_not_blanked", u"A: B/C?"_s, u"A BC"_s},
                                           TitleCase{"trimmed", u"  Tides \t"_s, u"Tides"_s},
                                           TitleCase{"control_characters", u"Line\u0001Two\u001F"_s, u"LineTwo"_s},
                                           TitleCase{"only_forbidden", u"<>:\"/\\|?*"_s, u"book"_s},
                                           TitleCase{"empty", QString(), u"book"_s},
                                           TitleCase{"case_and_marks_kept", u"Élan — Vital"_s, u"Élan — Vital"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

// Takes the title as an optional so a test can tell a missing title from an empty one.
protocol::FrontMatterPage page(protocol::FrontMatterPageType type, std::optional<QString> title)
{
    protocol::FrontMatterPage made{.bookId = protocol::Uuid::random(), .pageType = type, .sortOrder = 0, .createdAt = protocol::Timestamp::now()};
    made.title = std::move(title);
    return made;
}

TEST(MatterPageTitle, IsTheOwnTitleOrTheTypesDefault)
{
    EXPECT_EQ(matterPageTitle(page(protocol::FrontMatterPageType::dedication, u"For Ada"_s)), u"For Ada");
    EXPECT_EQ(matterPageTitle(page(protocol::FrontMatterPageType::aboutAuthor, std::nullopt)), u"About the Author");
    // An empty title counts as no title, just like the missing one above.
    EXPECT_EQ(matterPageTitle(page(protocol::FrontMatterPageType::blank, QString())), u"Blank Page");
}

// Where on the row the click lands does not matter: the page is toggled either way.
struct ClickCase
{
    const char *name;
    int child;   // 0 the check box, 1 the symbol, 2 the title
};
class FrontMatterRowClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(FrontMatterRowClick, TogglesTheRowAndReportsTheNewFlag)
{
    std::vector<bool> reported;
    FrontMatterRow row(page(protocol::FrontMatterPageType::epigraph, std::nullopt), false, [&](bool included) { reported.push_back(included); });
    row.resize(320, 32);
    row.show();
    // The check box comes first and the labels follow in the order findChildren gives them, which
    // is what the child numbers in ClickCase rely on.
    QList<QWidget *> parts{row.checkBox()};
    for (QLabel *label : row.findChildren<QLabel *>())
        parts << label;
    // Stops the test before at() could run past the list, and shows when a label is added to the
    // row and the child numbers need another look.
    ASSERT_EQ(parts.size(), 3);
    QWidget *target = parts.at(GetParam().child);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    // The row starts left out, so the first click reports true and the second false. A click
    // handled by both the part and the row would add entries here.
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
    EXPECT_FALSE(row.isIncluded());
}

INSTANTIATE_TEST_SUITE_P(Places, FrontMatterRowClick,
                         ::testing::Values(ClickCase{"check_box", 0}, ClickCase{"symbol", 1}, ClickCase{"title", 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FrontMatterRowKeys, SpaceOnTheCheckBoxToggles)
{
    std::vector<bool> reported;
    FrontMatterRow row(page(protocol::FrontMatterPageType::copyright, std::nullopt), true, [&](bool included) { reported.push_back(included); });
    row.show();
    row.checkBox()->setFocus();
    QTest::keyClick(row.checkBox(), Qt::Key_Space);
    EXPECT_EQ(reported, std::vector<bool>{false});
}

TEST(ExportDropdown, WithoutAChangeActionItCannotBeOpenedAndShowsTheHint)
{
    ExportDropdown dropdown(u"Draft"_s);
    // The index -1 means no item is chosen, which lets the placeholder show.
    dropdown.setItems({}, -1, u"Select a book first"_s);
    dropdown.show();
    EXPECT_FALSE(dropdown.box()->isEnabled());
    EXPECT_EQ(dropdown.box()->currentIndex(), -1);
    EXPECT_EQ(dropdown.box()->placeholderText(), u"Select a book first");

    std::vector<int> chosen;
    dropdown.setItems({u"First"_s, u"Second"_s}, -1, u"Select a draft"_s);
    // Setting the change action is what makes the box usable; the items alone do not.
    dropdown.setChange([&](int index) { chosen.push_back(index); });
    EXPECT_TRUE(dropdown.box()->isEnabled());
    dropdown.box()->setFocus();
    // With nothing chosen, the first Down goes from -1 to 0 and the second from 0 to 1, each
    // reported once.
    QTest::keyClick(dropdown.box(), Qt::Key_Down);
    QTest::keyClick(dropdown.box(), Qt::Key_Down);
    EXPECT_EQ(chosen, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace brevadine::app
