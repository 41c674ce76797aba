// tests/picture_studio/picture_generation_test.cpp: generation from the studio's library against
// the local server, whose image provider is the fake on loopback: one page's candidates varied,
// rejected and one approved onto the page; a batch over three pages placing each approved
// picture on its own page, also when the dialog is dismissed, and rejecting a page while an
// approval the server refused is tried again; and the visual references panel
// with both editors, whose records reach the server's prompt when chosen.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/illustrations/batch_illustration_dialog.h"
#include "app/illustrations/illustration_asset_browser.h"
#include "app/illustrations/illustration_generation_dialog.h"
#include "app/illustrations/reference_chips.h"
#include "app/illustrations/reference_editors.h"
#include "app/illustrations/visual_references_panel.h"
#include "app/components/snack_bar.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "tests/server/ai_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

using brevadine::testing::FakeModelProvider;

// Encodes a flat 64 by 48 picture in memory. PNG is lossless, so a test can tell which picture a
// widget shows by comparing a single pixel with the colour passed in here.
QByteArray pictureGenerationPng(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device open for writing. The buffer writes straight into `bytes`,
    // which is declared before it and so outlives it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Puts the fake image provider behind the studio's server before a test body runs. GoogleTest
// builds a new fixture for each test, so the log of requests starts empty and the tests can
// compare exact request counts.
class PictureGeneration : public PictureStudio
{
protected:
    PictureGeneration()
    {
        // The order matters: the server has to be down before its setup is exchanged for one that
        // talks to `fake`, and the exchange has to be done before the restart that uses it.
        stopServer();
        stoppedServer = server::testing::withFakeProvider(*stoppedServer, fake, true, std::chrono::seconds(20));
        restartServer();
        // Saved after the restart because the key travels through the author's client and needs a
        // running server to receive it.
        finish(author->client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("sk-author-openai-0123456789")));
    }
    // Switches the right toolbar to the library, then lets pending events run so that the browser
    // is in place before its pointer is read. Calling it changes the panel on show; use
    // libraryShows() to look without switching.
    IllustrationAssetBrowser *library()
    {
        loaded().rightToolbar()->choose(QStringLiteral("illustrations"));
        QApplication::processEvents();
        return loaded().illustrationBrowser();
    }
    // Switches the toolbar as library() does, but finds the panel by type in the widget tree. The
    // result is null if no such panel exists, so callers assert on it first.
    VisualReferencesPanel *references()
    {
        loaded().rightToolbar()->choose(QStringLiteral("references"));
        QApplication::processEvents();
        return loaded().findChild<VisualReferencesPanel *>();
    }
    // Waits for a dialog of exactly the wanted kind: qobject_cast gives null both for no dialog
    // and for one of another type. A function that returns a value can't use ASSERT, so a timeout
    // is recorded as a failure and null is returned for the caller to assert on.
    template<typename D>
    D *opened()
    {
        D *found = nullptr;
        EXPECT_TRUE(spinUntil([&] { return (found = qobject_cast<D *>(dialog())) != nullptr; }));
        return found;
    }
    // Queues one picture per colour, in the order given, for the coming image requests. Two tests
    // generate without calling this and rely on the fake's own answer, as the colour doesn't
    // matter to them.
    void answerImages(std::initializer_list<QColor> colours)
    {
        for (const QColor &colour : colours)
            fake.answerNext(QStringLiteral("/v1/images/generations"), FakeModelProvider::Answer::image(pictureGenerationPng(colour)));
    }
    // Returns the first push button whose text matches exactly, or null. Hidden buttons match too,
    // unlike in findTool(), so pass the tab's content rather than the whole panel where a text
    // could occur twice.
    static QPushButton *findButton(QWidget *in, const QString &text)
    {
        for (QPushButton *each : in->findChildren<QPushButton *>())
            if (each->text() == text)
                return each;
        return nullptr;
    }
    // Finds a tool button by its tooltip and skips those not on screen. A tool on a tab that isn't
    // current is therefore reported as null, and the tab has to be chosen first.
    static QToolButton *findTool(QWidget *in, const QString &tip)
    {
        for (QToolButton *each : in->findChildren<QToolButton *>())
            if (each->toolTip() == tip && each->isVisible())
                return each;
        return nullptr;
    }
    // Whether the library lists the asset now: the tiles are made again as the list changes.
    bool libraryShows(const Uuid &id)
    {
        // The browser is asked for again on every call and no panel is switched, so this can be
        // polled while a dialog is open above the library.
        IllustrationAssetBrowser *shown = loaded().illustrationBrowser();
        return shown && std::ranges::any_of(shown->tiles(), [&](const IllustrationTile *tile) { return tile->asset().id == id; });
    }
    // Reads the asset from the server rather than from a widget, so a status seen here is one that
    // was stored. A missing asset records a failure and yields a default one, which lets the
    // calling test run on to its other checks.
    IllustrationAsset serverAsset(const Uuid &id)
    {
        for (const IllustrationAsset &each : finish(author->client->pictureBook.getAssetsForProject(projectId)))
            if (each.id == id)
                return each;
        ADD_FAILURE() << "no asset " << id.toString().toStdString();
        return {};
    }

    // Members are constructed before the constructor's body runs, so the fake is ready when the
    // body hands it to the server.
    FakeModelProvider fake;
};

