// tests/protocol/timestamp_test.cpp: reading, writing and converting protocol timestamps.
#include "protocol/values/timestamp.h"

#include "protocol/errors.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace brevadine::protocol {
namespace {

// The limit is 100,000,000 days on either side of the epoch, 8.64e15 milliseconds. Times 1000 that
// is 8.64e18, which still fits below the qint64 maximum of about 9.22e18.
constexpr qint64 kMaxMicroseconds = Timestamp::kMaxMilliseconds * 1000;

// Usable in constant expressions, ordered by instant.
static_assert(Timestamp::fromMicrosecondsSinceEpoch(-1) < Timestamp());
// Like the assertion above, this breaks the build and not a test run if the factory or the getter
// stops being constexpr.
static_assert(Timestamp::fromMicrosecondsSinceEpoch(7).microsecondsSinceEpoch() == 7);

// Works for any case struct with a name member. GoogleTest accepts only letters, digits and
// underscores in these names, and they must be unique within one instantiation.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case> &info)
{
    return info.param.name;
}

// Shared by the tests with a zone in the text and by those that read local time; only the fixture
// differs.
struct ParseCase
{
    const char *name;
    const char *text;
    // Always the UTC wire form, whatever zone the text was written in.
    const char *expected;
};

// Goes through both parse and toIsoString, so a wrong result can come from either; the format
// table below tests writing alone. A refused text leaves as an exception and fails the calling
// test. The std::string result makes EXPECT_EQ compare contents with a const char*, not addresses.
std::string isoOf(const char *text)
{
    return Timestamp::parse(QString::fromUtf8(text)).toIsoString().toStdString();
}

// Texts with a zone, so the result does not depend on the machine's time zone.
class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheInstant)
{
    EXPECT_EQ(isoOf(GetParam().text), GetParam().expected);
}

