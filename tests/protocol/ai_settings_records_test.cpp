// tests/protocol/ai_settings_records_test.cpp: AI platforms, keys, tool choices, chat turns and
// the error of switched-off AI features.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {


// Supplies the shared RecordWritesBack and RecordRefuses suites with rows for the AI records, then
// checks two text forms directly. Minimal rows give the keys out of order and expect them back in
// the record's order with defaults filled in; full rows are already in written form and pass
// std::nullopt instead of a second text. The defaults differ by record: a UserApiKey without
// isEnabled is read as enabled, while a UserApiKeyStatus must state it. Times keep their
// precision, so .123456 stays at six digits while .123 stays at three.
INSTANTIATE_TEST_SUITE_P(AiRoundTripTest, RecordWritesBack, ::testing::Values(
    // Not verified: no isValid key; a status without serverReachable reads it as false.
    RoundTripCase{"MinimalKeyStatus", &roundTrip<UserApiKeyStatus>,
        R"({"isEnabled":false,"isConfigured":true,"platform":"openAi"})",
        R"({"__className__":"UserApiKeyStatus","platform":"openAi","isConfigured":true,"isEnabled":false,"serverReachable":false})"},
    RoundTripCase{"FullKeyStatus", &roundTrip<UserApiKeyStatus>,
        R"({"__className__":"UserApiKeyStatus","platform":"lmStudio","isConfigured":true,"isEnabled":true,"isValid":false,"keyHint":"x9Qa","baseUrl":"http://127.0.0.1:1234","model":"qwen2.5-7b-instruct","serverReachable":true,"lastVerifiedAt":"2024-01-02T03:04:05.000Z","lastError":"connection refused"})",
        std::nullopt},
    RoundTripCase{"MinimalKey", &roundTrip<UserApiKey>,
        R"({"platform":"anthropic","authorId":"33333333-3333-4333-a333-333333333333","id":"18181818-1818-4818-b818-181818181818"})",
        R"({"__className__":"UserApiKey","id":"18181818-1818-4818-b818-181818181818","authorId":"33333333-3333-4333-a333-333333333333","platform":"anthropic","serverReachable":false,"isEnabled":true})"},
    RoundTripCase{"FullKey", &roundTrip<UserApiKey>,
        R"({"__className__":"UserApiKey","id":"18181818-1818-4818-b818-181818181818","authorId":"33333333-3333-4333-a333-333333333333","platform":"ollama","encryptedKey":"v1:Zm9vYmFy","keyHint":"ar42","baseUrl":"http://127.0.0.1:11434","model":"llama3","serverReachable":true,"isEnabled":false,"isValid":true,"lastVerifiedAt":"2024-01-02T03:04:05.000Z","lastError":"","createdAt":"2024-02-03T04:05:06.123Z","updatedAt":"2024-03-04T05:06:07.123456Z"})",
        std::nullopt},
    RoundTripCase{"MinimalToolChoice", &roundTrip<ToolPlatformPreference>,
        R"({"platform":"googleGemini","toolKey":"cover_art","authorId":"33333333-3333-4333-a333-333333333333","id":"19191919-1919-4919-8919-191919191919"})",
        R"({"__className__":"ToolPlatformPreference","id":"19191919-1919-4919-8919-191919191919","authorId":"33333333-3333-4333-a333-333333333333","toolKey":"cover_art","platform":"googleGemini"})"},
    RoundTripCase{"FullToolChoice", &roundTrip<ToolPlatformPreference>,
        R"({"__className__":"ToolPlatformPreference","id":"19191919-1919-4919-8919-191919191919","authorId":"33333333-3333-4333-a333-333333333333","toolKey":"ai_chat","platform":"anthropic","updatedAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt},
    RoundTripCase{"ChatMessage", &roundTrip<AiChatMessage>, R"({"content":"Why is act two slow?","role":"user"})",
        R"({"__className__":"AiChatMessage","role":"user","content":"Why is act two slow?"})"},
    RoundTripCase{"DisabledException", &roundTrip<AiDisabledException>,
        R"({"__className__":"AiDisabledException","feature":"ai_chat"})", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The expected failure follows from the kind of field. A missing id, text or platform is
// Fails::Type, while a platform that is present but unknown is Fails::Argument. "OpenAI" belongs
// to the second group, because only the exact name "openAi" is accepted. For the flags, null
// counts the same as a missing key. A new bool without a default therefore needs
// Fails::TypeNotFound in its row, not Fails::Type.
INSTANTIATE_TEST_SUITE_P(AiFailureTest, RecordRefuses, ::testing::Values(
    // The two status flags have no default; a missing bool fails as type-not-found.
    RefusalCase{"StatusWithoutIsConfigured", &decodeOnly<UserApiKeyStatus>, R"({"platform":"openAi","isEnabled":true})",
        Fails::TypeNotFound},
    RefusalCase{"StatusIsEnabledNull", &decodeOnly<UserApiKeyStatus>,
        R"({"platform":"openAi","isConfigured":true,"isEnabled":null})", Fails::TypeNotFound},
    RefusalCase{"StatusWithoutPlatform", &decodeOnly<UserApiKeyStatus>, R"({"isConfigured":true,"isEnabled":true})",
        Fails::Type},
    RefusalCase{"PlatformFromLabel", &decodeOnly<UserApiKeyStatus>,
        R"({"platform":"OpenAI","isConfigured":true,"isEnabled":true})", Fails::Argument},
    RefusalCase{"KeyWithoutAuthorId", &decodeOnly<UserApiKey>, R"({"platform":"openAi"})", Fails::Type},
    RefusalCase{"KeyWithoutPlatform", &decodeOnly<UserApiKey>, R"({"authorId":"33333333-3333-4333-a333-333333333333"})",
        Fails::Type},
    RefusalCase{"ToolChoiceWithoutToolKey", &decodeOnly<ToolPlatformPreference>,
        R"({"authorId":"33333333-3333-4333-a333-333333333333","platform":"openAi"})", Fails::Type},
    RefusalCase{"ToolChoicePlatformUnknown", &decodeOnly<ToolPlatformPreference>,
        R"({"authorId":"33333333-3333-4333-a333-333333333333","toolKey":"ai_chat","platform":"mistral"})",
        Fails::Argument},
    RefusalCase{"ChatMessageWithoutRole", &decodeOnly<AiChatMessage>, R"({"content":"Hi"})", Fails::Type},
    RefusalCase{"ChatMessageWithoutContent", &decodeOnly<AiChatMessage>, R"({"role":"assistant"})", Fails::Type},
    RefusalCase{"ExceptionWithoutFeature", &decodeOnly<AiDisabledException>, R"({})", Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

// Errors are shown by their text form, which is not their JSON.
TEST(AiDisabledException, TextFormNamesTheFeatureWithoutQuotes)
{
    // The feature appears bare after the colon, whereas the JSON form in the DisabledException row
    // above puts it in quotes under its own key.
    EXPECT_EQ(AiDisabledException{.feature = QStringLiteral("ai_chat")}.toString(),
              QStringLiteral("AiDisabledException(feature: ai_chat)"));
    // An exception built without a feature still gives the full frame, with nothing between the
    // space and the closing bracket and no placeholder such as null.
    EXPECT_EQ(AiDisabledException{}.toString(), QStringLiteral("AiDisabledException(feature: )"));
}

// A platform has two text forms that must not be mixed up: the bare name used in JSON, and the
// form with the type in front that toString gives.
TEST(AiPlatform, TravelsByName)
{
    // The inner quotes are part of the input, since an enumeration value is a JSON string and the
    // name alone would not be valid JSON.
    EXPECT_EQ(decode<AiPlatform>(R"("lmStudio")"), AiPlatform::lmStudio);
    // Writing is checked with another value than reading, so the two lines together cover two
    // names, and the quotes must appear in the output as well.
    EXPECT_EQ(text(Codec<AiPlatform>::write(AiPlatform::googleGemini)), R"("googleGemini")");
    // The prefix "AiPlatform." belongs to this form only; stored or sent records carry "openAi"
    // without it.
    EXPECT_EQ(toString(AiPlatform::openAi), QStringLiteral("AiPlatform.openAi"));
}

} // namespace
} // namespace brevadine::protocol::testing