// Follows one page from an empty prompt to a placed picture. The number of candidates goes from 3
// to 2 by a rejection and to 1 by a variant, and the server's list is compared at the points where
// dialog and server could drift apart.
TEST_F(PictureGeneration, ThreeCandidatesAreRejectedVariedAndOneApprovedOntoThePage)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Pond Days"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    QToolButton *illustrate = library()->headerButton(QStringLiteral("Illustrate this page"));
    ASSERT_NE(illustrate, nullptr);
    // Opened with the keyboard: Space presses a button only while it has the focus.
    illustrate->setFocus();
    QTest::keyClick(illustrate, Qt::Key_Space);
    IllustrationGenerationDialog *d = opened<IllustrationGenerationDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->aspectBox()->currentData().toString(), QStringLiteral("portrait")) << "the trim is taller than wide";

    // The prompt is still empty. The refusal is read right after the click, with no waiting, so it
    // has to come from the dialog itself, before a request is made.
    click(button(QStringLiteral("Generate")));
    EXPECT_EQ(d->errorLabel()->text(), QStringLiteral("Describe the scene first."));
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/v1/images/generations")).empty());
    QTest::keyClicks(d->promptField(), QStringLiteral("A bear cub splashing in a sunlit pond"));
    d->countBox()->setFocus();
    // The box starts at one picture: the references test leaves it alone and gets a single
    // candidate. Two steps down therefore reach 3.
    QTest::keyClick(d->countBox(), Qt::Key_Down);
    QTest::keyClick(d->countBox(), Qt::Key_Down);
    EXPECT_EQ(d->countBox()->currentData().toInt(), 3);
    screenshot(QStringLiteral("illustration_generation_before"));
    // Four answers for three candidates. Red, green and blue go to the first run, and the gold one
    // stays queued for the variant asked for later.
    answerImages({QColor(0xC0, 0x40, 0x40), QColor(0x40, 0xC0, 0x40), QColor(0x40, 0x40, 0xC0), QColor(0xE0, 0xB0, 0x30)});
    click(button(QStringLiteral("Generate")));
    // Waits for the end of the run as well as for the count, because the buttons used below belong
    // to a dialog that has finished generating.
    ASSERT_TRUE(spinUntil([&] { return d->candidates().size() == 3 && !d->isGenerating(); }));
    // Three pictures at 0.04 each make 0.12, shown with four decimals.
    EXPECT_EQ(d->costLabel()->text(), QStringLiteral("Estimated cost: $0.1200"));
    const auto sent = fake.requestsTo(QStringLiteral("/v1/images/generations"));
    ASSERT_EQ(sent.size(), 3u);
    // A request without a size takes the default and fails the comparison, instead of ending the
    // test with an exception. The size is the portrait one, matching the aspect checked above.
    EXPECT_EQ(sent[0].json().value("size", std::string()), "1024x1536");
    EXPECT_TRUE(sent[0].prompt().contains(QStringLiteral("A bear cub splashing in a sunlit pond")));
    ASSERT_TRUE(spinUntil([&] {
        // QList::value() gives null while there is no third picture yet, so the wait simply goes
        // on. Index 2 is the third candidate, whose queued answer was the blue one.
        auto *picture = d->findChildren<QWidget *>(QStringLiteral("illustrationPicture")).value(2);
        return picture && picture->grab().toImage().pixelColor(40, 40) == QColor(0x40, 0x40, 0xC0);
    })) << "the candidates show their pictures";
    screenshot(QStringLiteral("illustration_generation_after"));
    // All three drafts must be listed at the same moment. The check goes through libraryShows()
    // because library() would switch panels under the open dialog.
    ASSERT_TRUE(spinUntil([&] { return std::ranges::all_of(d->candidates(), [&](const IllustrationAsset &each) { return libraryShows(each.id); }); }))
        << "the drafts show in the library behind the open dialog";
    EXPECT_EQ(dialog(), d);
    screenshot(QStringLiteral("smallfixes_library_behind_generation"));

    // The id is copied before the click: once the candidate is rejected, index 2 no longer exists.
    const Uuid rejected = d->candidates()[2].id;
    click(d->candidateButton(2, QStringLiteral("Reject")));
    ASSERT_TRUE(spinUntil([&] { return d->candidates().size() == 2; }));
    EXPECT_TRUE(spinUntil([&] { return !libraryShows(rejected); })) << "a rejected draft leaves the library at once";
    EXPECT_EQ(finish(author->client->pictureBook.getAssetsForProject(projectId)).size(), 2u) << "the rejected candidate is gone";
    // Copied for the same reason: the variant takes the place of everything in the list, and this
    // record is needed afterwards to show that the draft still exists on the server.
    const IllustrationAsset varied = d->candidates()[0];
    click(d->candidateButton(0, QStringLiteral("Regenerate variant")));
    // Two candidates are left at this point, so a count of 1 can't be met before the variant has
    // replaced them both.
    ASSERT_TRUE(spinUntil([&] { return d->candidates().size() == 1 && !d->isGenerating(); })) << "the variant replaces the candidates";
    EXPECT_NE(d->candidates()[0].id, varied.id);
    EXPECT_TRUE(spinUntil([&] { return libraryShows(d->candidates()[0].id); })) << "and the variant joins the library";
    const IllustrationAsset chosen = d->candidates()[0];
    QToolButton *approve = d->candidateButton(0, QStringLiteral("Approve & place"));
    click(approve);
    // Approving closes the dialog and changes the book. Both have to be seen before the page is
    // read, or the element might not be there yet.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && s.isDirty(); }));
    const PictureBookPage *page = s.selectedPage();
    // A page without elements holds an empty optional, and value_or() turns that into a count of
    // 0. The assertion also protects the front() on the next line.
    ASSERT_EQ(page->elements.value_or(picture_books::Elements()).size(), 1u);
    EXPECT_EQ(data(page->elements->front()).assetId, chosen.id.toString());
    EXPECT_EQ(serverAsset(chosen.id).status, QStringLiteral("approved"));
    EXPECT_EQ(serverAsset(varied.id).status, QStringLiteral("draft")) << "a candidate left alone stays a draft";
    ASSERT_TRUE(settled());
}

