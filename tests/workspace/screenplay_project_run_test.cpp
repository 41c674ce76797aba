// tests/workspace/screenplay_project_run_test.cpp: a screenplay project run as an author would
// against the local server: the start screen makes a script (which opens in a tab) and a season
// (which opens none); each import, on a small file of its kind, opens the script in a new tab,
// and a broken file of each kind is told and opens nothing; the workspace's eight panels write
// beats, the bible, review threads and snapshots, and the title page; and the export writes all
// five formats to the chosen file, checked with the outside tools that are installed. Pictures
// of each step go to build/screenshots/.
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/edit_episode_dialog.h"
#include "app/dialogs/screenplay_dialogs.h"
#include "app/export/export_services.h"
#include "app/import/fdx_import_dialog.h"
#include "app/screenplay/screenplay_beat_board.h"
#include "app/screenplay/screenplay_export_dialog.h"
#include "app/screenplay/screenplay_project_start.h"
#include "app/screenplay/screenplay_review_panel.h"
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/screenplay/screenplay_title_page_dialog.h"
#include "app/screenplay/season_board.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/screenplay/script_block_widget.h"
#include "app/screenplay/script_editor.h"
#include "app/screenplay/series_bible_panel.h"
#include "app/state/app_context.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "export/screenplay/docx_screenplay_codec.h"
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/markdown_screenplay_codec.h"
#include "tests/app/device_fixture.h"
#include "tests/support/file_checks.h"
#include "tests/workspace/open_file_answers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using screenplay::ScriptElementType;

// A short script in the model, from which the import fixtures of each format are written.
screenplay::ScriptDocument smallScript()
{
    // Ids count up from "1", taken from the list's size before each add. The import checks compare
    // only types and texts, so these ids need not survive a codec.
    screenplay::ScriptDocument script;
    const auto add = [&](ScriptElementType type, const QString &text) {
        script.blocks.push_back(screenplay::ScriptBlock{QString::number(script.blocks.size() + 1), type, text, {}});
    };
    add(ScriptElementType::sceneHeading, u"INT. LIGHTHOUSE - NIGHT"_s);
    add(ScriptElementType::action, u"The lamp turns over a black sea."_s);
    add(ScriptElementType::character, u"IRIS"_s);
    add(ScriptElementType::dialogue, u"Someone is out there."_s);
    return script;
}

