// tests/comic_studio/comic_studio_output_test.cpp: the comic studio's preview and export driven
// through its menus against the local server: the checks' dialog, the previews, the saved files
// (checked by qpdf, pdfinfo and epubcheck when installed) and the suggested names.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/comic_studio/comic_book_output_menus.h"
#include "app/comic_studio/comic_book_preview_dialogs.h"
#include "app/comic_studio/comic_studio_toolbar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/export/export_services.h"
#include "app/export/fixed_layout_epub_view.h"
#include "app/export/pdf_preview.h"
#include "app/export/pdf_zoom_controls.h"
#include "tests/export_dialogs/pdf_zoom_checks.h"
#include "tests/support/file_checks.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

namespace brevadine::app::testing {
namespace {

// Runs the studio's preview and export menus from the key press to the finished file. A test
// stores a comic with one picture, chooses a menu entry, answers the dialog of issues, and then
// exports from the preview or closes it. The question for a file name is replaced by one that
// records itself and answers with a path in a temporary folder. state().isExporting() spans the
// whole run, so tests wait for it to turn false before looking at questions, messages and files.
class ComicStudioOutput : public ComicStudioFixture
{
protected:
    ComicStudioOutput()
    {
        // The PDF's temporary files land here, where the tests can see them go.
        qputenv("TMPDIR", temporaries.path().toLocal8Bit());
        // Stands in for the system's save dialog, which a test could not answer. The suggested
        // name is accepted as it is, so a file's name on disk also shows what was suggested.
        container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
            questions.push_back(question);
            co_return folder.filePath(question.suggestedName);
        }));
    }

    // A comic of one page with one panel holding artwork of a picture on the local server.
    void openWithArtwork(const QString &title, QSize pixels = QSize(160, 120))
    {
        // Builds the comic through the studio's commands, stores it under the wanted title and
        // opens it again, so that tests start from a clean studio holding what the server
        // returned.
        open();
        QImage image(pixels, QImage::Format_RGB32);
        image.fill(QColor(0x3A, 0x6E, 0xA5));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The picture must be in the library before the artwork is inserted, because the element
        // refers to it by asset.
        const IllustrationAsset asset = finish(ComicBookActions::uploadIllustration(*container, bytes, u"harbour.png"_s, serverTree()->id));
        state().addSpread();
        state().applyTemplate(comic_books::ComicPanelTemplate::single);
        state().insertElement(ComicElementType::artwork, asset);
        ComicBookDocument renamed = state().document();
        // The title is changed on a copy and saved together with the spreads, outside the studio's
        // own delayed save.
        renamed.title = title;
        finish(ComicBookActions::saveLayout(*container, renamed, state().spreads()));
        // The open studio still counts its edits as unsaved and holds the old title; they are
        // dropped so that no later save writes them over the renamed comic.
        state().discardUnsavedChanges();
        reopen();
    }
    // Picks a menu's entry with the keyboard, as the author opens it from the bar.
    // `picture`: the name of a screenshot of the open menu over the window.
    void chooseEntry(FixedLayoutOutputMenu *menu, int entry, const QString &picture = {})
    {
        // Queued before the click, because a menu that runs its own event loop keeps mouseClick()
        // from returning until it closes. The timer fires inside that loop, when the popup is
        // already open.
        QTimer::singleShot(0, [this, entry, picture] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            if (!picture.isEmpty()) {
                QPixmap shown = window.grab();
                QPainter painter(&shown);
                // The popup is a window of its own and is absent from the main window's grab, so
                // it is painted in at its position relative to that window.
                painter.drawPixmap(window.mapFromGlobal(popup->pos()), popup->grab());
                painter.end();
                EXPECT_TRUE(shown.save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(picture + QStringLiteral(".png"))));
            }
            // The first Down highlights the first entry, so entry 0 takes one press and entry 2
            // takes three.
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QTest::mouseClick(menu, Qt::LeftButton);
    }
    // Looks for a visible dialog of the given type, since a closed one may stay a hidden child of
    // the window until it is deleted. Returns null after a timeout, so callers check the result
    // before using it.
    template<typename Dialog>
    Dialog *shownPreview()
    {
        Dialog *found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (Dialog *each : window.findChildren<Dialog *>())
                if (each->isVisible())
                    found = each;
            return found != nullptr;
        }));
        return found;
    }
    // The dialog's object name tells the issues from other dialogs, such as the cover designer;
    // warnings and errors both come in this one and differ in title and buttons.
    bool issuesShown() { return spinUntil([&] { return dialog() && dialog()->objectName() == u"fixedLayoutIssuesDialog"_s; }); }
    void savePreviewPicture(QWidget *preview, const QString &name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(preview->grab().save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(name + u".png"_s)));
    }
    // Joins a message and its detail into one string, such as "Artwork needs alt text. / Page
    // ...", so a test can check both parts. The detail is looked up under the message's own
    // parent, which keeps the pairs together when there are several issues.
    QStringList issueTexts()
    {
        QStringList texts;
        for (QLabel *label : dialog()->findChildren<QLabel *>(u"issueMessage"_s))
            texts << label->text() + u" / "_s + label->parentWidget()->findChild<QLabel *>(u"issueDetail"_s)->text();
        return texts;
    }
    // The variable belongs to the whole process. It is cleared before the members go, so that
    // later tests are not pointed at a removed folder.
    ~ComicStudioOutput() override { qunsetenv("TMPDIR"); }
    ComicStudioToolbar *bar() { return entry->loaded()->toolbar(); }
    // Hidden files are listed too, so a leftover whose name starts with a dot is also noticed.
    QStringList temporaryFiles() const { return QDir(temporaries.path()).entryList(QDir::Files | QDir::Hidden); }

    // Kept apart from the folder for saved files, so that a leftover working file and an unwanted
    // result can be told from each other.
    QTemporaryDir temporaries;
    QTemporaryDir folder;
    // Holds one entry for each save question the constructor's asker received; empty after a run
    // means that asker was not reached.
    std::vector<SaveFileQuestion> questions;
};