// Checks that pages, prompts and pictures stay matched through a run. The page ids collected from
// the spreads are the keys for every field, button and label of the dialog.
TEST_F(PictureGeneration, ABatchPlacesEachApprovedPictureOnItsOwnPage)
{
    // Two pages on the first spread and one on the second: three in all, so the order of the pages
    // has to carry across a spread boundary.
    const PictureBookDocument book = makeBook(QStringLiteral("Pond Days"), {spreadOf(0, 2), spreadOf(1, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    QToolButton *all = library()->headerButton(QStringLiteral("Generate all pages"));
    ASSERT_NE(all, nullptr);
    click(all);
    BatchIllustrationDialog *d = opened<BatchIllustrationDialog>();
    ASSERT_NE(d, nullptr);
    std::vector<Uuid> pages;
    // Spread by spread and page by page, the order in which the requests are expected below. The
    // ids are copied, so later changes to the spreads don't affect them.
    for (const PictureBookSpread &spread : s.spreads())
        for (const PictureBookPage &page : *spread.pages)
            pages.push_back(page.id);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_FALSE(d->generateAllButton()->isEnabled()) << "no page is described yet";
    const QStringList scenes{QStringLiteral("Ducks at dawn"), QStringLiteral("A frog on a lily pad"), QStringLiteral("Fireflies at dusk")};
    for (size_t n = 0; n < pages.size(); ++n)
        QTest::keyClicks(d->descriptionField(pages[n]), scenes[qsizetype(n)]);
    EXPECT_TRUE(d->generateAllButton()->isEnabled());
    answerImages({QColor(0xD0, 0x60, 0x20), QColor(0x20, 0xA0, 0x60), QColor(0x60, 0x20, 0xA0)});
    click(d->generateAllButton());
    // Read directly after the click: the run must already count as started when the click returns,
    // with no moment in which Done could close the dialog.
    EXPECT_FALSE(d->doneButton()->isEnabled()) << "Done waits for the run";
    ASSERT_TRUE(spinUntil([&] { return !d->isRunning(); }));
    for (const Uuid &page : pages)
        EXPECT_TRUE(d->hasCandidate(page));
    const auto sent = fake.requestsTo(QStringLiteral("/v1/images/generations"));
    ASSERT_EQ(sent.size(), 3u);
    // Position n in the request log is compared with scene n. This holds because the pages are
    // generated one after another; parallel requests could arrive in another order.
    for (size_t n = 0; n < sent.size(); ++n)
        EXPECT_TRUE(sent[n].prompt().contains(scenes[qsizetype(n)])) << "in page order, one at a time";
    screenshot(QStringLiteral("batch_illustration_dialog"));
    // The three approvals are started without waiting for one another, so the dialog has to keep
    // their results apart by page.
    for (const Uuid &page : pages)
        click(d->pageButton(page, QStringLiteral("Approve and place")));
    // The label is tested for null before its text is read, since a row may not have a state label
    // until something has happened to it.
    ASSERT_TRUE(spinUntil([&] {
        return std::ranges::all_of(pages, [&](const Uuid &page) { return d->pageStateLabel(page) && d->pageStateLabel(page)->text() == QStringLiteral("Illustration placed"); });
    }));
    EXPECT_FALSE(d->generateAllButton()->isEnabled()) << "no pending page is left";
    // The pages are inspected after the dialog has gone and the book is dirty, the point by which
    // the approved pictures must be in the layout.
    click(d->doneButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && s.isDirty(); }));
    QStringList shown;
    for (const PictureBookSpread &spread : s.spreads())
        for (const PictureBookPage &page : *spread.pages) {
            ASSERT_EQ(page.elements.value_or(picture_books::Elements()).size(), 1u);
            shown << data(page.elements->front()).assetId.value_or(QString());
        }
    // A set drops duplicates: if two pages had received the same asset, its size would be 2
    // instead of 3.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), 3) << "each page its own picture";
    ASSERT_TRUE(SnackBar::current(&window));
    EXPECT_EQ(SnackBar::current(&window)->text(), QStringLiteral("3 illustrations placed."));
    ASSERT_TRUE(settled());
}

// One of the two pages is described and approved, and the dialog is then left without Done. The
// undescribed page has to come out of it empty.
TEST_F(PictureGeneration, ABatchDismissedByItsCloseButtonStillPlacesWhatWasApproved)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Pond Days"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    click(library()->headerButton(QStringLiteral("Generate all pages")));
    BatchIllustrationDialog *d = opened<BatchIllustrationDialog>();
    ASSERT_NE(d, nullptr);
    const Uuid first = (*s.spreads()[0].pages)[0].id;
    QTest::keyClicks(d->descriptionField(first), QStringLiteral("Ducks at dawn"));
    click(d->generateAllButton());
    ASSERT_TRUE(spinUntil([&] { return d->hasCandidate(first) && !d->isRunning(); }));
    QToolButton *approve = d->pageButton(first, QStringLiteral("Approve and place"));
    click(approve);
    // Read straight after the click, while the request is still on its way. The button has to be
    // disabled by the click itself, not by the answer.
    EXPECT_FALSE(approve->isEnabled()) << "nothing is sent twice while the approval runs";
    ASSERT_TRUE(spinUntil([&] { return d->pageStateLabel(first) && d->pageStateLabel(first)->text() == QStringLiteral("Illustration placed"); }));
    // The typed description keeps the dialog open on a click beside it: the author leaves by the close button.
    click(d->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && s.isDirty(); }));
    ASSERT_EQ((*s.spreads()[0].pages)[0].elements.value_or(picture_books::Elements()).size(), 1u) << "the paid-for picture is placed";
    EXPECT_TRUE((*s.spreads()[0].pages)[1].elements.value_or(picture_books::Elements()).empty());
    EXPECT_EQ(SnackBar::current(&window)->text(), QStringLiteral("1 illustration placed."));
}

