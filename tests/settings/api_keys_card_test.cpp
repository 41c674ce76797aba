// tests/settings/api_keys_card_test.cpp: the "AI API Keys" card driven as an author would, against
// the local server with the fake model provider behind its cloud platforms and standing in for
// a model server on this machine: a cloud key saved wrong, replaced, verified, switched off and
// removed; a local server connected, its model picked or typed, saved with and without the
// server-reachable box and tested on the device and through the server; each message where it
// belongs; the card while it loads, after a failed load and with AI off; and the platform
// chooser of a tool, absent until there is a platform to choose.
#include "app/ai/ai_platform_views.h"
#include "app/ai/api_keys_state.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/settings/api_keys_settings_card.h"
#include "app/settings/settings_accent_theme.h"
#include "app/state/feature_flags.h"
#include "protocol/client/notice_text.h"
#include "tests/server/ai_fixture.h"
#include "tests/settings/settings_fixture.h"

#include <QCheckBox>
#include <QComboBox>

namespace brevadine::app::testing {
namespace {

using brevadine::testing::FakeModelProvider;
using protocol::AiPlatform;
using Answer = FakeModelProvider::Answer;

// The last four characters matter: the status line masks a key down to them, so this one appears
// as ••••8765 and kBadKey as ••••1111. Which key is accepted is decided by acceptKeys() in each
// test, not by these texts.
const QString kGoodKey = QStringLiteral("sk-good-key-98765");
const QString kBadKey = QStringLiteral("sk-typo-key-11111");

// Runs the card against a real server whose cloud provider is the fake. The same fake also plays
// the local model server whenever a test types fake.baseUrl() into a connection row, so its
// request log holds calls from the device and from the server alike.
class ApiKeysCardTest : public SettingsFixture
{
protected:
    ApiKeysCardTest()
    {
        // The same server on the same port, now with the fake provider behind OpenAI and Anthropic.
        stopServer();
        // Must come after stopServer() and before restartServer(): it rewrites the stopped
        // server's setup, which the restart then uses.
        stoppedServer = server::testing::withFakeProvider(*stoppedServer, fake, false);
        restartServer();
    }

