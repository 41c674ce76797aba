// tests/story_assist/picture_book_suggestion_test.cpp: the safe area, the packing of beats by
// lines of 42 characters, the bands down the safe area, the elements and the warnings.
#include "app/story_assist/layout_suggestion_engine.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Checks how story beats become picture-book pages. A page size yields a safe area, beats are
// packed in order onto pages by their cost in lines, and each page's beats are then stacked as
// bands down that area. The tests follow the same path, from the fractions of the safe area
// through the page breaks to the frames, ids, text deltas, warnings and source references of the
// elements. They call the engine directly, so no state passes from one test to the next.
const PageSizeMetrics kA4{595, 842, 36};

StoryBeatInput beat(const char *kind, QString body, std::optional<QString> speaker = std::nullopt)
{
    return {QString::fromLatin1(kind), std::move(speaker), std::move(body), {}};
}
StoryBeatInput narrationOf(qsizetype length) { return beat("narration", QString(length, u'a')); }

QList<qsizetype> beatsPerPage(const LayoutProposal &proposal)
{
    QList<qsizetype> counts;
    for (const ProposalPage &page : proposal.pages)
        counts.append(page.elements.size());
    return counts;
}

// One page size with the safe area expected from it, given as fractions of the page width and
// height.
struct SafeAreaCase
{
    const char *name;
    PageSizeMetrics size;
    double x, y, width, height;
};

class SafeArea : public ::testing::TestWithParam<SafeAreaCase> {};

TEST_P(SafeArea, IsTheMarginClampedToFortyNinePercent)
{
    const NormalizedRect area = GetParam().size.safeArea();
    EXPECT_NEAR(area.x(), GetParam().x, 1e-4);
    EXPECT_NEAR(area.y(), GetParam().y, 1e-4);
    EXPECT_NEAR(area.width(), GetParam().width, 1e-4);
    EXPECT_NEAR(area.height(), GetParam().height, 1e-4);
}

