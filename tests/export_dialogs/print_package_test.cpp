// tests/export_dialogs/print_package_test.cpp: the PDF export dialog's print outputs made by the real
// prose print export against the local server: the complete print package as zipinfo, qpdf,
// pdfinfo and jq see it, its report held against a checked-in golden file, and a cover with a
// blocking finding stopping every print output with that finding; the cover and the package
// saved from the preview through Qt's own save dialog, the wrap's page as wide as both panels,
// the spine and the bleed; the settings and the preview of both at 1280 by 800 and 800 by 600; a
// thin book's spine text said to be left out, in the preview, before the author saves.
#include "app/dialogs/file_dialog_folder.h"
#include "app/export/pdf_export_dialog.h"
#include "app/export/pdf_preview.h"
#include "app/export/print_preview_dialog.h"
#include "app/prose_covers/prose_cover_service.h"
#include "export/cover/cover_render_document.h"
#include "export/format/trim_size.h"
#include "tests/export_dialogs/export_fixture.h"
#include "tests/support/file_dialog_keys.h"

#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using exporter::CoverComposition;
using exporter::CoverSurface;
using exporter::CoverTextElement;

// The frame runs from x 0.2 to 0.8 and starts at y 0.3 whatever the surface, so the caller decides
// how much text fits through the height alone: 0.1 ends the frame at 0.4, 0.02 at 0.32. Callers
// that need another shape, such as the spine title, change the returned element.
CoverTextElement words(int n, CoverSurface surface, const QString &text, double height)
{
    CoverTextElement element;
    // The number is padded with zeros to the twelve digits of an id's last group: 1 ends in
    // 000000000001. The ids are therefore the same in every run, and each element of one design
    // needs its own n.
    element.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
    element.surface = surface;
    element.x = 0.2;
    element.y = 0.3;
    element.width = 0.6;
    element.height = height;
    element.text = text;
    element.fontSizePt = 20;
    return element;
}

// Front and back words, no spine text: the short fixture book prints it as it stands.
CoverComposition printableDesign()
{
    CoverComposition design;
    // The front words stay first: BlockedOutput replaces them by index 0.
    design.elements = {words(1, CoverSurface::front, QStringLiteral("One"), 0.1), words(2, CoverSurface::back, QStringLiteral("Back"), 0.1)};
    return design.validated();
}

