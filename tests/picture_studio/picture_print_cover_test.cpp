// tests/picture_studio/picture_print_cover_test.cpp: the picture-book studio's "Print cover" menu
// ("Design print cover", "Preview print cover") against the local server: the design saved into
// the document with the layout save, a save over a version saved elsewhere refused without
// losing the design, and the wrap PDF previewed. Screenshots go to build/screenshots/.
#include "app/components/snack_bar.h"
#include "app/cover_composer/cover_composer_canvas.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/state/app_context.h"
#include "export/cover/fixed_layout_print_cover_models.h"
#include "tests/picture_studio/picture_studio_fixture.h"
#include "tests/support/qt_printers.h"

#include <QPainter>
#include <QPointer>

namespace brevadine::app::testing {
namespace {

class VisualBookPrintCover : public PictureStudio
{
protected:
    VisualBookPrintCover()
    {
        // 60 spreads of two pages: a spine wide enough for the templates' spine text.
        document = finish(PictureBookActions::createDocument(
            *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("The Lantern Fox"), .trimWidthPt = 576,
                                            .trimHeightPt = 576, .safeMarginPt = 0}));
        RecordList<PictureBookSpread> spreads;
        for (qint64 order = 0; order < 60; ++order) {
            PictureBookSpread spread{.documentId = document.id, .sortOrder = order};
            spread.pages = RecordList<PictureBookPage>{PictureBookPage{.spreadId = spread.id, .sortOrder = 0},
                                                       PictureBookPage{.spreadId = spread.id, .sortOrder = 1}};
            spreads.push_back(spread);
        }
        document = finish(PictureBookActions::saveLayout(*container, document, spreads));
        openStudio(document.id);
    }

    PictureBookLayout stored() { return finish(PictureBookActions::fetchLatest(*container, document.id)); }
    CoverComposerDialog *composer()
    {
        for (CoverComposerDialog *each : window.findChildren<CoverComposerDialog *>())
            if (each->isShown() && each->isVisible())
                return each;
        return nullptr;
    }
    static void pressKey(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    void pressInComposer(const char *name) { pressKey(composer()->findChild<QWidget *>(QString::fromLatin1(name))); }
    // Opens "Print cover" with the keyboard and, when the entry is offered, picks it; the menu
    // closes either way. Answers whether the entry was offered.
    bool chooseCoverEntry(const QString &entry, const QString &picture = {})
    {
        bool offered = false;
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            if (!picture.isEmpty())
                coverShot(picture);
            for (QAction *action : menu->actions())
                if (action->text() == entry)
                    offered = action->isEnabled();
            if (!offered) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            for (int i = 0; i < menu->actions().size() && !(menu->activeAction() && menu->activeAction()->text() == entry); ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        press("printCoverButton");
        QApplication::processEvents();
        return offered;
    }
    // The window with whatever dialog or menu is open over it.
    void coverShot(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        for (QDialog *each : window.findChildren<QDialog *>())
            if (each->isVisible())
                painter.drawPixmap(window.mapFromGlobal(each->pos()), each->grab());
        if (QWidget *popup = QApplication::activePopupWidget())
            painter.drawPixmap(window.mapFromGlobal(popup->pos()), popup->grab());
        painter.end();
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    static std::optional<exporter::CoverComposition> designOf(const PictureBookDocument &stored)
    {
        const auto value = exporter::FixedLayoutPrintCoverValue::fromJsonString(stored.printCoverJson);
        return value ? std::optional(value->composition()) : std::nullopt;
    }

    PictureBookDocument document;
};

TEST_F(VisualBookPrintCover, TheDesignIsSavedIntoTheDocumentAndAStaleSaveKeepsIt)
{
    ASSERT_TRUE(spinUntil([&] { return tool("printCoverButton")->isEnabled() && loaded().rail()->listed().size() == 60u; }));
    EXPECT_FALSE(chooseCoverEntry(QStringLiteral("Preview print cover"), QStringLiteral("picture_book_print_cover_menu")));   // nothing designed yet

    // A book that names no creator gets the author's pen name on a new cover, not the template's
    // placeholder.
    AuthorProfile profile = author->profile;
    profile.penName = QStringLiteral("Ada Quill");
    appContext(*container).authorProfile = profile;
    ASSERT_TRUE(chooseCoverEntry(QStringLiteral("Design print cover")));
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    EXPECT_TRUE(composer()->controller().templateUntouched());
    QStringList texts;
    for (const exporter::AnyCoverElement &element : composer()->controller().composition().elements)
        if (const auto *text = std::get_if<exporter::CoverTextElement>(&element))
            texts << text->text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Ada Quill"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.join(u'|').contains(QStringLiteral("AUTHOR NAME"), Qt::CaseInsensitive));
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(spinUntil([&] { return designOf(stored().document).has_value(); }));
    const std::optional<exporter::CoverComposition> first = designOf(stored().document);
    EXPECT_EQ(stored().spreads.size(), 60u);   // the layout kept whole

    // Saved elsewhere while the composer is open: the save is refused and the edits stay.
    ASSERT_TRUE(spinUntil([&] { return !loaded().isCoverRunning(); }));
    ASSERT_TRUE(chooseCoverEntry(QStringLiteral("Design print cover")));
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    EXPECT_EQ(composer()->controller().composition(), *first);
    pressInComposer("cover-add-text");
    const exporter::CoverComposition edited = composer()->controller().composition();
    clock.advance(std::chrono::seconds(1));
    PictureBookLayout elsewhere = stored();
    elsewhere.document.title = QStringLiteral("The Lantern Fox, Revised");
    finish(PictureBookActions::saveLayout(*container, elsewhere.document, elsewhere.spreads));
    pressInComposer("cover-apply-button");
    // Said in the reopened designer, whole: a notice on the window would sit behind it.
    ASSERT_TRUE(spinUntil([&] { return composer() && composer()->message().contains(QStringLiteral("changed elsewhere")); }));
    auto *banner = composer()->findChild<QLabel *>(QStringLiteral("cover-message-banner"));
    ASSERT_TRUE(banner && banner->isVisible());
    EXPECT_EQ(banner->text(), composer()->message());
    EXPECT_GE(banner->height(), banner->heightForWidth(banner->width())) << "the message is cut";
    EXPECT_EQ(SnackBar::current(&window), nullptr);
    coverShot(QStringLiteral("picture_book_print_cover_changed_elsewhere"));
    EXPECT_EQ(composer()->controller().composition().elements, edited.elements);   // the author's edits, not the stored design
    EXPECT_EQ(designOf(stored().document), first);                               // nothing saved over the newer version

    pressInComposer("cover-apply-button");
    ASSERT_TRUE(spinUntil([&] { return designOf(stored().document) && designOf(stored().document)->elements == edited.elements; }));
    EXPECT_EQ(stored().document.title, QStringLiteral("The Lantern Fox, Revised"));   // the other save stands

    // The preview shows the wrap PDF of the stored design.
    ASSERT_TRUE(spinUntil([&] { return !loaded().isCoverRunning(); }));
    ASSERT_TRUE(chooseCoverEntry(QStringLiteral("Preview print cover")));
    FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>()) && preview->isVisible(); }))
        << (SnackBar::current(&window) ? SnackBar::current(&window)->text().toStdString() : std::string());
    coverShot(QStringLiteral("picture_book_print_cover_preview"));
    const QPointer<FixedLayoutPrintCoverPreviewDialog> shown = preview;
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));
}

