// tests/app/palette_test.cpp: the built-in palettes, the colour slots, the palette JSON and the
// custom scheme records, and the interface scales.
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "app/theme/palette_json.h"
#include "app/theme/ui_scale.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

#include <set>

namespace brevadine::app {
namespace {

TEST(Palettes, FiveBuiltInsWithTheirOwnIdsAndAClassicFallback)
{
    // A set drops repeated ids, so if two of the five palettes shared one, its size would be 4.
    std::set<QString> ids;
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        ids.insert(palette.id);
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(BrevadinePalette::byId(QStringLiteral("forestInk")).id, QStringLiteral("forestInk"));
    EXPECT_EQ(BrevadinePalette::byId(QStringLiteral("ForestInk")).id, QStringLiteral("classic"));   // exact ids only
    EXPECT_EQ(BrevadinePalette::byId(std::nullopt).id, QStringLiteral("classic"));
}

TEST(Palettes, SameColorsComparesAllSeventeenAndIgnoresTheName)
{
    BrevadinePalette copy = BrevadinePalette::classic();
    copy.name = QStringLiteral("Renamed");
    EXPECT_TRUE(copy.sameColorsAs(BrevadinePalette::classic()));
    // Flipping the lowest bit is the smallest change a colour can have: 0xFF112233 would become
    // 0xFF112232. A colour that sameColorsAs left out would still compare equal here, and the
    // message names its key.
    for (const PaletteColorField &field : paletteColorsInFieldOrder()) {
        const BrevadinePalette changed = field.write(BrevadinePalette::classic(), field.read(BrevadinePalette::classic()) ^ 1u);
        EXPECT_FALSE(changed.sameColorsAs(BrevadinePalette::classic())) << field.key;
    }
    // The loop above tries just the colours in this table, so the count is checked too: a colour
    // missing from the table would go untested without a failure.
    EXPECT_EQ(paletteColorsInFieldOrder().size(), 17u);
    EXPECT_EQ(paletteColorFields().size(), 17u);
}

TEST(ColorSlots, TakeTheFourteenSameNamedColoursOfThePalette)
{
    const BrevadinePalette &plum = BrevadinePalette::byId(QStringLiteral("plumDusk"));
    const BrevadineColors colors = BrevadineColors::of(plum);
    EXPECT_EQ(colors.inkBlack, plum.inkBlack);
    EXPECT_EQ(colors.editorBackground, plum.editorBackground);
    EXPECT_EQ(colors.interfaceSecondary, plum.interfaceSecondary);
    EXPECT_EQ(colors.softInk, plum.softInk);
    EXPECT_EQ(colors.info, plum.info);
    // The light theme takes the ink slots it is built with.
    EXPECT_EQ(BrevadineTheme::lightEditorial(0xFF112233, colors).primary.rgba(), 0xFF112233u);
}

TEST(PaletteJson, RoundTripsEveryColourAndReadsSignedWriters)
{
    BrevadinePalette custom = BrevadinePalette::byId(QStringLiteral("sepiaStudy"));
    custom.id = QStringLiteral("0b6f7a52-9f4e-4c1d-8a7b-3c2d1e0f9a8b");
    custom.name = QStringLiteral("Mine");
    custom.gunmetal = 0x80FFFFFF;   // the top bit set: negative when a writer stores it signed
    EXPECT_EQ(paletteFromJson(paletteToJson(custom)), custom);

    // As a signed 32-bit number 0x80FFFFFF is -2130706433, and widening it to 64 bits keeps the
    // sign. The JSON therefore holds -2130706433 where an unsigned writer would put 2164260863,
    // and the reader has to bring both to the same colour.
    common::Json signedForm = paletteToJson(custom);
    signedForm["gunmetal"] = static_cast<std::int64_t>(static_cast<std::int32_t>(0x80FFFFFF));
    EXPECT_EQ(paletteFromJson(signedForm).gunmetal, 0x80FFFFFFu);
}

TEST(PaletteJson, RefusesWhatIsNoPalette)
{
    // Three of the bad forms start from a valid palette and differ from it in one entry, so the
    // refusal can come from nothing else. The fourth, an array, has no keys at all.
    common::Json noColor = paletteToJson(BrevadinePalette::classic());
    noColor.erase("mist");
    common::Json textColor = paletteToJson(BrevadinePalette::classic());
    textColor["ink"] = "0xFF000000";
    common::Json noName = paletteToJson(BrevadinePalette::classic());
    noName.erase("name");
    for (const common::Json &bad : {common::Json::array(), noColor, textColor, noName})
        EXPECT_THROW(paletteFromJson(bad), PaletteJsonError) << bad.dump();
}

TEST(CustomSchemes, CarryThePalettesColoursUnderTheSchemesOwnId)
{
    const protocol::Uuid author = protocol::Uuid::random();
    const protocol::Uuid id = protocol::Uuid::random();
    const BrevadinePalette &forest = BrevadinePalette::byId(QStringLiteral("forestInk"));
    // The name passed here replaces the palette's own, and the id becomes the scheme's. Only the
    // colours of forestInk go through, which the way back below shows.
    const protocol::CustomColorScheme scheme = customFromPalette(forest, author, id, true, QStringLiteral("Green"));
    EXPECT_EQ(scheme.id, id);
    EXPECT_EQ(scheme.authorId, author);
    const BrevadinePalette back = paletteFromCustom(scheme);
    EXPECT_EQ(back.id, id.toString());
    EXPECT_EQ(back.name, QStringLiteral("Green"));
    EXPECT_TRUE(back.sameColorsAs(forest));
    EXPECT_FALSE(BrevadinePalette::isBuiltInId(back.id));
}

TEST(UiScales, ReadByTheirExactIdsAndFallBackToNormal)
{
    // The name a scale is stored under has to lead back to the same scale, or a saved choice would
    // come back as normal.
    for (UiScale scale : kUiScales)
        EXPECT_EQ(uiScaleById(uiScaleName(scale)), scale);
    EXPECT_EQ(uiScaleById(QStringLiteral("Larger")), UiScale::normal);
    // Only the order of the factors is checked, so their values can change as long as smaller
    // stays below normal and larger above it.
    EXPECT_LT(uiScaleFactor(UiScale::smaller), uiScaleFactor(UiScale::normal));
    EXPECT_GT(uiScaleFactor(UiScale::larger), uiScaleFactor(UiScale::normal));
}

} // namespace
} // namespace brevadine::app
