// tests/export_dialogs/pdf_export_dialog_test.cpp: the PDF export dialog from opening to the
// saved file: its form, the choices that change each other, the manuscript PDF checked by qpdf,
// the print outputs through their preview, cancelling and closing at each wait.
#include "app/export/pdf_export_dialog.h"
#include "app/export/print_preview_dialog.h"
#include "app/export/prose_print_service.h"
#include "tests/export_dialogs/export_fixture.h"

#include "export/pdf/pdf_generator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

namespace brevadine::app::testing {
namespace {

// Opens the PDF export dialog over the fixture's window and keeps the outcome of showing it, so
// that a test can drive the form by its widgets' names and then check what closing gave.
class PdfExportDialogTest : public ExportFixture
{
protected:
    // Null when no dialog is open or the open one is of another type, which is how tests check
    // that the settings are still there after an export that saved nothing.
    PdfExportDialog *pdfDialog() { return qobject_cast<PdfExportDialog *>(dialog()); }
    void openPdf()
    {
        // Kept before the wait, because the outcome completes only when the dialog closes and the
        // closing tests read it then.
        outcome = open(PdfExportDialog::show(*container, &window));
        waitUntilReady();
    }
    std::shared_ptr<Outcome<void>> outcome;
};

TEST_F(PdfExportDialogTest, OpensOnTheFirstBookWithItsActiveDraftAndEnabledPagesTicked)
{
    openPdf();
    EXPECT_EQ(dialog()->windowTitle(), u"Export to PDF");
    EXPECT_EQ(box("bookField")->currentText(), u"One");
    EXPECT_TRUE(box("draftField")->currentText().endsWith(u" (Active)"));
    EXPECT_EQ(itemsOf(box("targetField")), (QStringList{u"Submission"_s, u"Print"_s, u"Self-Publishing"_s}));
    EXPECT_EQ(itemsOf(box("outputField")),
              (QStringList{u"Manuscript PDF"_s, u"Interior PDF"_s, u"Cover PDF"_s, u"Complete print package"_s}));
    EXPECT_EQ(itemsOf(box("trimSizeField")),
              (QStringList{u"5\" \u00D7 8\""_s, u"5.5\" \u00D7 8.5\""_s, u"6\" \u00D7 9\""_s, u"US Letter"_s, u"A4"_s}));
    EXPECT_EQ(box("trimSizeField")->currentText(), u"US Letter");
    EXPECT_EQ(box("themeField")->currentIndex(), 0);

    std::vector<std::pair<QString, bool>> rows;
    // The rows are compared as a list, so their order in the dialog counts as well as their titles
    // and ticks.
    for (FrontMatterRow *row : dialog()->findChildren<FrontMatterRow *>())
        rows.emplace_back(row->title(), row->isIncluded());
    const std::vector<std::pair<QString, bool>> expected{{u"For Ada"_s, true}, {u"Epigraph"_s, false}};
    EXPECT_EQ(rows, expected);   // in sortOrder; an untitled page under its type's title
    EXPECT_TRUE(field<QCheckBox>("digitalCoverField")->isVisible());
    EXPECT_EQ(pdfDialog()->primaryButton()->text(), u"Export PDF");
    screenshot(QStringLiteral("pdf_export_dialog"));

    // The print-book layout toggles from its text as from its box.
    QCheckBox *layout = field<QCheckBox>("printLayoutField");
    QWidget *row = layout->parentWidget();
    QLabel *text = row->findChild<QLabel *>();
    ASSERT_NE(text, nullptr);
    // The box starts unticked: the click on the text ticks it and the later click on the box
    // unticks it, which shows that both reach the same state.
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    EXPECT_TRUE(layout->isChecked());
    QTest::mouseClick(layout, Qt::LeftButton, {}, layout->rect().center());
    EXPECT_FALSE(layout->isChecked());
}

TEST_F(PdfExportDialogTest, PrintTargetsOfferOnlyPrintOutputsAndSwitchTheManuscriptToInterior)
{
    openPdf();
    // Ticks the cover from the keyboard, so that the change of target below has a tick to clear.
    field<QCheckBox>("digitalCoverField")->setFocus();
    QTest::keyClick(field<QCheckBox>("digitalCoverField"), Qt::Key_Space);
    ASSERT_TRUE(pdfDialog()->includesDigitalCover());

    // The manuscript is not among the print outputs, so choosing Print has to move the output to
    // the interior and drop the digital cover with it.
    chooseByKeys(box("targetField"), u"Print"_s);
    EXPECT_EQ(pdfDialog()->output(), PdfExportDialog::Output::interior);
    EXPECT_FALSE(pdfDialog()->includesDigitalCover());
    EXPECT_EQ(itemsOf(box("outputField")), (QStringList{u"Interior PDF"_s, u"Cover PDF"_s, u"Complete print package"_s}));
    EXPECT_EQ(box("outputField")->currentText(), u"Interior PDF");
    // Asks whether the box would show inside the dialog, so the answer doesn't depend on the
    // dialog itself being on screen.
    EXPECT_FALSE(field<QCheckBox>("digitalCoverField")->isVisibleTo(dialog()));

    chooseByKeys(box("outputField"), u"Complete print package"_s);
    EXPECT_EQ(pdfDialog()->primaryButton()->text(), u"Export package");
    chooseByKeys(box("targetField"), u"Self-Publishing"_s);
    EXPECT_EQ(pdfDialog()->output(), PdfExportDialog::Output::package);   // only the manuscript is switched

    chooseByKeys(box("outputField"), u"Interior PDF"_s);
    // Submission brings the manuscript back into the list, four outputs instead of three, but
    // doesn't select it again.
    chooseByKeys(box("targetField"), u"Submission"_s);
    EXPECT_EQ(pdfDialog()->output(), PdfExportDialog::Output::interior);   // going back keeps the interior
    EXPECT_EQ(box("outputField")->count(), 4);
}

TEST_F(PdfExportDialogTest, ManuscriptPdfIsSavedFiredAndToldThenPassesQpdf)
{
    openPdf();
    chooseByKeys(box("trimSizeField"), u"6\" \u00D7 9\""_s);
    field<QCheckBox>("printLayoutField")->click();
    // Sets the path the save question will be answered with, so it has to come before the export
    // runs. Its name differs from the suggested one to tell the two apart in the notice.
    const QString path = savePath(QStringLiteral("chosen name.pdf"));
    runExport();

    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().title, u"Save PDF");
    EXPECT_EQ(questions.front().suggestedName, u"One.pdf");
    EXPECT_EQ(questions.front().extension, u"pdf");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(notice(), u"Exported \"One.pdf\" successfully.");   // the suggested name, not the chosen path
    EXPECT_TRUE(fired.contains(u"Exported \"One\" ("_s + serverDraft().name + u") as PDF"_s));
    const QByteArray pdf = readFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".partial")));
    // No value means that qpdf could not be run, and the test is skipped; an empty text means that
    // it passed the file, and any other text is its complaint.
    if (const auto failure = toolFails(u"qpdf"_s, {u"--check"_s, path}))
        EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
    else
        GTEST_SKIP() << "qpdf is not installed: the PDF was written but not checked";
}

