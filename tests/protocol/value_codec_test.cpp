// tests/protocol/value_codec_test.cpp: every value type a record field can hold, read and written back.
#include "tests/protocol/record_test_support.h"
#include "tests/protocol/test_records.h"

#include <cmath>
#include <compare>
#include <functional>
#include <limits>
#include <vector>

namespace brevadine::protocol::testing {
namespace {

// Each failing kind is paired with one exception class in the switch of the table test. That
// switch has no default branch, so a new value without its own case would let rows pass with
// nothing checked.
enum class Fails { No, Type, Format, Argument, Range, TypeNotFound };

// One row of the table. Rows that fail still give a text for written, as the members are filled by
// position, but it is not compared.
struct ValueCase
{
    const char *name;
    std::function<std::string(const Json &)> roundTrip;   // decode as the field's type, write back
    // JSON text, parsed before roundTrip sees it. A string value therefore needs its own quotes
    // inside the literal.
    const char *input;
    const char *written;    // when it does not fail
    Fails fails = Fails::No;
    const char *message = nullptr;   // the exact message, where the wire fixes it
};

// Hides the type T behind one function signature, so a single table can mix integers, ids, lists
// and records. Reading goes through the standard protocol and writing through the codec of the
// same type. An error from either step passes out to the caller.
template<typename T>
std::function<std::string(const Json &)> as()
{
    return [](const Json &json) { return text(Codec<T>::write(Protocol::standard().deserialize<T>(json))); };
}

class ValueCodec : public ::testing::TestWithParam<ValueCase> {};

// A template because a catch clause needs its type at compile time. E is caught before
// std::exception, so the general handler sees just the errors of another kind and reports their
// text.
template<typename E>
void expectFailure(const ValueCase &row)
{
    try {
        row.roundTrip(parse(row.input));
        // ADD_FAILURE records the failure and does not throw, so neither handler below runs.
        ADD_FAILURE() << "no error for " << row.input;
    } catch (const E &error) {
        // Without a message in the row, the kind of error alone decides.
        if (row.message) {
            EXPECT_EQ(error.message().toStdString(), row.message);
        }
    } catch (const std::exception &error) {
        ADD_FAILURE() << "wrong error kind: " << error.what();
    }
}

TEST_P(ValueCodec, ReadsWhatTheWireSendsAndWritesItsOwnForm)
{
    const ValueCase &row = GetParam();
    switch (row.fails) {
    case Fails::No: EXPECT_EQ(row.roundTrip(parse(row.input)), row.written); break;
    case Fails::Type: expectFailure<TypeError>(row); break;
    case Fails::Format: expectFailure<FormatError>(row); break;
    case Fails::Argument: expectFailure<ArgumentError>(row); break;
    case Fails::Range: expectFailure<RangeError>(row); break;
    case Fails::TypeNotFound: expectFailure<TypeNotFoundError>(row); break;
    }
}

// Serves as both input and expected output. The node's parent and children are unset, and since
// unset optionals are left out, the text returns unchanged.
const char *kNode = R"({"__className__":"Node","id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","name":"n"})";

// Integers are strict: 1.0 and 1e3 are refused for qint64, and so is 18446744073709551615, which
// is above 2^63-1. A double accepts 3 and writes 3.0. A bool also accepts 0 and 1 and reports
// anything else as a type not found. Ids are written in lower case; nil and max pass although
// their version digit is no ordinary one. Unknown keys of a pair are dropped. The bytes rows need
// the delimiter j, because their text contains a bracket followed by a quote, which would end a
// plain raw string.
INSTANTIATE_TEST_SUITE_P(Table, ValueCodec, ::testing::Values(
    ValueCase{"string", as<QString>(), R"("caf\u00e9 \"q\"")", R"("café \"q\"")"},
    ValueCase{"string_from_number", as<QString>(), "5", "", Fails::Type},
    ValueCase{"int", as<qint64>(), "-7", "-7"},
    ValueCase{"int_largest", as<qint64>(), "9223372036854775807", "9223372036854775807"},
    ValueCase{"int_colour_stays_positive", as<qint64>(), "4284704497", "4284704497"},
    ValueCase{"int_from_whole_double", as<qint64>(), "1.0", "", Fails::Type},
    ValueCase{"int_from_exponent", as<qint64>(), "1e3", "", Fails::Type},
    ValueCase{"int_beyond_64_bits", as<qint64>(), "18446744073709551615", "", Fails::Type},
    ValueCase{"int_from_text", as<qint64>(), R"("5")", "", Fails::Type},
    ValueCase{"double_from_int", as<double>(), "3", "3.0"},
    ValueCase{"double_fraction", as<double>(), "2.5", "2.5"},
    ValueCase{"double_tiny", as<double>(), "0.0000001", "1e-7"},
    ValueCase{"double_huge", as<double>(), "1e21", "1e+21"},
    ValueCase{"double_from_text", as<double>(), R"("2")", "", Fails::Type},
    ValueCase{"bool_true", as<bool>(), "true", "true"},
    ValueCase{"bool_from_one", as<bool>(), "1", "true"},
    ValueCase{"bool_from_zero", as<bool>(), "0", "false"},
    ValueCase{"bool_from_two", as<bool>(), "2", "", Fails::TypeNotFound, "Expected int to be 0 or 1, but got 2"},
    ValueCase{"bool_from_minus_one", as<bool>(), "-1", "", Fails::TypeNotFound, "Expected int to be 0 or 1, but got -1"},
    ValueCase{"bool_from_text", as<bool>(), R"("true")", "", Fails::TypeNotFound, "No deserialization found for type String"},
    ValueCase{"bool_from_null", as<bool>(), "null", "", Fails::TypeNotFound, "No deserialization found for type Null"},
    ValueCase{"uuid_upper_case", as<Uuid>(), R"("6F1C8D52-0B7A-4C1E-9D3F-2A4B5C6D7E8F")", R"("6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f")"},
    ValueCase{"uuid_nil", as<Uuid>(), R"("00000000-0000-0000-0000-000000000000")", R"("00000000-0000-0000-0000-000000000000")"},
    ValueCase{"uuid_max", as<Uuid>(), R"("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF")", R"("ffffffff-ffff-ffff-ffff-ffffffffffff")"},
    ValueCase{"uuid_version_nine", as<Uuid>(), R"("6f1c8d52-0b7a-9c1e-9d3f-2a4b5c6d7e8f")", "", Fails::Format},
    ValueCase{"uuid_bad_variant", as<Uuid>(), R"("6f1c8d52-0b7a-4c1e-cd3f-2a4b5c6d7e8f")", "", Fails::Format},
    ValueCase{"uuid_without_dashes", as<Uuid>(), R"("6f1c8d520b7a4c1e9d3f2a4b5c6d7e8f")", "", Fails::Format},
    ValueCase{"uuid_from_number", as<Uuid>(), "7", "", Fails::Type},
    ValueCase{"timestamp_from_zero", as<Timestamp>(), "0", R"("1970-01-01T00:00:00.000Z")"},
    ValueCase{"timestamp_microseconds", as<Timestamp>(), R"("2024-01-02T03:04:05.123456Z")", R"("2024-01-02T03:04:05.123456Z")"},
    ValueCase{"timestamp_zone", as<Timestamp>(), R"("2024-01-02T03:04:05+02:00")", R"("2024-01-02T01:04:05.000Z")"},
    ValueCase{"timestamp_beyond_range", as<Timestamp>(), "8640000000000001", "", Fails::Range},
    ValueCase{"timestamp_bad_text", as<Timestamp>(), R"("yesterday")", "", Fails::Format},
    ValueCase{"timestamp_from_bool", as<Timestamp>(), "true", "", Fails::Type},
    ValueCase{"bytes", as<QByteArray>(), R"j("decode('aGVsbG8=', 'base64')")j", R"j("decode('aGVsbG8=', 'base64')")j"},
    ValueCase{"bytes_empty", as<QByteArray>(), R"j("decode('', 'base64')")j", R"j("decode('', 'base64')")j"},
    ValueCase{"bytes_too_short", as<QByteArray>(), R"j("decode('', 'b')")j", "", Fails::Range},
    ValueCase{"bytes_not_base64", as<QByteArray>(), R"j("decode('a*b=', 'base64')")j", "", Fails::Format},
    ValueCase{"bytes_from_number", as<QByteArray>(), "1", "", Fails::Type},
    ValueCase{"enum", as<Colour>(), R"("blue")", R"("blue")"},
    ValueCase{"enum_value_named_like_a_keyword", as<Colour>(), R"("default")", R"("default")"},
    ValueCase{"enum_other_case", as<Colour>(), R"("Blue")", "", Fails::Argument, R"(Value "Blue" cannot be converted to "Colour")"},
    ValueCase{"enum_from_number", as<Colour>(), "1", "", Fails::Type},
    ValueCase{"record", as<Node>(), kNode, kNode},
    ValueCase{"record_from_list", as<Node>(), "[]", "", Fails::Type},
    ValueCase{"record_from_null", as<Node>(), "null", "", Fails::Type},
    ValueCase{"optional_record_from_null", as<std::optional<Node>>(), "null", "null"},
    ValueCase{"list", as<std::vector<qint64>>(), "[1,2,3]", "[1,2,3]"},
    ValueCase{"list_empty", as<std::vector<qint64>>(), "[]", "[]"},
    ValueCase{"list_with_null", as<std::vector<qint64>>(), "[1,null]", "", Fails::Type},
    ValueCase{"list_from_object", as<std::vector<qint64>>(), "{}", "", Fails::Type},
    ValueCase{"map_keeps_order", as<StringMap>(), R"({"z":"1","a":"2"})", R"({"z":"1","a":"2"})"},
    ValueCase{"map_empty", as<StringMap>(), "{}", "{}"},
    ValueCase{"map_with_number", as<StringMap>(), R"({"a":1})", "", Fails::Type},
    ValueCase{"map_from_list", as<StringMap>(), "[]", "", Fails::Type},
    ValueCase{"pair", as<IntPair>(), R"({"p":[3,5],"x":0})", R"({"p":[3,5]})"},
    ValueCase{"pair_one_item", as<IntPair>(), R"({"p":[3]})", "", Fails::Range},
    ValueCase{"pair_with_double", as<IntPair>(), R"({"p":[3,1.5]})", "", Fails::Type},
    ValueCase{"pair_without_items", as<IntPair>(), R"({"q":[3,5]})", "", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ValueCodec, RefusesToWriteNumbersThatAreNotFinite)
{
    // JSON has no notation for NaN or infinity, so writing must fail. It is tried on the codec
    // directly and then through a record field, which must pass the error on.
    EXPECT_THROW(Codec<double>::write(std::numeric_limits<double>::quiet_NaN()), EncodeError);
    ValueHolder holder{.text = "t", .ratio = std::numeric_limits<double>::infinity()};
    EXPECT_THROW(holder.toJson(), EncodeError);
}

// No id is given, so each node draws its own when it is built.
TEST(ValueCodec, RandomIdsAreVersionFourAndDistinct)
{
    const Node a{.name = "a"};
    const Node b{.name = "b"};
    EXPECT_NE(a.id, b.id);
    for (const Uuid &id : {a.id, b.id}) {
        const QString text = id.toString();
        EXPECT_EQ(text, text.toLower());
        // Position 14 is the first digit of the third group, after 8 and 4 digits and two dashes.
        // It holds the version.
        EXPECT_EQ(text[14], u'4');
        // Position 19 opens the fourth group. The variant takes its two highest bits, fixed as 10,
        // which leaves 8, 9, a and b.
        EXPECT_TRUE(QStringLiteral("89ab").contains(text[19])) << text.toStdString();
    }
    // Reading JSON without an id draws a new one each time.
    EXPECT_NE(decode<Node>(R"({"name":"x"})").id, decode<Node>(R"({"name":"x"})").id);
}

// Kept trees and answers order ids in maps and lists that must agree with the database's
// ORDER BY id, which compares their texts. Each pair differs in one place only: the first or last
// byte of each group, where an order read from the integers' memory would differ.
TEST(ValueCodec, IdsOrderAsTheirTextsDoAndAreWrittenAsTheyRead)
{
    // On a little-endian machine, the first group of 00000001 loaded as an integer from its bytes
    // gives 0x01000000, and that of 01000000 gives 1, so these two would change places. The texts
    // are in lower case because toString must return them unchanged.
    const std::vector<QString> texts{
        QStringLiteral("00000000-0000-0000-0000-000000000000"), QStringLiteral("00000001-0000-4000-8000-000000000000"),
        QStringLiteral("01000000-0000-4000-8000-000000000000"), QStringLiteral("00000000-0001-4000-8000-000000000000"),
        QStringLiteral("00000000-0100-4000-8000-000000000000"), QStringLiteral("00000000-0000-4001-8000-000000000000"),
        QStringLiteral("00000000-0000-4100-8000-000000000000"), QStringLiteral("00000000-0000-4000-8001-000000000000"),
        QStringLiteral("00000000-0000-4000-8000-000000000001"), QStringLiteral("00000000-0000-4000-8000-010000000000"),
        QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff"), QStringLiteral("6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f")};
    for (const QString &left : texts) {
        const Uuid a = Uuid::parse(left);
        EXPECT_EQ(a.toString(), left);
        EXPECT_EQ(QString::fromStdString(a.toUtf8()), left);
        // Compares every text with every other in both directions and with itself, so equality is
        // covered too. The dashes stand at the same positions, and in character order the digits
        // come before a to f, so text order equals numeric order. Comparing the int from
        // QString::compare with 0 turns it into an ordering of the same kind.
        for (const QString &right : texts)
            EXPECT_EQ(a <=> Uuid::parse(right), left.compare(right) <=> 0) << left.toStdString() << " " << right.toStdString();
    }
}

// ---- presences, through a record that has one field of each kind ----

const char *kMinimalHolder = R"({"id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","text":"t","count":1,"ratio":2,"flag":false,"stamp":0})";

// The input leaves out colour, label, weight, level and enabled, which appear with their defaults.
// Optional fields such as blob, tags or child do not appear. Values also change to their written
// form: ratio 2 becomes 2.0 and stamp 0 becomes the text of the epoch.
TEST(RecordPresence, WritesRequiredAndDefaultedFieldsAndLeavesUnsetOptionalsOut)
{
    EXPECT_EQ(roundTrip<ValueHolder>(kMinimalHolder),
              R"({"__className__":"ValueHolder","id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","text":"t","count":1,)"
              R"("ratio":2.0,"flag":false,"stamp":"1970-01-01T00:00:00.000Z","colour":"green","label":"none",)"
              R"("weight":1.0,"level":3,"enabled":true})");
}

TEST(RecordPresence, NullDefaultedFieldsTakeTheirDefaultAndNullOptionalsStayUnset)
{
    // Null has two outcomes: colour and enabled take their defaults, while maybeText stays unset.
    // The flag is given as 1 to show that a record field follows the same bool rule as a value on
    // its own.
    const auto holder = decode<ValueHolder>(
        R"({"text":"t","count":1,"ratio":2,"flag":1,"stamp":0,"colour":null,"enabled":null,"maybeText":null,"default":"d"})");
    EXPECT_EQ(holder.colour, Colour::green);
    EXPECT_TRUE(holder.enabled);
    EXPECT_TRUE(holder.flag);
    EXPECT_FALSE(holder.maybeText.has_value());
    // The member has a trailing underscore because default is a C++ keyword. The JSON key has
    // none.
    EXPECT_EQ(holder.default_, QStringLiteral("d"));
}

TEST(RecordPresence, KeysInAnyOrderAndUnknownKeysReadTheSame)
{
    // The unknown key is skipped, and the wrong class name neither causes an error nor appears in
    // the output, since the type to read is fixed by the call.
    const std::string shuffled =
        R"({"extra":[1,2],"stamp":0,"flag":false,"ratio":2,"count":1,"text":"t","__className__":"Whatever",)"
        R"("id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f"})";
    EXPECT_EQ(roundTrip<ValueHolder>(shuffled), roundTrip<ValueHolder>(kMinimalHolder));
}

// The flag marks the one kind of field that differs: a missing bool raises TypeNotFoundError, as
// null does for a bool in the table above, while the other fields raise TypeError.
struct MissingCase { const char *name; const char *json; bool typeNotFound; };
class RequiredField : public ::testing::TestWithParam<MissingCase> {};

TEST_P(RequiredField, AbsentOrNullFails)
{
    if (GetParam().typeNotFound)
        EXPECT_THROW(decode<ValueHolder>(GetParam().json), TypeNotFoundError);
    else
        EXPECT_THROW(decode<ValueHolder>(GetParam().json), TypeError);
}

// Each row has one fault and is otherwise complete apart from the id, which is drawn when absent.
// A null and an absent key give the same error kind, and so does a value of the wrong JSON type.
INSTANTIATE_TEST_SUITE_P(Table, RequiredField, ::testing::Values(
    MissingCase{"string_absent", R"({"count":1,"ratio":2,"flag":false,"stamp":0})", false},
    MissingCase{"int_null", R"({"text":"t","count":null,"ratio":2,"flag":false,"stamp":0})", false},
    MissingCase{"timestamp_absent", R"({"text":"t","count":1,"ratio":2,"flag":false})", false},
    MissingCase{"bool_absent", R"({"text":"t","count":1,"ratio":2,"stamp":0})", true},
    MissingCase{"wrong_json_kind", R"({"text":5,"count":1,"ratio":2,"flag":false,"stamp":0})", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecordPresence, FullRecordRoundTripsByteForByte)
{
    // Keys stand in the order in which the record writes them, since the comparison is on the
    // text. Several values could be mistaken for unset but must be kept: maybeFlag is false and
    // the child's children are an empty list. The token's class name has a prefix before the dot,
    // which must return as well.
    const std::string full =
        R"({"__className__":"ValueHolder","id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","text":"t","count":-4,)"
        R"j("ratio":0.1,"flag":true,"stamp":"2024-05-06T07:08:09.010011Z","blob":"decode('AAEC', 'base64')",)j"
        R"("colour":"red","tags":["a","b"],"ids":["00000000-0000-0000-0000-000000000000"],"numbers":[1,2],)"
        R"("labels":{"k":"v"},"maybeText":"m","maybeFlag":false,"label":"l","weight":1.5,"level":9,"enabled":false,)"
        R"("default":"d","child":{"__className__":"Node","id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e80","name":"c",)"
        R"("children":[]},"token":{"__className__":"test_auth.TestAuthToken","token":"abc","scopeNames":["s"]}})";
    EXPECT_EQ(roundTrip<ValueHolder>(full), full);
}

// ---- copyWith ----

TEST(CopyWith, LeavesOutKeepsUnsetClearsAndValueReplaces)
{
    const Node parent{.name = "parent"};
    // Both optional fields are filled first, so clearing them in the next line has a visible
    // effect.
    const ValueHolder source{.text = "t", .maybeText = QStringLiteral("m"), .child = parent};
    const ValueHolder copy = source.copyWith({.text = "new", .maybeText = std::nullopt, .child = std::nullopt});
    // Fields not named in the call are kept, the id among them, so a copy counts as the same
    // record and not as a new one.
    EXPECT_EQ(copy.id, source.id);
    EXPECT_EQ(copy.text, QStringLiteral("new"));
    EXPECT_FALSE(copy.maybeText.has_value());
    EXPECT_FALSE(copy.child.has_value());
    EXPECT_EQ(copy.label, QStringLiteral("none"));

    // A required or defaulted field given as unset keeps its value.
    const ValueHolder kept = source.copyWith({.text = std::nullopt, .label = std::nullopt});
    // These fields cannot be empty, so nullopt has nothing to clear and the old value stays.
    EXPECT_EQ(kept.text, QStringLiteral("t"));
    EXPECT_EQ(kept.label, QStringLiteral("none"));
}

TEST(CopyWith, WithoutArgumentsIsADeepCopy)
{
    // Fills a nested record and a list of records, the two places where a shallow copy would share
    // data. The root is not const because it is changed below.
    Node root{.name = "root", .parent = Node{.name = "up"}, .children = std::vector<Node>{Node{.name = "kid"}}};
    const Node copy = root.copyWith();
    // The JSON text includes the ids and the nested nodes, so one comparison covers the whole
    // tree.
    EXPECT_EQ(copy.toString(), root.toString());
    // Here the source is changed after copying and the copy is checked, so later edits to the
    // original must not reach it.
    root.children->front().name = "changed";
    root.parent->name = "changed";
    EXPECT_EQ(copy.children->front().name, QStringLiteral("kid"));
    EXPECT_EQ(copy.parent->name, QStringLiteral("up"));
    // Compares addresses, not contents: the two parents must be separate objects.
    EXPECT_NE(&*copy.parent, &*root.parent);
}

// Wrapper prints its name and fields, while Node prints its JSON.
TEST(TextForm, RecordsThatAreErrorsUseTheirOwnForm)
{
    EXPECT_EQ(Wrapper{.feature = "covers"}.toString(), QStringLiteral("Wrapper(feature: covers)"));
    EXPECT_EQ(Wrapper{.feature = ""}.toString(), QStringLiteral("Wrapper(feature: )"));
    EXPECT_EQ(enumText(Colour::blue), QStringLiteral("Colour.blue"));
    const QString expected = QString::fromUtf8(R"({"__className__":"Node","id":"00000000-0000-0000-0000-000000000000","name":"n"})");
    // The id is fixed because a drawn one would make the expected text different on each run.
    const Node node{.id = Uuid::parse(u"00000000-0000-0000-0000-000000000000"), .name = "n"};
    EXPECT_EQ(node.toString(), expected);
}

} // namespace
} // namespace brevadine::protocol::testing
