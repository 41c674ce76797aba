// tests/workspace/two_device_open_tabs_test.cpp: one author on two devices against one local
// server, each a whole workspace, with tabs open on the same chapter while the other device
// changes it. A scene deleted on the desk while the laptop types in it leaves the laptop's words
// in a new scene of the chapter, and the laptop is told where, and every key typed on across
// it lands there at the caret, however fast the author types; so do the words the laptop saved
// moments before the delete, and a tab that only read the scene says it was deleted elsewhere;
// a scene saved on the desk reads anew in the laptop's chapter tab while its other scenes keep their words, and "Reload" on a
// conflict there reads only the scene named, and after that Reload or a "Sync Conflict" answered
// there, the laptop's screen (not only its editor) shows each later save of the desk; its status
// line never says saved while one of its scenes' saves waits; keys typed on after Reload go on
// into the text being written; a laptop whose update stream died
// while it was away shows the desk's text as soon as it is back, its caret still where the author
// was, and so does one whose stream the server took only after the desk saved. A tab with edits
// not yet saved is asked about a change made while its
// stream was down only when the other device really made one: a planning item of each kind,
// and a chapter whose other scene was deleted. Pictures go to build/screenshots/.
#include "app/components/manuscript/editor_status_bar.h"
#include "app/components/tab_content_message.h"
#include "app/local/live_stream_endpoints.h"
#include "app/state/auto_save_delay.h"
#include "app/state/live_reload.h"
#include "app/state/planning_items.h"
#include "app/state/project_state.h"
#include "app/state/timeline_state.h"
#include "app/state/workspace_tabs.h"
#include "app/state/world_state.h"
#include "app/writing_panels/width_box.h"
#include "tests/workspace/device_window.h"
#include "tests/workspace/update_stream_plug.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class TwoDeviceOpenTabs : public server::testing::ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        desk = registerAuthor(u"ada@example.org"_s);
        const Project project = finish(desk->client->projects.createProject(
            NewProjectRequest{.authorProfile = desk->profile, .name = u"Winter Book"_s}));
        const Book book = finish(desk->client->projects.createBook(NewBookRequest{.project = project, .title = u"One"_s}));
        finish(desk->client->projects.setAuthorCurrentProject(desk->profile, project.id));
        chapterId = finish(desk->client->projects.createChapter(
            NewChapterRequest{.draftId = book.drafts->front().id, .title = u"Snow"_s, .skipInitialScene = true})).id;
        thaw = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Thaw"_s}))->id;
        geese = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Geese"_s}))->id;
        finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze."_s), 3, 3, 16));
        finish(desk->client->projects.saveSceneContent(geese, deltaOf(u"Geese flew north."_s), 3, 3, 17));
        projectId = project.id;
        laptop = logIn(u"ada@example.org"_s);
        loadProfile(*desk);
    }
    void TearDown() override
    {
        for (DeviceWindow *device : {deskWindow.get(), laptopWindow.get()})
            if (device && device->editor() && server)
                finish(device->editor()->state().saveAll());
        laptopEvents.close();   // it listens in the laptop's container, which goes next
        laptopWindow.reset();
        deskWindow.reset();
    }
    // The laptop's author pauses longer than any step here: its words stay unsaved until asked.
    void makeDevices(const std::function<void(ProviderContainer &)> &prepareLaptop = {})
    {
        deskWindow = std::make_unique<DeviceWindow>(*desk, projectId);
        laptopWindow = std::make_unique<DeviceWindow>(*laptop, projectId, nullptr, prepareLaptop);
        autoSaveDelayProvider.notifier(laptopWindow->container).syncFromProfile(60);
        laptopEvents = laptopWindow->container.listen(liveReloadProvider, [this](const auto *, const LiveReloadState &state) {
            if (state.lastEvent)
                laptopSeen.push_back(*state.lastEvent);
        });
    }
    QString textOn(DeviceWindow &device, const Uuid &sceneId) const
    {
        DocumentEditor *editor = device.editor();
        return editor ? editor->state().controllerFor(sceneId).document().toPlainText() : QString();
    }
    std::optional<QString> serverText(const Uuid &sceneId) { return finish(desk->client->projects.getSceneContent(sceneId)); }
    QStringList snapshotTexts(const Uuid &sceneId)
    {
        QStringList texts;
        for (const SceneRevision &revision : finish(desk->client->sceneRevisions.getRevisionsForScene(sceneId)))
            texts << revision.content.value_or(QString());
        return texts;
    }
    // The scenes of the chapter on the server, by title.
    std::map<QString, Uuid> serverScenes()
    {
        std::map<QString, Uuid> scenes;
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        for (const Book &book : listOf(tree->books))
            for (const Draft &draft : listOf(book.drafts))
                for (const Chapter &chapter : listOf(draft.chapters))
                    if (chapter.id == chapterId)
                        for (const Scene &scene : listOf(chapter.scenes))
                            scenes.emplace(scene.title, scene.id);
        return scenes;
    }
    // The newest notice's Reload once it shows on the laptop; none if it never does.
    QPushButton *reloadOffered() const
    {
        QPushButton *reload = nullptr;
        spinUntil([&] {
            const std::vector<LiveReloadNotice *> shown = laptopWindow->shownNotices();
            reload = shown.empty() ? nullptr : shown.back()->reloadButton();
            return reload && reload->isVisible();
        });
        return reload && reload->isVisible() ? reload : nullptr;
    }
    // What the laptop was told, one event a line, for a failure's message.
    std::string toldOnLaptop() const
    {
        std::string told;
        for (const LiveReloadEvent &event : laptopSeen)
            told += (event.tabId + u' ' + event.label + u' ' + event.sceneTitle + (event.conflict ? u" conflict "_s : u" "_s)
                     + event.text + u'\n').toStdString();
        return told;
    }
    bool toldLaptop(const QString &part) const
    {
        return std::ranges::any_of(laptopSeen, [&](const LiveReloadEvent &event) { return event.text.contains(part); });
    }

    std::unique_ptr<server::testing::SignedInAuthor> desk;
    std::unique_ptr<server::testing::SignedInAuthor> laptop;
    std::unique_ptr<DeviceWindow> deskWindow;
    std::unique_ptr<DeviceWindow> laptopWindow;
    std::vector<LiveReloadEvent> laptopSeen;
    Subscription laptopEvents;
    Uuid projectId;
    Uuid chapterId;
    Uuid thaw;
    Uuid geese;
};

struct TabCase
{
    const char *name;
    bool chapterTab;
};

class DeletedWhileTyping : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<TabCase> {};