// Two pages end differently: one candidate is rejected while the server runs, the other is
// approved first against a stopped server and then again after a restart.
TEST_F(PictureGeneration, ABatchRejectsOnePageAndPlacesTheOtherOnceItsRefusedApprovalIsTriedAgain)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Pond Days"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    click(library()->headerButton(QStringLiteral("Generate all pages")));
    BatchIllustrationDialog *d = opened<BatchIllustrationDialog>();
    ASSERT_NE(d, nullptr);
    const Uuid kept = (*s.spreads()[0].pages)[0].id;
    const Uuid dropped = (*s.spreads()[0].pages)[1].id;
    QTest::keyClicks(d->descriptionField(kept), QStringLiteral("Ducks at dawn"));
    QTest::keyClicks(d->descriptionField(dropped), QStringLiteral("A frog on a lily pad"));
    answerImages({QColor(0xD0, 0x60, 0x20), QColor(0x20, 0xA0, 0x60)});
    click(d->generateAllButton());
    ASSERT_TRUE(spinUntil([&] { return d->hasCandidate(kept) && d->hasCandidate(dropped) && !d->isRunning(); }));

    // Done before the server is stopped, as a rejection also removes the asset there: of the two
    // generated, one is left.
    click(d->pageButton(dropped, QStringLiteral("Reject")));
    ASSERT_TRUE(spinUntil([&] { return d->pageStateLabel(dropped) && d->pageStateLabel(dropped)->text() == QStringLiteral("Candidate rejected"); }));
    EXPECT_FALSE(d->hasCandidate(dropped));
    EXPECT_EQ(finish(author->client->pictureBook.getAssetsForProject(projectId)).size(), 1u) << "the rejected candidate is gone";

    // With the server down the approval can't succeed. The row's error text is the sign that the
    // attempt has ended, so the candidate is checked after it appears.
    stopServer();
    click(d->pageButton(kept, QStringLiteral("Approve and place")));
    ASSERT_TRUE(spinUntil([&] { return d->pageErrorLabel(kept) && !d->pageErrorLabel(kept)->text().isEmpty(); }));
    EXPECT_TRUE(d->hasCandidate(kept)) << "a refused approval keeps the candidate for another try";
    screenshot(QStringLiteral("batch_illustration_refused_approval"));
    restartServer();
    // The button is looked up again, not kept from the failed attempt, and must be enabled: it is
    // disabled while an approval runs and has to come back after a failure.
    QToolButton *approve = d->pageButton(kept, QStringLiteral("Approve and place"));
    ASSERT_TRUE(approve && approve->isEnabled());
    click(approve);
    ASSERT_TRUE(spinUntil([&] { return d->pageStateLabel(kept) && d->pageStateLabel(kept)->text() == QStringLiteral("Illustration placed"); }));
    // The error of the first attempt must not stay beside the new state. The label itself still
    // exists here, as its text was read earlier.
    EXPECT_TRUE(d->pageErrorLabel(kept)->text().isEmpty());

    click(d->doneButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr && s.isDirty(); }));
    EXPECT_EQ((*s.spreads()[0].pages)[0].elements.value_or(picture_books::Elements()).size(), 1u);
    EXPECT_TRUE((*s.spreads()[0].pages)[1].elements.value_or(picture_books::Elements()).empty()) << "a rejected page gets nothing";
    EXPECT_EQ(SnackBar::current(&window)->text(), QStringLiteral("1 illustration placed."));
    ASSERT_TRUE(settled());
}