// The margin is divided by the width for x and by the height for y: 36 / 595 = 0.0605 and 36 / 842
// = 0.0428, and the width left is 1 - 2 * 0.0605 = 0.879. A margin of 400 on a width of 500 would
// be 0.8, so it is held at 0.49 and leaves 0.02, while 400 / 1000 = 0.4 stays as it is. A negative
// margin counts as none.
INSTANTIATE_TEST_SUITE_P(Pages, SafeArea, ::testing::Values(
    SafeAreaCase{"a4_half_inch", kA4, 0.0605, 0.0428, 0.8790, 0.9145},
    SafeAreaCase{"margin_wider_than_half", {500, 1000, 400}, 0.49, 0.4, 0.02, 0.2},
    SafeAreaCase{"no_margin", {500, 700, 0}, 0, 0, 1, 1},
    SafeAreaCase{"negative_margin", {500, 700, -20}, 0, 0, 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

struct PackingCase
{
    const char *name;
    QList<qsizetype> lengths;   // narration bodies of these lengths; 0 stands for a note
    QList<qsizetype> perPage;
};

class Packing : public ::testing::TestWithParam<PackingCase> {};

TEST_P(Packing, FillsPagesUpToFiveLines)
{
    QList<StoryBeatInput> beats;
    for (qsizetype length : GetParam().lengths)
        beats.append(length == 0 ? beat("illustration_note", QStringLiteral("tree")) : narrationOf(length));
    EXPECT_EQ(beatsPerPage(LayoutSuggestionEngine::suggestForPictureBook(beats, kA4)), GetParam().perPage);
}

// A narration costs its length divided by 42, rounded up, and a page is closed before a beat that
// would take it past five lines. Lengths 100, 100 and 50 cost 3, 3 and 2: the second would make
// six, so it opens page two, where the third brings the total to exactly five. A body of 211 costs
// six, more than a page holds, so it gets a page to itself and the next beat starts another.
INSTANTIATE_TEST_SUITE_P(Costs, Packing, ::testing::Values(
    PackingCase{"five_short_share_a_page", {42, 1, 30, 42, 10}, {5}},
    PackingCase{"a_sixth_starts_page_two", {42, 1, 30, 42, 10, 5}, {5, 1}},
    PackingCase{"forty_three_characters_cost_two", {43, 43, 43}, {2, 1}},
    PackingCase{"hundred_hundred_fifty", {100, 100, 50}, {1, 2}},
    PackingCase{"oversized_stands_alone", {10, 211, 10}, {1, 1, 1}},
    PackingCase{"exactly_five_lines_fit", {210}, {1}},
    PackingCase{"notes_cost_one_line", {0, 0, 0, 0, 0, 0}, {5, 1}},
    PackingCase{"nothing", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PictureBookSuggestion, CountsUtf16UnitsOfTheSpokenWordsOnly)
{
    // 21 emoji are 42 UTF-16 units: one line; the speaker's long name does not count.
    QString emoji;
    // Each pass adds one character that UTF-16 stores as two units, so a count of characters would
    // give 21 here and miss the limit that the next step crosses.
    for (int i = 0; i < 21; ++i)
        emoji += QString::fromUtf8("\xF0\x9F\x98\x80");
    const QList<StoryBeatInput> beats{beat("dialogue", emoji, QString(300, u'S')), narrationOf(42), narrationOf(42), narrationOf(42),
                                      narrationOf(42)};
    EXPECT_EQ(beatsPerPage(LayoutSuggestionEngine::suggestForPictureBook(beats, kA4)), QList<qsizetype>{5});
    // The 43rd unit raises this beat to two lines. The page total would be six, so the last
    // narration moves to page two.
    emoji += u'x';
    QList<StoryBeatInput> longer = beats;
    longer[0].body = emoji;
    EXPECT_EQ(beatsPerPage(LayoutSuggestionEngine::suggestForPictureBook(longer, kA4)), (QList<qsizetype>{4, 1}));
}

TEST(PictureBookSuggestion, WarnsOfOversizedBeatsAndOfEveryLineOfDialogue)
{
    const QString longBody = QStringLiteral("  Once upon a time, far away ") + QString(200, u'z');
    // The first beat costs six lines and stands alone. The two short dialogues share page two,
    // because the narration of 210 needs five lines and has to open page three. The note costs one
    // line despite its 300 characters, yet page three is already full, so it makes page four.
    const QList<StoryBeatInput> beats{beat("narration", longBody), beat("dialogue", QStringLiteral("Hi"), QStringLiteral("Fox")),
                                      beat("dialogue", QStringLiteral("Bye"), QStringLiteral("Fox")), beat("narration", QString(210, u'y')),
                                      beat("illustration_note", QString(300, u'n'))};
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForPictureBook(beats, kA4);
    // An oversized beat is reported on the proposal, not on its page. The long note is absent from
    // the list because its cost does not grow with its length.
    EXPECT_EQ(proposal.warnings, QList<QString>{QStringLiteral("Beat \"Once upon a time, far…\" is oversized for a picture-book page.")});
    ASSERT_EQ(proposal.pages.size(), 4);
    EXPECT_TRUE(proposal.pages[0].warnings.isEmpty());
    // The same speaker twice gives the same text twice; the warnings are not merged.
    EXPECT_EQ(proposal.pages[1].warnings, (QList<QString>{QStringLiteral("Dialogue by \"Fox\" on a picture-book page."),
                                                          QStringLiteral("Dialogue by \"Fox\" on a picture-book page.")}));
    // The cost counts the body as stored, the preview its trimmed text: 24 characters are quoted whole.
    const LayoutProposal padded =
        LayoutSuggestionEngine::suggestForPictureBook({beat("narration", QString(200, u' ') + QString(24, u'q'))}, kA4);
    // 200 spaces and 24 letters make 224 units, which is six lines, although the trimmed text
    // alone would fit on one.
    EXPECT_EQ(padded.warnings.front(), QStringLiteral("Beat \"qqqqqqqqqqqqqqqqqqqqqqqq\" is oversized for a picture-book page."));
}

TEST(PictureBookSuggestion, StacksOneBandPerBeatDownTheSafeArea)
{
    const PageSizeMetrics size{1000, 1000, 50};   // safe area x 0.05, y 0.05, 0.9 square
    const QList<StoryBeatInput> beats{beat("narration", QStringLiteral("The fox woke.")), beat("illustration_note", QStringLiteral("  a lantern  ")),
                                      beat("narration", QStringLiteral("It was dark."))};
    const ProposalPage page = LayoutSuggestionEngine::suggestForPictureBook(beats, size).pages.front();
    ASSERT_EQ(page.elements.size(), 3);
    QStringList ids;
    for (int j = 0; j < 3; ++j) {
        const ProposalElement &element = page.elements[j];
        ids << element.id;
        EXPECT_NEAR(element.frame.x(), 0.05, 1e-12);
        // Three beats share the height of 0.9 equally, so the bands start at 0.05, 0.35 and 0.65.
        EXPECT_NEAR(element.frame.y(), 0.05 + 0.3 * j, 1e-12);
        EXPECT_NEAR(element.frame.width(), 0.9, 1e-12);
        EXPECT_NEAR(element.frame.height(), 0.3, 1e-12);
    }
    // Text and images are counted separately, so the third beat is txt-1-1 and not txt-1-2.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("txt-1-0"), QStringLiteral("img-1-0"), QStringLiteral("txt-1-1")}));
    EXPECT_EQ(page.kind, QStringLiteral("picture-book"));
    EXPECT_TRUE(page.panels.isEmpty());
    const ProposalElement &image = page.elements[1];
    EXPECT_EQ(image.kind, QStringLiteral("image"));
    EXPECT_TRUE(image.placeholder);
    // A placeholder has no asset at all, which differs from having an empty asset id.
    EXPECT_EQ(image.assetId, std::nullopt);
    EXPECT_EQ(image.properties.value(QStringLiteral("note")).toString(), QStringLiteral("a lantern"));
    EXPECT_EQ(image.sourceRef->beatKind, QStringLiteral("illustration_note"));
    // Narration keeps its closing line break in the same insert as the words. Dialogue puts it in
    // an insert of its own, so that the speaker attribute covers the words only.
    EXPECT_EQ(page.elements[0].delta, QStringLiteral("[{\"insert\":\"The fox woke.\\n\"}]"));
    EXPECT_FALSE(page.elements[0].placeholder);
}

TEST(PictureBookSuggestion, DialogueCarriesTheSpeakerAsAnInlineAttribute)
{
    const ProposalPage page =
        LayoutSuggestionEngine::suggestForPictureBook({beat("dialogue", QStringLiteral("Where \"now\"?"), QStringLiteral("Fox"))}, kA4).pages.front();
    EXPECT_EQ(page.elements.front().delta,
              QStringLiteral("[{\"insert\":\"Where \\\"now\\\"?\",\"attributes\":{\"speaker\":\"Fox\"}},{\"insert\":\"\\n\"}]"));
    const ProposalPage unnamed = LayoutSuggestionEngine::suggestForPictureBook({beat("dialogue", QStringLiteral("Hm"))}, kA4).pages.front();
    // Without a speaker the attributes are left out, but the line break still stands apart.
    EXPECT_EQ(unnamed.elements.front().delta, QStringLiteral("[{\"insert\":\"Hm\"},{\"insert\":\"\\n\"}]"));
}

TEST(PictureBookSuggestion, MarkersOnlyTravelInTheSourceReferences)
{
    const QList<StoryBeatInput> beats = StoryBeatParser::parseFreeformText(QStringLiteral("[PAGE 1]\nOne.\n[PAGE 2]\n[PANEL 4]\nTwo."));
    const LayoutProposal proposal = LayoutSuggestionEngine::suggestForPictureBook(beats, kA4);
    ASSERT_EQ(proposal.pages.size(), 1);
    // Both beats share one page although the script puts them under two page markers; the numbers
    // 2 and 4 survive only in the reference.
    EXPECT_EQ(proposal.pages[0].elements[1].sourceRef, (ProposalSourceRef{QStringLiteral("narration"), QStringLiteral("Two."), 2, 4}));
    EXPECT_EQ(proposal.revision, 1);
    // The engine works from beats and never receives the source text, so it leaves the digest
    // absent.
    EXPECT_EQ(proposal.sourceDigest, std::nullopt);
}

} // namespace
} // namespace brevadine::app
