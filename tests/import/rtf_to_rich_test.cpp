// tests/import/rtf_to_rich_test.cpp
#include "import/rtf/rtf_to_rich.h"

#include "import/errors.h"

#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

// Feeds short RTF byte strings to RtfToRich and compares the delta it returns as exact JSON text,
// so the order of keys and the way text is split into runs are checked along with the words. The
// table of cases goes through convert alone. Separate tests cover convertWithComments, which also
// returns comments and placed links, and then numbers that are refused and input that stops early.
// The expected deltas end with a line break op, and input with no text at all gives just that op.
struct RtfCase
{
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and hold only letters, digits and underscores, as googletest requires.
    const char *name;
    // Raw bytes, not decoded text: a case can hold a high byte such as 0x93 and have it reach the
    // converter unchanged. A value built from a plain literal ends at the first zero byte.
    QByteArray rtf;
    // Line breaks and tabs without styling stand inside a run of their own, and "attributes"
    // follows "insert" when a run has any.
    QString json;
};

// Holds no state of its own. Each row of the table runs as a separate test, so one wrong delta
// does not hide the others.
class RtfToRichTest : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfToRichTest, GivesTheDelta)
{
    // This is a string comparison, not a JSON one: an equal delta with its keys in another order,
    // or with one run cut in two, fails here.
    EXPECT_EQ(RtfToRich::convert(GetParam().rtf), GetParam().json);
}

