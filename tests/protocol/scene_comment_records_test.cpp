// tests/protocol/scene_comment_records_test.cpp: comments on a scene.
#include "tests/protocol/record_test_support.h"

namespace brevadine::protocol::testing {
namespace {



// Supplies scene comment cases to two parameterised suites shared through the support header, one
// for records that are written back and one for records that are refused. A case without a
// separate expected text gives its input already in the written form. SCENE_JSON sits between raw
// string pieces, which the compiler joins into one literal, so it has to stay a macro. The cases
// also pin that an anchorIndex of 0 is written rather than taken as unset, and that it needs no
// anchorLength.
INSTANTIATE_TEST_SUITE_P(SceneCommentRoundTripTest, RecordWritesBack, ::testing::Values(
    // An open comment has no resolvedAt and writes none, not a null.
    RoundTripCase{"Minimal", &roundTrip<SceneComment>, R"({"createdAt":"2024-01-02T03:04:05.000Z","body":"Too slow","authorProfileId":"33333333-3333-4333-a333-333333333333","sceneId":"99999999-9999-4999-8999-999999999999","id":"ffffffff-ffff-4fff-bfff-ffffffffffff","resolvedAt":null})",
        R"({"__className__":"SceneComment","id":"ffffffff-ffff-4fff-bfff-ffffffffffff","sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","body":"Too slow","createdAt":"2024-01-02T03:04:05.000Z"})"},
    RoundTripCase{"Full", &roundTrip<SceneComment>, R"({"__className__":"SceneComment","id":"ffffffff-ffff-4fff-bfff-ffffffffffff","sceneId":"99999999-9999-4999-8999-999999999999","scene":)" SCENE_JSON
        R"(,"authorProfileId":"33333333-3333-4333-a333-333333333333","authorPenName":"M. Reed","parentId":"12121212-1212-4212-8212-121212121212","body":"Too slow","anchorIndex":140,"anchorLength":22,"anchorQuote":"the gate swung open","resolvedAt":"2024-02-03T04:05:06.123Z","createdAt":"2024-01-02T03:04:05.000Z","updatedAt":"2024-03-04T05:06:07.123456Z"})",
        std::nullopt},
    RoundTripCase{"AnchorIndexWithoutLength", &roundTrip<SceneComment>, R"({"__className__":"SceneComment","id":"ffffffff-ffff-4fff-bfff-ffffffffffff","sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","body":"Here","anchorIndex":0,"createdAt":"2024-01-02T03:04:05.000Z"})",
        std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The first four inputs each lack one required key and are valid otherwise, so the missing key is
// the only reason to refuse them; a new required key has to be added to the other inputs too, or
// they would fail for the wrong reason. An anchorIndex of 1.5 must be refused, not cut down to 1.
INSTANTIATE_TEST_SUITE_P(SceneCommentFailureTest, RecordRefuses, ::testing::Values(
    RefusalCase{"WithoutSceneId", &decodeOnly<SceneComment>, R"({"authorProfileId":"33333333-3333-4333-a333-333333333333","body":"B","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutAuthorProfileId", &decodeOnly<SceneComment>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","body":"B","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutBody", &decodeOnly<SceneComment>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","createdAt":"2024-01-02T03:04:05Z"})"},
    RefusalCase{"WithoutCreatedAt", &decodeOnly<SceneComment>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","body":"B"})"},
    RefusalCase{"AnchorIndexFractional", &decodeOnly<SceneComment>, R"({"sceneId":"99999999-9999-4999-8999-999999999999","authorProfileId":"33333333-3333-4333-a333-333333333333","body":"B","anchorIndex":1.5,"createdAt":"2024-01-02T03:04:05Z"})"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing
