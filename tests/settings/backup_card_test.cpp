// tests/settings/backup_card_test.cpp: the Automatic Backups card driven as an author would, with
// the keyboard, against the local server and the fake cloud-storage provider. The browser's step
// is a test hook that follows the consent address with an HTTP client into the card's own
// loopback listener; the card's clock is the fixture's, so the 300-second wait passes by hand.
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/home/activity_log_model.h"
#include "app/home/activity_log_section.h"
#include "app/home/filter_chip.h"
#include "app/local/clock_provider.h"
#include "app/settings/backup_settings_card.h"
#include "app/settings/cloud_backup_oauth.h"
#include "app/settings/folder_picker_dialog.h"
#include "app/settings/schedule_editor_dialog.h"
#include "app/settings/settings_accent_theme.h"
#include "app/state/update_state.h"
#include "tests/server/cloud_fixture.h"
#include "tests/settings/settings_fixture.h"

#include <QListWidget>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;
using brevadine::testing::FakeCloudProvider;
using server::testing::connectAccount;

// The probe listener is destroyed on return, so a successful check lets go of the port again.
// False means somebody is listening there, and that includes the card's own listener, which is why
// the tests use this both to see a sign-in holding the port and to see it released.
bool loopbackPortIsFree()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, CloudBackupOAuth::kPort);
}

// The constructor rebuilds the fixture's server and container around the fake provider, then SetUp
// checks the port, then the test body runs. A test picks the browser's behaviour through browser
// and the provider's answer through fake, presses a button on the card, and compares what the card
// shows with what the server has stored.
class BackupCardTest : public SettingsFixture
{
protected:
    // Follows fetches the consent address, Refuses makes the opener report failure, and Ignores
    // reports success without fetching anything, so the card is left waiting. The numeric order
    // matters: kFollows, kRefuses and kIgnores below repeat it as plain integers.
    enum class Browser { Follows, Refuses, Ignores };

    // The sign-in's port is fixed by the provider's registration. While another program holds
    // it (an outgoing connection of this machine's may, for a while) there is nothing to test.
    void SetUp() override
    {
        // The probe is repeated for a while because the port may come free by itself. GTEST_SKIP
        // returns from the function it stands in and cannot be used in a constructor; from SetUp
        // it also keeps the test body from running.
        if (!spinUntil([] { return loopbackPortIsFree(); }))
            GTEST_SKIP() << "port " << CloudBackupOAuth::kPort << " is held by another program on this machine";
    }