// Some rows rest on arithmetic. The pair 55356 and 57098 is 0xD83C and 0xDF0A, which join to
// U+1F30A. A negative code has 65536 added, so -4064 becomes 61472, or U+F020. In the row with
// binary data, "bin6" takes the next six bytes, "}}{{x}", as data; the two braces after them close
// the picture's groups, and "text" is body again.
INSTANTIATE_TEST_SUITE_P(RtfToRich, RtfToRichTest, ::testing::Values(
    RtfCase{"NoGroup", "plain text", R"([{"insert":"\n"}])"},
    RtfCase{"NoText", R"({\rtf1\ansi})", R"([{"insert":"\n"}])"},
    RtfCase{"TablesAndIgnorableDestinationsAreSkipped",
            R"({\rtf1{\fonttbl\f0 Helvetica;}{\colortbl;\red0;}{\*\expandedcolortbl;;}Hello})",
            R"([{"insert":"Hello"},{"insert":"\n"}])"},
    RtfCase{"DelimiterSpaceIsDropped", R"({\b bold\b0  plain})",
            R"([{"insert":"bold","attributes":{"bold":true}},{"insert":" plain"},{"insert":"\n"}])"},
    RtfCase{"StyleEndsWithItsGroup", R"({{\i it}after})",
            R"([{"insert":"it","attributes":{"italic":true}},{"insert":"after"},{"insert":"\n"}])"},
    RtfCase{"BackslashLineEndIsABreak", "{one\\\ntwo\nthree\\par four}",
            R"([{"insert":"one"},{"insert":"\n"},{"insert":"twothree"},{"insert":"\n"},{"insert":"four"},{"insert":"\n"}])"},
    RtfCase{"TrailingBreaksLeaveOne", R"({x\par\par\line})", R"([{"insert":"x"},{"insert":"\n"}])"},
    RtfCase{"UnicodeWithQuestionMarkFallback", R"({\u8217?s})", "[{\"insert\":\"\u2019s\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"UnicodeWithHexFallback", R"({\u8217\'92s})", "[{\"insert\":\"\u2019s\"},{\"insert\":\"\\n\"}]"},
    // "uc" sets how many characters stand in for each escape, as LibreOffice writes its emoji.
    RtfCase{"UcSetsTheFallbackCount", R"({\uc0\u8217?s{\uc2\u8217??t}\u8217?u})",
            "[{\"insert\":\"\u2019?s\u2019t\u2019?u\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"SurrogatePairAsLibreOfficeWritesIt", R"({\uc0 \u55356\uc1 \u57098\'3f!})",
            "[{\"insert\":\"\U0001F30A!\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"NegativeUnicode", R"({\u-4064?})", "[{\"insert\":\"\uF020\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"FallbackNeverTakesABrace", R"({{\b\u8217}x})",
            "[{\"insert\":\"\u2019\",\"attributes\":{\"bold\":true}},{\"insert\":\"x\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"HexEscapes", R"({\'e9\'93\'zz!})", "[{\"insert\":\"\u00e9\u201c!\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"PardAndPlainEndBold", R"({\b a\plain b\b c\pard d})",
            R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b"},{"insert":"c","attributes":{"bold":true}},{"insert":"d"},{"insert":"\n"}])"},
    RtfCase{"DashesAndQuotesAsControlWords", R"({\ldblquote It\rquote s\rdblquote  \emdash  a\endash b\lquote\bullet})",
            "[{\"insert\":\"\u201cIt\u2019s\u201d \u2014 a\u2013b\u2018\u2022\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"HeadersFootersAndListNumbersAreSkipped",
            R"({{\header\pard Head\par}{\footerr Foot}{\listtext 1.\tab}Body{\*\ftnsep\chftnsep}})",
            R"([{"insert":"Body"},{"insert":"\n"}])"},
    RtfCase{"TrackedDeletionIsSkipped", R"({kept{\deleted\revauthdel1 gone\par}{\deleted0  back}})",
            R"([{"insert":"kept"},{"insert":" back"},{"insert":"\n"}])"},
    RtfCase{"TableCellsApartByTabsRowsAreLines",
            R"({\trowd\cellx1\cellx2\intbl Ship\cell Cargo\cell\row\trowd {{\pard\intbl Aurora\par}\cell}{{\pard\intbl Salt\par}\cell}\intbl\row after})",
            R"([{"insert":"Ship"},{"insert":"\t"},{"insert":"Cargo"},{"insert":"\n"},{"insert":"Aurora"},{"insert":"\t"},)"
            R"({"insert":"Salt"},{"insert":"\n"},{"insert":"after"},{"insert":"\n"}])"},
    RtfCase{"FootnoteBecomesTheEditorsFootnote",
            R"({Word{\super\chftn}{\*\footnote\chftn\~\plain\pard {\pard Built in {\b 1887}.\par}} stays{\footnote Two}.})",
            R"([{"insert":"Word"},{"insert":"*","attributes":{"footnote":"Built in 1887."}},{"insert":" stays"},)"
            R"({"insert":"*","attributes":{"footnote":"Two"}},{"insert":"."},{"insert":"\n"}])"},
    RtfCase{"BinaryDataMayHoldBraces", "{{\\*\\shppict{\\pict\\bin6 }}{{x}}}text}", R"([{"insert":"text"},{"insert":"\n"}])"},
    // A macOS picture: its file's name and the mark after it are no text, in each way the mark
    // is written; a "¬" of the author's own, outside such a group, stays.
    RtfCase{"MacPictureLeavesNoText",
            QByteArray("{a{{\\NeXTGraphic reef.png \\width2400 \\height1600\n}\xac}b{{\\NeXTGraphic x.tiff\n}\\'ac}c"
                       "{{\\NeXTGraphic y.png}\\uc0\\u65532 }d{{\\NeXTGraphic z.png}\xac\xac}\\'ac}"),
            "[{\"insert\":\"abcd\u00ac\u00ac\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"FieldInstructionSkippedResultKept",
            R"({{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", R"([{"insert":"link"},{"insert":"\n"}])"},
    RtfCase{"FldinstWithoutStar", R"({{\fldinst skip}keep})", R"([{"insert":"keep"},{"insert":"\n"}])"},
    RtfCase{"RawHighBytesAreLatin1", QByteArray("{\x93\xe9}"), "[{\"insert\":\"\u0093\u00e9\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"EscapedBracesAndBackslash", R"({\{\}\\\~\_\-x})", "[{\"insert\":\"{}\\\\\u00a0\u2011x\"},{\"insert\":\"\\n\"}]"},
    RtfCase{"TabUnderlineStrike", R"({\ul u\ulnone\tab\strike s\strike0})",
            R"([{"insert":"u","attributes":{"underline":true}},{"insert":"\t"},{"insert":"s","attributes":{"strike":true}},{"insert":"\n"}])"},
    RtfCase{"StrayCloseEndsTheDocument", R"({a}b})", R"([{"insert":"a"},{"insert":"\n"}])"},
    RtfCase{"MissingCloseIsNoError", R"({{\b a)", R"([{"insert":"a","attributes":{"bold":true}},{"insert":"\n"}])"},
    RtfCase{"IgnoredUnicodeIsNotChecked", R"({{\*\x \u9999999999?}y})", R"([{"insert":"y"},{"insert":"\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

// A comment is given beside the text, never in it: an RTF annotation, and a comment or footnote
// kept apart that a field links by its id (as Scrivener does), whose field's text is the anchor.
TEST(RtfToRich, CommentsAndLinkedNotesComeBesideTheText)
{
    // The space before "more" follows a closing brace, not a control word, so it is text and must
    // survive. The initials, author, reference and date sit in ignorable groups and must show up
    // neither in the delta nor in the comment.
    const RichWithComments annotated = RtfToRich::convertWithComments(
        R"({Text{\*\atnid AB}{\*\atnauthor Ann}\chatn{\*\annotation{\*\atnref 1}{\*\atndate 7}\pard Check {\b this}.} more})");
    EXPECT_EQ(annotated.delta, R"([{"insert":"Text"},{"insert":" more"},{"insert":"\n"}])");
    // Stops the test when the count is wrong, since the next lines index into the list.
    ASSERT_EQ(annotated.comments.size(), 1u);
    // The annotation marks no range of words, so it has nothing to be anchored to.
    EXPECT_EQ(annotated.comments[0].anchor, QString());
    // Comments are plain text: the bold around "this" is dropped and its word kept.
    EXPECT_EQ(annotated.comments[0].text, QStringLiteral("Check this."));

    // Four links, each of another kind: C1 will have a comment, F1 a footnote, GONE an id that the
    // map lacks, and the last is an ordinary web link.
    const QByteArray linkedRtf =
        R"({The inn was {\field{\*\fldinst{HYPERLINK "scrivcmt://C1"}}{\fldrslt {\i warm}}}. Fire )"
        R"({\field{\*\fldinst{HYPERLINK "scrivcmt://F1"}}{\fldrslt burned}}{\field{\*\fldinst{HYPERLINK "scrivcmt://GONE"}}{\fldrslt !}})"
        R"( {\field{\*\fldinst{HYPERLINK "https://example.org"}}{\fldrslt site}}.})";
    // The flag picks where a note goes: false sends it to the comments, true makes it a footnote
    // in the delta. The spaces around the first text show that it is trimmed.
    const QHash<QString, LinkedNote> linked{{QStringLiteral("C1"), {QStringLiteral(" Too cosy? "), false}},
                                            {QStringLiteral("F1"), {QStringLiteral("Since noon."), true}}};
    const RichWithComments withLinks = RtfToRich::convertWithComments(linkedRtf, linked);
    // The footnote's mark is a "*" run placed straight after the linked word "burned". The words
    // of the two unmatched links join the plain text around them, giving "! site.".
    EXPECT_EQ(withLinks.delta, R"([{"insert":"The inn was "},{"insert":"warm","attributes":{"italic":true}},{"insert":". Fire "},)"
                               R"({"insert":"burned"},{"insert":"*","attributes":{"footnote":"Since noon."}},{"insert":"! site."},{"insert":"\n"}])");
    // F1 is already in the delta as a footnote, so it must not be listed here a second time.
    ASSERT_EQ(withLinks.comments.size(), 1u);
    EXPECT_EQ(withLinks.comments[0].anchor, QStringLiteral("warm"));
    EXPECT_EQ(withLinks.comments[0].text, QStringLiteral("Too cosy?"));
    // The comparison is ordered: the ids must come as the text links them, although the map they
    // were looked up in has no order.
    EXPECT_EQ(withLinks.placedLinks, (QStringList{"C1", "F1"}));   // an id with no note is no link
    // Without the notes the same text reads as before: the links' words, nothing more.
    EXPECT_EQ(RtfToRich::convert(linkedRtf), R"([{"insert":"The inn was "},{"insert":"warm","attributes":{"italic":true}},)"
                                             R"({"insert":". Fire burned! site."},{"insert":"\n"}])");
}

TEST(RtfToRich, RefusesOverlongParametersAndOutOfRangeCodes)
{
    // Twenty nines do not fit a 64-bit integer, so the parameter is refused as badly formed
    // instead of wrapping round.
    EXPECT_THROW((void)RtfToRich::convert(R"({\fs99999999999999999999 x})"), FormatError);
    // 1114112 is 0x110000, one past the last Unicode code point; 1114111 on the next line is that
    // last one and must pass.
    EXPECT_THROW((void)RtfToRich::convert(R"({\u1114112?})"), RangeError);
    EXPECT_NO_THROW((void)RtfToRich::convert(R"({\u1114111?})"));
}

TEST(RtfToRich, DeepNestingAndTruncatedEscapesDoNotCrash)
{
    // Opens 200001 groups and closes none. A converter that called itself once for each brace
    // could run out of stack here.
    EXPECT_EQ(RtfToRich::convert("{" + QByteArray(200000, '{') + "x"), R"([{"insert":"x"},{"insert":"\n"}])");
    // The tails stop after a lone backslash, within a hex escape, and after a Unicode escape whose
    // fallback is absent or just begun. Only the lack of an exception is checked, not the text
    // that results.
    for (const QByteArray &tail : {QByteArray("\\"), QByteArray("\\'"), QByteArray("\\'4"), QByteArray("\\u65"),
                                   QByteArray("\\u65\\"), QByteArray("\\*"), QByteArray("{\\")})
        EXPECT_NO_THROW((void)RtfToRich::convert("{a" + tail)) << tail.constData();
}

} // namespace
} // namespace brevadine::importer