TEST_F(ComicStudioOutput, WarningsAskThenThePreviewLeadsToAPdfThatReadersAccept)
{
    openWithArtwork(u"Night: Part 1?"_s);
    picture(u"comic_output_toolbar"_s);
    chooseEntry(bar()->exportMenu(), 0, u"comic_output_export_menu"_s);
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), u"Preflight warnings"_s);
    const QStringList texts = issueTexts();
    // openWithArtwork() gives its picture no alt text. That is a warning, not an error, so the
    // export may still go on.
    EXPECT_TRUE(texts.filter(u"Artwork needs alt text."_s).size() == 1) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.first().contains(u"/ Page "_s));
    // The run already counts as exporting while the question is open, and both menus are off, so a
    // second output cannot be started from them meanwhile.
    EXPECT_TRUE(state().isExporting());
    EXPECT_FALSE(bar()->exportMenu()->isEnabled());
    EXPECT_FALSE(bar()->previewMenu()->isEnabled());
    screenshot(u"comic_output_warnings"_s);
    pressEnter(button(u"Export anyway"_s));

    auto *preview = shownPreview<ComicBookPdfPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), u"Comic print preview"_s);
    EXPECT_EQ(preview->closeButton()->toolTip(), u"Back to editor"_s);
    ASSERT_NE(preview->exportButton(), nullptr);
    EXPECT_EQ(preview->exportButton()->text(), u"Export PDF"_s);
    // The preview loads its document after it is shown, so the page count has to be waited for.
    EXPECT_TRUE(spinUntil([&] { return preview->preview()->pageCount() == 1; }));
    EXPECT_EQ(temporaryFiles().size(), 1) << "the PDF waits in one file: " << temporaryFiles().join(u' ').toStdString();
    savePreviewPicture(preview, u"comic_output_pdf_preview"_s);
    click(preview->exportButton());
    // As the application's own loop does at once: what was let go as the preview closed goes now,
    // and the export must still go on to the save question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // This turns false after the save question and the writing, not when the preview closes, so
    // the file can be checked from here on.
    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, u"Save comic book PDF"_s);
    // The colon and the question mark of the title are left out of the file name: "Night: Part 1?"
    // becomes "Night Part 1.pdf".
    EXPECT_EQ(questions[0].suggestedName, u"Night Part 1.pdf"_s);
    EXPECT_EQ(questions[0].extension, u"pdf"_s);
    const QString path = folder.filePath(u"Night Part 1.pdf"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    // An empty string means the checks had no complaint; anything else is printed by the failed
    // comparison.
    EXPECT_EQ(file_checks::bookFileComplaints(u"pdf"_s, path), QString());
    EXPECT_FALSE(state().message());
    EXPECT_TRUE(bar()->exportMenu()->isEnabled());
    // The preview's working file must be gone once the PDF has been saved under its own name.
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

TEST_F(ComicStudioOutput, ASaveThatFailsIsReportedAndLeavesNoFileBehind)
{
    // Replaces the asker set in the constructor. The path lies in a folder that does not exist, so
    // the failure comes at the last step, after the preview has been made and accepted.
    container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion) -> QCoro::Task<std::optional<QString>> {
        co_return folder.filePath(u"no such folder/Harbour Lights.pdf"_s);
    }));
    openWithArtwork(u"Harbour Lights"_s);
    chooseEntry(bar()->exportMenu(), 0);
    ASSERT_TRUE(issuesShown());
    pressEnter(button(u"Export anyway"_s));
    auto *preview = shownPreview<ComicBookPdfPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    click(preview->exportButton());
    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    ASSERT_TRUE(state().message());
    EXPECT_TRUE(state().message()->startsWith(u"Export failed: "_s)) << state().message()->toStdString();
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
    // Neither a partial PDF nor the missing folder may have been created by the attempt.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ComicStudioOutput, CancelWhileThePdfIsMadeStopsItAndLeavesNoFileBehind)
{
    // Sixteen million pixels give the PDF enough work for the progress window to be seen and its
    // Cancel pressed.
    openWithArtwork(u"Harbour Lights"_s, QSize(4000, 4000));
    chooseEntry(bar()->exportMenu(), 0);
    ASSERT_TRUE(issuesShown());
    pressEnter(button(u"Export anyway"_s));
    // Cancel in the turn the window is seen in: once events go through (a screenshot lets them),
    // the PDF may be made before the press on a quick or a loaded machine.
    ASSERT_TRUE(spinUntil([&] {
        // This condition also acts: it returns false until the window is visible, then clicks
        // Cancel and returns true at once, which ends the wait and keeps the click to a single
        // one.
        auto *progress = window.findChild<BrevadineDialog *>(u"fixedLayoutProgress"_s);
        if (!progress || !progress->isVisible())
            return false;
        screenshotAsItStands(u"comic_output_progress"_s);
        click(progress->findChild<QPushButton *>(u"cancelOutput"_s));
        return true;
    }));

    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    EXPECT_FALSE(state().message()) << state().message()->toStdString();   // the author's own Cancel needs no notice
    // Hidden dialogs would be found here as well, so this shows that no preview was left under the
    // window at all, not merely that none is visible.
    EXPECT_TRUE(window.findChildren<ComicBookPdfPreviewDialog *>().isEmpty());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(bar()->exportMenu()->isEnabled());
}