    // The base fixture has already set up a server and a container when this body runs, so both
    // are taken down and built again here. EXPECT is used instead of ASSERT because a constructor
    // cannot hold the return that ASSERT expands to.
    BackupCardTest()
    {
        // The value in stoppedServer is replaced between the stop and the restart, so the server
        // that comes back up has the fake storage provider.
        stopServer();
        *stoppedServer = server::testing::withFakeCloud(*stoppedServer, fake);
        restartServer();
        // The section and the queue state are closed before the container goes away. The new
        // container starts without overrides, so the store, client, sessions, connectivity,
        // preferences, clock and browser opener are all given again before anything is read from
        // it.
        closeSection();
        queueState.close();
        container.reset();
        container = std::make_unique<ProviderContainer>();
        container->overrideWithValue(cacheStoreProvider, store);
        container->overrideWithValue(clientProvider, author->client.get());
        container->overrideWithValue(sessionManagerProvider, author->sessions.get());
        container->overrideWithValue(connectivitySourceProvider, std::shared_ptr<ConnectivitySource>(connectivity));
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(preferencesPath()));
        container->overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&clock));
        // The lambda reads browser when the card calls it, not when it is installed, so a test may
        // still change the field after construction, as long as it does so before pressing a
        // connect button.
        container->overrideWithValue(urlOpenerProvider, std::function<bool(const QUrl &)>([this](const QUrl &url) { return openBrowser(url); }));
        installAuthorProfileLoad(*container);
        // The profile load has to finish before the profile is written into the app context.
        EXPECT_TRUE(finish(futureOf(*container, authorProfileProvider)));
        appContext(*container).authorProfile = author->profile;
    }

    // The return value is the card's only direct news of the browser. True says just that the
    // browser was started: under Ignores nothing is ever requested, and under Follows the request
    // is still under way when this returns.
    bool openBrowser(const QUrl &url)
    {
        if (browser == Browser::Refuses)
            return false;
        if (browser == Browser::Follows) {
            QNetworkReply *reply = network.get(QNetworkRequest(url));   // redirects followed, as a browser does
            // The page is stored only when the last redirect has been answered, so a test that
            // reads it may have to spin the event loop first. The reply is released with
            // deleteLater because it must not be deleted inside its own finished signal.
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
                page = QString::fromUtf8(reply->readAll());
                reply->deleteLater();
            });
        }
        return true;
    }

    // Waiting for the heading keeps a test from starting on a card that has not been filled yet.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    BackupSettingsCard *openCard()
    {
        openSection();
        BackupSettingsCard *shownCard = section->findChild<BackupSettingsCard *>();
        EXPECT_NE(shownCard, nullptr);
        EXPECT_TRUE(spinUntil([&] { return shownCard->shownText().contains(QStringLiteral("CONNECTED ACCOUNTS")); }));
        section->scrollArea()->ensureWidgetVisible(shownCard, 0, 200);
        return shownCard;
    }

    // The clock moves only when a test advances it, so a timer set for the whole wait stays due at
    // exactly now plus kWait. Set at 0 with a wait of 300 seconds, it is due at 300,000 ms and
    // matches; once the clock has been advanced, it no longer does.
    bool waitingForBrowser() { return clock.hasTimerAt(clock.elapsed() + std::chrono::milliseconds(CloudBackupOAuth::kWait)); }

    // These two ask the server through the author's client and not through the card, so a test can
    // tell what was stored from what is merely displayed.
    RecordList<CloudStorageConnectionStatus> serverConnections() { return finish(author->client->cloudStorage.listConnections()); }
    RecordList<BackupSchedule> serverSchedules() { return finish(author->client->backup.listSchedules()); }

    // Members are initialised before the constructor's body runs, so the fake is ready when it is
    // passed to withFakeCloud there.
    FakeCloudProvider fake;
    QNetworkAccessManager network;
    Browser browser = Browser::Follows;
    QString page;   // what the browser was shown last
};

