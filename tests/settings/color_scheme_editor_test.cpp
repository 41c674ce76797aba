// tests/settings/color_scheme_editor_test.cpp: a custom colour scheme made from the palette
// picker against the local server: a blank name refused, "Start from" replacing every colour but
// keeping the name, a translucent slot edited with its opacity, the scheme saved trimmed, edited
// while active (the window recolours), made public, and deleted only after its question.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/settings/color_picker_dialog.h"
#include "app/settings/color_scheme_editor.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/custom_color_schemes.h"
#include "tests/settings/settings_fixture.h"

#include <QComboBox>
#include <QMenu>
#include <QSlider>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// These are positions in paletteColorFields(), shared by swatch, hexText and setColor. If that
// list is reordered, they must change with it, or the tests will edit other colours.
constexpr int kBase = 0;       // "Base", inkBlack
constexpr int kGunmetal = 10;  // "Gunmetal overlay"
constexpr int kInfo = 16;      // "Info"

class ColorSchemeEditorTest : public SettingsFixture
{
protected:
    // Both lookups run anew on each call and give null while the dialog is not open, so they serve
    // as wait conditions as well as accessors. A pointer kept across a close would be stale.
    ColorSchemeEditor *editor() const { return shown<ColorSchemeEditor>(); }
    ColorPickerDialog *picker() const { return shown<ColorPickerDialog>(); }
    // Searches one given dialog, because the picker opens on top of the editor and both are there
    // at once. The label must match exactly; a miss records a failure and returns null.
    DialogButton *buttonOf(BrevadineDialog *shownDialog, const QString &label) const
    {
        for (DialogButton *each : shownDialog->findChildren<DialogButton *>())
            if (each->text() == label)
                return each;
        ADD_FAILURE() << "no button " << label.toStdString();
        return nullptr;
    }
    // Read straight from the server's records, so it shows what was stored whatever the window
    // displays.
    std::vector<CustomColorScheme> schemesOnServer() const { return server->records().ofOwner<CustomColorScheme>(author->profile.id); }
    // Returns the first custom card, which is enough while a test has no more than one scheme.
    // Null means that none is shown, and the delete step waits for just that.
    PaletteCard *customCard() const
    {
        for (PaletteCard *each : section->findChildren<PaletteCard *>())
            if (each->isCustom())
                return each;
        return nullptr;
    }
    // The action is triggered without popping up the menu, so no open menu has to be handled. The
    // failure at the end is reached only when no entry has the label.
    void chooseAction(PaletteCard *card, const QString &label)
    {
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->menuButton(), nullptr);
        EXPECT_EQ(card->menuButton()->toolTip(), QStringLiteral("Options"));
        for (QAction *action : card->menuButton()->menu()->actions())
            if (action->text() == label)
                return action->trigger();
        ADD_FAILURE() << "no entry " << label.toStdString();
    }
    // The field's colour dialog: the text typed into its hexadecimal field, then "Apply".
    void setColor(int field, const QString &hex)
    {
        press(editor()->swatch(field));
        ASSERT_TRUE(spinUntil([&] { return picker() != nullptr; }));
        typeInto(picker()->hexField(), hex);
        // Parsed with parseHexColor so that short and long forms can be compared: "#203040" has no
        // opacity and counts as 0xFF203040.
        const std::optional<Argb> wanted = parseHexColor(hex);
        click(buttonOf(picker(), QStringLiteral("Apply")));
        // Waits for two things: the picker is gone, and the working palette holds the colour in
        // exactly this field. A test may therefore open the next picker right after the call.
        ASSERT_TRUE(spinUntil([&] { return picker() == nullptr && paletteColorFields()[size_t(field)].read(editor()->workingPalette()) == wanted; }));
    }
};

