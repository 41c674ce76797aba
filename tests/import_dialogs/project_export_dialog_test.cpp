// tests/import_dialogs/project_export_dialog_test.cpp: a project saved as a ZIP of Markdown files
// from the export dialog, with the save question answered by the test.
#include "app/events/import_export_events.h"
#include "app/export/project_export_dialog.h"
#include "import/zip/zip_reader.h"
#include "tests/import_dialogs/import_fixture.h"

namespace brevadine::app::testing {
namespace {

// Drives the export dialog by keyboard and checks what it leaves behind: the ZIP on disk, the
// notice, the event and the dialog's own state. A path put in answers->savePath before the key
// press answers the save question; with none set, the question counts as dismissed. The export
// runs asynchronously, so a test spins the event loop until the dialog is gone, is idle again or
// has asked its question. The archive is read back with the importer's own ZIP reader.
class ProjectExport : public ImportFixture
{
protected:
    // With no project given, the dialog takes the one loaded in the container. The task's outcome
    // goes to the fixture because this returns while the dialog is still open. The result is null
    // if the open dialog is of another type.
    ProjectExportDialog *openDialog(std::optional<Project> project = std::nullopt)
    {
        outcome = open(ProjectExportDialog::show(*container, &window, std::move(project)));
        return qobject_cast<ProjectExportDialog *>(dialog());
    }
    // A name that occurs twice in the archive would show up once, with the later content, since
    // insert replaces.
    QMap<QString, QByteArray> entriesOf(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QMap<QString, QByteArray> entries;
        for (const importer::ZipReadEntry &entry : importer::readZip(file.readAll()))
            entries.insert(entry.name, entry.content);
        return entries;
    }

    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(ProjectExport, WritesTheArchiveWhereTheAuthorSaysAndNamesTheProposedFile)
{
    const Draft draft = serverDraft();
    const Scene scene = listOf(listOf(draft.chapters).front().scenes).front();
    finish(author->client->projects.saveSceneContent(scene.id, QStringLiteral(R"([{"insert":"Snow at dawn.\n"}])"), 3, 0, 13));
    std::vector<QString> events;
    // The callback writes to events by reference, so events is declared first and is destroyed
    // after the handle.
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (dynamic_cast<const ProjectFolderExportedEvent *>(event.get()))
            events.push_back(event->toString());
    });
    // Differs from the proposed "Winter Book.zip" on purpose: the checks below can tell the path
    // that was written from the name that was suggested.
    const QString path = files.filePath(QStringLiteral("chosen elsewhere.zip"));
    writeFile(QStringLiteral("chosen elsewhere.zip"), "old bytes");   // replaced whole
    answers->savePath = path;

    ProjectExportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->introText(), QStringLiteral("Export \"Winter Book\" as a ZIP archive that mirrors your workspace structure."));
    screenshot(QStringLiteral("project_export_idle"));
    // The dialog is destroyed after a successful export. The QPointer turns null then, where shown
    // would dangle.
    QPointer<ProjectExportDialog> guard(shown);
    QTest::keyClick(shown->exportButton(), Qt::Key_Space);
    // Checked before the event loop is spun again: the key press itself must put the dialog into
    // its running state.
    EXPECT_TRUE(shown->isExporting());
    EXPECT_EQ(shown->statusText(), QStringLiteral("Loading scene content…"));
    screenshot(QStringLiteral("project_export_running"));
    ASSERT_TRUE(spinUntil([&] { return !guard; }));

    ASSERT_EQ(answers->saved.size(), 1u);
    EXPECT_EQ(answers->saved[0].title, QStringLiteral("Save Project Export"));
    EXPECT_EQ(answers->saved[0].suggestedName, QStringLiteral("Winter Book.zip"));
    EXPECT_EQ(answers->saved[0].extension, QStringLiteral("zip"));
    const QMap<QString, QByteArray> entries = entriesOf(path);
    // Project, Books, numbered book, draft, numbered chapter: the scene has no file of its own,
    // its text is inside the chapter's.
    const QString chapter = QStringLiteral("Winter Book/Books/01 - One/First Draft/01 - Chapter 1.md");
    ASSERT_TRUE(entries.contains(chapter)) << entries.keys().join(u' ').toStdString();
    EXPECT_TRUE(entries[chapter].contains("Snow at dawn."));   // the scene's text, read from the server
    EXPECT_EQ(notice(), QStringLiteral("Exported \"Winter Book.zip\" successfully."));
    EXPECT_EQ(events, (std::vector<QString>{"Exported \"Winter Book\" as a Markdown/Mermaid folder"}));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{"chosen elsewhere.zip"});   // no temporary file left
}

TEST_F(ProjectExport, ADismissedOrFailedSaveLeavesTheDialogReady)
{
    ProjectExportDialog *shown = openDialog();
    QTest::keyClick(shown->exportButton(), Qt::Key_Space);
    // The count says the question was asked, the flag that the dialog is done with the answer;
    // both are needed before its state is checked.
    ASSERT_TRUE(spinUntil([&] { return answers->saved.size() == 1 && !shown->isExporting(); }));
    EXPECT_TRUE(shown->isShown());   // dismissed: nothing written, ready again
    EXPECT_TRUE(shown->exportButton()->isVisible());

    // This time the question is answered, but the folder does not exist, so the file cannot be
    // created. That must give a notice, unlike a dismissal.
    answers->savePath = files.filePath(QStringLiteral("no such folder/out.zip"));
    QTest::keyClick(shown->exportButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return answers->saved.size() == 2 && !shown->isExporting(); }));
    EXPECT_TRUE(notice().startsWith(u"Export failed: ")) << notice().toStdString();
    EXPECT_TRUE(shown->isShown());
    EXPECT_FALSE(QFileInfo::exists(*answers->savePath));
}

TEST_F(ProjectExport, AGivenProjectOrNoneAtAll)
{
    // Not the project loaded in the container, so the intro shows which of the two is used. The
    // angle brackets stay in the intro, but the proposed file name drops them: "<Summer>" gives
    // "Summer.zip".
    const Project other = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("<Summer>")}));
    answers->savePath = files.filePath(QStringLiteral("summer.zip"));
    ProjectExportDialog *shown = openDialog(other);
    EXPECT_EQ(shown->introText(), QStringLiteral("Export \"<Summer>\" as a ZIP archive that mirrors your workspace structure."));
    QTest::keyClick(shown->exportButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !answers->saved.empty(); }));
    EXPECT_EQ(answers->saved[0].suggestedName, QStringLiteral("Summer.zip"));

    // A container of its own whose load has finished with no project, which is not the same as one
    // still loading.
    ProviderContainer empty;
    empty.overrideWithValue(initialLoadProvider, AsyncValue<std::optional<Project>>::data(std::nullopt));
    outcome = open(ProjectExportDialog::show(empty, &window));
    auto *none = qobject_cast<ProjectExportDialog *>(dialog());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->introText(), QStringLiteral("No project is currently open."));
    EXPECT_FALSE(none->exportButton()->isEnabled());
    screenshot(QStringLiteral("project_export_no_project"));
    // Closed here, before the local container is destroyed at the end of the test.
    closeNow(none);
}

} // namespace
} // namespace brevadine::app::testing