    // Opens the settings page and returns the card once its rows exist. It needs a reachable
    // server, since it waits for the OpenAI row; a test of a failed load has to open the section
    // itself.
    ApiKeysSettingsCard *openCard()
    {
        openSection();
        ApiKeysSettingsCard *shown = section->findChild<ApiKeysSettingsCard *>();
        EXPECT_NE(shown, nullptr);
        // The rows arrive after the card does. The OpenAI row stands for all of them here, and
        // callers fetch other rows straight after this.
        EXPECT_TRUE(spinUntil([&] { return shown->keyRow(AiPlatform::openAi) != nullptr; }));
        return shown;
    }
    // Once the card has grown to what its rows need.
    void shoot(const QString &name, QWidget *row = nullptr)
    {
        SectionCard *keysCard = section->aiKeysCard();
        // The layout catches up after a row changes, and a picture taken earlier would show the
        // rows cut off.
        EXPECT_TRUE(spinUntil([&] { return keysCard->height() >= keysCard->minimumSizeHint().height(); }));
        if (!row) {
            shootCard(QStringLiteral("AI API Keys"), QStringLiteral("ai-keys-") + name);
            return;
        }
        // Scrolls the row into view with 40 pixels to spare above and below, then takes the window
        // instead of the whole card.
        section->scrollArea()->ensureWidgetVisible(row, 0, 40);
        shootWindow(QStringLiteral("ai-keys-") + name);
    }
    // A template because cloud rows and local connection rows are both waited for in this way and
    // only isBusy() is needed. It returns at once for an idle row, so it is of use only after an
    // action that makes the row busy before returning.
    template<typename Row>
    static bool settled(Row *row)
    {
        return spinUntil([&] { return !row->isBusy(); });
    }
    // Waits for the delete question to appear. On a timeout it records a failure and returns null,
    // which callers assert against before using the dialog.
    ConfirmDeleteDialog *question()
    {
        ConfirmDeleteDialog *shownQuestion = nullptr;
        EXPECT_TRUE(spinUntil([&] { return (shownQuestion = shown<ConfirmDeleteDialog>()) != nullptr; })) << "no delete question";
        return shownQuestion;
    }
    static void choose(QComboBox *box, const QString &item)
    {
        box->setFocus();
        // Steps down with the keyboard and gives up after count() presses, so a missing item
        // cannot loop forever. It never moves up: the item has to be the current one or below it.
        // With "llama3.1:8b" current and "mistral:7b" next, one press is enough.
        for (int i = 0; i < box->count() && box->currentText() != item; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        // A fatal assertion ends this helper only; the calling test goes on.
        ASSERT_EQ(box->currentText(), item);
    }
    // Asks the server directly through the author's client, not the application's own copy of the
    // statuses, so a test can tell what was stored from what is merely shown. A platform missing
    // from the list yields a default status instead of a failure.
    protocol::UserApiKeyStatus serverStatus(AiPlatform platform)
    {
        const ApiKeyStatuses statuses = protocol::testing::finish(author->client->userApiKeys.listKeys());
        return statusForPlatform(statuses, platform).value_or(protocol::UserApiKeyStatus{.platform = platform});
    }

    // As a member it is constructed before the constructor body hands it to the server.
    FakeModelProvider fake;
};

TEST_F(ApiKeysCardTest, ACloudKeyIsSavedWrongReplacedVerifiedSwitchedOffAndRemoved)
{
    fake.acceptKeys({kGoodKey});
    ApiKeysSettingsCard *keys = openCard();
    ApiKeyRow *row = keys->keyRow(AiPlatform::openAi);
    EXPECT_EQ(row->head()->statusLine()->text(), QStringLiteral("Not added"));
    EXPECT_EQ(keys->localRow(AiPlatform::ollama)->head()->statusLine()->text(), QStringLiteral("Not connected"));
    EXPECT_EQ(row->keyField()->placeholderText(), QStringLiteral("Paste your OpenAI API key"));
    EXPECT_EQ(row->keyField()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(row->head()->enabledSwitch()->isVisible()) << "no switch before there is a key";
    shoot(QStringLiteral("01-nothing-added"));

    // An empty field is refused on the spot, so the message is read without waiting for the row to
    // settle.
    press(row->saveButton());
    EXPECT_EQ(row->message()->text(), QStringLiteral("Enter an API key first."));
    EXPECT_TRUE(row->message()->isError());

    // A key the provider refuses is stored, the field emptied, the provider's reason shown in red.
    typeInto(row->keyField(), kBadKey);
    // Enter in the field has to save just as the button does.
    pressEnter(row->keyField());
    ASSERT_TRUE(settled(row));
    EXPECT_TRUE(row->keyField()->text().isEmpty());
    EXPECT_TRUE(row->message()->isError());
    const protocol::UserApiKeyStatus refused = serverStatus(AiPlatform::openAi);
    ASSERT_TRUE(refused.lastError.has_value());
    // Compared with the reason the server recorded, so the test does not fix the provider's
    // wording.
    EXPECT_EQ(row->message()->text(), *refused.lastError);
    // The row's message and its status line are updated separately; the status line may follow
    // later and gets its own wait.
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip().startsWith(QStringLiteral("Invalid — ")); }));
    EXPECT_TRUE(row->head()->statusLine()->toolTip().endsWith(QStringLiteral("  ·  ••••1111")));
    EXPECT_TRUE(row->verifyButton()->isVisible());
    shoot(QStringLiteral("02-key-refused"), row);

