// tests/story_assist/story_beats_test.cpp: the line rules of the beats parser (markers in any
// letter case, notes, the speaker's characters, CRLF), the one failure, and the source digest.
#include "app/story_assist/story_beats.h"
#include "protocol/errors.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using Span = SourceSpan;

// Checks how free text is split into beats line by line, and how the source text is digested.
// Small builders make the expected narration, notes and dialogue, and a table pairs each script
// with its beats. Page and panel markers give no beat themselves; they set the span that the
// following beats carry. The later tests cover line endings, marker numbers that are too large,
// the digest and the JSON of a span.
StoryBeatInput narration(const char *body, Span span = {}) { return {QStringLiteral("narration"), std::nullopt, QString::fromUtf8(body), span}; }
StoryBeatInput note(const char *body, Span span = {}) { return {QStringLiteral("illustration_note"), std::nullopt, QString::fromUtf8(body), span}; }
StoryBeatInput dialogue(const char *speaker, const char *body, Span span = {})
{
    return {QStringLiteral("dialogue"), QString::fromUtf8(speaker), QString::fromUtf8(body), span};
}

// Writes each beat as one line of kind, speaker, body and page/panel, with a dash for what is
// absent, so a failed case shows readable text. A narration x under page 5 without a panel becomes
// narration|-|x|5/-.
std::string describe(const QList<StoryBeatInput> &beats)
{
    std::string out;
    for (const StoryBeatInput &beat : beats)
        out += beat.kind.toStdString() + "|" + beat.speaker.value_or(QStringLiteral("-")).toStdString() + "|" + beat.body.toStdString() + "|"
            + (beat.span.page ? std::to_string(*beat.span.page) : "-") + "/" + (beat.span.panel ? std::to_string(*beat.span.panel) : "-") + "\n";
    return out;
}

// A script and the beats expected from it; the name becomes part of the test's name.
struct ParseCase
{
    const char *name;
    const char *text;
    QList<StoryBeatInput> beats;
};

class BeatLines : public ::testing::TestWithParam<ParseCase> {};

TEST_P(BeatLines, BecomeTheBeatsOfTheirKind)
{
    EXPECT_EQ(describe(StoryBeatParser::parseFreeformText(QString::fromUtf8(GetParam().text))), describe(GetParam().beats));
}

