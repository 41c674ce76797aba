// tests/dialogs/file_dialog_folder_test.cpp: the folder file dialogs open in. Qt's own dialog,
// typed into as an author types, opens in the documents folder of a home made for the test, then
// in the folder last chosen in, whichever question chose it (open, save); a cancelled dialog
// changes nothing, a save proposes its name there, and another container starts afresh.
#include "app/dialogs/file_dialog_folder.h"
#include "app/export/export_services.h"
#include "app/import/file_questions.h"
#include "tests/protocol/client/task_runner.h"
#include "tests/support/file_dialog_keys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using protocol::testing::spinUntil;
using protocol::testing::start;

// The path as the file system names it, so that a symbolic link in the temporary folder compares equal.
QString folderDialogCanonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

class FileDialogFolderTest : public ::testing::Test
{
protected:
    FileDialogFolderTest()
    {
        // The documents folder is found from these; the test's own home keeps the author's out of it.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME"})
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(m_home.path()).filePath(QStringLiteral(".config")).toUtf8());
        // Qt's own dialog whatever the platform offers: the one a test can type into.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_window.resize(900, 640);
        m_window.show();
    }
    ~FileDialogFolderTest() override
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    QString makeFolder(const QString &name) const
    {
        QDir(m_home.path()).mkpath(name);
        return QDir(m_home.path()).filePath(name);
    }
    static QString makeFile(const QString &folder, const QString &name)
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Chapter One\n");
        return path;
    }
    static QFileDialog *shownDialog()
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(shown); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The folder the dialog shows once it is up.
    static QString openedFolder()
    {
        EXPECT_TRUE(spinUntil([] { return shownDialog() != nullptr; })) << "no file dialog";
        QApplication::processEvents();
        return shownDialog() ? folderDialogCanonical(shownDialog()->directory().absolutePath()) : QString();
    }
    static QLineEdit *nameField() { return shownDialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); }
    // Types the whole path over what the field holds, as an author would, and presses Enter.
    static void choose(const QString &path)
    {
        QLineEdit *name = nameField();
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, path);
        if (name->completer() && name->completer()->popup())
            name->completer()->popup()->hide();   // the path is whole: no suggestion is taken
        EXPECT_TRUE(test_support::enterUntilTheFileDialogCloses(name)) << "the file dialog stays open";
    }
    // Escape until the dialog closes: a completer's list, if up, takes the first press.
    static bool cancel()
    {
        QPointer<QFileDialog> dialog = shownDialog();
        for (int press = 0; press < 3 && dialog && dialog->isVisible(); ++press) {
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
            QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 3000);
        }
        return !dialog || !dialog->isVisible();
    }
    void shoot(const QString &name) const
    {
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        ASSERT_NE(shownDialog(), nullptr);
        EXPECT_TRUE(shownDialog()->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
    auto openMarkdown(ProviderContainer &container)
    {
        OpenFilesQuestion question{.title = QStringLiteral("Select Markdown File"), .extensions = {QStringLiteral("md")}};
        return start(container.read(fileQuestionsProvider).openFiles(&m_window, question));
    }

    QTemporaryDir m_home;
    QWidget m_window;
    ProviderContainer m_container;

private:
    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_saved;
};

TEST_F(FileDialogFolderTest, OpensInTheDocumentsThenWhereTheAuthorLastChoseAndSavesThere)
{
    const QString documents = makeFolder(QStringLiteral("Documents"));
    const QString manuscripts = makeFolder(QStringLiteral("Manuscripts"));
    const QString exports = makeFolder(QStringLiteral("Exports"));
    const QString chapter = makeFile(manuscripts, QStringLiteral("chapter.md"));

    auto opened = openMarkdown(m_container);
    EXPECT_EQ(openedFolder(), folderDialogCanonical(documents)) << "not the working directory";
    shoot(QStringLiteral("smallfixes_file_dialog_documents"));
    choose(chapter);
    ASSERT_TRUE(spinUntil([&] { return opened->done; }));
    EXPECT_EQ(opened->get(), QStringList{chapter});

    // Browsed elsewhere and cancelled: the folder chosen in before stays.
    auto cancelled = openMarkdown(m_container);
    EXPECT_EQ(openedFolder(), folderDialogCanonical(manuscripts));
    shownDialog()->setDirectory(exports);
    EXPECT_TRUE(cancel());
    ASSERT_TRUE(spinUntil([&] { return cancelled->done; }));
    EXPECT_TRUE(cancelled->get().isEmpty());

    // The save question shares the folder, with the suggested name in it: Enter takes both.
    SaveFileQuestion question{.title = QStringLiteral("Save EPUB"), .suggestedName = QStringLiteral("Winter Book.epub"),
                              .extension = QStringLiteral("epub")};
    auto saved = start(m_container.read(saveFileAskerProvider)(&m_window, question));
    EXPECT_EQ(openedFolder(), folderDialogCanonical(manuscripts));
    EXPECT_EQ(nameField()->text(), QStringLiteral("Winter Book.epub"));
    shoot(QStringLiteral("smallfixes_file_dialog_remembered"));
    EXPECT_TRUE(test_support::enterUntilTheFileDialogCloses(nameField()));
    ASSERT_TRUE(spinUntil([&] { return saved->done; }));
    ASSERT_TRUE(saved->get().has_value());
    EXPECT_EQ(folderDialogCanonical(QFileInfo(*saved->get()).absolutePath()), folderDialogCanonical(manuscripts));
    EXPECT_EQ(QFileInfo(*saved->get()).fileName(), QStringLiteral("Winter Book.epub"));

    // Another container, as another run of the application: the documents again.
    ProviderContainer another;
    auto fresh = openMarkdown(another);
    EXPECT_EQ(openedFolder(), folderDialogCanonical(documents));
    EXPECT_TRUE(cancel());
    ASSERT_TRUE(spinUntil([&] { return fresh->done; }));
}

struct StartFolderCase
{
    const char *name;
    bool documentsExist;
    QString chosen;          // relative to home; empty: nothing chosen yet
    bool removeChosenFolder;
    QString expected;        // relative to home; "." is home itself
};

class FileDialogStartFolder : public FileDialogFolderTest, public ::testing::WithParamInterface<StartFolderCase> {};

TEST_P(FileDialogStartFolder, FollowsTheLastChoiceWhileItsFolderExists)
{
    const StartFolderCase &row = GetParam();
    if (row.documentsExist)
        makeFolder(QStringLiteral("Documents"));
    makeFolder(QStringLiteral("Drafts/Old"));
    makeFile(QDir(m_home.path()).filePath(QStringLiteral("Drafts")), QStringLiteral("scene.md"));
    FileDialogFolder folder;
    if (!row.chosen.isEmpty())
        folder.remember({QDir(m_home.path()).filePath(row.chosen)});
    if (row.removeChosenFolder)
        QDir(QDir(m_home.path()).filePath(QStringLiteral("Drafts"))).removeRecursively();
    EXPECT_EQ(folderDialogCanonical(folder.startFolder()), folderDialogCanonical(QDir(m_home.path()).filePath(row.expected)));
}

INSTANTIATE_TEST_SUITE_P(Choices, FileDialogStartFolder,
                         ::testing::Values(StartFolderCase{"nothing_chosen", true, {}, false, QStringLiteral("Documents")},
                                           StartFolderCase{"no_documents_folder", false, {}, false, QStringLiteral(".")},
                                           StartFolderCase{"a_file", true, QStringLiteral("Drafts/scene.md"), false, QStringLiteral("Drafts")},
                                           StartFolderCase{"a_folder", true, QStringLiteral("Drafts/Old"), false, QStringLiteral("Drafts")},
                                           StartFolderCase{"a_folder_with_separator", true, QStringLiteral("Drafts/Old/"), false,
                                                           QStringLiteral("Drafts")},
                                           StartFolderCase{"its_folder_removed", true, QStringLiteral("Drafts/scene.md"), true,
                                                           QStringLiteral("Documents")},
                                           StartFolderCase{"removed_without_documents", false, QStringLiteral("Drafts/scene.md"), true,
                                                           QStringLiteral(".")}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