    // Replaced by the right one: verified, the field empty again, the buttons back.
    click(row->updateButton());
    // With a key already stored, the field is opened for a replacement by the update button, and
    // Cancel is offered to back out.
    EXPECT_TRUE(row->isEditing());
    EXPECT_TRUE(row->cancelButton()->isVisible());
    typeInto(row->keyField(), kGoodKey);
    shoot(QStringLiteral("03-replacing-the-key"), row);
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Saved and verified."));
    EXPECT_FALSE(row->message()->isError());
    EXPECT_FALSE(row->isEditing());
    EXPECT_TRUE(row->keyField()->text().isEmpty());
    // The masked ending changes from 1111 to 8765, which shows that the new key took the place of
    // the refused one.
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip() == QStringLiteral("Verified  ·  ••••8765"); }));
    shoot(QStringLiteral("04-verified"), row);

    // The key went to the server and nowhere else on the device.
    EXPECT_TRUE(cacheFilesHolding(kGoodKey).isEmpty());
    QFile preferences(preferencesPath());
    // With no preferences file to open there is nothing that could hold the key, and the check is
    // skipped.
    if (preferences.open(QIODevice::ReadOnly))
        EXPECT_FALSE(preferences.readAll().contains(kGoodKey.toUtf8()));

    click(row->verifyButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Key verified."));
    fake.acceptKeys({QStringLiteral("a-rotated-key")});   // revoked at the provider meanwhile
    // acceptKeys() replaces the accepted set, so the stored key is now refused although nothing
    // changed in the application. Verify must ask the provider again and not repeat the earlier
    // verdict.
    click(row->verifyButton());
    ASSERT_TRUE(settled(row));
    EXPECT_TRUE(row->message()->isError());
    // The fixed text is the fallback for a refusal that the server recorded without a reason.
    EXPECT_EQ(row->message()->text(), serverStatus(AiPlatform::openAi).lastError.value_or(QStringLiteral("Key is not valid.")));
    fake.acceptKeys({kGoodKey});
    // Puts the key back to verified. The switch steps below depend on it, as they expect
    // "Verified" once the key is switched on again.
    click(row->verifyButton());
    ASSERT_TRUE(settled(row));

    press(row->head()->enabledSwitch());
    ASSERT_TRUE(settled(row));
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip().startsWith(QStringLiteral("Disabled")); }));
    // Checked on the server as well as in the row, since the switch could move without the change
    // being stored.
    EXPECT_FALSE(serverStatus(AiPlatform::openAi).isEnabled);
    EXPECT_FALSE(row->head()->enabledSwitch()->isChecked());
    shoot(QStringLiteral("05-switched-off"), row);
    press(row->head()->enabledSwitch());
    // No Verify is pressed in between: switching the key on is enough for the row to read as
    // verified again.
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip().startsWith(QStringLiteral("Verified")); }));

    // Cancelling the question changes nothing; Remove deletes the key.
    click(row->removeButton());
    ConfirmDeleteDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), QStringLiteral("Remove OpenAI key?"));
    shootDialogs({ask}, QStringLiteral("ai-keys-06-remove-question"));
    click(button(QStringLiteral("Cancel")));
    // The first dialog must be gone before the second Remove, or question() could find the old one
    // and the test would go on with a closing dialog.
    ASSERT_TRUE(spinUntil([&] { return shown<ConfirmDeleteDialog>() == nullptr; }));
    // Gives a deletion sent by mistake time to reach the server; asking at once could miss it.
    protocol::testing::settle();
    EXPECT_TRUE(serverStatus(AiPlatform::openAi).isConfigured);
    click(row->removeButton());
    ask = question();
    ASSERT_NE(ask, nullptr);
    click(button(QStringLiteral("Remove")));
    // Waits for the idle state too, so that the checks below do not run in the middle of the
    // removal.
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->text() == QStringLiteral("Not added") && !row->isBusy(); }));
    EXPECT_FALSE(serverStatus(AiPlatform::openAi).isConfigured);
    EXPECT_TRUE(row->keyField()->isVisible());
}

