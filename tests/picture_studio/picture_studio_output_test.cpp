// tests/picture_studio/picture_studio_output_test.cpp: the picture studio's preview and export
// driven through its menus against the local server: warnings that ask, findings that block,
// a clicked finding taking the author to its spread, page and element, the previews and the saved
// files (checked by qpdf, pdfinfo and epubcheck when installed).
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/export/export_services.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/export/fixed_layout_epub_view.h"
#include "app/export/pdf_preview.h"
#include "app/picture_studio/picture_book_output_menu.h"
#include "app/picture_studio/picture_book_preview_dialogs.h"
#include "tests/export_dialogs/pdf_zoom_checks.h"
#include "tests/support/file_checks.h"

#include <QTemporaryDir>

namespace brevadine::app::testing {
namespace {

// Drives an output from a menu entry through the findings dialog and the preview to the save
// question, which is answered here without a file dialog. Each stage leaves something to check:
// the findings' rows, the visible preview, the recorded questions, the files in the two temporary
// folders. Where a test waits for isExporting() to turn false, it is waiting for the whole chain
// to end, whether by a saved file, a closed dialog or a clicked finding.
class PictureStudioOutput : public PictureStudio
{
protected:
    PictureStudioOutput()
    {
        // The PDF's temporary files land here, where the tests can see them go.
        qputenv("TMPDIR", temporaries.path().toLocal8Bit());
        // Installed before a test opens its studio. The answer is the suggested name inside
        // `folder`, so a test finds the saved file by that name, and each question is kept so that
        // its title and the number of questions can be checked.
        container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
            questions.push_back(question);
            co_return folder.filePath(question.suggestedName);
        }));
    }

    // Two spreads: a picture (small for its frame, so below 300 DPI, and without alt text) on the
    // second spread's first page.
    LoadedPictureBookStudio &openBook(const QString &title)
    {
        // Uploaded first, because the element's payload below has to carry the id the server gave
        // the picture.
        fox = uploadPicture(QStringLiteral("fox.png"), QColor(0xE0, 0x8A, 0x3C));
        // The first spread has two pages and the second has one, so the picture's page is the
        // third of the book. Findings about it therefore read "Spread 2 · Page 3", although it is
        // the first page of its own spread.
        const PictureBookDocument book = makeBook(
            title, {spreadOf(0, 2),
                    spreadOf(1, 1,
                             {stored("image", 0, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.5})"),
                                     QStringLiteral(R"({"assetId":"%1"})").arg(fox.id.toString()))})});
        return openStudio(book.id);
    }
    // `picture`: the name of a screenshot of the open menu over the window.
    void chooseEntry(FixedLayoutOutputMenu *menu, int entry, const QString &picture = {})
    {
        // Queued before the click at the end of this method: the click may not return while the
        // menu is open, and the keys must reach the menu from inside that wait.
        QTimer::singleShot(0, [this, entry, picture] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A failed ASSERT leaves this lambda, not the test, which goes on to its own next
            // check.
            ASSERT_NE(popup, nullptr);
            if (!picture.isEmpty()) {
                // The popup is a window of its own and is missing from the grab of `window`, so it
                // is painted in at its global position mapped to window coordinates.
                QPixmap shown = window.grab();
                QPainter painter(&shown);
                painter.drawPixmap(window.mapFromGlobal(popup->pos()), popup->grab());
                painter.end();
                EXPECT_TRUE(shown.save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(picture + QStringLiteral(".png"))));
            }
            // The first Down lands on the first entry, so entry n takes n + 1 presses: one for
            // entry 0, three for entry 2. In the export menu 0 is the print PDF, 1 the EPUB and 2
            // the print cover.
            for (int i = 0; i <= entry; ++i)
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        QTest::mouseClick(menu, Qt::LeftButton);
    }
    // The object name tells the findings dialog from other dialogs, such as the cover designer.
    // Warnings and blocking findings share it, so tests read the window title to know which they
    // got.
    bool issuesShown() { return spinUntil([&] { return dialog() && dialog()->objectName() == QStringLiteral("fixedLayoutIssuesDialog"); }); }
    template<typename Dialog>
    Dialog *shownPreview()
    {
        // Hidden previews are passed over, since one that was closed may still be a child of the
        // window until its deferred deletion. After a timeout the result is null, so callers check
        // it before use.
        Dialog *found = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            for (Dialog *each : window.findChildren<Dialog *>())
                if (each->isVisible())
                    found = each;
            return found != nullptr;
        }));
        return found;
    }
    // Needs an open dialog, so call it after issuesShown(). The pointers are good for as long as
    // that dialog lives.
    QList<QPushButton *> rows() { return dialog()->findChildren<QPushButton *>(QStringLiteral("issueRow")); }
    static QString detailOf(QPushButton *row) { return row->findChild<QLabel *>(QStringLiteral("issueDetail"))->text(); }
    static QString messageOf(QPushButton *row) { return row->findChild<QLabel *>(QStringLiteral("issueMessage"))->text(); }
    void savePreviewPicture(QWidget *preview, const QString &name)
    {
        QApplication::processEvents();
        EXPECT_TRUE(preview->grab().save(QDir(QStringLiteral(BREVADINE_SCREENSHOT_DIR)).filePath(name + QStringLiteral(".png"))));
    }

    IllustrationAsset fox;
    // The body runs before the members are destroyed, so TMPDIR stops naming the folder while the
    // folder still exists.
    ~PictureStudioOutput() override { qunsetenv("TMPDIR"); }
    // Hidden files count too, so a leftover with a dotted name is noticed; subfolders do not
    // count.
    QStringList temporaryFiles() const { return QDir(temporaries.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir temporaries;
    // Kept apart from `temporaries`, so a saved export is not mistaken for a temporary file left
    // behind.
    QTemporaryDir folder;
    // In the order asked. Empty means that no output got as far as asking where to save.
    std::vector<SaveFileQuestion> questions;
};

TEST_F(PictureStudioOutput, WarningsAskAndExportAnywayLeadsToAnEpubTheCheckerAccepts)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Moon / Stars"));
    shot(QStringLiteral("picture_output_toolbar"));
    chooseEntry(s.exportMenu(), 1, QStringLiteral("picture_output_export_menu"));
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Preflight warnings"));
    ASSERT_FALSE(rows().isEmpty());
    EXPECT_EQ(detailOf(rows().front()), QStringLiteral("Spread 2 · Page 3"));
    QStringList messages;
    for (QPushButton *row : rows())
        messages << messageOf(row);
    EXPECT_TRUE(messages.contains(QStringLiteral("fox.png has no alt text."))) << messages.join(u'\n').toStdString();
    // The menu stays disabled while the findings wait for an answer, so a second export cannot be
    // started from it meanwhile.
    EXPECT_FALSE(s.exportMenu()->isEnabled());
    screenshot(QStringLiteral("picture_output_warnings"));
    pressEnter(button(QStringLiteral("Export anyway")));

    auto *preview = shownPreview<PictureBookEpubPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Picture-book EPUB preview"));
    // One page for each book page, not for each spread: 2 + 1 = 3.
    ASSERT_EQ(preview->preview()->pages().pages.size(), 3);
    EXPECT_EQ(preview->preview()->pages().links.size(), 3);
    EXPECT_TRUE(preview->preview()->showAnchor(preview->preview()->pages().pages[2].anchor));
    savePreviewPicture(preview, QStringLiteral("picture_output_epub_preview"));
    click(preview->exportButton());
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, QStringLiteral("Save fixed-layout picture-book EPUB"));
    // The slash is dropped and the spaces on both sides of it stay, which is why "Moon / Stars"
    // gives a name with two spaces.
    EXPECT_EQ(questions[0].suggestedName, QStringLiteral("Moon  Stars.epub"));
    const QString path = folder.filePath(QStringLiteral("Moon  Stars.epub"));
    ASSERT_TRUE(QFileInfo::exists(path));
    // An empty string means the checks had no complaint.
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("epub"), path), QString());
    EXPECT_TRUE(spinUntil([&] { return notice() == QStringLiteral("Picture-book EPUB exported."); }));
}