// Takes a character sheet and a style bible through their whole life. Each save is checked on the
// server or in the panel, and the generation in the middle shows that the stored texts, not just
// the names, reach the prompt.
TEST_F(PictureGeneration, ReferencesAreCreatedEditedUsedInAGenerationAndDeleted)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Pond Days"), {spreadOf(0, 1)});
    openStudio(book.id);
    VisualReferencesPanel *panel = references();
    ASSERT_NE(panel, nullptr);
    // The empty notice is waited for because the panel has to fetch its records before it can know
    // there are none.
    ASSERT_TRUE(spinUntil([&] { return panel->tabContent(0)->findChild<QLabel *>(QStringLiteral("emptyReferences")) != nullptr; }));
    shot(QStringLiteral("visual_references_empty"));

    // A new sheet with two traits, a palette with stray commas and a fragment holding a comma.
    click(findButton(panel->tabContent(0), QStringLiteral("Add character sheet")));
    auto *sheetEditor = opened<CharacterSheetEditorDialog>();
    ASSERT_NE(sheetEditor, nullptr);
    EXPECT_FALSE(sheetEditor->traitRows().front().remove->isEnabled()) << "the only row stays";
    // Saved without a name on purpose. The editor has to stay open after the refusal, since the
    // typing below goes on in the same dialog.
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&window) != nullptr; }));
    EXPECT_EQ(SnackBar::current(&window)->text(), QStringLiteral("Save failed: Bad state: Please enter a name."));
    QTest::keyClicks(sheetEditor->nameField(), QStringLiteral("Milo"));
    QTest::keyClicks(sheetEditor->notesField(), QStringLiteral("A small fox"));
    QTest::keyClicks(sheetEditor->traitRows()[0].kind, QStringLiteral("Fur"));
    QTest::keyClicks(sheetEditor->traitRows()[0].value, QStringLiteral("auburn-orange fur"));
    // A second row makes the first one removable, the counterpart of the check above where the
    // single row had its remove button disabled.
    click(findButton(sheetEditor, QStringLiteral("Add trait")));
    ASSERT_EQ(sheetEditor->traitRows().size(), 2u);
    EXPECT_TRUE(sheetEditor->traitRows()[0].remove->isEnabled());
    QTest::keyClicks(sheetEditor->traitRows()[1].kind, QStringLiteral("Scarf"));
    QTest::keyClicks(sheetEditor->traitRows()[1].value, QStringLiteral("mustard"));
    // Split at the commas this gives #7FB6C4, a blank, #F4E9CD and a blank. The pieces are trimmed
    // and the blanks dropped, so two colours are stored.
    QTest::keyClicks(sheetEditor->paletteField(), QStringLiteral(" #7FB6C4 , , #F4E9CD,"));
    // Fragments are separated by line breaks alone, so the comma stays inside the first one and
    // two fragments are stored, not three.
    sheetEditor->fragmentsField()->setPlainText(QStringLiteral("wears a scarf, always\nsmiles"));
    screenshot(QStringLiteral("visual_references_sheet_editor"));
    click(button(QStringLiteral("Save")));
    // Waits for the text and not just for a snack bar, because the one from the refused save may
    // still be showing.
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&window) && SnackBar::current(&window)->text() == QStringLiteral("Character sheet saved."); }));
    RecordList<CharacterSheet> sheets = finish(author->client->illustration.listCharacterSheets(projectId));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].paletteColors, QStringLiteral(R"(["#7FB6C4","#F4E9CD"])"));
    EXPECT_EQ(sheets[0].promptFragments, QStringLiteral(R"(["wears a scarf, always","smiles"])"));
    ASSERT_EQ(sheets[0].traits->size(), 2u);
    for (const VisualTrait &trait : *sheets[0].traits)
        EXPECT_EQ(trait.characterSheetId, sheets[0].id);
    // The edit tool belongs to a listed sheet, so finding it means that the panel has loaded the
    // new record.
    ASSERT_TRUE(spinUntil([&] { return findTool(panel->tabContent(0), QStringLiteral("Edit sheet")) != nullptr; }));
    EXPECT_TRUE(panel->tabContent(0)->findChildren<QLabel *>(QStringLiteral("referenceLine")).back()->text() == QStringLiteral("2 trait(s)"));

    // Opened again, the fragment with its comma is shown as it was stored; the edit keeps it.
    click(findTool(panel->tabContent(0), QStringLiteral("Edit sheet")));
    sheetEditor = opened<CharacterSheetEditorDialog>();
    ASSERT_NE(sheetEditor, nullptr);
    EXPECT_EQ(sheetEditor->fragmentsField()->toPlainText(), QStringLiteral("wears a scarf, always\nsmiles"));
    // The palette comes back tidied, joined by a comma and a space, not as it was typed. Fragments
    // come back one to a line.
    EXPECT_EQ(sheetEditor->paletteField()->text(), QStringLiteral("#7FB6C4, #F4E9CD"));
    // Selecting the old name makes the typing replace it; otherwise the new text would be added to
    // it.
    sheetEditor->nameField()->selectAll();
    QTest::keyClicks(sheetEditor->nameField(), QStringLiteral("Milo the fox"));
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    sheets = finish(author->client->illustration.listCharacterSheets(projectId));
    EXPECT_EQ(sheets[0].name, QStringLiteral("Milo the fox"));
    // Saving a changed name turns the fragments from stored text to field text and back. They must
    // come out identical, or each edit would wear them down a little.
    EXPECT_EQ(sheets[0].promptFragments, QStringLiteral(R"(["wears a scarf, always","smiles"])"));

    // A style bible.
    click(findButton(panel, QStringLiteral("Style bibles")));
    EXPECT_EQ(panel->tab(), 1);
    ASSERT_TRUE(spinUntil([&] { return findButton(panel->tabContent(1), QStringLiteral("Add style bible")) != nullptr; }));
    click(findButton(panel->tabContent(1), QStringLiteral("Add style bible")));
    auto *bibleEditor = opened<StyleBibleEditorDialog>();
    ASSERT_NE(bibleEditor, nullptr);
    QTest::keyClicks(bibleEditor->nameField(), QStringLiteral("Watercolour"));
    QTest::keyClicks(bibleEditor->moodField(), QStringLiteral("warm and gentle"));
    screenshot(QStringLiteral("visual_references_bible_editor"));
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return findTool(panel->tabContent(1), QStringLiteral("Edit bible")) != nullptr; }));
    QStringList lines;
    for (QLabel *line : panel->tabContent(1)->findChildren<QLabel *>(QStringLiteral("referenceLine")))
        lines << line->text();
    EXPECT_EQ(lines, (QStringList{"No style descriptor", "Mood: warm and gentle"}));
    click(findTool(panel->tabContent(1), QStringLiteral("Edit bible")));
    bibleEditor = opened<StyleBibleEditorDialog>();
    ASSERT_NE(bibleEditor, nullptr);
    // The edit touches the art style alone. The prompt checked later must carry the mood as well,
    // which shows that the fields left untouched survived this save.
    QTest::keyClicks(bibleEditor->artStyleField(), QStringLiteral("soft watercolor storybook"));
    click(button(QStringLiteral("Save")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    shot(QStringLiteral("visual_references_panel"));

    // Both chosen in a generation: the server's prompt carries them.
    click(library()->headerButton(QStringLiteral("Generate with AI")));
    auto *generation = opened<IllustrationGenerationDialog>();
    ASSERT_NE(generation, nullptr);
    // Opened from the general button, not for a particular page, the dialog starts with a square
    // picture; the page's own button in the first test started with portrait.
    EXPECT_EQ(generation->aspectBox()->currentData().toString(), QStringLiteral("square"));
    // The chips appear once the sheets and bibles have been fetched, and chip() gives null until
    // then. Clicking sooner would click nothing.
    ASSERT_TRUE(spinUntil([&] { return generation->sheetChips()->chip(QStringLiteral("Milo the fox")) && generation->bibleChips()->chip(QStringLiteral("Watercolour")); }));
    click(generation->sheetChips()->chip(QStringLiteral("Milo the fox")));
    click(generation->bibleChips()->chip(QStringLiteral("Watercolour")));
    QTest::keyClicks(generation->promptField(), QStringLiteral("Milo by the pond"));
    click(button(QStringLiteral("Generate")));
    ASSERT_TRUE(spinUntil([&] { return generation->candidates().size() == 1 && !generation->isGenerating(); }));
    // This is the test's one generation, so the last request is the one just made. The loop looks
    // for traits, fragment, art style and mood as well as the typed scene.
    const QString prompt = fake.requestsTo(QStringLiteral("/v1/images/generations")).back().prompt();
    for (const char *carried : {"Milo by the pond", "auburn-orange fur", "mustard", "wears a scarf, always", "soft watercolor storybook", "warm and gentle"})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();
    click(button(QStringLiteral("Close")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));

    // Deleted after the confirmation; Cancel deletes nothing.
    panel = references();
    click(findTool(panel->tabContent(1), QStringLiteral("Delete bible")));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(finish(author->client->illustration.listStyleBibles(projectId)).size(), 1u);
    click(findTool(panel->tabContent(1), QStringLiteral("Delete bible")));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->illustration.listStyleBibles(projectId)).empty(); }));
    // The sheet's tools are hidden while the other tab is current, and findTool() would return
    // null for them.
    panel->chooseTab(0);
    click(findTool(panel->tabContent(0), QStringLiteral("Delete sheet")));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return finish(author->client->illustration.listCharacterSheets(projectId)).empty(); }));
    ASSERT_TRUE(spinUntil([&] { return panel->tabContent(0)->findChild<QLabel *>(QStringLiteral("emptyReferences")) != nullptr; }));
}