// Drives the PDF dialog from the stored cover design to the started export. A test stores its
// design first, then calls exportPrint() or takes the same steps itself, and then waits for the
// preview or for the end of the export.
class PrintPackage : public ExportFixture
{
protected:
    // Null once no PDF dialog is open, so the tests read isExporting() and failureText() only
    // while they expect it to be there.
    PdfExportDialog *pdfDialog() { return qobject_cast<PdfExportDialog *>(dialog()); }
    // Searched anew at each call, and null while the window holds no preview. A closed preview is
    // deleted by the event loop, so a pointer kept across that would dangle.
    ProsePrintPreviewDialog *preview() { return window.findChild<ProsePrintPreviewDialog *>(); }
    void designCover(const CoverComposition &design)
    {
        // Encoded once and captured by value, so the change carries its own copy of the text.
        const QString text = ProseCoverService::encodeComposition(design);
        updateBook([text](protocol::Book &changed) { changed.printCoverJson = text; });
    }
    // Returns as soon as the export button is clicked, with the export still under way: the caller
    // has to spin the event loop before looking at any result. The output is the text of the
    // choice as the dialog shows it.
    void exportPrint(const QString &output)
    {
        outcome = open(PdfExportDialog::show(*container, &window));
        waitUntilReady();
        chooseByKeys(box("targetField"), QStringLiteral("Print"));
        chooseByKeys(box("outputField"), output);
        click(pdfDialog()->primaryButton());
    }
    // Blocks for up to 60 seconds and gives back standard output alone. The exit code and the
    // error output are dropped, and a tool that cannot start gives an empty text, so callers must
    // treat text that does not match as a failure.
    static QString run(const QString &tool, const QStringList &arguments)
    {
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Kept beyond exportPrint() so that a test can wait for done after the dialog itself has gone.
    std::shared_ptr<Outcome<void>> outcome;
};

// Saves the package through the preview, then checks it from the outside in: the entries and their
// dates, the two PDFs, and last the report's text.
TEST_F(PrintPackage, HoldsTheInteriorTheCoverAndTheReportDatedNineteenEighty)
{
    designCover(printableDesign());
    const QString path = savePath(QStringLiteral("package.zip"));
    exportPrint(QStringLiteral("Complete print package"));
    // Either end stops the wait: the preview shown, or an export that ended without one. Waiting
    // for the preview alone would sit out the whole timeout on a blocked export; the next
    // assertion tells the two apart and prints the dialog's own reason.
    ASSERT_TRUE(spinUntil([&] { return (preview() && preview()->isVisible()) || !pdfDialog()->isExporting(); }))
        << pdfDialog()->failureText().toStdString();
    ASSERT_NE(preview(), nullptr) << pdfDialog()->failureText().toStdString();
    click(preview()->findChild<QPushButton *>(QStringLiteral("previewSave")));
    // The dialog closing marks the end of the export, so the file is read only after this.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    ASSERT_FALSE(readFile(path).isEmpty());

    // The written file is checked before this point, so a machine without the tools still proves
    // that something was saved. The skip leaves the test here, and the PDF, jq and golden checks
    // go with it.
    if (!hasTool(QStringLiteral("zipinfo")) || !hasTool(QStringLiteral("unzip")))
        GTEST_SKIP() << "zipinfo and unzip are needed to read the package";
    // With -T zipinfo prints each time as yyyymmdd.hhmmss, so "19800101." below matches the date
    // whatever the time of day. 1 January 1980 is the earliest date a zip entry can hold.
    const QString listing = run(QStringLiteral("zipinfo"), {QStringLiteral("-T"), path});
    for (const char *entry : {"One-interior.pdf", "One-cover.pdf", "preflight.json"}) {
        // value(0) gives an empty text when no line names the entry, where an index would be out
        // of range; the missing entry is then reported with the whole listing.
        const QString line = listing.split(u'\n').filter(QString::fromLatin1(entry)).value(0);
        EXPECT_FALSE(line.isEmpty()) << entry << "\n" << listing.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("19800101."))) << line.toStdString();
    }
    const QDir out(files.filePath(QStringLiteral("unpacked")));
    out.mkpath(QStringLiteral("."));
    ASSERT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), path, QStringLiteral("-d"), out.path()}), 0);
    for (const QString &pdf : {out.filePath(QStringLiteral("One-interior.pdf")), out.filePath(QStringLiteral("One-cover.pdf"))}) {
        // A result without a value passes over the check, and an empty text counts as a pass; only
        // a text with something in it fails.
        if (const auto failure = toolFails(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}))
            EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
        if (const auto failure = toolFails(QStringLiteral("pdfinfo"), {pdf}))
            EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
    }
    const QString report = out.filePath(QStringLiteral("preflight.json"));
    if (const auto failure = toolFails(QStringLiteral("jq"), {QStringLiteral("."), report}))
        EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();

    // The ids are this run's own; everything else is fixed by the design and the fixture book.
    QString text = QString::fromUtf8(readFile(report));
    // Both replacements edit the text in place, so the failure message below also shows the
    // placeholders and can be compared with the golden file directly.
    text.replace(book.id.toString(), QStringLiteral("<bookId>")).replace(serverDraft().id.toString(), QStringLiteral("<draftId>"));
    const QString golden = QString::fromUtf8(readFile(QStringLiteral(BREVADINE_SOURCE_DIR "/tests/export_dialogs/golden/preflight.json")));
    // Only white space at the two ends is forgiven. Indentation, key order and every value in
    // between must match the golden file exactly.
    EXPECT_EQ(text.trimmed(), golden.trimmed()) << text.toStdString();
}

// The parameter is the output's label in the dialog; it also names the test and its screenshot.
class BlockedOutput : public PrintPackage, public ::testing::WithParamInterface<const char *> {};

// Runs for the interior alone as well: a fault in the cover stops that output too, though the
// author asked for no cover.
TEST_P(BlockedOutput, StopsWithTheCoversFinding)
{
    CoverComposition blocked = printableDesign();
    // Takes the place and the id of the front words, with a frame a fifth as high (0.02 against
    // 0.1). The back words stay printable, so the front is the only text made too long.
    blocked.elements[0] = words(1, CoverSurface::front, QString(400, u'W'), 0.02);   // far more than its frame holds
    designCover(blocked.validated());
    savePath(QStringLiteral("never"));
    exportPrint(QString::fromLatin1(GetParam()));
    // Only the end of the export is awaited here, as no preview is expected; the checks below
    // would prove nothing while it was still running.
    ASSERT_TRUE(spinUntil([&] { return !pdfDialog()->isExporting(); }));
    EXPECT_EQ(preview(), nullptr);
    // No question means the export stopped before it asked for a path to save to.
    EXPECT_TRUE(questions.empty());
    // Told inside the dialog, every finding whole: a notice would sit behind it, cut to a line.
    const QString failure = pdfDialog()->failureText();
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Export failed: "))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Text does not fit inside its frame."))) << failure.toStdString();
    EXPECT_EQ(notice(), QString());
    auto *shown = pdfDialog()->findChild<QLabel *>(QStringLiteral("exportFailure"));
    ASSERT_TRUE(shown && shown->isVisible());
    // heightForWidth() is what the wrapped text needs at the label's present width; a lower label
    // would hide its last lines.
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width())) << "the failure is cut";
    screenshot(QStringLiteral("print_export_blocked_") + QString::fromLatin1(GetParam()).remove(u' '));
}