TEST_F(PictureStudioOutput, ThePrintPdfIsPreviewedThenSavedUnderItsSuggestedName)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Night: Part 1?"));
    chooseEntry(s.exportMenu(), 0);
    ASSERT_TRUE(issuesShown());
    pressEnter(button(QStringLiteral("Export anyway")));
    auto *preview = shownPreview<PictureBookPdfPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print preview"));
    EXPECT_TRUE(spinUntil([&] { return preview->preview()->pageCount() == 3; }));
    // Counted while the preview is open; the same folder must be empty again at the end of the
    // test, once the export is done.
    EXPECT_EQ(temporaryFiles().size(), 1) << "the PDF waits in one file: " << temporaryFiles().join(u' ').toStdString();
    savePreviewPicture(preview, QStringLiteral("picture_output_pdf_preview"));
    click(preview->exportButton());
    // As the application's own loop does at once: what was let go as the preview closed goes now,
    // and the export must still go on to the save question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, QStringLiteral("Save picture book PDF"));
    // The colon and the question mark are dropped. The colon had a space after it but none before,
    // so a single space is left here.
    EXPECT_EQ(questions[0].suggestedName, QStringLiteral("Night Part 1.pdf"));
    const QString path = folder.filePath(QStringLiteral("Night Part 1.pdf"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("pdf"), path), QString());
    EXPECT_TRUE(spinUntil([&] { return notice() == QStringLiteral("Picture book PDF exported."); }));
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

