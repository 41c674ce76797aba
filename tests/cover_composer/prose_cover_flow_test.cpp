// tests/cover_composer/prose_cover_flow_test.cpp: a prose book's print cover designed, previewed,
// saved and removed through the real book details page against the local server, offscreen and
// from the keyboard: the operation dialog working and failed, the composer opened on Classic, the
// pictures stored and served back, the preview whole and zoomed, the page count reused, a save
// refused as changed elsewhere and kept, older cover pictures imported once. Screenshots go to build/screenshots/.
#include "app/components/view_helpers.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/export/fixed_layout_print_cover_preview_dialog.h"
#include "app/prose_covers/prose_cover_operation_dialog.h"
#include "app/prose_covers/prose_cover_service.h"
#include "app/book_details/book_details_view.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/export_dialogs/pdf_zoom_checks.h"
#include "tests/support/qt_printers.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using exporter::CoverComposition;

class ProseCoverFlow : public DialogFixture
{
protected:
    ProseCoverFlow()
    {
        // Stored cover names are read from the server's cover uploads, as the configured image host would serve them.
        container->overrideWithValue(coverImageBaseProvider, server->baseUrl() + QStringLiteral("/images/uploads/covers/"));
        book = serverBook();
    }
    ~ProseCoverFlow() override
    {
        tab.reset();
        protocol::testing::settle();
    }

    Book serverBook() { return serverTree()->books->front(); }

    BookDetailsView *openTab()
    {
        WorkspaceController &controller = *container->read(workspaceControllerProvider);
        tab.reset(buildWorkspaceTabContent(*container, controller, WorkspaceTab(WorkspaceTabKind::book, book.id.toString(), book.title)));
        auto *column = window.layout() ? window.layout() : new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(tab.get());
        EXPECT_TRUE(spinUntil([&] { return page() != nullptr; }));
        return page();
    }
    BookDetailsView *page() const { return tab ? tab->findChild<BookDetailsView *>() : nullptr; }
    // The page's book as the project refresh gave it, once it shows `wanted`.
    bool pageShows(const std::function<bool(const Book &)> &wanted)
    {
        return spinUntil([&] { return page() && wanted(page()->book()); });
    }

    // A button of the page pressed from the keyboard.
    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    void pressOnPage(const char *name) { press(page()->findChild<QPushButton *>(QString::fromLatin1(name))); }

    ProseCoverOperationDialog *operation()
    {
        for (ProseCoverOperationDialog *each : window.findChildren<ProseCoverOperationDialog *>())
            if (each->isShown())
                return each;
        return nullptr;
    }
    CoverComposerDialog *composer()
    {
        for (CoverComposerDialog *each : window.findChildren<CoverComposerDialog *>())
            if (each->isShown() && each->isVisible())
                return each;
        return nullptr;
    }
    bool composerOpens() { return spinUntil([&] { return composer() != nullptr && operation() == nullptr; }); }
    bool failureShown() { return spinUntil([&] { return operation() && operation()->error(); }); }
    QString paginationText()
    {
        auto *label = composer()->findChild<QLabel *>(QStringLiteral("cover-pagination-label"));
        return label ? label->text() : QString();
    }
    void pressInComposer(const char *name) { press(composer()->findChild<QWidget *>(QString::fromLatin1(name))); }
    void pressInOperation(const char *name) { press(operation()->findChild<QWidget *>(QString::fromLatin1(name))); }

    // The window with every dialog drawn where it sits, the lowest first.
    void shot(const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        QList<QDialog *> shown;
        for (QDialog *each : window.findChildren<QDialog *>())
            if (each->isVisible())
                shown << each;
        std::ranges::sort(shown, [](const QWidget *a, const QWidget *b) { return opensOver(b, a); });
        for (QDialog *each : shown) {
            if (each->layout())
                each->layout()->activate();
            painter.drawPixmap(window.mapFromGlobal(each->pos()), each->grab());
        }
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // The stored picture as the server serves it back.
    QByteArray served(const QString &name)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + QStringLiteral("/images/uploads/covers/") + name)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    // Runs the design flow from the page up to the open composer.
    std::shared_ptr<Outcome<void>> startDesign()
    {
        auto flow = open(container->read(proseCoverWorkflowProvider)->design(page(), page()->book()));
        EXPECT_TRUE(composerOpens());
        return flow;
    }

