// tests/export_dialogs/pdf_zoom_checks.h: a full-window preview of PDF pages looked at as an author
// would, once it is open: the whole first page in view on one backdrop, its bar's controls uncut, then larger and
// smaller from Ctrl+= and Ctrl+-, to the cap and back with the buttons, the page's width across
// the window and whole again. A picture of each step goes to the screenshot folder.
#pragma once

#include "app/export/pdf_preview.h"
#include "tests/protocol/client/task_runner.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace brevadine::app::testing {

// Where the first page stands in the view the author looks through.
inline QRect firstPageInView(const ProsePdfPreview &pages)
{
    return QRect(pages.widget()->mapTo(pages.viewport(), pages.pageRect(0).topLeft()), pages.pageRect(0).size());
}

// The colours either side of the page, at its middle height: next to it and at the view's edges.
// One backdrop reads as one; a strip of another shade at the edges looks like a frame around nothing.
inline QStringList backdropBesidePage(QWidget *preview, const ProsePdfPreview &pages)
{
    QApplication::processEvents();
    const QImage picture = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect page = firstPageInView(pages);
    const QRect view(pages.viewport()->mapTo(preview, QPoint(0, 0)), pages.viewport()->size());
    const int y = view.top() + std::clamp(page.center().y(), 4, view.height() - 4);
    QStringList colours;
    for (const int x : {view.left() + 1, view.left() + page.left() - 3, view.left() + page.right() + 3, view.right() - 1})
        colours << QColor::fromRgb(picture.pixel(x, y)).name();
    return colours;
}