TEST_P(DeletedWhileTyping, TheWordsBecomeANewSceneOfTheChapterAndTheAuthorIsToldWhere)
{
    makeDevices();
    if (GetParam().chapterTab)
        ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    else
        ASSERT_NE(laptopWindow->open(thaw), nullptr);
    laptopWindow->typeAtEnd(thaw, u" The ice cracked at noon."_s);
    ASSERT_TRUE(laptopWindow->editor()->state().isDirty(thaw));

    // The desk deletes the scene from its tree; the laptop's author types on while the words
    // go to their new scene.
    finish(desk->client->projects.deleteScene(thaw));
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *editor = laptopWindow->editor();
        if (!editor || !editor->state().isHeld(thaw))
            return false;
        laptopWindow->typeAtEnd(thaw, u" Then the geese came."_s);
        return true;
    })) << "the words were never taken for a new scene";

    const QString recovered = u"Thaw (recovered)"_s;
    ASSERT_TRUE(spinUntil([&] {
        const auto scenes = serverScenes();
        const auto made = scenes.find(recovered);
        return made != scenes.end() && serverText(made->second).value_or(QString()).contains(u"geese came"_s);
    })) << "the words never reached a scene";
    const std::optional<QString> kept = serverText(serverScenes().at(recovered));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->contains(u"The river froze. The ice cracked at noon. Then the geese came."_s)) << kept->toStdString();
    EXPECT_TRUE(serverScenes().contains(u"Geese"_s));
    EXPECT_FALSE(serverScenes().contains(u"Thaw"_s)) << "the delete stays: the words went to a new scene";

    const QString told = u"“Thaw” was deleted on another device. Your words in it are kept in the new scene "
                         "“Thaw (recovered)” in “Snow”."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << laptopWindow->notice().toStdString();
    EXPECT_FALSE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }))
        << "no \"Reload to discard\" for a scene that is gone";
    // Both count the manuscript alike: the typing device counts the words kept after the first save too.
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<WordCountPair> onDesk = deskWindow->container.read(projectWordCountProvider);
        const AsyncValue<WordCountPair> onLaptop = laptopWindow->container.read(projectWordCountProvider);
        return onDesk.hasData() && onLaptop.hasData() && onDesk.value().current == onLaptop.value().current;
    })) << "the two devices count the manuscript's words differently";
    const Uuid madeId = serverScenes().at(recovered);
    if (!GetParam().chapterTab) {
        // The scene's own tab follows the words into the new scene, named after it.
        const QString movedTo = WorkspaceTab(WorkspaceTabKind::scene, madeId.toString(), recovered).id();
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->area->content(movedTo) != nullptr; })) << "the tab stayed on the gone scene";
        laptopWindow->tabId = movedTo;
    }
    // The tab shows the new scene with the words, and a chapter's other scene as it was.
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *editor = laptopWindow->editor();
        return editor && editor->state().isLoaded(madeId) && textOn(*laptopWindow, madeId).contains(u"geese came"_s);
    }));
    if (GetParam().chapterTab)
        EXPECT_EQ(textOn(*laptopWindow, geese), u"Geese flew north.\n"_s);
    // The keyboard went on in the new scene, at the caret: the next keys land after the words kept.
    ASSERT_TRUE(spinUntil([&] {
        const QWidget *focus = QApplication::focusWidget();
        richtext::RichEditor *shown = laptopWindow->editor()->sceneEditor(madeId);
        return focus && shown && shown->isAncestorOf(focus);
    })) << "the keyboard was left nowhere";
    QTest::keyClicks(QApplication::focusWidget(), u" Snow fell."_s);
    EXPECT_TRUE(textOn(*laptopWindow, madeId).contains(u"geese came. Snow fell."_s)) << textOn(*laptopWindow, madeId).toStdString();
    EXPECT_TRUE(laptopWindow->store->get(CK::sceneRecovery(thaw)) == std::nullopt) << "the copy under the gone id stays no more";
    laptopWindow->screenshot(GetParam().chapterTab ? u"deleted-while-typing-chapter-tab"_s : u"deleted-while-typing-scene-tab"_s);
}

// An author typing on without a pause, key after key at the window's keyboard: each key goes
// where the keyboard is when it is pressed, and to the window itself when no widget has it.
class Typist
{
public:
    Typist(QWidget &window, std::chrono::milliseconds pace) : m_window(window)
    {
        m_keys.setInterval(pace);
        QObject::connect(&m_keys, &QTimer::timeout, [this] { press(); });
    }
    void start() { m_keys.start(); }
    void stop() { m_keys.stop(); }
    [[nodiscard]] const QString &typed() const { return m_typed; }
    [[nodiscard]] qsizetype count() const { return m_typed.size(); }

private:
    void press()
    {
        // Words that tell where a loss began: " w1 w2 w3 ..."
        if (m_word.isEmpty())
            m_word = u" w"_s + QString::number(++m_words);
        const QChar key = m_word.front();
        m_word.remove(0, 1);
        QWidget *focus = QApplication::focusWidget();
        QWidget *receiver = focus && focus->window() == &m_window ? focus : &m_window;
        QTest::keyClick(receiver, key.toLatin1());
        m_typed += key;
    }

    QWidget &m_window;
    QTimer m_keys;
    QString m_typed;
    QString m_word;
    int m_words = 0;
};

// How fast the author types on: a key after each of the rescue's calls to the server, so that
// it ends as soon as it has made the new scene; or keys within every call, so that words typed
// while it runs always wait.
struct TypingCase
{
    const char *name;
    bool chapterTab;
    std::chrono::milliseconds pace;
};

class DeletedWhileTypingOn : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DeletedWhileTypingOn, EveryKeyLandsInTheNewSceneAtTheCaret)
{
    makeDevices();
    if (GetParam().chapterTab)
        ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    else
        ASSERT_NE(laptopWindow->open(thaw), nullptr);
    // The delete reaches the laptop through its update stream as it happens, after the stream's
    // first look at what changed before it was taken.
    ASSERT_TRUE(spinUntil([&] {
        const LiveReloadNotifier &live = liveReloadProvider.notifier(laptopWindow->container);
        return live.connection().live() && live.updatesInFlight() == 0;
    }));
    laptopWindow->typeAtEnd(thaw, u" The ice cracked at noon."_s);
    ASSERT_TRUE(laptopWindow->editor()->state().isDirty(thaw));

    // The author types on from before the delete reaches the laptop until well after its words
    // went to the new scene.
    Typist typist(*laptopWindow->window, GetParam().pace);
    typist.start();
    finish(desk->client->projects.deleteScene(thaw));
    const QString recovered = u"Thaw (recovered)"_s;
    ASSERT_TRUE(spinUntil([&] { return toldLaptop(u"kept in the new scene “Thaw (recovered)”"_s); }))
        << "the words were never kept; typed: " << typist.typed().toStdString();
    const Uuid madeId = serverScenes().at(recovered);
    const QString tabId = GetParam().chapterTab ? laptopWindow->tabId
                                                : WorkspaceTab(WorkspaceTabKind::scene, madeId.toString(), recovered).id();
    const auto typingThere = [&] {
        DocumentEditor *editor = laptopWindow->editorOf(tabId);
        const QWidget *focus = QApplication::focusWidget();
        richtext::RichEditor *shown = editor && editor->state().isLoaded(madeId) ? editor->sceneEditor(madeId) : nullptr;
        return shown && focus && shown->isAncestorOf(focus);
    };
    ASSERT_TRUE(spinUntil(typingThere)) << "the keyboard was left nowhere; typed: " << typist.typed().toStdString()
                                        << "\nshown: " << laptopWindow->text(madeId).toStdString();
    const qsizetype before = typist.count();
    ASSERT_TRUE(spinUntil([&] { return typist.count() >= before + 40; }));
    typist.stop();
    laptopWindow->tabId = tabId;

    const QString all = u"The river froze. The ice cracked at noon."_s + typist.typed();
    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, madeId) == all + u'\n'; }))
        << "shown: " << textOn(*laptopWindow, madeId).toStdString() << "\ntyped: " << all.toStdString();
    EXPECT_TRUE(typingThere()) << "the keyboard left the new scene";
    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(serverText(madeId), deltaOf(all));
    EXPECT_EQ(laptopWindow->dialog(), nullptr);
    EXPECT_FALSE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }))
        << "the new scene's own saves raised a question:\n" << toldOnLaptop();
    EXPECT_EQ(serverScenes().count(recovered), 1u);
    if (GetParam().chapterTab)
        EXPECT_EQ(textOn(*laptopWindow, geese), u"Geese flew north.\n"_s);
    EXPECT_TRUE(laptopWindow->store->get(CK::sceneRecovery(thaw)) == std::nullopt) << "the copy under the gone id stays no more";
    // Today counts each word once: the desk's six, and the laptop's beyond the three it read.
    qint64 today = 0;
    for (const protocol::AuthorWordGoal &day : finish(desk->client->projects.getWordGoalHistory(desk->profile.id)))
        today += day.currentWordCount.value_or(0);
    EXPECT_EQ(today, 6 + laptopWindow->editor()->state().wordCount(madeId) - 3);
}