// Puts a whole workspace on screen against the fixture's server. File questions are answered from
// members: a test sets nextFile or saveAnswer before it presses a button, and afterwards reads
// what was asked from saveQuestions and saveOwners. What was stored is read back through the
// author's client, apart from the widgets, so those checks see the server's state and not merely
// what a panel shows.
class ScreenplayProjectRun : public DeviceFixture
{
protected:
    ScreenplayProjectRun()
    {
        projectId = serverTree()->id;
        appContext(*container).authorProfile = author->profile;   // as signing in leaves it
        // The overrides here and below are in place before the workspace controller is first read,
        // so nothing built from then on meets the real settings or a real file dialog.
        container->overrideWithValue(preferenceStoreProvider, preferences);
        // An empty nextFile gives an empty list, the same answer as a question that was cancelled.
        answerOpenFiles(*container, [this](const QString &title, const QStringList &extensions) {
            askedTitles << title;
            askedExtensions = extensions;
            return nextFile.isEmpty() ? QStringList() : QStringList{nextFile};
        });
        container->overrideWithValue(saveFileAskerProvider,
                                     SaveFileAsker([this](QWidget *parent, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
                                         // The question is kept before it is answered, so a
                                         // cancelled one is recorded too.
                                         saveQuestions.push_back(question);
                                         // The window Qt's save dialog would open over, and take the keyboard from.
                                         saveOwners.push_back(parent ? parent->window()->objectName() : QString());
                                         co_return saveAnswer;
                                     }));
        // A borrowed pointer: it is good only while the container lives, which is why the
        // destructor lets the container go last.
        workspace = container->read(workspaceControllerProvider).get();
        // Tests open their tabs only once the project is known and the restoring of the earlier
        // layout is over, so the two cannot mix.
        EXPECT_TRUE(spinUntil([&] { return workspace->projectId() && !workspace->isRestoring(); }));
        window = std::make_unique<QWidget>();
        // The window is the area's parent and deletes it, so area must not be used once window has
        // been reset.
        area = new DockingArea(*container, *workspace, window.get());
        (new QVBoxLayout(window.get()))->addWidget(area);
        window->layout()->setContentsMargins(0, 0, 0, 0);
        window->resize(1200, 800);
        window->show();
        // Qt sends keyboard focus to the active window, and many steps below set the focus and
        // press keys.
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~ScreenplayProjectRun() override
    {
        // The order counts. The window goes first, because its docking area was built on
        // references to the container and the controller. Events still pending are then settled
        // while the container exists, and the container itself goes at the end.
        window.reset();
        protocol::testing::settle();
        queueState.close();
        container.reset();
    }

    // Waits until the tab's content holds a view of the asked type. The content is looked up anew
    // on each turn, because it may be built some time after the tab opens. A view of another type
    // casts to null and is waited on like a missing one, so callers must check for null after a
    // timeout.
    template<typename View>
    View *viewOf(const WorkspaceTab &tab)
    {
        View *shown = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            WorkspaceTabContent *content = area->content(tab.id());
            shown = content ? qobject_cast<View *>(content->view()) : nullptr;
            return shown != nullptr;
        }));
        return shown;
    }
    // The tab's target is the project's id, and a later check finds the same tab again by that.
    ScreenplayProjectStart *openStart()
    {
        // The tab the project tree's "Start screenplay" opens.
        const WorkspaceTab tab(WorkspaceTabKind::screenplayProject, projectId.toString(), u"Start screenplay"_s);
        workspace->openTab(tab);
        return viewOf<ScreenplayProjectStart>(tab);
    }
    ScreenplayWorkspace *openScript(const ScreenplayDocument &document)
    {
        const WorkspaceTab tab(WorkspaceTabKind::screenplayDocument, document.id.toString(), document.title);
        workspace->openTab(tab);
        ScreenplayWorkspace *view = viewOf<ScreenplayWorkspace>(tab);
        // The editor and the toolbar can still be missing when the view first shows, and nearly
        // every test goes straight to the toolbar, so both are waited for here.
        EXPECT_TRUE(view && spinUntil([&] { return view->editor() && view->toolbar(); }));
        return view;
    }
    // Counts only script tabs. The start screen's tab is left out, so an empty result means that
    // no script was opened, even with the start screen showing.
    std::vector<WorkspaceTab> scriptTabs() const
    {
        std::vector<WorkspaceTab> found;
        for (const WorkspaceTab &tab : workspace->tabs())
            if (tab.kind() == WorkspaceTabKind::screenplayDocument)
                found.push_back(tab);
        return found;
    }
    // The dialog of that type shown now, waited for.
    template<typename Dialog>
    Dialog *dialogShown()
    {
        Dialog *found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            found = nullptr;
            // A dialog is a window of its own and not a child of the workspace window, so all the
            // application's widgets are searched. If two of the type were showing, the later one
            // in that list would be returned.
            for (QWidget *each : QApplication::allWidgets())
                if (auto *dialog = qobject_cast<Dialog *>(each); dialog && dialog->isVisible() && dialog->isShown())
                    found = dialog;
            return found != nullptr;
        }));
        return found;
    }
    // The counterpart of dialogShown: one look without waiting, at any kind of dialog, because a
    // cast to the base class matches the derived ones too. Wrap it in spinUntil to wait for a
    // dialog to close.
    bool noDialogShown()
    {
        for (QWidget *each : QApplication::allWidgets())
            if (auto *dialog = qobject_cast<BrevadineDialog *>(each); dialog && dialog->isVisible() && dialog->isShown())
                return false;
        return true;
    }
    template<typename T = QWidget>
    static T *named(QWidget *in, const QString &name)
    {
        // A null parent is reported as a missing widget rather than followed, so an earlier step
        // that failed does not bring the whole run down.
        T *found = in ? in->findChild<T *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    static void click(QWidget *widget)
    {
        // An ASSERT may stand here only because the function returns nothing. It leaves this
        // helper alone, so after a null widget the calling test goes on with its next line.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Types into the dialog's text field, then Enter.
    static void typeAndEnter(QWidget *dialog, const QString &text)
    {
        auto *field = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // Selecting all makes the new text replace the old. A second try in the same dialog
        // depends on this, as when a real title follows three refused spaces.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString notice() const
    {
        const SnackBar *shown = SnackBar::current(window.get());
        // A snack bar that exists but is hidden counts as no notice, so the text of an earlier one
        // cannot be taken for a new one.
        return shown && shown->isVisible() ? shown->text() : QString();
    }
    void screenshot(const QString &name, QWidget *of = nullptr)
    {
        // Lets pending layout and paint events run, so the picture shows the state that was just
        // reached.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // The path "." creates the screenshot folder itself if it is missing.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE((of ? of : window.get())->grab().save(folder.filePath(name + u".png"_s)));
    }
    // A dialog is a window of its own: its picture is taken of the screen it covers.
    void screenshotDialog(const QString &name, QWidget *dialog)
    {
        // The dialog is grabbed directly, since a grab of the workspace window would not contain
        // it.
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(dialog->grab().save(folder.filePath(name + u".png"_s)));
    }
    QString writeFixture(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        // The file is closed, and so written out, when this object goes out of scope at the
        // return. Only then does the path reach the import that reads it. The folder is temporary
        // and is removed with the fixture.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Fetches the document afresh on each call, so it can be used inside a wait to watch for a
    // save arriving.
    ScreenplayDocument onServer(const Uuid &id) { return finish(author->client->screenplay.getDocument(id)); }
    static std::vector<std::pair<QString, QString>> typesAndTexts(const ScreenplayDocument &document)
    {
        // Ids and times are left out because they differ from run to run. A document without a
        // block list compares as one with no blocks.
        std::vector<std::pair<QString, QString>> out;
        for (const ScreenplayBlock &each : document.blocks.value_or(RecordList<ScreenplayBlock>()))
            out.emplace_back(each.elementType, each.text);
        return out;
    }
    // A stored script of scene headings and actions, with a lyric that Final Draft cannot hold.
    ScreenplayDocument storedScript(const QString &title)
    {
        // Two calls are needed, since creating a document takes only its title. The result is the
        // answer to the second, whose blocks carry the ids they are stored under; the tests build
        // card names and comment targets from those.
        const ScreenplayDocument made = finish(author->client->screenplay.createDocument(projectId, title, Timestamp::now()));
        RecordList<ScreenplayBlock> blocks;
        const auto add = [&](const char *type, const QString &text) {
            // The order is the list's size before the push, so the four blocks are numbered 0 to
            // 3. The tests address the pier's heading as block 2.
            blocks.push_back(ScreenplayBlock{.documentId = made.id, .sortOrder = qint64(blocks.size()), .elementType = QString::fromLatin1(type),
                                             .text = text, .createdAt = Timestamp::now()});
        };
        add("sceneHeading", u"INT. HARBOUR OFFICE - DAY"_s);
        add("action", u"Charts cover every wall."_s);
        add("sceneHeading", u"EXT. PIER - NIGHT"_s);
        add("songLyric", u"Row, row, the tide is turning"_s);
        return finish(author->client->screenplay.saveBlocks(made.id, blocks, Timestamp::now(), std::nullopt));
    }
    QToolButton *railButton(ScreenplayWorkspace &view, ScreenplayToolbarPanel panel)
    {
        return view.toolbar()->railButton(panel);
    }
    template<typename Panel>
    Panel *showPanel(ScreenplayWorkspace &view, ScreenplayToolbarPanel panel)
    {
        // Presses the rail button once and then waits, since the panel may be built after the
        // click. The content is checked for null first, and the single equals sign in the
        // condition stores the panel that is found.
        click(railButton(view, panel));
        Panel *shown = nullptr;
        EXPECT_TRUE(spinUntil([&] { return view.toolbar()->content() && (shown = view.toolbar()->content()->findChild<Panel *>()); }));
        return shown;
    }

    // Has to stand before preferences: members are initialised in the order they are declared, and
    // the settings file's path is taken from this folder.
    QTemporaryDir prefsFolder;
    std::shared_ptr<PreferenceStore> preferences = PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s));
    QTemporaryDir files;
    Uuid projectId;
    WorkspaceController *workspace = nullptr;
    std::unique_ptr<QWidget> window;
    DockingArea *area = nullptr;
    // The path that the next open question answers with; while it is empty, the question counts as
    // cancelled.
    QString nextFile;
    QStringList askedTitles;
    // Holds the extensions of the latest question only, whereas askedTitles keeps growing.
    QStringList askedExtensions;
    std::vector<SaveFileQuestion> saveQuestions;
    // The object name of the window behind each save question, in step with saveQuestions. An
    // empty entry means that no parent was given.
    QStringList saveOwners;
    // The path that save questions answer with. No value, as at the start, stands for a cancelled
    // question.
    std::optional<QString> saveAnswer;
};

TEST_F(ScreenplayProjectRun, TheStartScreenMakesAScriptThatOpensInATabAndASeasonThatOpensNone)
{
    ScreenplayProjectStart *start = openStart();
    ASSERT_NE(start, nullptr);
    for (const char *key : {"start-new-screenplay", "start-new-season", "import-fdx-screenplay", "import-fountain-screenplay",
                            "import-markdown-screenplay", "import-docx-screenplay"})
        EXPECT_NE(start->button(QString::fromLatin1(key)), nullptr) << key;
    screenshot(u"screenplay-project-01-start"_s);

    // A season, from the keyboard: it is stored and no tab opens.
    start->button(u"start-new-season"_s)->setFocus();
    // Space presses the focused button, so the start screen is shown to work without the mouse.
    QTest::keyClick(start->button(u"start-new-season"_s), Qt::Key_Space);
    auto *season = dialogShown<NewSeasonDialog>();
    typeAndEnter(season, u"Season One"_s);
    ASSERT_TRUE(spinUntil([&] { return noDialogShown(); })) << season->errorText().toStdString();
    // Closing the dialog and storing the season are two events, so each has a wait of its own.
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->screenplay.listSeasons(projectId)).size() == 1; }));
    EXPECT_EQ(finish(author->client->screenplay.listSeasons(projectId)).front().name, u"Season One"_s);
    EXPECT_TRUE(scriptTabs().empty());
    // The id is built here with an empty title and still finds the start screen's tab, so kind and
    // target alone make up a tab's id. The tab must still be there after the season is made.
    EXPECT_NE(area->content(WorkspaceTab(WorkspaceTabKind::screenplayProject, projectId.toString(), QString()).id()), nullptr);

    // A blank title is refused inside the dialog; a title creates the script and opens its tab.
    start->button(u"start-new-screenplay"_s)->setFocus();
    QTest::keyClick(start->button(u"start-new-screenplay"_s), Qt::Key_Space);
    NewScreenplayDialog *dialog = dialogShown<NewScreenplayDialog>();
    ASSERT_NE(dialog, nullptr);
    typeAndEnter(dialog, u"   "_s);
    // The dialog stays open after the refusal, which is why the same pointer can take the second
    // title.
    ASSERT_TRUE(spinUntil([&] { return dialog->errorText() == u"Enter a screenplay title."_s; }));
    typeAndEnter(dialog, u"Night Shift"_s);
    ASSERT_TRUE(spinUntil([&] { return scriptTabs().size() == 1; }));
    EXPECT_EQ(scriptTabs().front().title(), u"Night Shift"_s);
    ScreenplayWorkspace *opened = viewOf<ScreenplayWorkspace>(scriptTabs().front());
    ASSERT_NE(opened, nullptr);
    // A script tab's target is the id of its document, so the title can be checked on the server
    // and not just on the tab.
    EXPECT_EQ(onServer(Uuid::parse(scriptTabs().front().targetId())).title, u"Night Shift"_s);
}