    // The fixture's scene with about `words` words, so that the interior reaches a spine wide
    // enough for the templates' spine text; the page refreshes from the server.
    void fillManuscript(int words)
    {
        QString paragraph;
        for (int i = 0; i < 100; ++i)
            paragraph += QStringLiteral("Snow settled over the harbour roofs ");
        QString text;
        for (int written = 0; written < words; written += 500)
            text += paragraph + QStringLiteral("\\n");
        const QString delta = QStringLiteral("[{\"insert\":\"") + text + QStringLiteral("\"}]");
        const protocol::Scene scene = book.drafts->front().chapters->front().scenes->front();
        finish(author->client->projects.saveSceneContent(scene.id, delta, words, words, words * 6));
        refresh();
    }
    void refresh()
    {
        container->invalidate(initialLoadProvider);
        finish(futureOf(*container, initialLoadProvider));
        book = serverBook();
    }

    qsizetype assetCount() { return qsizetype(finish(author->client->pictureBook.getAssetsForProject(book.projectId)).size()); }

    Book book;
    std::unique_ptr<QWidget> tab;
};

TEST_F(ProseCoverFlow, DesignAppliesPicturesThatAreServedBackAndTheSecondOpeningReusesThePageCount)
{
    fillManuscript(70000);
    openTab();
    pressOnPage("designCover");
    ASSERT_TRUE(spinUntil([&] { return operation() != nullptr || composer() != nullptr; }));
    if (operation())   // the preparation may already be over on a fast machine
        shot(QStringLiteral("prose_cover_operation_working"));
    ASSERT_TRUE(composerOpens());
    EXPECT_TRUE(composer()->controller().templateUntouched());   // a new design starts on Classic
    EXPECT_TRUE(paginationText().endsWith(QStringLiteral(" pages · automatic"))) << paginationText().toStdString();
    shot(QStringLiteral("prose_cover_composer_from_book"));
    const CoverComposition designed = composer()->controller().composition();
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(pageShows([](const Book &b) { return b.frontCoverPath.has_value() && b.printCoverJson.has_value(); }));

    const Book saved = serverBook();
    ASSERT_TRUE(saved.printCoverJson && saved.frontCoverPath && saved.backCoverPath);
    const CoverComposition stored = *ProseCoverService::decodeComposition(saved.printCoverJson);
    EXPECT_EQ(stored.elements, designed.elements);
    ASSERT_TRUE(stored.prosePagination && stored.prosePagination->lastCalculated);
    EXPECT_EQ(stored.prosePagination->draftId, book.drafts->front().id.toString());
    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    for (const QString &name : {*saved.frontCoverPath, *saved.backCoverPath}) {
        const QByteArray picture = served(name);
        QImage image;
        ASSERT_TRUE(image.loadFromData(picture, "PNG")) << name.toStdString();
        // A 300-dpi picture of a portrait trim size (5 x 8 inches and up).
        EXPECT_GE(image.width(), 1500);
        EXPECT_GT(image.height(), image.width());
        if (pngcheck.isEmpty())
            continue;
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(picture);
        file.flush();
        EXPECT_EQ(QProcess::execute(pngcheck, {QStringLiteral("-q"), file.fileName()}), 0) << name.toStdString();
    }

    // Nothing of the interior changed: the count comes from the stored calculation.
    pressOnPage("designCover");
    ASSERT_TRUE(composerOpens());
    EXPECT_EQ(paginationText(), QString::number(stored.prosePagination->lastCalculated->pageCount) + QStringLiteral(" pages · cached"));
    EXPECT_FALSE(composer()->controller().templateUntouched());   // the stored design, not a template
    press(composer()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    EXPECT_TRUE(spinUntil([&] { return composer() == nullptr; }));
    EXPECT_EQ(serverBook().updatedAt, saved.updatedAt);   // closing saves nothing

    // The preview shows the wrap PDF.
    pressOnPage("previewCover");
    FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>()) || (operation() && operation()->error()); }));
    ASSERT_NE(preview, nullptr) << operation()->error()->toStdString();
    EXPECT_EQ(preview->exportButton(), nullptr);   // read-only
    // Pictured once the whole wrap is drawn in view: its raster comes from a worker.
    ASSERT_TRUE(spinUntil([&] { return preview->preview()->hasDrawn(0); }));
    EXPECT_TRUE(preview->preview()->viewport()->rect().contains(firstPageInView(*preview->preview())));
    shot(QStringLiteral("prose_cover_print_preview"));
    const QPointer<FixedLayoutPrintCoverPreviewDialog> shown = preview;
    QTest::keyClick(preview, Qt::Key_Escape);   // "Back to editor"
    EXPECT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));

    // Remove cover clears the design and both pictures.
    auto removing = startDesign();
    pressInComposer("cover-remove-button");
    BrevadineDialog *question = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (question = dialog()) && question != composer(); }));
    press(button(QStringLiteral("Remove")));
    resultOf(removing);
    const Book removed = serverBook();
    EXPECT_FALSE(removed.printCoverJson);
    EXPECT_FALSE(removed.frontCoverPath);
    EXPECT_FALSE(removed.backCoverPath);
}