// One row of the table below. `fragments` picks the converter: fragmentsJson() if set,
// paletteJson() if not. An empty `stored` means that there is nothing to store. `name` becomes
// part of the test's name, so it may hold letters, digits and underscores.
struct ReferenceListCase { const char *name; QString typed; bool fragments; std::optional<QString> stored; };

class ReferenceListTexts : public ::testing::TestWithParam<ReferenceListCase> {};

TEST_P(ReferenceListTexts, AreStoredAsTheirPieces)
{
    const ReferenceListCase &c = GetParam();
    EXPECT_EQ(c.fragments ? fragmentsJson(c.typed) : paletteJson(c.typed), c.stored);
}

// Palettes are split at commas and line breaks, fragments at line breaks alone. Text made of
// separators stores nothing at all, not an empty array. Quotes are escaped for JSON, accents are
// kept as they are, and the blank lines at the end are dropped.
INSTANTIATE_TEST_SUITE_P(
    Typed, ReferenceListTexts,
    ::testing::Values(ReferenceListCase{"hint_colours", QStringLiteral("#7FB6C4, #F4E9CD"), false, QStringLiteral(R"(["#7FB6C4","#F4E9CD"])")},
                      ReferenceListCase{"stray_commas", QStringLiteral("  #7FB6C4 ,, #F4E9CD ,"), false, QStringLiteral(R"(["#7FB6C4","#F4E9CD"])")},
                      ReferenceListCase{"only_commas", QStringLiteral(" , ,, "), false, std::nullopt},
                      ReferenceListCase{"colours_on_lines", QStringLiteral("#111111\n#222222"), false, QStringLiteral(R"(["#111111","#222222"])")},
                      ReferenceListCase{"fragment_with_comma", QStringLiteral("wears a scarf, always\nsmiles"), true,
                                        QStringLiteral(R"(["wears a scarf, always","smiles"])")},
                      ReferenceListCase{"quotes_and_accents", QStringLiteral("says \"hé\"\n\n"), true, QStringLiteral(R"(["says \"hé\""])")}),
    [](const auto &info) { return std::string(info.param.name); });

// The way back from storage to the fields. A JSON array is joined into editable text; anything
// else, even a valid JSON object, is shown as it stands so that no stored text is lost from view.
// Costs are rounded to four decimals, 0.123456 to 0.1235, and a cost of zero shows no text.
TEST(ReferenceListShown, StoredTextsThatAreNoArrayShowUnchanged)
{
    EXPECT_EQ(paletteText(QStringLiteral(R"(["#7FB6C4","#F4E9CD"])")), QStringLiteral("#7FB6C4, #F4E9CD"));
    EXPECT_EQ(fragmentsText(QStringLiteral(R"(["a, b","c"])")), QStringLiteral("a, b\nc"));
    EXPECT_EQ(paletteText(QStringLiteral("warm reds and golds")), QStringLiteral("warm reds and golds"));
    EXPECT_EQ(paletteText(QStringLiteral(R"({"a":1})")), QStringLiteral(R"({"a":1})"));
    EXPECT_EQ(paletteText(std::nullopt), QString());
    EXPECT_EQ(estimatedCostText(0.123456), QStringLiteral("Estimated cost: $0.1235"));
    EXPECT_EQ(estimatedCostText(0.04), QStringLiteral("Estimated cost: $0.0400"));
    EXPECT_EQ(estimatedCostText(0.0), QString());
}

} // namespace
} // namespace brevadine::app::testing
