// tests/comic_studio/comic_studio_fixture.h: a comic opened in the studio over the local server,
// driven by pointer and keyboard; pictures go to build/screenshots/.
#pragma once

#include "app/comic_studio/comic_book_studio.h"
#include "app/comic_studio/comic_canvas.h"
#include "app/state/visual_books.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/workspace/workspace_controller.h"
#include "comic_books/comic_book_layout.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QRegularExpression>
#include <QWheelEvent>

namespace brevadine::app::testing {

using namespace Qt::StringLiterals;
using comic_books::ComicBalloonShape;
using comic_books::ComicElementData;
using comic_books::ComicElementPatch;
using comic_books::ComicElementType;
using comic_books::ComicPanelData;

// Creates a comic on the server, shows a ComicBookStudio for it inside the test window, and gives
// the tests pointer input, state access and server reads. open() stores the new comic's id and
// calls reopen(), which builds the studio and waits until it has loaded. The other helpers go
// through entry->loaded(), so they need that wait behind them, and references taken from state()
// or canvas() end with the next reopen().
class ComicStudioFixture : public DialogFixture
{
protected:
    // Removes the studio before the base class takes down the window and container it uses. If the
    // studio has already gone, the pointer is null and the delete does nothing.
    ~ComicStudioFixture() override { delete entry.data(); }

    void open(const QString &direction = u"leftToRight"_s)
    {
        const Uuid projectId = serverTree()->id;
        const ComicBookDocument made = finish(ComicBookActions::createDocument(
            *container, ComicBookDocument{.projectId = projectId, .title = u"Tide Line"_s, .trimWidthPt = 432, .trimHeightPt = 648,
                                          .safeMarginPt = 18, .readingDirection = direction}));
        comicId = made.id;
        reopen();
    }
    // A fresh studio over what the server holds, as after closing and opening the tab.
    void reopen()
    {
        // The old studio goes first; then both cached providers are dropped, so that the new one
        // loads the document and spreads from the server rather than from memory.
        delete entry.data();
        const OptionalId key(comicId);
        container->invalidate(comicBookDocumentProvider(key));
        container->invalidate(comicBookSpreadsProvider(key));
        entry = new ComicBookStudio(*container, nullptr, u"comic-canvas"_s, comicId, &window);
        entry->setGeometry(0, 0, window.width(), window.height());
        entry->show();
        ASSERT_TRUE(spinUntil([&] { return entry->loaded() && entry->loaded()->isVisible(); }));
    }
    ComicStudioState &state() { return entry->loaded()->state(); }
    ComicCanvas *canvas() { return entry->loaded()->canvas(); }
    // A missing widget is recorded as a failure, but null is still returned and the test runs on.
    template<typename W = QAbstractButton>
    W *named(const char *name)
    {
        W *found = entry->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A pointer drag on the canvas in a few steps, as a hand makes it.
    void drag(QPointF from, QPointF to, int steps = 4) { drag(canvas(), from, to, steps); }
    // Moves in equal parts and ends exactly on the target: from x 0 to 100 in 4 steps gives 25,
    // 50, 75 and 100. The move events are built by hand so that they carry the held left button.
    static void drag(QWidget *widget, QPointF from, QPointF to, int steps = 4)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= steps; ++i) {
            const QPointF at = from + (to - from) * (double(i) / steps);
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to.toPoint());
        QApplication::processEvents();
    }
    void openPanel(const QString &id)
    {
        entry->loaded()->rightToolbar()->choose(id);
        QApplication::processEvents();
    }
    // An angle delta of 120 is one notch of an ordinary mouse wheel. The notches are sent one by
    // one with Ctrl held, as separate events at the same point.
    void zoomBy(int notches, QPointF at)
    {
        for (int i = 0; i < notches; ++i) {
            QWheelEvent wheel(at, canvas()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(canvas(), &wheel);
        }
    }
    // Turns fractions of a page into a canvas point: with the page's left edge at 50 and a width
    // of 200, fx 0.25 gives x 100. The rectangle is read at the call, so points must be computed
    // again after a zoom.
    QPointF pagePoint(double fx, double fy, int page = 0)
    {
        const QRectF box = canvas()->pageRect(page);
        return box.topLeft() + QPointF(fx * box.width(), fy * box.height());
    }
    const ComicPanel &onlyPanel() { return state().currentPage()->panels->front(); }
    NormalizedRect panelFrame() { return ComicPanelData::fromRecord(onlyPanel()).frame; }
    NormalizedRect elementFrame() { return ComicElementData::fromRecord(*state().selectedElement()).frame; }
    QPointF centreOf(const QPolygonF &outline) { return outline.boundingRect().center(); }
    // Waits for both conditions, since a save still under way may not have reached the server yet.
    void saved() { ASSERT_TRUE(spinUntil([&] { return !state().isDirty() && !state().isSaving(); })); }
    // Asks through the author's client, not the container's providers, so it shows what was stored
    // rather than what the studio holds.
    RecordList<ComicBookSpread> serverSpreads() { return finish(author->client->comicBook.getSpreads(comicId)); }
    void picture(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }

    Uuid comicId;
    // A QPointer because the window is the studio's parent and may delete it first; the pointer
    // then becomes null.
    QPointer<ComicBookStudio> entry;
};

// The default tolerance leaves room for drags that round their ends to whole pixels: on a page 500
// pixels wide, 0.004 is two pixels.
inline void expectFrame(const NormalizedRect &actual, const NormalizedRect &expected, double tolerance = 0.004)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

} // namespace brevadine::app::testing