TEST_F(ApiKeysCardTest, FailedCallsAreToldInTheRowWhichStaysAsItWas)
{
    fake.acceptKeys({kGoodKey});
    ApiKeysSettingsCard *keys = openCard();
    ApiKeyRow *row = keys->keyRow(AiPlatform::anthropic);
    typeInto(row->keyField(), kGoodKey);
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    // Fatal, because every later step needs a stored and verified key that the failing calls leave
    // untouched.
    ASSERT_EQ(row->message()->text(), QStringLiteral("Saved and verified."));

    // From here on each call fails for the same reason, so the messages differ only in the prefix
    // that names the action.
    stopServer();
    const QString unreachable = protocol::kUnreachableText;
    click(row->verifyButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Could not verify: ") + unreachable);
    EXPECT_TRUE(row->message()->isError());
    press(row->head()->enabledSwitch());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Could not update: ") + unreachable);
    // The press asked to switch the key off. As the server never heard of it, the switch has to
    // return to on.
    EXPECT_TRUE(row->head()->enabledSwitch()->isChecked()) << "the switch shows what the server holds";

    // A key that did not reach the server stays in its field, to be sent again.
    click(row->updateButton());
    typeInto(row->keyField(), QStringLiteral("sk-next-key-22222"));
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Could not save: ") + unreachable);
    // The opposite of a key the provider refuses: that one was stored and its field emptied, while
    // this one exists nowhere but in the field.
    EXPECT_EQ(row->keyField()->text(), QStringLiteral("sk-next-key-22222"));
    EXPECT_TRUE(row->isEditing());
    shoot(QStringLiteral("16-save-failed"), row);
    click(row->cancelButton());
    EXPECT_TRUE(row->keyField()->text().isEmpty()) << "Cancel empties the field";

    click(row->removeButton());
    ASSERT_NE(question(), nullptr);
    click(button(QStringLiteral("Remove")));
    // The removal starts only after the dialog is answered, so an idle row alone could mean that
    // it has not begun. A message shows that it has ended.
    ASSERT_TRUE(spinUntil([&] { return !row->message()->text().isEmpty() && !row->isBusy(); }));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Could not remove: ") + unreachable);
    EXPECT_TRUE(row->verifyButton()->isVisible()) << "still there";
    restartServer();
}

TEST_F(ApiKeysCardTest, ALocalServerIsConnectedSavedAndTestedOnTheDeviceAndThroughTheServer)
{
    ApiKeysSettingsCard *keys = openCard();
    LocalConnectionRow *row = keys->localRow(AiPlatform::ollama);
    EXPECT_EQ(row->addressField()->text(), QStringLiteral("http://localhost:11434"));
    EXPECT_FALSE(row->unencryptedNote()->isVisible());

    // An address on another machine in the clear is marked before anything is saved.
    const struct
    {
        const char *address;
        bool marked;
    } addresses[] = {{"http://192.168.1.20:11434", true}, {"http://models.lan:1234", true}, {"https://models.example.org", false},
                     {"http://127.0.0.1:11434", false}, {"http://[::1]:11434", false}, {"http://localhost:1234/v1", false}};
    for (const auto &each : addresses) {
        typeInto(row->addressField(), QString::fromLatin1(each.address));
        // Read with no wait and before any Connect or Save: the note follows the typing.
        EXPECT_EQ(row->unencryptedNote()->isVisible(), each.marked) << each.address;
        // Only the first address contains "192", so the loop takes a single picture.
        if (each.marked && std::string_view(each.address).find("192") != std::string_view::npos)
            shoot(QStringLiteral("07-unencrypted-address"), row);
    }

    row->addressField()->clear();
    click(row->connectButton());
    // Connect and Save each refuse an empty address at once, with slightly different wording that
    // tells which of the two answered.
    EXPECT_EQ(row->message()->text(), QStringLiteral("Enter a base URL first."));
    click(row->saveButton());
    EXPECT_EQ(row->message()->text(), QStringLiteral("Enter a base URL."));

    // The suffix tests how the address is cleaned up: although "/v1/" is typed, the model list
    // must still be requested from /api/tags under the base address, where the answer below is
    // waiting.
    typeInto(row->addressField(), fake.baseUrl() + QStringLiteral("/v1/"));
    // The answer is used up by the next request to that path, so it must be queued before the
    // click.
    fake.answerNext(QStringLiteral("/api/tags"), Answer::raw(404, "404 page not found"));
    click(row->connectButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Couldn't reach the server: HTTP 404: 404 page not found"));
    EXPECT_TRUE(row->message()->isError());
    shoot(QStringLiteral("08-connect-failed"), row);

    fake.answerNext(QStringLiteral("/api/tags"), Answer::ollamaTags({"llama3.1:8b", "mistral:7b"}));
    click(row->connectButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Connected — 2 model(s) found."));
    EXPECT_FALSE(row->message()->isError());
    EXPECT_TRUE(row->modelBox()->isVisible());
    // With no earlier selection the first listed model is taken.
    EXPECT_EQ(row->modelBox()->currentText(), QStringLiteral("llama3.1:8b"));
    choose(row->modelBox(), QStringLiteral("mistral:7b"));
    EXPECT_EQ(row->effectiveModel(), QStringLiteral("mistral:7b"));
    shoot(QStringLiteral("09-models-listed"), row);

    // Saved without the box: this device's test is what the server records.
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Saved and connected."));
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip() == QStringLiteral("Connected  ·  mistral:7b"); }));
    protocol::UserApiKeyStatus stored = serverStatus(AiPlatform::ollama);
    // The box was left alone, so the server must not count on reaching the address itself; the
    // verdict it holds is the one this device reported.
    EXPECT_FALSE(stored.serverReachable);
    // isValid is optional, so comparing it with true also rules out an absent verdict.
    EXPECT_EQ(stored.isValid, true);
    EXPECT_TRUE(row->testButton()->isVisible());
    shoot(QStringLiteral("10-saved-on-this-device"), row);
    EXPECT_TRUE(isClientExecutedPlatform(currentApiKeyStatuses(*container), AiPlatform::ollama));

    // Tested from the device: the outcome goes to the server.
    const size_t listedBefore = fake.requestsTo(QStringLiteral("/api/tags")).size();
    click(row->testButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Connected."));
    // One press of Test makes exactly one request for the model list.
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/api/tags")).size(), listedBefore + 1);
    fake.answerNext(QStringLiteral("/api/tags"), Answer::raw(500, "out of memory"));
    click(row->testButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Couldn't reach: HTTP 500: out of memory"));
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip().startsWith(QStringLiteral("Unreachable — HTTP 500")); }));
    // A failed test is reported as well: the server's verdict turns from true to false.
    EXPECT_EQ(serverStatus(AiPlatform::ollama).isValid, false);
    shoot(QStringLiteral("11-device-test-failed"), row);

    // With the box ticked the server verifies it itself, and later tests go through the server.
    click(row->editButton());
    // The same connection is saved again with only the box changed, so the differences that follow
    // come from the box.
    press(row->serverReachableBox());
    ASSERT_TRUE(row->serverReachableBox()->isChecked());
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Saved and connected."));
    stored = serverStatus(AiPlatform::ollama);
    EXPECT_TRUE(stored.serverReachable);
    EXPECT_EQ(stored.isValid, true);
    // The application's copy of the statuses is refreshed after the save, hence the wait. Once it
    // catches up, the platform no longer counts as run by the client.
    ASSERT_TRUE(spinUntil([&] { return !isClientExecutedPlatform(currentApiKeyStatuses(*container), AiPlatform::ollama); }));
    // Counted after the save, whose own check also asks for the list; only the two tests below may
    // add to it.
    const size_t beforeServerTest = fake.requestsTo(QStringLiteral("/api/tags")).size();
    fake.answerNext(QStringLiteral("/api/tags"), Answer::raw(503, "loading model"));
    click(row->testButton());
    ASSERT_TRUE(settled(row));
    EXPECT_TRUE(row->message()->isError());
    EXPECT_EQ(row->message()->text(), serverStatus(AiPlatform::ollama).lastError.value_or(QStringLiteral("Not reachable.")));
    // The 503 was spent on the previous request, so this test gets the fake's normal answer and
    // succeeds.
    click(row->testButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Connected."));
    EXPECT_EQ(fake.requestsTo(QStringLiteral("/api/tags")).size(), beforeServerTest + 2) << "the server asked each time";
    shoot(QStringLiteral("12-tested-through-the-server"), row);

    click(row->removeButton());
    ConfirmDeleteDialog *ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->windowTitle(), QStringLiteral("Remove Ollama connection?"));
    click(button(QStringLiteral("Remove")));
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->text() == QStringLiteral("Not connected") && !row->isBusy(); }));
    EXPECT_FALSE(serverStatus(AiPlatform::ollama).isConfigured);
}