// One kind of import: the button to press, a file that must decode to the blocks of smallScript,
// and a file of the same kind that must be refused.
struct ImportCase
{
    const char *name;
    const char *button;
    const char *fileName;
    // Held as bytes and not as text, because a DOCX is an archive and some of the broken files are
    // deliberately not valid UTF-8.
    QByteArray good;
    QByteArray broken;
    QString expectedTitle;
    QString brokenNotice;   // how the notice starts
};

// The same scene in Final Draft, with one paragraph of a style that has no element here.
const QByteArray kFdx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FinalDraft DocumentType=\"Script\" Version=\"5\"><Content>"
                        "<Paragraph Type=\"Scene Heading\"><Text>INT. LIGHTHOUSE - NIGHT</Text></Paragraph>"
                        "<Paragraph Type=\"Action\"><Text>The lamp turns over a black sea.</Text></Paragraph>"
                        "<Paragraph Type=\"Character\"><Text>IRIS</Text></Paragraph>"
                        "<Paragraph Type=\"Dialogue\"><Text>Someone is out there.</Text></Paragraph>"
                        "<Paragraph Type=\"Sound Cue\"><Text>A horn, far off.</Text></Paragraph>"
                        "</Content></FinalDraft>";

// WithParamInterface adds only the parameter. TestWithParam would bring in the GoogleTest base
// class a second time, beside the one the fixture already has.
class ScreenplayImports : public ScreenplayProjectRun, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ScreenplayImports, AFileOfItsKindOpensInANewTabAndABrokenOneIsToldAndOpensNone)
{
    const ImportCase &row = GetParam();
    ScreenplayProjectStart *start = openStart();
    ASSERT_NE(start, nullptr);

