// tests/export/cover/cover_migration_test.cpp: version-one settings are read leniently where
// they always were, and migrate to a composition whose spine text keeps one id per stored text.
#include "export/cover/canonical_json.h"
#include "export/cover/print_cover_spec.h"

#include "tests/export/cover/cover_fixture.h"

#include <QFile>

#include <limits>

namespace brevadine::exporter {
namespace {

using common::Json;
using cover_testing::RefusalCase;

// EXPECT_TRUE records a missing file but does not stop the test, so the caller goes on with empty
// bytes and reports a second failure. The file is opened without the text flag, so every byte
// counts, line endings included.
QByteArray goldenFile(const char *name)
{
    QFile file(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/export/cover/golden/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

TEST(CoverMigration, GoldenVersionOneObjectIsWrittenAsItsVersionTwoFile)
{
    // Reading migrates, validated() settles the values and toJson() writes version two. The added
    // newline matches the one that ends the golden file.
    const Json stored = common::parseJson(goldenFile("version_one.json"));
    const CoverComposition migrated = CoverComposition::fromJson(stored);
    const std::string written = common::writeJson(migrated.validated().toJson()) + "\n";
    // This compares bytes, not parsed values, so a change in key order, spacing or number form
    // fails here even when the meaning stays the same.
    EXPECT_EQ(QByteArray::fromStdString(written), goldenFile("version_one_migrated.json"));
    // The written file is a composition in its own right, which reads back unchanged.
    EXPECT_EQ(CoverComposition::fromJson(common::parseJson(written)), migrated);
}

TEST(CoverMigration, EmptyObjectMigratesToTheDefaults)
{
    // With no spine text there is nothing to turn into an element, so an empty object must equal a
    // default-built composition. A version of 1.0, held as a floating-point number, and a null
    // version both count as version one.
    const CoverComposition migrated = CoverComposition::fromJson(Json::object());
    EXPECT_EQ(migrated, CoverComposition());
    EXPECT_EQ(CoverComposition::fromJson(Json{{"version", 1.0}}), CoverComposition());
    EXPECT_EQ(CoverComposition::fromJson(Json{{"version", nullptr}}), CoverComposition());
}

TEST(CoverMigration, SpineTextBecomesOneTextElementFillingTheSpine)
{
    // The colour goes in with lower-case letters and is expected back in capitals, so this input
    // also covers normalisation during migration.
    const CoverComposition migrated = CoverComposition::fromJson(
        Json{{"spineText", "The Long Road"}, {"spineFontSizePt", 10.5}, {"spineTextColor", "#ffffff"}});
    // ASSERT, not EXPECT: front() on an empty list is undefined, so the test has to stop here if
    // no element was made.
    ASSERT_EQ(migrated.elements.size(), 1);
    const auto &title = std::get<CoverTextElement>(migrated.elements.front());
    EXPECT_EQ(title.surface, CoverSurface::spine);
    EXPECT_EQ(title.sortOrder, 0);
    // Packs the element's box into a crop to compare four numbers at once; the default crop is x
    // 0, y 0, width 1, height 1, which is the whole surface. The extra parentheses keep the macro
    // from splitting its argument at the commas inside the braces.
    EXPECT_EQ((PrintCoverCrop{title.x, title.y, title.width, title.height}), PrintCoverCrop());
    EXPECT_EQ(title.rotationDegrees, 90);
    EXPECT_EQ(title.fontKey, QStringLiteral("liberationSerif"));
    EXPECT_EQ(title.fontSizePt, 10.5);
    EXPECT_EQ(title.lineHeight, 1.2);
    EXPECT_EQ(title.color, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(title.alignment, CoverTextAlignment::center);
    EXPECT_FALSE(title.bold || title.italic || title.locked);
}

// Works only for stored text that yields an element: at(0) needs a spineText that is not blank.
QString spineIdOf(const char *stored)
{
    const CoverComposition migrated = CoverComposition::fromJson(common::parseJson(stored));
    return coverElementBase(migrated.elements.at(0)).id;
}

TEST(CoverMigration, SpineIdFollowsTheStoredTextOnly)
{
    // The reference object. Spacing and key order, even in nested objects, must not alter the id.
    // Writing 9 as 9.0, adding an explicit version 1 or reordering an array must, although the
    // first two mean the same settings. An id that changed between readings would make the same
    // stored cover migrate differently each time.
    const QString id = spineIdOf(R"({"spineText": "Road", "bleedPt": 9, "note": [1, {"b": 2, "a": 1}]})");
    EXPECT_EQ(spineIdOf(R"({"spineText":"Road","bleedPt":9,"note":[1,{"b":2,"a":1}]})"), id);
    EXPECT_EQ(spineIdOf(R"({"note": [1, {"a": 1, "b": 2}], "bleedPt": 9, "spineText": "Road"})"), id);
    EXPECT_NE(spineIdOf(R"({"spineText": "Road", "bleedPt": 9.0, "note": [1, {"b": 2, "a": 1}]})"), id);
    EXPECT_NE(spineIdOf(R"({"version": 1, "spineText": "Road", "bleedPt": 9, "note": [1, {"b": 2, "a": 1}]})"), id);
    EXPECT_NE(spineIdOf(R"({"spineText": "Road", "bleedPt": 9, "note": [{"b": 2, "a": 1}, 1]})"), id);
}

TEST(CoverMigration, StableUuidIsFourFnvHashesShapedAsAVersionFiveUuid)
{
    // In both results the third group opens with 5, the UUID version, and the fourth with a, which
    // lies in the 8 to b range of the standard variant. Ids already derived from stored covers
    // depend on this exact output, so a change in hashing shows up here.
    EXPECT_EQ(stableUuid(QStringLiteral("abc")), QStringLiteral("1a47e90b-5875-5287-a29f-59959d0977db"));
    // Nothing hashed leaves the four bases.
    EXPECT_EQ(stableUuid(QString()), QStringLiteral("811c9dc5-9e37-59b9-a5eb-ca6bc2b2ae35"));
}

TEST(CoverMigration, SpineTextIsAnyValueTrimmed)
{
    // Reads through the settings alone, without building elements. Numbers and booleans become
    // their text, while null and text of nothing but white space become no value, which is why the
    // last check finds no element.
    const auto spineText = [](Json value) { return PrintCoverSpec::fromJson(Json{{"spineText", std::move(value)}}).spineText; };
    EXPECT_EQ(spineText("  Road  "), QStringLiteral("Road"));
    EXPECT_EQ(spineText(" \t "), std::nullopt);
    EXPECT_EQ(spineText(42), QStringLiteral("42"));
    EXPECT_EQ(spineText(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(spineText(true), QStringLiteral("true"));
    EXPECT_EQ(spineText(nullptr), std::nullopt);
    EXPECT_TRUE(CoverComposition::fromJson(Json{{"spineText", "   "}}).elements.isEmpty());
}

TEST(CoverMigration, WrongTypesElsewhereReadAsDefaults)
{
    // A wrong type in these fields falls back to the default for that field alone and leaves its
    // neighbours readable: backBackground is still taken, and put in capitals. Fields whose wrong
    // type is an error are covered by WrongJsonTypesAreTypeFailures.
    const PrintCoverSpec spec = PrintCoverSpec::fromJson(Json{
        {"bleedPt", "12"}, {"safeMarginPt", nullptr}, {"customCaliperPtPerPage", "0.3"}, {"frontBackground", 255},
        {"backBackground", "#a1b2c3"}, {"spineTextColor", false}, {"spineFontSizePt", Json::array()},
        {"frontCrop", Json{{"x", "a"}, {"width", 0.5}}}});
    EXPECT_EQ(spec.bleedPt, 9);
    EXPECT_EQ(spec.safeMarginPt, 18);
    EXPECT_EQ(spec.customCaliperPtPerPage, std::nullopt);
    EXPECT_EQ(spec.frontBackground, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(spec.backBackground, QStringLiteral("#A1B2C3"));
    EXPECT_EQ(spec.spineTextColor, QStringLiteral("#000000"));
    EXPECT_EQ(spec.spineFontSizePt, 12);
    // Crops fall back member by member: the text in x gives 0, the stored width 0.5 is kept, and
    // the absent y and height give 0 and 1.
    EXPECT_EQ(spec.frontCrop, (PrintCoverCrop{0, 0, 0.5, 1}));
    // The caliper given as text reads as none and no preset is stored, so the thickness comes from
    // the default preset.
    EXPECT_EQ(spec.caliperPtPerPage(), 0.162144);
}

TEST(CoverMigration, SettingsWriteTheVersionOneObject)
{
    PrintCoverSpec spec;
    spec.paperPreset = PrintCoverPaperPreset::custom;
    spec.customCaliperPtPerPage = 0.25;
    spec.frontAssetId = QString::fromLatin1(cover_testing::kFrontAsset);
    spec.spineText = QStringLiteral(" Road ");
    spec.spineBackground = QStringLiteral("#abcdef");
    // The expected text also fixes the key order, which is not alphabetical, and shows whole
    // measurements written with a decimal point, such as 9.0. validated() trims the spine text and
    // raises the colour to capitals.
    EXPECT_EQ(common::writeJson(spec.validated().toJson()),
              R"({"version":1,"paperPreset":"custom","customCaliperPtPerPage":0.25,"bleedPt":9.0,"safeMarginPt":18.0,)"
              R"("frontAssetId":"0a1b2c3d-0000-4000-8000-00000000000a","backAssetId":null,)"
              R"("frontCrop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0},"backCrop":{"x":0.0,"y":0.0,"width":1.0,"height":1.0},)"
              R"("frontBackground":"#FFFFFF","backBackground":"#FFFFFF","spineBackground":"#ABCDEF","spineText":"Road",)"
              R"("spineTextColor":"#000000","spineFontSizePt":12.0,"showBarcodeGuide":true})");
    EXPECT_EQ(spec.caliperPtPerPage(), 0.25);
    PrintCoverSpec trimmed = spec;
    trimmed.spineText = QStringLiteral("Road");
    trimmed.spineBackground = QStringLiteral("#ABCDEF");
    // spec itself still holds the spaces and the lower-case colour, so writing and reading it back
    // must normalise them without a call to validated().
    EXPECT_EQ(PrintCoverSpec::fromJson(spec.toJson()), trimmed);
}

// One test body serves both tables below: the rows refused while the settings are read, and those
// refused by the checks that follow.
class VersionOneRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(VersionOneRefusal, NamesTheField)
{
    // Each row edits an empty object, which reads as all defaults, so the refusal can come only
    // from what the row sets. Reading goes through the composition, so errors from the settings
    // must reach its caller with field and message unchanged.
    Json stored = Json::object();
    GetParam().change(stored);
    cover_testing::expectRefused([&] { return CoverComposition::fromJson(stored); }, GetParam().field,
                                 GetParam().message, GetParam().value);
}

// Rows that break two things pin the order of the checks: a crop is reported before a negative
// bleed, and the back background before the spine text colour. An empty message means the error
// must carry none. The value of colour_short is "#ABC", so the colour is raised to capitals before
// it is refused. In front_crop_beyond, 0.5 + 0.6 = 1.1 passes the right edge. Infinity has no JSON
// text form, which is one reason rows change a Json value instead of a string.
INSTANTIATE_TEST_SUITE_P(Settings, VersionOneRefusal, ::testing::Values(
    RefusalCase{"preset_in_capitals", [](Json &j) { j["paperPreset"] = "KDPWHITE"; }, "paperPreset", "",
                QStringLiteral("KDPWHITE")},
    RefusalCase{"bleed_negative", [](Json &j) { j["bleedPt"] = -1; }, "spec", "Invalid cover measurements."},
    RefusalCase{"spine_size_zero", [](Json &j) { j["spineFontSizePt"] = 0; }, "spec", "Invalid cover measurements."},
    RefusalCase{"margin_infinite", [](Json &j) { j["safeMarginPt"] = std::numeric_limits<double>::infinity(); },
                "spec", "Invalid cover measurements."},
    RefusalCase{"front_crop_beyond", [](Json &j) { j["frontCrop"] = Json{{"x", 0.5}, {"width", 0.6}}; }, "crop",
                "Crop must stay within 0..1."},
    RefusalCase{"back_crop_of_no_width", [](Json &j) { j["backCrop"] = Json{{"width", 0}}; }, "crop",
                "Crop must stay within 0..1."},
    RefusalCase{"crop_before_measurements", [](Json &j) { j["backCrop"] = Json{{"y", 2}}; j["bleedPt"] = -1; },
                "crop", "Crop must stay within 0..1."},
    RefusalCase{"colour_short", [](Json &j) { j["frontBackground"] = "#abc"; }, "color", "", QStringLiteral("#ABC")},
    RefusalCase{"spine_colour_after_backgrounds", [](Json &j) { j["spineTextColor"] = "black"; j["backBackground"] = "#12"; },
                "color", "", QStringLiteral("#12")},
    RefusalCase{"custom_caliper_as_text", [](Json &j) { j["paperPreset"] = "custom"; j["customCaliperPtPerPage"] = "0.2"; },
                "customCaliperPtPerPage", ""},
    RefusalCase{"version_fraction", [](Json &j) { j["version"] = 1.5; }, "version", ""}), 
    [](const auto &info) { return std::string(info.param.name); });

// Checks the composition adds once the settings are read.
INSTANTIATE_TEST_SUITE_P(Migration, VersionOneRefusal, ::testing::Values(
    RefusalCase{"cream_with_caliper_zero", [](Json &j) { j["paperPreset"] = "kdpCream"; j["customCaliperPtPerPage"] = 0; },
                "customCaliperPtPerPage", ""},
    RefusalCase{"front_asset_not_uuid", [](Json &j) { j["frontAssetId"] = "cover.png"; }, "assetId",
                "Expected a UUID."},
    RefusalCase{"back_asset_not_uuid", [](Json &j) { j["backAssetId"] = ""; }, "assetId", "Expected a UUID."},
    RefusalCase{"lone_surrogate_in_a_kept_key",
                [](Json &j) { j["spineText"] = "Road"; j["note"] = Json{{"inner", "\xED\xB0\x80"}}; }, "note",
                "Unpaired surrogate."},
    RefusalCase{"ill_formed_key", [](Json &j) { j["spineText"] = "Road"; j["\xC0\xAF"] = 1; }, "\xEF\xBF\xBD\xEF\xBF\xBD",
                "Invalid UTF-8."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CoverMigration, WrongJsonTypesAreTypeFailures)
{
    // These fields are strict: a wrong type throws TypeError, not the ArgumentError used for a bad
    // value of the right type, so callers can tell the two apart.
    for (const char *stored : {R"({"paperPreset": 3})", R"({"frontAssetId": 7})", R"({"backAssetId": []})",
                               R"({"frontCrop": "full"})", R"({"backCrop": [0, 0, 1, 1]})", R"({"showBarcodeGuide": "no"})"})
        EXPECT_THROW((void)CoverComposition::fromJson(common::parseJson(stored)), TypeError) << stored;
    // The type of the preset is looked at before the version.
    EXPECT_THROW((void)PrintCoverSpec::fromJson(Json{{"paperPreset", 3}, {"version", 2}}), TypeError);
    // The settings reader takes version one only, although CoverComposition reads version two.
    cover_testing::expectRefused([] { return PrintCoverSpec::fromJson(Json{{"version", 2}}); }, "version", "");
    cover_testing::expectRefused([] { return PrintCoverSpec::fromJson(Json::array()); }, "spec", "Expected an object.");
}

TEST(CanonicalJson, SortsKeysByUtf16AndWritesNumbersAsDecoded)
{
    // The two escaped keys are U+E000 and U+1F600. By UTF-8 bytes U+E000 would come first, but in
    // UTF-16 the other starts with the surrogate D83D, which is below E000, so it must be written
    // first.
    const Json value = common::parseJson(
        "{\"\xEE\x80\x80\": 1, \"\xF0\x9F\x98\x80\": 2, \"b\": [1e2, 1e-7, 5, -0, 2.50, 1e21], \"a\": "
        "{\"z\": null, \"y\": \"q\\\"\\\\\\n\\u0001\\u007f\xC3\xA9\"}}");
    // Numbers keep the kind they were parsed as: 1e2 is floating point and gives 100.0, while 5
    // stays 5 and -0 becomes 0. Control character 1 stays escaped, but 7F and the accented letter
    // are written raw.
    EXPECT_EQ(canonicalJson(value),
              "{\"a\":{\"y\":\"q\\\"\\\\\\n\\u0001\x7f\xC3\xA9\",\"z\":null},\"b\":[100.0,1e-7,5,0,2.5,1e+21],"
              "\"\xF0\x9F\x98\x80\":2,\"\xEE\x80\x80\":1}");
}

TEST(CanonicalJson, WritesAnyDepthWithoutRecursion)
{
    // Deep enough that a writer calling itself once per level would be likely to exhaust the
    // stack.
    constexpr int kDepth = 200'000;
    Json deep = "core";
    for (int i = 0; i < kDepth; ++i)
    {
        // Even steps wrap in an array and odd steps in an object, so both kinds of nesting are
        // walked. Moving the value at each step avoids copying the whole tree built so far.
        Json wrapper = i % 2 == 0 ? Json::array() : Json::object();
        if (wrapper.is_array())
            wrapper.push_back(std::move(deep));
        else
            wrapper["k"] = std::move(deep);
        deep = std::move(wrapper);
    }
    Json stored = Json::object();
    stored["spineText"] = "Road";
    stored["note"] = std::move(deep);
    const std::string text = canonicalJson(stored);
    // Each array adds "[]", each object {"k":}, around "core".
    EXPECT_EQ(text.size(), std::string(R"({"note":,"spineText":"Road"})").size() + 6 + 4 * size_t(kDepth));
    // Migration has to cope with the same depth, since the spine id depends on every stored key,
    // note included.
    EXPECT_EQ(CoverComposition::fromJson(stored).elements.size(), 1);
}

TEST(CanonicalJson, RefusesWhatCannotBeWrittenFaithfully)
{
    // The error names the key that holds the bad value. ED A0 80 encodes a lone high surrogate and
    // gets its own message, while FF can never occur in UTF-8. NaN is refused because JSON has no
    // number for it.
    cover_testing::expectRefused([] { return canonicalJson(Json{{"text", "a\xED\xA0\x80"}}); }, "text",
                                 "Unpaired surrogate.");
    cover_testing::expectRefused([] { return canonicalJson(Json{{"bytes", "\xFF"}}); }, "bytes", "Invalid UTF-8.");
    cover_testing::expectRefused([] { return canonicalJson(Json{{"size", std::numeric_limits<double>::quiet_NaN()}}); },
                                 "size", "Expected a finite number.");
}

} // namespace
} // namespace brevadine::exporter