INSTANTIATE_TEST_SUITE_P(Tabs, DeletedWhileTyping,
                         ::testing::Values(TabCase{"SceneTab", false}, TabCase{"ChapterTab", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A scene tab with nothing unsaved when the desk deletes its scene: words the laptop saved
// moments before went with a delete made by a device that never read them, and are kept as
// unsaved ones are; a tab that only read the scene keeps no copy and says what happened.
struct SavedCase
{
    const char *name;
    QString typed;   // saved on the laptop just before the delete; none: only read
};

class DeletedAfterItsSave : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(DeletedAfterItsSave, TheLastSavedWordsAreKeptOrTheTabSaysTheSceneWasDeletedElsewhere)
{
    makeDevices();
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    const QString &typed = GetParam().typed;
    if (!typed.isEmpty()) {
        laptopWindow->typeAtEnd(thaw, typed);
        ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
        ASSERT_TRUE(serverText(thaw).value_or(QString()).contains(typed)) << "the laptop's save never landed";
    }
    ASSERT_FALSE(laptopWindow->editor()->state().isDirty(thaw));

    finish(desk->client->projects.deleteScene(thaw));
    const QString recovered = u"Thaw (recovered)"_s;
    if (typed.isEmpty()) {
        const QString told = u"“Thaw” was deleted on another device."_s;
        ASSERT_TRUE(spinUntil([&] {
            const auto *message = laptopWindow->window->findChild<TabContentMessage *>();
            return message && message->isVisible() && message->text() == told;
        })) << "the tab never said the scene was deleted elsewhere";
        EXPECT_EQ(laptopWindow->notice(), told);
        EXPECT_EQ(laptopWindow->editor(), nullptr) << "the editor and its saved status stayed on a scene that is gone";
        EXPECT_FALSE(serverScenes().contains(recovered)) << "a copy of words the desk had read";
        laptopWindow->screenshot(u"deleted-elsewhere-clean-scene-tab"_s);
        return;
    }
    ASSERT_TRUE(spinUntil([&] {
        const auto scenes = serverScenes();
        const auto made = scenes.find(recovered);
        return made != scenes.end() && serverText(made->second).value_or(QString()).contains(typed);
    })) << "the words saved here went with the scene: " << toldOnLaptop();
    EXPECT_TRUE(serverText(serverScenes().at(recovered)).value_or(QString()).contains(u"The river froze."_s + typed));
    // Today counts each kept word once: the desk's six, and the laptop's five saved before the
    // delete, not again as the new scene's.
    qint64 today = 0;
    for (const protocol::AuthorWordGoal &day : finish(desk->client->projects.getWordGoalHistory(desk->profile.id)))
        today += day.currentWordCount.value_or(0);
    EXPECT_EQ(today, 6 + 5);
    const QString told = u"“Thaw” was deleted on another device. Your words in it are kept in the new scene "
                         "“Thaw (recovered)” in “Snow”."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == told; })) << laptopWindow->notice().toStdString();
    const Uuid madeId = serverScenes().at(recovered);
    const QString movedTo = WorkspaceTab(WorkspaceTabKind::scene, madeId.toString(), recovered).id();
    ASSERT_TRUE(spinUntil([&] {
        const DocumentEditor *editor = laptopWindow->editorOf(movedTo);
        return editor && editor->state().isLoaded(madeId);
    })) << "the tab stayed on the gone scene";
    laptopWindow->screenshot(u"deleted-elsewhere-after-own-save"_s);
}

// A chapter tab whose chapter the desk deletes says so by name, as a scene tab does; words typed
// there and not yet saved are kept in a new scene, which the tab names.
struct ChapterGoneCase
{
    const char *name;
    QString typed;   // unsaved in the chapter tab when the desk deletes the chapter; none: only read
};

class ChapterDeletedElsewhere : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<ChapterGoneCase>
{
protected:
    // Every scene of the project on the server, by title, with its text.
    std::map<QString, QString> projectTexts()
    {
        std::map<QString, QString> texts;
        const std::optional<Project> tree = finish(desk->client->projects.getAuthorCurrentProject(desk->profile.id));
        for (const Book &book : listOf(tree->books))
            for (const Draft &draft : listOf(book.drafts))
                for (const Chapter &chapter : listOf(draft.chapters))
                    for (const Scene &scene : listOf(chapter.scenes))
                        texts.emplace(scene.title, serverText(scene.id).value_or(QString()));
        return texts;
    }
};

TEST_P(ChapterDeletedElsewhere, TheTabSaysItByNameAndKeepsTheUnsavedWords)
{
    makeDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    ASSERT_TRUE(spinUntil([&] {
        const LiveReloadNotifier &live = liveReloadProvider.notifier(laptopWindow->container);
        return live.connection().live() && live.updatesInFlight() == 0;
    }));
    const auto shownToday = [&] {
        const AsyncValue<std::optional<protocol::AuthorWordGoal>> today = laptopWindow->container.read(authorDailyWordGoalProvider);
        return today.hasData() && today.value() ? today.value()->currentWordCount.value_or(0) : -1;
    };
    ASSERT_TRUE(spinUntil([&] { return shownToday() == 6; })) << "the laptop shows " << shownToday();
    const QString &typed = GetParam().typed;
    if (!typed.isEmpty()) {
        laptopWindow->typeAtEnd(thaw, typed);
        ASSERT_TRUE(laptopWindow->editor()->state().isDirty(thaw));
    }

    finish(desk->client->projects.deleteChapter(chapterId));
    const QString told = typed.isEmpty() ? u"“Snow” was deleted on another device."_s
                                         : u"“Thaw” was deleted on another device. Your words in it are kept in the new scene "
                                           "“Thaw (recovered)” in “Recovered scenes”."_s;
    const auto message = [&] {
        const auto *shown = laptopWindow->window->findChild<TabContentMessage *>();
        return shown && shown->isVisible() ? shown->text() : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return message() == told; }))
        << "the tab says: " << message().toStdString() << "\n" << toldOnLaptop();
    EXPECT_EQ(laptopWindow->editor(), nullptr);
    EXPECT_TRUE(toldLaptop(told)) << toldOnLaptop();
    const std::map<QString, QString> texts = projectTexts();
    if (typed.isEmpty()) {
        EXPECT_TRUE(texts.empty()) << "a copy of words the desk had read";
    } else {
        ASSERT_TRUE(texts.contains(u"Thaw (recovered)"_s)) << toldOnLaptop();
        EXPECT_EQ(texts.at(u"Thaw (recovered)"_s), deltaOf(u"The river froze."_s + typed));
        // Today counts the kept words once, the desk's six and the laptop's five, and the
        // laptop shows the server's figure, not the one it read before its words were kept.
        const std::optional<protocol::AuthorWordGoal> day = finish(desk->client->projects.getTodaysWordGoal(desk->profile.id));
        ASSERT_TRUE(day);
        EXPECT_EQ(day->currentWordCount, 6 + 5);
        EXPECT_TRUE(spinUntil([&] { return shownToday() == 6 + 5; })) << "the laptop shows " << shownToday();
    }
    laptopWindow->screenshot(u"chapter-deleted-elsewhere-"_s + QString::fromLatin1(GetParam().name).toLower());
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChapterDeletedElsewhere,
                         ::testing::Values(ChapterGoneCase{"OnlyRead", QString()},
                                           ChapterGoneCase{"WithUnsavedWords", u" The ice cracked at noon."_s}),
                         [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Tabs, DeletedAfterItsSave,
                         ::testing::Values(SavedCase{"SavedMomentsBefore", u" The ice cracked at noon."_s},
                                           SavedCase{"OnlyRead", QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Tabs, DeletedWhileTypingOn,
                         ::testing::Values(TypingCase{"SceneTabSteadily", false, std::chrono::milliseconds(60)},
                                           TypingCase{"SceneTabFast", false, std::chrono::milliseconds(4)},
                                           TypingCase{"ChapterTabSteadily", true, std::chrono::milliseconds(60)},
                                           TypingCase{"ChapterTabFast", true, std::chrono::milliseconds(4)}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TwoDeviceOpenTabs, AChapterTabReadsAnewOnlyTheSceneChangedElsewhereAndReloadKeepsTheOthersWords)
{
    makeDevices();
    ASSERT_NE(deskWindow->open(thaw), nullptr);
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    laptopWindow->typeAtEnd(geese, u" Laptop geese."_s);

    // The desk saves the other scene: it reads anew beside the words typed into this one.
    deskWindow->typeAtEnd(thaw, u" Desk ice."_s);
    ASSERT_TRUE(finish(deskWindow->editor()->state().saveAll()));
    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river froze. Desk ice.\n"_s; }))
        << textOn(*laptopWindow, thaw).toStdString();
    EXPECT_EQ(textOn(*laptopWindow, geese), u"Geese flew north. Laptop geese.\n"_s);
    EXPECT_TRUE(laptopWindow->editor()->state().isDirty(geese));
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice() == u"Scene “Thaw” updated elsewhere — reloaded."_s; }))
        << laptopWindow->notice().toStdString();

    // Now both scenes hold the laptop's words and the desk saves one of them again: the notice
    // names it, and Reload reads that one alone; the laptop's words in it become a snapshot.
    laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
    deskWindow->typeAtEnd(thaw, u" Desk again."_s);
    ASSERT_TRUE(finish(deskWindow->editor()->state().saveAll()));
    ASSERT_TRUE(spinUntil([&] {
        return laptopWindow->notice()
               == u"Scene “Thaw” was updated on the server. Reload to discard your unsaved changes and see the latest?"_s;
    })) << laptopWindow->notice().toStdString();
    laptopWindow->screenshot(u"chapter-tab-reload-01-asked"_s);
    QPushButton *reload = laptopWindow->shownNotices().back()->reloadButton();
    ASSERT_TRUE(reload->isVisible());
    QTest::mouseClick(reload, Qt::LeftButton);

    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river froze. Desk ice. Desk again.\n"_s; }))
        << textOn(*laptopWindow, thaw).toStdString();
    EXPECT_EQ(textOn(*laptopWindow, geese), u"Geese flew north. Laptop geese.\n"_s);
    EXPECT_TRUE(snapshotTexts(thaw).contains(deltaOf(u"The river froze. Desk ice. Laptop thaw."_s))) << snapshotTexts(thaw).join(u" | ").toStdString();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(u"snapshot “My version”"_s); }))
        << laptopWindow->notice().toStdString();
    laptopWindow->screenshot(u"chapter-tab-reload-02-only-that-scene"_s);

    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(serverText(geese), deltaOf(u"Geese flew north. Laptop geese."_s));
    EXPECT_EQ(serverText(thaw), deltaOf(u"The river froze. Desk ice. Desk again."_s));
}