TEST_F(ComicStudioOutput, TheEpubPreviewShowsItsPagesAndTheSavedEpubPassesTheChecker)
{
    openWithArtwork(u"Harbour Lights"_s);
    chooseEntry(bar()->exportMenu(), 1);
    ASSERT_TRUE(issuesShown());
    pressEnter(button(u"Export anyway"_s));
    auto *preview = shownPreview<ComicBookEpubPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), u"Fixed-layout EPUB preview"_s);
    EXPECT_EQ(preview->findChild<PdfZoomControls *>(), nullptr) << "PDF zoom over EPUB pages";
    ASSERT_EQ(preview->preview()->pages().pages.size(), 1);
    // Page numbers start at 0 here; the comic's single page is the only one there is to render.
    const QImage page = preview->preview()->renderedPage(0);
    ASSERT_FALSE(page.isNull());
    // The artwork where the studio placed it in the panel, near the top of the page.
    const QColor centre = page.pixelColor(page.width() / 2, page.height() * 28 / 100);
    // Adds up how far blue and red are from the picture's fill and allows 40 in total for
    // rendering. Bare white paper would give 90 + 197 = 287, so the check fails if the artwork is
    // missing from that spot.
    EXPECT_LT(std::abs(centre.blue() - 0xA5) + std::abs(centre.red() - 0x3A), 40) << centre.name().toStdString();
    savePreviewPicture(preview, u"comic_output_epub_preview"_s);
    click(preview->exportButton());
    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, u"Save fixed-layout comic EPUB"_s);
    const QString path = folder.filePath(u"Harbour Lights.epub"_s);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(file_checks::bookFileComplaints(u"epub"_s, path), QString());
}

