// tests/manuscript/chapter_on_server.h: a chapter of three scenes with stored texts on the local
// server, the application's state on a device that can go offline, and document editors over it
// whose autosave runs on a hand-driven clock.
#pragma once

#include "app/components/manuscript/document_editor_state.h"
#include "app/local/pause.h"
#include "app/state/auto_save_delay.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"

#include <QTemporaryDir>

namespace brevadine::app::testing {

inline QString deltaOf(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

class ChapterOnServer : public DeviceFixture
{
protected:
    static constexpr std::chrono::milliseconds kDelay{2000};   // the auto-save delay's default

    ChapterOnServer()
    {
        const Chapter made = finish(author->client->projects.createChapter(
            NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
        for (const QString &text : {QStringLiteral("The road was white."), QStringLiteral("Wind came at noon."),
                                    QStringLiteral("By night it thawed.")}) {
            const Scene scene = *finish(author->client->projects.createScene(
                NewSceneRequest{.chapterId = made.id, .name = text.section(u' ', 0, 1)}));
            finish(author->client->projects.saveSceneContent(scene.id, deltaOf(text), 4, 4, 15));
            scenes.push_back(scene.id);
        }
        startApp();
        container->overrideWithValue(preferenceStoreProvider,
                                     PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
        chapter = *chapterTitled(cachedTree(), QStringLiteral("Snow"));
    }

    // A save's refresh of the scene's text may still be on its way: a read that fails once the
    // client is gone would retry on the system clock after the test, on a client that no longer is.
    ~ChapterOnServer() override
    {
        for (const Uuid &id : scenes) {
            try {
                finish(futureOf(*container, sceneContentProvider(OptionalId(id))));
            } catch (const std::exception &) {
                // A failed read has ended too.
            }
        }
        protocol::testing::settle();
    }

    std::unique_ptr<DocumentEditorState> openEditor(std::optional<Uuid> sceneId = std::nullopt,
                                                    const std::function<void(DocumentEditorInputs &)> &adjust = {})
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .saveContent = [this](ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                              qint64 diff, qint64 characters) {
                                            return gatedSave(c, id, std::move(content), words, diff, characters);
                                        },
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.sceneId = sceneId, .chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
        if (adjust)
            adjust(inputs);
        return std::make_unique<DocumentEditorState>(std::move(services), std::move(inputs));
    }

    // Saves go to the project actions, after the gate when it is shut, or fail while told to.
    QCoro::Task<std::optional<Timestamp>> gatedSave(ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                    qint64 diff, qint64 characters)
    {
        ++saveCalls;
        if (gateShut)
            co_await pause(gateClock, std::chrono::milliseconds(1));
        if (failingSaves > 0) {
            --failingSaves;
            throw std::runtime_error("the server refused the text");
        }
        co_return co_await ProjectActions::saveSceneContent(c, id, std::move(content), words, diff, characters);
    }
    void openGate()
    {
        gateShut = false;
        gateClock.advance(std::chrono::milliseconds(1));
    }

    static bool allLoaded(const DocumentEditorState &editor)
    {
        return spinUntil([&] {
            const std::vector<Scene> shown = editor.renderedScenes();
            return std::ranges::all_of(shown, [&](const Scene &scene) { return editor.isLoaded(scene.id); });
        });
    }
    // Types at the end of the scene's text, as a key press would.
    static void type(DocumentEditorState &editor, const Uuid &sceneId, const QString &text)
    {
        richtext::RichController &controller = editor.controllerFor(sceneId);
        const qsizetype at = controller.document().length() - 1;
        controller.replaceText(at, 0, text, richtext::TextSelection::collapsed(at + text.size()));
    }
    static QString textOf(DocumentEditorState &editor, const Uuid &sceneId)
    {
        return editor.controllerFor(sceneId).document().toPlainText();
    }
    std::optional<QString> serverText(const Uuid &sceneId)
    {
        return finish(author->client->projects.getSceneContent(sceneId));
    }
    Scene serverScene(const Uuid &sceneId)
    {
        for (const Scene &scene : scenesOf(*serverTree()))
            if (scene.id == sceneId)
                return scene;
        throw std::logic_error("no such scene on the server");
    }
    bool settledClean(const DocumentEditorState &editor)
    {
        return spinUntil([&] { return !editor.hasUnsavedChanges(); });
    }

    QTemporaryDir prefsFolder;
    std::vector<Uuid> scenes;
    Chapter chapter;
    std::shared_ptr<richtext::SharedClipboard> clipboard = std::make_shared<richtext::SharedClipboard>();
    protocol::testing::ManualClock editorClock;
    protocol::testing::ManualClock gateClock;
    bool gateShut = false;
    int failingSaves = 0;
    int saveCalls = 0;
};

} // namespace brevadine::app::testing