// Where the laptop's author types when the desk's save of Thaw asks about their unsaved words in it.
struct TypingOnCase
{
    const char *name;
    bool chapterTab;   // in the chapter's tab the author writes on in Geese; in Thaw's own tab, in Thaw
};

class KeysAfterReload : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<TypingOnCase> {};

// Clicking Reload gave the notice's button the focus and took the caret away with it: every key
// the author typed on after the click went nowhere.
TEST_P(KeysAfterReload, GoOnIntoTheTextTheAuthorWasWriting)
{
    const TypingOnCase &row = GetParam();
    makeDevices();
    ASSERT_NE(row.chapterTab ? laptopWindow->openChapter(chapterId, {thaw, geese}) : laptopWindow->open(thaw), nullptr);
    laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
    const Uuid writingIn = row.chapterTab ? geese : thaw;
    if (row.chapterTab)
        laptopWindow->typeAtEnd(geese, u" Laptop geese."_s);
    const QString before = textOn(*laptopWindow, writingIn).trimmed();

    finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 5, 2, 26));
    QPushButton *reload = reloadOffered();
    ASSERT_NE(reload, nullptr) << laptopWindow->notice().toStdString();
    QTest::mouseClick(reload, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().contains(u"snapshot “My version”"_s); }))
        << laptopWindow->notice().toStdString();

    // The author types on without clicking anywhere: the keys go where the focus is.
    QWidget *focused = QApplication::focusWidget();
    ASSERT_EQ(focused, &laptopWindow->editor()->sceneEditor(writingIn)->rawEditor())
        << "the focus is on " << (focused ? focused->metaObject()->className() : "nothing");
    QTest::keyClicks(focused, u" Typed on."_s);
    laptopWindow->screenshot(u"keys-after-reload-"_s + QString::fromLatin1(row.name));
    const QString expected = (row.chapterTab ? before : u"The river froze. Desk ice."_s) + u" Typed on."_s;
    EXPECT_EQ(textOn(*laptopWindow, writingIn).trimmed(), expected);
    EXPECT_TRUE(laptopWindow->notice().contains(u"snapshot “My version”"_s)) << "a typed space answered the notice";
    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(serverText(writingIn), deltaOf(expected));
}

INSTANTIATE_TEST_SUITE_P(Tabs, KeysAfterReload,
                         ::testing::Values(TypingOnCase{"SceneTab", false}, TypingOnCase{"ChapterTab", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The author types on in the scene while Reload is still keeping their unsaved words as a
// snapshot: the scene took no key then, and every one typed before the server's text came was lost.
TEST_F(TwoDeviceOpenTabs, KeysTypedWhileReloadKeepsTheWordsStayInTheScene)
{
    makeDevices();
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
    finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 5, 2, 26));
    QPushButton *reload = reloadOffered();
    ASSERT_NE(reload, nullptr) << laptopWindow->notice().toStdString();
    QTest::mouseClick(reload, Qt::LeftButton);
    ASSERT_TRUE(laptopWindow->editor()->state().isHeld(thaw)) << "the snapshot was taken before the next key";
    QTest::keyClicks(QApplication::focusWidget(), u" Typed on."_s);

    const QString told = u"“Thaw” was not reloaded: it changed here meanwhile, and your words in it stay."_s;
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notices().contains(told); })) << laptopWindow->notices().join(u" | ").toStdString();
    laptopWindow->screenshot(u"keys-while-reload-keeps-the-words"_s);
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze. Laptop thaw. Typed on.\n"_s);
    EXPECT_TRUE(laptopWindow->editor()->state().isDirty(thaw)) << "the words typed on wait to be saved";
    EXPECT_TRUE(snapshotTexts(thaw).contains(deltaOf(u"The river froze. Laptop thaw."_s))) << snapshotTexts(thaw).join(u" | ").toStdString();
}

// "Last Saved" of a chapter's scene is its last save anywhere: it stayed at this device's own
// last save, or empty, while the other device's saves were shown.
TEST_F(TwoDeviceOpenTabs, AChapterTabsLastSavedFollowsTheOtherDevicesSave)
{
    makeDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    laptopWindow->typeAtEnd(thaw, QString());   // the caret in it: the status line speaks of it
    finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river ran."_s), 3, 0, 14));
    const std::optional<QString> stamp = finish(desk->client->projects.getSceneLastUpdated(thaw));
    ASSERT_TRUE(stamp);
    const QString expected = u"Last Saved: "_s + DocumentEditorState::formatDateTime(Timestamp::parse(*stamp));
    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river ran.\n"_s; }));
    const auto lastSaved = [&] { return laptopWindow->editor()->statusBar()->findChild<QLabel *>(u"lastSaved"_s)->text(); };
    EXPECT_TRUE(spinUntil([&] { return lastSaved() == expected; })) << lastSaved().toStdString() << " not " << expected.toStdString();
}

// Three clean tabs whose scenes the desk saves, heard live or in the catch-up after the laptop
// was away: only the current tab's notice showed.
class ThreeTabsUpdated : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<bool> {};

