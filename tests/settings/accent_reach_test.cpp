// tests/settings/accent_reach_test.cpp: an accent chosen from the keyboard reaches what is drawn
// in the accent at once: the first-run wizard's own button, step line and selected theme tile
// while the wizard stays open, the settings page's selected theme tile, and the format chips of the backup
// schedule editor. Each is checked in its picture: a constant colour would pass any other check.
#include "app/settings/appearance_pickers.h"
#include "app/settings/schedule_editor_dialog.h"
#include "app/settings/settings_accent_theme.h"
#include "app/settings/setup_wizard_dialog.h"
#include "app/state/project_state.h"
#include "app/theme/appearance_state.h"
#include "tests/settings/settings_fixture.h"

namespace brevadine::app::testing {
namespace {

// Both are opaque (alpha FF). The tests compare kTeal.rgba() with the stored accent, so this value
// must equal the colour of the swatch whose tooltip is "Teal".
const QColor kTeal = QColor::fromRgba(0xFF62A5A3);
// The accent in force before a test chooses one, so finding it after the choice means something
// was left unpainted.
const QColor kIndigo = QColor::fromRgba(kDefaultAccentColor);

// Whether any pixel of the widget's picture is the colour, give or take antialiasing.
bool drawsIn(QWidget *widget, const QColor &color)
{
    // grab() renders the widget with its children, so a match may come from any of them.
    const QImage picture = widget->grab().toImage();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor at = picture.pixelColor(x, y);
            // The three channel differences are added up and alpha is ignored. Against teal (98,
            // 165, 163), a pixel of (102, 161, 160) differs by 4+4+3 = 11 and matches, while (104,
            // 161, 160) differs by 13 and does not. One matching pixel is enough, so an
            // EXPECT_FALSE on this function demands that no pixel comes close.
            if (std::abs(at.red() - color.red()) + std::abs(at.green() - color.green()) + std::abs(at.blue() - color.blue()) <= 12)
                return true;
        }
    return false;
}

class AccentReach : public SettingsFixture
{
protected:
    // The root is a parameter because the wizard and the settings page both hold swatches. A miss
    // records a failure naming the tooltip and returns null.
    static AccentSwatch *swatchIn(QWidget *root, const QString &tooltip)
    {
        for (AccentSwatch *each : root->findChildren<AccentSwatch *>())
            if (each->toolTip() == tooltip)
                return each;
        ADD_FAILURE() << "no swatch " << tooltip.toStdString();
        return nullptr;
    }
    static PaletteCard *selectedCardIn(QWidget *root)
    {
        for (PaletteCard *each : root->findChildren<PaletteCard *>())
            if (each->isSelectedCard())
                return each;
        ADD_FAILURE() << "no selected theme tile";
        return nullptr;
    }
};

TEST_F(AccentReach, TealChosenInTheWizardRepaintsItsButtonAndSelectedThemeTileAtOnce)
{
    ASSERT_TRUE(finish(futureOf(*container, initialLoadProvider)).has_value());
    const auto outcome = open(SetupWizardDialog::show(*container, &window, 1));
    SetupWizardDialog *wizard = nullptr;
    // The predicate assigns wizard itself, and the && keeps currentStep() from being called until
    // the dialog has been found.
    ASSERT_TRUE(spinUntil([&] { return (wizard = window.findChild<SetupWizardDialog *>()) && wizard->currentStep() == 2; }));
    // Without this starting point, the later check that indigo is gone would prove nothing.
    ASSERT_TRUE(drawsIn(wizard->primaryButton(), kIndigo));
    press(swatchIn(wizard, QStringLiteral("Teal")));
    // Read without a wait: the stored accent must change during the key press, and only the
    // repaint is given time.
    ASSERT_EQ(container->read(accentColorProvider), kTeal.rgba());
    ASSERT_TRUE(spinUntil([&] { return drawsIn(wizard->primaryButton(), kTeal); }));
    EXPECT_FALSE(drawsIn(wizard->primaryButton(), kIndigo));
    auto *stepLine = wizard->findChild<QLabel *>(QStringLiteral("wizardStepLine"));
    ASSERT_NE(stepLine, nullptr);
    EXPECT_TRUE(drawsIn(stepLine, kTeal));
    PaletteCard *tile = selectedCardIn(wizard);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(drawsIn(tile, kTeal));
    EXPECT_FALSE(drawsIn(tile, kIndigo));
    shootDialogs({wizard}, QStringLiteral("accent-01-wizard-teal"));
    (void)outcome;
}

TEST_F(AccentReach, TealChosenInSettingsReachesTheSelectedThemeTileAndTheBackupFormatChips)
{
    openSection();
    press(swatchIn(section, QStringLiteral("Teal")));
    ASSERT_EQ(container->read(accentColorProvider), kTeal.rgba());
    PaletteCard *tile = selectedCardIn(section);
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(spinUntil([&] { return drawsIn(tile, kTeal); }));
    EXPECT_FALSE(drawsIn(tile, kIndigo));
    shootCard(QStringLiteral("Theme"), QStringLiteral("accent-02-settings-teal"));

    const std::vector<CloudStorageConnectionStatus> connections{
        CloudStorageConnectionStatus{.id = Uuid::random(), .provider = CloudStorageProvider::googleDrive,
                                     .accountLabel = QStringLiteral("writer@example.com"), .isValid = true}};
    const auto outcome = open(ScheduleEditorDialog::show(*container, &window, connections, std::nullopt));
    ScheduleEditorDialog *editor = nullptr;
    // Created now, after the accent was chosen, the editor shows that a new dialog starts in the
    // current accent, not that an open one repaints.
    ASSERT_TRUE(spinUntil([&] { return (editor = window.findChild<ScheduleEditorDialog *>()) && editor->isVisible(); }));
    BackupFormatChoice *zip = editor->formatChip(0);
    // The chip is expected in the accent as the checked one, so that is established before its
    // picture is examined.
    ASSERT_TRUE(zip->isChecked());
    EXPECT_TRUE(drawsIn(zip, kTeal));
    EXPECT_FALSE(drawsIn(zip, kIndigo));
    shootDialogs({editor}, QStringLiteral("accent-03-schedule-editor-teal"));
    (void)outcome;
}

} // namespace
} // namespace brevadine::app::testing