    // The broken file goes first, while no script is open, so an empty list of script tabs is
    // enough to show that it opened nothing.
    nextFile = writeFixture(u"broken-"_s + QString::fromLatin1(row.fileName), row.broken);
    click(start->button(QString::fromLatin1(row.button)));
    ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty(); })) << row.name;
    EXPECT_TRUE(notice().startsWith(row.brokenNotice)) << notice().toStdString();
    EXPECT_TRUE(noDialogShown());
    EXPECT_TRUE(scriptTabs().empty());
    screenshot(u"screenplay-project-import-refused-"_s + QString::fromLatin1(row.name));

    // The project as the tree has it, loaded before the import.
    const auto listed = [&](const QString &id) {
        // The tree's project is read anew on each call. The loaded value, the project in it and
        // its list of scripts may each be missing, so each is checked before the search by id.
        const auto state = container->read(initialLoadProvider);
        const std::optional<protocol::Project> *loaded = state.valueOrNull();
        return loaded && *loaded && (*loaded)->screenplayDocuments
            && std::ranges::any_of(*(*loaded)->screenplayDocuments, [&](const ScreenplayDocument &each) { return each.id.toString() == id; });
    };
    // The tree is loaded before the import begins, so finding the new script in it later shows
    // that it was refreshed and not merely loaded for the first time.
    ASSERT_TRUE(spinUntil([&] { return container->read(initialLoadProvider).valueOrNull() != nullptr; }));

    nextFile = writeFixture(QString::fromLatin1(row.fileName), row.good);
    click(start->button(QString::fromLatin1(row.button)));
    // Of the four files only the FDX one stops at a review dialog, because one of its paragraphs
    // has a style without a matching element. The others go straight to a tab.
    if (QString::fromLatin1(row.name) == u"fdx") {
        FdxImportDialog *review = dialogShown<FdxImportDialog>();
        ASSERT_NE(review, nullptr);
        auto *confirm = named<QPushButton>(review, u"fdx-import-confirm"_s);
        // The import cannot be confirmed while a style is still unresolved.
        EXPECT_FALSE(confirm->isEnabled());
        // The unknown style is resolved from the keyboard: the first entry, Scene Heading, then Action.
        auto *choice = named<QComboBox>(review, u"fdx-resolve-0"_s);
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down);
        QTest::keyClick(choice, Qt::Key_Down);
        ASSERT_TRUE(spinUntil([&] { return confirm->isEnabled(); }));
        screenshotDialog(u"screenplay-project-fdx-review"_s, review);
        click(confirm);
        // What follows the message operator runs only on failure, so the texts of the review
        // dialog are collected just when they help to explain one.
        ASSERT_TRUE(spinUntil([&] { return scriptTabs().size() == 1; })) << [&] {
            QStringList texts;
            for (QLabel *label : review->findChildren<QLabel *>())
                texts << label->text();
            return texts.join(u" | "_s).toStdString();
        }();
    }
    ASSERT_TRUE(spinUntil([&] { return scriptTabs().size() == 1; })) << notice().toStdString();
    EXPECT_EQ(scriptTabs().front().title(), row.expectedTitle);
    const QString imported = scriptTabs().front().targetId();
    // The tab can open before the tree has been refreshed, so the listing is waited for
    // separately.
    EXPECT_TRUE(spinUntil([&] { return listed(imported); })) << "the tree does not list the new script";
    ScreenplayWorkspace *view = viewOf<ScreenplayWorkspace>(scriptTabs().front());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(spinUntil([&] { return view->controller() != nullptr; }));
    std::vector<std::pair<QString, QString>> expected;
    // The expected blocks come from the same script that the Markdown and DOCX files were encoded
    // from, so those two rows are true round trips through their codecs.
    for (const screenplay::ScriptBlock &block : smallScript().blocks)
        expected.emplace_back(screenplay::elementTypeName(block.type), block.text);
    // The "Sound Cue" paragraph was resolved to Action above, so this kind ends with five blocks
    // where the others have four.
    if (QString::fromLatin1(row.name) == u"fdx")
        expected.emplace_back(u"action"_s, u"A horn, far off."_s);
    EXPECT_EQ(typesAndTexts(onServer(Uuid::parse(scriptTabs().front().targetId()))), expected);
    // The check before this one read the server's copy; here the open editor must hold as many
    // blocks.
    EXPECT_EQ(view->controller()->document().blocks.size(), qsizetype(expected.size()));
}

// The broken files fail in different ways. Fountain has the byte 0xFF, which never occurs in
// UTF-8; Markdown has 0xC3 followed by 0x28, which is no continuation byte; the DOCX has an
// archive's first bytes and then plain text; the FDX stops inside an element. The good names try
// the title rule as well: ".docx" leaves nothing before the extension, so that script gets the
// default title.
INSTANTIATE_TEST_SUITE_P(
    FourKinds, ScreenplayImports,
    ::testing::Values(
        ImportCase{"fountain", "import-fountain-screenplay", "Pilot.FOUNTAIN",
                   "INT. LIGHTHOUSE - NIGHT\n\nThe lamp turns over a black sea.\n\nIRIS\nSomeone is out there.\n",
                   QByteArray("INT. LIGHTHOUSE\xff\xfe NIGHT\n", 22), u"Pilot"_s, u"Could not import broken-Pilot.FOUNTAIN: "_s},
        ImportCase{"markdown", "import-markdown-screenplay", "notes.txt.md",
                   screenplay::MarkdownScreenplayCodec::encode(smallScript()).toUtf8(), QByteArray("# Scene\xc3\x28 broken\n", 16),
                   u"notes.txt"_s, u"Could not import broken-notes.txt.md: "_s},
        ImportCase{"docx", "import-docx-screenplay", ".docx", screenplay::DocxScreenplayCodec::encode(smallScript(), u"Lighthouse"_s),
                   "PK\x03\x04 this is no archive", u"Imported Word Script"_s, u"Could not import broken-.docx: "_s},
        // Without a title page the script is named after its file.
        ImportCase{"fdx", "import-fdx-screenplay", "Lighthouse.fdx", kFdx, "<FinalDraft><Content><Paragraph Type=\"Action\"><Text>cut",
                   u"Lighthouse"_s, u"Could not read this FDX file: "_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ScreenplayProjectRun, TheBeatBoardWritesStatusAndTagIntoTheHeadingsMetadata)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    ScreenplayBeatBoard *board = showPanel<ScreenplayBeatBoard>(*view, ScreenplayToolbarPanel::beats);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->countText(), u"2 scenes"_s);
    // Block 2 is the second scene heading. A beat's card is found by the id of its heading block.
    const QString pier = stored.blocks->at(2).id.toString();
    screenshot(u"screenplay-panel-03-beats"_s);

    // The status menu of the pier's card: Final is stored as "final".
    click(named<QToolButton>(board->card(pier), u"beat-status-"_s + pier));
    QMenu *menu = nullptr;
    // The menu opens as a popup, so it is asked of the application and not searched for under the
    // board.
    ASSERT_TRUE(spinUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
    QAction *final = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == u"Final")
            final = action;
    ASSERT_NE(final, nullptr);
    // Triggering the action from code does not close the popup as a click on it would. It is
    // closed by hand, because an open popup would take the next mouse presses for itself.
    final->trigger();
    menu->close();
    // Missing metadata reads as an empty text here, which lets the check on the other heading
    // below be a plain comparison.
    const auto metadataOnServer = [&](qsizetype at) {
        const ScreenplayDocument held = onServer(stored.id);
        return held.blocks->at(size_t(at)).metadataJson.value_or(QString());
    };
    // The change passes through the script and its save before it shows up here, so the server is
    // asked repeatedly.
    ASSERT_TRUE(spinUntil([&] { return metadataOnServer(2).contains(u"\"status\":\"final\""_s); })) << metadataOnServer(2).toStdString();
    ASSERT_TRUE(spinUntil([&] { return board->card(pier) && board->columns().size() == 4; }));
    EXPECT_EQ(board->columns().back()->heading(), u"Final · 1"_s);

    // The card's edit button: the tag and summary typed in the dialog, trimmed.
    click(named<QToolButton>(board->card(pier), u"beat-edit-"_s + pier));
    BrevadineDialog *details = nullptr;
    // This dialog is recognised by its object name and not by a class, so dialogShown cannot look
    // for it.
    ASSERT_TRUE(spinUntil([&] {
        for (QWidget *each : QApplication::allWidgets())
            if (each->objectName() == u"beatDetailsDialog" && each->isVisible())
                details = qobject_cast<BrevadineDialog *>(each);
        return details != nullptr;
    }));
    QTest::keyClicks(named(details, u"beat-details-tag"_s), u"  Midpoint "_s);
    QTest::keyClicks(named(details, u"beat-details-summary"_s), u"The song gives her away."_s);
    screenshotDialog(u"screenplay-beat-details-dialog"_s, details);
    click(named(details, u"beat-details-save"_s));
    ASSERT_TRUE(spinUntil([&] { return metadataOnServer(2).contains(u"\"beatTag\":\"Midpoint\""_s); })) << metadataOnServer(2).toStdString();
    EXPECT_TRUE(metadataOnServer(2).contains(u"The song gives her away."_s));
    // Saving the details must merge with the metadata already there. A save that replaced the
    // object would lose the status set a moment ago.
    EXPECT_TRUE(metadataOnServer(2).contains(u"\"status\":\"final\""_s));
    EXPECT_EQ(metadataOnServer(0), QString());   // the other beat untouched

    // The Unplanned filter now leaves only the harbour office.
    click(board->unplannedChip());
    // The pier now has a status, a tag and a summary, while the harbour office has none of them
    // and is the one beat left unplanned.
    ASSERT_TRUE(spinUntil([&] { return board->countText() == u"1 scene"_s; }));
    // Asking for the card of a beat that the filter hides gives null, so the id is still a fair
    // question to put to the board.
    EXPECT_EQ(board->card(pier), nullptr);
    screenshot(u"screenplay-panel-03-beats-unplanned"_s);
}