// LM Studio is asked for its models at /v1/models, where Ollama is asked at /api/tags, so the
// answers are queued for that path.
TEST_F(ApiKeysCardTest, AServerWithoutModelsTakesATypedNameAndASaveWithoutConnectIsNotVerified)
{
    ApiKeysSettingsCard *keys = openCard();
    LocalConnectionRow *row = keys->localRow(AiPlatform::lmStudio);
    EXPECT_EQ(row->addressField()->text(), QStringLiteral("http://localhost:1234"));

    // Saved before any Connect: the device has not reached it, and the server is told so.
    typeInto(row->addressField(), fake.baseUrl());
    click(row->saveButton());
    // The address is present now, so the missing model is what stops the save, again before any
    // call is made.
    EXPECT_EQ(row->message()->text(), QStringLiteral("Select or enter a model name."));
    // The spaces are deliberate: the name must be stored without them, as "qwen2.5-7b-instruct".
    typeInto(row->modelField(), QStringLiteral("  qwen2.5-7b-instruct "));
    click(row->saveButton());
    ASSERT_TRUE(settled(row));
    // The fake is running and could be reached, but no Connect was made, and the save does not
    // claim what was not tried. The text is shown as an error even though the connection is
    // stored.
    EXPECT_EQ(row->message()->text(), QStringLiteral("Saved, but not reachable yet."));
    EXPECT_TRUE(row->message()->isError());
    EXPECT_EQ(serverStatus(AiPlatform::lmStudio).model, QStringLiteral("qwen2.5-7b-instruct"));
    EXPECT_EQ(serverStatus(AiPlatform::lmStudio).isValid, false);
    shoot(QStringLiteral("13-saved-unverified"), row);

    // A server that lists nothing leaves the typed name; one that lists models keeps the stored one among them.
    click(row->editButton());
    // An empty list still counts as a successful connection; with nothing to pick from, the field
    // for typing stays.
    fake.answerNext(QStringLiteral("/v1/models"), Answer::models({}));
    click(row->connectButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Connected — 0 model(s) found."));
    EXPECT_TRUE(row->modelField()->isVisible());
    // The stored name is second in this list on purpose. It was typed and not picked from a list,
    // so the box starts at "phi-3".
    fake.answerNext(QStringLiteral("/v1/models"), Answer::models({"phi-3", "qwen2.5-7b-instruct"}));
    click(row->connectButton());
    ASSERT_TRUE(settled(row));
    EXPECT_TRUE(row->modelBox()->isVisible());
    EXPECT_EQ(row->modelBox()->currentText(), QStringLiteral("phi-3")) << "nothing was selected: the first listed";
    choose(row->modelBox(), QStringLiteral("qwen2.5-7b-instruct"));
    fake.answerNext(QStringLiteral("/v1/models"), Answer::models({"qwen2.5-7b-instruct", "gemma-2"}));
    click(row->connectButton());
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->modelBox()->currentText(), QStringLiteral("qwen2.5-7b-instruct")) << "a selection still listed stays";
    click(row->typeManuallyButton());
    // Typing and picking can be swapped by hand in both directions while a list is available.
    EXPECT_TRUE(row->modelField()->isVisible());
    EXPECT_TRUE(row->chooseFromListButton()->isVisible());
    click(row->chooseFromListButton());
    EXPECT_TRUE(row->modelBox()->isVisible());
    click(row->cancelButton());
    EXPECT_FALSE(row->isEditing());
}