// At a laptop's size and in the smallest window: the whole first page on opening, then zoomed.
TEST_F(PictureStudioOutput, ThePrintPreviewOpensWholeAtEachWindowSizeAndZooms)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        // The studio is sized by hand, as openStudio() does, so resizing the window alone is not
        // relied on to resize it.
        studio->resize(size);
        chooseEntry(s.previewMenu(), 0);
        ASSERT_TRUE(issuesShown());
        pressEnter(button(QStringLiteral("Preview anyway")));
        auto *preview = shownPreview<PictureBookPdfPreviewDialog>();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print preview"));
        // Opened from the preview menu, the same dialog has no export button, and the accessor
        // returns null.
        EXPECT_EQ(preview->exportButton(), nullptr);
        zoomPdfPreviewAsAnAuthor(preview, preview->preview(), QStringLiteral("picture_print_preview_%1x%2").arg(size.width()).arg(size.height()));
        click(preview->closeButton());
        // A preview counts as exporting too. The next round starts once this one has ended, so its
        // menu click does not meet a running output.
        ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

TEST_F(PictureStudioOutput, AClickedFindingSelectsItsSpreadPageAndElement)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    // The book opens on its first spread, so finding the second one selected later shows that the
    // click moved the selection.
    ASSERT_EQ(s.selectedSpreadId(), s.spreads()[0].id);
    chooseEntry(s.previewMenu(), 0, QStringLiteral("picture_output_preview_menu"));
    ASSERT_TRUE(issuesShown());
    QPushButton *row = rows().front();
    ASSERT_EQ(detailOf(row), QStringLiteral("Spread 2 · Page 3"));
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Space);
    // The click ends the output instead of going on to the preview, unlike "Preview anyway".
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    EXPECT_FALSE(dialog());
    EXPECT_TRUE(window.findChildren<PictureBookPdfPreviewDialog *>().isEmpty()) << "the output ends";
    // Read after the output has ended, so the ids compared are those of the spreads the studio
    // holds now.
    const PictureBookPage &page = s.spreads()[1].pages->front();
    EXPECT_EQ(s.selectedSpreadId(), s.spreads()[1].id);
    EXPECT_EQ(s.selectedPageId(), page.id);
    EXPECT_EQ(s.selectedElementId(), page.elements->front().id);
    shot(QStringLiteral("picture_output_issue_selected"));
}

