// tests/protocol/registry_test.cpp: decoding by expected type and by class name, and naming values.
#include "tests/protocol/record_test_support.h"
#include "tests/protocol/test_records.h"

namespace brevadine::protocol::testing {
namespace {

const char *kProjectJson =
    R"({"__className__":"Project","id":"6f1c8d52-0b7a-4c1e-9d3f-2a4b5c6d7e8f","name":"Winter","type":"fiction",)"
    R"("isPinned":false,"createdAt":"2024-01-02T03:04:05.000Z","authorId":"00000000-0000-0000-0000-000000000000"})";

class Registry : public ::testing::Test
{
protected:
    const Protocol protocol{testRecordsModules()};
};

TEST_F(Registry, ObjectNamingTheExpectedClassDecodesDirectlyAndAsTheOptionalForm)
{
    const Project direct = decode<Project>(kProjectJson);
    const std::optional<Project> optional = decode<std::optional<Project>>(kProjectJson);
    ASSERT_TRUE(optional.has_value());
    EXPECT_EQ(optional->toString(), direct.toString());
    EXPECT_EQ(direct.toString().toStdString(), kProjectJson);
}

TEST_F(Registry, ServerPrefixedOrUnknownNamesAreSetAsideAndTheExpectedTypeRead)
{
    for (const char *name : {"brevadine.Project", "Projekt", "brevadine.Node"}) {
        Json json = parse(kProjectJson);
        json["__className__"] = name;
        EXPECT_EQ(protocol.deserialize<Project>(json).name, QStringLiteral("Winter")) << name;
    }
    EXPECT_EQ(decode<Node>(R"({"__className__":"Nodes","name":"n"})").name, QStringLiteral("n"));
}

TEST_F(Registry, ObjectNamingAnotherKnownClassFailsAfterDecodingIt)
{
    EXPECT_THROW(decode<Node>(kProjectJson), TypeError);
    // A list fails as a whole when one element names another class.
    const std::string list = std::string("[") + R"({"name":"a"},)" + kProjectJson + "]";
    EXPECT_THROW(decode<std::vector<Node>>(list), TypeError);
    EXPECT_EQ(decode<std::vector<Node>>(R"([{"name":"a"},{"__className__":"Node","name":"b"}])").size(), 2u);
}

TEST_F(Registry, FormatErrorInsideANamedRecordReachesTheCaller)
{
    // The named record is broken (a bad UUID): decoding it as something else would hide the
    // fault and build the wrong record, so its own error comes through.
    Json json = parse(kProjectJson);
    json["id"] = "not-a-uuid";
    json["name"] = "n";
    EXPECT_THROW(protocol.deserialize<Node>(json), FormatError);
    EXPECT_THROW(protocol.deserialize<std::optional<Project>>(json), FormatError);
}

TEST_F(Registry, NullGivesNoValueOnlyForOptionalForms)
{
    EXPECT_FALSE(decode<std::optional<Project>>("null").has_value());
    EXPECT_FALSE(decode<Indirect<Project>>("null").has_value());
    EXPECT_FALSE(decode<std::optional<std::vector<Node>>>("null").has_value());
    EXPECT_THROW(decode<Project>("null"), TypeError);
    EXPECT_THROW(decode<std::vector<Node>>("null"), TypeError);
    EXPECT_THROW(decode<ProjectType>("null"), TypeError);
}

TEST_F(Registry, RefusesNestingDeeperThanItsLimit)
{
    auto chain = [](int depth) {
        std::string json;
        for (int i = 0; i < depth; ++i)
            json += R"({"name":"n","parent":)";
        json += R"({"name":"root"})";
        json += std::string(size_t(depth), '}');
        return json;
    };
    auto decodeChain = [&](int depth) { return protocol.deserialize<Node>(common::parseJson(chain(depth), 100000)); };
    EXPECT_NO_THROW(decodeChain(Protocol::kMaxDecodeDepth - 1));
    EXPECT_THROW(decodeChain(Protocol::kMaxDecodeDepth), RangeError);
    EXPECT_THROW(decodeChain(20000), RangeError);
    EXPECT_NO_THROW(decode<Node>(chain(3)));   // the guard unwinds: later decodes start from zero
}

// ---- envelopes ----

TEST_F(Registry, EnvelopesDecodeByClassName)
{
    EXPECT_FALSE(protocol.deserializeByClassName(parse(R"({"className":"null","data":1})")).has_value());
    EXPECT_EQ(std::any_cast<QString>(protocol.deserializeByClassName(parse(R"({"className":"String","data":"ping"})"))),
              QStringLiteral("ping"));
    EXPECT_EQ(std::any_cast<qint64>(protocol.deserializeByClassName(parse(R"({"className":"int","data":7})"))), 7);
    EXPECT_EQ(std::any_cast<ProjectType>(protocol.deserializeByClassName(parse(R"({"className":"ProjectType","data":"poetry"})"))),
              ProjectType::poetry);
    const std::any project = protocol.deserializeByClassName(
        parse(std::string(R"({"className":"Project","data":)") + kProjectJson + "}"));
    EXPECT_EQ(std::any_cast<const Project &>(project).name, QStringLiteral("Winter"));
}

struct UnknownEnvelope { const char *name; const char *json; const char *message; };
class UnknownEnvelopes : public Registry, public ::testing::WithParamInterface<UnknownEnvelope> {};

TEST_P(UnknownEnvelopes, FailWithAFormatErrorNamingTheClass)
{
    try {
        protocol.deserializeByClassName(parse(GetParam().json));
        ADD_FAILURE() << "decoded";
    } catch (const FormatError &error) {
        EXPECT_EQ(error.message().toStdString(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnknownEnvelopes, ::testing::Values(
    UnknownEnvelope{"unknown", R"({"className":"Chapterx","data":{}})", "No deserialization found for type named Chapterx"},
    UnknownEnvelope{"server_prefix", R"({"className":"brevadine.Project","data":{}})", "No deserialization found for type named brevadine.Project"},
    UnknownEnvelope{"unknown_in_module", R"({"className":"test_auth.Nope","data":{}})", "No deserialization found for type named Nope"},
    UnknownEnvelope{"not_a_text", R"({"className":5,"data":{}})", "No deserialization found for type named 5"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Registry, ModuleRecordsReachTheirModuleAndTheEnvelopeLosesThePrefix)
{
    Json envelope = parse(R"({"className":"test_auth.TestAuthToken","data":{"token":"t","scopeNames":["a","b"]}})");
    const std::any token = protocol.deserializeByClassName(envelope);
    EXPECT_EQ(std::any_cast<const TestAuthToken &>(token).token, QStringLiteral("t"));
    EXPECT_EQ(envelope["className"], "TestAuthToken");

    // Nested where a field of the module's type stands, and named the module's way.
    const auto holder = protocol.deserialize<ValueHolder>(parse(
        R"({"text":"t","count":1,"ratio":2,"flag":false,"stamp":0,)"
        R"("token":{"__className__":"test_auth.TestAuthToken","token":"x","scopeNames":[]}})"));
    EXPECT_EQ(holder.token->token, QStringLiteral("x"));
    EXPECT_EQ(protocol.getClassNameForObject(*holder.token), QStringLiteral("test_auth.TestAuthToken"));
    EXPECT_EQ(protocol.getClassNameForObject(token), QStringLiteral("test_auth.TestAuthToken"));
    EXPECT_EQ(Protocol::getClassNameForType<TestAuthToken>(), std::nullopt);
    EXPECT_FALSE(protocol.isServerException(token));
    EXPECT_TRUE(protocol.isServerException(std::any(TestAuthFailure{.reason = "expired"})));
}

TEST_F(Registry, ModulesBelongToTheRegistryGivenThemAndNestedValuesDecodeThroughIt)
{
    // The standard registry stays as generated: a registry with a module added changes nothing there.
    const Json envelope = parse(R"({"className":"test_auth.TestAuthToken","data":{"token":"t","scopeNames":[]}})");
    EXPECT_THROW(Protocol::standard().deserializeByClassName(envelope), FormatError);
    EXPECT_NO_THROW(protocol.deserializeByClassName(envelope));

    // A value naming the module's failure where a token stands decodes as the failure through
    // this registry, and is set aside (read as the token) by the standard one.
    const Json holder = parse(R"({"text":"t","count":1,"ratio":2,"flag":false,"stamp":0,)"
                              R"("token":{"__className__":"test_auth.TestAuthFailure","reason":"expired","token":"x","scopeNames":[]}})");
    EXPECT_THROW(protocol.deserialize<ValueHolder>(holder), TypeError);
    EXPECT_EQ(Protocol::standard().deserialize<ValueHolder>(holder).token->token, QStringLiteral("x"));
    EXPECT_EQ(&Protocol::current(), &Protocol::standard());   // no decode runs now
}

TEST_F(Registry, EnvelopeTexts)
{
    EXPECT_THROW(protocol.decodeEnvelopeText("{not json"), FormatError);
    EXPECT_THROW(protocol.decodeEnvelopeText("[1]"), TypeError);
    EXPECT_THROW(protocol.decodeEnvelopeText(std::string(1000, '[')), FormatError);
    EXPECT_EQ(std::any_cast<bool>(protocol.decodeEnvelopeText(R"({"className":"bool","data":1})")), true);
}

// ---- class names ----

TEST_F(Registry, ClassNamesOfTypes)
{
    EXPECT_EQ(Protocol::getClassNameForType<Project>(), QStringLiteral("Project"));
    EXPECT_EQ(Protocol::getClassNameForType<ProjectType>(), QStringLiteral("ProjectType"));
    EXPECT_EQ(Protocol::getClassNameForType<std::optional<Project>>(), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameForType<std::vector<Project>>(), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameForType<QString>(), std::nullopt);
}

TEST_F(Registry, ClassNamesFromObjectJson)
{
    EXPECT_EQ(Protocol::getClassNameFromObjectJson(parse("[1]")), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameFromObjectJson(parse(R"("Project")")), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameFromObjectJson(parse("null")), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameFromObjectJson(parse(R"({"a":1})")), std::nullopt);
    EXPECT_EQ(Protocol::getClassNameFromObjectJson(parse(R"({"__className__":"brevadine.Project"})")),
              QStringLiteral("brevadine.Project"));
    EXPECT_THROW(Protocol::getClassNameFromObjectJson(parse(R"({"__className__":3})")), TypeError);
    EXPECT_THROW(decode<Node>(R"({"__className__":{},"name":"n"})"), TypeError);
}

TEST_F(Registry, ClassNamesOfValues)
{
    EXPECT_EQ(protocol.getClassNameForObject(decode<Project>(kProjectJson)), QStringLiteral("Project"));
    EXPECT_EQ(protocol.getClassNameForObject(ProjectType::screenplay), QStringLiteral("ProjectType"));
    EXPECT_EQ(protocol.getClassNameForObject(std::nullopt), QStringLiteral("null"));
    EXPECT_EQ(protocol.getClassNameForObject(QStringLiteral("x")), QStringLiteral("String"));
    EXPECT_EQ(protocol.getClassNameForObject(qint64(1)), QStringLiteral("int"));
    EXPECT_EQ(protocol.getClassNameForObject(Timestamp()), QStringLiteral("DateTime"));
    EXPECT_EQ(protocol.getClassNameForObject(Uuid::random()), QStringLiteral("UuidValue"));
    EXPECT_EQ(protocol.getClassNameForObject(std::vector<qint64>{1}), std::nullopt);
    // Only a leading server prefix is taken out.
    EXPECT_EQ(protocol.getClassNameForObject(parse(R"({"__className__":"brevadine.Scene"})")), QStringLiteral("Scene"));
    EXPECT_EQ(protocol.getClassNameForObject(parse(R"({"__className__":"Xbrevadine.Scene"})")),
              QStringLiteral("Xbrevadine.Scene"));
    EXPECT_EQ(protocol.getClassNameForObject(parse(R"({"a":1})")), std::nullopt);
}

TEST_F(Registry, WrapsValuesInEnvelopes)
{
    EXPECT_EQ(text(protocol.wrapInEnvelope(QStringLiteral("pong"))), R"({"className":"String","data":"pong"})");
    EXPECT_EQ(text(protocol.wrapInEnvelope(ProjectType::other)), R"({"className":"ProjectType","data":"other"})");
    const Json wrapped = protocol.wrapInEnvelope(decode<Project>(kProjectJson));
    EXPECT_EQ(std::any_cast<const Project &>(protocol.deserializeByClassName(wrapped)).name, QStringLiteral("Winter"));
    try {
        protocol.wrapInEnvelope(std::vector<qint64>{1});
        ADD_FAILURE() << "wrapped a list";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Could not find class name for List<int> in serialization."));
    }
}

} // namespace
} // namespace brevadine::protocol::testing