// The fixture's book is a few pages long: its spine is far too thin for the template's own spine
// title, which is left off the print with a warning instead of stopping the preview.
TEST_F(ProseCoverFlow, OnAThinBookTheTemplatesSpineTitleStopsNoPreview)
{
    openTab();
    auto designing = startDesign();
    EXPECT_TRUE(composer()->controller().templateUntouched());
    const bool hasSpineText = std::ranges::any_of(composer()->controller().composition().elements, [](const auto &element) {
        return exporter::coverElementBase(element).surface == exporter::CoverSurface::spine;
    });
    ASSERT_TRUE(hasSpineText);
    EXPECT_FALSE(composer()->spineNotice().isEmpty()) << "the designer keeps quiet about the spine text left out";
    pressInComposer("cover-apply-button");
    resultOf(designing);
    ASSERT_TRUE(pageShows([](const Book &b) { return b.printCoverJson.has_value(); }));

    // At a laptop's size and in the smallest window: the whole wrap on opening, then zoomed.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        pressOnPage("previewCover");
        FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>();
            return (preview && preview->isVisible()) || (operation() && operation()->error());
        }));
        ASSERT_NE(preview, nullptr) << operation()->error()->toStdString();
        EXPECT_EQ(QRect(preview->mapToGlobal(QPoint(0, 0)), preview->size()), QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
        if (size.width() == 1280)
            shot(QStringLiteral("prose_cover_thin_book_preview"));
        zoomPdfPreviewAsAnAuthor(preview, preview->preview(),
                                 QStringLiteral("prose_cover_print_preview_%1x%2").arg(size.width()).arg(size.height()));
        const QPointer<FixedLayoutPrintCoverPreviewDialog> shown = preview;
        QTest::keyClick(preview, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !shown; })) << "the preview stays";
    }
}

