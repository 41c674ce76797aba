// tests/first_hour/book_exports_test.cpp: a newcomer's road from sign-up to the three book files:
// a project from the Projects page's button, a book from the command bar, words typed into its
// scene, then EPUB, PDF and DOCX exported from the Import / Export page through Qt's own save
// dialog, each file checked by the tools the setup installs (epubcheck, qpdf and pdfinfo, unzip).
#include "app/commands/power_bar.h"
#include "app/dialogs/new_book_dialog.h"
#include "app/dialogs/new_project_dialog.h"
#include "app/export/prose_export_dialog.h"
#include "tests/first_hour/first_hour_fixture.h"
#include "tests/support/file_checks.h"
#include "tests/support/file_dialog_keys.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace brevadine::app {
namespace {

using namespace first_hour;

struct BookFormat
{
    const char *card;        // the export card's title on the Import / Export page
    const char *file;        // the name typed: each starts with its own letter, so the save dialog's completer has nothing to offer
    const char *extension;
    std::array<const char *, 2> tools;   // what checks the file; the setup installs them
};

constexpr std::array kBookFormats{
    BookFormat{"EPUB", "ebook", "epub", {"epubcheck", nullptr}},
    BookFormat{"PDF", "print", "pdf", {"qpdf", "pdfinfo"}},
    BookFormat{"DOCX", "word", "docx", {"unzip", nullptr}},
};

// A dialog once it has the keyboard, as it takes it when it opens.
template<typename D>
D *focusedDialog()
{
    QWidget *focused = QApplication::focusWidget();
    return focused ? qobject_cast<D *>(focused->window()) : nullptr;
}

template<typename D>
D *shownDialog()
{
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<D *>(shown); found && found->isVisible())
            return found;
    return nullptr;
}

// A quest completed on the way is celebrated over the window: the author says "Awesome!".
void dismissCelebration()
{
    for (QWidget *shown : QApplication::topLevelWidgets())
        if (shown->objectName() == QStringLiteral("celebrationOverlay") && shown->isVisible())
            if (auto *awesome = shown->findChild<QPushButton *>(QStringLiteral("celebrationAwesome")))
                QTest::mouseClick(awesome, Qt::LeftButton);
}

class BookExportsRun : public FirstHourRun
{
protected:
    // Qt's own save dialog whatever the platform offers: the one a key event can type into.
    BookExportsRun() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    ~BookExportsRun() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    // The first scene of the new book's first draft, once the author has made its chapter.
    static std::optional<protocol::Scene> firstSceneOfTheBook(MainApp &app)
    {
        const std::optional<protocol::Uuid> draft = firstDraftOfTheBook(app);
        if (!draft)
            return std::nullopt;
        const protocol::RecordList<protocol::Chapter> chapters
            = finish(app.bootstrap().client()->projects.getChaptersAndScenesForDraft(*draft));
        if (chapters.empty() || !chapters.front().scenes || chapters.front().scenes->empty())
            return std::nullopt;
        return chapters.front().scenes->front();
    }

    static std::optional<protocol::Uuid> firstDraftOfTheBook(MainApp &app)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::AuthorProfile profile = *currentProfile(app.container().read(authorProfileProvider));
        const std::optional<protocol::Project> project = finish(client.projects.getAuthorCurrentProject(profile.id));
        if (!project || !project->books || project->books->empty() || !project->books->front().drafts
            || project->books->front().drafts->empty())
            return std::nullopt;
        return project->books->front().drafts->front().id;
    }

    // The row of a book item, clicked in the books section with the window active again: on X
    // the keyboard comes back to the window a dialog was over once it is active.
    void clickBookRow(ShellWindow &window, const protocol::Uuid &id)
    {
        const QModelIndex row = bookRow(id);
        ASSERT_TRUE(row.isValid());
        SectionTreeView *books = m_tree->sectionView(WSSection::books);
        window.activateWindow();
        ASSERT_TRUE(spinUntil([&] { return window.isActiveWindow(); }));
        QTest::mouseClick(books->viewport(), Qt::LeftButton, {}, books->visualRect(row).center() + QPoint(40, 0));
        ASSERT_TRUE(spinUntil([&] { return m_tree->selectedId() == std::optional(id) && QApplication::focusWidget(); }));
    }

    QTemporaryDir m_files;
};

