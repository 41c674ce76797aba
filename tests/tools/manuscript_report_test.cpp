// tests/tools/manuscript_report_test.cpp: the analysis report read from model answers of every
// shape, and the repair of raw control characters inside JSON strings.
#include "app/tools/manuscript_report.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
// A failed row shows the report, not its bytes.
void PrintTo(const ManuscriptReport &report, std::ostream *out)
{
    *out << "summary=" << ::testing::PrintToString(report.summary) << " strengths=" << report.strengths.join(u'|').toStdString()
         << " concerns=" << report.concerns.join(u'|').toStdString() << " sections=";
    // One bracketed pair for each section, as in [Pacing: a], so that a lost or swapped title
    // shows in the failure text.
    for (const ReportSection &section : report.sections)
        *out << '[' << section.title.toStdString() << ": " << section.assessment.toStdString() << ']';
    *out << " nextSteps=" << report.nextSteps.join(u'|').toStdString();
}
} // namespace brevadine::app

namespace brevadine::app::testing {
namespace {

// The expected report for answers that cannot be read as one: the text becomes the summary and the
// lists stay empty.
ManuscriptReport summaryOnly(const QString &summary)
{
    ManuscriptReport report;
    report.summary = summary;
    return report;
}

// Kept as a constant because the expected summary is made from the same text, less the two blanks
// at either end.
const QString kNumberSummary = QStringLiteral(R"(  {"summary": 42, "strengths": ["a"]}  )");

// One answer and the report it must give. The name becomes part of the test's name, so it has to
// be unique in the suite and made of letters, digits and underscores only.
struct ReportCase
{
    const char *name;
    QString answer;
    ManuscriptReport expected;
};
class ReportAnswers : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportAnswers, GiveTheirReport)
{
    EXPECT_EQ(ManuscriptReport::parse(GetParam().answer), GetParam().expected);
}

// The object is looked for between the first opening and the last closing brace, so prose, fences
// and the brackets of [{}] fall away, while reversed braces leave plain text. Leniency has limits:
// list items may be numbers or booleans, but a list, summary or section title of the wrong kind
// makes the whole answer the summary. Blank is judged differently in two places: a list item of
// two spaces is dropped, while a section with such an assessment is kept and only an empty one
// goes. A kept item is not trimmed, as " kept " shows.
INSTANTIATE_TEST_SUITE_P(Shapes, ReportAnswers, ::testing::Values(
    ReportCase{"prose_around_the_object",
               QStringLiteral("Here is my report:\n{\"summary\": \"Taut.\", \"nextSteps\": [\"Cut {the} prologue\"]}\nGood luck."),
               ManuscriptReport{.summary = QStringLiteral("Taut."), .nextSteps = {QStringLiteral("Cut {the} prologue")}}},
    ReportCase{"fenced_with_prose",
               QStringLiteral("Sure!\n```json\n{\"summary\": \"Taut.\", \"concerns\": [\"Slow middle\"]}\n```\nHope it helps."),
               ManuscriptReport{.summary = QStringLiteral("Taut."), .concerns = {QStringLiteral("Slow middle")}}},
    ReportCase{"raw_line_breaks_and_tabs",
               QStringLiteral("{\"summary\": \"Line one\nLine two\", \"strengths\": [\"Tab\there\", \"CR\r\"],\n \"sections\": [{\"title\": \"Pacing\", \"assessment\": \"a\u0001b\"}]}"),
               ManuscriptReport{.summary = QStringLiteral("Line one\nLine two"),
                                .strengths = {QStringLiteral("Tab\there"), QStringLiteral("CR\r")},
                                .sections = {{QStringLiteral("Pacing"), QStringLiteral("a\u0001b")}}}},
    ReportCase{"escaped_quotes", QStringLiteral(R"({"summary": "She said \"no\" twice", "strengths": ["\\"]})"),
               ManuscriptReport{.summary = QStringLiteral("She said \"no\" twice"), .strengths = {QStringLiteral("\\")}}},
    ReportCase{"no_braces", QStringLiteral("  The book is lovely.\n"), summaryOnly(QStringLiteral("The book is lovely."))},
    ReportCase{"reversed_braces", QStringLiteral("} nothing {"), summaryOnly(QStringLiteral("} nothing {"))},
    ReportCase{"number_as_summary", kNumberSummary, summaryOnly(kNumberSummary.trimmed())},
    ReportCase{"list_of_wrong_kind", QStringLiteral(R"({"summary": "s", "concerns": "one"})"),
               summaryOnly(QStringLiteral(R"({"summary": "s", "concerns": "one"})"))},
    ReportCase{"object_inside_a_list", QStringLiteral("[{}]"), ManuscriptReport{}},
    ReportCase{"empty_object", QStringLiteral("{}"), ManuscriptReport{}},
    ReportCase{"items_read_leniently", QStringLiteral(R"({"strengths": [3, null, "  ", " kept ", 2.5, true], "summary": null})"),
               ManuscriptReport{.strengths = {QStringLiteral("3"), QStringLiteral(" kept "), QStringLiteral("2.5"), QStringLiteral("true")}}},
    ReportCase{"sections", QStringLiteral(R"({"sections": [{"assessment": "Untitled"}, {"title": "Gone", "assessment": ""},
                                              {"title": "Blank", "assessment": "  "}, "skipped", {"title": null, "assessment": "Null title"}]})"),
               ManuscriptReport{.sections = {{QStringLiteral("Notes"), QStringLiteral("Untitled")}, {QStringLiteral("Blank"), QStringLiteral("  ")},
                                             {QStringLiteral("Notes"), QStringLiteral("Null title")}}}},
    ReportCase{"section_title_of_wrong_kind", QStringLiteral(R"({"sections": [{"title": 1, "assessment": "x"}]})"),
               summaryOnly(QStringLiteral(R"({"sections": [{"title": 1, "assessment": "x"}]})"))},
    ReportCase{"backslash_at_the_end", QStringLiteral("{\"summary\": \"cut off \\"), summaryOnly(QStringLiteral("{\"summary\": \"cut off \\"))},
    ReportCase{"empty", QString(), ManuscriptReport{}}),
    [](const auto &info) { return std::string(info.param.name); });

