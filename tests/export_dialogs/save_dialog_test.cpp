// tests/export_dialogs/save_dialog_test.cpp: the three book exports through Qt's own save dialog
// (typed into with key events, accepted with Enter, cancelled with Escape) to a file that
// epubcheck, qpdf and pdfinfo check; clicks beside the dialogs while they are open and while they
// export; the PDF written on a worker and cancelled in the middle.
#include "app/dialogs/file_dialog_folder.h"
#include "app/export/docx_export_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/pdf_export_dialog.h"
#include "tests/export_dialogs/export_fixture.h"
#include "tests/support/file_dialog_keys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QRegularExpression>
#include <QScrollBar>

namespace brevadine::app::testing {
namespace {

using Opener = QCoro::Task<> (*)(ProviderContainer &, QWidget *);

struct FormatCase
{
    const char *name;
    Opener open;
    QString extension;
};

void PrintTo(const FormatCase &format, std::ostream *out)
{
    *out << format.name;
}

const FormatCase kFormats[] = {
    {"epub", &EpubExportDialog::show, u"epub"_s},
    {"pdf", &PdfExportDialog::show, u"pdf"_s},
    {"docx", &DocxExportDialog::show, u"docx"_s},
};

class SaveDialogTest : public ExportFixture
{
protected:
    SaveDialogTest()
    {
        // Qt's own dialog whatever the platform offers: the one a test can type into.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        container->overrideWithValue(saveFileAskerProvider, fileDialogSaveAsker(container->read(fileDialogFolderProvider)));
    }
    ~SaveDialogTest() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    void openExport(Opener opener)
    {
        outcome = open(opener(*container, &window));
        waitUntilReady();
    }
    static QFileDialog *saveDialog()
    {
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(shown); found && found->isVisible())
                return found;
        return nullptr;
    }
    static void waitForSaveDialog()
    {
        ASSERT_TRUE(spinUntil([] { return saveDialog() != nullptr; })) << "no save dialog";
        QApplication::processEvents();
    }
    // Types the path over the suggested name, as an author would.
    static void typePath(const QString &path)
    {
        QLineEdit *name = saveDialog()->findChild<QLineEdit *>(u"fileNameEdit"_s);
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, path);
        if (name->completer() && name->completer()->popup())
            name->completer()->popup()->hide();   // the path is whole: no suggestion is taken
        ASSERT_EQ(name->text(), path);
    }
    // A key as the window system delivers it: posted, and handled inside the running event loop.
    // A dialog closed there has its deletion processed by the same loop, as in the application.
    static void postKey(QWidget *target, Qt::Key key)
    {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    static void acceptSaveDialog()
    {
        EXPECT_TRUE(test_support::enterUntilTheFileDialogCloses(saveDialog()->findChild<QLineEdit *>(u"fileNameEdit"_s))) << "the save dialog stays open";
    }
    static void escapeSaveDialog() { postKey(saveDialog()->focusWidget() ? saveDialog()->focusWidget() : saveDialog(), Qt::Key_Escape); }
    void shootSaveDialog(const QString &name)
    {
        QFileDialog *shown = saveDialog();
        ASSERT_NE(shown, nullptr);
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(shown->grab().save(folder.filePath(name + u".png"_s)));
    }
    bool exportEnded()
    {
        return !exportDialog() || !exportDialog()->isExporting();
    }
    // The file as the tools see it: an empty text when they accept it, or what they said.
    static QString toolComplaints(const QString &extension, const QString &path)
    {
        return brevadine::file_checks::bookFileComplaints(extension, path);
    }

    std::shared_ptr<Outcome<void>> outcome;
};

class SaveDialogFormats : public SaveDialogTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveDialogFormats, WritesTheFileChosenInTheSaveDialog)
{
    const FormatCase &format = GetParam();
    openExport(format.open);
    screenshot(u"save_dialog_%1_1_settings"_s.arg(QString::fromLatin1(format.name)));
    click(exportDialog()->primaryButton());
    waitForSaveDialog();
    EXPECT_EQ(saveDialog()->windowTitle(), u"Save "_s + format.extension.toUpper());
    EXPECT_EQ(saveDialog()->findChild<QLineEdit *>(u"fileNameEdit"_s)->text(), u"One."_s + format.extension);
    const QString path = files.filePath(u"typed name."_s + format.extension);
    typePath(path);
    shootSaveDialog(u"save_dialog_%1_2_path_typed"_s.arg(QString::fromLatin1(format.name)));
    acceptSaveDialog();

    ASSERT_TRUE(spinUntil([&] { return exportDialog() == nullptr; })) << "still: " << exportDialog()->statusText().toStdString();
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_EQ(notice(), u"Exported \"One."_s + format.extension + u"\" successfully."_s);
    EXPECT_EQ(fired.filter(u"as "_s + format.extension.toUpper()).size(), 1);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QDir(files.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});   // no stray partial file
    EXPECT_EQ(toolComplaints(format.extension, path), QString());
    QPixmap after = window.grab();
    EXPECT_TRUE(after.save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(
        u"save_dialog_%1_3_saved.png"_s.arg(QString::fromLatin1(format.name)))));
}