TEST_F(ProseCoverFlow, ASaveRefusedAsChangedElsewhereKeepsTheEditsForRetryAndForTheDesigner)
{
    openTab();
    const auto editElsewhere = [&](const QString &title) {
        clock.advance(std::chrono::seconds(1));   // a later edit: the shared test clock stands still otherwise
        Book changed = serverBook();
        changed.title = title;
        finish(author->client->projects.updateBook(changed));   // another device of the author's
    };
    auto designing = startDesign();
    pressInComposer("cover-add-text");
    const CoverComposition edited = composer()->controller().composition();
    editElsewhere(QStringLiteral("Retitled elsewhere"));
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(failureShown());
    EXPECT_TRUE(operation()->error()->contains(QStringLiteral("changed elsewhere"))) << operation()->error()->toStdString();
    shot(QStringLiteral("prose_cover_operation_failed"));
    EXPECT_FALSE(serverBook().printCoverJson);   // nothing saved

    // Back in the composer with the edits; the next save goes over the fresh copy.
    pressInOperation("coverOperationBack");
    ASSERT_TRUE(composerOpens());
    EXPECT_EQ(composer()->controller().composition().elements, edited.elements);
    EXPECT_FALSE(composer()->controller().templateUntouched());

    // Changed once more: Retry saves the design over the latest version.
    editElsewhere(QStringLiteral("Retitled again"));
    pressInComposer("cover-apply-button");
    ASSERT_TRUE(failureShown());
    pressInOperation("coverOperationRetry");
    resultOf(designing);
    const Book saved = serverBook();
    EXPECT_EQ(saved.title, QStringLiteral("Retitled again"));   // the other device's edit stands
    ASSERT_TRUE(saved.printCoverJson);
    EXPECT_EQ(ProseCoverService::decodeComposition(saved.printCoverJson)->elements, edited.elements);
}

TEST_F(ProseCoverFlow, ABookWithoutADraftIsToldSoInTheOperationDialog)
{
    finish(author->client->projects.deleteDraft(draftId));
    refresh();
    ASSERT_TRUE(!book.drafts || book.drafts->empty());
    openTab();
    pressOnPage("designCover");
    ASSERT_TRUE(failureShown());
    EXPECT_EQ(*operation()->error(), QStringLiteral("Create a manuscript draft before designing its cover."));
    EXPECT_TRUE(operation()->findChild<QLabel *>(QStringLiteral("coverOperationError"))
                    ->text()
                    .startsWith(QStringLiteral("The cover operation failed. Your design has not been lost.\n\n")));
    // Retry fails the same way; going back ends the flow without a composer.
    pressInOperation("coverOperationRetry");
    ASSERT_TRUE(failureShown());
    pressInOperation("coverOperationBack");
    EXPECT_TRUE(spinUntil([&] { return operation() == nullptr; }));
    EXPECT_EQ(composer(), nullptr);
}

TEST_F(ProseCoverFlow, AnOlderCoverIsImportedOnceAndThePreviewUploadsNothing)
{
    const QByteArray front = ImageServer::png(QColor(0x2E, 0x5E, 0x4E), QSize(120, 180));
    const QString name = finish(author->client->fileUpload.uploadCover(front, QStringLiteral("front.png")));
    Book older = serverBook();
    older.frontCoverPath = name;
    book = *finish(author->client->projects.updateBook(older));
    const qsizetype before = assetCount();
    auto service = std::dynamic_pointer_cast<ProseCoverService>(container->read(proseCoverWorkflowProvider));
    ASSERT_NE(service, nullptr);
    openTab();

    // The read-only preview shows the older picture from memory.
    auto previewing = open(service->preview(page(), book));
    FixedLayoutPrintCoverPreviewDialog *preview = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (preview = window.findChild<FixedLayoutPrintCoverPreviewDialog *>()) && preview->isVisible(); }));
    EXPECT_EQ(assetCount(), before);
    QTest::keyClick(preview, Qt::Key_Escape);   // "Back to editor"
    resultOf(previewing);

    // The designer imports it once; a second preparation and a preview find it by its bytes.
    const ProseCoverSession first = finish(service->prepare(book));
    ASSERT_TRUE(first.composition.front.assetId);
    EXPECT_FALSE(first.composition.back.assetId);   // no back cover: white
    EXPECT_EQ(first.composition.back.background, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(assetCount(), before + 1);
    const ProseCoverSession second = finish(service->prepare(book));
    EXPECT_EQ(second.composition.front.assetId, first.composition.front.assetId);
    const ProseCoverSession shown = finish(service->prepare(book, LegacyCoverImport::inMemory));
    EXPECT_EQ(shown.composition.front.assetId, first.composition.front.assetId);
    EXPECT_TRUE(shown.heldPictures.isEmpty());
    EXPECT_EQ(assetCount(), before + 1);
}

} // namespace
} // namespace brevadine::app::testing