TEST_P(ThreeTabsUpdated, EachTellsItsOwnReload)
{
    const bool away = GetParam();
    const Uuid ice = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Ice"_s}))->id;
    finish(desk->client->projects.saveSceneContent(ice, deltaOf(u"Ice held."_s), 2, 2, 9));
    auto plug = std::make_shared<UpdateStreamPlug>();
    protocol::Client *laptopClient = laptop->client.get();
    makeDevices([plug, laptopClient](ProviderContainer &container) {
        container.overrideWithValue(liveStreamEndpointsProvider,
                                    laptopStreams(laptopClient, [plug, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                        return plug->open(*laptopClient, std::move(out), id);
                                    }));
    });
    for (const Uuid &scene : {thaw, geese, ice})
        ASSERT_NE(laptopWindow->open(scene), nullptr);
    ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));
    if (away) {
        plug->unplug();
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
    }

    finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river ran."_s), 3, 0, 14));
    finish(desk->client->projects.saveSceneContent(geese, deltaOf(u"Geese came back."_s), 3, 0, 16));
    finish(desk->client->projects.saveSceneContent(ice, deltaOf(u"Ice broke."_s), 2, 0, 10));
    if (away) {
        plug->unplugged = false;
        laptopWindow->connectivity->setOnline(true);
    }
    const QStringList expected{u"Scene “Thaw” updated elsewhere — reloaded."_s, u"Scene “Geese” updated elsewhere — reloaded."_s,
                               u"Scene “Ice” updated elsewhere — reloaded."_s};
    QSet<QString> seen;   // each shows for a few seconds: the first may have gone before the last comes
    const bool told = spinUntil([&] {
        for (const QString &text : laptopWindow->notices())
            seen.insert(text);
        if (laptopWindow->notices().size() == 3)
            laptopWindow->screenshot(away ? u"three-tabs-reloaded-after-away"_s : u"three-tabs-reloaded"_s);
        return std::ranges::all_of(expected, [&](const QString &text) { return seen.contains(text); });
    });
    EXPECT_TRUE(told) << QStringList(seen.begin(), seen.end()).join(u" | "_s).toStdString() << "\n" << toldOnLaptop();
    const std::vector<std::pair<Uuid, QString>> shown{
        {thaw, u"The river ran.\n"_s}, {geese, u"Geese came back.\n"_s}, {ice, u"Ice broke.\n"_s}};
    for (const auto &[scene, text] : shown) {
        DocumentEditor *editor = laptopWindow->editorOf(WorkspaceTab(WorkspaceTabKind::scene, scene.toString(), u"Thaw"_s).id());
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(spinUntil([&] { return editor->state().controllerFor(scene).document().toPlainText() == text; }))
            << editor->state().controllerFor(scene).document().toPlainText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Heard, ThreeTabsUpdated, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &row) { return row.param ? "AfterAway" : "Live"; });

// The laptop shows Thaw twice: in the chapter's tab, clean, and in its own tab, where the author
// types. The clean one read the desk's save anew and moved the scene's base with it, so the
// typed words were saved over the desk's unseen.
TEST_F(TwoDeviceOpenTabs, ASceneShownTwiceSavesItsUnsavedWordsOnlyAfterAskingAboutTheOtherDevices)
{
    makeDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    const QString chapterTab = laptopWindow->tabId;
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);

    finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 5, 2, 26));
    ASSERT_TRUE(spinUntil([&] {
        DocumentEditor *chapter = laptopWindow->editorOf(chapterTab);
        return chapter && chapter->state().controllerFor(thaw).document().toPlainText() == u"The river froze. Desk ice.\n"_s;
    })) << "the chapter's tab never showed the desk's save";

    laptopWindow->editor()->state().saveScene(thaw);
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; })) << "no question about the desk's text";
    EXPECT_EQ(serverText(thaw), deltaOf(u"The river froze. Desk ice."_s)) << "the desk's words were written over";
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze. Laptop thaw.\n"_s);
    laptopWindow->screenshot(u"scene-shown-twice-asks"_s);
}

// One device shows Thaw twice, in the chapter's tab and in its own. The author types in one,
// goes to the other and types on: each tab kept a document of its own, so each save carried only
// its own tab's words, and the later one wrote over the earlier with no question. The tab the
// author goes to now takes the newest text, with its unsaved words, before the first key.
struct TwoViewsCase
{
    const char *name;
    std::vector<bool> inChapterTab;   // where each group of words is typed, in turn
    std::vector<bool> savedAfter;     // Ctrl+S right after the group, the save left to run
};

class SceneInTwoTabs : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<TwoViewsCase> {};

TEST_P(SceneInTwoTabs, KeepsEveryWordTypedInEitherTab)
{
    makeDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    const QString chapterTab = laptopWindow->tabId;
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    const QString sceneTab = laptopWindow->tabId;
    QString typed = u"The river froze."_s;
    for (size_t turn = 0; turn < GetParam().inChapterTab.size(); ++turn) {
        laptopWindow->tabId = GetParam().inChapterTab[turn] ? chapterTab : sceneTab;
        laptopWindow->workspace->activate(laptopWindow->tabId);
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->editor()->sceneEditor(thaw)->isVisible(); }));
        const QString words = u" Word%1 here."_s.arg(turn + 1);
        laptopWindow->typeAtEnd(thaw, words);
        typed += words;
        EXPECT_EQ(laptopWindow->text(thaw), typed + u'\n') << "the tab typed into showed another text";
        if (GetParam().savedAfter[turn])
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    }
    for (const QString &tab : {chapterTab, sceneTab}) {
        DocumentEditorState &state = laptopWindow->editorOf(tab)->state();
        ASSERT_TRUE(finish(state.saveAll())) << (tab == chapterTab ? "the chapter's tab" : "the scene's tab") << " kept its words"
                                             << (state.hasConflict(thaw) ? ", refused over the other tab's save" : "");
    }
    EXPECT_EQ(serverText(thaw), deltaOf(typed)) << "words typed in one of the tabs were written over";
    EXPECT_EQ(laptopWindow->dialog(), nullptr) << "the device asked about its own words";
    EXPECT_FALSE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }))
        << "a tab was offered to discard words that were the device's own";
    laptopWindow->screenshot(u"scene-in-two-tabs-%1"_s.arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Turns, SceneInTwoTabs, ::testing::Values(
    TwoViewsCase{"ChapterThenSceneUnsaved", {true, false}, {false, false}},
    TwoViewsCase{"SceneThenChapterUnsaved", {false, true}, {false, false}},
    TwoViewsCase{"SavedBeforeTheSwitch", {true, false}, {true, false}},
    TwoViewsCase{"AlternatingWithSaves", {true, false, true, false, true}, {false, true, false, false, true}}),
    [](const ::testing::TestParamInfo<TwoViewsCase> &row) { return std::string(row.param.name); });

// How the laptop's author settles the desk's save over its unsaved words in one scene.
enum class Settled { reload, useServerVersion };

struct SettledCase
{
    const char *name;
    Settled how;
};

class ChapterTabAfterTheQuestion : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<SettledCase>
{
protected:
    // Whether the window's pixels over the scene's editor are those of a full paint of the window
    // now: what the author sees, not only what the editor holds.
    bool screenShowsLatest(const Uuid &sceneId) const
    {
        QWidget &window = *laptopWindow->window;
        richtext::RichEditor *scene = laptopWindow->editor()->sceneEditor(sceneId);
        const QRect area(scene->mapTo(&window, QPoint()), scene->size());
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage full = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown.copy(area) == full.copy(area);
    }
};