TEST_F(PdfExportDialogTest, CancellingTheSaveQuestionWritesNothingAndReturnsToTheSettings)
{
    openPdf();
    chooseByKeys(box("trimSizeField"), u"A4"_s);
    // With no answer set, the save question comes back without a path, as when the author cancels
    // it.
    answer.reset();
    runExport();
    ASSERT_NE(pdfDialog(), nullptr);
    EXPECT_FALSE(pdfDialog()->isExporting());
    EXPECT_EQ(box("trimSizeField")->currentText(), u"A4");
    EXPECT_TRUE(pdfDialog()->primaryButton()->isVisible());
    EXPECT_TRUE(fired.filter(u"as PDF"_s).isEmpty());
    EXPECT_EQ(notice(), QString());
    // The folder for saved files has to be empty, which rules out a leftover partial file as well.
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

// Closing the dialog at any of the export's waits stops it there: no file, no event, no notice.
TEST_F(PdfExportDialogTest, ClosingWhileTheDraftIsReadWritesNothing)
{
    openPdf();
    // A path is ready although the question should never come, so an export that wrongly went on
    // would have a place to write and would show up in the empty folder check.
    savePath(QStringLiteral("closed.pdf"));
    // A bare click returns while the export is still at its first wait; the status text below
    // confirms that it is there.
    click(pdfDialog()->primaryButton());   // the chapters are on their way
    EXPECT_EQ(pdfDialog()->statusText(), u"Loading chapters\u2026");
    QTest::keyClick(dialog(), Qt::Key_Escape);
    // An empty result shows that the dialog's outcome completed through the close, without an
    // error.
    EXPECT_TRUE(resultOf(outcome) == std::monostate{});
    settle();
    // Leaves time for anything still running after the close to ask, write or report before the
    // checks.
    QTest::qWait(200);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(fired.filter(u"as PDF"_s).isEmpty());
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(QDir(files.path()).isEmpty());
}

TEST_F(PdfExportDialogTest, ClosingWhileThePathIsAskedWritesNothing)
{
    openPdf();
    savePath(QStringLiteral("closed.pdf"));
    // Closes the dialog while the save question is open. The question still gets its path
    // afterwards, so the export itself has to notice that its dialog has gone.
    beforeAnswer = [this] { dialog()->closeWith(std::nullopt); };   // the author gives up behind the save dialog
    runExport();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(resultOf(outcome) == std::monostate{});
    EXPECT_TRUE(QDir(files.path()).isEmpty());
    EXPECT_TRUE(fired.filter(u"as PDF"_s).isEmpty());
    EXPECT_EQ(notice(), QString());
}

// All nine characters of the title are dropped from the file name. Nothing is left of it, so the
// name falls back to "book", and the notice uses that same name.
TEST_F(PdfExportDialogTest, ForbiddenCharactersOnlyGiveTheFallbackName)
{
    // Changed before the dialog opens, so that it opens on the new title.
    updateBook([](protocol::Book &changed) { changed.title = QStringLiteral("<>:\"/\\|?*"); });
    openPdf();
    savePath(QStringLiteral("fallback.pdf"));
    runExport();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().suggestedName, u"book.pdf");
    EXPECT_EQ(notice(), u"Exported \"book.pdf\" successfully.");
}

