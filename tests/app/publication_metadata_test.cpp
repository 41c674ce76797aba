// tests/app/publication_metadata_test.cpp: the checks of the publication settings: calendar
// dates, ISBN-10 and ISBN-13 check digits, language tags and the optional-text rule.
#include "app/fixed_layout/publication_metadata.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace brevadine::app {
namespace {

// ---- dates

struct PublicationDateCase
{
    // A row describes one of three outcomes: a day, no date at all, or a refusal. The last two
    // both leave the day empty, so the message has to be looked at first.
    const char *name;
    QString text;
    std::optional<QDate> day;   // none: no date (empty) or refused, see `message`
    const char *message;        // the refusal's text; nullptr when accepted
};

class PublicationDate : public ::testing::TestWithParam<PublicationDateCase> {};

TEST_P(PublicationDate, ParsesRealDaysAtUtcMidnightAndNamesWhatIsWrong)
{
    const PublicationDateCase &row = GetParam();
    if (row.message) {
        // Caught by hand because the wording matters as well as the type: the text tells the user
        // whether the form or the day itself was wrong.
        try {
            (void)parseFixedLayoutPublicationDate(row.text);
            FAIL() << "accepted " << row.text.toStdString();
        } catch (const FixedLayoutFormatError &error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        return;
    }
    const std::optional<protocol::Timestamp> parsed = parseFixedLayoutPublicationDate(row.text);
    if (!row.day) {
        EXPECT_FALSE(parsed.has_value());
        return;
    }
    ASSERT_TRUE(parsed.has_value());
    // Both sides are compared as instants. A parser that took midnight in the machine's local zone
    // would fail wherever that zone is not at UTC.
    EXPECT_EQ(parsed->toDateTime(), QDateTime(*row.day, QTime(0, 0), QTimeZone::utc()));
}

// The form is judged apart from the calendar: 2024-2-9 names a real day but is refused for its
// form, while 2023-02-29 has the right form and is refused as a day, 2023 being no leap year.
// Blanks around the text are ignored, and text of nothing but blanks means that no date was given,
// which is not an error.
INSTANTIATE_TEST_SUITE_P(Texts, PublicationDate, ::testing::Values(
    PublicationDateCase{"leap_day", "2024-02-29", QDate(2024, 2, 29), nullptr},
    PublicationDateCase{"blanks_around", "  2025-11-03 \t", QDate(2025, 11, 3), nullptr},
    PublicationDateCase{"empty", "", std::nullopt, nullptr},
    PublicationDateCase{"only_blanks", "   ", std::nullopt, nullptr},
    PublicationDateCase{"common_year_leap_day", "2023-02-29", std::nullopt, "Enter a real calendar date."},
    PublicationDateCase{"thirty_first_april", "2024-04-31", std::nullopt, "Enter a real calendar date."},
    PublicationDateCase{"month_zero", "2024-00-10", std::nullopt, "Enter a real calendar date."},
    PublicationDateCase{"month_thirteen", "2024-13-01", std::nullopt, "Enter a real calendar date."},
    PublicationDateCase{"day_zero", "2024-05-00", std::nullopt, "Enter a real calendar date."},
    PublicationDateCase{"single_digits", "2024-2-9", std::nullopt, "Use YYYY-MM-DD."},
    PublicationDateCase{"day_first", "29/02/2024", std::nullopt, "Use YYYY-MM-DD."},
    PublicationDateCase{"with_time", "2024-02-29T10:00", std::nullopt, "Use YYYY-MM-DD."},
    // Arabic-Indic digits look like a date but are no ASCII digits.
    PublicationDateCase{"other_script_digits", QString::fromUtf8("٢٠٢٤-٠٢-٢٩"), std::nullopt, "Use YYYY-MM-DD."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PublicationDateText, ShowsTheUtcDayOfAStoredInstantAndComesBackAsItsMidnight)
{
    // 23:30 at UTC-5 is already the next day in UTC.
    const QDateTime evening(QDate(2024, 3, 9), QTime(23, 30), QTimeZone(-5 * 3600));
    // Five hours added to 23:30 on the 9th give 04:30 on the 10th, so the day shown is the UTC one
    // and not the day on the writer's clock.
    const QString shown = fixedLayoutDateText(protocol::Timestamp::fromDateTime(evening));
    EXPECT_EQ(shown, QStringLiteral("2024-03-10"));
    // The time of day is lost on the way through the text: 04:30 comes back as 00:00 of the same
    // UTC day.
    EXPECT_EQ(parseFixedLayoutPublicationDate(shown)->toDateTime(), QDateTime(QDate(2024, 3, 10), QTime(0, 0), QTimeZone::utc()));
    // Years below 1000 are padded to four digits, which the YYYY-MM-DD form requires.
    EXPECT_EQ(fixedLayoutDateText(protocol::Timestamp::fromDateTime(QDateTime(QDate(812, 1, 5), QTime(0, 0), QTimeZone::utc()))),
              QStringLiteral("0812-01-05"));
}

// ---- ISBN

struct IsbnCase
{
    // An empty expectation has two meanings, which the refused flag separates: accepted as no ISBN
    // at all, or turned down with an error.
    const char *name;
    std::optional<QString> text;
    std::optional<QString> expected;   // when accepted
    bool refused;
};

class IsbnNormalising : public ::testing::TestWithParam<IsbnCase> {};

TEST_P(IsbnNormalising, KeepsOnlyValidCheckDigitsInCompactForm)
{
    const IsbnCase &row = GetParam();
    if (row.refused) {
        try {
            (void)normalizeFixedLayoutIsbn(row.text);
            // The text may be absent, so the failure message falls back to an empty string and
            // does not dereference nothing.
            FAIL() << "accepted " << row.text.value_or(QString()).toStdString();
        } catch (const FixedLayoutFormatError &error) {
            EXPECT_STREQ(error.what(), "Enter a valid ISBN-10 or ISBN-13.");
        }
        return;
    }
    EXPECT_EQ(normalizeFixedLayoutIsbn(row.text), row.expected);
}

// For 9780306406157 the weights 1 and 3 alternate: the first twelve digits sum to 93, and the
// check digit 7 brings this to 100, a multiple of 10. For 0306406152 the weights fall from 10 to 1
// and the sum is 132, which is 12 times 11; ending in 3 gives 133 and is refused. An x stands for
// ten and is allowed only as the last character of an ISBN-10, where it comes back in upper case.
INSTANTIATE_TEST_SUITE_P(Texts, IsbnNormalising, ::testing::Values(
    IsbnCase{"isbn13_hyphens", "978-0-306-40615-7", "9780306406157", false},
    IsbnCase{"isbn13_spaces", " 978 0 306 40615 7 ", "9780306406157", false},
    IsbnCase{"isbn10_lower_x", "0-8044-2957-x", "080442957X", false},
    IsbnCase{"isbn10_digits", "0306406152", "0306406152", false},
    IsbnCase{"none", std::nullopt, std::nullopt, false},
    IsbnCase{"blanks", "   ", std::nullopt, false},
    IsbnCase{"isbn13_wrong_check", "978-0-306-40615-8", std::nullopt, true},
    IsbnCase{"isbn10_wrong_check", "0-306-40615-3", std::nullopt, true},
    IsbnCase{"twelve_digits", "978030640615", std::nullopt, true},
    IsbnCase{"x_not_last", "080442X957", std::nullopt, true},
    IsbnCase{"x_in_thirteen", "978030640615X", std::nullopt, true},
    IsbnCase{"letters", "ISBN 9780306406157", std::nullopt, true},
    IsbnCase{"other_script_digits", QString::fromUtf8("٠٣٠٦٤٠٦١٥٢"), std::nullopt, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IsbnCheckDigits, WeighTheCharactersAsTheStandardsSay)
{
    // Every digit changed in one place breaks the check; the weights are what catch it.
    const QString isbn13 = QStringLiteral("9780306406157");
    const QString isbn10 = QStringLiteral("0306406152");
    EXPECT_TRUE(isValidIsbn13(isbn13));
    EXPECT_TRUE(isValidIsbn10(isbn10));
    for (int i = 0; i < isbn13.size(); ++i) {
        QString changed = isbn13;
        // Raises one digit by one, with 9 turning into 0. The weighted sum then moves by 1 or 3,
        // or down by 9 or 27, and none of these is a multiple of 10, so each change must be
        // noticed.
        changed[i] = QChar('0' + (isbn13.at(i).unicode() - '0' + 1) % 10);
        EXPECT_FALSE(isValidIsbn13(changed)) << changed.toStdString();
    }
    for (int i = 0; i < isbn10.size(); ++i) {
        QString changed = isbn10;
        // The same change under weights from 10 down to 1. Since 11 is prime, neither 1 nor 9
        // times such a weight can be a multiple of 11.
        changed[i] = QChar('0' + (isbn10.at(i).unicode() - '0' + 1) % 10);
        EXPECT_FALSE(isValidIsbn10(changed)) << changed.toStdString();
    }
    // Two neighbours swapped: ISBN-10's weights catch every such swap.
    EXPECT_FALSE(isValidIsbn10(QStringLiteral("3006406152")));
    // The first nine digits sum to 210, and the X adds its ten to make 220, which is 20 times 11.
    EXPECT_TRUE(isValidIsbn10(QStringLiteral("123456789X")));
}

// ---- language tags

struct LanguageCase
{
    // A row pairs a text with a plain yes or no, as this check answers with a bool and gives no
    // reason for a refusal.
    const char *name;
    QString text;
    bool valid;
};

class LanguageTag : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTag, AcceptsTheBcp47Shape) { EXPECT_EQ(isValidFixedLayoutLanguage(GetParam().text), GetParam().valid); }

// Only the shape is tested, so a made-up word of eight letters passes. The first part must be
// letters, from two to eight of them; later parts may hold digits, as in es-419, but may be
// neither empty nor nine characters long. Blanks are forgiven around the tag but not inside it.
INSTANTIATE_TEST_SUITE_P(Texts, LanguageTag, ::testing::Values(
    LanguageCase{"two_letters", "en", true},
    LanguageCase{"region", "en-US", true},
    LanguageCase{"script_and_region", "zh-Hant-TW", true},
    LanguageCase{"numeric_region", "es-419", true},
    LanguageCase{"eight_letters", "abcdefgh", true},
    LanguageCase{"blanks_around", "  fr-CA ", true},
    LanguageCase{"one_letter", "e", false},
    LanguageCase{"underscore", "en_US", false},
    LanguageCase{"nine_letters", "abcdefghi", false},
    LanguageCase{"empty", "", false},
    LanguageCase{"trailing_hyphen", "en-", false},
    LanguageCase{"double_hyphen", "en--US", false},
    LanguageCase{"subtag_of_nine", "en-abcdefghi", false},
    LanguageCase{"digit_first", "1en", false},
    LanguageCase{"inner_blank", "en US", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- optional text

TEST(PublicationOptionalText, TrimsAndTakesBlanksForNothing)
{
    // An absent text and one made only of blanks give the same result, so callers have a single
    // empty case to handle and never store an empty string.
    EXPECT_EQ(normalizeFixedLayoutOptionalText(std::nullopt), std::nullopt);
    EXPECT_EQ(normalizeFixedLayoutOptionalText(QStringLiteral(" \t ")), std::nullopt);
    EXPECT_EQ(normalizeFixedLayoutOptionalText(QStringLiteral("  Moon Press ")), QStringLiteral("Moon Press"));
}

} // namespace
} // namespace brevadine::app
