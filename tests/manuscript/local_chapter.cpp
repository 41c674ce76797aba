// tests/manuscript/local_chapter.cpp
#include "tests/manuscript/local_chapter.h"

namespace brevadine::app::testing {

// The overrides go in here, before a test can open an editor that reads them. The clock is
// declared before the container and so outlives it, which the raw pointer relies on.
LocalChapter::LocalChapter()
{
    container.overrideWithValue(clockProvider, static_cast<protocol::Clock *>(&clock));
    container.overrideWithValue(preferenceStoreProvider,
                                PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
}

// Fills the chapter, the ids and the providers in one order, so ids[0] is the scene of the first
// text. The scene list starts afresh, but ids and contents are only added to: a second call would
// leave the earlier ids in front.
void LocalChapter::makeChapter(std::vector<std::optional<QString>> texts)
{
    chapter.id = Uuid::random();
    chapter.title = QStringLiteral("Snow");
    chapter.scenes.emplace();
    for (std::optional<QString> &text : texts) {
        protocol::Scene scene;
        scene.id = Uuid::random();
        scene.chapterId = chapter.id;
        scene.title = QStringLiteral("Scene %1").arg(chapter.scenes->size() + 1);
        chapter.scenes->push_back(scene);
        ids.push_back(scene.id);
        const std::optional<QString> stored = std::move(text);
        // A deque keeps its elements in place when one is added at the end, so a provider already
        // handed to the container does not move. The lambda holds its own copy of the text, since
        // it may run after this turn of the loop.
        contents.emplace_back(QStringLiteral("storedContent"), [stored](Ref) -> QCoro::Task<std::optional<QString>> {
            co_return stored;
        });
        container.overrideWith(sceneContentProvider(OptionalId(scene.id)), contents.back());
        contents.emplace_back(QStringLiteral("noStamp"), [](Ref) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        });
        container.overrideWith(sceneLastUpdatedProvider(OptionalId(scene.id)), contents.back());
    }
}

// The save function and the view hooks capture this fixture, and the services point at its
// members, so the editor must be destroyed before the fixture is.
std::unique_ptr<DocumentEditorState> LocalChapter::open(bool readOnly)
{
    DocumentEditorServices services{
        .container = &container,
        .clipboard = std::make_shared<richtext::SharedClipboard>(),
        .clock = &clock,
        .saveContent = [this](ProviderContainer &, Uuid id, QString content, qint64 words, qint64 diff,
                              qint64 characters) -> QCoro::Task<std::optional<protocol::Timestamp>> {
            saves.push_back(RecordedSave{id, content, words, diff, characters});
            co_return clock.currentTime();
        },
        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
    DocumentEditorInputs inputs{.chapter = chapter, .readOnly = readOnly};
    auto editor = std::make_unique<DocumentEditorState>(std::move(services), std::move(inputs));
    editor->setViewHooks(DocumentEditorViewHooks{
        .scrollToScene = [this](const Uuid &id) { scrolledTo.push_back(id); },
        .focusScene = [this](const Uuid &id) { focused.push_back(id); },
        .promptFootnoteText = [this](QString initial) -> QCoro::Task<std::optional<QString>> {
            promptedWith.push_back(initial);
            co_return footnoteAnswer;
        }});
    return editor;
}

// The rendered scenes are asked for again at each try, as the list may change while waiting. With
// no scene rendered, all_of is true and the wait ends at once.
bool LocalChapter::loaded(const DocumentEditorState &editor)
{
    return spinUntil([&] {
        const std::vector<protocol::Scene> shown = editor.renderedScenes();
        return std::ranges::all_of(shown, [&](const protocol::Scene &scene) { return editor.isLoaded(scene.id); });
    });
}

} // namespace brevadine::app::testing