TEST_P(ChapterTabAfterTheQuestion, ShowsEachLaterSaveOfTheOtherDeviceOnScreen)
{
    makeDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
    if (GetParam().how == Settled::useServerVersion) {
        finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 5, 2, 26));
        laptopWindow->editor()->state().saveScene(thaw);   // refused: the desk saved since the laptop read it
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() != nullptr; })) << "no question about the desk's text";
        QTest::mouseClick(laptopWindow->dialog()->useServerButton(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river froze. Desk ice.\n"_s; }));
        laptopWindow->typeAtEnd(geese, u" Laptop geese."_s);
    } else {
        finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 5, 2, 26));
        QPushButton *reload = reloadOffered();
        ASSERT_NE(reload, nullptr) << laptopWindow->notice().toStdString();
        // The author goes on in the other scene, then answers.
        laptopWindow->typeAtEnd(geese, u" Laptop geese."_s);
        QTest::mouseClick(reload, Qt::LeftButton);
        ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river froze. Desk ice.\n"_s; }));
    }
    // The writing toolbar has slid in beside the tab: from here nothing moves but the texts, and
    // nothing repaints the scene but its own change.
    ASSERT_TRUE(spinUntil([&] {
        const QList<WidthBox *> boxes = laptopWindow->window->findChildren<WidthBox *>();
        return std::ranges::none_of(boxes, &WidthBox::isAnimating) && screenShowsLatest(thaw);
    }));

    // The desk saves on, each time a word on the same row: the laptop's screen shows every one.
    QString text = u"The river froze. Desk ice."_s;
    for (const QString &word : {u" Melt."_s, u" Flood."_s}) {
        text += word;
        finish(desk->client->projects.saveSceneContent(thaw, deltaOf(text), 5, 1, int(text.size())));
        ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == text + u'\n'; })) << textOn(*laptopWindow, thaw).toStdString();
        EXPECT_TRUE(spinUntil([&] { return screenShowsLatest(thaw); }))
            << "the screen still shows Thaw without" << word.toStdString();
    }
    laptopWindow->screenshot(u"chapter-tab-after-the-question-"_s + QString::fromLatin1(GetParam().name));
    EXPECT_EQ(textOn(*laptopWindow, geese), u"Geese flew north. Laptop geese.\n"_s);
    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(serverText(geese), deltaOf(u"Geese flew north. Laptop geese."_s));
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChapterTabAfterTheQuestion,
                         ::testing::Values(SettledCase{"Reload", Settled::reload},
                                           SettledCase{"UseServerVersion", Settled::useServerVersion}),
                         [](const auto &info) { return std::string(info.param.name); });

// A scene of the laptop's chapter tab left with its save waiting, while the author writes on in
// the next scene, which saves.
struct WaitingSaveCase
{
    const char *name;
    bool offline;   // the save waits in the queue; otherwise on the answer to "Sync Conflict"
    QString told;
};

class ChapterTabStatus : public TwoDeviceOpenTabs, public ::testing::WithParamInterface<WaitingSaveCase> {};

// The status line followed the focused scene alone: "All changes saved" over another scene's
// words that were not on the server.
TEST_P(ChapterTabStatus, NeverSaysSavedWhileAnotherScenesSaveWaits)
{
    const WaitingSaveCase &row = GetParam();
    makeDevices();
    ASSERT_NE(deskWindow->open(thaw), nullptr);
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese}), nullptr);
    DocumentEditorState &state = laptopWindow->editor()->state();
    if (row.offline) {
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
        laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
        state.saveFocusedSceneNow();
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->queue().count() == 1 && !state.isDirty(thaw); }));
        laptopWindow->typeAtEnd(geese, QString());   // the author goes on to the next scene
    } else {
        laptopWindow->typeAtEnd(thaw, u" Laptop thaw."_s);
        deskWindow->typeAtEnd(thaw, u" Desk ice."_s);
        ASSERT_TRUE(finish(deskWindow->editor()->state().saveAll()));
        ASSERT_TRUE(spinUntil([&] { return !laptopWindow->notice().isEmpty(); })) << "the laptop heard of the desk's save";
        laptopWindow->typeAtEnd(geese, u" Laptop geese."_s);
        state.flushDirtyScenes();   // as their autosaves would
        ASSERT_TRUE(spinUntil([&] { return laptopWindow->dialog() && !state.isDirty(geese) && !state.isSaving(geese); }));
    }
    ASSERT_EQ(state.focusedSceneId(), geese);
    const auto saveState = [&] { return laptopWindow->editor()->statusBar()->findChild<QLabel *>(u"saveState"_s)->text(); };
    ASSERT_TRUE(spinUntil([&] { return saveState() == row.told; })) << saveState().toStdString();
    laptopWindow->screenshot(u"chapter-tab-status-"_s + QString::fromLatin1(row.name));

    // Once the words are on the server, the line says so.
    if (row.offline)
        laptopWindow->connectivity->setOnline(true);
    else
        QTest::mouseClick(laptopWindow->dialog()->useServerButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return saveState() == u"All changes saved"_s; })) << saveState().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChapterTabStatus,
                         ::testing::Values(WaitingSaveCase{"WaitingOnAConflict", false, u"Not saved — conflict to resolve"_s},
                                           WaitingSaveCase{"Queued", true, u"Saved on this device, not yet synced"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

// The laptop's update stream on a slow line: its open reaches the server only once released.
struct HeldUpdateStream
{
    protocol::Stream<ProjectEntityUpdate> open(protocol::Stream<QString> out, const Uuid &projectId)
    {
        pending = [this, out, projectId] {
            const protocol::Stream<ProjectEntityUpdate> served = client->projectUpdates.connect(out, projectId);
            served.whenLive([line = line] { line.markLive(); });
            served.listen(
                nullptr, [line = line](const ProjectEntityUpdate &update) { line.add(update); },
                [line = line](const std::exception_ptr &error) { line.fail(error); }, [line = line] { line.close(); });
        };
        return line.stream();
    }
    void release() { std::exchange(pending, {})(); }

    protocol::Client *client = nullptr;
    protocol::StreamController<ProjectEntityUpdate> line;
    std::function<void()> pending;
};

TEST_F(TwoDeviceOpenTabs, WhatChangedBeforeTheServerTookTheFirstStreamIsReadAnew)
{
    auto held = std::make_shared<HeldUpdateStream>();
    held->client = laptop->client.get();
    makeDevices([held](ProviderContainer &container) {
        container.overrideWithValue(liveStreamEndpointsProvider,
                                    laptopStreams(held->client, [held](protocol::Stream<QString> out, protocol::Uuid id) {
                                        return held->open(std::move(out), id);
                                    }));
    });
    ASSERT_NE(deskWindow->open(thaw), nullptr);
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    ASSERT_TRUE(held->pending) << "the laptop asked for its update stream";

    // The desk saves between the laptop's read and the server taking the laptop's stream: the
    // stream never carries that save.
    deskWindow->typeAtEnd(thaw, u" The ice broke."_s);
    ASSERT_TRUE(finish(deskWindow->editor()->state().saveAll()));
    laptopWindow->screenshot(u"first-stream-catch-up-01-held"_s);
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze.\n"_s);

    held->release();
    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"The river froze. The ice broke.\n"_s; }))
        << textOn(*laptopWindow, thaw).toStdString();
    EXPECT_FALSE(laptopWindow->editor()->state().isDirty(thaw));
    EXPECT_FALSE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }));
    laptopWindow->screenshot(u"first-stream-catch-up-02-read-anew"_s);

    // The laptop's next words are typed over the desk's: no question about a text never shown.
    laptopWindow->typeAtEnd(thaw, u" Laptop rain."_s);
    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(laptopWindow->dialog(), nullptr);
    EXPECT_EQ(serverText(thaw), deltaOf(u"The river froze. The ice broke. Laptop rain."_s));
}