TEST_F(ColorSchemeEditorTest, ASchemeIsCreatedEditedWhileActiveMadePublicAndDeletedAfterItsQuestion)
{
    openSection();
    press(section->findChild<QAbstractButton *>(QStringLiteral("createCustomCard")));
    ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    EXPECT_EQ(editor()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Create Color Scheme"));
    // The next keys go to the name field, so it must have the focus first.
    ASSERT_TRUE(spinUntil([&] { return editor()->nameField()->hasFocus(); }));
    EXPECT_EQ(editor()->workingPalette().inkBlack, BrevadinePalette::classic().inkBlack);

    // A name of spaces is refused without a call.
    QTest::keyClicks(editor()->nameField(), QStringLiteral("   "));
    click(button(QStringLiteral("Create")));
    EXPECT_EQ(notice(), QStringLiteral("Give your scheme a name."));
    EXPECT_TRUE(schemesOnServer().empty());
    ASSERT_NE(editor(), nullptr);

    // "Start from" replaces every colour, an edited one too, and keeps the name typed.
    typeInto(editor()->nameField(), QStringLiteral("  Harbour Night  "));
    // Edited before "Start from" is used, so the comparison with Warm Graphite below also proves
    // that a changed colour is overwritten.
    setColor(kInfo, QStringLiteral("#FF112233"));
    EXPECT_EQ(editor()->hexText(kInfo)->text(), QStringLiteral("#FF112233"));
    QComboBox *startFrom = editor()->startFrom();
    startFrom->setFocus();
    QTest::keyClick(startFrom, Qt::Key_Down);   // "Warm Graphite"
    ASSERT_EQ(startFrom->currentData().toString(), QStringLiteral("warmGraphite"));
    emit startFrom->activated(startFrom->currentIndex());
    const BrevadinePalette &graphite = BrevadinePalette::byId(QStringLiteral("warmGraphite"));
    EXPECT_TRUE(editor()->workingPalette().sameColorsAs(graphite));
    EXPECT_EQ(editor()->nameField()->text(), QStringLiteral("  Harbour Night  "));

    // The translucent overlay keeps its opacity and can change it.
    EXPECT_TRUE(editor()->hexText(kGunmetal)->text().startsWith(QStringLiteral("#22")));
    press(editor()->swatch(kGunmetal));
    ASSERT_TRUE(spinUntil([&] { return picker() != nullptr; }));
    ASSERT_NE(picker()->opacitySlider(), nullptr);
    EXPECT_EQ(picker()->opacitySlider()->value(), 0x22);
    QTest::keyClick(picker()->opacitySlider(), Qt::Key_PageUp);
    const Argb moved = picker()->candidate();
    // Shifting right by 24 bits leaves just the opacity byte of the colour.
    EXPECT_GT(moved >> 24, 0x22u);
    click(buttonOf(picker(), QStringLiteral("Apply")));
    ASSERT_TRUE(spinUntil([&] { return picker() == nullptr && editor()->workingPalette().gunmetal == moved; }));
    // "Start from" wiped the earlier Info colour, so it is set again here and looked for in the
    // saved record.
    setColor(kInfo, QStringLiteral("#FF3355AA"));
    screenshot(QStringLiteral("scheme-01-editor-create"));

    click(button(QStringLiteral("Create")));
    // The editor closing and the new card appearing are separate events, and the steps below need
    // both.
    ASSERT_TRUE(spinUntil([&] { return editor() == nullptr && customCard() != nullptr; }));
    ASSERT_EQ(schemesOnServer().size(), 1u);
    const CustomColorScheme created = schemesOnServer().front();
    EXPECT_EQ(created.name, QStringLiteral("Harbour Night"));
    EXPECT_EQ(Argb(created.info), 0xFF3355AA);
    EXPECT_FALSE(created.isPublic);
    EXPECT_EQ(container->read(themePaletteProvider).id, QStringLiteral("classic"));   // a new scheme is not made active

    // Made active, then edited: the window takes the new colours at once.
    press(customCard());
    // An active custom scheme goes by its record's id, where a built-in one has a name such as
    // "classic".
    ASSERT_EQ(container->read(themePaletteProvider).id, created.id.toString());
    EXPECT_TRUE(customCard()->isSelectedCard());
    shootCard(QStringLiteral("Theme"), QStringLiteral("scheme-02-custom-active"));
    chooseAction(customCard(), QStringLiteral("Edit"));
    ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    EXPECT_EQ(editor()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Edit Color Scheme"));
    EXPECT_EQ(editor()->nameField()->text(), QStringLiteral("Harbour Night"));
    // The box opens on its first choice and does not say what the scheme was made from; the
    // working colours are the scheme's own.
    EXPECT_EQ(editor()->startFrom()->currentData().toString(), QStringLiteral("classic"));
    setColor(kBase, QStringLiteral("#203040"));
    press(editor()->publicSwitch());
    EXPECT_TRUE(editor()->publicSwitch()->isChecked());
    screenshot(QStringLiteral("scheme-03-editor-edit"));
    click(button(QStringLiteral("Save Changes")));
    // The save has to reach the server and come back into the theme, so the wait watches the
    // window's colours as well as the dialog.
    ASSERT_TRUE(spinUntil([&] { return editor() == nullptr && container->read(brevadineColorsProvider).inkBlack == 0xFF203040; }));
    EXPECT_EQ(container->read(themePaletteProvider).inkBlack, 0xFF203040);
    EXPECT_TRUE(schemesOnServer().front().isPublic);
    EXPECT_EQ(Argb(schemesOnServer().front().inkBlack), 0xFF203040);

    // Delete: cancelled first, then confirmed.
    chooseAction(customCard(), QStringLiteral("Delete"));
    ASSERT_TRUE(spinUntil([&] { return shown<ConfirmDeleteDialog>() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete color scheme?"));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
              QStringLiteral("\"Harbour Night\" will be permanently removed."));
    screenshot(QStringLiteral("scheme-04-delete-question"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    // Cancelling must leave the record alone, and the second round then confirms the same
    // question.
    EXPECT_EQ(schemesOnServer().size(), 1u);
    chooseAction(customCard(), QStringLiteral("Delete"));
    ASSERT_TRUE(spinUntil([&] { return shown<ConfirmDeleteDialog>() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return customCard() == nullptr; }));
    EXPECT_TRUE(schemesOnServer().empty());
    // The window keeps the deleted scheme's colours; no card is selected.
    EXPECT_EQ(container->read(brevadineColorsProvider).inkBlack, 0xFF203040);
    for (PaletteCard *each : section->findChildren<PaletteCard *>())
        EXPECT_FALSE(each->isSelectedCard()) << each->palette().name.toStdString();
}

TEST_F(ColorSchemeEditorTest, AFailedSaveKeepsTheDialogOpenWithWhatWasEntered)
{
    openSection();
    press(section->findChild<QAbstractButton *>(QStringLiteral("createCustomCard")));
    ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    QTest::keyClicks(editor()->nameField(), QStringLiteral("Dusk"));
    // With the server down the save must fail, while the dialog and its text stay as they are.
    stopServer();
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Failed to save scheme: ")); }));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->nameField()->text(), QStringLiteral("Dusk"));
    // The button has to come back after the failure, or the author could not try again without
    // losing the entry.
    EXPECT_TRUE(button(QStringLiteral("Create"))->isEnabled());
    restartServer();
    click(button(QStringLiteral("Create")));
    ASSERT_TRUE(spinUntil([&] { return editor() == nullptr; }));
    // One record after two presses: the failed attempt left nothing behind, and the second needed
    // no retyping.
    EXPECT_EQ(schemesOnServer().size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