TEST_F(ApiKeysCardTest, AKeyForAPlatformTheServerHasNoProviderForIsNotTriedNorCalledInvalid)
{
    // This server speaks to OpenAI and Anthropic only.
    ApiKeysSettingsCard *keys = openCard();
    QStringList said;
    // Gathers the text of every label in the card, so the check holds wherever a sentence stands.
    for (const QLabel *label : section->aiKeysCard()->findChildren<QLabel *>())
        said << label->text();
    const QString description = said.join(u'\n');
    for (const char *untrue : {"built-in", "below"})
        EXPECT_FALSE(description.contains(QLatin1String(untrue))) << untrue << "\n" << description.toStdString();

    ApiKeyRow *row = keys->keyRow(AiPlatform::googleGemini);
    typeInto(row->keyField(), kGoodKey);
    pressEnter(row->keyField());
    ASSERT_TRUE(settled(row));
    EXPECT_TRUE(fake.requests().empty()) << "there was no provider to try it with";
    const QString reason = QStringLiteral("This server cannot use Google Gemini: it has no Google Gemini provider set up");
    EXPECT_EQ(row->message()->text(), QStringLiteral("Saved, but not tried: ") + reason);
    ASSERT_TRUE(spinUntil([&] { return row->head()->statusLine()->toolTip().startsWith(QStringLiteral("Not verified — ") + reason); }))
        << row->head()->statusLine()->toolTip().toStdString();
    // No verdict at all, as opposed to the false of a failed try: the key was stored, but nobody
    // has judged it.
    EXPECT_EQ(serverStatus(AiPlatform::googleGemini).isValid, std::nullopt);
    shoot(QStringLiteral("16-no-provider-here"), row);

    click(row->verifyButton());
    ASSERT_TRUE(settled(row));
    // Verify meets the same obstacle and gives the same reason, without the "Saved" part because
    // nothing was stored this time.
    EXPECT_EQ(row->message()->text(), QStringLiteral("Not tried: ") + reason);
    EXPECT_FALSE(row->head()->statusLine()->toolTip().contains(u"Invalid"));
}

