// tests/social/social_texts_test.cpp: the texts of the community pages as tables: ages, initials,
// the tags of a new post, genres, cut bodies and the addresses that may be opened.
#include "app/social/social_texts.h"
#include "tests/support/qt_printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

// Both the time and the present are passed in, so the fixed now makes each row exact. The rows sit
// on both sides of the borders between units: 59 s is still "just now" and 60 s is "1m ago"; the
// later borders are 1 hour, 7, 30 and 365 days. Amounts round down: 364 days over 30 is 12.1 and
// gives "12mo", and 729 days over 365 stays "1y".
TEST(SocialTexts, AnAgeCountsWholeUnitsAndAFutureTimeIsJustNow)
{
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    const struct
    {
        const char *name;
        // Positive values lie in the past; the one negative value puts the time after now.
        qint64 secondsAgo;
        const char *expected;
    } rows[] = {
        {"59_seconds", 59, "just now"},
        {"60_seconds", 60, "1m ago"},
        {"59_minutes", 59 * 60 + 59, "59m ago"},
        {"1_hour", 3600, "1h ago"},
        {"23h59m", 23 * 3600 + 59 * 60, "23h ago"},
        {"6d23h", 6 * 86400 + 23 * 3600, "6d ago"},
        {"7_days", 7 * 86400, "1w ago"},
        {"29_days", 29 * 86400, "4w ago"},
        {"30_days", 30 * 86400, "1mo ago"},
        {"364_days", 364 * 86400, "12mo ago"},
        {"365_days", 365 * 86400, "1y ago"},
        {"729_days", 729 * 86400, "1y ago"},
        {"730_days", 730 * 86400, "2y ago"},
        {"an_hour_ahead", -3600, "just now"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(timeAgo(now.addSecs(-row.secondsAgo), now), QString::fromUtf8(row.expected)) << row.name;
    // A missing time gives an empty text, not "just now", which is kept for times that exist.
    EXPECT_EQ(timeAgo(std::nullopt, now), QString());
    // A time given in another zone is the same instant.
    EXPECT_EQ(timeAgo(now.addSecs(-7200).toOffsetFromUtc(5 * 3600), now), u"2h ago");
}

// An initial is what a reader sees as one character, not one UTF-16 unit. The thumb with its skin
// tone is two code points in four units and stays whole, and "e" with a combining acute is
// capitalised together with its mark. Cutting after one unit would leave half a surrogate pair or
// a bare letter.
TEST(SocialTexts, InitialsTakeTwoWordsAndNeverSplitAnEmojiOrAMarkedLetter)
{
    const struct
    {
        const char *name;
        // Three inputs lead to the same "?": no pen name, an empty one and one of blanks alone.
        std::optional<QString> penName;
        QString expected;
    } rows[] = {
        {"three_words", QStringLiteral("ada byron lovelace"), QStringLiteral("AB")},
        {"one_word_blanks_around", QStringLiteral("  mira  "), QStringLiteral("M")},
        {"missing", std::nullopt, QStringLiteral("?")},
        {"empty", QString(), QStringLiteral("?")},
        {"only_blanks", QStringLiteral(" \t "), QStringLiteral("?")},
        {"unicode_space_between", QStringLiteral("ana\u3000bel"), QStringLiteral("AB")},
        {"no_break_space_between", QStringLiteral("ana\u00A0bel"), QStringLiteral("AB")},
        {"emoji_first", QStringLiteral("\U0001F409 dragon"), QStringLiteral("\U0001F409D")},
        {"emoji_with_modifier", QStringLiteral("\U0001F44D\U0001F3FD Thumbs"), QStringLiteral("\U0001F44D\U0001F3FDT")},
        {"surrogate_letter", QStringLiteral("\U0001D4D0lpha beta"), QStringLiteral("\U0001D4D0B")},
        {"combining_mark", QStringLiteral("e\u0301lan vital"), QStringLiteral("E\u0301V")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(avatarInitials(row.penName), row.expected) << row.name;
}

// Each "#" is dropped wherever it stands, even inside a word, letters become lower case, and
// pieces left empty vanish. So "#Fantasy, world building,,writing-tips" gives four tags: the space
// splits the phrase, and the double comma adds nothing.
TEST(SocialTexts, TagsSplitAtCommasAndAnyWhiteSpaceAndStayWithinTheirLimits)
{
    const struct
    {
        const char *name;
        QString text;
        QStringList tags;
        // The limits are ten tags and 32 characters a tag, both inclusive. Going over only clears
        // this flag: the eleven tags and the tag of 33 still come back in full, neither dropped
        // nor shortened.
        bool withinLimits;
    } rows[] = {
        {"hash_capitals_phrase_empty_piece", QStringLiteral("#Fantasy, world building,,writing-tips"),
         {QStringLiteral("fantasy"), QStringLiteral("world"), QStringLiteral("building"), QStringLiteral("writing-tips")}, true},
        {"hash_inside_word", QStringLiteral("c#sharp"), {QStringLiteral("csharp")}, true},
        {"only_hashes_and_commas", QStringLiteral(" # , ## "), {}, true},
        {"empty", QString(), {}, true},
        {"repeats_kept", QStringLiteral("a a"), {QStringLiteral("a"), QStringLiteral("a")}, true},
        {"ideographic_space", QStringLiteral("ink\u3000paper"), {QStringLiteral("ink"), QStringLiteral("paper")}, true},
        {"no_break_space", QStringLiteral("ink\u00A0paper"), {QStringLiteral("ink"), QStringLiteral("paper")}, true},
        {"line_separator", QStringLiteral("ink\u2028paper"), {QStringLiteral("ink"), QStringLiteral("paper")}, true},
        {"ten_tags", QStringLiteral("a b c d e f g h i j"),
         QStringLiteral("a b c d e f g h i j").split(u' '), true},
        {"eleven_tags", QStringLiteral("a b c d e f g h i j k"), QStringLiteral("a b c d e f g h i j k").split(u' '), false},
        {"tag_of_32", QString(32, u'x'), {QString(32, u'x')}, true},
        {"tag_of_33", QString(33, u'x'), {QString(33, u'x')}, false},
    };
    for (const auto &row : rows) {
        const PostTags split = splitPostTags(row.text);
        EXPECT_EQ(split.tags, row.tags) << row.name;
        EXPECT_EQ(split.withinLimits, row.withinLimits) << row.name;
    }
}

TEST(SocialTexts, GenresAreTheFirstThreeDistinctOnesInOrder)
{
    const auto work = [](std::optional<QString> genre) {
        protocol::PublishedWork made;
        made.title = QStringLiteral("t");
        made.genre = std::move(genre);
        return made;
    };
    protocol::RecordList<protocol::PublishedWork> works;
    // Six works, traced: the second "Fantasy" is a repeat and the third work has no genre, so
    // neither takes a place. "fantasy" counts as distinct because case matters here, "Horror"
    // fills the third place, and "Romance" comes too late.
    for (auto genre : {std::optional(QStringLiteral("Fantasy")), std::optional(QStringLiteral("Fantasy")), std::optional<QString>(),
                       std::optional(QStringLiteral("fantasy")), std::optional(QStringLiteral("Horror")),
                       std::optional(QStringLiteral("Romance"))})
        works.push_back(work(genre));
    EXPECT_EQ(uniqueGenres(works), (QStringList{QStringLiteral("Fantasy"), QStringLiteral("fantasy"), QStringLiteral("Horror")}));
    EXPECT_TRUE(uniqueGenres(std::nullopt).isEmpty());
}

TEST(SocialTexts, ABodyIsCutAfter300CharactersWithoutSplittingASurrogatePair)
{
    // Exactly 300 characters pass unchanged; the ellipsis appears only when something was cut and
    // comes on top of the 300.
    EXPECT_EQ(cutBody(QString(300, u'a')), QString(300, u'a'));
    EXPECT_EQ(cutBody(QString(301, u'a')), QString(300, u'a') + QStringLiteral("…"));
    // The emoji takes units 299 and 300, counted from 0, so a cut after 300 units would keep only
    // its first half. The cut moves back by one and leaves 299 letters before the ellipsis.
    const QString emojiAtCut = QString(299, u'a') + QStringLiteral("\U0001F409") + QStringLiteral("tail");
    EXPECT_EQ(cutBody(emojiAtCut), QString(299, u'a') + QStringLiteral("…"));
}

TEST(SocialTexts, OnlyHttpAndHttpsAddressesWithAHostMayBeOpened)
{
    const struct
    {
        const char *text;
        bool opens;
    } rows[] = {
        {"https://ann.example/books", true},
        {"http://ann.example", true},
        {"HTTPS://ANN.EXAMPLE", true},
        {"  https://ann.example  ", true},
        {"javascript:alert(1)", false},
        {"JavaScript://ann.example/%0aalert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:ann@example.org", false},
        {"ftp://ann.example", false},
        {"ann.example", false},
        {"https://", false},
        {"", false},
    };
    // Only whether an address comes back is compared, not its form.
    for (const auto &row : rows)
        EXPECT_EQ(openableWebAddress(QString::fromUtf8(row.text)).has_value(), row.opens) << row.text;
}

} // namespace
} // namespace brevadine::app::testing
