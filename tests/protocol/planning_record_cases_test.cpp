// tests/protocol/planning_record_cases_test.cpp: the checks behind the planning record tables;
// each family's test file instantiates them with its own rows.
#include "tests/protocol/planning_record_cases.h"

#include <algorithm>
#include <cctype>

namespace brevadine::protocol::testing::planning_cases {

// Turns the short tokens of fixture texts into full ids, times and nested records, and runs the
// checks on rows that other test files supply. A row reaches its test through GetParam() and
// carries function pointers, so one test body serves many types. Record rows arrive already
// expanded, while reading and refusal rows are expanded here, inside the test. Round trips are
// compared as text, so key order and number form count as well as values.
std::string expand(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A percent sign at the very end has no token after it and is copied as it stands, which
        // keeps the read of text[++i] below within range.
        if (text[i] != '%' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char token = text[++i];
        // Only lower-case hex letters are ids, which leaves %A and %B free for nested records. The
        // prefix has 35 characters and the token completes it: %7 gives
        // 00000000-0000-4000-8000-000000000007.
        if (std::isxdigit(static_cast<unsigned char>(token)) && !std::isupper(static_cast<unsigned char>(token)))
            out += std::string("00000000-0000-4000-8000-00000000000") + token;
        else if (token == 'T')
            out += "2024-01-02T03:04:05.000Z";
        else if (token == 'U')
            out += "2024-02-03T04:05:06.000Z";
        else if (token == 'P')
            out += expand(kProjectText);
        else if (token == 'B')
            out += common::writeJson(Book{.id = Uuid::parse(QString::fromStdString(expand("%b")))}.toJson());
        else if (token == 'S')
            out += common::writeJson(Scene{.id = Uuid::parse(QString::fromStdString(expand("%c")))}.toJson());
        else if (token == 'A')
            out += common::writeJson(AuthorProfile{.id = Uuid::parse(QString::fromStdString(expand("%a")))}.toJson());
        else if (token == 'M')
            out += common::writeJson(Team{.id = Uuid::parse(QString::fromStdString(expand("%d")))}.toJson());
        else
            ADD_FAILURE() << "unknown fixture token %" << token;
    }
    return out;
}

TEST_P(PlanningRecordShape, MinimalObjectWritesRequiredAndDefaultedKeysInOrder)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().minimal), GetParam().minimalWritten);
}

TEST_P(PlanningRecordShape, FullObjectWritesBackByteForByte)
{
    EXPECT_EQ(GetParam().roundTrip(GetParam().full), GetParam().full);
}

TEST_P(PlanningRecordShape, AbsentOrNullIdIsMadeFreshOnEveryReadOrNeverMade)
{
    Json absent = parse(GetParam().minimal);
    absent.erase("id");
    Json null = parse(GetParam().minimal);
    null["id"] = nullptr;
    for (const Json &input : {absent, null}) {
        const Json first = parse(GetParam().roundTrip(text(input)));
        const Json second = parse(GetParam().roundTrip(text(input)));
        if (!GetParam().makesId) {
            EXPECT_FALSE(first.contains("id"));
            continue;
        }
        const std::string id = first.at("id").get<std::string>();
        EXPECT_NE(id, second.at("id").get<std::string>());
        // Stops the test on a wrong length, since the next checks index into the text. In
        // 00000000-0000-4000-8000-000000000001, position 14 is the 4 and position 19 is the 8.
        ASSERT_EQ(id.size(), 36u);
        EXPECT_EQ(id[14], '4') << "version 4";
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << "RFC 4122 variant: " << id;
    }
}

TEST_P(PlanningRecordShape, RegistryKnowsTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameForType(), QString::fromStdString(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    envelope["data"] = parse(GetParam().minimal);
    EXPECT_TRUE(GetParam().holds(Protocol::standard().deserializeByClassName(envelope)));
}

TEST_P(PlanningReading, WritesBackTheNormalForm)
{
    // A row with no written form of its own must come back exactly as it was read.
    EXPECT_EQ(GetParam().roundTrip(expand(GetParam().input)), expand(GetParam().written.value_or(GetParam().input)));
}

TEST_P(PlanningRefusal, FailsWithItsErrorKind)
{
    expectRefused(GetParam().read, expand(GetParam().json), GetParam().kind);
}

TEST_P(PlanningEnums, EveryNameReadsAsItsValueInOrderAndWritesBack)
{
    const std::vector<std::string> &values = GetParam().values;
    // The position in the row is the expected ordinal, so names must be listed in enumerator
    // order, counting from zero.
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(GetParam().ordinalOf(jsonName(values[i])), int(i)) << values[i];
        EXPECT_EQ(GetParam().roundTrip(jsonName(values[i])), jsonName(values[i]));
        EXPECT_EQ(GetParam().textOf(jsonName(values[i])), QString::fromStdString(GetParam().name + "." + values[i]));
    }
}

TEST_P(PlanningEnums, NamesAreMatchedExactlyAndWithCase)
{
    for (const std::string &value : GetParam().values) {
        std::string capitalised = value;
        // Works only for names that start with a lower-case letter: mindMap becomes MindMap and
        // must be refused, whereas a name already capitalised would be read and fail the test.
        capitalised[0] = char(std::toupper(static_cast<unsigned char>(capitalised[0])));
        try {
            GetParam().ordinalOf(jsonName(capitalised));
            ADD_FAILURE() << capitalised << " was read";
        } catch (const ArgumentError &error) {
            EXPECT_EQ(error.message(), QString::fromStdString("Value \"" + capitalised + "\" cannot be converted to \""
                                                                  + GetParam().name + "\""));
        }
        // plot is already lower case and is skipped; mindMap becomes mindmap and must be refused.
        if (const std::string lowered = lowerCase(value); lowered != value) {
            EXPECT_THROW(GetParam().ordinalOf(jsonName(lowered)), ArgumentError) << lowered;
        }
        EXPECT_THROW(GetParam().ordinalOf(jsonName(" " + value)), ArgumentError);
    }
    EXPECT_THROW(GetParam().ordinalOf(jsonName("")), ArgumentError);
    EXPECT_THROW(GetParam().ordinalOf("0"), TypeError);
}

TEST_P(PlanningEnums, RegistryKnowsTheClassNameBothWays)
{
    EXPECT_EQ(GetParam().classNameForType(), QString::fromStdString(GetParam().name));
    Json envelope = Json::object();
    envelope["className"] = GetParam().name;
    // An enumeration travels in the envelope as a bare name, so the row needs at least one value.
    envelope["data"] = GetParam().values.front();
    EXPECT_TRUE(GetParam().holds(Protocol::standard().deserializeByClassName(envelope)));
}

} // namespace brevadine::protocol::testing::planning_cases
