// tests/protocol/cached_image_records_test.cpp: images kept with their bytes.
#include "tests/protocol/record_test_support.h"

#include <any>
#include <string>

namespace brevadine::protocol::testing {
namespace {

// Bytes 0x00 0x01 0x02 0xFF: a NUL and a high byte must survive the text form.
const std::string kImage = R"({"__className__":"CachedImage","id":"00000000-0000-4000-8000-000000000051",)"
                           R"("urlHash":"9f86d081","sourceUrl":"https://img.example/cover.png?w=600",)"
                           R"x("mimeType":"image/png","data":"decode('AAEC/w==', 'base64')",)x"
                           R"("fetchedAt":"2024-03-01T10:00:00.000Z"})";

std::string imageWithout(const char *key)
{
    Json object = parse(kImage);
    object.erase(key);
    return text(object);
}

std::string imageWithData(const char *data)
{
    Json object = parse(kImage);
    object["data"] = data;
    return text(object);
}

TEST(CachedImage, EveryFieldIsWrittenAndTheBytesSurvive)
{
    EXPECT_EQ(roundTrip<CachedImage>(kImage), kImage);
    EXPECT_EQ(decode<CachedImage>(kImage).data, QByteArray::fromHex("000102ff"));
}

TEST(CachedImage, MissingIdIsDrawnOnReading)
{
    const auto image = decode<CachedImage>(imageWithout("id"));
    EXPECT_FALSE(image.id.isNil());
    const Json written = image.toJson();
    std::vector<std::string> keys;
    for (const auto &[key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"__className__", "id", "urlHash", "sourceUrl", "mimeType", "data",
                                               "fetchedAt"}));
}

INSTANTIATE_TEST_SUITE_P(CachedImageRejects, RecordRefuses, ::testing::Values(
    RefusalCase{"NoUrlHash", &decodeOnly<CachedImage>, imageWithout("urlHash"), Fails::Type},
    RefusalCase{"NoSourceUrl", &decodeOnly<CachedImage>, imageWithout("sourceUrl"), Fails::Type},
    RefusalCase{"NoMimeType", &decodeOnly<CachedImage>, imageWithout("mimeType"), Fails::Type},
    RefusalCase{"NoData", &decodeOnly<CachedImage>, imageWithout("data"), Fails::Type},
    RefusalCase{"NoFetchedAt", &decodeOnly<CachedImage>, imageWithout("fetchedAt"), Fails::Type},
    RefusalCase{"DataNotBase64", &decodeOnly<CachedImage>, imageWithData("decode('**not**', 'base64')"), Fails::Format},
    RefusalCase{"DataTooShortForItsWrapper", &decodeOnly<CachedImage>, imageWithData("AAEC"), Fails::Range},
    RefusalCase{"FetchedAtNotATime", &decodeOnly<CachedImage>, [] {
                     Json object = parse(kImage);
                     object["fetchedAt"] = "yesterday";
                     return text(object);
                 }(), Fails::Format}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CachedImageRegistry, ResolvesTheClassNameBothWays)
{
    expectRegistryResolvesBothWays<CachedImage>("CachedImage", kImage);
}

} // namespace
} // namespace brevadine::protocol::testing