// ---- print outputs

// A stand-in for the cover services: real interior PDF bytes, a one-page cover, a ZIP marker.
class FakePrintService : public ProsePrintService
{
public:
    explicit FakePrintService(QByteArray pdf) : m_pdf(std::move(pdf)) {}
    // No value stands for a book without a cover design, for missing as well as blank text. Any
    // other text counts as a design that uses no assets; the JSON itself is not parsed.
    std::optional<std::vector<protocol::Uuid>> coverAssetIds(const std::optional<QString> &json) const override
    {
        if (!json || json->trimmed().isEmpty())
            return std::nullopt;
        return std::vector<protocol::Uuid>{};
    }
    // Records the call before giving its output, so a test can check what the dialog asked for. It
    // waits for nothing itself, and the same PDF serves as interior and cover.
    QCoro::Task<ProsePrintOutput> generate(std::vector<PrintCoverAsset>, QString, ProseInteriorInput input, ProsePrintTarget target) override
    {
        targets.push_back(target);
        inputs.push_back(input);
        ProsePrintOutput output{.interior = {m_pdf, 1}, .coverPdf = m_pdf};
        // Only the complete package carries a ZIP, and its bytes are just the signature of a ZIP
        // entry followed by a word: enough to be saved, not an archive that opens.
        if (target == ProsePrintTarget::completePackage)
            output.packageZip = QByteArray("PK\x03\x04 package");
        co_return output;
    }
    // One entry per call, in order and in step with the inputs, so the size also tells how often
    // the service was asked.
    std::vector<ProsePrintTarget> targets;
    std::vector<ProseInteriorInput> inputs;
private:
    QByteArray m_pdf;
};

// Draws a real PDF in memory, so that the preview has a document it can load.
QByteArray onePagePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(QPointF(400, 400), QStringLiteral("Cover"));
    // Ending the painter finishes the document; the bytes have to be complete before they are
    // returned.
    painter.end();
    return bytes;
}

// Puts the fake service in place of the real one for the tests that go through the print preview.
class PrintOutputTest : public PdfExportDialogTest
{
protected:
    PrintOutputTest()
    {
        service = std::make_shared<FakePrintService>(onePagePdf());
        // The container gets the same object that the fixture keeps under its own type, so tests
        // can read the recorded calls. The override is made in the constructor, before any test
        // opens the dialog.
        container->overrideWithValue(prosePrintServiceProvider, std::shared_ptr<ProsePrintService>(service));
    }
    // Searched from the window down; null until the preview has been created.
    ProsePrintPreviewDialog *preview() { return window.findChild<ProsePrintPreviewDialog *>(); }
    // Starts the export and waits for the preview.
    void exportToPreview(const QString &target, const QString &output)
    {
        openPdf();
        // The target goes first, because choosing it rebuilds the list of outputs and can change
        // the one selected.
        chooseByKeys(box("targetField"), target);
        chooseByKeys(box("outputField"), output);
        click(pdfDialog()->primaryButton());
        // Both conditions are needed: the preview can be found as a child before it is shown.
        ASSERT_TRUE(spinUntil([&] { return preview() && preview()->isVisible(); }));
    }
    std::shared_ptr<FakePrintService> service;
};

