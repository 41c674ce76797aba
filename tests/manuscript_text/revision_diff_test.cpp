// tests/manuscript_text/revision_diff_test.cpp
#include "app/components/manuscript/revision_diff.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QFile>

#include <cstdlib>
#include <random>
#include <vector>

namespace brevadine::app {

// Stands in the namespace of `DiffOp`, outside the unnamed one, because GoogleTest finds it by
// argument-dependent lookup. Without it a failed comparison would not show the steps in readable
// form.
void PrintTo(const DiffOp &op, std::ostream *out)
{
    // Indexed by the enum's value, so the order here must follow that of `DiffOpType`.
    static constexpr const char *kNames[] = {"equal", "insert", "delete"};
    *out << kNames[int(op.type)] << ' ';
    ::PrintTo(op.text, out);
}

namespace {

using testing_support::PrintTo;

// Short names keep the expected lists below readable as sequences of steps.
constexpr auto E = DiffOpType::Equal;
constexpr auto I = DiffOpType::Insert;
constexpr auto D = DiffOpType::Delete;

// The comparison with its whole table, kept here as the reference the linear-memory one must match.
QList<DiffOp> diffByFullTable(const QString &oldText, const QString &newText)
{
    const QStringList a = tokenize(oldText);
    const QStringList b = tokenize(newText);
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // Cell [i][j] holds the length of the longest common run of tokens, gaps allowed, between the
    // first i old and first j new tokens. Row 0 and column 0 stand for an empty text and stay 0,
    // hence the extra one in each direction.
    std::vector<std::vector<int>> table(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    QList<DiffOp> steps;
    qsizetype i = n;
    qsizetype j = m;
    // Walks from the far corner back to the start, so steps are found last to first and each is
    // put in front. It goes on until both texts are used up, which keeps leading deletions and
    // insertions.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[i - 1] == b[j - 1]) {
            steps.prepend({E, a[--i]});
            // On a tie the insertion is taken first while walking back, so in reading order the
            // deletion precedes it. For "x y" against "x z" both neighbours of the corner are 2:
            // "z" is inserted, then "y" deleted, giving delete "y", insert "z". `computeDiff` must
            // break ties the same way. The test for j == 0 comes first, as it guards the column j
            // - 1.
            --j;
        } else if (j == 0 || (i > 0 && table[i][j - 1] < table[i - 1][j])) {
            steps.prepend({D, a[--i]});
        } else {
            steps.prepend({I, b[--j]});
        }
    }
    return steps;
}

// One comparison with its exact steps, one step for each token; neighbouring steps of the same
// type are not joined.
struct DiffCase
{
    const char *name;
    QString oldText;
    QString newText;
    QList<DiffOp> expected;
};

class RevisionDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(RevisionDiff, GivesTheStepsInOrder)
{
    EXPECT_EQ(computeDiff(GetParam().oldText, GetParam().newText), GetParam().expected);
}

// Many rows have more than one shortest answer and fix which one is given. For "a b" against "b a"
// every pair of neighbours ties until "b" meets "b", so the walk back inserts "a" and the blank,
// keeps "b", then deletes the blank and "a". Gaps are tokens as well, so one blank against two is
// a deletion and an insertion.
INSTANTIATE_TEST_SUITE_P(Cases, RevisionDiff, ::testing::Values(
    DiffCase{"both_empty", "", "", {}},
    DiffCase{"identical", "a b\nc", "a b\nc", {{E, "a"}, {E, " "}, {E, "b"}, {E, "\n"}, {E, "c"}}},
    DiffCase{"empty_snapshot", "", "new words", {{I, "new"}, {I, " "}, {I, "words"}}},
    DiffCase{"empty_current", "old words", "", {{D, "old"}, {D, " "}, {D, "words"}}},
    DiffCase{"replaced_word_deletes_first", "x y", "x z", {{E, "x"}, {E, " "}, {D, "y"}, {I, "z"}}},
    // Walking back from the ends, the one blank meets the last of the three.
    DiffCase{"inserted_run", "a d", "a b c d", {{E, "a"}, {I, " "}, {I, "b"}, {I, " "}, {I, "c"}, {E, " "}, {E, "d"}}},
    DiffCase{"deleted_run", "a b c d", "a d", {{E, "a"}, {D, " "}, {D, "b"}, {D, " "}, {D, "c"}, {E, " "}, {E, "d"}}},
    DiffCase{"wider_gap", "a b", "a  b", {{E, "a"}, {D, " "}, {I, "  "}, {E, "b"}}},
    DiffCase{"case_differs", "Night", "night", {{D, "Night"}, {I, "night"}}},
    DiffCase{"repeated_word_meets_its_last_copy", "x", "x x", {{I, "x"}, {I, " "}, {E, "x"}}},
    DiffCase{"swapped_words", "a b", "b a", {{D, "a"}, {D, " "}, {E, "b"}, {I, " "}, {I, "a"}}},
    DiffCase{"unicode_words", QString::fromUtf8("café naïve 猫"), QString::fromUtf8("café 犬 猫"),
             {{E, QString::fromUtf8("café")}, {E, " "}, {D, QString::fromUtf8("naïve")}, {I, QString::fromUtf8("犬")}, {E, " "}, {E, QString::fromUtf8("猫")}}},
    DiffCase{"unicode_spaces_are_gaps", QString::fromUtf8("a\u3000b\u00A0c"), QString::fromUtf8("a\u3000b c"),
             {{E, "a"}, {E, QString::fromUtf8("\u3000")}, {E, "b"}, {D, QString::fromUtf8("\u00A0")}, {I, " "}, {E, "c"}}},
    DiffCase{"emoji_outside_the_bmp", QString::fromUtf8("😀 ok"), QString::fromUtf8("😀 ko"),
             {{E, QString::fromUtf8("😀")}, {E, " "}, {D, "ok"}, {I, "ko"}}}),
    [](const auto &info) { return std::string(info.param.name); });

struct StoredTextCase
{
    const char *name;
    // Absent and empty are separate inputs, and both must give an empty text.
    std::optional<QString> json;
    QString expected;
};

class RevisionText : public ::testing::TestWithParam<StoredTextCase> {};

TEST_P(RevisionText, IsThePlainTextOfTheStoredScene)
{
    EXPECT_EQ(extractText(GetParam().json), GetParam().expected);
}

// Only a list made up entirely of objects is read as rich text; its string inserts are joined and
// the closing breaks dropped. Anything else is taken as the scene's own words and returned
// unchanged, trailing blank included, even when it is valid JSON.
INSTANTIATE_TEST_SUITE_P(Stored, RevisionText, ::testing::Values(
    StoredTextCase{"absent", std::nullopt, ""},
    StoredTextCase{"empty", QString(), ""},
    StoredTextCase{"delta_drops_its_final_break", R"([{"insert":"Bold","attributes":{"bold":true}},{"insert":" words\n\n"}])", "Bold words"},
    StoredTextCase{"embeds_and_bare_objects_add_nothing",
                   R"([{"insert":"a"},{"insert":{"image":"x.png"}},{"retain":3},{"insert":""},{"insert":"b\n"}])", "ab"},
    StoredTextCase{"unicode_inserts", R"([{"insert":"caf\u00e9 \ud83d\ude00\n"}])", QString::fromUtf8("café 😀")},
    StoredTextCase{"plain_text_keeps_its_trailing_blank", "Plain scene text \n", "Plain scene text \n"},
    StoredTextCase{"json_that_is_not_a_list", R"({"insert":"x"})", R"({"insert":"x"})"},
    StoredTextCase{"list_with_a_non_object", R"([{"insert":"x"}, 3])", R"([{"insert":"x"}, 3])"}),
    [](const auto &info) { return std::string(info.param.name); });

struct TokenCase
{
    const char *name;
    QString text;
    QStringList expected;
};

// Checks the splitting by itself, since the comparison can only be as exact as its tokens.
class DiffTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(DiffTokens, AlternateWordsAndGapsAndJoinBack)
{
    const QStringList tokens = tokenize(GetParam().text);
    EXPECT_EQ(tokens, GetParam().expected);
    // Joining must give back the text exactly, so no character may be lost, doubled or normalised,
    // whatever the split.
    EXPECT_EQ(tokens.join(QString()), GetParam().text);
}

// A whole run of blanks is one token: " a  b\n" gives five, with the two middle blanks together.
// An empty text gives no tokens, not one empty token.
INSTANTIATE_TEST_SUITE_P(Texts, DiffTokens, ::testing::Values(
    TokenCase{"empty", "", {}},
    TokenCase{"blank_only", " \t\n", {" \t\n"}},
    TokenCase{"leading_and_trailing_gaps", " a  b\n", {" ", "a", "  ", "b", "\n"}},
    TokenCase{"line_and_paragraph_separators", QStringView(u"a\u2028b\u2029c\uFEFFd").toString(),
              {"a", QString(u'\u2028'), "b", QString(u'\u2029'), "c", QString(u'\uFEFF'), "d"}},
    // ECMAScript's \s has no NEL and no zero-width space: both stay inside the word.
    TokenCase{"next_line_and_zero_width_space_are_not_gaps", QString::fromUtf8("a\u0085b\u200Bc"), {QString::fromUtf8("a\u0085b\u200Bc")}}),
    [](const auto &info) { return std::string(info.param.name); });

// Random texts over three words and two gaps make ties everywhere; every one must split the
// table the way the whole table walks it, across the odd and even row counts of the recursion.
TEST(RevisionDiffSplit, MatchesTheWholeTableWalkOnRandomTexts)
{
    // The fixed seed repeats the same texts on every run, so a failing round can be reproduced.
    std::mt19937 random(20261227);
    const QStringList words{"x", "y", "z"};
    const QStringList gaps{" ", "  "};
    // Even places take a word and odd places a gap, so the count asked for is also the number of
    // tokens: 5 gives three words with two gaps between them.
    const auto text = [&](int tokens) {
        QString result;
        for (int t = 0; t < tokens; ++t)
            result += t % 2 == 0 ? words[random() % 3] : gaps[random() % 2];
        return result;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString oldText = text(int(random() % 24));
        const QString newText = text(int(random() % 24));
        const QList<DiffOp> expected = diffByFullTable(oldText, newText);
        ASSERT_EQ(computeDiff(oldText, newText), expected) << oldText.toStdString() << " | " << newText.toStdString();
        // Runs the same pair with a limit of 0, so that texts this short go through the split too.
        ASSERT_EQ(detail::computeDiffWithin(oldText, newText, 0), expected) << "split: " << oldText.toStdString();
    }
}

// Texts across several 64-token words and blocks of kept rows, with long equal and changed
// stretches, both ways: the rows in bits and the split.
TEST(RevisionDiffSplit, MatchesTheWholeTableWalkOnLongerTexts)
{
    std::mt19937 random(271);
    const auto text = [&](const QString &base, int edits) {
        QStringList words = base.split(u' ');
        for (int e = 0; e < edits; ++e) {
            // The one extra place allows an insertion after the last word. Nothing can be removed
            // there, so that case falls through to the insertion.
            const qsizetype at = qsizetype(random() % (words.size() + 1));
            if (random() % 2 && at < words.size())
                words.removeAt(at);
            else
                words.insert(at, QStringLiteral("w%1").arg(random() % 7));
        }
        // About one text in five has double blanks. Against a text with single ones every gap then
        // differs, while the words still match.
        return words.join(random() % 5 == 0 ? QStringLiteral("  ") : QStringLiteral(" "));
    };
    for (int round = 0; round < 120; ++round) {
        QString base;
        const int length = int(random() % 400);
        // Every third round draws from three words only, which makes ties dense; the others draw
        // from forty, which leaves longer stretches with a single best match.
        for (int w = 0; w < length; ++w)
            base += QStringLiteral("w%1 ").arg(random() % (round % 3 == 0 ? 3 : 40));
        // Both texts are edited from the same base, so long equal stretches remain between the
        // changes.
        const QString oldText = text(base, int(random() % 30));
        const QString newText = text(base, int(random() % 30));
        const QList<DiffOp> expected = diffByFullTable(oldText, newText);
        ASSERT_EQ(computeDiff(oldText, newText), expected) << "round " << round;
        ASSERT_EQ(detail::computeDiffWithin(oldText, newText, 0), expected) << "split, round " << round;
    }
}

// The process's mapped memory now, from /proc/self/status ("VmSize:  123456 kB").
rlim_t mappedBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // Read in one go, because files under /proc report a size of 0 and cannot be measured
    // beforehand.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
    // Zero means that the size could not be read; the caller checks for it before setting a limit.
    return 0;
}

