// tests/manuscript_text/markdown_task_lines_test.cpp
#include "app/components/manuscript/markdown_task_lines.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using testing_support::PrintTo;

struct ToggleCase
{
    const char *name;
    QString markdown;
    // Counts from zero over lines split at "\n", empty lines included.
    int lineIndex;
    QString expected;
};

class ToggleChecklistLine : public ::testing::TestWithParam<ToggleCase> {};

// Compares the whole text, not just the chosen line, so a change to a neighbour or to a line break
// fails too. Input that is not a task line must come back unchanged.
TEST_P(ToggleChecklistLine, FlipsOnlyThatTaskLinesMark)
{
    EXPECT_EQ(toggleChecklistLine(GetParam().markdown, GetParam().lineIndex), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, ToggleChecklistLine, ::testing::Values(
    ToggleCase{"ticks_an_open_box", "- [ ] milk", 0, "- [x] milk"},
    ToggleCase{"clears_a_ticked_box", "- [x] milk", 0, "- [ ] milk"},
    ToggleCase{"clears_an_upper_case_tick", "* [X] milk", 0, "* [ ] milk"},
    ToggleCase{"indented_star_with_tabs", "notes\n\t*\t[ ] eggs\n", 1, "notes\n\t*\t[x] eggs\n"},
    ToggleCase{"empty_rest_of_line", "- [ ]", 0, "- [x]"},
    ToggleCase{"unicode_blank_before_the_marker", QString::fromUtf8("\u3000- [ ] 茶"), 0, QString::fromUtf8("\u3000- [x] 茶")},
    ToggleCase{"other_lines_untouched", "- [x] a\n- [ ] b\n- [x] c", 1, "- [x] a\n- [x] b\n- [x] c"},
    ToggleCase{"empty_lines_count", "\n\n- [ ] c", 2, "\n\n- [x] c"},
    ToggleCase{"index_below_zero", "- [ ] a", -1, "- [ ] a"},
    ToggleCase{"index_past_the_last_line", "- [ ] a\n- [ ] b", 2, "- [ ] a\n- [ ] b"},
    ToggleCase{"index_past_an_empty_text", "", 1, ""},
    ToggleCase{"plain_line", "- [ ] a\nplain", 1, "- [ ] a\nplain"},
    ToggleCase{"no_blank_after_the_marker", "-[ ] a", 0, "-[ ] a"},
    ToggleCase{"other_mark", "- [o] a", 0, "- [o] a"},
    ToggleCase{"numbered_list_is_not_a_task", "1. [ ] a", 0, "1. [ ] a"},
    // The line ends in a carriage return, which "." does not take: not a task line.
    ToggleCase{"crlf_line_is_left_alone", "- [ ] a\r\n- [ ] b\r\n", 0, "- [ ] a\r\n- [ ] b\r\n"},
    ToggleCase{"crlf_text_last_line_without_its_cr", "- [ ] a\r\n- [ ] b", 1, "- [ ] a\r\n- [x] b"},
    ToggleCase{"cr_only_breaks_make_one_line", "- [ ] a\r- [ ] b", 0, "- [ ] a\r- [ ] b"},
    ToggleCase{"cr_before_the_marker_is_a_blank", "\r- [ ] a", 0, "\r- [x] a"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
