// tests/richtext/history_test.cpp: undo steps merged within the window, the step limit, the caret an
// undo returns, what undo and redo leave in the document, and the program's silent changes in
// between, which are no steps.
#include "richtext_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace richtext_test {
namespace {

// A clock the test moves by hand; it starts far from 0, as real time does.
struct FakeClock
{
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1'700'000'000'000);
    History::Clock clock() const { return [now = now] { return *now; }; }
    void advance(qint64 milliseconds) const { *now += milliseconds; }
};

int undoSteps(Document &doc)
{
    int steps = 0;
    while (doc.undo().changed)
        ++steps;
    return steps;
}

struct MergeCase
{
    const char *name;
    std::vector<qint64> gaps;   // milliseconds before each typed character after the first
    int steps;
    qsizetype leftByFirstUndo;  // characters the last step does not take back
};

class HistoryMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(HistoryMerge, JoinsChangesWithinTheWindowOfTheStepsFirstChange)
{
    const FakeClock time;
    Document doc(time.clock());
    doc.insert(0, QStringLiteral("a"));
    for (qint64 gap : GetParam().gaps) {
        time.advance(gap);
        doc.insert(doc.length() - 1, QStringLiteral("a"));
    }
    ASSERT_TRUE(doc.undo().changed);
    EXPECT_EQ(doc.length() - 1, GetParam().leftByFirstUndo);
    EXPECT_EQ(1 + undoSteps(doc), GetParam().steps);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\n"));
}

INSTANTIATE_TEST_SUITE_P(Timings, HistoryMerge, ::testing::Values(
    MergeCase{"three_characters_100_ms_apart_are_one_step", {100, 100}, 1, 0},
    MergeCase{"changes_at_0_300_600_ms_are_two_steps", {300, 300}, 2, 2},
    MergeCase{"the_window_is_not_extended_by_each_change", {150, 150, 150, 150}, 2, 3},
    MergeCase{"a_change_at_exactly_400_ms_starts_a_step", {400}, 2, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(History, KeepsAtMostOneHundredSteps)
{
    const FakeClock time;
    Document doc(time.clock());
    for (int i = 0; i < 101; ++i) {
        doc.insert(doc.length() - 1, QString::number(i % 10));
        time.advance(1000);
    }
    EXPECT_EQ(undoSteps(doc), 100);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("0\n"));   // the first step can no longer be undone
}

TEST(History, UndoAndRedoReturnTheCaretAfterTheStep)
{
    const FakeClock time;
    Document doc = document(R"([{"insert":"0123456789abcdef\n"}])", time.clock());
    doc.insert(10, QStringLiteral("HELLO"));
    EXPECT_EQ(doc.undo(), (HistoryChanged{true, 10}));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("0123456789abcdef\n"));   // the cached text was cleared
    EXPECT_EQ(doc.redo(), (HistoryChanged{true, 15}));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("0123456789HELLOabcdef\n"));
}

// The caret goes after the last content a step inserts or passes over: after the restored text
// of an undone delete, after the range of an undone format, at a plain deletion's place on redo.
struct CaretCase
{
    const char *name;
    std::function<void(Document &)> edit;
    HistoryChanged undone;
    HistoryChanged redone;
};

class HistoryCaret : public ::testing::TestWithParam<CaretCase> {};

TEST_P(HistoryCaret, FollowsTheStepApplied)
{
    const char *const start = R"([{"insert":"0123456789"},{"insert":"\n","attributes":{"header":1}},{"insert":"abcdef\n"}])";
    Document doc = document(start);
    GetParam().edit(doc);
    const Delta edited = doc.toDelta();
    EXPECT_EQ(doc.undo(), GetParam().undone);
    EXPECT_EQ(doc.toDelta(), delta(start));
    EXPECT_EQ(doc.redo(), GetParam().redone);
    EXPECT_EQ(doc.toDelta(), edited);
}