struct PreviewCase
{
    const char *name;
    QString output;
    QString fileName;
    // Tab 0 holds the interior and tab 1 the cover. Only the cover output opens on 1; the package
    // opens on the interior.
    int firstTab;
    QString saveLabel;
    ProsePrintTarget target;
};
// Takes its parameters through the separate interface, since the fixture it builds on is already a
// GoogleTest fixture.
class PrintPreviewFlow : public PrintOutputTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PrintPreviewFlow, OpensOnItsTabAndSavesTheChosenFile)
{
    // Any text that isn't blank passes the fake service's check for a design; without one the
    // export would end before the preview.
    updateBook([](protocol::Book &changed) { changed.printCoverJson = QStringLiteral("{\"version\": 1}"); });
    exportToPreview(u"Print"_s, GetParam().output);
    EXPECT_EQ(preview()->tabs()->currentIndex(), GetParam().firstTab);
    EXPECT_EQ(preview()->tabs()->tabText(0), u"Interior PDF");
    EXPECT_EQ(preview()->tabs()->tabText(1), u"Cover PDF");
    EXPECT_NE(preview()->findChild<QPushButton *>(QStringLiteral("previewSave")), nullptr);
    EXPECT_EQ(preview()->findChild<QPushButton *>(QStringLiteral("previewSave"))->text(), GetParam().saveLabel);
    // Exactly one entry: the service is asked once, and for the chosen output only.
    ASSERT_EQ(service->targets, std::vector{GetParam().target});
    EXPECT_DOUBLE_EQ(service->inputs.front().format.lineHeight, 1.25);   // the print target's leading
    // Of the two front matter pages in the form only "For Ada" is ticked, so one page reaches the
    // service.
    EXPECT_EQ(service->inputs.front().frontMatter.size(), 1u);