// One press runs the whole chain: the card opens its listener and hands the consent address to
// openBrowser, the fake grants and redirects to the listener, and the card has the server store
// the connection.
TEST_F(BackupCardTest, AnAccountConnectsThroughTheBrowserAndIsListedAndThePortIsFreeAfterwards)
{
    BackupSettingsCard *card = openCard();
    ASSERT_TRUE(spinUntil([&] { return card->shownText().contains(QStringLiteral("Connect an account above to add a backup schedule.")); }));
    EXPECT_TRUE(card->shownText().contains(QStringLiteral("No storage connected yet. Connect an account below to schedule automatic backups.")));
    // A schedule needs an account to write to, so adding one stays disabled until the first
    // connection is listed.
    EXPECT_FALSE(card->addScheduleButton()->isEnabled());
    // The server set up Google Drive alone: only it is offered.
    ASSERT_TRUE(spinUntil([&] { return card->connectButton(CloudStorageProvider::googleDrive)->isVisibleTo(card); }));
    EXPECT_FALSE(card->connectButton(CloudStorageProvider::dropbox)->isVisibleTo(card));
    EXPECT_FALSE(card->connectButton(CloudStorageProvider::oneDrive)->isVisibleTo(card));
    shootCard(QStringLiteral("Automatic Backups"), QStringLiteral("backups-01-card-empty"));

    press(card->connectButton(CloudStorageProvider::googleDrive));
    // connecting() turns false on success and on failure alike; only the message below tells which
    // it was.
    ASSERT_TRUE(spinUntil([&] { return !card->connecting(); }));
    EXPECT_EQ(card->messageText()->text(), QStringLiteral("Connected Google Drive (writer@fake-cloud.test)."));
    EXPECT_TRUE(page.contains(QStringLiteral("You're connected"))) << page.toStdString();
    // A listener left open here would make the next sign-in fail with the message for a port in
    // use.
    EXPECT_TRUE(loopbackPortIsFree());
    // The account list is waited for separately, because it need not be refreshed at the moment
    // the sign-in ends.
    ASSERT_TRUE(spinUntil([&] { return card->disconnectButtons().size() == 1; }));
    EXPECT_TRUE(card->shownText().contains(QStringLiteral("writer@fake-cloud.test")));
    EXPECT_TRUE(card->addScheduleButton()->isEnabled());
    ASSERT_EQ(serverConnections().size(), 1u);
    EXPECT_TRUE(card->connectButton(CloudStorageProvider::googleDrive)->isEnabled());
    shootCard(QStringLiteral("Automatic Backups"), QStringLiteral("backups-02-card-connected"));

    // Disconnecting asks first, then the row goes.
    press(card->disconnectButtons().front());
    ASSERT_TRUE(spinUntil([&] { return shown<ConfirmDeleteDialog>() != nullptr; }));
    click(button(QStringLiteral("Disconnect")));
    ASSERT_TRUE(spinUntil([&] { return card->disconnectButtons().empty(); }));
    EXPECT_TRUE(serverConnections().empty());
}