TEST_F(ComicStudioOutput, AnErrorLeavesOnlyBackToEditorAndClosingThePreviewWritesNothing)
{
    openWithArtwork(u"???"_s);
    // Artwork whose asset the library does not hold blocks the print PDF.
    QJsonObject payload = QJsonDocument::fromJson(state().currentPage()->elements->front().payloadJson.toUtf8()).object();
    // A random id matches no stored asset, which turns the artwork's issue from a warning into an
    // error.
    payload[u"assetId"_s] = Uuid::random().toString();
    ComicElement changed = state().currentPage()->elements->front();
    changed.payloadJson = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    // The broken element goes into copies that are saved directly. The open studio's own state
    // stays unchanged, and reopen() then loads the altered layout from the server.
    ComicBookDocument document = state().document();
    RecordList<ComicBookSpread> spreads = state().spreads();
    spreads.front().pages->front().elements->front() = changed;
    finish(ComicBookActions::saveLayout(*container, document, spreads));
    reopen();

    chooseEntry(bar()->previewMenu(), 0);
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), u"Preview needs attention"_s);
    screenshot(u"comic_output_blocked"_s);
    EXPECT_TRUE(issueTexts().filter(u"Artwork asset is missing."_s).size() == 1) << issueTexts().join(u'\n').toStdString();
    QStringList labels;
    for (DialogButton *each : dialog()->findChildren<DialogButton *>())
        labels << each->text();
    // The whole list is compared, so the test fails if an error dialog also offers a way to go on,
    // as the warnings dialog does.
    EXPECT_EQ(labels, QStringList{u"Back to editor"_s});
    pressEnter(button(u"Back to editor"_s));
    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    EXPECT_TRUE(window.findChildren<ComicBookPdfPreviewDialog *>().isEmpty());

    // The EPUB in export mode is blocked the same way, and nothing is saved.
    chooseEntry(bar()->exportMenu(), 1);
    // Refusing the preview has ended that run and enabled the menus again, so a second output can
    // start in the same studio.
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), u"Export needs attention"_s);
    pressEnter(button(u"Back to editor"_s));
    ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
    EXPECT_TRUE(questions.empty());
}

// At a laptop's size and in the smallest window: the whole page on opening, then zoomed.
TEST_F(ComicStudioOutput, PreviewModeOffersPreviewAnywayAndNoExportButton)
{
    // The comic has the missing alt text but no error, so the preview can be reached in spite of
    // the warning.
    openWithArtwork(u"???"_s);
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        // The studio was given its geometry by hand when it was opened and has to be fitted to the
        // window again after the resize.
        entry->setGeometry(window.rect());
        chooseEntry(bar()->previewMenu(), 0, size.width() == 1280 ? u"comic_output_preview_menu"_s : QString());
        ASSERT_TRUE(issuesShown());
        pressEnter(button(u"Preview anyway"_s));
        auto *preview = shownPreview<ComicBookPdfPreviewDialog>();
        ASSERT_NE(preview, nullptr);
        // The same dialog class serves both menus; opened from the preview menu it comes without
        // an export button, and the accessor returns null.
        EXPECT_EQ(preview->exportButton(), nullptr);
        zoomPdfPreviewAsAnAuthor(preview, preview->preview(), u"comic_print_preview_%1x%2"_s.arg(size.width()).arg(size.height()));
        click(preview->closeButton());
        // A preview counts as exporting too, until its dialog is closed; the next size can only be
        // tried once the menu is enabled again.
        ASSERT_TRUE(spinUntil([&] { return !state().isExporting(); }));
        EXPECT_TRUE(questions.empty());
        EXPECT_TRUE(bar()->previewMenu()->isEnabled());
        EXPECT_TRUE(temporaryFiles().isEmpty()) << "closing the preview removes the PDF: " << temporaryFiles().join(u' ').toStdString();
    }
}

TEST_F(ComicStudioOutput, ThePrintCoverEntryOpensTheDesignerWhileNoCoverIsStored)
{
    openWithArtwork(u"Harbour Lights"_s);
    chooseEntry(bar()->exportMenu(), 2);
    // The dialog expected here is any but the issues dialog: this entry leads to the designer
    // without first asking about the comic's warnings.
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() != u"fixedLayoutIssuesDialog"_s; }));
    EXPECT_FALSE(state().isExporting());   // the designer, not an export
    // Closes the designer without a result, as when the author backs out; no save question may
    // follow.
    dialog()->closeWith(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));
    EXPECT_TRUE(questions.empty());
}

} // namespace
} // namespace brevadine::app::testing
