// tests/protocol/illustration_records_test.cpp: illustration assets, provenance, generation history
// and generation results.
#include "tests/protocol/record_registry_cases.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing::illustration_records {
namespace {

using namespace registry_cases;

const std::string kMinimalAsset = R"({"__className__":"IllustrationAsset","id":"00000000-0000-4000-8000-0000000000a1",)"
                                  R"("projectId":"00000000-0000-4000-8000-0000000000f0","storagePath":"https://files.example/a.png",)"
                                  R"("originalFileName":"a.png","mimeType":"image/png","byteSize":2048,"pixelWidth":1024,)"
                                  R"("pixelHeight":768,"createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kMinimalProvenance = R"({"__className__":"IllustrationProvenance","id":"00000000-0000-4000-8000-0000000000b1",)"
                                       R"("assetId":"00000000-0000-4000-8000-0000000000a2","provider":"openai","model":"img-2",)"
                                       R"("prompt":"a fox in a scarf","sizeKind":"1024x1024","moderationVerdict":"allowed",)"
                                       R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kFullProvenance = R"({"__className__":"IllustrationProvenance","id":"00000000-0000-4000-8000-0000000000b1",)"
                                    R"("assetId":"00000000-0000-4000-8000-0000000000a2","asset":)" + kMinimalAsset +
                                    R"(,"provider":"openai","model":"img-2","prompt":"a fox in a scarf",)"
                                    R"("negativePrompt":"text, watermark","sizeKind":"1024x1024","seed":-42,)"
                                    R"("costEstimateUsd":0.04,"moderationVerdict":"allowed","moderationReason":"none",)"
                                    R"("rightsString":"CC0","parentAssetId":"00000000-0000-4000-8000-0000000000a1",)"
                                    R"("referenceAssetIds":"[\"00000000-0000-4000-8000-0000000000a1\"]",)"
                                    R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kFullAsset = R"({"__className__":"IllustrationAsset","id":"00000000-0000-4000-8000-0000000000a2",)"
                               R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kMiloProject +
                               R"(,"storagePath":"https://files.example/b.png?sig=1&x=2","originalFileName":"fox (2).png",)"
                               R"("mimeType":"image/png","byteSize":9007199254740993,"pixelWidth":1024,"pixelHeight":1024,)"
                               R"("altText":"A fox in a mustard scarf","status":"draft","createdAt":"2024-03-01T10:00:00.000Z",)"
                               R"("updatedAt":"2024-03-02T11:30:00.000Z","provenance":)" + kFullProvenance + "}";
const std::string kMinimalHistory = R"({"__className__":"IllustrationGenerationHistory","id":"00000000-0000-4000-8000-0000000000c1",)"
                                    R"("projectId":"00000000-0000-4000-8000-0000000000f0","authorId":"00000000-0000-4000-8000-0000000000f1",)"
                                    R"("prompt":"a fox","aspectRatio":"square","requestedCount":2,"provider":"openai",)"
                                    R"("model":"img-2","createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kFullHistory = R"({"__className__":"IllustrationGenerationHistory","id":"00000000-0000-4000-8000-0000000000c1",)"
                                 R"("projectId":"00000000-0000-4000-8000-0000000000f0","project":)" + kMiloProject +
                                 R"(,"authorId":"00000000-0000-4000-8000-0000000000f1","prompt":"a fox","aspectRatio":"landscape",)"
                                 R"("requestedCount":4,"provider":"gemini","model":"imagen","totalCostEstimateUsd":0.16,)"
                                 R"("createdAt":"2024-03-01T10:00:00.000Z"})";
const std::string kResult = R"({"__className__":"IllustrationGenerationResult","generationId":"00000000-0000-4000-8000-0000000000d1",)"
                            R"("assets":[)" + kFullAsset + "," + kMinimalAsset +
                            R"(],"totalCostEstimateUsd":0.08,"basesCredited":true})";

TEST(IllustrationAsset, MinimalObjectWritesNoOptionalKey)
{
    const std::string input = R"({"id":"00000000-0000-4000-8000-0000000000a1","projectId":"00000000-0000-4000-8000-0000000000f0",)"
                              R"("storagePath":"https://files.example/a.png","originalFileName":"a.png","mimeType":"image/png",)"
                              R"("byteSize":2048,"pixelWidth":1024,"pixelHeight":768,"altText":null,"status":null,)"
                              R"("createdAt":"2024-03-01T10:00:00.000Z","updatedAt":null,"provenance":null})";
    EXPECT_EQ(roundTrip<IllustrationAsset>(input), kMinimalAsset);
}

TEST(IllustrationAsset, MissingIdIsDrawnAnewOnEachRead)
{
    const std::string input = R"({"projectId":"00000000-0000-4000-8000-0000000000f0","storagePath":"s","originalFileName":"f",)"
                              R"("mimeType":"image/png","byteSize":1,"pixelWidth":1,"pixelHeight":1,"createdAt":"2024-03-01T10:00:00Z"})";
    const auto first = decode<IllustrationAsset>(input);
    EXPECT_FALSE(first.id.isNil());
    EXPECT_NE(first.id, decode<IllustrationAsset>(input).id);
}

INSTANTIATE_TEST_SUITE_P(IllustrationRoundTrip, RecordWritesBack, ::testing::Values(
    RoundTripCase{"FullAssetWithProvenance", &roundTrip<IllustrationAsset>, kFullAsset, kFullAsset},
    RoundTripCase{"MinimalProvenance", &roundTrip<IllustrationProvenance>, kMinimalProvenance, kMinimalProvenance},
    RoundTripCase{"MinimalHistory", &roundTrip<IllustrationGenerationHistory>, kMinimalHistory, kMinimalHistory},
    RoundTripCase{"FullHistory", &roundTrip<IllustrationGenerationHistory>, kFullHistory, kFullHistory},
    RoundTripCase{"FullResult", &roundTrip<IllustrationGenerationResult>, kResult, kResult},
    RoundTripCase{"ResultCostAsInteger", &roundTrip<IllustrationGenerationResult>,
                  R"({"generationId":"00000000-0000-4000-8000-0000000000d1","assets":[],"totalCostEstimateUsd":2,)"
                  R"("basesCredited":0})",
                  R"({"__className__":"IllustrationGenerationResult","generationId":"00000000-0000-4000-8000-0000000000d1",)"
                  R"("assets":[],"totalCostEstimateUsd":2.0,"basesCredited":false})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IllustrationGenerationResult, EmptyAssetsReadAsAnEmptyList)
{
    const auto result = decode<IllustrationGenerationResult>(
        R"({"generationId":"00000000-0000-4000-8000-0000000000d1","assets":[],"totalCostEstimateUsd":0,"basesCredited":false})");
    EXPECT_TRUE(result.assets.empty());
}

std::string assetWith(const char *pixelWidth)
{
    return R"({"projectId":"00000000-0000-4000-8000-0000000000f0","storagePath":"s","originalFileName":"f",)"
           R"("mimeType":"image/png","byteSize":1,"pixelWidth":)" + std::string(pixelWidth) +
           R"(,"pixelHeight":1,"createdAt":"2024-03-01T10:00:00Z"})";
}

INSTANTIATE_TEST_SUITE_P(IllustrationRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"PixelWidthFraction", &decodeOnly<IllustrationAsset>, assetWith("3.5"), Fails::Type},
    RefusalCase{"PixelWidthWithDecimalPoint", &decodeOnly<IllustrationAsset>, assetWith("3.0"), Fails::Type},
    RefusalCase{"PixelWidthAsText", &decodeOnly<IllustrationAsset>, assetWith(R"("3")"), Fails::Type},
    RefusalCase{"AssetWithoutStoragePath", &decodeOnly<IllustrationAsset>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","originalFileName":"f","mimeType":"m",)"
                R"("byteSize":1,"pixelWidth":1,"pixelHeight":1,"createdAt":"2024-03-01T10:00:00Z"})",
                 Fails::Type},
    RefusalCase{"AssetWithBadProjectId", &decodeOnly<IllustrationAsset>,
                R"({"projectId":"not-a-uuid","storagePath":"s","originalFileName":"f","mimeType":"m",)"
                R"("byteSize":1,"pixelWidth":1,"pixelHeight":1,"createdAt":"2024-03-01T10:00:00Z"})",
                 Fails::Format},
    RefusalCase{"ProvenanceSeedAsDouble", &decodeOnly<IllustrationProvenance>,
                R"({"assetId":"00000000-0000-4000-8000-0000000000a2","provider":"p","model":"m","prompt":"x",)"
                R"("sizeKind":"s","seed":1.5,"moderationVerdict":"v","createdAt":"2024-03-01T10:00:00Z"})",
                 Fails::Type},
    RefusalCase{"HistoryWithoutRequestedCount", &decodeOnly<IllustrationGenerationHistory>,
                R"({"projectId":"00000000-0000-4000-8000-0000000000f0","authorId":"00000000-0000-4000-8000-0000000000f1",)"
                R"("prompt":"p","aspectRatio":"square","provider":"p","model":"m","createdAt":"2024-03-01T10:00:00Z"})",
                 Fails::Type},
    RefusalCase{"ResultWithoutAssets", &decodeOnly<IllustrationGenerationResult>,
                R"({"generationId":"00000000-0000-4000-8000-0000000000d1","totalCostEstimateUsd":0,"basesCredited":true})",
                 Fails::Type},
    // A missing bool fails the way the protocol's boolean reading fails on null.
    RefusalCase{"ResultWithoutBasesCredited", &decodeOnly<IllustrationGenerationResult>,
                R"({"generationId":"00000000-0000-4000-8000-0000000000d1","assets":[],"totalCostEstimateUsd":0})",
                 Fails::TypeNotFound},
    RefusalCase{"ResultWithBrokenAsset", &decodeOnly<IllustrationGenerationResult>,
                R"({"generationId":"00000000-0000-4000-8000-0000000000d1","assets":[{"storagePath":"s"}],)"
                R"("totalCostEstimateUsd":0,"basesCredited":true})",
                 Fails::Type}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IllustrationAssetCopy, AltTextIsClearedOnlyByAnExplicitNull)
{
    const auto asset = decode<IllustrationAsset>(kFullAsset);
    EXPECT_FALSE(asset.copyWith({.altText = std::nullopt}).altText.has_value());
    EXPECT_EQ(asset.copyWith({}).altText, asset.altText);
    EXPECT_EQ(asset.copyWith({.altText = QStringLiteral("A fox")}).altText, u"A fox");
    EXPECT_EQ(asset.copyWith({.storagePath = std::nullopt}).storagePath, u"https://files.example/b.png?sig=1&x=2");
}

TEST(IllustrationAssetCopy, CopyWithoutArgumentsCopiesTheProvenance)
{
    const auto asset = decode<IllustrationAsset>(kFullAsset);
    const auto copy = asset.copyWith();
    ASSERT_TRUE(copy.provenance);
    EXPECT_NE(&*copy.provenance, &*asset.provenance);
    EXPECT_EQ(text(copy.provenance->toJson()), kFullProvenance);
}

INSTANTIATE_TEST_SUITE_P(Illustration, RecordRegistry, ::testing::Values(
    registryCase<IllustrationAsset>("IllustrationAsset", kMinimalAsset),
    registryCase<IllustrationProvenance>("IllustrationProvenance", kMinimalProvenance),
    registryCase<IllustrationGenerationHistory>("IllustrationGenerationHistory", kMinimalHistory),
    registryCase<IllustrationGenerationResult>("IllustrationGenerationResult", kResult)),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::protocol::testing::illustration_records