// One row is one way for a sign-in to fail. The fields are filled by position in the table below,
// so their order here is part of that table.
struct FailedConnect
{
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char *name;
    FakeCloudProvider::Consent consent;
    // An integer because the enum is a protected member of the fixture and cannot be named at
    // namespace scope.
    int browser;   // BackupCardTest::Browser
    CloudStorageProvider provider;
    // The test itself occupies the port before the card tries to.
    bool portTaken;
    // The test has to advance the clock, or the attempt would never end.
    bool timesOut;
    // Compared as a prefix, so a row may give just the beginning of a longer message, as
    // port_in_use does.
    const char *message;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class BackupCardFailures : public BackupCardTest, public ::testing::WithParamInterface<FailedConnect> {};

// Whatever the cause, the same four things are checked: the message, no stored connection, a free
// port and a connect button that works again.
TEST_P(BackupCardFailures, TellWhatWentWrongStoreNothingAndFreeThePort)
{
    const FailedConnect &row = GetParam();
    fake.setConsent(row.consent);
    browser = Browser(row.browser);
    // Held by pointer so that it can be destroyed halfway through the test. In rows without
    // portTaken it never listens, and the reset below changes nothing.
    auto taken = std::make_unique<QTcpServer>();
    if (row.portTaken)
        ASSERT_TRUE(taken->listen(QHostAddress::LocalHost, CloudBackupOAuth::kPort));
    BackupSettingsCard *card = openCard();
    press(card->connectButton(row.provider));
    if (row.timesOut) {
        // The timer must exist before the clock moves. Advanced too early, the clock would already
        // stand at kWait when the timer is set, and its deadline would lie another kWait ahead.
        ASSERT_TRUE(spinUntil([&] { return waitingForBrowser(); }));
        EXPECT_FALSE(card->connectButton(row.provider)->isEnabled());   // one attempt at a time
        clock.advance(CloudBackupOAuth::kWait);
    }
    ASSERT_TRUE(spinUntil([&] { return !card->connecting(); }));
    EXPECT_TRUE(card->messageText()->text().startsWith(QString::fromUtf8(row.message))) << card->messageText()->text().toStdString();
    EXPECT_TRUE(serverConnections().empty());
    // There is a page to judge only where the browser reaches the card's listener, which leaves
    // out the rows that refuse, ignore or find the port taken. It can arrive after the card has
    // finished, hence the wait.
    if (browser == Browser::Follows && row.provider == CloudStorageProvider::googleDrive && !row.portTaken) {
        ASSERT_TRUE(spinUntil([&] { return !page.isEmpty(); }));
        EXPECT_FALSE(page.contains(QStringLiteral("connected"))) << page.toStdString();
    }
    // The test's own listener has to go first, or port_in_use would fail the next check because of
    // the test and not because of the card.
    taken.reset();
    EXPECT_TRUE(loopbackPortIsFree());
    EXPECT_TRUE(card->connectButton(row.provider)->isEnabled());
    // The string_view makes this a comparison of text; two char pointers would be compared by
    // address.
    if (std::string_view(row.name) == "denied")
        shootCard(QStringLiteral("Automatic Backups"), QStringLiteral("backups-03-card-denied"));
}

using Consent = FakeCloudProvider::Consent;
// These must match the order of BackupCardTest::Browser, since the test casts them back without a
// check. Reordering the enum would quietly give the rows another browser.
constexpr int kFollows = 0;
constexpr int kRefuses = 1;
constexpr int kIgnores = 2;

// The two booleans are portTaken and timesOut: time_out has false, true and port_in_use has true,
// false. The rows about the browser and the port keep Consent::Grant, so the provider's answer
// cannot be the cause of the failure. A missing code and an empty one must give the same message.
INSTANTIATE_TEST_SUITE_P(Flows, BackupCardFailures, ::testing::Values(
    FailedConnect{"denied", Consent::Deny, kFollows, CloudStorageProvider::googleDrive, false, false,
                  "Could not connect Google Drive: Exception: Authorization was denied (access_denied)."},
    FailedConnect{"state_mismatch", Consent::ForgeState, kFollows, CloudStorageProvider::googleDrive, false, false,
                  "Could not connect Google Drive: Exception: Security check failed (state mismatch)."},
    FailedConnect{"no_code", Consent::NoCode, kFollows, CloudStorageProvider::googleDrive, false, false,
                  "Could not connect Google Drive: Exception: No authorization code was returned."},
    FailedConnect{"empty_code", Consent::EmptyCode, kFollows, CloudStorageProvider::googleDrive, false, false,
                  "Could not connect Google Drive: Exception: No authorization code was returned."},
    FailedConnect{"browser_refuses", Consent::Grant, kRefuses, CloudStorageProvider::googleDrive, false, false,
                  "Could not connect Google Drive: Exception: Could not open the browser to sign in."},
    FailedConnect{"time_out", Consent::Grant, kIgnores, CloudStorageProvider::googleDrive, false, true,
                  "Could not connect Google Drive: Exception: Timed out waiting for authorization."},
    FailedConnect{"port_in_use", Consent::Grant, kFollows, CloudStorageProvider::googleDrive, true, false,
                  "Could not connect Google Drive: Exception: Port 53682 on this computer is in use"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BackupCardTest, ClosingTheCardWhileTheBrowserIsOutEndsTheSignInAndFreesThePort)
{
    browser = Browser::Ignores;
    BackupSettingsCard *card = openCard();
    press(card->connectButton(CloudStorageProvider::googleDrive));
    ASSERT_TRUE(spinUntil([&] { return waitingForBrowser(); }));
    // Shows that the listener really held the port. Without this, the check after closing would
    // also pass if nothing had ever been opened.
    EXPECT_FALSE(loopbackPortIsFree());
    // The card pointer is not used after this line, because the section that contains the card is
    // gone.
    closeSection();
    // Waited for, as the port need not be released before closeSection returns.
    EXPECT_TRUE(spinUntil([] { return loopbackPortIsFree(); }));
    EXPECT_TRUE(serverConnections().empty());
}

// The steps build on one another: a single schedule is created, changed, run, switched and
// deleted, so a failing early step makes the later ones meaningless.
TEST_F(BackupCardTest, AScheduleIsMadeWithTheFolderPickerEditedFromWeeklyToMonthlyRunAndDeleted)
{
    // The account is connected through the client, without the browser, and before the card opens,
    // so the card finds it on its first load.
    const CloudStorageConnectionStatus account = connectAccount(*author->client);
    // No parent puts the folder at the root. Drafts goes inside it, which gives the picker two
    // levels to walk.
    const CloudStorageFolder backups = finish(author->client->cloudStorage.createFolder(account.id, std::nullopt, QStringLiteral("Backups")));
    (void)finish(author->client->cloudStorage.createFolder(account.id, backups.id, QStringLiteral("Drafts")));
    BackupSettingsCard *card = openCard();
    ASSERT_TRUE(spinUntil([&] { return card->shownText().contains(QStringLiteral("No schedules yet. Add one to start automatic backups.")); }));

    // The editor refuses to save without a folder.
    press(card->addScheduleButton());
    ScheduleEditorDialog *editor = nullptr;
    // The lambda assigns the pointer on every turn and looks at it only when it is not null, so
    // the wait covers both the dialog's appearance and the end of its loading.
    ASSERT_TRUE(spinUntil([&] { return (editor = shown<ScheduleEditorDialog>()) && !editor->isLoadingProjects(); }));
    EXPECT_EQ(editor->accountBox()->currentText(), QStringLiteral("Google Drive · writer@fake-cloud.test"));
    EXPECT_EQ(editor->folderText()->text(), QStringLiteral("No folder chosen"));
    press(editor->saveButton(), Qt::Key_Return);
    EXPECT_EQ(editor->errorText()->text(), QStringLiteral("Choose a destination folder."));

    // The picker walks down and up, makes a folder and picks the root.
    press(editor->chooseButton());
    FolderPickerDialog *picker = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (picker = shown<FolderPickerDialog>()) && !picker->isLoading(); }));
    EXPECT_EQ(picker->pathText()->text(), QStringLiteral("Root"));
    // At the root there is no parent to go to, so the button is hidden.
    EXPECT_FALSE(picker->upButton()->isVisibleTo(picker));
    EXPECT_EQ(picker->useButton()->text(), QStringLiteral("Use root folder"));
    // The prefix must match exactly one row; a name that begins two rows fails here. A failing
    // ASSERT leaves only this lambda and not the test, so the path checks after the calls still
    // run.
    const auto enterRow = [&](const QString &name) {
        QListWidget *list = picker->folderList();
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setFocus();
        list->setCurrentItem(found.front());
        QTest::keyClick(list, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return !picker->isLoading(); }));
    };
    enterRow(QStringLiteral("Backups"));
    enterRow(QStringLiteral("Drafts"));
    EXPECT_EQ(picker->pathText()->text(), QStringLiteral("Backups / Drafts"));
    EXPECT_EQ(picker->useButton()->text(), QStringLiteral("Use \"Drafts\""));
    EXPECT_EQ(picker->bodyText(), QStringLiteral("No subfolders here.\nUse this folder or create one."));
    press(picker->upButton());
    // The path is checked together with the loading flag, because a picker that has not yet begun
    // to move is also not loading.
    ASSERT_TRUE(spinUntil([&] { return !picker->isLoading() && picker->pathText()->text() == u"Backups"; }));
    ASSERT_EQ(picker->folderList()->count(), 1);
    press(picker->newFolderButton());
    // The picker stays open beneath the name dialog, so any dialog would do as an answer unless
    // the picker itself is ruled out.
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog() != picker; }));
    QLineEdit *name = dialog()->findChild<QLineEdit *>();
    ASSERT_NE(name, nullptr);
    // Typed with blanks around it; the provider must end up with the trimmed name. The picker
    // stays in Backups, which then holds Drafts and Novels, two rows.
    typeInto(name, QStringLiteral("  Novels "));
    pressEnter(name);
    ASSERT_TRUE(spinUntil([&] { return !picker->isLoading() && picker->folderList()->count() == 2; }));
    EXPECT_EQ(picker->pathText()->text(), QStringLiteral("Backups"));
    EXPECT_TRUE(fake.folderNamed(QStringLiteral("Novels")));
    shootDialogs({editor, picker}, QStringLiteral("backups-04-folder-picker"));
    press(picker->upButton());
    ASSERT_TRUE(spinUntil([&] { return !picker->isLoading() && picker->pathText()->text() == u"Root"; }));
    press(picker->useButton(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return shown<FolderPickerDialog>() == nullptr && editor->folderText()->text() == u"Root"; }));

    // Weekly on Friday, ZIP and PDF.
    editor->frequencyBox()->setFocus();
    QTest::keyClick(editor->frequencyBox(), Qt::Key_Down);
    EXPECT_EQ(editor->frequencyBox()->currentText(), QStringLiteral("Weekly"));
    ASSERT_TRUE(editor->weekdayBox()->isVisibleTo(editor));
    // Only the day control that fits the frequency is shown.
    EXPECT_FALSE(editor->dayBox()->isVisibleTo(editor));
    editor->weekdayBox()->setFocus();
    // Days count from Monday as 1, so four steps from the first entry give 1 + 4 = 5, Friday, the
    // value checked on the server below.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(editor->weekdayBox(), Qt::Key_Down);
    // ZIP is already on in a new schedule; this chip adds PDF, and DOCX stays off.
    press(editor->formatChip(2));
    shootDialogs({editor}, QStringLiteral("backups-05-schedule-editor"));
    press(editor->saveButton(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return card->messageText()->text() == u"Backup schedule created."; }));
    ASSERT_EQ(serverSchedules().size(), 1u);
    const BackupSchedule weekly = serverSchedules()[0];
    EXPECT_EQ(weekly.frequency, BackupFrequency::weekly);
    EXPECT_EQ(weekly.dayOfWeek, 5);
    EXPECT_EQ(weekly.destinationFolderId, QStringLiteral("root"));
    EXPECT_TRUE(weekly.includeZip && weekly.includePdf && !weekly.includeDocx);
    ASSERT_TRUE(spinUntil([&] { return card->tiles().size() == 1; }));
    // The time and the number of copies kept were never touched, so they show the defaults of a
    // new schedule.
    EXPECT_EQ(card->tiles()[0]->summaryLine()->text(), QStringLiteral("Weekly on Friday at 02:00 UTC  ·  ZIP · PDF  ·  keep 10"));
    EXPECT_EQ(card->tiles()[0]->destinationLine()->text(), QStringLiteral("Google Drive · writer@fake-cloud.test → Root"));
    EXPECT_EQ(card->tiles()[0]->lastRunLine()->text(), QStringLiteral("Not run yet"));

    // Edited to monthly on day 15: only the day of the month goes to the server.
    press(card->tiles()[0]->editButton());
    ASSERT_TRUE(spinUntil([&] { return (editor = shown<ScheduleEditorDialog>()) && !editor->isLoadingProjects(); }));
    EXPECT_EQ(editor->folderText()->text(), QStringLiteral("Root"));
    editor->frequencyBox()->setFocus();
    QTest::keyClick(editor->frequencyBox(), Qt::Key_Down);
    editor->dayBox()->setFocus();
    // Fourteen steps from day 1 reach day 15.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(editor->dayBox(), Qt::Key_Down);
    EXPECT_EQ(editor->dayBox()->currentText(), QStringLiteral("Day 15"));
    press(editor->saveButton(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return card->messageText()->text() == u"Backup schedule updated."; }));
    const BackupSchedule monthly = serverSchedules()[0];
    // The same id shows that the schedule was changed in place, not replaced by a new one.
    EXPECT_EQ(monthly.id, weekly.id);
    EXPECT_EQ(monthly.frequency, BackupFrequency::monthly);
    EXPECT_EQ(monthly.dayOfMonth, 15);
    EXPECT_EQ(monthly.dayOfWeek, std::nullopt);
    // tiles() is asked afresh and its size checked before the index, so a turn of the wait that
    // falls while the list is empty does not read past its end.
    ASSERT_TRUE(spinUntil([&] {
        return card->tiles().size() == 1
               && card->tiles()[0]->summaryLine()->text() == u"Monthly on day 15 at 02:00 UTC  ·  ZIP · PDF  ·  keep 10";
    }));

    // Back up now writes the files into the chosen folder.
    press(card->tiles()[0]->runButton());
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Backup")); }));
    // One file for each chosen format: the ZIP and the PDF.
    EXPECT_EQ(notice(), QStringLiteral("Backup complete — 2 file(s) uploaded."));
    EXPECT_EQ(fake.fileNames(QStringLiteral("root")).size(), 2);
    ASSERT_TRUE(spinUntil([&] { return card->tiles().size() == 1 && card->tiles()[0]->lastRunLine()->text().contains(u"succeeded"); }));

    // Switched off on the server; a switch that fails tells so and shows the stored value.
    press(card->tiles()[0]->activeSwitch());
    ASSERT_TRUE(spinUntil([&] { return !serverSchedules()[0].isActive; }));
    ASSERT_TRUE(spinUntil([&] { return card->tiles().size() == 1 && !card->tiles()[0]->activeSwitch()->isChecked(); }));
    // From here the server rejects this one call, so the press below cannot change what is stored.
    server->setFailing(QStringLiteral("backup"), QStringLiteral("updateSchedule"), true);
    press(card->tiles()[0]->activeSwitch());
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Could not switch the schedule: ")); }));
    // The switch becoming enabled again marks the end of the failed call; only then does its
    // position count as the card's final answer.
    ASSERT_TRUE(spinUntil([&] { return card->tiles().size() == 1 && card->tiles()[0]->activeSwitch()->isEnabled(); }));
    EXPECT_FALSE(card->tiles()[0]->activeSwitch()->isChecked());
    server->setFailing(QStringLiteral("backup"), QStringLiteral("updateSchedule"), false);
    shootCard(QStringLiteral("Automatic Backups"), QStringLiteral("backups-06-card-with-schedule"));

    // Deleting asks, then the tile and the server's schedule go.
    press(card->tiles()[0]->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return shown<ConfirmDeleteDialog>() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return card->tiles().empty(); }));
    EXPECT_TRUE(serverSchedules().empty());
}