// The offset is subtracted to reach UTC: 03:04:05+02:30 becomes 00:34:05, and 22:00 at -05:00
// becomes 03:00 on the next day. Fraction digits after the sixth are cut, not rounded, so
// .1234569999 gives .123456. Hour 24 means the start of the next day, which can be a leap day. The
// range is checked on the UTC instant: 02:00+02:00 on the last day is exactly the latest one.
INSTANTIATE_TEST_SUITE_P(Timestamp, ParseTest, ::testing::Values(
    ParseCase{"Extended", "2024-01-02T03:04:05Z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"LowerCaseZ", "2024-01-02T03:04:05z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"SpaceBeforeZ", "2024-01-02T03:04:05 Z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"SpaceBeforeTime", "2024-01-02 03:04:05Z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"Basic", "20240102T030405Z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"OneDateDashLeftOut", "2024-0102T03:04:05Z", "2024-01-02T03:04:05.000Z"},
    ParseCase{"HoursOnly", "2024-01-02T03Z", "2024-01-02T03:00:00.000Z"},
    ParseCase{"HoursAndMinutes", "2024-01-02T03:04Z", "2024-01-02T03:04:00.000Z"},
    ParseCase{"CompactHoursAndMinutes", "2024-01-02T1230Z", "2024-01-02T12:30:00.000Z"},
    ParseCase{"OneTimeColonLeftOut", "2024-01-02T12:3045Z", "2024-01-02T12:30:45.000Z"},
    ParseCase{"ShortFractionPadded", "2024-01-02T03:04:05.5Z", "2024-01-02T03:04:05.500Z"},
    ParseCase{"CommaFraction", "2024-01-02T03:04:05,123Z", "2024-01-02T03:04:05.123Z"},
    ParseCase{"Microseconds", "2024-01-02T03:04:05.123456Z", "2024-01-02T03:04:05.123456Z"},
    ParseCase{"OnlyMicroseconds", "2024-01-02T03:04:05.000001Z", "2024-01-02T03:04:05.000001Z"},
    ParseCase{"LongFractionTruncated", "2024-01-02T03:04:05.1234569999Z",
              "2024-01-02T03:04:05.123456Z"},
    ParseCase{"OffsetHours", "2024-01-02T03:04:05+02", "2024-01-02T01:04:05.000Z"},
    ParseCase{"OffsetCompact", "2024-01-02T03:04:05+0230", "2024-01-02T00:34:05.000Z"},
    ParseCase{"OffsetExtended", "2024-01-02T03:04:05+02:30", "2024-01-02T00:34:05.000Z"},
    ParseCase{"SpaceBeforeOffset", "2024-01-02T03:04:05 +02:30", "2024-01-02T00:34:05.000Z"},
    ParseCase{"NegativeOffsetIntoNextDay", "2024-12-31T22:00:00-05:00", "2025-01-01T03:00:00.000Z"},
    ParseCase{"OffsetIntoPreviousYear", "2024-01-01T00:30+01", "2023-12-31T23:30:00.000Z"},
    ParseCase{"OffsetOnHoursOnly", "2024-01-02T03-0130", "2024-01-02T04:30:00.000Z"},
    ParseCase{"EndOfDay", "2024-12-31T24:00Z", "2025-01-01T00:00:00.000Z"},
    ParseCase{"EndOfDayHoursOnly", "2023-02-28T24Z", "2023-03-01T00:00:00.000Z"},
    ParseCase{"EndOfDayIntoLeapDay", "2024-02-28T24:00:00.000000Z", "2024-02-29T00:00:00.000Z"},
    ParseCase{"EndOfDayAsWritten", "2024-12-31T24:00:00.000Z", "2025-01-01T00:00:00.000Z"},
    ParseCase{"LeapDay", "2024-02-29T00:00Z", "2024-02-29T00:00:00.000Z"},
    ParseCase{"LeapDayOfCentury", "2000-02-29T00:00Z", "2000-02-29T00:00:00.000Z"},
    ParseCase{"PlusYear", "+2024-01-02T00:00Z", "2024-01-02T00:00:00.000Z"},
    ParseCase{"YearZero", "0000-02-29T00:00Z", "0000-02-29T00:00:00.000Z"},
    ParseCase{"NegativeYear", "-0001-12-31T23:59:59.999999Z", "-0001-12-31T23:59:59.999999Z"},
    ParseCase{"FiveDigitYear", "10000-01-01T00:00Z", "+010000-01-01T00:00:00.000Z"},
    ParseCase{"SixDigitYear", "+010000-01-01T00:00Z", "+010000-01-01T00:00:00.000Z"},
    ParseCase{"BasicSixDigitYear", "+0100000102T00Z", "+010000-01-02T00:00:00.000Z"},
    ParseCase{"Latest", "+275760-09-13T00:00:00Z", "+275760-09-13T00:00:00.000Z"},
    ParseCase{"Earliest", "-271821-04-20T00:00:00Z", "-271821-04-20T00:00:00.000Z"},
    ParseCase{"InRangeOnlyAfterOffset", "+275760-09-13T02:00+02:00", "+275760-09-13T00:00:00.000Z"}),
    caseName<ParseCase>);

struct RefusedCase
{
    const char *name;
    const char *text;
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// The message must contain the refused text unchanged, so that whoever reads the error can find
// the bad value.
TEST_P(RefusedTest, ThrowsFormatErrorNamingTheText)
{
    const QString text = QString::fromUtf8(GetParam().text);
    try {
        Timestamp::parse(text);
        // Reached only when parse returned normally. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure of the row.
        FAIL() << "accepted " << GetParam().text;
    } catch (const FormatError &error) {
        EXPECT_TRUE(error.message().contains(text)) << error.what();
    }
}

// Some rows are near misses of accepted texts. Hour 24 is valid only with zero minutes, seconds
// and fraction. 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has
// one. Second 60 is refused, so leap seconds cannot be read. A zone needs a time before it.
// +275760-09-13T00:00-00:01 looks in range, but its UTC instant is 00:01, one minute past the
// latest.
INSTANTIATE_TEST_SUITE_P(Timestamp, RefusedTest, ::testing::Values(
    RefusedCase{"Empty", ""},
    RefusedCase{"NotADate", "yesterday"},
    RefusedCase{"TrailingGarbage", "2024-01-02T03:04:05Zjunk"},
    RefusedCase{"TrailingSpace", "2024-01-02T03:04:05Z "},
    RefusedCase{"TrailingNewline", "2024-01-02\n"},
    RefusedCase{"LeadingSpace", " 2024-01-02"},
    RefusedCase{"ThreeDigitYear", "202-01-02"},
    RefusedCase{"SevenDigitYear", "+2024000-01-02"},
    RefusedCase{"OneDigitMonth", "2024-1-02"},
    RefusedCase{"MonthZero", "2024-00-02"},
    RefusedCase{"MonthThirteen", "2024-13-02"},
    RefusedCase{"DayZero", "2024-01-00"},
    RefusedCase{"ThirtyFirstOfApril", "2024-04-31"},
    RefusedCase{"LeapDayOfCommonYear", "2023-02-29"},
    RefusedCase{"LeapDayOfCentury", "1900-02-29"},
    RefusedCase{"TWithoutTime", "2024-01-02T"},
    RefusedCase{"LowerCaseT", "2024-01-02t03:04Z"},
    RefusedCase{"OneDigitHour", "2024-01-02T3:04Z"},
    RefusedCase{"Hour25", "2024-01-02T25:00Z"},
    RefusedCase{"EndOfDayWithMinutes", "2024-01-02T24:01Z"},
    RefusedCase{"EndOfDayWithSeconds", "2024-01-02T24:00:01Z"},
    RefusedCase{"EndOfDayWithFraction", "2024-01-02T24:00:00.001Z"},
    RefusedCase{"Minute60", "2024-01-02T03:60Z"},
    RefusedCase{"Second60", "2024-01-02T03:04:60Z"},
    RefusedCase{"FractionWithoutDigits", "2024-01-02T03:04:05.Z"},
    RefusedCase{"FractionWithoutSeconds", "2024-01-02T03:04.5Z"},
    RefusedCase{"DanglingColon", "2024-01-02T03:Z"},
    RefusedCase{"ZoneWithoutTime", "2024-01-02Z"},
    RefusedCase{"OneDigitOffset", "2024-01-02T03:04+2"},
    RefusedCase{"DanglingOffsetColon", "2024-01-02T03:04+02:"},
    RefusedCase{"OffsetHours24", "2024-01-02T03:04+24:00"},
    RefusedCase{"OffsetMinutes60", "2024-01-02T03:04+02:60"},
    RefusedCase{"FullWidthDigits", "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-02"},
    RefusedCase{"FullWidthDigitAsWritten", "2024-01-02T03:04:05.12\xef\xbc\x93Z"},
    RefusedCase{"MonthThirteenAsWritten", "2024-13-02T03:04:05.123Z"},
    RefusedCase{"ThirtiethOfFebruaryAsWritten", "2024-02-30T03:04:05.123456Z"},
    RefusedCase{"Second60AsWritten", "2024-01-02T03:04:60.123Z"},
    RefusedCase{"Hour25AsWritten", "2024-01-02T25:04:05.123Z"},
    RefusedCase{"MicrosecondAfterLatest", "+275760-09-13T00:00:00.000001Z"},
    RefusedCase{"MillisecondBeforeEarliest", "-271821-04-19T23:59:59.999Z"},
    RefusedCase{"OutOfRangeOnlyAfterOffset", "+275760-09-13T00:00-00:01"},
    RefusedCase{"LargestYear", "+999999-12-31T23:59:59.999999Z"},
    RefusedCase{"SmallestYear", "-999999-01-01T00:00Z"}),
    caseName<RefusedCase>);

struct FormatCase
{
    const char *name;
    // Counted from the epoch, negative before 1970. It may lie outside the range that parse
    // accepts.
    qint64 microseconds;
    const char *expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

// Starts from a number and not from a text, so writing is tested without the parser.
TEST_P(FormatTest, WritesTheWireForm)
{
    const Timestamp timestamp = Timestamp::fromMicrosecondsSinceEpoch(GetParam().microseconds);
    EXPECT_EQ(timestamp.toIsoString().toStdString(), GetParam().expected);
}

// The fraction has three digits when the microseconds are whole milliseconds and six otherwise:
// -1000 ends in .999, -1 in .999999. Years from -9999 to 9999 have four digits, and years beyond
// them get a sign and six. The last two rows show that fromMicrosecondsSinceEpoch takes any qint64
// and that writing does not overflow at its ends, although parse would refuse both texts.
INSTANTIATE_TEST_SUITE_P(Timestamp, FormatTest, ::testing::Values(
    FormatCase{"Epoch", 0, "1970-01-01T00:00:00.000Z"},
    FormatCase{"OneMicrosecond", 1, "1970-01-01T00:00:00.000001Z"},
    FormatCase{"MinusOneMicrosecond", -1, "1969-12-31T23:59:59.999999Z"},
    FormatCase{"MinusOneMillisecond", -1000, "1969-12-31T23:59:59.999Z"},
    FormatCase{"MicrosecondsWithMilliseconds", 1'700'000'000'123'456, "2023-11-14T22:13:20.123456Z"},
    FormatCase{"MicrosecondsWithoutMilliseconds", 1'700'000'000'000'010, "2023-11-14T22:13:20.000010Z"},
    FormatCase{"LeapDay", 1'709'164'800'000'000, "2024-02-29T00:00:00.000Z"},
    FormatCase{"YearMinusOne", -62'198'755'200'000'000, "-0001-01-01T00:00:00.000Z"},
    FormatCase{"YearMinus9999", -377'705'116'800'000'000, "-9999-01-01T00:00:00.000Z"},
    FormatCase{"YearMinus10000", -377'705'116'800'001'000, "-010000-12-31T23:59:59.999Z"},
    FormatCase{"Year9999", 253'402'300'799'999'000, "9999-12-31T23:59:59.999Z"},
    FormatCase{"Year10000", 253'402'300'800'000'000, "+010000-01-01T00:00:00.000Z"},
    FormatCase{"Latest", kMaxMicroseconds, "+275760-09-13T00:00:00.000Z"},
    FormatCase{"Earliest", -kMaxMicroseconds, "-271821-04-20T00:00:00.000Z"},
    FormatCase{"LargestQint64", std::numeric_limits<qint64>::max(), "+294247-01-10T04:00:54.775807Z"},
    FormatCase{"SmallestQint64", std::numeric_limits<qint64>::min(), "-290308-12-21T19:59:05.224192Z"}),
    caseName<FormatCase>);

TEST(TimestampTest, RoundTripsThroughTheWireForm)
{
    // The values are both ends of the range, the microsecond before the epoch, the one before year
    // -1 begins and the one after year 10000 begins, where the sign or the width of the year
    // changes. The casts give all elements one type, which a braced list in a range-for needs.
    for (qint64 us : {-kMaxMicroseconds, kMaxMicroseconds, qint64(-1), qint64(-62'198'755'200'000'001),
                      qint64(253'402'300'800'000'001)}) {
        const Timestamp timestamp = Timestamp::fromMicrosecondsSinceEpoch(us);
        EXPECT_EQ(Timestamp::parse(timestamp.toIsoString()), timestamp) << us;
    }
}

// Integer division in C++ rounds towards zero, which would turn -1 into 0 and -1001 into -1. The
// expected -1 and -2 need rounding down, so that instants before 1970 keep their order and never
// move to a later millisecond.
TEST(TimestampTest, MillisecondsRoundTowardsThePast)
{
    EXPECT_EQ(Timestamp::fromMicrosecondsSinceEpoch(1999).millisecondsSinceEpoch(), 1);
    EXPECT_EQ(Timestamp::fromMicrosecondsSinceEpoch(-1).millisecondsSinceEpoch(), -1);
    EXPECT_EQ(Timestamp::fromMicrosecondsSinceEpoch(-1000).millisecondsSinceEpoch(), -1);
    EXPECT_EQ(Timestamp::fromMicrosecondsSinceEpoch(-1001).millisecondsSinceEpoch(), -2);
}

TEST(TimestampTest, MillisecondsBeyondTheRangeAreRefused)
{
    constexpr qint64 max = Timestamp::kMaxMilliseconds;
    // Both ends belong to the range; the first refused value is one millisecond further out.
    EXPECT_EQ(Timestamp::fromMillisecondsSinceEpoch(max).microsecondsSinceEpoch(), kMaxMicroseconds);
    EXPECT_EQ(Timestamp::fromMillisecondsSinceEpoch(-max).microsecondsSinceEpoch(), -kMaxMicroseconds);
    // The error is a RangeError here, while parse reports a text beyond the same limit as a
    // FormatError.
    EXPECT_THROW(Timestamp::fromMillisecondsSinceEpoch(max + 1), RangeError);
    EXPECT_THROW(Timestamp::fromMillisecondsSinceEpoch(-max - 1), RangeError);
}

TEST(TimestampTest, ConvertsToAndFromQDateTime)
{
    // The fixed offset is given in seconds, two hours east, so 03:04:05.678 there is 01:04:05.678
    // in UTC.
    const QDateTime withOffset(QDate(2024, 1, 2), QTime(3, 4, 5, 678), QTimeZone(2 * 3600));
    EXPECT_EQ(Timestamp::fromDateTime(withOffset).toIsoString(), u"2024-01-02T01:04:05.678Z");

    // QDateTime holds whole milliseconds, so one microsecond before the epoch has to round down to
    // -1. Rounding towards zero would give the epoch itself.
    const QDateTime beforeEpoch = Timestamp::fromMicrosecondsSinceEpoch(-1).toDateTime();
    EXPECT_EQ(beforeEpoch.timeSpec(), Qt::UTC);
    EXPECT_EQ(beforeEpoch.toMSecsSinceEpoch(), -1);

    // A default-constructed QDateTime is invalid and names no instant.
    EXPECT_THROW(Timestamp::fromDateTime(QDateTime()), ArgumentError);
}

TEST(TimestampTest, NowReadsTheSystemClockInMicroseconds)
{
    using namespace std::chrono;
    // The system clock may tick in finer steps than microseconds. Rounding these readings down
    // puts them in the same unit as now(), so the two comparisons below can be inclusive.
    const auto clock = [] { return floor<microseconds>(system_clock::now().time_since_epoch()).count(); };
    const qint64 before = clock();
    const qint64 now = Timestamp::now().microsecondsSinceEpoch();
    const qint64 after = clock();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// Texts without a zone are local times; pin the local zone to UTC+2 without daylight saving.
template <typename Base>
class InFixedZone : public Base
{
protected:
    // The environment belongs to the whole process, so the old value is saved before it is
    // replaced. In POSIX zone strings the sign is reversed: XYZ-2 lies two hours ahead of UTC. The
    // C library picks up the change through tzset.
    void SetUp() override
    {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after setenv.
        if (const char *tz = std::getenv("TZ"))
            m_previousTz = tz;
        setenv("TZ", "XYZ-2", 1);
        tzset();
    }

    // GoogleTest also runs this after a failed assertion, so a failing test does not leave its
    // zone to the next one.
    void TearDown() override
    {
        // An unset TZ and an empty one mean different things, so a variable that was not there
        // before is removed, not set to an empty text.
        if (m_previousTz)
            setenv("TZ", m_previousTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> m_previousTz;
};

using LocalParseTest = InFixedZone<::testing::TestWithParam<ParseCase>>;
using LocalTimeTest = InFixedZone<::testing::Test>;

TEST_P(LocalParseTest, ReadsTheLocalZone)
{
    EXPECT_EQ(isoOf(GetParam().text), GetParam().expected);
}

// Two hours are subtracted each time, so a date alone, which means local midnight, becomes 22:00
// UTC on the day before. 01:00 on 1 March of year -1 goes back to 28 February, as that year is no
// leap year. The last row reads 02:00 local time as exactly the latest instant.
INSTANTIATE_TEST_SUITE_P(Timestamp, LocalParseTest, ::testing::Values(
    ParseCase{"DateAndTime", "2024-01-02T03:04:05", "2024-01-02T01:04:05.000Z"},
    ParseCase{"DateOnly", "2024-01-02", "2024-01-01T22:00:00.000Z"},
    ParseCase{"BasicDateOnly", "20240102", "2024-01-01T22:00:00.000Z"},
    ParseCase{"SpaceBeforeTime", "2024-01-02 03:04", "2024-01-02T01:04:00.000Z"},
    ParseCase{"Microseconds", "2024-01-02T03:04:05.123456", "2024-01-02T01:04:05.123456Z"},
    ParseCase{"EndOfDay", "2024-01-02T24:00", "2024-01-02T22:00:00.000Z"},
    ParseCase{"NegativeYear", "-0001-03-01T01:00", "-0001-02-28T23:00:00.000Z"},
    ParseCase{"FarYear", "+100000-01-01T00:00", "+099999-12-31T22:00:00.000Z"},
    ParseCase{"InRangeOnlyAfterOffset", "+275760-09-13T02:00", "+275760-09-13T00:00:00.000Z"}),
    caseName<ParseCase>);

TEST_F(LocalTimeTest, RangeIsCheckedAfterTheOffset)
{
    // 02:00 local time on this day is the latest instant, so one millisecond more is refused. The
    // next two lines do the same at the other end, where 02:00 is accepted and 01:59:59.999 is one
    // millisecond too early.
    EXPECT_THROW(Timestamp::parse(u"+275760-09-13T02:00:00.001"), FormatError);
    EXPECT_THROW(Timestamp::parse(u"-271821-04-20T01:59:59.999"), FormatError);
    EXPECT_EQ(Timestamp::parse(u"-271821-04-20T02:00").microsecondsSinceEpoch(), -kMaxMicroseconds);
}

TEST_F(LocalTimeTest, FollowsDaylightSaving)
{
    // Central European rules; TearDown puts the previous zone back.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    // SetUp has already called tzset for the fixed zone. Without a second call the C library could
    // go on using UTC+2.
    tzset();
    // One hour is subtracted in January and two in July, so the offset has to be looked up for the
    // date that was read, not for today.
    EXPECT_EQ(isoOf("2024-01-15T12:00"), "2024-01-15T11:00:00.000Z");
    EXPECT_EQ(isoOf("2024-07-15T12:00"), "2024-07-15T10:00:00.000Z");
    // 02:30 on 31 March is skipped by the clocks; it reads as winter time.
    EXPECT_EQ(isoOf("2024-03-31T02:30:00.000250"), "2024-03-31T01:30:00.000250Z");
}

} // namespace
} // namespace brevadine::protocol