TEST_F(ScreenplayProjectRun, TheBibleAndTheReviewPanelWriteThroughTheServer)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);

    SeriesBiblePanel *bible = showPanel<SeriesBiblePanel>(*view, ScreenplayToolbarPanel::bible);
    ASSERT_NE(bible, nullptr);
    bible->kindBox()->setFocus();
    QTest::keyClick(bible->kindBox(), Qt::Key_Down);   // "location"
    QTest::keyClicks(bible->nameField(), u"  Harbour Office "_s);
    QTest::keyClicks(bible->bodyField(), u"Charts on every wall."_s);
    click(bible->addButton());
    // Entries are listed by project and not by script, which is how a bible can be shared by all
    // the scripts of a series.
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->screenplay.listBibleEntries(projectId)).size() == 1; }));
    const ScreenplayBibleEntry entry = finish(author->client->screenplay.listBibleEntries(projectId)).front();
    EXPECT_EQ(entry.kind, u"location"_s);
    EXPECT_EQ(entry.name, u"Harbour Office"_s);
    EXPECT_EQ(entry.body, u"Charts on every wall."_s);
    // The fields are read only once the new entry shows in the panel. The server can have it
    // earlier than that, and a check at that moment could still find the typed name.
    ASSERT_TRUE(spinUntil([&] { return bible->findChild<QWidget *>(u"bible-entry-"_s + entry.id.toString()) != nullptr; }));
    EXPECT_TRUE(bible->nameField()->text().isEmpty());
    EXPECT_EQ(bible->kindBox()->currentText(), u"location"_s);   // the kind stays for the next one
    screenshot(u"screenplay-panel-06-bible"_s);

    ScreenplayReviewPanel *review = showPanel<ScreenplayReviewPanel>(*view, ScreenplayToolbarPanel::review);
    ASSERT_NE(review, nullptr);
    // The first block is the shown one: comments address it.
    EXPECT_EQ(review->scopeText(), u"Active block · sceneHeading"_s);
    // Comments are filed under this target, so the checks below ask the server for threads by the
    // same one.
    EXPECT_EQ(review->target().nodeId, stored.blocks->front().id);
    QTest::keyClicks(review->commentField(), u"   "_s);
    click(review->sendButton());
    QTest::keyClicks(review->commentField(), u"Too many charts?"_s);
    click(review->sendButton());
    // The panel is asked for its target on each call, so the focus has to stay on the same block
    // while these checks run.
    const auto threads = [&] { return finish(author->client->creativeReview.listThreads(review->target())); };
    ASSERT_TRUE(spinUntil([&] { return threads().size() == 1; }));
    EXPECT_EQ(threads().front().body, u"Too many charts?"_s);   // the blank comment was never sent
    QWidget *row = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (row = review->findChild<QWidget *>(u"review-thread-"_s + threads().front().id.toString())); }));
    EXPECT_TRUE(review->commentField()->toPlainText().isEmpty());

    click(named<QToolButton>(row, u"reviewReply"_s));
    BrevadineDialog *replying = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // No special type is named for the reply dialog, so it is told from other dialogs by the
        // reply field inside it.
        for (QWidget *each : QApplication::allWidgets())
            if (auto *dialog = qobject_cast<BrevadineDialog *>(each);
                dialog && dialog->isVisible() && dialog->findChild<QPlainTextEdit *>(u"reviewReplyField"_s))
                replying = dialog;
        return replying != nullptr;
    }));
    QTest::keyClicks(named(replying, u"reviewReplyField"_s), u"Keep them, they say who she is."_s);
    click(named(replying, u"submit-review-reply"_s));
    ASSERT_TRUE(spinUntil([&] { return threads().size() == 2; }));
    // A reply is stored as an entry of its own that points to the first comment, so the flat list
    // grows from one to two.
    EXPECT_EQ(threads().back().parentId, threads().front().id);

    // The row is looked up again because the panel may have rebuilt its rows for the reply, and
    // the earlier pointer could then refer to a deleted widget.
    ASSERT_TRUE(spinUntil([&] { return (row = review->findChild<QWidget *>(u"review-thread-"_s + threads().front().id.toString())); }));
    QToolButton *resolve = named<QToolButton>(row, u"reviewResolve"_s);
    ASSERT_NE(resolve, nullptr);
    EXPECT_EQ(resolve->toolTip(), u"Resolve"_s);
    click(resolve);
    ASSERT_TRUE(spinUntil([&] { return threads().front().resolvedAt.has_value(); }));
    // The server knows of the change before the panel has to show it, so there is a second wait.
    // The row may be missing for a moment in between, hence the null checks.
    ASSERT_TRUE(spinUntil([&] {
        row = review->findChild<QWidget *>(u"review-thread-"_s + threads().front().id.toString());
        QToolButton *toggle = row ? row->findChild<QToolButton *>(u"reviewResolve"_s) : nullptr;
        return toggle && toggle->toolTip() == u"Reopen"_s;
    }));

    // A snapshot with an emptied name is the manual snapshot of the stored blocks.
    review->snapshotNameField()->setFocus();
    QTest::keyClick(review->snapshotNameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(review->snapshotNameField(), Qt::Key_Delete);
    QTest::keyClick(review->snapshotNameField(), Qt::Key_Return);
    const auto revisions = [&] { return finish(author->client->creativeReview.listRevisions(review->target())); };
    ASSERT_TRUE(spinUntil([&] { return revisions().size() == 1; }));
    EXPECT_EQ(revisions().front().title, u"Manual snapshot"_s);
    // Both sides are written by the same function, so this proves which blocks went into the
    // snapshot and not how they are written. The payload's exact form is checked in the panel
    // tests.
    EXPECT_EQ(revisions().front().payload, ScreenplayReviewPanel::snapshotPayload(*onServer(stored.id).blocks));
    ASSERT_TRUE(spinUntil([&] { return review->findChild<QWidget *>(u"review-revision-"_s + revisions().front().id.toString()); }));
    screenshot(u"screenplay-panel-07-review"_s);
}