// An illustration uploaded to the server is drawn on the designer's canvas, as the applied cover
// prints it, not a placeholder glyph in its frame.
TEST_F(VisualBookPrintCover, TheDesignersCanvasDrawsAnUploadedIllustration)
{
    const QColor sea(0x3C, 0x8A, 0xE0);
    const IllustrationAsset art = uploadPicture(QStringLiteral("sea.png"), sea);
    ASSERT_TRUE(spinUntil([&] { return tool("printCoverButton")->isEnabled(); }));
    ASSERT_TRUE(chooseCoverEntry(QStringLiteral("Design print cover")));
    ASSERT_TRUE(spinUntil([&] { return composer() != nullptr; }));
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    pressInComposer("cover-add-artwork");
    auto *canvas = composer()->findChild<CoverComposerCanvas *>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(spinUntil([&] { return canvas->hasPicture(art.id.toString()); })) << "the picture is fetched from where the server keeps it";
    const auto showsTheSea = [&] {
        const QImage shown = canvas->grab().toImage();
        int seaPixels = 0;
        for (int y = 0; y < shown.height(); y += 2)
            for (int x = 0; x < shown.width(); x += 2) {
                const QColor at = shown.pixelColor(x, y);
                seaPixels += std::abs(at.red() - sea.red()) + std::abs(at.green() - sea.green()) + std::abs(at.blue() - sea.blue()) < 12 ? 1 : 0;
            }
        return seaPixels > 200;
    };
    EXPECT_TRUE(spinUntil(showsTheSea)) << "the canvas shows the illustration's own pixels";
    coverShot(QStringLiteral("picture_book_print_cover_uploaded_artwork"));
    composer()->closeWith(std::nullopt);
    EXPECT_TRUE(spinUntil([&] { return composer() == nullptr; }));
}

} // namespace
} // namespace brevadine::app::testing