TEST_F(PictureStudioOutput, AnIllustrationFromAFileAddressIsMissingAndOnlyBackToEditorIsOffered)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    // The copy keeps the uploaded picture's id, so the placed element still refers to it and the
    // changed storage path is the one difference.
    IllustrationAsset local = fox;
    local.storagePath = QStringLiteral("file:///etc/hostname");
    s.setAssets({local});
    chooseEntry(s.exportMenu(), 0);
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Export needs attention"));
    EXPECT_EQ(messageOf(rows().front()), QStringLiteral("The placed illustration is unavailable."));
    QStringList labels;
    for (DialogButton *each : dialog()->findChildren<DialogButton *>())
        labels << each->text();
    // The whole list is compared, so an "Export anyway" beside the expected button would fail the
    // test.
    EXPECT_EQ(labels, QStringList{QStringLiteral("Back to editor")});
    screenshot(QStringLiteral("picture_output_blocked"));
    pressEnter(button(QStringLiteral("Back to editor")));
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(s.statusMessage());
}

TEST_F(PictureStudioOutput, TheEpubFindingAboutTheWholeBookReadsDocumentAndCannotBeClicked)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    PictureBookDocument untitled = s.document();
    untitled.title = QStringLiteral("   ");   // as a settings change would leave it; the server keeps its own
    // The studio takes the changed title with its spreads as they were. The title is three spaces,
    // not empty, so the finding shows that blank text counts as missing.
    s.takeIn(untitled, s.spreads());
    chooseEntry(s.previewMenu(), 1);
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Preview needs attention"));
    QPushButton *title = nullptr;
    // Looked up by message, because the picture's own findings may be listed as well and their
    // order does not matter here.
    for (QPushButton *row : rows())
        if (messageOf(row) == QStringLiteral("Title is required."))
            title = row;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(detailOf(title), QStringLiteral("Document"));
    // The row cannot take the keyboard focus, and the click below shows that the mouse does
    // nothing with it either.
    EXPECT_EQ(title->focusPolicy(), Qt::NoFocus);
    click(title);
    EXPECT_TRUE(dialog()) << "a document row does nothing";
    pressEnter(button(QStringLiteral("Back to editor")));
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
}

TEST_F(PictureStudioOutput, UnsavedEditsAreSavedBeforeTheOutputReadsTheBook)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    press("addTextButton");
    // Makes sure there is an edit still to save when the output starts; otherwise the checks below
    // would prove nothing.
    ASSERT_TRUE(s.isDirty());
    chooseEntry(s.previewMenu(), 0);
    ASSERT_TRUE(issuesShown());
    EXPECT_FALSE(s.isDirty());
    // Asked of the server, not of the studio. The first page was stored without elements, so the
    // one found must be the new text block. A missing list counts as empty and fails the check
    // instead of being dereferenced.
    RecordList<PictureBookSpread> stored = serverSpreads(s.document().id);
    EXPECT_EQ(stored[0].pages->front().elements.value_or(RecordList<PictureBookPageElement>()).size(), 1u);
    pressEnter(button(QStringLiteral("Back to editor")));
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
}

TEST_F(PictureStudioOutput, ThePrintCoverEntryDesignsFirstAndAClickedFindingReopensTheDesigner)
{
    LoadedPictureBookStudio &s = openBook(QStringLiteral("Lantern"));
    // Started directly, not from the menu, so that `first->done` can be waited for: isExporting()
    // stays false while this design is made and cannot tell when it ends.
    auto first = open(s.exportPrintCover(true));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QAbstractButton *>(QStringLiteral("cover-apply-button")); }));
    EXPECT_FALSE(s.isExporting()) << "without a stored cover the entry opens the designer";
    click(dialog()->findChild<QAbstractButton *>(QStringLiteral("cover-apply-button")));
    ASSERT_TRUE(spinUntil([&] { return first->done; }));
    ASSERT_TRUE(s.document().printCoverJson.has_value());
    EXPECT_TRUE(questions.empty()) << "applying a design does not go on into an export";

    // Three pages are too few for a paperback's spine text: the findings say it is left off the
    // spine (a warning, which blocks nothing), and a clicked row opens the designer.
    chooseEntry(s.exportMenu(), 2);
    ASSERT_TRUE(issuesShown());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Preflight warnings"));
    QPushButton *spine = nullptr;
    for (QPushButton *row : rows()) {
        if (detailOf(row) == QStringLiteral("Spine"))
            spine = row;
        // The page count concerns the whole book, so such a row names the document, not the spine.
        if (messageOf(row).contains(QStringLiteral("24 interior pages")))
            EXPECT_EQ(detailOf(row), QStringLiteral("Document"));
    }
    ASSERT_NE(spine, nullptr);
    screenshot(QStringLiteral("picture_output_print_cover_issues"));
    spine->setFocus();
    QTest::keyClick(spine, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QAbstractButton *>(QStringLiteral("cover-apply-button")); }));
    // This time the designer was opened from inside an export, which stays under way until the
    // designer closes.
    EXPECT_TRUE(s.isExporting());
    // Closes the designer without a result. The export then ends with no save question and no
    // cover preview.
    dialog()->closeWith(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(window.findChildren<FixedLayoutPrintCoverPreviewDialog *>().isEmpty());
}

