// tests/writing_aids/text_stats_test.cpp: the style figures of a text, case by case: words and
// sentences, syllables and the clamped reading ease, the adverb and passive rules, overused words
// against the stop words, long sentences and their cut, the 12-entry limits, and the readings
// the views share.
#include "app/writing_aids/text_rules.h"
#include "app/writing_aids/text_stats.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::app {

void PrintTo(const WordFrequency &entry, std::ostream *out)
{
    *out << entry.word.toStdString() << " x" << entry.count;
}

namespace {

QString repeated(const QString &piece, int times, const QString &between = QStringLiteral(" "))
{
    QStringList pieces;
    for (int i = 0; i < times; ++i)
        pieces << piece;
    return pieces.join(between);
}

// A sentence of `words` distinct-looking short words ("w" plus letters), no stop words.
QString sentenceOf(int words, const QString &first = QStringLiteral("Word"))
{
    QStringList list{first};
    for (int i = 1; i < words; ++i)
        list << QStringLiteral("word");
    return list.join(u' ') + u'.';
}

struct CountCase
{
    const char *name;
    QString text;
    int words;
    int sentences;
    double average;
    double ease;
};

class TextStatsCounts : public testing::TestWithParam<CountCase> {};

TEST_P(TextStatsCounts, CountWordsSentencesAndTheClampedEase)
{
    const TextStats stats = TextStats::analyze(GetParam().text);
    EXPECT_EQ(stats.wordCount, GetParam().words);
    EXPECT_EQ(stats.sentenceCount, GetParam().sentences);
    EXPECT_DOUBLE_EQ(stats.avgSentenceLength, GetParam().average);
    EXPECT_NEAR(stats.readingEase, GetParam().ease, 1e-9);
    EXPECT_EQ(stats.isEmpty(), GetParam().words == 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextStatsCounts, testing::Values(
    CountCase{"empty", QString(), 0, 0, 0.0, 0.0},
    CountCase{"spaces_and_breaks", QStringLiteral("  \n\t \r\n "), 0, 0, 0.0, 0.0},
    CountCase{"unicode_blanks_only", QStringLiteral("\u3000\u00A0\u2028\uFEFF\u2009"), 0, 0, 0.0, 0.0},
    CountCase{"three_full_stops", QStringLiteral("..."), 0, 1, 0.0, 0.0},
    CountCase{"hello_world", QStringLiteral("Hello world"), 2, 1, 2.0, 206.835 - 2.03 - 126.9},
    CountCase{"stop_clamped_to_100", QStringLiteral("Stop."), 1, 1, 1.0, 100.0},
    CountCase{"three_marks_three_sentences", QStringLiteral("Run! Run? Run."), 3, 3, 1.0, 100.0},
    CountCase{"runs_of_marks_split_once", QStringLiteral("Wait?!... What"), 2, 2, 1.0, 100.0},
    // well-known is two words, don't one, 3rd the word "rd", café the word "caf".
    CountCase{"ascii_words_only", QStringLiteral("well-known don't 3rd café"), 5, 1, 5.0, 100.0},
    CountCase{"trimmed_by_the_unicode_rule", QStringLiteral("\uFEFF\u3000Hello world\u2028"), 2, 1, 2.0, 206.835 - 2.03 - 126.9},
    CountCase{"long_words_clamped_to_0", QStringLiteral("Incomprehensibility unconstitutionality internationalization"), 3, 1, 3.0, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextStatsWords, SyllablesFollowTheVowelGroupRule)
{
    const struct
    {
        const char *key;
        int syllables;
    } rows[] = {{"the", 1}, {"make", 1}, {"table", 1}, {"reading", 2}, {"beautiful", 3}, {"rhythm", 1}, {"queue", 1},
                {"", 0}, {"'", 0}, {"don't", 1}, {"anna", 2}, {"eye", 1}, {"bee", 1}, {"area", 2}};
    for (const auto &row : rows)
        EXPECT_EQ(syllableCount(QString::fromUtf8(row.key)), row.syllables) << row.key;
}

TEST(TextStatsWords, OverusedWordsAreContentWordsUsedFourTimes)
{
    // Possessives, straight or curly, and letter case all give the one key "anna".
    const TextStats stats = TextStats::analyze(
        QStringLiteral("Anna's lamp. Anna’s lamp. ANNA lamp. anna. ") + repeated(QStringLiteral("said"), 10) + u' '
        + repeated(QStringLiteral("dark"), 5) + u' ' + repeated(QStringLiteral("cat"), 6));
    const std::vector<WordFrequency> expected{{QStringLiteral("dark"), 5}, {QStringLiteral("anna"), 4}};
    EXPECT_EQ(stats.overusedWords, expected) << "lamp (3 times), said (a stop word) and cat (3 letters) are not overused";

    // Equal counts keep the order of first appearance; 13 overused words give 12 entries.
    QStringList words;
    for (const char *word : {"aaaa", "bbbb", "cccc", "dddd", "eeee", "ffff", "gggg", "hhhh", "iiii", "jjjj", "kkkk", "llll", "mmmm"})
        words << repeated(QString::fromLatin1(word), 4);
    const TextStats many = TextStats::analyze(words.join(u' ') + QStringLiteral(" mmmm"));
    ASSERT_EQ(many.overusedWords.size(), 12u);
    EXPECT_EQ(many.overusedWords.front(), (WordFrequency{QStringLiteral("mmmm"), 5}));
    EXPECT_EQ(many.overusedWords[1].word, u"aaaa");
    EXPECT_EQ(many.overusedWords.back().word, u"kkkk");
}

TEST(TextStatsWords, AdverbsEndInLyAndHaveFourLetters)
{
    const TextStats few = TextStats::analyze(QStringLiteral("The family rose early to reply. Birds fly only quickly, quickly."));
    const std::vector<WordFrequency> expected{{QStringLiteral("quickly"), 2}, {QStringLiteral("family"), 1},
                                              {QStringLiteral("early"), 1}, {QStringLiteral("reply"), 1}, {QStringLiteral("only"), 1}};
    EXPECT_EQ(few.topAdverbs, expected) << "fly has 3 letters; only counts although it is a stop word";
    EXPECT_EQ(few.adverbCount, 6);

    // One key can count in both tallies.
    const TextStats both = TextStats::analyze(repeated(QStringLiteral("quickly"), 4));
    EXPECT_EQ(both.adverbCount, 4);
    EXPECT_EQ(both.overusedWords, (std::vector<WordFrequency>{{QStringLiteral("quickly"), 4}}));

    QStringList thirteen;
    for (const char *stem : {"bold", "calm", "dark", "eager", "fair", "glad", "hard", "kind", "loud", "mad", "neat", "odd", "proud"})
        thirteen << QString::fromLatin1(stem) + QStringLiteral("ly");
    const TextStats many = TextStats::analyze(thirteen.join(u' '));
    EXPECT_EQ(many.topAdverbs.size(), 12u);
    EXPECT_EQ(many.adverbCount, 13);
}

TEST(TextStatsWords, PassiveConstructionsCountOncePerFormOfBe)
{
    const struct
    {
        const char *text;
        int passives;
    } rows[] = {
        {"The door was opened by the wind.", 1},
        {"It was red.", 0},                       // "red" has 3 characters
        {"He was very tired.", 1},                // the word after next
        {"He was very, very tired.", 0},          // two words on: too far
        {"The man who did it was", 0},            // the last word has nothing after it
        {"It was being taken apart.", 2},         // was ... taken and being taken
        {"The cake was eaten.", 0},               // neither -ed nor an irregular participle
        {"It isn't finished.", 1},
        {"It isn\u2019t finished.", 0},          // only straight apostrophes make a form of be
        {"Mistakes were made; letters were written and sent.", 2},
        {"The coat was Anna's, stolen.", 1},      // possessives stay for this scan
    };
    for (const auto &row : rows)
        EXPECT_EQ(TextStats::analyze(QString::fromUtf8(row.text)).passiveCount, row.passives) << row.text;
}

TEST(TextStatsSentences, LongSentencesAreListedCutAndLimited)
{
    EXPECT_EQ(TextStats::analyze(sentenceOf(29)).longSentences, QStringList());
    const QString thirty = sentenceOf(30);   // 149 characters before its full stop
    const TextStats one = TextStats::analyze(thirty);
    ASSERT_EQ(one.longSentences.size(), 1);
    EXPECT_EQ(one.longSentences.front(), thirty.left(140) + QStringLiteral("…"));

    // Short enough: listed whole, without the full stop that ended it.
    const QString shortWords = repeated(QStringLiteral("a"), 30);
    EXPECT_EQ(TextStats::analyze(shortWords + u'.').longSentences, QStringList{shortWords});
    // 141 characters: the first 140 and the ellipsis.
    const QString exactly141 = repeated(QStringLiteral("a"), 29) + u' ' + QString(83, u'b');
    ASSERT_EQ(exactly141.size(), 141);
    EXPECT_EQ(TextStats::analyze(exactly141).longSentences, QStringList{exactly141.left(140) + QStringLiteral("…")});

    QStringList seven;
    for (int i = 0; i < 7; ++i)
        seven << sentenceOf(30, QStringLiteral("Sentence") + QChar(u'A' + i));
    const TextStats many = TextStats::analyze(seven.join(u' '));
    ASSERT_EQ(many.longSentences.size(), 6);
    EXPECT_TRUE(many.longSentences.front().startsWith(u"SentenceA"));
    EXPECT_TRUE(many.longSentences.back().startsWith(u"SentenceF"));
}

TEST(TextStatsSentences, TheCutNeverPartsASurrogatePair)
{
    // 139 characters, then an emoji (two code units) that the 140th character is.
    const QString head = repeated(QStringLiteral("a"), 30) + u' ' + QString(139 - 60, u'b');
    ASSERT_EQ(head.size(), 139);
    const QString emoji = QStringLiteral("\U0001F600");
    const TextStats stats = TextStats::analyze(head + emoji + QStringLiteral("ccc"));
    ASSERT_EQ(stats.longSentences.size(), 1);
    EXPECT_EQ(stats.longSentences.front(), head + emoji + QStringLiteral("…"));

    // Counted in code points: a sentence of 140 of them is not cut, however many units it has.
    const QString wide = repeated(QStringLiteral("a"), 30) + u' ' + repeated(emoji, 140 - 60, QString());
    ASSERT_EQ(codePointCount(wide), 140);
    EXPECT_EQ(TextStats::analyze(wide).longSentences, QStringList{wide});
}

TEST(TextStatsReadings, BandsWarningsAndRounding)
{
    const struct
    {
        double ease;
        const char *band;
    } bands[] = {{100, "Very easy"}, {80, "Very easy"}, {79.99, "Easy"}, {70, "Easy"}, {69.5, "Plain"}, {60, "Plain"},
                 {50, "Fairly hard"}, {49.99, "Hard"}, {30, "Hard"}, {29.99, "Very hard"}, {0, "Very hard"}};
    for (const auto &row : bands)
        EXPECT_EQ(readabilityBand(row.ease), QString::fromLatin1(row.band)) << row.ease;

    const auto stats = [](int words, int adverbs, int sentences, int passives) {
        TextStats made;
        made.wordCount = words;
        made.adverbCount = adverbs;
        made.sentenceCount = sentences;
        made.passiveCount = passives;
        return made;
    };
    EXPECT_TRUE(hasAdverbWarning(stats(10, 1, 1, 0)));     // 10 %
    EXPECT_FALSE(hasAdverbWarning(stats(100, 4, 1, 0)));   // 4 % exactly
    EXPECT_FALSE(hasAdverbWarning(stats(0, 0, 0, 0)));
    EXPECT_FALSE(hasPassiveWarning(stats(40, 0, 4, 1)));   // 25 % exactly
    EXPECT_TRUE(hasPassiveWarning(stats(40, 0, 4, 2)));

    EXPECT_EQ(roundedWhole(2.5), 3);
    EXPECT_EQ(roundedWhole(-2.5), -3);
    EXPECT_EQ(roundedWhole(77.905), 78);
    EXPECT_EQ(roundedWhole(14.49), 14);
}

TEST(TextRules, WhiteSpaceIsOneRuleEverywhere)
{
    // U+0085 is not white space here; U+FEFF is.
    EXPECT_EQ(trimmedText(QStringLiteral("\uFEFF x \u0085")), QStringLiteral("x \u0085"));
    EXPECT_TRUE(isBlankText(QStringLiteral("\u2000\u200A\u205F")));
    EXPECT_FALSE(isBlankText(QStringLiteral("\u200B")));   // a zero-width space is no blank
    EXPECT_EQ(collapsedWhiteSpace(QStringLiteral("  a \t\n b\u3000c  ")), QStringLiteral("a b c"));
    EXPECT_EQ(whiteSpacePieceCount(QStringLiteral("Chapter 12 — Rain")), 4);
    EXPECT_EQ(whiteSpacePieceCount(QStringLiteral(" \n ")), 0);
    EXPECT_EQ(cutWithEllipsis(QStringLiteral("ab\U0001F600c"), 3), QStringLiteral("ab\U0001F600…"));
    EXPECT_EQ(cutWithEllipsis(QStringLiteral("ab\U0001F600"), 3), QStringLiteral("ab\U0001F600"));
}

} // namespace
} // namespace brevadine::app