// A marker counts only if it fills the whole line, and a line that fits no other rule becomes
// narration. A note loses one leading // or #, so "## two" leaves "# two". Dialogue splits at the
// first colon and needs text on both sides, so "Time: 10:30" gives the body 10:30. In the white
// space case the literal is split before the 4, because a hex escape would otherwise take that
// digit in as well.
INSTANTIATE_TEST_SUITE_P(Rules, BeatLines, ::testing::Values(
    ParseCase{"dialogue_under_markers", "[PAGE 2]\n[PANEL 1]\nHero: Look out!", {dialogue("Hero", "Look out!", {2, 1})}},
    ParseCase{"markers_in_any_case_and_spacing", "[page 3]\n[PANEL  4]\nx\n[Page\t5]\ny", {narration("x", {3, 4}), narration("y", {5, {}})}},
    ParseCase{"marker_with_text_after_is_narration", "[PAGE 3] The city", {narration("[PAGE 3] The city")}},
    ParseCase{"marker_without_brackets_is_narration", "PAGE 3", {narration("PAGE 3")}},
    ParseCase{"marker_without_number_or_space", "[PAGE]\n[PAGE3]\n[PAGES 3]", {narration("[PAGE]"), narration("[PAGE3]"), narration("[PAGES 3]")}},
    ParseCase{"page_marker_clears_the_panel", "[PAGE 1]\n[PANEL 2]\n[PAGE 2]\nafter", {narration("after", {2, {}})}},
    ParseCase{"panel_before_any_page", "[PANEL 3]\nalone", {narration("alone", {{}, 3})}},
    ParseCase{"leading_zeros", "[PAGE 007]\nx", {narration("x", {7, {}})}},
    ParseCase{"notes", "// wide shot of the harbour\n#wide shot\n## two\n///", {note("wide shot of the harbour"), note("wide shot"), note("# two"), note("/")}},
    ParseCase{"bare_note_markers_are_narration", "//\n#\n  //  ", {narration("//"), narration("#"), narration("//")}},
    ParseCase{"speaker_characters", "Dr. O'Neil: Hold still.\nR2-D2 +1: Beep\nagent_7: Go", {dialogue("Dr. O'Neil", "Hold still."), dialogue("R2-D2 +1", "Beep"), dialogue("agent_7", "Go")}},
    ParseCase{"accented_speaker_is_narration", "Jos\xC3\xA9: Hola", {narration("Jos\xC3\xA9: Hola")}},
    ParseCase{"first_colon_splits", "Time: 10:30", {dialogue("Time", "10:30")}},
    ParseCase{"nothing_after_the_colon", "MARY:\n: hello", {narration("MARY:"), narration(": hello")}},
    ParseCase{"speaker_and_words_trimmed", "  Ann   :    hi there  ", {dialogue("Ann", "hi there")}},
    ParseCase{"blank_lines_produce_nothing", "\n   \n\t\n", {}},
    ParseCase{"empty_text", "", {}},
    // One rule for white space, Unicode's as QChar::isSpace has it: a no-break space trims like a
    // space, separates a marker's number and may stand inside a speaker's name.
    ParseCase{"unicode_white_space", "\xC2\xA0[PAGE\xC2\xA0" "4]\xE2\x80\x83\nMary\xC2\xA0Jane: hi\xC2\xA0", {dialogue("Mary\xC2\xA0Jane", "hi", {4, {}})}},
    // Only ASCII digits count: full-width digits leave the line as narration.
    ParseCase{"non_ascii_digits", "[PAGE \xEF\xBC\x93]", {narration("[PAGE \xEF\xBC\x93]")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StoryBeatParserText, CrlfParsesLikeLfButTheDigestDiffers)
{
    const QString lf = QStringLiteral("[PAGE 1]\n[PANEL 1]\nHero: Run!\n// rain\nThe end.\n");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    // The carriage return must not stay at the end of a body or stop a marker from matching.
    EXPECT_EQ(StoryBeatParser::parseFreeformText(crlf), StoryBeatParser::parseFreeformText(lf));
    // The two markers and the final line break give no beats, which leaves the dialogue, the note
    // and the narration.
    EXPECT_EQ(StoryBeatParser::parseFreeformText(lf).size(), 3);
    // The digest is taken before any line rule applies, so a change of line endings alone counts
    // as a changed source.
    EXPECT_NE(StorySourceModel::computeContentDigest(crlf), StorySourceModel::computeContentDigest(lf));
}

TEST(StoryBeatParserText, AMarkerNumberBeyondSixtyFourBitsIsTheOneFailure)
{
    // This is the largest signed 64-bit number and still parses; the first text in the loop is one
    // higher and fails.
    EXPECT_EQ(StoryBeatParser::parseFreeformText(QStringLiteral("[PAGE 9223372036854775807]\nx")).front().span.page, 9223372036854775807LL);
    // The failure is the same for page and panel markers and in either letter case. One bad marker
    // between good lines rejects the whole text, not just its own line.
    for (const char *text : {"[PAGE 9223372036854775808]", "[panel 99999999999999999999]", "a\n[PAGE 12345678901234567890123]\nb"})
        EXPECT_THROW(StoryBeatParser::parseFreeformText(QString::fromLatin1(text)), protocol::FormatError) << text;
    // A long number that is no marker is only text.
    EXPECT_EQ(StoryBeatParser::parseFreeformText(QStringLiteral("Page 99999999999999999999 of it")).size(), 1);
}

TEST(StorySource, TheDigestIsTheSha256OfTheUtf8Text)
{
    EXPECT_EQ(StorySourceModel::computeContentDigest(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(StorySourceModel::computeContentDigest(QStringLiteral("abc")),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_NE(StorySourceModel::computeContentDigest(QStringLiteral("abc ")), StorySourceModel::computeContentDigest(QStringLiteral("abc")));
}

TEST(StorySource, SpanJsonHoldsOnlyWhatIsPresent)
{
    // A span with neither number gives no JSON at all, not an empty object.
    EXPECT_EQ(SourceSpan{}.toJson(), std::nullopt);
    EXPECT_EQ((SourceSpan{2, 3}.toJson()), QStringLiteral("{\"page\":2,\"panel\":3}"));
    EXPECT_EQ((SourceSpan{{}, 3}.toJson()), QStringLiteral("{\"panel\":3}"));
    EXPECT_EQ((SourceSpan{2, {}}.toJson()), QStringLiteral("{\"page\":2}"));
    // The same number as page or as panel is a different span, so the hash has to depend on which
    // of the two is present.
    EXPECT_NE(qHash(SourceSpan{2, {}}), qHash(SourceSpan{{}, 2}));
}

} // namespace
} // namespace brevadine::app
