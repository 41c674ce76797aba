// tests/settings/settings_section_test.cpp: the Settings section against the local server: its
// cards in one column below 760 pixels and two from 760, the AI and quests switches changing
// the profile on the server with the rail and the writing toolbar following, a switch that fails while the server is
// away, the auto-save delay picker while its change runs, and the offline cache measured and
// cleared, and the page drawn at the interface scale chosen before it was first shown.
#include "app/local/cache_keys.h"
#include "app/settings/offline_cache.h"
#include "app/settings/settings_accent_theme.h"
#include "app/shell/navigation_rail.h"
#include "app/components/rail_items.h"
#include "app/theme/text_scaler.h"
#include "app/state/auto_save_delay.h"
#include "app/state/feature_flags.h"
#include "app/state/quest_state.h"
#include "app/state/sections.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/writing_right_toolbar.h"
#include "tests/settings/settings_fixture.h"

namespace brevadine::app::testing {
namespace {

TEST(OfflineCacheSize, IsShownInBytesThenKilobytesThenMegabytesWithOneDecimal)
{
    // The last two rows fix the rounding of the decimal: 52428 / 1048576 is just under 0.05 and
    // leaves "10.0 MB", while one byte more is just over it and gives "10.1 MB".
    const struct
    {
        qint64 bytes;
        const char *shown;
    } rows[] = {
        {0, "0 B"},           {512, "512 B"},         {1023, "1023 B"},      {1024, "1.0 KB"},
        {1536, "1.5 KB"},     {1048575, "1024.0 KB"}, {1048576, "1.0 MB"},   {2621440, "2.5 MB"},
        {10 * 1048576 + 52428, "10.0 MB"}, {10 * 1048576 + 52429, "10.1 MB"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(formatCacheSize(row.bytes), QString::fromLatin1(row.shown)) << row.bytes;
}

TEST(SettingsAccentTheme, TheLightPresetsTakeBlackTextAndTheDarkOnesWhite)
{
    // Only these four names expect black; a preset that is not listed must get white. A new light
    // preset therefore has to be added here, or the loop below fails on it.
    const QStringList blackOn{QStringLiteral("Copper"), QStringLiteral("Gold"), QStringLiteral("Steel"), QStringLiteral("Silver")};
    for (const AccentColorOption &option : accentColorOptions()) {
        const QColor expected = blackOn.contains(QString::fromLatin1(option.name)) ? QColor(Qt::black) : QColor(Qt::white);
        EXPECT_EQ(accentContrast(QColor::fromRgba(option.color)), expected) << option.name;
    }
}

class SettingsSectionTest : public SettingsFixture
{
protected:
    // Widens or narrows the window until the cards have exactly that width.
    void giveCardsWidth(int width)
    {
        // The window is resized by the difference still missing, and the result is measured after
        // the layout has run. With the cards at 700 and 760 wanted, the window grows by 60. The
        // loop repeats because the cards need not change by exactly as much as the window does,
        // and it stops after six tries so that an unreachable width cannot hang the test.
        for (int attempt = 0; attempt < 6 && section->cards()->width() != width; ++attempt) {
            window.resize(window.width() + width - section->cards()->width(), window.height());
            QApplication::processEvents();
        }
        // A fatal assertion needs a function returning void, and it leaves just this helper: the
        // failure is recorded, and the calling test carries on.
        ASSERT_EQ(section->cards()->width(), width);
    }
    // Read anew from the rail at each call, so that a test sees the entries as they are after a
    // flag has changed.
    QStringList railLabels(BrevadineNavigationRail &rail) const
    {
        QStringList labels;
        for (const RailItem *item : rail.items())
            labels << item->label();
        return labels;
    }
    // The status labels share one object name, so the search starts from the card with the given
    // title.
    QString status(const QString &cardTitle) const { return card(cardTitle)->findChild<QLabel *>(QStringLiteral("switchStatus"))->text(); }
};

TEST_F(SettingsSectionTest, TheCardsStandInTwoColumnsFrom760PixelsAndInOneBelow)
{
    openSection();
    // Listed row by row: entry 2 * row stands on the left and entry 2 * row + 1 on the right,
    // which the loop over the rows relies on.
    const QStringList titles{"Theme", "Accent Color", "Display Scale", "Quests & Gamification", "Auto-save Delay",
                             "Spelling Underlines", "Screenplay Element Labels", "World Node Links", "Artificial Intelligence",
                             "Offline Cache"};
    const QStringList fullWidth{"Automatic Backups", "AI API Keys"};   // under the columns, in this order
    QStringList shown;
    // Direct children come in the order they were added to their parent, so this checks the
    // sequence of the cards; their positions are checked separately below.
    for (const SectionCard *each : section->cards()->findChildren<SectionCard *>(Qt::FindDirectChildrenOnly))
        shown << each->title();
    EXPECT_EQ(shown, titles + fullWidth);

    // 760 is the smallest width with two columns; 759, further down, is the same limit seen from
    // the other side.
    giveCardsWidth(760);
    EXPECT_TRUE(section->cards()->isTwoColumns());
    for (int row = 0; row < 5; ++row) {   // ten cards: five full rows, side by side at equal widths
        const SectionCard *left = card(titles[row * 2]);
        const SectionCard *right = card(titles[row * 2 + 1]);
        EXPECT_EQ(left->y(), right->y()) << row;
        EXPECT_EQ(left->width(), right->width()) << row;
        // QRect::right() is x + width - 1, hence the extra 1. At 760 each card is (760 - 24) / 2 =
        // 368 wide: a left card at 0 has right() 367, the right one starts at 392, and 392 - 367 -
        // 1 is the gap of 24.
        EXPECT_EQ(right->x() - left->geometry().right() - 1, 24) << row;
    }
    const SectionCard *backups = card(QStringLiteral("Automatic Backups"));   // under both columns, as wide as they are
    EXPECT_EQ(backups->x(), card(titles[0])->x());
    EXPECT_EQ(backups->geometry().right(), card(titles[1])->geometry().right());
    // Entry 9 is the right card of the last row, so the full-width cards begin below the columns
    // and then follow each other.
    EXPECT_GT(backups->y(), card(titles[9])->geometry().bottom());
    EXPECT_GT(card(fullWidth[1])->y(), backups->geometry().bottom());
    shootWindow(QStringLiteral("settings-01-two-columns-at-760"));
    // Each run of characters other than letters becomes one hyphen: "Quests & Gamification" is
    // saved as settings-card-quests-gamification. The title is copied first because replace()
    // changes the string it is called on.
    for (const QString &title : titles + fullWidth)
        shootCard(title, QStringLiteral("settings-card-") + QString(title).replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("-")).toLower());

    giveCardsWidth(759);
    EXPECT_FALSE(section->cards()->isTwoColumns());
    const QStringList stacked = titles + fullWidth;
    for (int i = 1; i < stacked.size(); ++i) {
        EXPECT_EQ(card(stacked[i])->x(), card(stacked[0])->x()) << i;
        // bottom() is y + height - 1, so adding 1 gives the first free pixel and 24 the gap: a
        // card at 0 that is 100 high has bottom() 99, and the next one stands at 124.
        EXPECT_EQ(card(stacked[i])->y(), card(stacked[i - 1])->geometry().bottom() + 1 + 24) << i;
    }
    // Back to the top, so that the picture starts with the first card wherever the page was
    // scrolled before.
    section->scrollArea()->verticalScrollBar()->setValue(0);
    shootWindow(QStringLiteral("settings-02-one-column-at-759"));
}

TEST_F(SettingsSectionTest, TheAiAndQuestsSwitchesChangeTheProfileOnTheServerAndTheRailAndToolbarFollow)
{
    openSection();
    // The rail and the toolbar are built on the same container as the section. That is their only
    // link to it here: they learn of a switch through the providers, not from the page.
    BrevadineNavigationRail rail(*container, BrevadineSection::settings, [](BrevadineSection) {});
    WritingRightToolbar toolbar(*container, WritingToolbarInputs{});   // the manuscript's tool rail
    // The toolbar is never shown in this test, so isVisible() would be false for its buttons in
    // any case; isHidden() tells whether a button itself was hidden.
    const auto aiTools = [&] { return !toolbar.railButton(WritingTool::aiAssist)->isHidden() && !toolbar.railButton(WritingTool::aiChat)->isHidden(); };
    const QString tools = sectionLabel(BrevadineSection::tools);
    const QString quests = sectionLabel(BrevadineSection::quests);
    // The steps below count on starting from on: pressing a switch that was off would turn it on.
    ASSERT_TRUE(serverProfile().aiEnabled);
    EXPECT_TRUE(section->aiSwitch()->isChecked());
    EXPECT_EQ(status(QStringLiteral("Artificial Intelligence")), QStringLiteral("AI is enabled"));
    EXPECT_TRUE(railLabels(rail).contains(tools));
    EXPECT_TRUE(aiTools());

    press(section->aiSwitch());
    EXPECT_TRUE(section->isAiBusy());   // the switch gave way to the indicator until the server answered
    // Both are awaited, the changed flag and the end of the call, because the checks that follow
    // read the server's profile as well as the page.
    ASSERT_TRUE(spinUntil([&] { return !container->read(aiEnabledProvider) && !section->isAiBusy(); }));
    EXPECT_FALSE(serverProfile().aiEnabled);
    EXPECT_FALSE(section->aiSwitch()->isChecked());
    EXPECT_EQ(status(QStringLiteral("Artificial Intelligence")), QStringLiteral("AI is disabled"));
    EXPECT_FALSE(railLabels(rail).contains(tools));
    EXPECT_TRUE(toolbar.railButton(WritingTool::aiAssist)->isHidden());
    EXPECT_TRUE(toolbar.railButton(WritingTool::aiChat)->isHidden());
    shootCard(QStringLiteral("Artificial Intelligence"), QStringLiteral("settings-03-ai-off"));

    press(section->questsSwitch());
    ASSERT_TRUE(spinUntil([&] { return !container->read(questsEnabledProvider) && !section->isQuestsBusy(); }));
    EXPECT_FALSE(serverProfile().questsEnabled);
    EXPECT_EQ(status(QStringLiteral("Quests & Gamification")), QStringLiteral("Quests are disabled"));
    EXPECT_FALSE(railLabels(rail).contains(quests));

    // Both back on, with the mouse this time.
    click(section->aiSwitch());
    // Pressed without waiting for the answer to the AI switch, so the two changes may overlap; the
    // profile must still end with both flags on.
    click(section->questsSwitch());
    ASSERT_TRUE(spinUntil([&] { return container->read(aiEnabledProvider) && container->read(questsEnabledProvider); }));
    ASSERT_TRUE(spinUntil([&] { return railLabels(rail).contains(tools) && railLabels(rail).contains(quests) && aiTools(); }));
    EXPECT_TRUE(serverProfile().aiEnabled);
    EXPECT_TRUE(serverProfile().questsEnabled);
}

TEST_F(SettingsSectionTest, ASwitchThatFailsIsToldAndShowsTheStoredValueAgain)
{
    openSection();
    // Stopped only once the page is open, so the profile has been loaded and it is the change
    // alone that fails.
    stopServer();
    press(section->aiSwitch());
    // Only the beginning is compared, since the rest of the notice describes the failure itself.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Failed to update AI setting: ")); }));
    // Awaited apart from the notice, so the test assumes no order between the message and the
    // switch coming back.
    ASSERT_TRUE(spinUntil([&] { return !section->isAiBusy(); }));
    EXPECT_TRUE(section->aiSwitch()->isChecked());
    EXPECT_TRUE(container->read(aiEnabledProvider));
    shootWindow(QStringLiteral("settings-04-ai-switch-failed"));

    press(section->questsSwitch());
    // The wording differs from the AI notice, so a message left over from the first failure cannot
    // satisfy this wait.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Failed to update quest setting: ")); }));
    ASSERT_TRUE(spinUntil([&] { return !section->isQuestsBusy(); }));
    EXPECT_TRUE(section->questsSwitch()->isChecked());
    restartServer();
    EXPECT_TRUE(serverProfile().aiEnabled);
    EXPECT_TRUE(serverProfile().questsEnabled);
}

TEST_F(SettingsSectionTest, TheDelayPickerIsDisabledWhileItsChangeRunsThenShowsTheNewDelay)
{
    openSection();
    AutoSaveDelayPicker *picker = section->autoSaveDelayPicker();
    // selected() is the position of a segment, not a number of seconds: position 0 is 1 second, 1
    // is 2 seconds and 3 is 5 seconds.
    EXPECT_EQ(picker->selected(), 1);   // 2 seconds
    EXPECT_EQ(picker->segment(3)->text(), QStringLiteral("5s"));
    EXPECT_EQ(picker->segment(3)->toolTip(), QStringLiteral("5 seconds"));
    EXPECT_EQ(picker->segment(0)->toolTip(), QStringLiteral("1 second"));

    press(picker->segment(3));
    EXPECT_FALSE(picker->isEnabled());   // the server call is under way
    EXPECT_EQ(container->read(autoSaveDelayProvider), 5);   // the device has it at once
    shootCard(QStringLiteral("Auto-save Delay"), QStringLiteral("settings-05-delay-saving"));
    // The picker being enabled again marks the end of the call; before that the server may still
    // hold the old delay.
    ASSERT_TRUE(spinUntil([&] { return picker->isEnabled(); }));
    EXPECT_EQ(picker->selected(), 3);
    EXPECT_EQ(serverProfile().autoSaveDelaySeconds, 5);

    // A profile delay that is none of the choices selects none.
    autoSaveDelayProvider.notifier(*container).syncFromProfile(60);
    // Read with no turn of the event loop in between: the picker follows the provider within the
    // call.
    EXPECT_EQ(picker->selected(), -1);
}

TEST_F(SettingsSectionTest, TheCacheIsMeasuredAndClearedWithTheKeptFilesMeasuredAgain)
{
    const Uuid sceneId = Uuid::random();
    // Large enough for the total to be shown in megabytes. Both entries are stored before the page
    // opens, so its first measurement includes them.
    store->put(CK::sceneContent(sceneId), QString(3 * 1024 * 1024, u'x'));
    store->put(CK::kOpQueue, QStringLiteral("[]"));
    openSection();
    // The size is empty until the measurement ends, which is different from a measured size of 0.
    ASSERT_TRUE(spinUntil([&] { return section->cacheSize().has_value(); }));
    EXPECT_EQ(*section->cacheSize(), store->cacheSize());
    EXPECT_TRUE(section->cacheSizeText()->text().endsWith(QStringLiteral(" MB used")));
    shootCard(QStringLiteral("Offline Cache"), QStringLiteral("settings-06-cache-measured"));

    press(section->clearCacheButton());
    // The files go on a worker: on a busy machine it may be done before the key is, and the
    // clear then ends at once. While it runs the button takes no second press.
    if (section->isClearingCache())
        EXPECT_FALSE(section->clearCacheButton()->isEnabled());
    else
        EXPECT_EQ(notice(), QStringLiteral("Offline scene cache cleared."));
    ASSERT_TRUE(spinUntil([&] { return !section->isClearingCache(); }));
    EXPECT_EQ(notice(), QStringLiteral("Offline scene cache cleared."));
    EXPECT_FALSE(store->contains(CK::sceneContent(sceneId)));
    // The clear is selective: scene text goes, but the queue of operations and the signed-in
    // author's cached profile have to stay.
    EXPECT_TRUE(store->contains(CK::kOpQueue));
    EXPECT_TRUE(store->contains(CK::profile(author->sessions->session()->authUserId)));
    // What stayed is measured, not assumed gone.
    EXPECT_GT(*section->cacheSize(), 0);
    EXPECT_EQ(*section->cacheSize(), store->cacheSize());
    // The expected text is built from the store's present size, so the test does not depend on how
    // many bytes the kept entries take.
    EXPECT_EQ(section->cacheSizeText()->text(), formatCacheSize(store->cacheSize()) + QStringLiteral(" used"));
    shootCard(QStringLiteral("Offline Cache"), QStringLiteral("settings-07-cache-cleared"));
}

TEST_F(SettingsSectionTest, TheAiSwitchDoesNothingWhileSignedOut)
{
    openSection();
    // Taken away after the page was built, so the switch is there to be pressed but no author is
    // left whose profile could be changed.
    appContext(*container).authorProfile.reset();
    press(section->aiSwitch());
    EXPECT_FALSE(section->isAiBusy());   // no call was started
    EXPECT_TRUE(serverProfile().aiEnabled);
    EXPECT_TRUE(section->aiSwitch()->isChecked());
}

TEST_F(SettingsSectionTest, APageFirstShownAfterTheScaleWasChosenIsDrawnAtThatScale)
{
    // The factor is set on the window while the page does not exist yet; the page has to pick it
    // up when it is added, 16 * 1.5 = 24.
    TextScaler scaler(&window);
    scaler.setFactor(1.5);
    openSection();
    const QLabel *title = card(QStringLiteral("Theme"))->findChild<QLabel *>(QStringLiteral("cardTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().pixelSize(), 24);   // 16 at the normal scale
    // A page already on screen follows a later change as well, from 24 back to 16.
    scaler.setFactor(1.0);
    EXPECT_EQ(title->font().pixelSize(), 16);
}

} // namespace
} // namespace brevadine::app::testing