TEST_F(BackupCardTest, ChoosingAnotherAccountEmptiesTheFolderAndSaveThenAsksForOne)
{
    const CloudStorageConnectionStatus account = connectAccount(*author->client);
    BackupSettingsCard *card = openCard();
    ASSERT_TRUE(spinUntil([&] { return card->addScheduleButton()->isEnabled(); }));
    press(card->addScheduleButton());
    ScheduleEditorDialog *editor = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (editor = shown<ScheduleEditorDialog>()) && !editor->isLoadingProjects(); }));
    press(editor->chooseButton());
    FolderPickerDialog *picker = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (picker = shown<FolderPickerDialog>()) && !picker->isLoading(); }));
    press(picker->useButton(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return editor->folderText()->text() == u"Root"; }));
    // Emitted by hand because no other account exists to pick. A folder belongs to one account, so
    // any activation clears it, even one that leaves the index at 0.
    Q_EMIT editor->accountBox()->activated(0);   // the same account chosen again
    EXPECT_EQ(editor->folderText()->text(), QStringLiteral("No folder chosen"));
    // Now both the folder and the format are missing, and the error below shows that the folder is
    // asked for first.
    press(editor->formatChip(0));   // ZIP off: nothing chosen
    press(editor->saveButton(), Qt::Key_Return);
    EXPECT_EQ(editor->errorText()->text(), QStringLiteral("Choose a destination folder."));
    EXPECT_TRUE(serverSchedules().empty());
    (void)account;
}

