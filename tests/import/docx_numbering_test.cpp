// tests/import/docx_numbering_test.cpp: the number Word shows for a list level's format, as
// LibreOffice renders the same file (soffice --convert-to txt) where the two agree.
#include "import/docx/docx_numbering.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

// Runs a table of number formats through DocxNumbering, one test for each row. A row gives a
// format, a start value and the number as a reader should see it. The test writes them into a
// numbering part with a single level, parses it and asks for the first number of that list.
// Nothing has been counted yet, so the first number is the start value itself, and a value such as
// 1234 is checked in one step.
struct NumberCase
{
    // Becomes the last part of the test's name through the lambda that ends the table, so it must
    // be unique and hold only letters, digits or underscores.
    const char *name;
    const char *format;
    int start;
    QString expected;
};

class DocxNumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DocxNumberFormat, ShowsTheNumberAsTheReaderSeesIt)
{
    const QByteArray part =
        QByteArray(R"(<w:numbering xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                   R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val=")")
        + QByteArray::number(GetParam().start) + R"("/><w:numFmt w:val=")" + GetParam().format
        + R"("/><w:lvlText w:val="Chapter %1:"/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    DocxNumbering numbering = DocxNumbering::parse(part);
    // The result carries the gap before the paragraph's words too: start 12 gives "Chapter 12: ",
    // with a space at its end.
    EXPECT_EQ(numbering.next({QStringLiteral("1"), 0}, {}).number, QStringLiteral("Chapter ") + GetParam().expected + QStringLiteral(": "));
}

// Letters repeat past Z instead of running on as spreadsheet columns do: 28 is 26 + 2, so the
// second letter comes twice, BB and not AB. 112 ends in 2 but takes th, as numbers ending in 11 to
// 13 do.
INSTANTIATE_TEST_SUITE_P(DocxNumbering, DocxNumberFormat, ::testing::Values(
    NumberCase{"Decimal", "decimal", 12, QStringLiteral("12")},
    NumberCase{"DecimalZero", "decimalZero", 7, QStringLiteral("07")},
    NumberCase{"LowerRoman", "lowerRoman", 14, QStringLiteral("xiv")},
    NumberCase{"UpperLetterPastZ", "upperLetter", 28, QStringLiteral("BB")},
    NumberCase{"Ordinal", "ordinal", 112, QStringLiteral("112th")},
    // Spelled out, as fiction numbers its chapters ("Chapter One").
    NumberCase{"CardinalOne", "cardinalText", 1, QStringLiteral("One")},
    NumberCase{"CardinalTeen", "cardinalText", 19, QStringLiteral("Nineteen")},
    NumberCase{"CardinalTens", "cardinalText", 99, QStringLiteral("Ninety-nine")},
    NumberCase{"CardinalHundreds", "cardinalText", 115, QStringLiteral("One hundred fifteen")},
    NumberCase{"CardinalThousands", "cardinalText", 1234, QStringLiteral("One thousand two hundred thirty-four")},
    NumberCase{"CardinalRound", "cardinalText", 10000, QStringLiteral("Ten thousand")},
    NumberCase{"OrdinalFirst", "ordinalText", 1, QStringLiteral("First")},
    NumberCase{"OrdinalTwelfth", "ordinalText", 12, QStringLiteral("Twelfth")},
    NumberCase{"OrdinalTwentieth", "ordinalText", 20, QStringLiteral("Twentieth")},
    NumberCase{"OrdinalHyphened", "ordinalText", 21, QStringLiteral("Twenty-first")},
    NumberCase{"OrdinalHundredFirst", "ordinalText", 101, QStringLiteral("One hundred first")},
    NumberCase{"OrdinalThousandth", "ordinalText", 2000, QStringLiteral("Two thousandth")},
    NumberCase{"SpelledZeroStaysADigit", "cardinalText", 0, QStringLiteral("0")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::importer