// GoogleTest allows no spaces in a parameter's name, so "Interior PDF" becomes InteriorPDF.
INSTANTIATE_TEST_SUITE_P(Outputs, BlockedOutput, ::testing::Values("Interior PDF", "Cover PDF", "Complete print package"),
                         [](const auto &info) { return QString::fromLatin1(info.param).remove(u' ').toStdString(); });

// At both laptop sizes, the export's print output chosen and then its preview: the preview
// covers the window with its save button in sight, on the tab of what was asked for.
struct LaptopPreview
{
    const char *output;
    QSize size;
    // The index of the tab the preview must open on: 1 for the cover alone, 0 for the complete
    // package.
    int tab;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// LaptopPreview. It prints, for example, "Cover PDF at 1280x800" in place of the raw bytes.
void PrintTo(const LaptopPreview &shown, std::ostream *out)
{
    *out << shown.output << " at " << shown.size.width() << "x" << shown.size.height();
}

class PreviewAtLaptopSize : public PrintPackage, public ::testing::WithParamInterface<LaptopPreview> {};

TEST_P(PreviewAtLaptopSize, CoversTheWindowWithItsSaveButtonInSight)
{
    const LaptopPreview &shown = GetParam();
    // "Cover PDF" at 1280 by 800 gives print_coverpdf_1280x800, the stem of this case's pictures,
    // so no two cases overwrite each other's.
    const QString name = QStringLiteral("print_%1_%2x%3").arg(QString::fromLatin1(shown.output).remove(u' ').toLower())
                             .arg(shown.size.width()).arg(shown.size.height());
    window.resize(shown.size);
    designCover(printableDesign());
    // The steps of exportPrint() written out, because the settings are pictured and the button
    // measured between the last choice and the click.
    outcome = open(PdfExportDialog::show(*container, &window));
    waitUntilReady();
    chooseByKeys(box("targetField"), QStringLiteral("Print"));
    chooseByKeys(box("outputField"), QString::fromLatin1(shown.output));
    screenshot(name + QStringLiteral("_settings"));
    QWidget *primary = pdfDialog()->primaryButton();
    // Mapped through global coordinates, which works whether or not the window is an ancestor of
    // the button; mapTo() would require that. Further down mapTo() is enough, as those widgets
    // were found as children of the preview.
    EXPECT_TRUE(window.rect().contains(QRect(window.mapFromGlobal(primary->mapToGlobal(QPoint(0, 0))), primary->size())))
        << "the export button is out of the window";
    click(pdfDialog()->primaryButton());
    ASSERT_TRUE(spinUntil([&] { return (preview() && preview()->isVisible()) || !pdfDialog()->isExporting(); }))
        << pdfDialog()->failureText().toStdString();
    ASSERT_NE(preview(), nullptr) << pdfDialog()->failureText().toStdString();
    // Compared in global coordinates and without tolerance: the preview must lie exactly over the
    // window.
    EXPECT_EQ(QRect(preview()->mapToGlobal(QPoint(0, 0)), preview()->size()), QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
    EXPECT_EQ(preview()->tabs()->currentIndex(), shown.tab);
    QPushButton *save = preview()->findChild<QPushButton *>(QStringLiteral("previewSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    EXPECT_TRUE(preview()->rect().contains(QRect(save->mapTo(preview(), QPoint(0, 0)), save->size()))) << "the save button is cut";
    EXPECT_GE(save->width(), save->sizeHint().width()) << "its label is cut";
    // Pictured once the shown page is drawn: its raster comes from a worker.
    auto *pages = qobject_cast<ProsePdfPreview *>(preview()->tabs()->currentWidget());
    ASSERT_NE(pages, nullptr);
    // The page count is tested before page 0 is asked for, so an unloaded or empty document keeps
    // the wait going. The events processed next let pending layout and painting finish before
    // anything is measured.
    ASSERT_TRUE(spinUntil([&] { return pages->isLoaded() && pages->pageCount() > 0 && pages->hasDrawn(0); }));
    QApplication::processEvents();
    // The whole page in view as it opens, not its corner at its printed size.
    const auto pageInView = [&] { return QRect(pages->widget()->mapTo(pages->viewport(), pages->pageRect(0).topLeft()), pages->pageRect(0).size()); };
    EXPECT_TRUE(pages->viewport()->rect().contains(pageInView()))
        << "the page at " << pageInView().x() << "," << pageInView().y() << " " << pageInView().width() << "x" << pageInView().height()
        << " in a view of " << pages->viewport()->width() << "x" << pages->viewport()->height();
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    shots.mkpath(QStringLiteral("."));
    EXPECT_TRUE(preview()->grab().save(shots.filePath(name + QStringLiteral("_preview.png"))));
    // The zoom stays the author's: larger by the key, its width across the window, then whole again.
    for (const char *control : {"previewFitPage", "previewFitWidth", "previewZoomIn", "previewZoomOut"}) {
        auto *button = preview()->findChild<QToolButton *>(QString::fromLatin1(control));
        ASSERT_TRUE(button && button->isVisible()) << control;
        EXPECT_TRUE(preview()->rect().contains(QRect(button->mapTo(preview(), QPoint(0, 0)), button->size()))) << control << " is cut";
    }
    // The zoom of the whole page as it opened. It is compared for exact equality at the end of the
    // round trip, so the window must not be resized in between.
    const double fitted = pages->zoom();
    QTest::keyClick(preview(), Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return pages->zoom() > fitted && pages->hasDrawn(0); }));
    // A raster kept from the earlier zoom would be stretched to the new rectangle and differ in
    // width by more than one pixel.
    EXPECT_NEAR(pages->pageRect(0).width(), pages->renderedPage(0).width(), 1) << "the page is drawn at the zoom it is shown at";
    // The label shows the zoom as a rounded percentage: 1.254 reads "125 %".
    EXPECT_EQ(preview()->findChild<QLabel *>(QStringLiteral("previewZoomLevel"))->text(), QStringLiteral("%1 %").arg(std::lround(pages->zoom() * 100)));
    click(preview()->findChild<QToolButton *>(QStringLiteral("previewFitWidth")));
    ASSERT_TRUE(spinUntil([&] { return pages->fit() == ProsePdfPreview::Fit::width && pages->hasDrawn(0); }));
    // The page is expected 32 pixels narrower than the viewport, give or take 2: in a viewport 760
    // wide it may measure from 726 to 730.
    EXPECT_NEAR(pageInView().width(), pages->viewport()->width() - 32, 2) << "fitted to the width";
    EXPECT_TRUE(preview()->grab().save(shots.filePath(name + QStringLiteral("_preview_fit_width.png"))));
    click(preview()->findChild<QToolButton *>(QStringLiteral("previewFitPage")));
    ASSERT_TRUE(spinUntil([&] { return pages->zoom() == fitted; })) << "the whole page again";
    // Leaves the preview without saving, and waits for the export to end so that it is not still
    // running when the fixture is torn down.
    QTest::keyClick(preview(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !pdfDialog()->isExporting(); }));
}

// The size is part of the name because each output appears twice: CoverPDF_1280x800 and
// CoverPDF_800x600.
INSTANTIATE_TEST_SUITE_P(Laptops, PreviewAtLaptopSize,
                         ::testing::Values(LaptopPreview{"Cover PDF", {1280, 800}, 1}, LaptopPreview{"Cover PDF", {800, 600}, 1},
                                           LaptopPreview{"Complete print package", {1280, 800}, 0},
                                           LaptopPreview{"Complete print package", {800, 600}, 0}),
                         [](const auto &info) {
                             return QString::fromLatin1(info.param.output).remove(u' ').toStdString() + "_" + std::to_string(info.param.size.width())
                                    + "x" + std::to_string(info.param.size.height());
                         });

// A thin book's spine title is left out of the print: the preview says so before the author saves,
// and saving is still offered, at each window size.
TEST_F(PrintPackage, AThinBooksPreviewSaysItsSpineTextIsLeftOut)
{
    CoverComposition design = printableDesign();
    // Turned by 90 degrees and given the full width of the spine, in place of the 0.2 to 0.8 that
    // words() sets. With height 0.5 it runs from 0.3 to 0.8 down the spine.
    CoverTextElement spineTitle = words(3, CoverSurface::spine, QStringLiteral("One"), 0.5);
    spineTitle.x = 0;
    spineTitle.width = 1;
    spineTitle.rotationDegrees = 90;
    design.elements.push_back(spineTitle);
    designCover(design.validated());
    outcome = open(PdfExportDialog::show(*container, &window));
    waitUntilReady();
    chooseByKeys(box("targetField"), QStringLiteral("Print"));
    chooseByKeys(box("outputField"), QStringLiteral("Cover PDF"));
    // Both sizes go through the one dialog opened above: Escape in the preview returns to its
    // settings with the choices still made, so the next round needs only the export button.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        click(pdfDialog()->primaryButton());
        ASSERT_TRUE(spinUntil([&] { return (preview() && preview()->isVisible()) || !pdfDialog()->isExporting(); }))
            << pdfDialog()->failureText().toStdString();
        ASSERT_NE(preview(), nullptr) << "blocked: " << pdfDialog()->failureText().toStdString();
        auto *findings = preview()->findChild<QLabel *>(QStringLiteral("previewFindings"));
        ASSERT_NE(findings, nullptr);
        EXPECT_TRUE(findings->isVisible());
        // The findings stand one to a line. Splitting them demands this sentence as a whole line,
        // while other findings may stand beside it.
        EXPECT_TRUE(findings->text().split(u'\n').contains(
            QStringLiteral("The book is too thin to print text on its spine: the spine text is left out of the PDF.")))
            << findings->text().toStdString();
        EXPECT_TRUE(preview()->rect().contains(QRect(findings->mapTo(preview(), QPoint(0, 0)), findings->size()))) << "the findings are cut";
        QPushButton *save = preview()->findChild<QPushButton *>(QStringLiteral("previewSave"));
        ASSERT_TRUE(save && save->isVisible() && save->isEnabled());
        auto *pages = qobject_cast<ProsePdfPreview *>(preview()->tabs()->currentWidget());
        ASSERT_TRUE(pages && spinUntil([&] { return pages->isLoaded() && pages->hasDrawn(0); }));
        QApplication::processEvents();
        const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/cover118"));
        shots.mkpath(QStringLiteral("."));
        EXPECT_TRUE(preview()->grab().save(shots.filePath(QStringLiteral("thin_book_cover_pdf_preview_%1x%2.png").arg(size.width()).arg(size.height()))));
        QTest::keyClick(preview(), Qt::Key_Escape);
        // The preview must be gone as well as the export ended: otherwise the next round's
        // preview() could find the old one and check it at the wrong size.
        ASSERT_TRUE(spinUntil([&] { return !pdfDialog()->isExporting() && !preview(); }));
    }
}