TEST_F(ApiKeysCardTest, TheCardShowsALoadFailureAndGoesAwayWithAiOff)
{
    // Stopped before the section opens, so that the very first load fails. openCard() is no use
    // here, as it would wait for rows that do not come.
    stopServer();
    openSection();
    auto *keys = section->findChild<ApiKeysSettingsCard *>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(spinUntil([&] { return keys->loadError()->isVisible(); }));
    // Only the beginning is fixed; the rest is the reason for the failure.
    EXPECT_TRUE(keys->loadError()->text().startsWith(QStringLiteral("Could not load API keys: ")));
    shoot(QStringLiteral("14-load-failed"));
    restartServer();

    container->overrideWithValue(aiEnabledProvider, false);
    // The section is closed and opened again so that the page is built with AI already off. The
    // card object still exists then, but is hidden.
    closeSection();
    openSection();
    EXPECT_FALSE(section->aiKeysCard()->isVisible());
}

TEST_F(ApiKeysCardTest, TheToolChooserIsAbsentUntilAPlatformIsActiveAndStoresThePick)
{
    auto keysOff = std::make_unique<ToolPlatformDropdown>(*container, aiTools::kAiGenerate, false);
    EXPECT_FALSE(keysOff->isOffered()) << "while the statuses load";
    // An unoffered chooser looks the same while loading and with nothing active. Waiting for both
    // the statuses and the preferences makes the next check speak for the second case.
    ASSERT_TRUE(spinUntil([&] { return container->read(apiKeysProvider).hasData() && container->read(toolPlatformPrefsProvider).hasData(); }));
    EXPECT_FALSE(keysOff->isOffered()) << "nothing active";
    // It must also take up no room in a tool's layout.
    EXPECT_EQ(keysOff->maximumHeight(), 0);

    fake.acceptKeys({kGoodKey});
    // Saved through the state and not the card, which is not open in this test; the existing
    // chooser has to notice the new platforms by itself.
    protocol::testing::finish(apiKeysProvider.notifier(*container).save(AiPlatform::anthropic, kGoodKey));
    protocol::testing::finish(apiKeysProvider.notifier(*container).save(AiPlatform::openAi, kGoodKey));
    ASSERT_TRUE(keysOff->isOffered());
    QComboBox *box = keysOff->box();
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("Anthropic")) << "the server's first";
    auto imageChooser = std::make_unique<ToolPlatformDropdown>(*container, aiTools::kCoverArt, true);
    ASSERT_TRUE(imageChooser->isOffered());
    // The last constructor argument is what differs for a tool that makes pictures: Anthropic
    // drops out. A single platform is still enough for the chooser to be offered.
    EXPECT_EQ(imageChooser->box()->count(), 1) << "only OpenAI draws pictures here";

    // The box needs to be visible in the window before it can take the focus and the key presses.
    layout->addWidget(keysOff.get());
    ASSERT_TRUE(spinUntil([&] { return box->isVisible(); }));
    choose(box, QStringLiteral("OpenAI"));
    // First the application's own preferences, then the server's copy below, which must hold this
    // one pick and nothing for the cover art chooser, where nobody chose.
    ASSERT_TRUE(spinUntil([&] { return currentToolPlatformPrefs(*container).value(aiTools::kAiGenerate) == AiPlatform::openAi; }));
    const auto stored = protocol::testing::finish(author->client->userApiKeys.getToolPreferences());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().platform, AiPlatform::openAi);
    EXPECT_EQ(box->currentText(), QStringLiteral("OpenAI"));
    shootWindow(QStringLiteral("ai-keys-15-tool-chooser"));
    // This takes the chooser out of the layout only. The unique_ptr still owns it, and deleting a
    // child widget removes it from its parent, so it is not destroyed twice.
    layout->removeWidget(keysOff.get());

    // A failed load hides it again.
    stopServer();
    container->invalidate(apiKeysProvider);
    // Invalidating makes the statuses load again, this time without a server. The chooser must go
    // by the error and not by the platforms it knew before.
    ASSERT_TRUE(spinUntil([&] { return container->read(apiKeysProvider).hasError(); }));
    EXPECT_FALSE(keysOff->isOffered());
    restartServer();
}

} // namespace
} // namespace brevadine::app::testing