TEST_P(SaveDialogFormats, EscapeInTheSaveDialogReturnsToTheSettings)
{
    const FormatCase &format = GetParam();
    openExport(format.open);
    click(exportDialog()->primaryButton());
    waitForSaveDialog();
    escapeSaveDialog();
    ASSERT_TRUE(spinUntil([&] { return exportEnded(); }));
    ASSERT_NE(exportDialog(), nullptr);
    EXPECT_EQ(saveDialog(), nullptr);
    EXPECT_TRUE(exportDialog()->primaryButton()->isVisible());
    EXPECT_TRUE(exportDialog()->primaryButton()->isEnabled());
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(fired.filter(u"as "_s + format.extension.toUpper()).isEmpty());
    EXPECT_TRUE(QDir(files.path()).isEmpty());
    screenshot(u"save_dialog_%1_cancelled"_s.arg(QString::fromLatin1(format.name)));

    // And the author can export again at once.
    click(exportDialog()->primaryButton());
    waitForSaveDialog();
    typePath(files.filePath(u"second try."_s + format.extension));
    acceptSaveDialog();
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_TRUE(QFile::exists(files.filePath(u"second try."_s + format.extension)));
}

TEST_P(SaveDialogFormats, ClicksBesideTheDialogLeaveItOpenWhileSettingUpAndExporting)
{
    const FormatCase &format = GetParam();
    openExport(format.open);
    QPointer<ProseExportDialog> shown(exportDialog());
    clickBeside();
    settle();
    ASSERT_TRUE(shown && shown->isShown());
    EXPECT_TRUE(shown->isVisible());

    // While the export runs, at each of its steps the clicks change nothing.
    container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
        questions.push_back(question);
        co_return answer;
    }));
    const QString path = savePath(u"kept."_s + format.extension);
    QStringList statuses;
    click(shown->primaryButton());
    ASSERT_TRUE(spinUntil([&] {
        if (shown && shown->isExporting()) {
            if (statuses.isEmpty() || statuses.back() != shown->statusText())
                statuses << shown->statusText();
            clickBeside();
        }
        return !shown || !shown->isExporting();
    }));
    EXPECT_TRUE(statuses.contains(u"Loading chapters\u2026"_s)) << statuses.join(u" | "_s).toStdString();
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(notice(), u"Exported \"One."_s + format.extension + u"\" successfully."_s);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveDialogFormats, ::testing::ValuesIn(kFormats),
                         [](const auto &info) { return std::string(info.param.name); });

// A long draft: the PDF is written on a worker, chapter by chapter, while the dialog counts them.
class PdfWorkerTest : public SaveDialogTest
{
protected:
    static constexpr int kChapters = 40;
    PdfWorkerTest()
    {
        const QString paragraph = QStringList(120, u"orchard"_s).join(u' ');
        const QString text = QStringList(60, paragraph).join(u"\\n"_s);
        for (int i = 0; i < kChapters; ++i) {
            const protocol::Chapter chapter = finish(author->client->projects.createChapter(
                NewChapterRequest{.draftId = draftId, .title = u"Long %1"_s.arg(i + 1), .skipInitialScene = true}));
            addScene(chapter.id, u"Scene"_s, text);
        }
        container->invalidate(initialLoadProvider);
        finish(futureOf(*container, initialLoadProvider));
        container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
            questions.push_back(question);
            co_return answer;
        }));
    }
};

TEST_F(PdfWorkerTest, CountsTheChaptersAndCancelInTheMiddleLeavesNoFile)
{
    openExport(&PdfExportDialog::show);
    savePath(u"cancelled.pdf"_s);
    QPointer<ProseExportDialog> shown(exportDialog());
    const int formHeight = shown->height();
    click(shown->primaryButton());
    const QRegularExpression counted(u"^Generating manuscript PDF \\((\\d+) / (\\d+)\\)\u2026$"_s);
    ASSERT_TRUE(spinUntil([&] { return !shown || counted.match(shown->statusText()).hasMatch(); }));
    ASSERT_TRUE(shown);
    const QRegularExpressionMatch match = counted.match(shown->statusText());
    EXPECT_GE(match.captured(2).toInt(), kChapters);   // the long ones and the fixture's own
    ASSERT_LT(match.captured(1).toInt(), kChapters);
    DialogButton *cancel = button(u"Cancel"_s);
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());   // the interface thread answers while the worker writes
    // The card fits its progress: no empty height the form left behind, nothing to scroll.
    EXPECT_LT(shown->height(), formHeight);
    for (const QScrollBar *bar : shown->findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible());
    screenshot(u"pdf_export_writing_on_a_worker"_s);
    click(cancel);

    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    settle();
    QTest::qWait(300);   // room for a writer that would go on to ask for a path
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(QDir(files.path()).isEmpty());
    EXPECT_TRUE(fired.filter(u"as PDF"_s).isEmpty());
    EXPECT_EQ(notice(), QString());
}

TEST_F(PdfWorkerTest, TheWholeLongBookIsWrittenWhenLeftToFinish)
{
    openExport(&PdfExportDialog::show);
    const QString path = savePath(u"long.pdf"_s);
    runExport();
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(toolComplaints(u"pdf"_s, path), QString());
}

} // namespace
} // namespace brevadine::app::testing