// The name goes into the test's name and its picture, so it holds letters only. The extension ends
// the typed path and decides whether the result is unpacked before it is checked.
struct SavedOutput
{
    const char *name;
    const char *output;
    const char *extension;
};

void PrintTo(const SavedOutput &saved, std::ostream *out)
{
    *out << saved.name;
}

// Puts Qt's file dialog behind the save question, where the other print tests choose their path
// through savePath(). The override is made in the constructor, before any export can ask.
class SavedFromThePreview : public PrintPackage, public ::testing::WithParamInterface<SavedOutput>
{
protected:
    SavedFromThePreview()
    {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);   // Qt's own dialog: the one a test can type into
        container->overrideWithValue(saveFileAskerProvider, fileDialogSaveAsker(container->read(fileDialogFolderProvider)));
    }
    // The attribute belongs to the whole application and would otherwise carry over into the tests
    // that run after this one.
    ~SavedFromThePreview() override { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false); }

    static QFileDialog *saveDialog()
    {
        // Hidden dialogs are passed over, so one that has closed but is not yet deleted does not
        // count as open.
        for (QWidget *shown : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<QFileDialog *>(shown); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The page size pdfinfo reads, in points.
    static QSizeF pageSize(const QString &pdf)
    {
        // A line such as "Page size: 612 x 792 pts (letter)" gives 612 by 792. Without a match the
        // default QSizeF is -1 by -1, which no expected page size comes near.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(run(QStringLiteral("pdfinfo"), {pdf}));
        return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
    }
    static int pageCount(const QString &pdf)
    {
        // "Pages: 5" gives 5; the -1 for unreadable output can never pass for a real count.
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
};

TEST_P(SavedFromThePreview, WritesTheChosenFileWithTheWholeWrap)
{
    const SavedOutput &saved = GetParam();
    // Kept for the end of the test, where the expected page size is worked out from this same
    // design.
    const CoverComposition design = printableDesign();
    designCover(design);
    exportPrint(QString::fromLatin1(saved.output));
    ASSERT_TRUE(spinUntil([&] { return (preview() && preview()->isVisible()) || !pdfDialog()->isExporting(); }))
        << pdfDialog()->failureText().toStdString();
    ASSERT_NE(preview(), nullptr) << pdfDialog()->failureText().toStdString();
    // Space on the save button as the window system delivers it: handled inside the running
    // event loop, which also deletes the closed preview.
    QPushButton *save = preview()->findChild<QPushButton *>(QStringLiteral("previewSave"));
    ASSERT_NE(save, nullptr);
    save->setFocus();
    // The event queue takes ownership of posted events, hence new without a delete. Both halves
    // are needed: a button clicks when Space is released.
    QCoreApplication::postEvent(save, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(save, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));

    ASSERT_TRUE(spinUntil([] { return saveDialog() != nullptr; })) << "no save dialog; the export says: " << pdfDialog()->statusText().toStdString();
    QLineEdit *name = saveDialog()->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    shots.mkpath(QStringLiteral("."));
    EXPECT_TRUE(saveDialog()->grab().save(shots.filePath(QStringLiteral("print_%1_save_dialog.png").arg(QLatin1String(saved.name)))));
    const QString path = files.filePath(QStringLiteral("typed.") + QString::fromLatin1(saved.extension));
    // The suggested name is selected first, so the typed path replaces it instead of being added
    // to it.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(name, path);
    ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name)) << "the save dialog stays open";
    ASSERT_TRUE(spinUntil([&] { return outcome->done; }));
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(QFile::exists(path));

    // Saved alone, the chosen file is itself the cover, and interior stays empty, which the loop
    // below skips. For the package both paths are pointed at the unpacked files instead.
    QString cover = path;
    QString interior;
    if (QString::fromLatin1(saved.extension) == u"zip") {
        if (!hasTool(QStringLiteral("unzip")))
            GTEST_SKIP() << "unzip is needed to read the package";
        const QDir out(files.filePath(QStringLiteral("unpacked")));
        out.mkpath(QStringLiteral("."));
        ASSERT_EQ(QProcess::execute(QStringLiteral("unzip"), {QStringLiteral("-q"), path, QStringLiteral("-d"), out.path()}), 0);
        cover = out.filePath(QStringLiteral("One-cover.pdf"));
        interior = out.filePath(QStringLiteral("One-interior.pdf"));
    }
    for (const QString &pdf : {cover, interior}) {
        if (pdf.isEmpty())
            continue;
        if (const auto failure = toolFails(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}))
            EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
        if (const auto failure = toolFails(QStringLiteral("pdfinfo"), {pdf}))
            EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
    }
    if (!hasTool(QStringLiteral("pdfinfo")))
        GTEST_SKIP() << "pdfinfo is needed to measure the wrap";
    ASSERT_EQ(pageCount(cover), 1);
    // The fixture book prints five letter pages (the golden report's count); its spine as the
    // cover's paper makes it.
    exporter::CoverRenderDocument measured;
    measured.trimWidthPt = exporter::widthPt(exporter::TrimSize::letter);
    measured.trimHeightPt = exporter::heightPt(exporter::TrimSize::letter);
    // The spine's width depends on the page count. The package brings its interior along to be
    // counted; the cover alone does not, so the fixture's five pages are given.
    measured.pageCount = interior.isEmpty() ? 5 : pageCount(interior);
    measured.composition = design;
    const double spine = measured.geometry().spineWidthPt;
    EXPECT_GT(spine, 0);
    const QSizeF page = pageSize(cover);
    // Two letter panels of 612 points, the spine, and the bleed at both outer edges. Were the
    // spine 1 point and the bleed 9, the page would be 1224 + 1 + 18 = 1243 wide and 792 + 18 =
    // 810 high. The half point allows for rounding in what pdfinfo prints.
    EXPECT_NEAR(page.width(), 2 * 612 + spine + 2 * design.bleedPt, 0.5);
    EXPECT_NEAR(page.height(), 792 + 2 * design.bleedPt, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Outputs, SavedFromThePreview,
                         ::testing::Values(SavedOutput{"cover", "Cover PDF", "pdf"}, SavedOutput{"package", "Complete print package", "zip"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app::testing
