// tests/protocol/presence_records_test.cpp: presence reports in both directions.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {


// Neither record has an id, so nothing is drawn and every written text is fixed.
INSTANTIATE_TEST_SUITE_P(PresenceRoundTripTest, RecordWritesBack, ::testing::Values(
    RoundTripCase{"MinimalMessage", &roundTrip<PresenceMessage>, R"({"status":"ping","platform":null})",
        R"({"__className__":"PresenceMessage","status":"ping"})"},
    RoundTripCase{"FullMessage", &roundTrip<PresenceMessage>,
        R"({"__className__":"PresenceMessage","status":"active","platform":"windows"})", std::nullopt},
    RoundTripCase{"MinimalPresence", &roundTrip<AuthorPresence>,
        R"({"updatedAt":"2024-01-02T03:04:05Z","status":"idle","authorId":"33333333-3333-4333-a333-333333333333"})",
        R"({"__className__":"AuthorPresence","authorId":"33333333-3333-4333-a333-333333333333","status":"idle","updatedAt":"2024-01-02T03:04:05.000Z"})"},
    RoundTripCase{"FullPresence", &roundTrip<AuthorPresence>,
        R"({"__className__":"AuthorPresence","authorId":"33333333-3333-4333-a333-333333333333","status":"offline","penName":"M. Reed","platform":"macos","updatedAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// Each row spoils one required key and leaves the rest valid, so the refusal can be tied to that
// key. A message needs only status, and it must be text: the number 1 is refused, not turned into
// "1". A presence needs authorId, status and updatedAt, and one row is given for the loss of each.
// The keys penName and platform have no row here because the minimal cases above read without
// them. When a field becomes required, it needs a row here and a place in the other rows, or those
// would fail for two reasons at once.
INSTANTIATE_TEST_SUITE_P(PresenceFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"MessageWithoutStatus", &decodeOnly<PresenceMessage>, R"({"platform":"windows"})"},
    RefusalCase{"MessageStatusNotText", &decodeOnly<PresenceMessage>, R"({"status":1})"},
    RefusalCase{"PresenceWithoutAuthorId", &decodeOnly<AuthorPresence>,
        R"({"status":"idle","updatedAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"PresenceWithoutStatus", &decodeOnly<AuthorPresence>,
        R"({"authorId":"33333333-3333-4333-a333-333333333333","updatedAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"PresenceWithoutUpdatedAt", &decodeOnly<AuthorPresence>,
        R"({"authorId":"33333333-3333-4333-a333-333333333333","status":"idle"})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
