// tests/cover_composer/visual_book_print_cover_test.cpp: a picture book's "Design print cover" and
// "Preview print cover" from its tab against the local server: the design saved into the
// document with the layout save, a save over a version saved elsewhere refused without losing
// the design, and the wrap PDF previewed. Screenshots go to build/screenshots/.
#include "app/components/snack_bar.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/state/visual_books.h"
#include "app/workspace/visual_book_tab.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/qt_printers.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

// Drives a picture book tab and the composer it opens by key presses, and judges the outcome by
// the document read back from the server. The constructor saves a layout and then opens the tab on
// it, so the tab starts from stored data. After that, press acts on a widget, spinUntil waits for
// the save or dialog that follows, and stored with designOf gives the saved design as a
// composition that can be compared. Saves and dialogs finish later than the key press, so a check
// made without such a wait could see the old state.
class VisualBookPrintCover : public DialogFixture
{
protected:
    VisualBookPrintCover()
    {
        // 60 spreads of two pages: a spine wide enough for the templates' spine text.
        document = finish(PictureBookActions::createDocument(
            *container, PictureBookDocument{.projectId = serverTree()->id, .title = QStringLiteral("The Lantern Fox"), .trimWidthPt = 576,
                                            .trimHeightPt = 576, .safeMarginPt = 0}));
        RecordList<PictureBookSpread> spreads;
        for (qint64 order = 0; order < 60; ++order) {
            // The pages are added once the spread exists because they carry its id as spreadId; 60
            // spreads of two make 120 pages.
            PictureBookSpread spread{.documentId = document.id, .sortOrder = order};
            spread.pages = RecordList<PictureBookPage>{PictureBookPage{.spreadId = spread.id, .sortOrder = 0},
                                                       PictureBookPage{.spreadId = spread.id, .sortOrder = 1}};
            spreads.push_back(spread);
        }
        // The document returned by the save replaces the first one, and the tab is built after it
        // so that it finds the 60 spreads.
        document = finish(PictureBookActions::saveLayout(*container, document, spreads));
        tab = new VisualBookTab(*container, false, document.id, &window);
        tab->resize(window.size());
        tab->show();
    }

    // Fetches again on every call, which lets a spinUntil condition notice a save that lands while
    // it is polling.
    PictureBookLayout stored() { return finish(PictureBookActions::fetchLatest(*container, document.id)); }
    CoverComposerDialog *composer()
    {
        // A closed composer can still be a child of the window, so both flags must hold. Callers
        // look it up anew instead of keeping a pointer, and get null while none is open.
        for (CoverComposerDialog *each : window.findChildren<CoverComposerDialog *>())
            if (each->isShown() && each->isVisible())
                return each;
        return nullptr;
    }
    static void press(QWidget *button)
    {
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    // Needs an open composer, so wait for composer() to be non-null before calling it.
    void pressInComposer(const char *name) { press(composer()->findChild<QWidget *>(QString::fromLatin1(name))); }
    void shot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        // Dialogs are windows of their own and are missing from the window's grab, so they are
        // painted on at their position relative to it.
        for (QDialog *each : window.findChildren<QDialog *>())
            if (each->isVisible())
                painter.drawPixmap(window.mapFromGlobal(each->pos()), each->grab());
        painter.end();
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    static std::optional<exporter::CoverComposition> designOf(const PictureBookDocument &stored)
    {
        // An empty result means that the stored text could not be read as a cover value, which is
        // how a document without a design shows up.
        const auto value = exporter::FixedLayoutPrintCoverValue::fromJsonString(stored.printCoverJson);
        return value ? std::optional(value->composition()) : std::nullopt;
    }

    PictureBookDocument document;
    VisualBookTab *tab = nullptr;
};

TEST_F(VisualBookPrintCover, TheDesignIsSavedIntoTheDocumentAndAStaleSaveKeepsIt)
{
    ASSERT_TRUE(spinUntil([&] {
        return tab->designCoverButton()->isEnabled() && tab->findChild<QLabel *>(QStringLiteral("visualBookSpreads"))->text() == QStringLiteral("60 spreads");
    }));
    EXPECT_FALSE(tab->previewCoverButton()->isEnabled());   // nothing designed yet
    shot(QStringLiteral("picture_book_print_cover_tab"));

    press(tab->designCoverButton());
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    EXPECT_TRUE(composer()->controller().templateUntouched());
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(spinUntil([&] { return designOf(stored().document).has_value(); }));
    const std::optional<exporter::CoverComposition> first = designOf(stored().document);
    EXPECT_EQ(stored().spreads.size(), 60u);   // the layout kept whole

    // Saved elsewhere while the composer is open: the save is refused and the edits stay.
    ASSERT_TRUE(spinUntil([&] { return tab->designCoverButton()->isEnabled(); }));
    press(tab->designCoverButton());
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    // The reopened composer must start from the stored design, or the later comparisons would
    // prove nothing.
    EXPECT_EQ(composer()->controller().composition(), *first);
    // The added text makes the composer's elements differ from the stored ones, so the checks
    // below can tell the two designs apart.
    pressInComposer("cover-add-text");
    const exporter::CoverComposition edited = composer()->controller().composition();
    // Time moves on before the other save, so the two versions do not share one time.
    clock.advance(std::chrono::seconds(1));
    PictureBookLayout elsewhere = stored();
    elsewhere.document.title = QStringLiteral("The Lantern Fox, Revised");
    // Only the title differs in this save; the cover JSON goes back as fetched, which is why the
    // stored design must still equal the first one below.
    finish(PictureBookActions::saveLayout(*container, elsewhere.document, elsewhere.spreads));
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&window) && SnackBar::current(&window)->text().contains(QStringLiteral("changed elsewhere")); }));
    // Holds for a composer that stayed open as well as for one opened again.
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    EXPECT_EQ(composer()->controller().composition().elements, edited.elements);   // the author's edits, not the stored design
    EXPECT_EQ(designOf(stored().document), first);                               // nothing saved over the newer version

    // The same edits are applied a second time without being redone, now over the newer version.
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(spinUntil([&] { return designOf(stored().document) && designOf(stored().document)->elements == edited.elements; }));
    EXPECT_EQ(stored().document.title, QStringLiteral("The Lantern Fox, Revised"));   // the other save stands

    // The preview shows the wrap PDF of the stored design.
    ASSERT_TRUE(spinUntil([&] { return tab->previewCoverButton()->isEnabled(); }));
    press(tab->previewCoverButton());
    FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
    // The condition also assigns preview, so the pointer is set once the wait succeeds; on failure
    // the notice on screen is printed as the likely reason.
    ASSERT_TRUE(spinUntil([&] { return (preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>()) && preview->isVisible(); }))
        << (SnackBar::current(&window) ? SnackBar::current(&window)->text().toStdString() : std::string());
    shot(QStringLiteral("picture_book_print_cover_preview"));
    // The guarded pointer turns null if closing deletes the dialog, so the last wait accepts a
    // deleted dialog as well as a hidden one.
    const QPointer<FixedLayoutPrintCoverPreviewDialog> shown = preview;
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));
}

} // namespace
} // namespace brevadine::app::testing