    // The answer to the save question must be in place before the click, which is what brings the
    // question up.
    const QString path = savePath(GetParam().fileName);
    click(preview()->findChild<QPushButton *>(QStringLiteral("previewSave")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().suggestedName, GetParam().fileName);
    EXPECT_FALSE(readFile(path).isEmpty());
    EXPECT_EQ(notice(), u"Exported \""_s + GetParam().fileName + u"\" successfully."_s);
}

INSTANTIATE_TEST_SUITE_P(Outputs, PrintPreviewFlow,
                         ::testing::Values(PreviewCase{"interior", u"Interior PDF"_s, u"One-interior.pdf"_s, 0, u"Save PDF"_s, ProsePrintTarget::interiorPdf},
                                           PreviewCase{"cover", u"Cover PDF"_s, u"One-cover.pdf"_s, 1, u"Save PDF"_s, ProsePrintTarget::coverPdf},
                                           PreviewCase{"package", u"Complete print package"_s, u"One-print-package.zip"_s, 0, u"Save package"_s,
                                                       ProsePrintTarget::completePackage}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintOutputTest, BackToTheSettingsFromThePreviewWritesNothing)
{
    updateBook([](protocol::Book &changed) { changed.printCoverJson = QStringLiteral("{\"version\": 1}"); });
    exportToPreview(u"Print"_s, u"Cover PDF"_s);
    // Lets the preview finish its pending layout and painting before its picture is taken.
    QApplication::processEvents();
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(preview()->grab().save(folder.filePath(QStringLiteral("print_preview_cover.png"))));
    // Escape goes to the preview and not to the dialog behind it, so only the preview closes and
    // the export ends without a file.
    QTest::keyClick(preview(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !pdfDialog()->isExporting(); }));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(box("outputField")->currentText(), u"Cover PDF");   // the same choices, to try again
    EXPECT_TRUE(fired.filter(u"as PDF"_s).isEmpty());
}

// The wheel as the window system hands it over, to the widget under the pointer and, when that
// one leaves it, on to its parents.
bool turnWheelOver(QWidget *widget, int notches)
{
    // One notch is 120 units of angle, so -1 gives -120, a turn towards the author that scrolls
    // down.
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system. Qt heeds this when a wheel turn may give a
    // widget the focus, which is part of what the test checks.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Handed straight to the application's notify, which passes an ignored wheel event on to the
    // parents. Sending it with sendEvent would clear the mark set above.
    QApplication::instance()->notify(widget, &wheel);
    QApplication::processEvents();
    return wheel.isAccepted();
}

// Scrolling the dialog with the pointer resting on a drop-down scrolls the dialog and leaves the
// choice alone; once the author gives the drop-down the focus, the wheel changes its choice.
TEST_F(PdfExportDialogTest, TheWheelScrollsPastADropDownUntilItHasTheFocus)
{
    // Each size gets a dialog of its own, opened and closed within the round, since the height of
    // the window decides how much there is to scroll.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        openPdf();
        chooseByKeys(box("targetField"), u"Print"_s);
        QComboBox *trim = box("trimSizeField");
        ASSERT_TRUE(trim && trim->isVisible());
        const QString chosen = trim->currentText();
        auto *body = dialog()->findChild<QScrollArea *>();
        ASSERT_NE(body, nullptr);
        QScrollBar *scroll = body->verticalScrollBar();
        // Starts halfway down, so that there is room left to scroll in the direction of the turn.
        scroll->setValue(scroll->maximum() / 2);
        const int before = scroll->value();
        // The focus must be off the drop-down under the pointer, or the wheel would rightly change
        // its choice.
        box("bookField")->setFocus(Qt::TabFocusReason);   // the author's focus is elsewhere in the form
        ASSERT_FALSE(trim->hasFocus());

        turnWheelOver(trim, -1);
        EXPECT_EQ(trim->currentText(), chosen) << "the wheel changed an unfocused choice at " << size.width();
        EXPECT_FALSE(trim->hasFocus()) << "the wheel took the focus";
        // When the whole form fits, the scroll bar's maximum is 0 and there is no movement to
        // expect.
        if (scroll->maximum() > 0)
            EXPECT_GT(scroll->value(), before) << "the dialog did not scroll at " << size.width();
        screenshot(QStringLiteral("pdf_export_wheel_over_trim_%1x%2").arg(size.width()).arg(size.height()));

        trim->setFocus(Qt::TabFocusReason);
        // The choice can only change if another entry follows: from US Letter, on which the dialog
        // opens, one notch down leads to A4, the last of the five.
        EXPECT_TRUE(turnWheelOver(trim, -1));
        EXPECT_NE(trim->currentText(), chosen);
        // Pressed on the drop-down while its list is closed, so the key goes on to the dialog and
        // closes it.
        QTest::keyClick(trim, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
        // Takes this round's result before the next openPdf replaces the outcome.
        resultOf(outcome);
    }
}

struct PrintFailureCase
{
    const char *name;
    // False puts a null service in the container, as in an application without the cover designer.
    bool withService;
    std::optional<QString> design;
    QString notice;
};
class PrintFailure : public PdfExportDialogTest, public ::testing::WithParamInterface<PrintFailureCase> {};

TEST_P(PrintFailure, EndsTheExportSayingWhyInsideTheDialogAndKeepsTheSettings)
{
    // Both branches are spelled out as pointers to the base type, since a conditional expression
    // needs one common type. The override comes before the dialog opens.
    container->overrideWithValue(prosePrintServiceProvider, GetParam().withService
                                                                ? std::shared_ptr<ProsePrintService>(std::make_shared<FakePrintService>(onePagePdf()))
                                                                : std::shared_ptr<ProsePrintService>());
    const std::optional<QString> design = GetParam().design;
    updateBook([design](protocol::Book &changed) { changed.printCoverJson = design; });
    openPdf();
    chooseByKeys(box("targetField"), u"Print"_s);
    chooseByKeys(box("outputField"), u"Cover PDF"_s);
    // A path is ready, yet no question may be asked: the failure has to come before the save
    // dialog.
    savePath(QStringLiteral("never.pdf"));
    runExport();
    ASSERT_NE(pdfDialog(), nullptr);
    // The case's notice is the text expected inside the dialog; the fixture's own notice, checked
    // below, has to stay empty.
    EXPECT_EQ(pdfDialog()->failureText(), GetParam().notice);
    EXPECT_TRUE(pdfDialog()->findChild<QLabel *>(u"exportFailure"_s)->isVisible());
    EXPECT_EQ(notice(), QString());   // nothing behind the dialog
    EXPECT_EQ(box("outputField")->currentText(), u"Cover PDF");
    EXPECT_TRUE(questions.empty());
}

// The blank design has to fail just like the missing one. The case without cover services has a
// usable design, so that only the absent service can be the reason.
INSTANTIATE_TEST_SUITE_P(
    Covers, PrintFailure,
    ::testing::Values(
        PrintFailureCase{"no_design", true, std::nullopt, u"Export failed: Design a print cover for this book before exporting print files."_s},
        PrintFailureCase{"blank_design", true, u"  "_s, u"Export failed: Design a print cover for this book before exporting print files."_s},
        PrintFailureCase{"no_cover_services", false, u"{\"version\": 1}"_s,
                         u"Export failed: Print files need the cover designer, which this version of the application does not have."_s}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
