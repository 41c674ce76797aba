// tests/tools/local_model_key_test.cpp: a model server of the author's that only this device
// reaches and that asks for a key, set up in the AI keys card as an author would (address, key,
// Connect, Save) and then used by the tools that run on the device: every request to it carries
// the key, the card's later Test included, though the key field is empty by then.
#include "app/settings/api_keys_settings_card.h"
#include "app/settings/settings_section.h"
#include "app/tools/name_generator_screen.h"
#include "tests/tools/tools_fixture.h"

#include <QLineEdit>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;

const QString kModelServerKey = QStringLiteral("lm-secret-4242");

class LocalModelKeyTest : public ToolsFixture
{
protected:
    LocalConnectionRow *localRow()
    {
        openSection();
        auto *card = section->findChild<ApiKeysSettingsCard *>();
        EXPECT_NE(card, nullptr);
        EXPECT_TRUE(spinUntil([&] { return card->localRow(AiPlatform::lmStudio) != nullptr; }));
        return card->localRow(AiPlatform::lmStudio);
    }
    static bool settled(LocalConnectionRow *row)
    {
        return spinUntil([&] { return !row->isBusy(); });
    }
    // Every request the model server was sent, by path, with the key it carried.
    QStringList keysSent() const
    {
        QStringList sent;
        for (const FakeModelProvider::Request &request : fake.requests())
            sent << request.path + u' ' + request.bearer();
        return sent;
    }
};

TEST_F(LocalModelKeyTest, EveryRequestToAKeyedModelServerCarriesTheKey)
{
    fake.acceptKeys({kModelServerKey});   // anything else gets 401

    LocalConnectionRow *row = localRow();
    typeInto(row->addressField(), fake.baseUrl());
    typeInto(row->keyField(), kModelServerKey);
    QTest::mouseClick(row->connectButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(row));
    ASSERT_EQ(row->message()->text(), QStringLiteral("Connected — 1 model(s) found."));
    QTest::mouseClick(row->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(row));
    ASSERT_EQ(row->message()->text(), QStringLiteral("Saved and connected."));
    EXPECT_TRUE(row->keyField()->text().isEmpty()) << "a stored key is never shown";
    ASSERT_TRUE(spinUntil([&] { return isClientExecutedPlatform(currentApiKeyStatuses(*container), AiPlatform::lmStudio); }));

    // Tested later from the device: the key kept on it goes along.
    QTest::mouseClick(row->testButton(), Qt::LeftButton);
    ASSERT_TRUE(settled(row));
    EXPECT_EQ(row->message()->text(), QStringLiteral("Connected."));
    closeSection();

    // The AI Editor on the device.
    AiEditorScreen *editor = openEditor();
    typeExcerpt(editor, QStringLiteral("The cat sat. She was sad."));
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral("{\"summary\": \"Tight.\", \"suggestions\": []}")));
    pressKey(editor->analyzeButton());
    ASSERT_TRUE(spinUntil([&] { return !editor->isLoading(); }));
    EXPECT_EQ(editor->errorText(), std::nullopt);
    shootWindow(QStringLiteral("local-model-key-01-editor"));

    // The name generator on the device.
    pressKey(editor->backButton());
    ASSERT_TRUE(spinUntil([&] { return tools->toolScreen() == nullptr; }));
    auto *names = openTool<NameGeneratorScreen>(QStringLiteral("Name Generator"));
    fake.answerNext(QStringLiteral("/v1/chat/completions"), Answer::chat(QStringLiteral(R"j(["Mira Ashfen (herbalist)"])j")));
    pressKey(names->generateButton());
    ASSERT_TRUE(spinUntil([&] { return !names->isGenerating() && !names->isHistoryLoading(); }));
    EXPECT_EQ(names->errorText(), std::nullopt);
    EXPECT_EQ(names->results(), QStringList{QStringLiteral("Mira Ashfen (herbalist)")});

    const QString keyed = QStringLiteral(" ") + kModelServerKey;
    EXPECT_EQ(keysSent(), (QStringList{QStringLiteral("/v1/models") + keyed, QStringLiteral("/v1/models") + keyed,
                                       QStringLiteral("/v1/chat/completions") + keyed, QStringLiteral("/v1/chat/completions") + keyed}));
}

} // namespace
} // namespace brevadine::app::testing