TEST_F(TwoDeviceOpenTabs, ACleanTabShowsWhatChangedWhileTheDeviceWasAwayAsSoonAsItIsBack)
{
    auto plug = std::make_shared<UpdateStreamPlug>();
    protocol::Client *laptopClient = laptop->client.get();
    makeDevices([plug, laptopClient](ProviderContainer &container) {
        container.overrideWithValue(liveStreamEndpointsProvider,
                                    laptopStreams(laptopClient, [plug, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                        return plug->open(*laptopClient, std::move(out), id);
                                    }));
    });
    ASSERT_NE(deskWindow->open(thaw), nullptr);
    ASSERT_NE(laptopWindow->open(thaw), nullptr);
    ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));

    // The laptop's author left the caret after "river".
    laptopWindow->typeAtStart(thaw, QString());
    for (int step = 0; step < 9; ++step)
        QTest::keyClick(&laptopWindow->editor()->sceneEditor(thaw)->rawEditor(), Qt::Key_Right);
    ASSERT_EQ(laptopWindow->beforeCaret(thaw), u"The river"_s);

    plug->unplug();
    laptopWindow->connectivity->setOnline(false);
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
    deskWindow->typeAtStart(thaw, u"Spring came early. "_s);
    ASSERT_TRUE(finish(deskWindow->editor()->state().saveAll()));
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze.\n"_s) << "away, the laptop heard nothing";

    plug->unplugged = false;
    laptopWindow->connectivity->setOnline(true);
    ASSERT_TRUE(spinUntil([&] { return textOn(*laptopWindow, thaw) == u"Spring came early. The river froze.\n"_s; }))
        << textOn(*laptopWindow, thaw).toStdString();
    EXPECT_TRUE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return !event.conflict; }));
    EXPECT_FALSE(std::ranges::any_of(laptopSeen, [](const LiveReloadEvent &event) { return event.conflict; }));
    // The words read anew came before the caret: it moved on with the text it stood in.
    EXPECT_EQ(laptopWindow->beforeCaret(thaw), u"Spring came early. The river"_s);
    laptopWindow->screenshot(u"reconnect-catch-up-clean-tab"_s);

    // The next words are typed over what the desk saved: no question about a text never shown.
    laptopWindow->typeAtEnd(thaw, u" Laptop rain."_s);
    ASSERT_TRUE(finish(laptopWindow->editor()->state().saveAll()));
    EXPECT_EQ(laptopWindow->dialog(), nullptr);
    EXPECT_EQ(serverText(thaw), deltaOf(u"Spring came early. The river froze. Laptop rain."_s));
}

// The laptop away and back: its update stream carries nothing while the desk changes what
// `away` changes and saves `words` into `sync`, a clean scene open on the laptop; once the
// laptop shows them, the catch-up after the reconnect has made its decisions.
class AwayAndBack : public TwoDeviceOpenTabs
{
protected:
    void makePluggedDevices()
    {
        protocol::Client *laptopClient = laptop->client.get();
        makeDevices([plug = plug, laptopClient](ProviderContainer &container) {
            container.overrideWithValue(liveStreamEndpointsProvider,
                                        laptopStreams(laptopClient, [plug, laptopClient](protocol::Stream<QString> out, protocol::Uuid id) {
                                            return plug->open(*laptopClient, std::move(out), id);
                                        }));
        });
    }
    void awayAndBack(const std::function<void()> &away, const Uuid &sync, const QString &words)
    {
        ASSERT_TRUE(spinUntil([&] { return liveReloadProvider.notifier(laptopWindow->container).connection().subscribed(); }));
        plug->unplug();
        laptopWindow->connectivity->setOnline(false);
        ASSERT_TRUE(spinUntil([&] { return !readIsOnline(laptopWindow->container); }));
        away();
        finish(desk->client->projects.saveSceneContent(sync, deltaOf(words), 3, 3, int(words.size())));
        plug->unplugged = false;
        laptopWindow->connectivity->setOnline(true);
        ASSERT_TRUE(spinUntil([&] {
            return shows(sync, words) && liveReloadProvider.notifier(laptopWindow->container).updatesInFlight() == 0;
        })) << "the laptop never caught up: " << toldOnLaptop();
    }
    // Whether an open tab on the laptop shows the scene's text as `words`.
    bool shows(const Uuid &sceneId, const QString &words) const
    {
        for (const QString &tabId : laptopWindow->container.read(workspaceTabRegistryProvider)->openTabs())
            if (DocumentEditor *editor = laptopWindow->editorOf(tabId); editor && editor->state().isLoaded(sceneId)
                && editor->state().controllerFor(sceneId).document().toPlainText() == words + u'\n')
                return true;
        return false;
    }
    std::vector<LiveReloadEvent> questionsTo(const QString &tabId) const
    {
        std::vector<LiveReloadEvent> asked;
        std::ranges::copy_if(laptopSeen, std::back_inserter(asked),
                             [&](const LiveReloadEvent &event) { return event.tabId == tabId && event.conflict; });
        return asked;
    }

    std::shared_ptr<UpdateStreamPlug> plug = std::make_shared<UpdateStreamPlug>();
};

// An editor whose edits are not all saved yet, as a planning tab is while its author works.
struct EditsNotSaved final : WorkspaceDirtyAware
{
    [[nodiscard]] bool hasUnsavedChanges() const override { return true; }
    void flushPendingSaves() override {}
};

template<typename Record>
Record itemOf(const RecordList<Record> &list, const Uuid &id)
{
    const auto found = std::ranges::find(list, id, &Record::id);
    EXPECT_NE(found, list.end());
    return found != list.end() ? *found : Record{};
}

// One kind of planning item: made and renamed on the desk, and its list read on the laptop as
// its tab read it.
struct PlanningKindCase
{
    const char *name;
    WorkspaceTabKind kind;
    Uuid (*make)(protocol::Client &, const Uuid &projectId);
    void (*rename)(protocol::Client &, const Uuid &projectId, const Uuid &id);
    void (*read)(ProviderContainer &, const Uuid &projectId);
};

const PlanningKindCase kPlanningKinds[] = {
    {"Timeline", WorkspaceTabKind::timeline,
     [](protocol::Client &c, const Uuid &p) { return finish(c.timeline.createTimeline(Timeline{.projectId = p, .name = u"Seasons"_s})).id; },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         Timeline item = itemOf(finish(c.timeline.getTimelinesForProject(p)), id);
         item.name = u"Seasons of the river"_s;
         finish(c.timeline.updateTimeline(item));
     },
     [](ProviderContainer &container, const Uuid &p) { finish(futureOf(container, timelinesProvider(p))); }},
    {"MindMap", WorkspaceTabKind::mindMap,
     [](protocol::Client &c, const Uuid &p) { return finish(c.mindMap.createMindMap(MindMap{.projectId = p, .name = u"Who is who"_s})).id; },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         MindMap item = itemOf(finish(c.mindMap.getMindMapsForProject(p)), id);
         item.name = u"Who knows whom"_s;
         finish(c.mindMap.updateMindMap(item));
     },
     [](ProviderContainer &container, const Uuid &p) { finish(futureOf(container, mindMapsProvider(std::optional(p)))); }},
    {"ResearchBoard", WorkspaceTabKind::researchBoard,
     [](protocol::Client &c, const Uuid &p) {
         return finish(c.researchBoard.createResearchBoard(ResearchBoard{.projectId = p, .name = u"Clues"_s})).id;
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         ResearchBoard item = itemOf(finish(c.researchBoard.getResearchBoardsForProject(p)), id);
         item.name = u"Clues and maps"_s;
         finish(c.researchBoard.updateResearchBoard(item));
     },
     [](ProviderContainer &container, const Uuid &p) { finish(futureOf(container, researchBoardsProvider(std::optional(p)))); }},
    {"Note", WorkspaceTabKind::note,
     [](protocol::Client &c, const Uuid &p) { return finish(c.note.createNote(Note{.projectId = p, .name = u"Ice"_s})).id; },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         Note item = itemOf(finish(c.note.getNotesForProject(p)), id);
         item.name = u"Ice in March"_s;
         finish(c.note.updateNote(item));
     },
     [](ProviderContainer &container, const Uuid &p) { finish(futureOf(container, notesProvider(std::optional(p)))); }},
    {"WorldNode", WorkspaceTabKind::worldNode,
     [](protocol::Client &c, const Uuid &p) {
         return finish(c.world.createNode(WorldNode{.projectId = p, .name = u"Mara"_s, .type = WorldNodeType::character})).id;
     },
     [](protocol::Client &c, const Uuid &p, const Uuid &id) {
         WorldNode item = itemOf(finish(c.world.getAllNodes(p)), id);
         item.name = u"Mara the ferrywoman"_s;
         finish(c.world.updateNode(item));
     },
     [](ProviderContainer &container, const Uuid &p) { finish(futureOf(container, worldNodesProvider(p))); }},
};

class PlanningTabAwayAndBack : public AwayAndBack, public ::testing::WithParamInterface<PlanningKindCase> {};

