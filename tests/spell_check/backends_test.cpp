// tests/spell_check/backends_test.cpp: one table of cases, run against Hunspell behind the channel
// and against the built-in dictionary alone: both must flag the same ranges.
#include "spell_test_support.h"

#include <tuple>

namespace spell_test {
namespace {

const QString kLongWord = u"ab"_s.repeated(100);   // 200 characters, no word of any list

struct BackendCase
{
    const char *name;
    QStringList ignore;
    QStringList learn;
    QString text;
    SpellRanges expected;
};

class BothBackends : public ::testing::TestWithParam<std::tuple<Backend, BackendCase>>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BothBackends, FlagTheSameRanges)
{
    const auto &[backend, row] = GetParam();
    SpellRun run(backend, folder.path());
    for (const QString &word : row.ignore)
        await(run.service->ignoreWord(word));
    for (const QString &word : row.learn)
        await(run.service->learnWord(word));
    EXPECT_EQ(run.check(row.text), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BothBackends, ::testing::Combine(::testing::Values(Backend::Hunspell, Backend::Dictionary), ::testing::Values(
    BackendCase{"typo", {}, {}, u"Teh cat"_s, {{0, 3}}},
    BackendCase{"possessive_after_ignore", {u"Zorg"_s}, {}, u"Zorg's Zorg"_s, {{0, 6}}},
    BackendCase{"possessive_after_learn", {}, {u"Zorg"_s}, u"Zorg's Zorg"_s, {}},
    BackendCase{"curly_apostrophes", {}, {}, u"don\u2019t Zorg\u2019s"_s, {{6, 6}}},
    BackendCase{"curly_possessive_after_learn", {}, {u"zorg"_s}, u"Zorg\u2019s don\u2019t"_s, {}},
    BackendCase{"curly_ignore_matches_straight", {u"Zorg\u2019s"_s}, {}, u"Zorg's"_s, {}},
    // A decomposed accent stays inside its word: one range over all seven code units.
    BackendCase{"combining_marks", {}, {}, u"Qwe\u0301rty cat"_s, {{0, 7}}},
    BackendCase{"long_word", {}, {}, kLongWord + u" cat"_s, {{0, 200}}},
    BackendCase{"letters_only", {}, {}, u"a x2 b-cat"_s, {}})),
    [](const auto &info) {
        return std::string(backendName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

class BackendSuggestions : public ::testing::TestWithParam<Backend>
{
protected:
    QTemporaryDir folder;
};

TEST_P(BackendSuggestions, PutTheTranspositionFirst)
{
    SpellRun run(GetParam(), folder.path());
    const QStringList suggestions = run.suggestions(u"recieve"_s);
    ASSERT_FALSE(suggestions.isEmpty());
    EXPECT_EQ(suggestions.first(), u"receive"_s);
    EXPECT_LE(suggestions.size(), 5);
    EXPECT_EQ(run.suggestions(u"receive"_s), QStringList());   // a known word has none
    EXPECT_EQ(run.suggestions(kLongWord), QStringList());
}

// Learned words come back in the next run; ignored words are for this run only.
TEST_P(BackendSuggestions, LearnedWordsSurviveARestart)
{
    {
        SpellRun first(GetParam(), folder.path());
        await(first.service->learnWord(u"Zorg"_s));
        await(first.service->learnWord(u"Quibblex"_s));
        await(first.service->ignoreWord(u"Blorf"_s));
        EXPECT_EQ(first.check(u"Zorg's Quibblex Blorf"_s), SpellRanges());
    }
    SpellRun second(GetParam(), folder.path());
    EXPECT_EQ(second.check(u"Zorg's Quibblex Blorf"_s), (SpellRanges{{16, 5}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendSuggestions, ::testing::Values(Backend::Hunspell, Backend::Dictionary),
                         [](const auto &info) { return std::string(backendName(info.param)); });

} // namespace
} // namespace spell_test