// A block made in the editor is commented on under the id its save then stores it with.
TEST_F(ScreenplayProjectRun, AReviewOfABlockNotYetSavedStaysOnThatBlock)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    ScreenplayReviewPanel *review = showPanel<ScreenplayReviewPanel>(*view, ScreenplayToolbarPanel::review);
    ASSERT_NE(review, nullptr);
    ScriptTextField *field = nullptr;
    // After opening there may be no focused block yet, or no widget for it. Each step is checked
    // before the next, and the loop tries again until the field exists.
    ASSERT_TRUE(spinUntil([&] {
        const auto &id = view->controller()->focusedBlockId();
        field = id && view->editor()->blockWidget(*id) ? view->editor()->blockWidget(*id)->field() : nullptr;
        return field != nullptr;
    }));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return, Qt::ControlModifier);   // a new block after the heading
    // The stored script has four blocks, so five means that the key press added exactly one.
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document().blocks.size() == 5; }));
    ASSERT_TRUE(spinUntil([&] { return view->controller()->focusedIndex() == 1; }));
    const QString madeId = view->controller()->document().blocks[1].id;
    // The editor's own id for a new block is not a UUID, so the comment cannot be filed under it.
    // The panel has to supply the id that the block will be stored with.
    ASSERT_FALSE(Uuid::isValidText(madeId));
    // The target already names a node while the scope still reads "Document", which is how the
    // panel shows a block that the server does not hold yet.
    ASSERT_TRUE(spinUntil([&] { return review->target().nodeId.has_value() && review->scopeText() == u"Document"_s; }))
        << review->scopeText().toStdString();
    // Copied before the comment is sent, so the last check compares the stored block with the id
    // used at that time and not with whatever the panel points to later.
    const Uuid anchored = *review->target().nodeId;
    QTest::keyClicks(review->commentField(), u"Who owns the gull?"_s);
    click(review->sendButton());
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->creativeReview.listThreads(review->target())).size() == 1; }));
    ASSERT_TRUE(spinUntil([&] { return onServer(stored.id).blocks->size() == 5; }));
    // Position 1 is right after the heading, where the block was made. An id handed out anew by
    // the save would leave the comment pointing at nothing.
    EXPECT_EQ(onServer(stored.id).blocks->at(1).id, anchored);
}

TEST_F(ScreenplayProjectRun, EachPanelShowsBesideTheScript)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    // The texts are the ends of the picture file names. The document panel has to stay last,
    // because the checks after the loop take it from the toolbar as it is then.
    const std::vector<std::pair<ScreenplayToolbarPanel, const char *>> panels{
        {ScreenplayToolbarPanel::inspector, "01-inspector"}, {ScreenplayToolbarPanel::goals, "02-goals"},
        {ScreenplayToolbarPanel::outline, "03-outline"},     {ScreenplayToolbarPanel::beats, "04-beats"},
        {ScreenplayToolbarPanel::series, "05-series"},       {ScreenplayToolbarPanel::bible, "06-bible"},
        {ScreenplayToolbarPanel::review, "07-review"},       {ScreenplayToolbarPanel::document, "08-document"}};
    for (const auto &[panel, name] : panels) {
        ASSERT_NE(railButton(*view, panel), nullptr) << name;
        click(railButton(*view, panel));
        // The active panel and its content are separate conditions: a panel can be chosen before
        // it has anything to show, and the picture needs both.
        ASSERT_TRUE(spinUntil([&] { return view->toolbar()->activePanel() == panel && view->toolbar()->content(); })) << name;
        screenshot(u"screenplay-panels-"_s + QString::fromLatin1(name));
    }
    // A stand-alone script: no season on the series panel and no episode entry.
    auto *document = view->toolbar()->content()->findChild<ScreenplayDocumentPanel *>();
    ASSERT_NE(document, nullptr);
    // A null entry means that the panel does not offer that line at all, not that it is disabled.
    EXPECT_EQ(document->entry(u"Episode details"_s), nullptr);
    click(railButton(*view, ScreenplayToolbarPanel::series));
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->content()->findChild<QLabel *>(u"seasonBoardEmpty"_s) != nullptr; }));
}

