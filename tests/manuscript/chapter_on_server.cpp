// tests/manuscript/chapter_on_server.cpp
#include "tests/manuscript/chapter_on_server.h"

namespace brevadine::app::testing {

// Seeds a chapter of three short scenes on the server, then starts the application over it and
// builds editors whose saves a test can count, hold back or fail. Editor saves run through
// gatedSave, steered by gateShut, gateClock and failingSaves, while serverText and serverScene
// read back through the author's own client and so show what was really stored. The constructor
// writes to the server before startApp, because the chapter is then looked up in the application's
// cached tree.
QString deltaOf(const QString &text)
{
    return QString::fromStdString(common::Json::array({common::Json{{"insert", (text + u'\n').toStdString()}}}).dump());
}

ChapterOnServer::ChapterOnServer()
{
    const Chapter made = finish(author->client->projects.createChapter(
        NewChapterRequest{.draftId = draftId, .title = QStringLiteral("Snow"), .skipInitialScene = true}));
    for (const QString &text : {QStringLiteral("The road was white."), QStringLiteral("Wind came at noon."),
                                QStringLiteral("By night it thawed.")}) {
        // The first two words name the scene: "The road", "Wind came", "By night".
        const Scene scene = *finish(author->client->projects.createScene(
            NewSceneRequest{.chapterId = made.id, .name = text.section(u' ', 0, 1)}));
        // Each text has four words and replaces nothing, so the word count and its change are both
        // 4.
        finish(author->client->projects.saveSceneContent(scene.id, deltaOf(text), 4, 4, 15));
        scenes.push_back(scene.id);
    }
    startApp();
    container->overrideWithValue(preferenceStoreProvider,
                                 PreferenceStore::settingsFile(prefsFolder.filePath(QStringLiteral("prefs.ini"))));
    // Taken from the tree rather than from `made`, which was returned before the scenes existed.
    chapter = *chapterTitled(cachedTree(), QStringLiteral("Snow"));
}

ChapterOnServer::~ChapterOnServer()
{
    // Tests may append to `scenes`, and those reads are waited for as well.
    for (const Uuid &id : scenes) {
        try {
            finish(futureOf(*container, sceneContentProvider(OptionalId(id))));
        } catch (const std::exception &) {
            // A failed read has ended too.
        }
    }
    protocol::testing::settle();
}

std::unique_ptr<DocumentEditorState> ChapterOnServer::openEditor(std::optional<Uuid> sceneId,
                                                                 const std::function<void(DocumentEditorInputs &)> &adjust)
{
    // The services point at this fixture's clock and the save callback captures `this`, so an
    // editor must be destroyed before the fixture.
    DocumentEditorServices services{.container = container.get(),
                                    .clipboard = clipboard,
                                    .clock = &editorClock,
                                    .saveContent = [this](ProviderContainer &c, Uuid id, QString content, qint64 words,
                                                          qint64 diff, qint64 characters) {
                                        return gatedSave(c, id, std::move(content), words, diff, characters);
                                    },
                                    .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
    DocumentEditorInputs inputs{.sceneId = sceneId, .chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
    // Runs last, so a test can replace any of the inputs set above.
    if (adjust)
        adjust(inputs);
    return std::make_unique<DocumentEditorState>(std::move(services), std::move(inputs));
}

QCoro::Task<std::optional<Timestamp>> ChapterOnServer::gatedSave(ProviderContainer &c, Uuid id, QString content,
                                                                 qint64 words, qint64 diff, qint64 characters)
{
    // Counted before the gate and the failure, so held and refused saves count too.
    ++saveCalls;
    if (gateShut)
        co_await pause(gateClock, std::chrono::milliseconds(1));
    // Read after the gate, so a test can still fail a save that is waiting. With 2, two saves
    // throw and the third goes through.
    if (failingSaves > 0) {
        --failingSaves;
        throw std::runtime_error("the server refused the text");
    }
    co_return co_await ProjectActions::saveSceneContent(c, id, std::move(content), words, diff, characters);
}

void ChapterOnServer::openGate()
{
    // Opened before the clock moves, so a save begun by a resumed one does not wait again; the
    // advance matches the pause in gatedSave.
    gateShut = false;
    gateClock.advance(std::chrono::milliseconds(1));
}

bool ChapterOnServer::allLoaded(const DocumentEditorState &editor)
{
    return spinUntil([&] {
        const std::vector<Scene> shown = editor.renderedScenes();
        return std::ranges::all_of(shown, [&](const Scene &scene) { return editor.isLoaded(scene.id); });
    });
}

void ChapterOnServer::type(DocumentEditorState &editor, const Uuid &sceneId, const QString &text)
{
    richtext::RichController &controller = editor.controllerFor(sceneId);
    // The document ends in a line break, so typing goes before it: "The road was white." has
    // length 20 and takes text at 19.
    const qsizetype at = controller.document().length() - 1;
    controller.replaceText(at, 0, text, richtext::TextSelection::collapsed(at + text.size()));
}

QString ChapterOnServer::textOf(DocumentEditorState &editor, const Uuid &sceneId)
{
    return editor.controllerFor(sceneId).document().toPlainText();
}

std::optional<QString> ChapterOnServer::serverText(const Uuid &sceneId)
{
    return finish(author->client->projects.getSceneContent(sceneId));
}

Scene ChapterOnServer::serverScene(const Uuid &sceneId)
{
    for (const Scene &scene : scenesOf(*serverTree()))
        if (scene.id == sceneId)
            return scene;
    throw std::logic_error("no such scene on the server");
}

// Only waits: a pending autosave needs editorClock advanced first.
bool ChapterOnServer::settledClean(const DocumentEditorState &editor)
{
    return spinUntil([&] { return !editor.hasUnsavedChanges(); });
}

} // namespace brevadine::app::testing