// `name` begins the pictures' names: <name>_opened.png, <name>_zoomed_in.png and so on.
inline void zoomPdfPreviewAsAnAuthor(QWidget *preview, ProsePdfPreview *pages, const QString &name)
{
    using protocol::testing::spinUntil;
    ASSERT_NE(pages, nullptr);
    const QDir shots(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    shots.mkpath(QStringLiteral("."));
    const auto drawn = [&] { return spinUntil([&] { return pages->isLoaded() && pages->pageCount() > 0 && pages->hasDrawn(0); }); };
    const auto picture = [&](const char *step) {
        QApplication::processEvents();
        EXPECT_TRUE(preview->grab().save(shots.filePath(name + u'_' + QLatin1String(step) + QStringLiteral(".png")))) << step;
    };
    const auto control = [&](const char *objectName) { return preview->findChild<QToolButton *>(QLatin1String(objectName)); };
    const auto wholeInView = [&] { return pages->viewport()->rect().contains(firstPageInView(*pages)); };
    const auto where = [&] {
        const QRect page = firstPageInView(*pages);
        return QStringLiteral("the page at %1,%2 %3x%4 in a view of %5x%6")
            .arg(page.x()).arg(page.y()).arg(page.width()).arg(page.height())
            .arg(pages->viewport()->width()).arg(pages->viewport()->height()).toStdString();
    };
    auto *level = preview->findChild<QLabel *>(QStringLiteral("previewZoomLevel"));
    ASSERT_NE(level, nullptr) << "no zoom controls";
    const auto levelShown = [&] { return level->text() == QStringLiteral("%1 %").arg(std::lround(pages->zoom() * 100)); };

    // Opened whole, the controls and the bar's own buttons in sight and uncut.
    ASSERT_TRUE(drawn());
    EXPECT_EQ(pages->fit(), ProsePdfPreview::Fit::page);
    EXPECT_TRUE(wholeInView()) << where();
    for (const char *name : {"previewClose", "previewExport", "previewFitPage", "previewFitWidth", "previewZoomOut", "previewZoomIn"}) {
        auto *shown = preview->findChild<QWidget *>(QLatin1String(name));
        if (!shown && QLatin1String(name) == QLatin1String("previewExport"))
            continue;   // a preview that can only be closed
        ASSERT_TRUE(shown && shown->isVisible()) << name;
        EXPECT_TRUE(preview->rect().contains(QRect(shown->mapTo(preview, QPoint(0, 0)), shown->size()))) << name << " is cut";
        EXPECT_GE(shown->width(), shown->sizeHint().width()) << name << "'s label is cut";
    }
    EXPECT_TRUE(control("previewFitPage")->isChecked());
    EXPECT_FALSE(control("previewFitWidth")->isChecked());
    EXPECT_TRUE(levelShown()) << level->text().toStdString();
    const QStringList backdrop = backdropBesidePage(preview, *pages);
    EXPECT_EQ(backdrop, QStringList(4, backdrop.front())) << "left edge, left of the page, right of it, right edge";
    picture("opened");
    const double fitted = pages->zoom();

    // The keys: larger, then smaller, the page drawn at the zoom it is shown at.
    QTest::keyClick(preview, Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return pages->zoom() > fitted && pages->hasDrawn(0); })) << "Ctrl+= zoomed nothing";
    const double larger = pages->zoom();
    EXPECT_NEAR(pages->pageRect(0).width(), pages->renderedPage(0).width(), 1);
    EXPECT_EQ(pages->fit(), ProsePdfPreview::Fit::none);
    EXPECT_FALSE(control("previewFitPage")->isChecked());
    EXPECT_TRUE(levelShown()) << level->text().toStdString();
    picture("zoomed_in");
    QTest::keyClick(preview, Qt::Key_Minus, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return pages->zoom() < larger && pages->hasDrawn(0); })) << "Ctrl+- zoomed nothing";
    EXPECT_TRUE(levelShown()) << level->text().toStdString();
    picture("zoomed_out");

    // The buttons: "+" up to the cap and no further, "−" back down.
    for (int i = 0; i < 12 && pages->zoom() < ProsePdfPreview::kMaximumZoom; ++i)
        QTest::mouseClick(control("previewZoomIn"), Qt::LeftButton);
    EXPECT_EQ(pages->zoom(), ProsePdfPreview::kMaximumZoom);
    QTest::mouseClick(control("previewZoomIn"), Qt::LeftButton);
    EXPECT_EQ(pages->zoom(), ProsePdfPreview::kMaximumZoom) << "past the cap";
    EXPECT_EQ(level->text(), QStringLiteral("%1 %").arg(std::lround(ProsePdfPreview::kMaximumZoom * 100)));
    ASSERT_TRUE(drawn());
    picture("zoom_cap");
    QTest::mouseClick(control("previewZoomOut"), Qt::LeftButton);
    EXPECT_LT(pages->zoom(), ProsePdfPreview::kMaximumZoom);
    EXPECT_TRUE(levelShown()) << level->text().toStdString();

    // Its width across the window, then whole again.
    QTest::mouseClick(control("previewFitWidth"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return pages->fit() == ProsePdfPreview::Fit::width && pages->hasDrawn(0); }));
    QApplication::processEvents();   // a scroll bar that came or went refits the width
    if (pages->zoom() < ProsePdfPreview::kMaximumZoom)   // a small page in a wide window stops at the cap
        EXPECT_NEAR(firstPageInView(*pages).width(), pages->viewport()->width() - 32, 2) << where();
    else
        EXPECT_LE(firstPageInView(*pages).width(), pages->viewport()->width() - 32) << where();
    EXPECT_TRUE(control("previewFitWidth")->isChecked());
    EXPECT_FALSE(control("previewFitPage")->isChecked());
    picture("fit_width");
    QTest::mouseClick(control("previewFitPage"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return pages->zoom() == fitted && pages->hasDrawn(0); })) << "not whole again";
    EXPECT_TRUE(wholeInView()) << where();
    EXPECT_TRUE(control("previewFitPage")->isChecked());
    EXPECT_TRUE(levelShown()) << level->text().toStdString();
    picture("fit_page");
}

} // namespace brevadine::app::testing