// A text before and after the repair; where both are the same, the case says that nothing may be
// touched.
struct EscapeCase
{
    const char *name;
    QString text;
    QString expected;
};
class ControlCharRepair : public ::testing::TestWithParam<EscapeCase> {};

// Compares the repaired text itself and does not parse it, since some of the cases are not valid
// JSON even afterwards.
TEST_P(ControlCharRepair, EscapesInsideStringsOnly)
{
    EXPECT_EQ(escapeJsonStringControlChars(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ControlCharRepair, ::testing::Values(
    EscapeCase{"named_escapes", QStringLiteral("\"\b\t\n\f\r\""), QStringLiteral(R"("\b\t\n\f\r")")},
    EscapeCase{"other_units_as_u", QStringLiteral("\"\u0000\u0007\u000B\u001F\""), QStringLiteral(R"("\u0000\u0007\u000b\u001f")")},
    EscapeCase{"outside_strings_kept", QStringLiteral("{\n\t\"a\":\n1}"), QStringLiteral("{\n\t\"a\":\n1}")},
    EscapeCase{"escaped_quote_stays_inside", QStringLiteral("\"a\\\"\nb\"\n"), QStringLiteral("\"a\\\"\\nb\"\n")},
    EscapeCase{"escaped_control_copied", QStringLiteral("\"\\\n\""), QStringLiteral("\"\\\n\"")},
    EscapeCase{"backslash_at_the_end", QStringLiteral("\"abc\\"), QStringLiteral("\"abc\\")},
    EscapeCase{"unterminated", QStringLiteral("\"open\n"), QStringLiteral("\"open\\n")},
    EscapeCase{"surrogates_kept", QStringLiteral("\"\U0001F600\""), QStringLiteral("\"\U0001F600\"")},
    EscapeCase{"empty", QString(), QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
