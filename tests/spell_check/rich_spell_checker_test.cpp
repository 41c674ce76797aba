// tests/spell_check/rich_spell_checker_test.cpp: the editor's checker: when it checks, what it
// draws, and that it never draws ranges at offsets of an older text.
#include "checker_test_support.h"

namespace spell_test {
namespace {

using namespace std::chrono_literals;

TEST_F(CheckerTest, UnderlinesAppear600msAfterTypingStops)
{
    open(R"([{"insert":"Teh cat\n"}])");
    clock.advance(599ms);
    EXPECT_TRUE(checks.calls.empty());
    clock.advance(1ms);
    ASSERT_EQ(checks.calls.size(), 1u);
    EXPECT_EQ(checker->misspelled(), (SpellRanges{{0, 3}}));
    EXPECT_EQ(piecesOf(1), (Pieces{{u"Teh"_s, true}, {u" cat"_s, false}}));

    const int before = notifications;
    type(7, u" dgo"_s);
    EXPECT_TRUE(checker->isPending());
    EXPECT_EQ(notifications, before + 1);
    EXPECT_EQ(piecesOf(1), (Pieces{{u"Teh cat dgo"_s, false}}));   // every underline goes at once
    clock.advance(300ms);
    type(11, u"s"_s);
    EXPECT_EQ(notifications, before + 1);   // still pending: no news
    clock.advance(599ms);
    EXPECT_EQ(checks.calls.size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(checks.calls.size(), 2u);
    EXPECT_EQ(checks.calls[1]->text, u"Teh cat dgos\n"_s);
    EXPECT_FALSE(checker->isPending());
    EXPECT_EQ(piecesOf(1), (Pieces{{u"Teh"_s, true}, {u" cat "_s, false}, {u"dgos"_s, true}}));
}

TEST_F(CheckerTest, CaretMovesAndFormattingStartNoCheck)
{
    open(R"([{"insert":"Teh cat\n"}])");
    clock.advance(600ms);
    controller->updateSelection(TextSelection::collapsed(2));
    controller->formatText(0, 3, Attribute::bold());
    EXPECT_FALSE(checker->isPending());
    EXPECT_EQ(clock.pendingTimers(), 0u);
    // The word is now two leaves, bold and plain: both are underlined.
    controller->formatText(0, 2, Attribute::bold());
    controller->formatText(2, 1, Attribute::clone(Attribute::bold(), nullptr));
    EXPECT_EQ(piecesOf(0), (Pieces{{u"Te"_s, true}}));
    EXPECT_EQ(piecesOf(3), (Pieces{{u"h"_s, true}, {u" cat"_s, false}}));
}

TEST_F(CheckerTest, AnAnswerForAnOlderTextIsDropped)
{
    open(R"([{"insert":"Teh cat\n"}])");
    checks.holdAnswers = true;
    clock.advance(600ms);
    type(0, u"A "_s);   // the check already running sees "Teh" at 0; it is now at 2
    checks.release(0);
    EXPECT_EQ(checker->misspelled(), SpellRanges());
    EXPECT_TRUE(checker->isPending());
    EXPECT_EQ(piecesOf(3), (Pieces{{u"A Teh cat"_s, false}}));
    clock.advance(600ms);
    checks.release(1);
    EXPECT_EQ(checker->misspelled(), (SpellRanges{{2, 3}}));
    EXPECT_EQ(piecesOf(3), (Pieces{{u"A "_s, false}, {u"Teh"_s, true}, {u" cat"_s, false}}));

    // A change of the same length while the check runs: dropped too, and checked again later.
    type(0, u"x"_s);
    clock.advance(600ms);
    controller->replaceText(0, 1, u"A"_s, std::nullopt);
    checks.release(2);
    EXPECT_TRUE(checker->isPending());
    clock.advance(600ms);
    ASSERT_EQ(checks.calls.size(), 4u);
    EXPECT_EQ(checks.calls[3]->text, u"AA Teh cat\n"_s);
    checks.release(3);
    EXPECT_FALSE(checker->isPending());
    EXPECT_EQ(checker->misspelled(), (SpellRanges{{0, 2}, {3, 3}}));
}

TEST_F(CheckerTest, AFailedCheckKeepsTheLastRangesButDrawsThemOnlyOnTheirText)
{
    open(R"([{"insert":"Teh cat\n"}])");
    clock.advance(600ms);
    checks.failAnswers = true;
    checker->forceRecheck();
    EXPECT_FALSE(checker->isPending());
    EXPECT_EQ(piecesOf(1), (Pieces{{u"Teh"_s, true}, {u" cat"_s, false}}));   // same text: the old ranges fit

    type(0, u"A "_s);
    clock.advance(600ms);
    EXPECT_FALSE(checker->isPending());
    EXPECT_EQ(checker->misspelled(), (SpellRanges{{0, 3}}));   // still listed
    EXPECT_EQ(piecesOf(3), (Pieces{{u"A Teh cat"_s, false}}));   // but not drawn over "A T"
}

TEST_F(CheckerTest, ACorrectionGoesInOnlyWhereTheCheckedWordStillStands)
{
    open(R"([{"insert":"Teh cat\n"}])");
    clock.advance(600ms);
    EXPECT_EQ(checker->wordFor({0, 3}), u"Teh"_s);
    EXPECT_EQ(checker->wordFor({6, 5}), std::nullopt);
    EXPECT_FALSE(checker->applyCorrection({4, 3}, u"dog"_s)) << "only a range the check found";
    EXPECT_TRUE(checker->applyCorrection({0, 3}, u"The"_s));
    EXPECT_EQ(controller->document().toPlainText(), u"The cat\n"_s);
    EXPECT_EQ(controller->selection(), TextSelection::collapsed(0));   // the caret stays
    clock.advance(600ms);
    EXPECT_EQ(checks.calls.size(), 2u);
    EXPECT_EQ(checker->misspelled(), SpellRanges());

    type(0, u"Teh "_s);
    clock.advance(600ms);
    type(0, u"x"_s);   // "Teh" moved one place on before the author picked the correction
    EXPECT_FALSE(checker->applyCorrection({0, 3}, u"The"_s));
    EXPECT_EQ(controller->document().toPlainText(), u"xTeh The cat\n"_s);
}

TEST_F(CheckerTest, SplitsALeafAndKeepsItsTap)
{
    open(R"([{"insert":"see Teh","attributes":{"link":"x.org"}},{"insert":" cat\n"}])");
    clock.advance(600ms);
    const auto tap = std::make_shared<TapRecognizer>();
    const RichText &link = leafAt(1);
    TextStyle bold;
    bold.weight = 700;
    const TextSpan span = checker->buildSpan(link, 0, link.text(), bold, tap);
    ASSERT_EQ(span.children.size(), 2);
    for (const TextSpan &piece : span.children) {
        EXPECT_EQ(piece.recognizer, tap);
        EXPECT_EQ(piece.cursor, SpanCursor::Click);
        EXPECT_EQ(piece.style->weight, 700);
    }
    EXPECT_EQ(span.children[1].text, u"Teh"_s);
    EXPECT_EQ(span.children[1].style->decorationColor, QColor(0xD3, 0x2F, 0x2F));
    // A piece of the leaf, as the composing split hands it over: offsets count from the piece.
    EXPECT_EQ(piecesOf(1, 5), (Pieces{{u"eh"_s, true}}));
    EXPECT_EQ(piecesOf(9), (Pieces{{u" cat"_s, false}}));
}

TEST_F(CheckerTest, WithUnderlinesOffTheRangesAreStillListed)
{
    open(R"([{"insert":"Teh cat\n"}])");
    clock.advance(600ms);
    const int before = notifications;
    checker->setUnderlinesEnabled(false);
    checker->setUnderlinesEnabled(false);
    EXPECT_EQ(notifications, before + 1);
    EXPECT_EQ(piecesOf(1), (Pieces{{u"Teh cat"_s, false}}));
    EXPECT_EQ(checker->misspelled(), (SpellRanges{{0, 3}}));
}

TEST_F(CheckerTest, DisposalDropsTheTimerAndALateAnswer)
{
    open(R"([{"insert":"Teh cat\n"}])");
    checks.holdAnswers = true;
    clock.advance(600ms);
    type(0, u"x"_s);
    checker->dispose();
    EXPECT_EQ(clock.pendingTimers(), 0u);
    checks.release(0);
    EXPECT_EQ(checker->misspelled(), SpellRanges());
    type(0, u"y"_s);   // the controller no longer reaches the checker
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

} // namespace
} // namespace spell_test
