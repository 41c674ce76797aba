// tests/settings/appearance_pickers_test.cpp: the palette, accent colour and scale pickers
// driven from the keyboard, the custom accent dialog and its hexadecimal field, and the choices
// surviving a restart of the application (the palette and accent through the profile on the
// server as well as the device, the scale through the device alone).
#include "app/settings/color_picker_dialog.h"
#include "app/theme/appearance_state.h"
#include "app/theme/custom_color_schemes.h"
#include "app/theme/brevadine_colors.h"
#include "tests/settings/settings_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>

namespace brevadine::app::testing {
namespace {

TEST(HexColorText, OnlySixOrEightHexDigitsAfterTheHashAreAColour)
{
    const struct
    {
        const char *text;
        std::optional<Argb> color;
    } rows[] = {
        {"#12AB34", 0xFF12AB34}, {"#12ab34", 0xFF12AB34}, {"#8012AB34", 0x8012AB34}, {"#00000000", 0x00000000},
        {"12AB34", std::nullopt}, {"#12AB3", std::nullopt}, {"#12AB345", std::nullopt}, {"#GG0000", std::nullopt},
        {"#+12345", std::nullopt}, {"# 12345", std::nullopt}, {"#12AB34 ", std::nullopt}, {"", std::nullopt},
        {"#0x1234", std::nullopt}, {"#FFFFFFFFF", std::nullopt},
    };
    for (const auto &row : rows)
        EXPECT_EQ(parseHexColor(QString::fromLatin1(row.text)), row.color) << row.text;
    EXPECT_EQ(hexColorText(0x22262A3C), QStringLiteral("#22262A3C"));
}

class AppearancePickers : public SettingsFixture
{
protected:
    PaletteCard *paletteCard(const QString &name) const
    {
        for (PaletteCard *each : section->findChildren<PaletteCard *>())
            if (each->palette().name == name)
                return each;
        ADD_FAILURE() << "no palette card " << name.toStdString();
        return nullptr;
    }
    AccentSwatch *swatch(const QString &tooltip) const
    {
        for (AccentSwatch *each : section->findChildren<AccentSwatch *>())
            if (each->toolTip() == tooltip)
                return each;
        ADD_FAILURE() << "no swatch " << tooltip.toStdString();
        return nullptr;
    }
    ColorPickerDialog *picker() const { return qobject_cast<ColorPickerDialog *>(const_cast<AppearancePickers *>(this)->dialog()); }
};

TEST_F(AppearancePickers, PaletteAccentAndScaleChosenFromTheKeyboardSurviveARestart)
{
    openSection();
    EXPECT_TRUE(paletteCard(QStringLiteral("Classic"))->isSelectedCard());
    EXPECT_TRUE(swatch(QStringLiteral("Indigo"))->isSelectedSwatch());

    press(paletteCard(QStringLiteral("Forest Ink")));
    EXPECT_EQ(container->read(themePaletteProvider).id, QStringLiteral("forestInk"));
    EXPECT_EQ(container->read(brevadineColorsProvider).inkBlack, BrevadinePalette::byId(QStringLiteral("forestInk")).inkBlack);
    EXPECT_TRUE(paletteCard(QStringLiteral("Forest Ink"))->isSelectedCard());
    EXPECT_FALSE(paletteCard(QStringLiteral("Classic"))->isSelectedCard());
    EXPECT_TRUE(paletteCard(QStringLiteral("Forest Ink"))->hasFocus());   // the keyboard stays where it was

    press(swatch(QStringLiteral("Gold")));
    EXPECT_EQ(container->read(accentColorProvider), 0xFFD4A832);
    EXPECT_TRUE(swatch(QStringLiteral("Gold"))->isSelectedSwatch());
    EXPECT_FALSE(swatch(QStringLiteral("Custom color"))->isSelectedSwatch());
    // The page's controls take the accent, with black on this light one.
    EXPECT_EQ(SettingsAccentTheme::accentFor(section->aiSwitch()), QColor::fromRgba(0xFFD4A832));

    UiScalePicker *scale = inSection<UiScalePicker>("uiScalePicker");
    press(scale->segment(2));
    EXPECT_EQ(container->read(uiScaleProvider), UiScale::larger);
    EXPECT_EQ(scale->selected(), 2);
    // The palette cards are made anew when the schemes are read again (after the profile saved,
    // say): the keyboard, now on the scale, stays there and does not go back to the last card.
    ASSERT_TRUE(scale->segment(2)->hasFocus());
    const QPointer<PaletteCard> oldCard = paletteCard(QStringLiteral("Forest Ink"));
    container->invalidate(customColorSchemesProvider);
    ASSERT_TRUE(spinUntil([&] { return oldCard.isNull(); }));
    EXPECT_TRUE(scale->segment(2)->hasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    shootCard(QStringLiteral("Theme"), QStringLiteral("appearance-01-forest-ink-gold-larger"));

    ASSERT_TRUE(spinUntil([&] {
        return serverProfile().themePalette == std::optional(QStringLiteral("forestInk")) &&
               serverProfile().accentColor == std::optional(qint64(0xFFD4A832));
    }));
    restartApp();
    openSection();
    ASSERT_TRUE(spinUntil([&] { return container->read(uiScaleProvider) == UiScale::larger; }));
    EXPECT_EQ(container->read(themePaletteProvider).id, QStringLiteral("forestInk"));
    EXPECT_EQ(container->read(accentColorProvider), 0xFFD4A832);
    EXPECT_TRUE(paletteCard(QStringLiteral("Forest Ink"))->isSelectedCard());
    EXPECT_TRUE(swatch(QStringLiteral("Gold"))->isSelectedSwatch());
    EXPECT_EQ(inSection<UiScalePicker>("uiScalePicker")->selected(), 2);
    shootWindow(QStringLiteral("appearance-02-after-restart"));
}

TEST_F(AppearancePickers, TheCustomAccentTakesAnyHexColourAndCancelChangesNothing)
{
    openSection();
    press(swatch(QStringLiteral("Custom color")));
    ASSERT_TRUE(spinUntil([&] { return picker() != nullptr; }));
    EXPECT_EQ(picker()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Custom accent color"));
    EXPECT_EQ(picker()->opacitySlider(), nullptr);   // the accent is always opaque
    EXPECT_EQ(picker()->hexField()->text(), QStringLiteral("#6366F1"));

    // Half a colour changes nothing; a whole one is the candidate.
    typeInto(picker()->hexField(), QStringLiteral("#12"));
    EXPECT_EQ(picker()->candidate(), 0xFF6366F1);
    typeInto(picker()->hexField(), QStringLiteral("#12AB34"));
    EXPECT_EQ(picker()->candidate(), 0xFF12AB34);
    screenshot(QStringLiteral("appearance-03-custom-accent-dialog"));
    click(button(QStringLiteral("Apply")));
    ASSERT_TRUE(spinUntil([&] { return picker() == nullptr && container->read(accentColorProvider) == 0xFF12AB34; }));
    EXPECT_TRUE(swatch(QStringLiteral("Custom color"))->isSelectedSwatch());
    EXPECT_FALSE(swatch(QStringLiteral("Indigo"))->isSelectedSwatch());

    // Moved with the arrow keys, then cancelled: the accent stays.
    press(swatch(QStringLiteral("Custom color")));
    ASSERT_TRUE(spinUntil([&] { return picker() != nullptr; }));
    QTest::keyClick(picker()->hueSlider(), Qt::Key_Right);
    QTest::keyClick(picker()->hueSlider(), Qt::Key_PageUp);
    EXPECT_NE(picker()->candidate(), 0xFF12AB34);
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return picker() == nullptr; }));
    EXPECT_EQ(container->read(accentColorProvider), 0xFF12AB34);

    // A preset's colour at another opacity is no preset.
    finish(accentColorProvider.notifier(*container).setColor(0x806366F1));
    EXPECT_TRUE(swatch(QStringLiteral("Custom color"))->isSelectedSwatch());
    EXPECT_FALSE(swatch(QStringLiteral("Indigo"))->isSelectedSwatch());
    shootCard(QStringLiteral("Accent Color"), QStringLiteral("appearance-04-custom-accent-selected"));
}

} // namespace
} // namespace brevadine::app::testing
