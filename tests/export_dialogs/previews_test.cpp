// tests/export_dialogs/previews_test.cpp: the print preview shown on its own (tabs, pages drawn
// from the PDF, the ways out) and the book preview of a draft from the local server.
#include "app/export/book_preview_screen.h"
#include "app/export/pdf_preview.h"
#include "app/export/print_preview_dialog.h"
#include "tests/export_dialogs/export_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

QByteArray pagesPdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRect(600, 600, 3000, 1200), QColor(0x4A, 0x50, 0x78));
        painter.drawText(QPointF(600, 2400), QStringLiteral("Page %1").arg(i + 1));
    }
    painter.end();
    return bytes;
}

// A long book whose first pages are slow to draw: each holds a dense block of lines.
constexpr int kLongBookPages = 1500;
QByteArray longBookPdf()
{
    static const QByteArray bytes = [] {
        QByteArray made;
        QBuffer buffer(&made);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int i = 0; i < kLongBookPages; ++i) {
            if (i > 0)
                writer.newPage();
            const int lines = i < 2 ? 25000 : 60;   // the first pages, in view at once, take seconds each to draw
            for (int line = 0; line < lines; ++line)
                painter.drawLine(QPointF(600 + line % 97, 600 + (line % 60) * 150), QPointF(8000 - line % 89, 700 + (line % 61) * 150));
            painter.drawText(QPointF(600, 600), QStringLiteral("Page %1").arg(i + 1));
        }
        painter.end();
        return made;
    }();
    return bytes;
}

// A long book of A5 pages whose last page is turned on its side: each page marks itself with
// a block of its own colour, so a page shown can be told from its neighbours.
constexpr int kMarkedPages = 1200;
QColor pageMark(int index)
{
    return QColor(index % 256, (index / 256) * 40, 0x78);
}
QByteArray markedBookPdf()
{
    QByteArray made;
    QBuffer buffer(&made);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);   // the painter counts points
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int i = 0; i < kMarkedPages; ++i) {
        if (i == kMarkedPages - 1)
            writer.setPageOrientation(QPageLayout::Landscape);
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRect(40, 40, 200, 100), pageMark(i));
    }
    painter.end();
    return made;
}

class PreviewTest : public ExportFixture
{
protected:
    void savePicture(QWidget *widget, const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(widget->grab().save(folder.filePath(name + QStringLiteral(".png"))));
    }
};

TEST_F(PreviewTest, PdfPreviewDrawsEveryPageAndSaysWhenTheBytesAreNoPdf)
{
    ProsePdfPreview preview(pagesPdf(3));
    ASSERT_TRUE(spinUntil([&] { return preview.isLoaded(); }));
    EXPECT_EQ(preview.pageCount(), 3);
    const QImage first = preview.renderedPage(0);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(first.width() / 5, first.height() / 11), QColor(0x4A, 0x50, 0x78));   // inside the filled block
    ProsePdfPreview broken(QByteArray("not a pdf"));
    ASSERT_TRUE(spinUntil([&] { return broken.isLoaded(); }));
    EXPECT_EQ(broken.pageCount(), 0);
    auto *said = qobject_cast<QLabel *>(broken.widget());
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), u"This PDF cannot be shown.");
    EXPECT_TRUE(broken.renderedPage(0).isNull());
}