INSTANTIATE_TEST_SUITE_P(Steps, HistoryCaret, ::testing::Values(
    CaretCase{"delete", [](Document &doc) { doc.remove(4, 3); }, {true, 7}, {true, 4}},
    CaretCase{"backspace_merging_two_lines", [](Document &doc) { doc.remove(10, 1); }, {true, 18}, {true, 17}},
    CaretCase{"inline_format", [](Document &doc) { doc.format(2, 3, Attribute::bold()); }, {true, 5}, {true, 5}},
    CaretCase{"line_format_ends_after_the_line_break", [](Document &doc) { doc.format(12, 0, Attribute::bulletList()); }, {true, 18}, {true, 18}},
    CaretCase{"typing_over_a_selection", [](Document &doc) { doc.replace(1, 2, QStringLiteral("xyz")); }, {true, 3}, {true, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(History, TypingAfterAnUndoEmptiesTheRedoList)
{
    const FakeClock time;
    Document doc(time.clock());
    doc.insert(0, QStringLiteral("a"));
    time.advance(1000);
    doc.insert(1, QStringLiteral("b"));
    doc.undo();
    ASSERT_TRUE(doc.hasRedo());
    doc.insert(1, QStringLiteral("c"));   // right after the undo: a new step, not joined to "a"
    EXPECT_FALSE(doc.hasRedo());
    EXPECT_EQ(doc.redo(), HistoryChanged{});
    EXPECT_EQ(undoSteps(doc), 2);
}

// Marks the program puts in between the author's steps: each is no step, and undo and redo step
// over it, also when it moved the text the steps apply to.
struct SilentCase
{
    const char *name;
    std::function<void(Document &, const FakeClock &)> run;
    const char *expected;   // the document's operations afterwards
};

class HistoryOverSilentChanges : public ::testing::TestWithParam<SilentCase> {};

TEST_P(HistoryOverSilentChanges, UndoAndRedoDoWhatTheAuthorDid)
{
    const FakeClock time;
    Document doc = document(R"([{"insert":"Anna went\n"}])", time.clock());
    GetParam().run(doc, time);
    EXPECT_EQ(doc.toDelta(), delta(GetParam().expected));
    EXPECT_EQ(treeFault(doc), "");
}

Delta markFirst(qsizetype length)
{
    Delta mark;
    mark.retain(length, {{"worldNode", "node-1"}});
    return mark;
}

INSTANTIATE_TEST_SUITE_P(Sequences, HistoryOverSilentChanges, ::testing::Values(
    SilentCase{"undo_takes_back_the_text_not_the_mark", [](Document &doc, const FakeClock &time) {
                   doc.insert(9, QStringLiteral(" home"));
                   time.advance(100);
                   doc.compose(markFirst(4), ChangeSource::Silent);
                   EXPECT_TRUE(doc.undo().changed);
                   EXPECT_FALSE(doc.hasUndo());
               }, R"([{"insert":"Anna","attributes":{"worldNode":"node-1"}},{"insert":" went\n"}])"},
    SilentCase{"redo_outlives_a_mark", [](Document &doc, const FakeClock &) {
                   doc.insert(9, QStringLiteral(" home"));
                   doc.undo();
                   doc.compose(markFirst(4), ChangeSource::Silent);
                   EXPECT_TRUE(doc.redo().changed);
               }, R"([{"insert":"Anna","attributes":{"worldNode":"node-1"}},{"insert":" went home\n"}])"},
    SilentCase{"steps_follow_text_put_in_before_them", [](Document &doc, const FakeClock &time) {
                   doc.insert(9, QStringLiteral(" home"));
                   time.advance(1000);
                   doc.insert(14, QStringLiteral(" late"));
                   doc.compose(delta(R"([{"insert":"So "}])"), ChangeSource::Silent);
                   doc.undo();
                   doc.undo();
                   EXPECT_FALSE(doc.hasUndo());
                   doc.redo();
               }, R"([{"insert":"So Anna went home\n"}])"},
    SilentCase{"a_step_whose_text_went_meanwhile_is_gone_too", [](Document &doc, const FakeClock &time) {
                   doc.format(0, 4, Attribute::bold());
                   time.advance(1000);
                   doc.insert(9, QStringLiteral("!"));
                   doc.compose(delta(R"([{"delete":5}])"), ChangeSource::Silent);   // "Anna " went elsewhere
                   EXPECT_TRUE(doc.undo().changed);    // the "!"
                   EXPECT_FALSE(doc.undo().changed);   // the bold of words no longer there
               }, R"([{"insert":"went\n"}])"},
    SilentCase{"a_follow_up_is_undone_with_its_change", [](Document &doc, const FakeClock &time) {
                   doc.insert(9, QStringLiteral(" home"));
                   time.advance(1000);
                   Delta marked;
                   marked.retain(9).retain(5, {{"tracked-insert", "Mira"}});
                   doc.compose(marked, ChangeSource::Silent, HistoryEntry::FollowUp);
                   EXPECT_TRUE(doc.undo().changed);
                   EXPECT_FALSE(doc.hasUndo());
                   EXPECT_TRUE(doc.redo().changed);
               }, R"([{"insert":"Anna went"},{"insert":" home","attributes":{"tracked-insert":"Mira"}},{"insert":"\n"}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(History, UndoesFormatsAndDeletesBackToTheStart)
{
    const FakeClock time;
    const char *const start = R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"some "},{"insert":"bold","attributes":{"bold":true}},{"insert":" text\n"}])";
    Document doc = document(start, time.clock());
    doc.format(0, 0, Attribute::bulletList());
    time.advance(1000);
    doc.remove(3, 8);
    time.advance(1000);
    doc.format(1, 5, Attribute::italic());
    EXPECT_EQ(undoSteps(doc), 3);
    EXPECT_EQ(doc.toDelta(), delta(start));
    EXPECT_EQ(treeFault(doc), "");
}

TEST(History, AnEmptyHistoryUndoesNothing)
{
    Document doc;
    EXPECT_EQ(doc.undo(), HistoryChanged{});
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":"\n"}])"));
}

} // namespace
} // namespace richtext_test
