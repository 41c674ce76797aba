// tests/manuscript/undo_across_scans_test.cpp: the author's undo and redo through the scene editor's
// keys, with the world-node scan and the spell check running in between, against the local server:
// the program's own marks are no steps, so undo takes back what was typed and redo survives them.
#include "app/components/manuscript/document_editor.h"
#include "app/state/app_context.h"
#include "app/state/world_state.h"
#include "richtext/document/app_attributes.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"
#include "tests/support/case_row_printer.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using testing_support::PrintTo;   // case rows print as their names

enum class Act { Type, Undo, Redo, Scan, Spell, Pause };

struct Step
{
    Act act;
    QString text;   // for Type
};

Step type(const QString &text) { return {Act::Type, text}; }
const Step undo{Act::Undo, {}};
const Step redo{Act::Redo, {}};
const Step scan{Act::Scan, {}};     // the quiet time passes: the scene's mentions are marked anew
const Step spell{Act::Spell, {}};   // the spell check's wait passes and its answer comes
const Step pause{Act::Pause, {}};   // long enough that the next keys make a step of their own

struct UndoCase
{
    const char *name;
    std::vector<Step> steps;
    QString expected;   // the scene's text afterwards, without its final line break
};

class UndoAcrossScans : public ChapterOnServer, public ::testing::WithParamInterface<UndoCase>
{
protected:
    UndoAcrossScans()
    {
        const Uuid projectId = cachedTree().id;
        AuthorProfile profile = author->profile;
        profile.currentProjectId = projectId;
        appContext(*container).authorProfile = profile;
        for (const QString &name : {u"Ann Vale"_s, u"Long Road"_s}) {
            WorldNode node;
            node.projectId = projectId;
            node.name = name;
            node.type = WorldNodeType::character;
            finish(author->client->world.createNode(node));
        }
        nodesReady = [this, projectId] { return container->read(worldNodesProvider(projectId)).hasData(); };
    }

    void openScene()
    {
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [this](QString text) -> QCoro::Task<SpellRanges> {
                                            ++spellChecks;
                                            SpellRanges found;
                                            for (qsizetype at = text.indexOf(u"Teh"_s); at >= 0; at = text.indexOf(u"Teh"_s, at + 1))
                                                found.append(SpellRange{int(at), 3});
                                            co_return found;
                                        }};
        DocumentEditorInputs inputs{.sceneId = scenes[0], .chapter = chapter, .tabId = u"scene-tab"_s};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(900, 600);
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(allLoaded(view->state()));
        ASSERT_TRUE(spinUntil(nodesReady));
        richtext::RichRawEditor &raw = view->sceneEditor(scenes[0])->rawEditor();
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClick(&raw, Qt::Key_End, Qt::ControlModifier);
    }
    void run(const Step &step)
    {
        richtext::RichRawEditor &raw = view->sceneEditor(scenes[0])->rawEditor();
        switch (step.act) {
        case Act::Type: QTest::keyClicks(&raw, step.text); break;
        case Act::Undo: QTest::keyClick(&raw, Qt::Key_Z, Qt::ControlModifier); break;
        case Act::Redo: QTest::keyClick(&raw, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); break;
        case Act::Scan:
            // The scan comes a quiet time after the last key, well past the history's merge window.
            settle(int(richtext::History::kMergeInterval) + 100);
            passTime(SceneScanTimers::kQuietTime);
            break;
        case Act::Spell: passTime(RichSpellChecker::kDebounce); break;
        case Act::Pause: settle(int(richtext::History::kMergeInterval) + 100); break;
        }
    }
    void passTime(std::chrono::milliseconds time)
    {
        protocol::testing::settle();
        editorClock.advance(time);
        protocol::testing::settle();
    }
    static void settle(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QList<QString> markedWords()
    {
        QList<QString> words;
        const richtext::Delta delta = view->state().controllerFor(scenes[0]).document().toDelta();
        for (const richtext::Operation &operation : delta.operations())
            if (operation.attributes().find(richtext::app_keys::worldNode))
                words.append(operation.text());
        return words;
    }
    ~UndoAcrossScans() override
    {
        if (view)
            finish(view->state().saveAll());
        view.reset();
    }

    std::unique_ptr<DocumentEditor> view;
    std::function<bool()> nodesReady;
    int spellChecks = 0;
};

TEST_P(UndoAcrossScans, UndoAndRedoGiveTheAuthorsText)
{
    openScene();
    run(scan);   // the scene's first marks: a silent change before any of the author's
    ASSERT_EQ(markedWords(), QList<QString>{u"road"_s});
    for (const Step &step : GetParam().steps)
        run(step);
    EXPECT_EQ(textOf(view->state(), scenes[0]), GetParam().expected + u'\n');
    run(scan);   // and the marks follow the text that stands
    EXPECT_EQ(markedWords().contains(u"Ann"_s), GetParam().expected.contains(u"Ann"_s));
    EXPECT_GT(spellChecks, 0);
    if (std::string_view(GetParam().name) == "redo_after_the_scan") {
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(view->grab().save(folder.filePath(u"manuscript-undo-redo-over-scans.png"_s)));
    }
}

const QString kStart = u"The road was white."_s;

INSTANTIATE_TEST_SUITE_P(Sequences, UndoAcrossScans, ::testing::Values(
    UndoCase{"redo_after_the_scan", {type(u" Ann waved."_s), undo, scan, redo}, kStart + u" Ann waved."_s},
    UndoCase{"undo_a_new_mention", {type(u" Ann came."_s), scan, undo}, kStart},
    UndoCase{"redo_after_scan_and_spelling", {type(u" Teh Ann."_s), spell, undo, scan, spell, redo, scan}, kStart + u" Teh Ann."_s},
    UndoCase{"two_steps_back_and_forth", {type(u" One."_s), scan, pause, type(u" Ann two."_s), scan, undo, scan, undo, scan, redo, spell, scan, redo},
             kStart + u" One. Ann two."_s},
    UndoCase{"undo_back_to_the_stored_text", {type(u" Ann."_s), scan, pause, type(u" Long Road."_s), scan, undo, undo, undo}, kStart},
    UndoCase{"typing_after_an_undo_ends_redo", {type(u" Ann."_s), undo, scan, type(u" Snow."_s), scan, redo}, kStart + u" Snow."_s}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
