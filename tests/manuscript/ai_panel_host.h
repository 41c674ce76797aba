// tests/manuscript/ai_panel_host.h: the writing toolbar beside a real editor, against the local
// server with the fake model provider behind its AI platforms (Anthropic its default, with a
// key of its own); the same fake stands in for a model server on this machine. Mara and the
// frozen well are world entries that the edited scene comes to mention.
#pragma once

#include "app/ai/api_keys_state.h"
#include "app/state/app_context.h"
#include "app/state/world_state.h"
#include "tests/manuscript/writing_panel_host.h"
#include "tests/server/ai_fixture.h"

namespace brevadine::app::testing {

using brevadine::testing::FakeModelProvider;
using AiAnswer = FakeModelProvider::Answer;

class AiPanelHost : public WritingPanelHost
{
protected:
    AiPanelHost()
    {
        stopServer();
        stoppedServer = server::testing::withFakeProvider(*stoppedServer, fake, true, std::chrono::seconds(20));
        restartServer();
        projectId = cachedTree().id;
        AuthorProfile profile = author->profile;
        profile.currentProjectId = projectId;
        appContext(*container).authorProfile = profile;
    }

    WorldNode addNode(const QString &name, WorldNodeType type, std::optional<QString> notes = std::nullopt)
    {
        WorldNode node{.projectId = projectId, .name = name, .notes = std::move(notes), .type = type};
        return finish(author->client->world.createNode(node));
    }
    // Typed into the shown scene, then the editor's scan after the pause reports the mentions.
    void mention(const Uuid &scene, const QString &words)
    {
        type(editor->state(), scene, words);
        ASSERT_TRUE(spinUntil([&] { return container->read(worldNodesProvider(projectId)).hasData(); }));
        protocol::testing::settle();
        editorClock.advance(SceneScanTimers::kQuietTime);
        protocol::testing::settle();
        const std::optional<Uuid> key = scene;
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<WorldNodeList> nodes = container->read(linkedWorldNodesProvider(key));
            return nodes.hasData() && !nodes.value().empty();
        }));
    }
    // A model server on this machine that the server cannot reach: the device asks it itself.
    // With a key, the model server takes no request without it, as a keyed one would.
    void useLocalModel(std::optional<QString> key = std::nullopt)
    {
        if (key)
            fake.acceptKeys({*key});
        finish(apiKeysProvider.notifier(*container).saveLocalConnection(AiPlatform::lmStudio, fake.baseUrl() + QStringLiteral("/v1/"),
                                                                        QStringLiteral("local-model"), key, false, true, std::nullopt));
        ASSERT_TRUE(spinUntil([&] { return !currentApiKeyStatuses(*container).empty(); }));
    }
    void waitForRouting()
    {
        ASSERT_TRUE(spinUntil([&] { return container->read(apiKeysProvider).hasData() && container->read(toolPlatformPrefsProvider).hasData(); }));
    }
    std::vector<FakeModelProvider::Request> chats() const { return fake.requestsTo(QStringLiteral("/v1/chat/completions")); }
    QString lastPrompt() const
    {
        const auto sent = chats();
        return sent.empty() ? QString() : sent.back().prompt();
    }
    void select(const QString &passage)
    {
        const QString plain = editor->state().getPlainText().value_or(QString());
        const qsizetype at = plain.indexOf(passage);
        ASSERT_GE(at, 0) << passage.toStdString();
        editor->state().selectAndScrollToAnchor(at, passage.size());
    }

    FakeModelProvider fake;
    Uuid projectId;
};

} // namespace brevadine::app::testing