TEST_F(BookExportsRun, ANewAuthorsBookIsSavedAsEpubPdfAndDocxThroughTheSaveDialog)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();

    // The project, from the button of the Projects page; Enter in its name confirms.
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::projects);
    QPushButton *newProject = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (newProject = find<QPushButton>(window, QStringLiteral("newProjectButton"))) != nullptr; }));
    EXPECT_EQ(unreadableTexts(*find<QWidget>(window, QStringLiteral("projectSectionNew"))), QStringList());
    screenshot(window, shotName(QStringLiteral("book-01-no-project-yet")));
    QTest::mouseClick(newProject, Qt::LeftButton);
    NewProjectDialog *projectDialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (projectDialog = focusedDialog<NewProjectDialog>()) != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Winter Book"));
    screenshotWithDialog(window, *projectDialog, shotName(QStringLiteral("book-02-new-project")));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return shownDialog<NewProjectDialog>() == nullptr; }));
    openProjectInTheWorkspace(*app);

    // The book, from the command bar; Enter moves through its fields and creates it from the drop-down.
    press(Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return powerBar(*app) != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("New Book"));
    auto *bar = qobject_cast<PowerBarOverlay *>(powerBar(*app));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !bar->rows().empty() && bar->rows().front().title == QStringLiteral("New Book"); }));
    press(Qt::Key_Return);
    NewBookDialog *bookDialog = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (bookDialog = focusedDialog<NewBookDialog>()) != nullptr; }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("The Long Winter"));
    const auto focusedField = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focusedField() == QStringLiteral("subtitleField"); })) << focusedField().toStdString();
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return focusedField() == QStringLiteral("genreField"); })) << focusedField().toStdString();
    ASSERT_TRUE(shownDialog<NewBookDialog>()) << "Enter in the subtitle moves on; it does not create the book";
    screenshotWithDialog(window, *bookDialog, shotName(QStringLiteral("book-03-new-book")));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return shownDialog<NewBookDialog>() == nullptr; }));

    // A new book's draft starts empty: its first chapter, from the draft's menu in the tree
    // (Shift+F10), brings a scene.
    std::optional<protocol::Uuid> draftId;
    ASSERT_TRUE(spinUntil([&] { return (draftId = firstDraftOfTheBook(*app)).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickBookRow(window, *draftId));
    press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(spinUntil([&] { return m_tree->shownMenu() && m_tree->shownMenu()->isVisible(); }));
    QMenu *menu = m_tree->shownMenu();
    for (QAction *action : menu->actions())
        if (action->text() == QStringLiteral("New Chapter"))
            menu->setActiveAction(action);
    ASSERT_TRUE(menu->activeAction() && menu->activeAction()->text() == QStringLiteral("New Chapter"));
    QTest::keyClick(menu, Qt::Key_Return);
    BrevadineDialog *chapterDialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        chapterDialog = focusedDialog<BrevadineDialog>();
        return chapterDialog && chapterDialog->windowTitle() == QStringLiteral("New Chapter");
    }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("The Harbour"));
    screenshotWithDialog(window, *chapterDialog, shotName(QStringLiteral("book-03b-new-chapter")));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([] { return shownDialog<BrevadineDialog>() == nullptr; }));

    // Words typed into the book's scene, opened from its row with Enter.
    std::optional<protocol::Scene> scene;
    ASSERT_TRUE(spinUntil([&] { return (scene = firstSceneOfTheBook(*app)).has_value(); }));
    ASSERT_NO_FATAL_FAILURE(clickBookRow(window, scene->id));
    press(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return showsLoadedEditor(*app, tabIdOf(*scene), scene->id); }));
    const QString words = QStringLiteral("The harbour froze in one night, and the boats stayed where they were.");
    typeInto(*app, *scene, words);
    ASSERT_TRUE(spinUntil([&] { return serverText(*app, *scene).value_or(QString()).contains(words); }));
    screenshot(window, shotName(QStringLiteral("book-04-words-typed")));

    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::importExport);
    QWidget *page = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (page = find<QWidget>(window, QStringLiteral("importExportPage"))) != nullptr; }));
    for (const BookFormat &format : kBookFormats) {
        SCOPED_TRACE(format.card);
        const QString extension = QString::fromLatin1(format.extension);
        // The card, pressed with Enter.
        QWidget *card = nullptr;
        for (QWidget *each : page->findChildren<QWidget *>(QStringLiteral("ioCard")))
            if (each->isVisible() && each->accessibleName() == QLatin1String(format.card) && each->parentWidget()->objectName() == QStringLiteral("exportCards"))
                card = each;
        ASSERT_NE(card, nullptr);
        dismissCelebration();   // the last export may have completed a quest
        window.activateWindow();   // back from the last export's dialogs
        ASSERT_TRUE(spinUntil([&] { return window.isActiveWindow(); }));
        card->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(spinUntil([&] { return card->hasFocus(); }));
        press(Qt::Key_Return);
        ProseExportDialog *dialog = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (dialog = shownDialog<ProseExportDialog>()) && dialog->primaryButton()->isEnabled(); }));
        screenshotWithDialog(window, *dialog, shotName(QStringLiteral("book-05-%1-settings").arg(extension)));
        // Its primary button, focused and pressed with Enter, once a celebration that came in
        // meanwhile is dismissed and the dialog has the keyboard again.
        dismissCelebration();
        dialog->activateWindow();
        ASSERT_TRUE(spinUntil([&] { return dialog->isActiveWindow(); }));
        dialog->primaryButton()->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);

        // The save dialog: the path typed over the suggested name, Enter.
        QFileDialog *save = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (save = shownDialog<QFileDialog>()) != nullptr; })) << "no save dialog";
        auto *name = save->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("The Long Winter.") + extension);
        const QString path = m_files.filePath(QString::fromLatin1(format.file) + u'.' + extension);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClicks(name, path);
        if (name->completer() && name->completer()->popup())
            name->completer()->popup()->hide();   // the path is whole: no suggestion is taken
        ASSERT_EQ(name->text(), path);
        screenshotWithDialog(window, *save, shotName(QStringLiteral("book-06-%1-save-dialog").arg(extension)));
        ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name)) << "the save dialog stays open";

        // A loaded machine writes a book slowly: a minute before it counts as stuck.
        const auto exported = [] { return shownDialog<ProseExportDialog>() == nullptr; };
        ASSERT_TRUE(spinUntil(exported) || spinUntil(exported) || spinUntil(exported))
            << "still: " << (shownDialog<ProseExportDialog>() ? shownDialog<ProseExportDialog>()->statusText().toStdString() : "");
        ASSERT_TRUE(QFile::exists(path));
        screenshot(window, shotName(QStringLiteral("book-07-%1-saved").arg(extension)));
        for (const char *tool : format.tools)
            if (tool)
                EXPECT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                    << tool << " is not installed: scripts/setup installs it";
        EXPECT_EQ(file_checks::bookFileComplaints(extension, path), QString());
    }
    EXPECT_EQ(QDir(m_files.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("ebook.epub"), QStringLiteral("print.pdf"), QStringLiteral("word.docx")}));
    settleReads(*app, {*scene});
}

} // namespace
} // namespace brevadine::app
