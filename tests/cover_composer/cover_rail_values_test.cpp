// tests/cover_composer/cover_rail_values_test.cpp: what the composer's side rail reads from a typed
// text and shows of a number, the messages its fields give, the page-count banner's text, the
// content box's height rule and the gallery preview's colours.
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/cover_composer/cover_document_controls.h"
#include "app/cover_composer/cover_element_inspector.h"
#include "app/cover_composer/cover_number_text.h"
#include "app/cover_composer/cover_pagination_status.h"
#include "app/cover_composer/cover_template_gallery.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// A reading is either the parsed value or std::nullopt, and nothing is read in part: "1,5" and "1
// 2" give no value rather than 1. Blanks around the number are ignored, as " -0.5 " shows, while a
// blank inside it refuses the text.
TEST(CoverNumberReading, TakesOnlyFiniteDecimalsAsTyped)
{
    const struct
    {
        const char *text;
        std::optional<double> expected;
    } cases[] = {
        {"12", 12}, {" -0.5 ", -0.5}, {"+3", 3}, {".25", 0.25}, {"2.", 2}, {"1e3", 1000}, {"1.5E-2", 0.015},
        {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"NaN", std::nullopt}, {"inf", std::nullopt},
        {"-Infinity", std::nullopt}, {"1e999", std::nullopt}, {"1,5", std::nullopt}, {"0x10", std::nullopt},
        {"1 2", std::nullopt}, {"--1", std::nullopt}, {"e5", std::nullopt},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which row
    // failed.
    for (const auto &each : cases)
        EXPECT_EQ(readCoverNumber(QString::fromUtf8(each.text)), each.expected) << each.text;
}

// The two formatters differ in precision: the inspector's keeps up to three decimals, the
// document's up to four. Both drop trailing zeros, so 2.5 stays "2.5".
TEST(CoverNumberText, ShowsWholeNumbersBareAndOthersRounded)
{
    EXPECT_EQ(coverInspectorNumber(24), "24");
    EXPECT_EQ(coverInspectorNumber(90.0), "90");
    EXPECT_EQ(coverInspectorNumber(1.2), "1.2");
    EXPECT_EQ(coverInspectorNumber(0.125), "0.125");
    EXPECT_EQ(coverInspectorNumber(1.0 / 3), "0.333");
    EXPECT_EQ(coverInspectorNumber(100.0 / 3), "33.333");
    // At three decimals this rounds to zero, and the sign has to go with it, or the field would
    // show "-0".
    EXPECT_EQ(coverInspectorNumber(-0.0001), "0");
    EXPECT_EQ(coverDocumentNumber(9.0), "9");
    // Four decimals give 0.1621, where the inspector's three would give 0.162.
    EXPECT_EQ(coverDocumentNumber(0.162144), "0.1621");
    EXPECT_EQ(coverDocumentNumber(2.5), "2.5");
}

// An empty message means the text is accepted; any other result is the wording for the refusal.
TEST(CoverFieldMessages, RefuseWhatTheFieldCannotHold)
{
    EXPECT_EQ(coverFrameNumberMessage("12"), "");
    EXPECT_EQ(coverFrameNumberMessage("-3"), "");   // no range while editing: Apply judges the frame
    EXPECT_EQ(coverFrameNumberMessage("abc"), "Number");
    EXPECT_EQ(coverFrameNumberMessage("inf"), "Number");
    EXPECT_EQ(coverTextNumberMessage("0"), "Positive number");
    EXPECT_EQ(coverTextNumberMessage("-2"), "Positive number");
    EXPECT_EQ(coverTextNumberMessage("nan"), "Positive number");
    EXPECT_EQ(coverTextNumberMessage("0.5"), "");
    // A crop of no width or height would be divided by: refused like any value outside 0..1.
    EXPECT_EQ(coverCropNumberMessage("0", false), "");
    EXPECT_EQ(coverCropNumberMessage("0", true), "0–1");
    // Both ends of the range belong to it: 1 passes and 1.01 does not. The flag only decides
    // whether 0 is refused too.
    EXPECT_EQ(coverCropNumberMessage("1", true), "");
    EXPECT_EQ(coverCropNumberMessage("1.01", false), "0–1");
    EXPECT_EQ(coverCropNumberMessage("-0.1", false), "0–1");
    // The flag works the other way round from the crop's: here true lets zero through, and
    // negatives are refused even then.
    EXPECT_EQ(coverMeasurementMessage("0", true), "");
    EXPECT_EQ(coverMeasurementMessage("0", false), "Must be positive.");
    EXPECT_EQ(coverMeasurementMessage("-1", true), "Must be positive.");
    // Too large for a double, so it counts as no number at all and gets the message "x" gets, not
    // the one about sign.
    EXPECT_EQ(coverMeasurementMessage("1e999", true), "Enter a number.");
    EXPECT_EQ(coverMeasurementMessage("x", true), "Enter a number.");
    EXPECT_EQ(coverPageCountMessage("12"), "");
    EXPECT_EQ(coverPageCountMessage("0"), "Enter a page count.");
    EXPECT_EQ(coverPageCountMessage("12.5"), "Enter a page count.");
    EXPECT_EQ(coverPageCountMessage("0x10"), "Enter a page count.");
    // Twenty nines exceed even an unsigned 64-bit integer, so the count is refused instead of
    // wrapping or being cut to a limit.
    EXPECT_EQ(coverPageCountMessage("99999999999999999999"), "Enter a page count.");
    EXPECT_EQ(coverInspectorColorValidator("#1a2B3c"), "");
    EXPECT_EQ(coverInspectorColorValidator("#12345"), "Use #RRGGBB.");
    EXPECT_EQ(coverInspectorColorValidator("#12345G"), "Use #RRGGBB.");
    EXPECT_EQ(coverInspectorColorValidator("123456"), "Use #RRGGBB.");
}

TEST(CoverPaginationLabel, NamesTheCountAndWhereItComesFrom)
{
    using Kind = CoverPaginationStatusKind;
    EXPECT_EQ(coverPaginationLabel({Kind::calculating, 0, std::nullopt}), "Calculating interior pages…");
    EXPECT_EQ(coverPaginationLabel({Kind::cached, 212, std::nullopt}), "212 pages · cached");
    EXPECT_EQ(coverPaginationLabel({Kind::automatic, 212, std::nullopt}), "212 pages · automatic");
    EXPECT_EQ(coverPaginationLabel({Kind::manual, 180, std::nullopt}), "180 pages · manual");
    // The automatic count is added whenever it is present, even when it equals the manual one; the
    // row above leaves it out because it has none.
    EXPECT_EQ(coverPaginationLabel({Kind::manual, 180, 180}), "180 pages · manual (automatic: 180)");
    EXPECT_EQ(coverPaginationLabel({Kind::mismatch, 200, 176}), "200 pages · manual (automatic: 176)");
    EXPECT_EQ(exporter::coverEnumText(Kind::mismatch), "CoverPaginationStatusKind.mismatch");
    EXPECT_EQ(coverFrameFieldText(CoverFrameField::rotation), "CoverFrameField.rotation");
}

// The content height is the window's less 300, held between 260 and 720. A window of 700 gives
// 400; 480 would give 180 and is raised to 260; 1200 would give 900 and is lowered to 720. Windows
// of 560 and 1020 land exactly on the limits.
TEST(CoverComposerContentBox, FollowsTheWindowHeightWithinItsLimits)
{
    for (const auto &[window, content] : {std::pair{900, 600}, {1200, 720}, {480, 260}, {1020, 720}, {560, 260}, {700, 400}})
        EXPECT_EQ(CoverComposerDialog::contentHeightFor(window), content) << window;
}

TEST(CoverTemplatePreviewColor, ReadsHexAndFallsBackToWhite)
{
    EXPECT_EQ(coverPreviewColor("#1A2B3C"), QColor(0x1A, 0x2B, 0x3C));
    EXPECT_EQ(coverPreviewColor("#1a#2b3c"), QColor(0x1A, 0x2B, 0x3C));   // every "#" goes
    // Qt knows "teal" as a colour name, yet the result is white: only hex digits are read, not
    // names.
    EXPECT_EQ(coverPreviewColor("teal"), QColor(Qt::white));
}

TEST(CopyCoverElementFrame, ReplacesOnlyTheGivenValues)
{
    exporter::CoverTextElement text;
    text.id = QStringLiteral("00000000-0000-4000-8000-000000000001");
    text.text = QStringLiteral("Title");
    text.x = 0.1;
    text.y = 0.2;
    text.width = 0.3;
    text.height = 0.4;
    // std::nullopt keeps the element's own value. The second value is y, and the last two are
    // rotation and opacity.
    const exporter::AnyCoverElement copy = copyCoverElementFrame(text, std::nullopt, 0.5, std::nullopt, std::nullopt, 90, 0.25);
    exporter::CoverTextElement expected = text;
    expected.y = 0.5;
    expected.rotationDegrees = 90;
    expected.opacity = 0.25;
    // std::get throws if the copy holds another kind of element, so this also checks that a text
    // element stays one.
    EXPECT_EQ(std::get<exporter::CoverTextElement>(copy), expected);
}

} // namespace
} // namespace brevadine::app
