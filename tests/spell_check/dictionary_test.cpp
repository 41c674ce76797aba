// tests/spell_check/dictionary_test.cpp: the built-in dictionary over a small word list of the
// test's own, so each case shows exactly which words it knows.
#include "spell_test_support.h"

#include "app/spell_check/spell_words.h"

#include <QFile>

namespace spell_test {
namespace {

// Preferences in memory that count the writes of the learned words.
class CountingPreferences final : public PreferenceStore
{
public:
    // Only text lists are kept; the other kinds read as absent, and writes to them are discarded.
    QCoro::Task<std::optional<bool>> readBool(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeBool(QString, bool) override { co_return; }
    QCoro::Task<std::optional<QString>> readText(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeText(QString, QString) override { co_return; }
    QCoro::Task<std::optional<qint64>> readInt(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeInt(QString, qint64) override { co_return; }
    QCoro::Task<std::optional<QStringList>> readTextList(QString key) override
    {
        // The throw happens inside a coroutine, so the reader meets it when awaiting the result,
        // not when making the call.
        if (failReads)
            throw std::runtime_error("unreadable");
        co_return lists.contains(key) ? std::optional(lists.value(key)) : std::nullopt;
    }
    QCoro::Task<> writeTextList(QString key, QStringList value) override
    {
        // The given list replaces the stored one as a whole, and each call counts as a write, even
        // with an unchanged list.
        lists[key] = value;
        ++listWrites;
        co_return;
    }
    QCoro::Task<> remove(QString) override { co_return; }

    QMap<QString, QStringList> lists;
    int listWrites = 0;
    bool failReads = false;
};

class Dictionary : public ::testing::Test
{
protected:
    // Writes the words, one to a line, as UTF-8. The file is closed before the checker gets its
    // path, so all the words are on disk by then. The path is fixed within the folder, so a second
    // call in one test would overwrite the first list.
    std::shared_ptr<DictionarySpellChecker> dictionaryOf(const QString &words)
    {
        const QString path = folder.filePath(QStringLiteral("en_words.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(words.toUtf8());
        file.close();
        return std::make_shared<DictionarySpellChecker>(path, preferences);
    }

    QTemporaryDir folder;
    // Shared with the dictionary, so a test can set failures and inspect the stored lists from
    // outside.
    std::shared_ptr<CountingPreferences> preferences = std::make_shared<CountingPreferences>();
};

TEST_F(Dictionary, FlagsUnknownWordsOfTwoOrMoreLetters)
{
    const auto dictionary = dictionaryOf(u"cat\nthe\njohn\ncafé\ndon't\n  x \n"_s);
    EXPECT_EQ(await(dictionary->check(u"Teh cat"_s)), (SpellRanges{{0, 3}}));
    // No listed form matches directly: "John's" passes through "john", the decomposed accent
    // matches the composed "café", and the curly apostrophe matches the straight one in "don't".
    EXPECT_EQ(await(dictionary->check(u"John's cafe\u0301, don\u2019t"_s)), SpellRanges());   // composed before the lookup
    EXPECT_EQ(await(dictionary->check(u"cat' catz'"_s)), (SpellRanges{{5, 4}}));   // a trailing apostrophe is no part of a word
    EXPECT_EQ(await(dictionary->check(QString())), SpellRanges());
}

// From "recieve", "receive" (a swap) and "relieve" (one letter replaced) are one edit away.
// "deceive", "recede", "receiver" and "reprieve" are two away and follow in code unit order, so
// "reprieve" is the sixth and drops out. "zebra" is too far. The blanks around the query are
// ignored.
TEST_F(Dictionary, SuggestsByDistanceThenCodeUnitOrderAtMostFive)
{
    const auto dictionary = dictionaryOf(u"reprieve\nrelieve\nreceiver\nreceive\nrecede\ndeceive\nzebra\n"_s);
    EXPECT_EQ(await(dictionary->suggestions(u" recieve "_s)),
              (QStringList{u"receive"_s, u"relieve"_s, u"deceive"_s, u"recede"_s, u"receiver"_s}));
    EXPECT_EQ(await(dictionary->suggestions(u"zebra"_s)), QStringList());
}

TEST_F(Dictionary, LearnedWordsAreKnownStoredOnceAndNeverSuggested)
{
    const auto dictionary = dictionaryOf(u"zorb\n"_s);
    await(dictionary->learnWord(u" Zorg "_s));
    // The first call stored the word trimmed and in lower case, so this one finds it known and
    // causes no second write.
    await(dictionary->learnWord(u"zorg"_s));
    EXPECT_EQ(preferences->listWrites, 1);
    EXPECT_EQ(preferences->lists.value(QString::fromLatin1(kLearnedWordsKey)), QStringList{u"zorg"_s});
    EXPECT_EQ(await(dictionary->check(u"Zorg's zorg"_s)), SpellRanges());
    EXPECT_EQ(await(dictionary->suggestions(u"Zorg"_s)), QStringList());
    // "zorv" is one edit from both "zorb" and "zorg", yet only the word from the file is offered.
    EXPECT_EQ(await(dictionary->suggestions(u"zorv"_s)), QStringList{u"zorb"_s});
}

TEST_F(Dictionary, UnreadablePreferencesStartWithNoLearnedWords)
{
    // Set before the dictionary exists, so its read cannot come earlier than the failure. The word
    // list still works: "cat" passes and "zorg" is flagged.
    preferences->failReads = true;
    const auto dictionary = dictionaryOf(u"cat\n"_s);
    EXPECT_EQ(await(dictionary->check(u"cat zorg"_s)), (SpellRanges{{4, 4}}));
}

TEST_F(Dictionary, AMissingWordListFailsEveryOperation)
{
    // Construction succeeds without the file; the error shows only when an operation is awaited.
    const auto dictionary = std::make_shared<DictionarySpellChecker>(folder.filePath(QStringLiteral("none.txt")), preferences);
    EXPECT_THROW(await(dictionary->check(u"cat"_s)), SpellCheckUnavailableError);
    EXPECT_THROW(await(dictionary->suggestions(u"cat"_s)), SpellCheckUnavailableError);
}

TEST_F(Dictionary, OperationsWaitingTogetherShareOneLoad)
{
    const auto dictionary = dictionaryOf(u"cat\n"_s);
    // Both checks are started before either is awaited, so they overlap. Each must still answer
    // for its own text: "dgo" stands at 4 in the first and at 0 in the second.
    QCoro::Task<SpellRanges> first = dictionary->check(u"cat dgo"_s);
    QCoro::Task<SpellRanges> second = dictionary->check(u"dgo cat"_s);
    EXPECT_EQ(await(std::move(first)), (SpellRanges{{4, 3}}));
    EXPECT_EQ(await(std::move(second)), (SpellRanges{{0, 3}}));
}

struct WordsCase
{
    const char *name;
    QString text;
    SpellRanges words;
};

class Words : public ::testing::TestWithParam<WordsCase> {};

// Ranges count UTF-16 units, so two letters outside the basic plane have length 4. An apostrophe
// joins only when it is single and has letters on both sides. Single letters count as words here,
// though the dictionary's check does not flag them: "x2 well-known" gives "x", "well" and "known".
TEST_P(Words, AreLetterRunsJoinedByApostrophes)
{
    EXPECT_EQ(findWords(GetParam().text), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Texts, Words, ::testing::Values(
    WordsCase{"curly_contraction", u"don\u2019t"_s, {{0, 5}}},
    WordsCase{"trailing_apostrophe", u"dogs' x"_s, {{0, 4}, {6, 1}}},
    WordsCase{"double_apostrophe", u"a''b"_s, {{0, 1}, {3, 1}}},
    WordsCase{"digits_and_hyphens", u"x2 well-known"_s, {{0, 1}, {3, 4}, {8, 5}}},
    WordsCase{"combining_mark", u"nai\u0308ve"_s, {{0, 6}}},
    WordsCase{"surrogate_letters", u"\U0001D400\U0001D401 ok"_s, {{0, 4}, {5, 2}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct DistanceCase
{
    const char *name;
    QString a;
    QString b;
    // The expected value is 3 when more than two edits are needed: "cat" to "dog" replaces three
    // letters, "a" to "abcd" inserts three.
    int distance;
};

class Distance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(Distance, IsBoundedAtTwo)
{
    EXPECT_EQ(boundedEditDistance(GetParam().a, GetParam().b), GetParam().distance);
    // The distance must not depend on the order of the words, so each pair runs both ways.
    EXPECT_EQ(boundedEditDistance(GetParam().b, GetParam().a), GetParam().distance);
}

INSTANTIATE_TEST_SUITE_P(Pairs, Distance, ::testing::Values(
    DistanceCase{"same", u"cat"_s, u"cat"_s, 0},
    DistanceCase{"transposition", u"recieve"_s, u"receive"_s, 1},
    DistanceCase{"substitution_and_insertion", u"recieve"_s, u"reprieve"_s, 2},
    DistanceCase{"far", u"cat"_s, u"dog"_s, 3},
    DistanceCase{"lengths_apart", u"a"_s, u"abcd"_s, 3},
    DistanceCase{"empty", QString(), u"ab"_s, 2},
    // Optimal string alignment edits no character twice: "ca" -> "abc" is 3, not 2.
    DistanceCase{"no_second_edit", u"ca"_s, u"abc"_s, 3}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace spell_test