TEST_F(BackupCardTest, ARunIsWhatTheActivityLogsBackupFilterShows)
{
    const CloudStorageConnectionStatus account = connectAccount(*author->client);
    // Switched off: only the author's run, none of the timer's.
    (void)finish(author->client->backup.createSchedule(
        BackupSchedule{.authorId = author->profile.id, .connectionId = account.id, .destinationFolderId = QStringLiteral("root"),
                       .destinationFolderPath = QStringLiteral("Root"), .frequency = BackupFrequency::daily, .isActive = false,
                       .nextRunAt = clock.currentTime()}));
    BackupSettingsCard *card = openCard();
    ASSERT_TRUE(spinUntil([&] { return card->tiles().size() == 1; }));
    press(card->tiles()[0]->runButton());
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(QStringLiteral("Backup")); }));
    // The schedule above names no format, and its defaults produce a single file.
    EXPECT_EQ(notice(), QStringLiteral("Backup complete — 1 file(s) uploaded."));
    closeSection();

    // Adding the section to the layout gives it a parent widget, which then owns it.
    auto *log = new ActivityLogSection(*container);
    layout->addWidget(log);
    FilterChip *backups = nullptr;
    // The chip is found by its component property, so a change of its visible label does not break
    // the search.
    for (FilterChip *chip : log->chips())
        if (chip->property("component").toString() == u"backup")
            backups = chip;
    ASSERT_NE(backups, nullptr);
    ASSERT_TRUE(spinUntil([&] { return backups->count() == 1; }));
    backups->setFocus();
    QTest::keyClick(backups, Qt::Key_Space);
    EXPECT_EQ(log->componentFilter(), std::optional(EventComponent::backup));
    // Connecting the account and creating the schedule add no row under this filter; only the run
    // does.
    ASSERT_EQ(log->model()->rowCount(), 1);
    EXPECT_EQ(log->model()->entry(0).description, QStringLiteral("Backed up 1 file to Google Drive"));
    EXPECT_EQ(log->model()->entry(0).subDescription, QStringLiteral("All projects → Root"));
    shootWindow(QStringLiteral("backups-07-activity-log-filter"));
}