TEST_F(PictureStudioOutput, AStoredCoverOfALongBookIsExportedAsItsWrapPdf)
{
    // Three hundred pages and an ISBN: the default design's spine text and barcode then print.
    PictureBookDocument book = finish(PictureBookActions::createDocument(
        *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("Night: Part 1?"), .isbn = QStringLiteral("9780306406157"),
                                        .trimWidthPt = 576, .trimHeightPt = 720, .safeMarginPt = 18,
                                        .defaultBackground = QStringLiteral("#FFF8EC")}));
    RecordList<PictureBookSpread> spreads;
    // 150 spreads of two pages make the 300 pages, with sort orders 0 to 149. The spreads do not
    // pass through makeBook(), so each is given its document id here.
    for (int n = 0; n < 150; ++n) {
        spreads.push_back(spreadOf(n, 2));
        spreads.back().documentId = book.id;
    }
    book = finish(PictureBookActions::saveLayout(*container, book, spreads));
    LoadedPictureBookStudio &s = openStudio(book.id);
    QCoro::Task<> designing = s.runPrintCover(true);
    auto designed = open(std::move(designing));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QAbstractButton *>(QStringLiteral("cover-apply-button")); }));
    click(dialog()->findChild<QAbstractButton *>(QStringLiteral("cover-apply-button")));
    ASSERT_TRUE(spinUntil([&] { return designed->done; }));
    ASSERT_TRUE(s.document().printCoverJson.has_value());

    chooseEntry(s.exportMenu(), 2);
    FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
    // The condition also acts: if the findings dialog is up it presses "Export anyway", then looks
    // for the preview. The test thus passes with or without warnings, and the block may run many
    // times.
    ASSERT_TRUE(spinUntil([&] {
        if (dialog() && dialog()->objectName() == QStringLiteral("fixedLayoutIssuesDialog")) {
            QStringList found;
            for (QPushButton *row : rows())
                found << messageOf(row) + QStringLiteral(" / ") + detailOf(row);
            DialogButton *anyway = nullptr;
            for (DialogButton *each : dialog()->findChildren<DialogButton *>())
                if (each->text() == QStringLiteral("Export anyway"))
                    anyway = each;
            EXPECT_NE(anyway, nullptr) << found.join(u'\n').toStdString();
            // Without that button the findings block the export. Returning true ends the wait at
            // once, and the null check after it then stops the test; the messages collected above
            // say what blocked it.
            if (!anyway)
                return true;
            pressEnter(anyway);
        }
        preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>();
        return preview && preview->isVisible();
    }));
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->exportButton(), nullptr);
    click(preview->exportButton());
    // As in the print PDF test, what was released when the preview closed is destroyed now, and
    // the export must still reach its save question.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(spinUntil([&] { return !s.isExporting(); }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, QStringLiteral("Save print cover PDF"));
    // The title is cleaned as for the book's PDF, "Night: Part 1?" to "Night Part 1", and the
    // suffix keeps the cover from taking the same name as the book.
    EXPECT_EQ(questions[0].suggestedName, QStringLiteral("Night Part 1-print-cover.pdf"));
    const QString path = folder.filePath(questions[0].suggestedName);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("pdf"), path), QString());
    EXPECT_TRUE(spinUntil([&] { return notice() == QStringLiteral("Print cover PDF exported."); }));
}

} // namespace
} // namespace brevadine::app::testing