TEST_F(ScreenplayProjectRun, AnEpisodesScriptShowsItsSeasonAndOffersTheEpisodesDetails)
{
    // Both episodes go into this season, in places 0 and 1. Creating an episode returns its
    // script, which can be opened like any other.
    const ScreenplaySeason season = finish(author->client->screenplay.createSeason(projectId, u"Season One"_s, 0, Timestamp::now()));
    const ScreenplayDocument pilot =
        finish(author->client->screenplay.createEpisodeDocument(season.id, u"101"_s, u"Pilot"_s, 0, Timestamp::now()));
    finish(author->client->screenplay.createEpisodeDocument(season.id, u"102"_s, u"Storm"_s, 1, Timestamp::now()));
    ScreenplayWorkspace *view = openScript(pilot);
    ASSERT_NE(view, nullptr);
    // The view learns of its episode some time after it opens, and the checks on the season board
    // and the document panel rest on it.
    ASSERT_TRUE(spinUntil([&] { return view->episode().has_value(); }));

    click(railButton(*view, ScreenplayToolbarPanel::series));
    EpisodeCard *current = nullptr;
    // The second card is waited for together with the first, because it is clicked further down.
    ASSERT_TRUE(spinUntil([&] {
        auto *board = view->toolbar()->content() ? view->toolbar()->content()->findChild<SeasonBoard *>() : nullptr;
        current = board ? board->card(u"101"_s) : nullptr;
        return current && board->card(u"102"_s);
    }));
    EXPECT_TRUE(current->isCurrent());
    screenshot(u"screenplay-panel-05-season-board"_s);

    // The other episode's card opens its script in a tab of its own.
    click(view->toolbar()->content()->findChild<SeasonBoard *>()->card(u"102"_s));
    ASSERT_TRUE(spinUntil([&] { return scriptTabs().size() == 2; }));
    EXPECT_EQ(scriptTabs().back().title(), u"Storm"_s);

    // Opening the second script brought its tab forward. The pilot's has to be active again before
    // its rail button is clicked, as a click should go to a widget that is on show.
    workspace->activate(WorkspaceTab(WorkspaceTabKind::screenplayDocument, pilot.id.toString(), pilot.title).id());
    click(railButton(*view, ScreenplayToolbarPanel::document));
    ScreenplayDocumentPanel *panel = nullptr;
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->content() && (panel = view->toolbar()->content()->findChild<ScreenplayDocumentPanel *>()); }));
    // Asserted before the click below, since a stand-alone script has no such entry and the result
    // would be null.
    ASSERT_NE(panel->entry(u"Episode details"_s), nullptr);
    click(panel->entry(u"Episode details"_s));
    ASSERT_NE(dialogShown<EditEpisodeDialog>(), nullptr);
}

// The document panel's title page, then the export of every format from its dialog.
TEST_F(ScreenplayProjectRun, TheTitlePageSavesAndEveryFormatExportsToTheChosenFile)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    click(railButton(*view, ScreenplayToolbarPanel::document));
    ScreenplayDocumentPanel *panel = nullptr;
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->content() && (panel = view->toolbar()->content()->findChild<ScreenplayDocumentPanel *>()); }));

    click(panel->entry(u"Title page"_s));
    ScreenplayTitlePageDialog *titlePage = dialogShown<ScreenplayTitlePageDialog>();
    ASSERT_NE(titlePage, nullptr);
    // The third field is left empty and two others have outer spaces, so the stored text below
    // shows both rules at once: blanks get no key, and the rest is trimmed.
    const QStringList typed{u"Harbour "_s, u"Ada Quill"_s, u""_s, u"March 2026"_s, u" Blue "_s};
    for (int n = 0; n < 5; ++n) {
        QTest::keyClicks(titlePage->fields()[std::size_t(n)], typed[n]);
        QTest::keyClick(titlePage->fields()[std::size_t(n)], Qt::Key_Tab);
    }
    screenshotDialog(u"screenplay-title-page-dialog"_s, titlePage);
    click(named(titlePage, u"title-page-save"_s));
    ASSERT_TRUE(spinUntil([&] { return onServer(stored.id).titlePageJson.has_value() && !onServer(stored.id).titlePageJson->isEmpty(); }));
    EXPECT_EQ(onServer(stored.id).titlePageJson,
              std::optional(u"{\"title\":\"Harbour\",\"credit\":\"Ada Quill\",\"draftDate\":\"March 2026\",\"revisionLabel\":\"Blue\"}"_s));
    // The server can hold the title page before the view has heard back, so the view's own state
    // gets its own wait.
    ASSERT_TRUE(spinUntil([&] { return view->titlePageStatus() == SaveStatus::saved; }));
    EXPECT_EQ(view->status(), SaveStatus::saved);   // the blocks' own state, apart from it

    // An edit not yet saved goes into the export: the workspace saves it first.
    ASSERT_TRUE(spinUntil([&] { return view->controller() && !view->saver().hasUnsavedChanges(); }));
    // A copy and not a reference, so the id and the text stay valid while the update replaces that
    // block in the document.
    const screenplay::ScriptBlock last = view->controller()->document().blocks.back();
    view->controller()->updateBlock(last.id, last.copyWith({.text = last.text + u" and turning"_s}));
    // Only scheduled, not waited for, so the first export below can begin with this edit still
    // unsaved.
    view->saver().schedule();

    QTemporaryDir out;
    // Runs one complete export, from the panel's entry to the file on disk, and returns the path.
    // The index is the format's place in the box: 0 FDX, 1 Fountain, 2 Markdown, 3 DOCX, 4 PDF. It
    // uses EXPECT throughout, because an ASSERT cannot stand in a function that returns a value.
    const auto exportAs = [&](int formatIndex, const QString &format) -> QString {
        const QString path = out.filePath(u"harbour."_s + format);
        saveAnswer = path;
        click(panel->entry(u"Export screenplay"_s));
        ScreenplayExportDialog *dialog = dialogShown<ScreenplayExportDialog>();
        EXPECT_NE(dialog, nullptr) << notice().toStdString();
        if (!dialog)
            return {};
        // The format from the keyboard, as an author picks it.
        dialog->formatBox()->setFocus();
        // One press of Down moves one place, so PDF takes four presses from the first entry and
        // FDX none.
        while (dialog->formatBox()->currentIndex() < formatIndex)
            QTest::keyClick(dialog->formatBox(), Qt::Key_Down);
        EXPECT_EQ(dialog->format(), format);
        EXPECT_TRUE(dialog->preflightLines().contains(u"Title page configured"_s));
        EXPECT_TRUE(dialog->preflightLines().contains(u"Revision: Blue"_s));
        if (format == u"fdx") {
            // The lyric has no Final Draft element: the export waits for "Export anyway".
            EXPECT_FALSE(dialog->exportButton()->isEnabled());
            screenshotDialog(u"screenplay-export-dialog-warnings"_s, dialog);
            click(dialog->overrideButton());
        }
        EXPECT_TRUE(dialog->exportButton()->isEnabled());
        click(dialog->exportButton());
        // The dialog's closing, the file and the notice need not come in a fixed order, so a
        // single wait covers all three.
        EXPECT_TRUE(spinUntil([&] { return noDialogShown() && QFile::exists(path) && notice() == u"Screenplay exported"_s; }))
            << format.toStdString();
        // Without this, the next export could find the same words still on screen and its wait
        // would accept the notice of the one before.
        SnackBar::current(window.get())->hide();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return path;
    };

    const QString fountain = exportAs(1, u"fountain"_s);
    ASSERT_FALSE(fountain.isEmpty());
    QFile fountainFile(fountain);
    ASSERT_TRUE(fountainFile.open(QIODevice::ReadOnly));
    // The words "and turning" were added after the script was last stored, so they are in the file
    // only if the pending edit was taken along.
    EXPECT_TRUE(fountainFile.readAll().contains("Row, row, the tide is turning and turning"));
    ASSERT_FALSE(saveQuestions.empty());
    EXPECT_EQ(saveQuestions.back().title, u"Save screenplay export"_s);
    EXPECT_EQ(saveQuestions.back().suggestedName, u"Harbour.fountain"_s);
    EXPECT_EQ(saveQuestions.back().extension, u"fountain"_s);
    // Asked over the window behind the export dialog, the save dialog opened without the
    // keyboard: its name field had no focus and Enter did nothing. The book's asks over its dialog.
    EXPECT_EQ(saveOwners.back(), u"screenplayExportDialog"_s);
    // No value from toolFails means that there is nothing to judge, as with a tool that is not
    // installed, and the check is passed over. Otherwise an empty text is success and any other
    // text is the complaint.
    if (const std::optional<QString> said = file_checks::toolFails(u"fountain-js"_s, {fountain}))
        EXPECT_TRUE(said->isEmpty()) << said->toStdString();

    const QString markdown = exportAs(2, u"markdown"_s);
    EXPECT_EQ(saveQuestions.back().suggestedName, u"Harbour.markdown"_s);
    QFile markdownFile(markdown);
    ASSERT_TRUE(markdownFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(markdownFile.readAll().contains("EXT. PIER - NIGHT"));

    const QString docx = exportAs(3, u"docx"_s);
    EXPECT_EQ(file_checks::bookFileComplaints(u"docx"_s, docx), QString());
    QTemporaryDir office;
    // A profile inside the temporary folder keeps LibreOffice away from the user's own settings
    // and from a copy that may be running. The converted file keeps the name and changes its
    // extension, so harbour.docx gives harbour.txt.
    if (const std::optional<QString> said = file_checks::toolFails(
            u"soffice"_s, {u"-env:UserInstallation=file://"_s + office.filePath(u"profile"_s), u"--headless"_s, u"--convert-to"_s,
                           u"txt:Text"_s, u"--outdir"_s, office.path(), docx})) {
        EXPECT_TRUE(said->isEmpty()) << said->toStdString();
        QFile text(office.filePath(u"harbour.txt"_s));
        // The tool can finish without a complaint and still write nothing, so the presence of the
        // output is the real proof that the DOCX could be read.
        ASSERT_TRUE(text.open(QIODevice::ReadOnly)) << "LibreOffice did not read the DOCX";
        EXPECT_TRUE(text.readAll().contains("Charts cover every wall."));
    }

    const QString pdf = exportAs(4, u"pdf"_s);
    EXPECT_EQ(file_checks::bookFileComplaints(u"pdf"_s, pdf), QString());

    // The last export was a PDF, but the new dialog must start at FDX again: the loop never moves
    // up, so any other starting entry would fail the format check.
    const QString fdx = exportAs(0, u"fdx"_s);
    if (const std::optional<QString> said = file_checks::toolFails(u"xmllint"_s, {u"--noout"_s, fdx}))
        EXPECT_TRUE(said->isEmpty()) << said->toStdString();
    QFile fdxFile(fdx);
    ASSERT_TRUE(fdxFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fdxFile.readAll().contains("Row, row, the tide is turning and turning"));
}