TEST_P(PlanningTabAwayAndBack, WithEditsNotSavedIsAskedOnlyWhenTheOtherDeviceChangedTheItem)
{
    const PlanningKindCase &kind = GetParam();
    const Uuid itemId = kind.make(*desk->client, projectId);
    makePluggedDevices();
    ASSERT_NE(laptopWindow->open(geese), nullptr);
    kind.read(laptopWindow->container, projectId);
    const QString tabId = WorkspaceTab(kind.kind, itemId.toString(), QString::fromLatin1(kind.name)).id();
    const std::shared_ptr<WorkspaceTabRegistry> tabs = laptopWindow->container.read(workspaceTabRegistryProvider);
    EditsNotSaved edits;
    tabs->openTab(tabId);
    tabs->registerDirtyAware(tabId, &edits);

    // Away while nothing changes on the server but a scene: the item's tab is not asked.
    awayAndBack([] {}, geese, u"Geese flew north, then west."_s);
    EXPECT_TRUE(questionsTo(tabId).empty()) << toldOnLaptop();

    // Away while the desk renames the item: the change is not hidden.
    awayAndBack([&] { kind.rename(*desk->client, projectId, itemId); }, geese, u"Geese flew north, then east."_s);
    ASSERT_TRUE(spinUntil([&] { return !questionsTo(tabId).empty(); })) << toldOnLaptop();
    EXPECT_EQ(questionsTo(tabId).front().label, liveReloadLabelFor(workspaceTabKindName(kind.kind)));
    tabs->unregisterDirtyAware(tabId, &edits);
}

// A planning tab whose author saves on while the catch-up reads: asked whether it has edits, it
// has, and its save ends before the server's record comes back. That save is the device's own.
struct SavedWhileAsked final : WorkspaceDirtyAware
{
    [[nodiscard]] bool hasUnsavedChanges() const override
    {
        if (dirty && !saving) {
            saving = true;
            QTimer::singleShot(0, [this] {
                liveReloadProvider.notifier(*container).markSelfSaved(id);
                dirty = false;
            });
        }
        return dirty;
    }
    void flushPendingSaves() override {}

    ProviderContainer *container = nullptr;
    Uuid id;
    mutable bool dirty = true;
    mutable bool saving = false;
};

TEST_P(PlanningTabAwayAndBack, SavedHereWhileTheCatchUpReadsIsNeitherRebuiltNorAsked)
{
    const PlanningKindCase &kind = GetParam();
    const Uuid itemId = kind.make(*desk->client, projectId);
    makePluggedDevices();
    ASSERT_NE(laptopWindow->open(geese), nullptr);
    kind.read(laptopWindow->container, projectId);
    const QString tabId = WorkspaceTab(kind.kind, itemId.toString(), QString::fromLatin1(kind.name)).id();
    const std::shared_ptr<WorkspaceTabRegistry> tabs = laptopWindow->container.read(workspaceTabRegistryProvider);
    SavedWhileAsked edits;
    edits.container = &laptopWindow->container;
    edits.id = itemId;
    tabs->openTab(tabId);
    tabs->registerDirtyAware(tabId, &edits);

    // The laptop's own save reached the server while its stream was down; the tab learns it is
    // saved only once the catch-up has asked it.
    awayAndBack([&] { kind.rename(*laptop->client, projectId, itemId); }, geese, u"Geese flew north, then west."_s);
    ASSERT_TRUE(spinUntil([&] { return !edits.dirty && liveReloadProvider.notifier(laptopWindow->container).updatesInFlight() == 0; }));
    EXPECT_EQ(laptopWindow->container.read(tabReloadNonceProvider).value(tabId), 0) << "rebuilt under the author: " << toldOnLaptop();
    EXPECT_TRUE(questionsTo(tabId).empty()) << toldOnLaptop();
    tabs->unregisterDirtyAware(tabId, &edits);
}

INSTANTIATE_TEST_SUITE_P(Tabs, PlanningTabAwayAndBack, ::testing::ValuesIn(kPlanningKinds),
                         [](const ::testing::TestParamInfo<PlanningKindCase> &info) { return std::string(info.param.name); });

TEST_F(AwayAndBack, AChapterTabWithWordsIsNotAskedAboutASceneDeletedElsewhereButIsAboutItsOwnScene)
{
    const Uuid crows = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Crows"_s}))->id;
    makePluggedDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese, crows}), nullptr);
    const QString chapterTab = laptopWindow->tabId;
    laptopWindow->typeAtEnd(thaw, u" Laptop ice."_s);
    ASSERT_TRUE(laptopWindow->editor()->state().isDirty(thaw));

    // Away while the desk deletes another scene of the chapter: it goes from the tab, and the
    // laptop's words stay without a question.
    awayAndBack([&] { finish(desk->client->projects.deleteScene(geese)); }, crows, u"Crows came back."_s);
    EXPECT_TRUE(questionsTo(chapterTab).empty()) << toldOnLaptop();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->editor() && !laptopWindow->editor()->sceneEditor(geese); }))
        << "the chapter tab kept the scene deleted elsewhere";
    EXPECT_FALSE(laptopWindow->notice().contains(u"Reload"_s)) << laptopWindow->notice().toStdString();
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze. Laptop ice.\n"_s);
    EXPECT_TRUE(laptopWindow->editor()->state().isDirty(thaw));
    laptopWindow->screenshot(u"reconnect-catch-up-chapter-after-delete"_s);

    // Away while the desk saves the scene the laptop has words in: that is asked, and the
    // laptop's words stay until the author answers.
    awayAndBack([&] { finish(desk->client->projects.saveSceneContent(thaw, deltaOf(u"The river froze. Desk ice."_s), 3, 3, 26)); },
                crows, u"Crows came back twice."_s);
    ASSERT_TRUE(spinUntil([&] {
        const std::vector<LiveReloadEvent> asked = questionsTo(chapterTab);
        return !asked.empty() && asked.front().sceneId == thaw;
    })) << toldOnLaptop();
    EXPECT_TRUE(laptopWindow->notices().contains(
        u"Scene “Thaw” was updated on the server. Reload to discard your unsaved changes and see the latest?"_s))
        << "the other scene's reload took the question: " << laptopWindow->notices().join(u" | "_s).toStdString();
    EXPECT_EQ(textOn(*laptopWindow, thaw), u"The river froze. Laptop ice.\n"_s) << "asked, not replaced";
    laptopWindow->screenshot(u"reconnect-catch-up-chapter-own-scene-changed"_s);
}

TEST_F(AwayAndBack, TheSceneWithTheChapterTabsWordsDeletedWhileAwayKeepsThemInANewSceneWithoutAQuestion)
{
    const Uuid crows = finish(desk->client->projects.createScene(NewSceneRequest{.chapterId = chapterId, .name = u"Crows"_s}))->id;
    makePluggedDevices();
    ASSERT_NE(laptopWindow->openChapter(chapterId, {thaw, geese, crows}), nullptr);
    const QString chapterTab = laptopWindow->tabId;
    laptopWindow->typeAtEnd(thaw, u" Laptop ice."_s);
    ASSERT_TRUE(laptopWindow->editor()->state().isDirty(thaw));

    awayAndBack([&] { finish(desk->client->projects.deleteScene(thaw)); }, crows, u"Crows came back."_s);
    const QString recovered = u"Thaw (recovered)"_s;
    ASSERT_TRUE(spinUntil([&] {
        const auto scenes = serverScenes();
        const auto made = scenes.find(recovered);
        return made != scenes.end() && serverText(made->second).value_or(QString()).contains(u"Laptop ice."_s);
    })) << "the words never reached a scene: " << toldOnLaptop();
    EXPECT_TRUE(questionsTo(chapterTab).empty()) << toldOnLaptop();
    ASSERT_TRUE(spinUntil([&] { return laptopWindow->notice().startsWith(u"“Thaw” was deleted on another device."_s); }))
        << laptopWindow->notice().toStdString();
    laptopWindow->screenshot(u"reconnect-catch-up-chapter-scene-with-words-deleted"_s);
}

} // namespace
} // namespace brevadine::app::testing