// Two scenes of 20,000 tokens each: their whole table would need 1.6 GB. The comparison runs in
// a child whose address space is capped 256 MB above what it already maps.
TEST(RevisionDiffSplitDeathTest, ComparesLongScenesWithoutTheWholeTable)
{
    // This style starts the test program anew for the child, which builds its own texts, so the
    // limit never touches the process running the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QString oldText;
    QString newText;
    // Each word brings its trailing blank as a second token, so 10,000 words make 20,000 tokens.
    // The two periods agree for the first 89 words and then drift apart, which gives the
    // comparison both equal and changed stretches.
    for (int word = 0; word < 10'000; ++word) {
        oldText += QStringLiteral("w%1 ").arg(word % 97);
        newText += QStringLiteral("w%1 ").arg(word % 89);
    }
    const auto compareCapped = [&] {
        const rlim_t cap = mappedBytes() + (rlim_t(256) << 20);
        const rlimit limit{cap, cap};
        // A cap of exactly 256 MB means that the mapped size came back as 0. Exit code 2 keeps a
        // failed setup apart from a wrong result, which exits with 1.
        if (cap == (rlim_t(256) << 20) || setrlimit(RLIMIT_AS, &limit) != 0)
            std::exit(2);
        const QList<DiffOp> steps = computeDiff(oldText, newText);
        qsizetype oldTokens = 0;
        qsizetype newTokens = 0;
        for (const DiffOp &step : steps) {
            // Every step except an insertion uses up one old token, and every step except a
            // deletion one new token. Both sums must reach 20,000, so no token was dropped or
            // counted twice.
            oldTokens += step.type != I;
            newTokens += step.type != D;
        }
        std::exit(oldTokens == 20'000 && newTokens == 20'000 ? 0 : 1);
    };
    // The lambda ends in `std::exit` on every path, as this macro needs. If memory runs out under
    // the cap, the child does not end with code 0 and the test fails.
    EXPECT_EXIT(compareCapped(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace brevadine::app