// A title page emptied down to blanks is saved as none at all, not as an empty text.
TEST_F(ScreenplayProjectRun, ATitlePageOfBlanksIsSavedAsNone)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    // Stored before the script is opened, so the dialog has a title to load and the test really
    // removes something.
    finish(author->client->screenplay.updateTitlePage(stored.id, u"{\"title\":\"Harbour\"}"_s, Timestamp::now()));
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    click(railButton(*view, ScreenplayToolbarPanel::document));
    ScreenplayDocumentPanel *panel = nullptr;
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->content() && (panel = view->toolbar()->content()->findChild<ScreenplayDocumentPanel *>()); }));

    click(panel->entry(u"Title page"_s));
    ScreenplayTitlePageDialog *titlePage = dialogShown<ScreenplayTitlePageDialog>();
    ASSERT_NE(titlePage, nullptr);
    QLineEdit *title = titlePage->fields()[0];
    ASSERT_EQ(title->text(), u"Harbour"_s);
    title->setFocus();
    title->selectAll();
    // Backspace clears the selected title and three spaces take its place. The field is therefore
    // not empty when it is saved, only blank.
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClicks(title, u"   "_s);
    click(named(titlePage, u"title-page-save"_s));
    // A blank title and a missing one could look alike in the dialog, so the test waits for the
    // save to finish and then asks the server.
    ASSERT_TRUE(spinUntil([&] { return view->titlePageStatus() == SaveStatus::saved; }));
    EXPECT_EQ(onServer(stored.id).titlePageJson, std::nullopt);
}

TEST_F(ScreenplayProjectRun, ACancelledSaveQuestionWritesNothingAndLeavesTheDialogForAnotherTry)
{
    const ScreenplayDocument stored = storedScript(u"Harbour"_s);
    ScreenplayWorkspace *view = openScript(stored);
    ASSERT_NE(view, nullptr);
    click(railButton(*view, ScreenplayToolbarPanel::document));
    ScreenplayDocumentPanel *panel = nullptr;
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->content() && (panel = view->toolbar()->content()->findChild<ScreenplayDocumentPanel *>()); }));
    // With no value here the asker answers as if the author had closed the save dialog without
    // choosing a file.
    saveAnswer.reset();
    click(panel->entry(u"Export screenplay"_s));
    ScreenplayExportDialog *dialog = dialogShown<ScreenplayExportDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->chooseFormat(u"markdown"_s);
    click(dialog->exportButton());
    // The button was enabled before the click too, so that alone proves nothing. Together with the
    // recorded question it shows that the attempt ran and that the dialog is ready for another.
    ASSERT_TRUE(spinUntil([&] { return saveQuestions.size() == 1 && dialog->exportButton()->isEnabled(); }));
    EXPECT_TRUE(dialog->isShown());
    // A cancelled export must not announce success, even though nothing failed.
    EXPECT_NE(notice(), u"Screenplay exported"_s);
}

} // namespace
} // namespace brevadine::app::testing