struct WayOut
{
    const char *name;
    ProsePrintTarget target;
    std::function<void(ProsePrintPreviewDialog &)> leave;
    bool saves;
};
class PrintPreviewWayOut : public PreviewTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(PrintPreviewWayOut, OnlyTheSaveButtonAnswersTrue)
{
    ProsePrintOutput output{.interior = {pagesPdf(2), 2}, .coverPdf = pagesPdf(1)};
    const auto shown = open(ProsePrintPreviewDialog::show(output, GetParam().target, &window));
    auto *preview = window.findChild<ProsePrintPreviewDialog *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->geometry().size(), window.size());   // the whole window, no margin
    QTabWidget *tabs = preview->tabs();
    // Both tabs are there whatever the target, and the other one opens with the keyboard.
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), tabs->currentIndex() == 0 ? Qt::Key_Right : Qt::Key_Left);
    EXPECT_EQ(tabs->count(), 2);
    GetParam().leave(*preview);
    EXPECT_EQ(resultOf(shown), GetParam().saves);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PrintPreviewWayOut,
    ::testing::Values(
        WayOut{"save_button", ProsePrintTarget::interiorPdf,
               [](ProsePrintPreviewDialog &preview) { preview.findChild<QPushButton *>(QStringLiteral("previewSave"))->click(); }, true},
        WayOut{"back_button", ProsePrintTarget::coverPdf,
               [](ProsePrintPreviewDialog &preview) { preview.findChild<QToolButton *>(QStringLiteral("previewBack"))->click(); }, false},
        WayOut{"escape", ProsePrintTarget::completePackage, [](ProsePrintPreviewDialog &preview) { QTest::keyClick(&preview, Qt::Key_Escape); },
               false},
        WayOut{"window_close", ProsePrintTarget::interiorPdf, [](ProsePrintPreviewDialog &preview) { preview.close(); }, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A long book's preview is read, measured and drawn on workers: the window keeps answering
// while it is made, where it once stood still while every page was opened and drawn.
TEST_F(PreviewTest, TheWindowKeepsTurningWhileABigBooksPreviewIsMade)
{
    const QByteArray book = longBookPdf();   // made before the clock starts
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    sinceTick.start();
    ticking.start(5);
    ProsePrintOutput output{.interior = {book, kLongBookPages}, .coverPdf = pagesPdf(1)};
    const auto shown = open(ProsePrintPreviewDialog::show(output, ProsePrintTarget::interiorPdf, &window));
    auto *preview = window.findChild<ProsePrintPreviewDialog *>();
    ASSERT_NE(preview, nullptr);
    auto *interior = qobject_cast<ProsePdfPreview *>(preview->tabs()->widget(0));
    ASSERT_NE(interior, nullptr);
    // Seconds alone; a machine busy with other work may take ten times that.
    ASSERT_TRUE(spinUntil([&] { return interior->hasDrawn(0); }, std::chrono::minutes(2)));
    ticking.stop();
    EXPECT_EQ(interior->pageCount(), kLongBookPages);
    // Done in one stretch on this thread, opening every page and drawing the first ones holds it
    // for seconds.
    EXPECT_LT(longestGap, 1000) << ticks << " ticks";
    savePicture(preview, QStringLiteral("print_preview_long_book"));
    preview->reject();
    EXPECT_FALSE(resultOf(shown));
}

// Only the pages shown are opened: the count comes from the file, and a page of another size
// than the first takes its own size once it is drawn, with its own content.
TEST_F(PreviewTest, ALongBooksPreviewCountsEveryPageAndShowsThePageScrolledTo)
{
    ProsePrintOutput output{.interior = {markedBookPdf(), kMarkedPages}, .coverPdf = pagesPdf(1)};
    const auto shown = open(ProsePrintPreviewDialog::show(output, ProsePrintTarget::interiorPdf, &window));
    auto *preview = window.findChild<ProsePrintPreviewDialog *>();
    ASSERT_NE(preview, nullptr);
    auto *interior = qobject_cast<ProsePdfPreview *>(preview->tabs()->widget(0));
    ASSERT_NE(interior, nullptr);
    ASSERT_TRUE(spinUntil([&] { return interior->hasDrawn(0); }, std::chrono::minutes(1)));
    EXPECT_EQ(interior->pageCount(), kMarkedPages);
    const QRect first = interior->pageRect(0);
    EXPECT_GT(first.height(), first.width());
    const auto markAt = [&](int index) {
        const QRect page = interior->pageRect(index);
        const QImage drawn = interior->widget()->grab(page).toImage();
        return drawn.pixelColor(QPoint(140, 90) * 96 / 72 * interior->zoom());   // inside the page's block, at the zoom shown
    };
    EXPECT_EQ(markAt(0), pageMark(0));

    const int last = kMarkedPages - 1;
    QScrollBar *bar = interior->verticalScrollBar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    ASSERT_TRUE(spinUntil([&] { return interior->hasDrawn(last); }, std::chrono::minutes(1)));
    // It arrived wider than the first page's size it stood in: the column grows with it, and the
    // end of the scroll still reaches its foot.
    ASSERT_TRUE(spinUntil([&] { return interior->pageRect(last).width() > interior->pageRect(last).height(); }));
    EXPECT_EQ(interior->pageRect(last - 1).size(), first.size());
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_GE(bar->value() + interior->viewport()->height(), interior->pageRect(last).bottom());
    EXPECT_EQ(markAt(last), pageMark(last));
    QTest::keyClick(bar, Qt::Key_PageUp);
    ASSERT_TRUE(spinUntil([&] { return interior->hasDrawn(last - 1); }, std::chrono::minutes(1)));
    EXPECT_EQ(markAt(last - 1), pageMark(last - 1));
    preview->reject();
    EXPECT_FALSE(resultOf(shown));
}

TEST_F(PreviewTest, PrintPreviewScreenshotOnTheInteriorTab)
{
    ProsePrintOutput output{.interior = {pagesPdf(2), 2}, .coverPdf = pagesPdf(1)};
    const auto shown = open(ProsePrintPreviewDialog::show(output, ProsePrintTarget::completePackage, &window));
    auto *preview = window.findChild<ProsePrintPreviewDialog *>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->tabs()->currentIndex(), 0);
    EXPECT_EQ(preview->findChild<QPushButton *>(QStringLiteral("previewSave"))->text(), u"Save package");
    EXPECT_EQ(preview->findChild<QToolButton *>(QStringLiteral("previewBack"))->toolTip(), u"Back to export settings");
    auto *interior = qobject_cast<ProsePdfPreview *>(preview->tabs()->widget(0));
    ASSERT_NE(interior, nullptr);
    ASSERT_TRUE(spinUntil([&] { return interior->hasDrawn(0); }));
    savePicture(preview, QStringLiteral("print_preview_interior"));
    preview->reject();
    EXPECT_FALSE(resultOf(shown));
}

TEST_F(PreviewTest, BookPreviewShowsTheDraftAsItsManuscriptPdfAndClosesWithEscape)
{
    const protocol::Draft draft = serverDraft();
    const auto shown = open(BookPreviewScreen::show(*container, book, draft, &window));
    auto *screen = window.findChild<BookPreviewScreen *>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(spinUntil([&] { return screen->preview() != nullptr && screen->preview()->isLoaded(); }))
        << screen->statusText().toStdString();
    EXPECT_GE(screen->preview()->pageCount(), 3);   // title page, the dedication, two chapters
    EXPECT_EQ(screen->geometry().size(), window.size());
    savePicture(screen, QStringLiteral("book_preview"));
    QTest::keyClick(screen, Qt::Key_Escape);
    EXPECT_TRUE(resultOf(shown) == std::monostate{});
}

} // namespace
} // namespace brevadine::app::testing
