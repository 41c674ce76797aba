// tests/manuscript/chapter_on_server.h: a chapter of three scenes with stored texts on the local
// server, the application's state on a device that can go offline, and document editors over it
// whose autosave runs on a hand-driven clock. A program whose tests use it links
// brevadine_chapter_fixture.
#pragma once

#include "app/components/manuscript/document_editor_state.h"
#include "app/local/pause.h"
#include "app/state/auto_save_delay.h"
#include "app/state/preference_store.h"
#include "app/state/project_actions.h"
#include "tests/app/device_fixture.h"

#include <QTemporaryDir>

namespace brevadine::app::testing {

QString deltaOf(const QString &text);

class ChapterOnServer : public DeviceFixture
{
protected:
    static constexpr std::chrono::milliseconds kDelay{2000};   // the auto-save delay's default

    ChapterOnServer();
    // A save's refresh of the scene's text may still be on its way: a read that fails once the
    // client is gone would retry on the system clock after the test, on a client that no longer is.
    ~ChapterOnServer() override;

    std::unique_ptr<DocumentEditorState> openEditor(std::optional<Uuid> sceneId = std::nullopt,
                                                    const std::function<void(DocumentEditorInputs &)> &adjust = {});

    // Saves go to the project actions, after the gate when it is shut, or fail while told to.
    QCoro::Task<std::optional<Timestamp>> gatedSave(ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                    qint64 diff, qint64 characters);
    void openGate();

    static bool allLoaded(const DocumentEditorState &editor);
    // Types at the end of the scene's text, as a key press would.
    static void type(DocumentEditorState &editor, const Uuid &sceneId, const QString &text);
    static QString textOf(DocumentEditorState &editor, const Uuid &sceneId);
    std::optional<QString> serverText(const Uuid &sceneId);
    Scene serverScene(const Uuid &sceneId);
    bool settledClean(const DocumentEditorState &editor);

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