// The embedded default: a server that set up no storage provider at all.
class BackupsWithoutStorage : public SettingsFixture {};

// Derives from SettingsFixture directly, so no fake provider is wired in and no free sign-in port
// is needed.
TEST_F(BackupsWithoutStorage, TheCardSaysWhyBackupsAreNotAvailableAndOffersNothingToConnect)
{
    openSection();
    auto *card = section->findChild<BackupSettingsCard *>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(spinUntil([&] { return card->findChild<QLabel *>(QStringLiteral("backupsUnavailable"))->isVisibleTo(card); }));
    // This local name hides the fixture's shown<>() template for the rest of the test.
    const QString shown = card->shownText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Backups are not available on this server: it has no cloud storage set up")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("sign in to a Brevadine server that offers Google Drive, Dropbox or OneDrive")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Schedules need a storage account, which this server cannot connect.")));
    // The hints of the ordinary empty card would send the author to buttons that are hidden here.
    EXPECT_FALSE(shown.contains(QStringLiteral("Connect an account"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("operator"), Qt::CaseInsensitive));
    for (const CloudStorageProvider provider : {CloudStorageProvider::googleDrive, CloudStorageProvider::dropbox, CloudStorageProvider::oneDrive})
        EXPECT_FALSE(card->connectButton(provider)->isVisibleTo(card)) << int(provider);
    EXPECT_FALSE(card->addScheduleButton()->isEnabled());
    section->scrollArea()->ensureWidgetVisible(card, 0, 200);
    shootCard(QStringLiteral("Automatic Backups"), QStringLiteral("backups-08-no-storage-on-this-server"));
}

} // namespace
} // namespace brevadine::app::testing
