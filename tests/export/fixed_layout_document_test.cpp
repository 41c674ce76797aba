// tests/export/fixed_layout_document_test.cpp: the export document's type names and the element
// payload as the writers read it.
#include "export/fixed_layout/comic_book_export_document.h"
#include "export/fixed_layout/element_payload.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <QJsonValue>

#include <limits>

namespace brevadine::exporter {
namespace {

// Text payloads go through decodeElementPayload, and the remaining keys show what was kept;
// further tests check the number fallback and the mapping between layout texts and element types.
// Input that is not a JSON object yields an empty object instead of a failure, so a reader can go
// on to ask for keys and get defaults.
struct PayloadCase { const char *name; QString payload; QStringList keys; };
class ElementPayload : public ::testing::TestWithParam<PayloadCase> {};
TEST_P(ElementPayload, KeepsAnObjectWithoutItsSourceReference)
{
    // QJsonObject lists its keys in sorted order, so the expected lists must be alphabetical
    // whatever the order in the payload.
    EXPECT_EQ(decodeElementPayload(GetParam().payload).keys(), GetParam().keys);
}
INSTANTIATE_TEST_SUITE_P(Cases, ElementPayload, ::testing::Values(
    PayloadCase{"array", "[]", {}},
    PayloadCase{"number", "42", {}},
    PayloadCase{"not_json", "{text: oops", {}},
    PayloadCase{"empty", "", {}},
    PayloadCase{"source_ref_removed", R"({"sourceRef":{"sceneId":"s","start":3},"text":"Hi"})", {"text"}},
    PayloadCase{"other_keys_kept", R"({"assetId":"a","crop":{"x":0},"text":"t"})", {"assetId", "crop", "text"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ElementPayloadNumbers, OnlyFiniteJsonNumbersCount)
{
    EXPECT_EQ(jsonNumber(QJsonValue(0.25), 1), 0.25);
    // The second argument is the fallback. A numeric string is not converted: "0.25" gives 1, not
    // 0.25.
    EXPECT_EQ(jsonNumber(QJsonValue(QStringLiteral("0.25")), 1), 1);
    EXPECT_EQ(jsonNumber(QJsonValue(), 1), 1);
    // Infinity is held as a double, so a check of the JSON type alone would let it through into
    // layout arithmetic.
    EXPECT_EQ(jsonNumber(QJsonValue(std::numeric_limits<double>::infinity()), 1), 1);
    EXPECT_EQ(decodeElementPayload(R"({"text":"Hi","sourceRef":null})").value("text").toString(), "Hi");
}

TEST(ComicExportElementTypes, LayoutTextsMapAndNamesCarryTheirClass)
{
    EXPECT_EQ(comicElementTypeFromLayout("artwork"), ComicBookExportElementType::artwork);
    EXPECT_EQ(comicElementTypeFromLayout("balloon"), ComicBookExportElementType::balloon);
    EXPECT_EQ(comicElementTypeFromLayout("caption"), ComicBookExportElementType::caption);
    EXPECT_EQ(comicElementTypeFromLayout("sfx"), ComicBookExportElementType::soundEffect);
    // The stored word for this type is "sfx"; the enumerator's own spelling is not recognised and
    // falls back to text.
    EXPECT_EQ(comicElementTypeFromLayout("soundEffect"), ComicBookExportElementType::text);
    EXPECT_EQ(toString(ComicBookExportElementType::soundEffect), "ComicBookExportElementType.soundEffect");
}

} // namespace
} // namespace brevadine::exporter
