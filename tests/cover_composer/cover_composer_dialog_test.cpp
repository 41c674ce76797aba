// tests/cover_composer/cover_composer_dialog_test.cpp: the Cover Designer driven as an author drives
// it, through its real widgets and mostly from the keyboard, over a window signed in against the
// local server: the template gallery with its question, Apply with its field and banner messages,
// Remove cover, the layers panel with the controller's history, the inspector's and the document
// controls' fields, and opening at a preflight finding. Screenshots go to build/screenshots/.
#include "app/cover_composer/cover_composer_canvas.h"
#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_composer_dialog.h"
#include "app/cover_composer/cover_element_inspector.h"
#include "app/prose_covers/prose_cover_workflow.h"
#include "common/json_text.h"
#include "export/cover/cover_templates.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/export_dialogs/image_server.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/qt_printers.h"
#include "tests/support/text_contrast_check.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

using exporter::AnyCoverElement;
using exporter::CoverComposition;
using exporter::CoverImageElement;
using exporter::CoverSurface;
using exporter::CoverTextElement;
using ResultOutcome = std::shared_ptr<protocol::testing::Outcome<std::optional<CoverComposerEditResult>>>;

// The number is padded with zeros to twelve decimal digits, so dialogUuid(3) ends in
// "-000000000003" and always has the shape Uuid::parse is given. The tests use 1 to 6 for layers
// and 901, 902 and 950 for assets; the same string is part of the object name of a layer's row,
// which is how selectLayer finds it.
QString dialogUuid(int n) { return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// Places a text by its sort order, so that texts on one surface do not cover each other: order 0
// starts at y 0.1, order 1 at 0.3 and order 2 at 0.5, each 0.15 high. From order 4 on, the frame
// would start at 0.9 and reach past the lower edge at 1.05.
CoverTextElement text(int n, CoverSurface surface, std::int64_t sortOrder, const QString &words)
{
    CoverTextElement element;
    element.id = dialogUuid(n);
    element.surface = surface;
    element.sortOrder = sortOrder;
    element.x = 0.1;
    // The x of 0.1 and this y are the values the undo checks come back to; changing them means
    // changing those numbers in the tests too.
    element.y = 0.1 + 0.2 * double(sortOrder);
    element.width = 0.6;
    element.height = 0.15;
    element.text = words;
    element.fontSizePt = 24;
    return element;
}

// Every picture gets the same frame, x 0.2 to 0.8 and y 0.55 to 0.9, whatever its sort order, so
// two on one surface lie on top of each other. The element carries the asset's id alone: its name
// and picture have to come from the assets given to the dialog.
CoverImageElement artwork(int n, CoverSurface surface, std::int64_t sortOrder, const protocol::IllustrationAsset &asset)
{
    CoverImageElement element;
    element.id = dialogUuid(n);
    element.surface = surface;
    element.sortOrder = sortOrder;
    element.x = 0.2;
    element.y = 0.55;
    element.width = 0.6;
    element.height = 0.35;
    element.assetId = asset.id.toString();
    return element;
}

// Front: "Bottom" (0), "Middle" (1), "Top" (2); back: "Blurb"; and the surfaces in colour.
CoverComposition threeOnFront()
{
    // The tests compare against these values, so the colours are written in the upper case the
    // design stores. Whatever is not set here, such as the bleed, keeps the composition's default;
    // the tests count on 9 pt for it.
    CoverComposition composition;
    composition.front.background = QStringLiteral("#F4E9D8");
    composition.back.background = QStringLiteral("#DDE6F0");
    composition.spine.background = QStringLiteral("#33415C");
    // Sort orders count for each surface on its own, which is why "Blurb" starts again at 0. No
    // element stands on the spine, and the layers test relies on that for its "No spine layers"
    // label.
    composition.elements = {text(1, CoverSurface::front, 0, QStringLiteral("Bottom")),
                            text(2, CoverSurface::front, 1, QStringLiteral("Middle")),
                            text(3, CoverSurface::front, 2, QStringLiteral("Top")),
                            text(4, CoverSurface::back, 0, QStringLiteral("Blurb"))};
    return composition;
}

// Shared ground of all the tests here. A test sizes the window first if it needs another size,
// then calls openWith, and only then uses controller(), design(), canvas() and the helpers that
// press or type, since those reach into the open composer. result() comes last, once a press is
// expected to have closed it.
class CoverComposerDialogTest : public testing::DialogFixture
{
protected:
    CoverComposerDialogTest()
    {
        // Wide enough for the rail and the canvas side by side; the tests about narrow windows
        // resize again before they open the designer.
        window.resize(1440, 960);
        // The artwork comes from a small image server standing in for the upload folder.
        container->overrideWithValue(coverImageSourcesProvider, CoverImageSources{.base = server.url(QStringLiteral("/")), .serverUploads = {}});
        // The two pictures differ in colour and shape, 300 by 200 and 200 by 200, so the
        // screenshots tell them apart.
        server.route(QStringLiteral("/lighthouse.png"), {200, "image/png", testing::ImageServer::png(QColor(0x2E, 0x6F, 0x8E), {300, 200})});
        server.route(QStringLiteral("/gull.png"), {200, "image/png", testing::ImageServer::png(QColor(0xC0, 0x7A, 0x3A), {200, 200})});
        // The ids are parsed from the same helper as the layers' ids, with numbers far from
        // theirs, so an asset can never be mistaken for an element. Only the lighthouse has an
        // alternative text of its own, which the inspector test expects to see inherited.
        lighthouse.id = protocol::Uuid::parse(dialogUuid(901));
        lighthouse.originalFileName = QStringLiteral("lighthouse.png");
        lighthouse.storagePath = server.url(QStringLiteral("/lighthouse.png"));
        lighthouse.altText = QStringLiteral("A lighthouse at dusk");
        gull.id = protocol::Uuid::parse(dialogUuid(902));
        gull.originalFileName = QStringLiteral("gull.png");
        gull.storagePath = server.url(QStringLiteral("/gull.png"));
    }

    // A missing composition and an empty one are different cases: with std::nullopt the designer
    // starts on the Classic template, while CoverComposition{} is a stored design that stays
    // blank. Without assets, adding artwork and the full-bleed template are not available. Tests
    // change the returned value, for instance the page count of 180, before they open with it.
    CoverComposerArguments arguments(std::optional<CoverComposition> composition, QList<protocol::IllustrationAsset> assets = {})
    {
        CoverComposerArguments given;
        given.composition = std::move(composition);
        given.interiorPageCount = 180;
        given.assets = std::move(assets);
        given.title = QStringLiteral("The Salt Road");
        given.creator = QStringLiteral("Mara Quill");
        return given;
    }

    // Keeps the pending result in `outcome` and returns only when the composer can be seen. A
    // failed assertion in here leaves this helper, not the test that called it, so the calls after
    // it would still run.
    void openWith(CoverComposerArguments given)
    {
        outcome = open(CoverComposerDialog::show(*container, &window, std::move(given)));
        // The dialog appears while events run, so the wait asks composer() again each time; the
        // extra round of events afterwards lets pending layout work finish before anything is
        // measured or pressed.
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return composer() && composer()->isVisible(); }));
        QApplication::processEvents();
    }

    // Searches afresh on each call and passes over a composer that is not shown. That matters
    // where one test opens the designer twice, because the window may still hold the earlier one.
    CoverComposerDialog *composer()
    {
        for (CoverComposerDialog *each : window.findChildren<CoverComposerDialog *>())
            if (each->isShown())
                return each;
        return nullptr;
    }
    // Dereferences composer() without a check, so it may be called only while the designer is
    // open; after Apply, Cancel or Remove has closed it there is nothing to ask.
    CoverComposerController &controller() { return composer()->controller(); }
    // A reference to the live design, which changes with each edit. A test that compares before
    // and after must copy it into a CoverComposition of its own first, as the nudge and slider
    // checks do.
    const CoverComposition &design() { return controller().composition(); }

    // Finds a widget by object name and type. A miss is recorded as a failure but does not stop
    // the test, and null is returned, so use it only for parts that must exist; to show that
    // something is absent, use shows() or findChild itself.
    template<typename W = QWidget>
    W *part(const QString &name)
    {
        W *found = composer() ? composer()->findChild<W *>(name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Whether a part of that name is on screen now.
    bool shows(const QString &name)
    {
        // False covers both a part that was never built and one that is hidden. The visibility is
        // judged in relation to the composer, and one visible widget among several of the same
        // name is enough.
        for (QWidget *each : composer()->findChildren<QWidget *>(name))
            if (each->isVisibleTo(composer()))
                return true;
        return false;
    }

    // A button pressed from the keyboard: focused, then Space.
    static void press(QWidget *button)
    {
        ASSERT_NE(button, nullptr);
        // A disabled button would swallow the key without a trace, and the test would fail much
        // later for an unclear reason; this stops at the press itself.
        ASSERT_TRUE(button->isEnabled());
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
    }
    // A drop-down moved from the keyboard, one arrow key at a time, to the item of that text. Each
    // step is a choice of its own, and one may build the section anew: the box is looked up again.
    void choose(const QString &name, const QString &item)
    {
        // Each round first looks whether the item is reached and otherwise sends one key. For an
        // item two places down that is two Down keys and a return in the third round; the bound of
        // 20 keeps a box that refuses to move from looping for ever.
        for (int step = 0; step < 20; ++step) {
            QComboBox *box = part<QComboBox>(name);
            ASSERT_NE(box, nullptr);
            const int target = box->findText(item);
            ASSERT_GE(target, 0) << item.toStdString();
            // Choosing the item that is already current sends no key at all, so it triggers no
            // change in the design.
            if (box->currentIndex() == target)
                return;
            box->setFocus(Qt::TabFocusReason);
            // The direction is worked out anew from the current index each time. The items in
            // between are really chosen on the way, so their effects on the design happen as well.
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            QApplication::processEvents();
        }
        ADD_FAILURE() << "could not reach " << item.toStdString();
    }
    // A whole value put in from the keyboard at once (Ctrl+A, Ctrl+V): typing it key by key would
    // pass through its prefixes, each of them a value of its own ("1" of "1e999").
    void typeIn(const QString &name, const QString &typed)
    {
        QLineEdit *edit = part<QLineEdit>(name);
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QApplication::clipboard()->setText(typed);
        // Selecting everything first makes the paste replace the old value instead of adding to
        // it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The field must show exactly what was put in, even where the value is one it will refuse.
        // The refused texts have to stay readable in the field for the checks on messages to mean
        // anything.
        ASSERT_EQ(edit->text(), typed);
        QApplication::processEvents();
    }
    QString fieldMessage(const QString &name)
    {
        // The message belongs to the DialogTextField that is the line edit's direct parent. An
        // empty string means the field has no complaint; "<no field>" is returned when that parent
        // is something else, so a changed structure fails the comparison instead of passing for a
        // field without a message.
        QLineEdit *edit = part<QLineEdit>(name);
        auto *field = edit ? qobject_cast<DialogTextField *>(edit->parentWidget()) : nullptr;
        return field ? field->message() : QStringLiteral("<no field>");
    }

    // A layer chosen in the layers panel from the keyboard.
    void selectLayer(int n)
    {
        // Goes through the row's button and not the controller, so each use also checks that the
        // panel passes its choice on. The row must exist, so a layer that has been deleted cannot
        // be selected this way.
        press(part(QStringLiteral("cover-layer-") + dialogUuid(n)));
        ASSERT_EQ(controller().selectedElementId(), dialogUuid(n));
    }
    CoverComposerCanvas *canvas() { return composer()->findChild<CoverComposerCanvas *>(); }

    // Does not wait for the dialog to close. A test that expects a refusal looks at outcome->done
    // straight afterwards; one that expects success calls result(), which waits.
    void pressApply() { press(part(QStringLiteral("cover-apply-button"))); }

    // The dialog asked over the composer now, if any.
    BrevadineDialog *question()
    {
        // Null both when no dialog is open and when the one on top is the composer itself, so a
        // null answer can be read as "nothing was asked".
        BrevadineDialog *top = dialog();
        return top && top != composer() ? top : nullptr;
    }
    void answer(const QString &label)
    {
        // The question has to be up already: this checks once and does not wait. Where it may take
        // a moment to appear, the test spins until question() is set before it calls this.
        ASSERT_NE(question(), nullptr);
        DialogButton *chosen = button(label);
        press(chosen);
        // Returns only when the question is gone, so what follows sees the design as the answer
        // has left it.
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() == nullptr; }));
    }

    // The window with every dialog drawn where it sits, the lowest first.
    void shot(const QString &name)
    {
        QApplication::processEvents();
        // Grabbing the main window does not include the dialogs, which are windows of their own,
        // so each is grabbed separately and painted on at its place on the screen, translated into
        // window coordinates.
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        QList<BrevadineDialog *> shown;
        for (BrevadineDialog *each : window.findChildren<BrevadineDialog *>())
            if (each->isVisible() && each->isShown())
                shown << each;
        // The comparison puts a before b when b opens over a. The lowest dialog is therefore
        // painted first and a question ends up on top of the composer it covers.
        std::ranges::sort(shown, [](const QWidget *a, const QWidget *b) { return opensOver(b, a); });
        for (BrevadineDialog *each : shown) {
            // A layout change still pending would be missing from the picture, so it is carried
            // out before the grab.
            if (each->layout())
                each->layout()->activate();
            painter.drawPixmap(window.mapFromGlobal(each->pos()), each->grab());
        }
        // The painter has to let go of the pixmap before it is saved.
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(QFileInfo(name).path());   // a name may hold a folder of its own
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }

    // Waits for the dialog to close and gives its answer: empty after Cancel, otherwise an apply
    // or a remove result. If the wait runs out, it also returns an empty value, but with a failure
    // recorded, so the two cannot be confused in a passing test.
    std::optional<CoverComposerEditResult> result()
    {
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return outcome->done; }));
        return outcome->done ? outcome->get() : std::nullopt;
    }

    testing::ImageServer server;
    protocol::IllustrationAsset lighthouse;
    protocol::IllustrationAsset gull;
    // Set by openWith and replaced when a test opens the designer again; its `done` stays false
    // while the dialog is open. The book test opens through the workflow and never sets it, so
    // result() must not be used there.
    ResultOutcome outcome;
};

// The element must be there and must be a text: an empty optional may not be dereferenced, and
// std::get throws for an artwork. The reference points into the argument, so with a temporary it
// lasts only for that expression; to keep the element, copy it.
const CoverTextElement &textOf(const std::optional<AnyCoverElement> &element)
{
    return std::get<CoverTextElement>(*element);
}

// ---- opening, templates and the result

TEST_F(CoverComposerDialogTest, NewCoverStartsOnClassicAndAsksBeforeATemplateReplacesEdits)
{
    // With no composition to start from there is nothing stored that could be removed, which is
    // why the Remove button is expected to be missing further down.
    openWith(arguments(std::nullopt));
    EXPECT_EQ(composer()->windowTitle(), "Cover Designer");
    ASSERT_FALSE(design().elements.isEmpty());
    // Asks only that some text contains the title, so the test does not depend on which element of
    // the template carries it or on what stands around it.
    const auto titled = std::ranges::any_of(design().elements, [](const AnyCoverElement &each) {
        return std::holds_alternative<CoverTextElement>(each) && std::get<CoverTextElement>(each).text.contains("The Salt Road");
    });
    EXPECT_TRUE(titled);
    EXPECT_TRUE(controller().templateUntouched());
    // Looked up with findChild and not with part(), which would record a failure for a widget that
    // is rightly absent.
    EXPECT_EQ(composer()->findChild<QWidget *>(QStringLiteral("cover-remove-button")), nullptr);
    shot(QStringLiteral("cover_composer_front"));

    // Untouched: Modern replaces Classic without a question.
    press(part(QStringLiteral("cover-open-templates-button")));
    ASSERT_TRUE(composer()->galleryOpen());
    shot(QStringLiteral("cover_composer_gallery"));
    press(part(QStringLiteral("cover-template-card-modern")));
    press(part(QStringLiteral("cover-apply-template-button")));
    // No wait is needed: the press has already let events run, and the gallery being closed in the
    // next check shows that the template went in directly.
    EXPECT_EQ(question(), nullptr);
    EXPECT_FALSE(composer()->galleryOpen());
    const CoverComposition modern = design();
    EXPECT_NE(modern.front.background.toUpper(), QStringLiteral("#FFFFFF"));

    // After one nudge on the canvas the next template asks first; Cancel changes nothing.
    const QString first = exporter::coverElementBase(modern.elements.front()).id;
    // The template made its own element ids, so the first element is selected through the
    // controller instead of by a number of this test.
    controller().selectElement(first);
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Right);
    const CoverComposition nudged = design();
    // The precondition for everything below: if the arrow key had not moved the element, the
    // template would still count as untouched and no question would come.
    ASSERT_NE(nudged, modern);
    press(part(QStringLiteral("cover-open-templates-button")));
    press(part(QStringLiteral("cover-template-card-boldColor")));
    press(part(QStringLiteral("cover-apply-template-button")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->windowTitle(), "Replace cover design?");
    shot(QStringLiteral("cover_composer_replace_question"));
    answer(QStringLiteral("Cancel"));
    EXPECT_EQ(design(), nudged);
    // The gallery stays open after Cancel, so the next press on its apply button asks again
    // without a card having to be picked a second time.
    EXPECT_TRUE(composer()->galleryOpen());

    // Replace applies it as one undo step.
    press(part(QStringLiteral("cover-apply-template-button")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    answer(QStringLiteral("Replace"));
    // From here a single Ctrl+Z has to lead straight back to the nudged design. If the template
    // were recorded as several steps, one undo would stop somewhere between.
    EXPECT_NE(design(), nudged);
    EXPECT_FALSE(composer()->galleryOpen());
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(design(), nudged);
    QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(design(), nudged);

    // Cancel after all that closes with no result and no question.
    press(button(QStringLiteral("Cancel")));
    // Cancel gives an empty result even though the design was changed and changed again; edits are
    // handed back by Apply alone.
    EXPECT_EQ(result(), std::nullopt);
}

// Opens the designer twice: first without assets, where the full-bleed template cannot be picked,
// then with two, where it can and where the chosen asset has to reach the front surface.
TEST_F(CoverComposerDialogTest, GalleryNeedsArtworkForFullBleedAndHandsOverItsAsset)
{
    openWith(arguments(threeOnFront()));
    press(part(QStringLiteral("cover-open-templates-button")));
    auto *gallery = composer()->findChild<CoverTemplateGallery *>();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(shows(QStringLiteral("cover-template-asset-notice")));
    // The card is left out of the Tab order, so the keyboard cannot land on it; press() is of no
    // use for trying it.
    EXPECT_FALSE(part(QStringLiteral("cover-template-card-fullBleedArtwork"))->focusPolicy() & Qt::TabFocus);
    // Called directly to show that the gallery itself turns the template down, not just its card.
    // The selection stays on Classic, which is why the apply button remains enabled.
    gallery->choose(exporter::CoverTemplateKey::fullBleedArtwork);
    EXPECT_EQ(gallery->selectedKey(), exporter::CoverTemplateKey::classic);
    EXPECT_TRUE(part(QStringLiteral("cover-apply-template-button"))->isEnabled());
    // Selecting an element closes the gallery.
    controller().selectElement(dialogUuid(2));
    QApplication::processEvents();
    EXPECT_FALSE(composer()->galleryOpen());
    press(button(QStringLiteral("Cancel")));
    EXPECT_EQ(result(), std::nullopt);

    openWith(arguments(threeOnFront(), {lighthouse, gull}));
    press(part(QStringLiteral("cover-open-templates-button")));
    // The earlier pointer belongs to the first composer, which has been closed, so the gallery of
    // the new one has to be looked up.
    gallery = composer()->findChild<CoverTemplateGallery *>();
    press(part(QStringLiteral("cover-template-card-fullBleedArtwork")));
    EXPECT_TRUE(shows(QStringLiteral("cover-template-artwork-selector")));
    choose(QStringLiteral("cover-template-artwork-selector"), QStringLiteral("gull.png"));
    EXPECT_EQ(gallery->selection().assetId, gull.id.toString());
    press(part(QStringLiteral("cover-template-card-modern")));
    // A template without artwork hands over no asset, even though one was chosen before. The
    // gallery still remembers that choice: going back to full bleed below brings the gull up again
    // and not the first asset in the list.
    EXPECT_EQ(gallery->selection().assetId, std::nullopt);
    EXPECT_FALSE(shows(QStringLiteral("cover-template-artwork-selector")));
    press(part(QStringLiteral("cover-template-card-fullBleedArtwork")));
    EXPECT_EQ(gallery->selection().assetId, gull.id.toString());
    press(part(QStringLiteral("cover-apply-template-button")));
    answer(QStringLiteral("Replace"));
    // The picture becomes the background of the front surface, held in its assetId, and is not one
    // of the layers.
    EXPECT_EQ(design().front.assetId, gull.id.toString());
}

// An empty composition is a design of its own: the designer adds no template to it, does not treat
// it as an untouched template and offers to remove it. Only when the question is answered with
// Remove does the dialog close, with the result type that stands for removal.
TEST_F(CoverComposerDialogTest, StoredBlankCoverStaysBlankAndOffersRemove)
{
    openWith(arguments(CoverComposition{}));
    EXPECT_TRUE(design().elements.isEmpty());
    EXPECT_FALSE(controller().templateUntouched());
    press(part(QStringLiteral("cover-remove-button")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->windowTitle(), "Remove this print cover?");
    answer(QStringLiteral("Cancel"));
    // Cancel answers only the question; the composer beneath it stays open and has not given its
    // result.
    EXPECT_FALSE(outcome->done);
    press(part(QStringLiteral("cover-remove-button")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    answer(QStringLiteral("Remove"));
    const std::optional<CoverComposerEditResult> removed = result();
    ASSERT_TRUE(removed);
    EXPECT_TRUE(std::holds_alternative<RemoveCoverComposerEditResult>(*removed));
}

// The colour is typed in lower case and comes back as #1A2B3C, so what the caller receives is the
// tidied form and not the raw text of the field.
TEST_F(CoverComposerDialogTest, ApplyHandsBackTheValidatedDesign)
{
    CoverComposition stored = threeOnFront();
    openWith(arguments(stored));
    selectLayer(2);
    typeIn(QStringLiteral("cover-text-color"), QStringLiteral("#1a2b3c"));
    pressApply();
    const std::optional<CoverComposerEditResult> applied = result();
    ASSERT_TRUE(applied && std::holds_alternative<ApplyCoverComposerEditResult>(*applied));
    const CoverComposition &returned = std::get<ApplyCoverComposerEditResult>(*applied).composition;
    // Validating the returned design once more changes nothing, which means that the caller can
    // store it as it is.
    EXPECT_EQ(returned, returned.validated());
    // Searched by id and not by position, so the check does not depend on the order in which the
    // elements come back.
    const auto middle = std::ranges::find_if(returned.elements, [](const auto &each) { return exporter::coverElementBase(each).id == dialogUuid(2); });
    ASSERT_NE(middle, returned.elements.end());
    EXPECT_EQ(std::get<CoverTextElement>(*middle).color, "#1A2B3C");
}

// Keys reach whatever has the focus, as the window system hands them over: every letter typed
// into the text box after the layer's row was clicked lands in the layer's text, not only the
// first (the layers list took the focus back on each change).
TEST_F(CoverComposerDialogTest, EveryLetterTypedIntoTheTextBoxIsKept)
{
    openWith(arguments(threeOnFront()));
    selectLayer(2);
    auto *words = part<QPlainTextEdit>(QStringLiteral("cover-text-content"));
    const QString before = words->toPlainText();
    // A click in the lower right corner, past the end of the short text, puts the cursor behind
    // its last letter. The letters are therefore appended and "Middle" becomes "MiddleSea".
    QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, QPoint(words->viewport()->width() - 4, words->viewport()->height() - 4));
    for (const QChar letter : QStringLiteral("Sea")) {
        // Asks for the focus anew before each letter and types into whatever has it. Sending every
        // key to `words` would pass even if the focus had moved away after the first letter.
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "typed " << QString(letter).toStdString();
        QTest::keyClick(focused, letter.toLatin1());
        // Lets the panels react to the changed text before the next letter; this is the moment at
        // which the focus could be lost.
        QApplication::processEvents();
    }
    EXPECT_EQ(textOf(controller().element(dialogUuid(2))).text, before + QStringLiteral("Sea"));

    // Enter in a frame field closes its value there: it presses no button of the dialog.
    const qsizetype layers = design().elements.size();
    auto *x = part<QLineEdit>(QStringLiteral("cover-frame-x"));
    QTest::mouseClick(x, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), x);
    // If Enter reached a button that adds or deletes a layer, the count taken above would change;
    // if it reached a layer's row, the selection would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(design().elements.size(), layers);
    EXPECT_EQ(controller().selectedElementId(), dialogUuid(2));
}

// An empty text is allowed in the design while the author is editing and is stopped only at Apply,
// with a message under the field, so that clearing the box in order to write something else is no
// error.
TEST_F(CoverComposerDialogTest, ApplyStopsAtAnEmptyTextWithTheMessageUnderTheField)
{
    openWith(arguments(threeOnFront()));
    selectLayer(3);
    auto *words = part<QPlainTextEdit>(QStringLiteral("cover-text-content"));
    words->setFocus();
    QTest::keyClick(words, Qt::Key_A, Qt::ControlModifier);
    // Backspace in the text field edits the text: it never deletes the layer.
    QTest::keyClick(words, Qt::Key_Backspace);
    QApplication::processEvents();
    ASSERT_TRUE(controller().element(dialogUuid(3)));
    EXPECT_EQ(textOf(controller().element(dialogUuid(3))).text, "");
    pressApply();
    EXPECT_FALSE(outcome->done);
    const QList<QLabel *> labels = composer()->findChildren<QLabel *>();
    // The message is searched for among all labels by its wording, and it must be visible, since a
    // label that merely exists would tell the author nothing.
    const bool shown = std::ranges::any_of(labels, [&](QLabel *label) {
        return label->text() == "Enter text for this layer." && label->isVisibleTo(composer());
    });
    EXPECT_TRUE(shown);
    // Pressing Apply moved the focus to its button, so finding it on the text box shows that the
    // refusal brought it back. The letters typed next go to the right place.
    EXPECT_EQ(composer()->focusWidget(), words);
    shot(QStringLiteral("cover_composer_field_error"));
    // Typing again mends it.
    QTest::keyClicks(words, QStringLiteral("Tide"));
    pressApply();
    ASSERT_TRUE(result());
}

TEST_F(CoverComposerDialogTest, FrameOutsideItsSurfaceIsNamedInTheBannerAndTheDialogStays)
{
    openWith(arguments(threeOnFront()));
    selectLayer(1);
    typeIn(QStringLiteral("cover-frame-x"), QStringLiteral("12"));
    // The field accepts 12 because it is a number; that the frame, from x 12 to 12.6, lies wholly
    // beside its surface is judged later, at Apply.
    EXPECT_DOUBLE_EQ(exporter::coverElementBase(*controller().element(dialogUuid(1))).x, 12);
    selectLayer(4);   // another element: the form shown is valid
    EXPECT_EQ(composer()->currentSurface(), CoverSurface::back);
    pressApply();
    EXPECT_FALSE(outcome->done);
    // The field at fault belongs to a layer that is not shown, so there is no place under it for a
    // message and the banner has to carry it.
    EXPECT_EQ(composer()->message(), "Frame must overlap its normalized surface.");
    EXPECT_TRUE(shows(QStringLiteral("cover-message-banner")));
    shot(QStringLiteral("cover_composer_banner"));
    // While the design is invalid a document change is refused and said so.
    typeIn(QStringLiteral("cover-bleed"), QStringLiteral("4"));
    // The typed 4 does not reach the design, which keeps its default of 9.
    EXPECT_EQ(design().bleedPt, 9);
    EXPECT_EQ(composer()->message(), "Frame must overlap its normalized surface.");
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    // One undo leads from 12 straight back to 0.1: the refused bleed left no step of its own in
    // the history that would have to be undone first.
    EXPECT_DOUBLE_EQ(exporter::coverElementBase(*controller().element(dialogUuid(1))).x, 0.1);
    pressApply();
    // With the frame back on its surface the same Apply goes through, so the earlier refusal
    // leaves nothing behind.
    EXPECT_TRUE(result());
}

// ---- the layers panel

TEST_F(CoverComposerDialogTest, LayersPanelRestacksLocksDuplicatesAndDeletesAfterItsQuestion)
{
    CoverComposition stored = threeOnFront();
    stored.elements << artwork(5, CoverSurface::back, 1, lighthouse) << artwork(6, CoverSurface::back, 2, gull);
    stored.elements.removeLast();   // the gull is not in the book's assets: "Artwork"
    stored.elements << [&] {
        protocol::IllustrationAsset gone;
        // No asset with this id is given to the dialog, so the row has no file name to show and
        // falls back to "Artwork".
        gone.id = protocol::Uuid::parse(dialogUuid(950));
        return artwork(6, CoverSurface::back, 2, gone);
    }();
    openWith(arguments(stored, {lighthouse}));

    // Frontmost first per surface; the empty spine says so.
    const QList<QPushButton *> rows = part(QStringLiteral("cover-layers-panel"))->findChildren<QPushButton *>();
    QStringList order;
    // The prefix with the zero picks out the rows: each layer id here begins with 0, while the
    // bar's own buttons are called cover-layer-forward, cover-layer-lock and the like.
    for (QPushButton *row : rows)
        if (row->objectName().startsWith("cover-layer-0"))
            order << row->accessibleName();
    // Within a surface the order runs from the highest sort order down: 2, 1, 0 on the front, then
    // 2, 1, 0 on the back, where the unknown artwork stands above the lighthouse and that above
    // the blurb.
    EXPECT_EQ(order, (QStringList{"Top front layer", "Middle front layer", "Bottom front layer", "Artwork back layer",
                                  "lighthouse.png back layer", "Blurb back layer"}));
    const auto labelled = [&](const QString &text) {
        return std::ranges::any_of(composer()->findChildren<QLabel *>(), [&](QLabel *each) { return each->text() == text; });
    };
    EXPECT_TRUE(labelled("No spine layers"));

    const auto enabled = [&](const char *name) { return part(QString::fromLatin1(name))->isEnabled(); };
    // The two ends of a stack are tried: the frontmost layer cannot go further forward and the
    // rearmost cannot go further back.
    selectLayer(3);
    EXPECT_FALSE(enabled("cover-layer-forward"));
    EXPECT_TRUE(enabled("cover-layer-backward"));
    selectLayer(1);
    EXPECT_TRUE(enabled("cover-layer-forward"));
    EXPECT_FALSE(enabled("cover-layer-backward"));
    // Only for the screenshot: the panel is scrolled into the visible part of the rail.
    part<QScrollArea>(QStringLiteral("cover-composer-inspector-rail"))->ensureWidgetVisible(part(QStringLiteral("cover-layers-panel")), 0, 0);
    shot(QStringLiteral("cover_composer_layers"));

    // Bottom up one place: it keeps its selection and the history follows.
    press(part(QStringLiteral("cover-layer-forward")));
    // Moving forward exchanges places with the neighbour, so "Bottom" gets 1 and "Middle" gets 0;
    // the orders stay without a gap and without a duplicate.
    EXPECT_EQ(exporter::coverElementBase(*controller().element(dialogUuid(1))).sortOrder, 1);
    EXPECT_EQ(exporter::coverElementBase(*controller().element(dialogUuid(2))).sortOrder, 0);
    EXPECT_EQ(controller().selectedElementId(), dialogUuid(1));
    EXPECT_EQ(composer()->focusWidget()->objectName(), "cover-layer-forward");   // the keys stay in the bar
    press(part(QStringLiteral("cover-undo-button")));
    // The history's buttons move the same step as the keys do. The redo after it leaves "Bottom"
    // at 1, and the duplicate further down starts from there.
    EXPECT_EQ(exporter::coverElementBase(*controller().element(dialogUuid(1))).sortOrder, 0);
    press(part(QStringLiteral("cover-redo-button")));
    EXPECT_EQ(exporter::coverElementBase(*controller().element(dialogUuid(1))).sortOrder, 1);

    // Lock, then unlock from the same place.
    press(part(QStringLiteral("cover-layer-lock")));
    EXPECT_TRUE(exporter::coverElementBase(*controller().element(dialogUuid(1))).locked);
    // The one button does both: once the layer is locked, its tip names the opposite act. The
    // checkbox in the inspector shows the same state, so the two must not drift apart.
    EXPECT_EQ(part<QToolButton>(QStringLiteral("cover-layer-lock"))->toolTip(), "Unlock layer");
    EXPECT_TRUE(part<QCheckBox>(QStringLiteral("cover-element-lock"))->isChecked());
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier);
    // The lock is taken off by undo here, which shows that locking is a step in the history like
    // any other change.
    EXPECT_FALSE(exporter::coverElementBase(*controller().element(dialogUuid(1))).locked);

    // Duplicate: the copy right above it, selected.
    const qsizetype before = design().elements.size();
    press(part(QStringLiteral("cover-layer-duplicate")));
    EXPECT_EQ(design().elements.size(), before + 1);
    const std::optional<QString> copy = controller().selectedElementId();
    ASSERT_TRUE(copy && *copy != dialogUuid(1));
    EXPECT_EQ(textOf(controller().element(copy)).text, "Bottom");
    // "Bottom" stands at 1 since the redo, so its copy comes in at 2, directly in front of it,
    // with a new id but the same words.
    EXPECT_EQ(exporter::coverElementBase(*controller().element(copy)).sortOrder, 2);

    // Delete asks; Cancel keeps everything, the question's Delete removes it.
    press(part(QStringLiteral("cover-layer-delete")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->windowTitle(), "Delete cover layer?");
    answer(QStringLiteral("Cancel"));
    EXPECT_EQ(design().elements.size(), before + 1);
    // A cancelled question must not cost the author the selection either; the next press on Delete
    // needs it.
    EXPECT_EQ(controller().selectedElementId(), copy);
    press(part(QStringLiteral("cover-layer-delete")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    answer(QStringLiteral("Delete"));
    EXPECT_EQ(design().elements.size(), before);
    EXPECT_FALSE(controller().element(copy));
    // After a deletion nothing is selected, and no neighbour takes over. The test therefore
    // selects a layer again before it tries the Delete key.
    EXPECT_EQ(controller().selectedElementId(), std::nullopt);

    // The Delete key on the canvas removes at once.
    selectLayer(2);
    // The same key means different things by focus: on the canvas it deletes the layer, in a text
    // box it edits the text. Hence the canvas gets the focus first.
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Delete);
    EXPECT_FALSE(controller().element(dialogUuid(2)));
    EXPECT_EQ(question(), nullptr);
}

// ---- the inspector

TEST_F(CoverComposerDialogTest, InspectorFieldsTakeOnlyWhatTheyCanHold)
{
    CoverComposition stored = threeOnFront();
    stored.elements << artwork(5, CoverSurface::front, 3, lighthouse);
    openWith(arguments(stored, {lighthouse, gull}));
    selectLayer(2);
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-inspector-kind"))->text(), "Text layer");
    shot(QStringLiteral("cover_composer_inspector_text"));

    // Typed texts that change nothing, each with its message at Apply.
    const CoverTextElement middle = textOf(controller().element(dialogUuid(2)));
    // Besides plain words and signs the table holds texts that number parsers often let through:
    // "nan", "inf" and "-infinity", and "1e999", which is too large for a double. None of them may
    // reach the design, where a value that is not finite would spoil the frame.
    const struct
    {
        const char *field;
        const char *typed;
        const char *message;
    } refused[] = {
        {"cover-frame-x", "abc", "Number"},
        {"cover-frame-y", "nan", "Number"},
        {"cover-frame-width", "inf", "Number"},
        {"cover-frame-height", "1e999", "Number"},
        {"cover-frame-rotation (degrees)", "-infinity", "Number"},
        {"cover-text-size", "0", "Positive number"},
        {"cover-text-line-height", "-1", "Positive number"},
        {"cover-text-color", "#12345G", "Use #RRGGBB."},
    };
    // Compared with the whole element after each entry, so a refused text that changed some other
    // property would be noticed as well.
    for (const auto &each : refused) {
        typeIn(QString::fromLatin1(each.field), QString::fromUtf8(each.typed));
        EXPECT_EQ(textOf(controller().element(dialogUuid(2))), middle) << each.field;
    }
    pressApply();
    EXPECT_FALSE(outcome->done);
    // The messages are read after a single Apply, so all eight fields must show theirs together
    // and not just the first one at fault.
    for (const auto &each : refused)
        EXPECT_EQ(fieldMessage(QString::fromLatin1(each.field)), each.message) << each.field;
    EXPECT_EQ(composer()->focusWidget(), part(QStringLiteral("cover-text-content")));

    // Values that go in, typed as one gesture that Enter closes.
    typeIn(QStringLiteral("cover-text-size"), QStringLiteral("36"));
    typeIn(QStringLiteral("cover-frame-x"), QStringLiteral("0.25"));
    pressEnter(part(QStringLiteral("cover-frame-x")));
    // The valid entries go in although other fields of the same form still hold refused texts:
    // each field passes on its own value.
    EXPECT_DOUBLE_EQ(textOf(controller().element(dialogUuid(2))).fontSizePt, 36);
    EXPECT_DOUBLE_EQ(textOf(controller().element(dialogUuid(2))).x, 0.25);
    // Enter has ended the gesture. While one is open, later changes could still be counted to the
    // same undo step.
    EXPECT_FALSE(controller().gestureOpen());
    press(part(QStringLiteral("cover-text-bold")));
    EXPECT_TRUE(textOf(controller().element(dialogUuid(2))).bold);

    // Opacity shown in per cent; a slider movement is one undo step.
    const struct
    {
        double opacity;
        const char *shown;
    } opacities[] = {{0.5, "Opacity 50%"}, {1.0 / 3, "Opacity 33.333%"}, {0.85, "Opacity 85%"}};
    // The label shows at most three decimals and no needless zeros: a third becomes 33.333%, a
    // half plain 50%. The last entry also sets up the slider check, which starts from 0.85.
    for (const auto &each : opacities) {
        // Only the opacity is passed; the empty arguments stand for the frame's other values,
        // which are to stay as they are.
        controller().updateElement(copyCoverElementFrame(*controller().element(dialogUuid(2)), {}, {}, {}, {}, {}, each.opacity));
        EXPECT_EQ(part<QLabel>(QStringLiteral("cover-element-opacity-label"))->text(), each.shown);
    }
    auto *slider = part<QSlider>(QStringLiteral("cover-element-opacity"));
    const CoverComposition beforeSlide = design();
    slider->setFocus();
    // One page step takes off 0.1, from 0.85 to 0.75. The movement must close its own gesture, so
    // that the single undo below restores exactly the design from before it.
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_NEAR(exporter::coverElementBase(*controller().element(dialogUuid(2))).opacity, 0.75, 1e-9);
    EXPECT_FALSE(controller().gestureOpen());
    controller().undo();
    EXPECT_EQ(design(), beforeSlide);

    // The artwork's own fields; a crop width of 0 is refused like a value above 1.
    selectLayer(5);
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-inspector-kind"))->text(), "Artwork layer");
    // The picture is fetched from the image server, so it arrives some time after the layer is
    // shown; without the wait the screenshot could be taken before it is drawn.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return canvas()->hasPicture(lighthouse.id.toString()); }));
    shot(QStringLiteral("cover_composer_inspector_artwork"));
    const exporter::PrintCoverCrop whole;
    typeIn(QStringLiteral("cover-crop-width"), QStringLiteral("0"));
    typeIn(QStringLiteral("cover-crop-height"), QStringLiteral("1.5"));
    typeIn(QStringLiteral("cover-crop-x"), QStringLiteral("x"));
    // Three bad entries, namely a width of 0, a height above 1 and a letter, leave the crop as it
    // was, and the good y below is taken in spite of them.
    EXPECT_EQ(std::get<CoverImageElement>(*controller().element(dialogUuid(5))).crop, whole);
    typeIn(QStringLiteral("cover-crop-y"), QStringLiteral("0.2"));
    EXPECT_DOUBLE_EQ(std::get<CoverImageElement>(*controller().element(dialogUuid(5))).crop.y, 0.2);
    choose(QStringLiteral("cover-image-fit"), QStringLiteral("Fit inside"));
    EXPECT_EQ(std::get<CoverImageElement>(*controller().element(dialogUuid(5))).fit, exporter::CoverImageFit::contain);
    pressApply();
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-crop-width")), "0–1");
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-crop-height")), "0–1");
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-crop-x")), "0–1");
    // The field that took its value carries no message; only the three refused ones do.
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-crop-y")), "");

    // Alternative text: the asset's own is inherited while the override is empty.
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-image-inherited-alt"))->text(), "Inherited: A lighthouse at dusk");
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-image-alt"))->placeholderText(), "Optional; uses source text");
    typeIn(QStringLiteral("cover-image-alt"), QStringLiteral("The keeper's light"));
    EXPECT_EQ(std::get<CoverImageElement>(*controller().element(dialogUuid(5))).altTextOverride, "The keeper's light");
    typeIn(QStringLiteral("cover-image-alt"), QStringLiteral("   "));
    // Blanks alone count as no override, so the design holds no value instead of three spaces, and
    // the asset's own text is inherited again.
    EXPECT_EQ(std::get<CoverImageElement>(*controller().element(dialogUuid(5))).altTextOverride, std::nullopt);
    EXPECT_TRUE(shows(QStringLiteral("cover-image-inherited-alt")));

    // Back on the text: its own values in every field, made afresh.
    selectLayer(2);
    // The texts refused earlier are gone: the fields are filled from the element, which never took
    // them, and show only the values that went in.
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-text-size"))->text(), "36");
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-frame-x"))->text(), "0.25");
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-frame-x")), "");
    EXPECT_TRUE(part<QPushButton>(QStringLiteral("cover-text-bold"))->isChecked());
    EXPECT_EQ(part<QPlainTextEdit>(QStringLiteral("cover-text-content"))->toPlainText(), "Middle");
}

// ---- the document controls

TEST_F(CoverComposerDialogTest, DocumentControlsGuardThePaperBleedSurfacesAndPageCount)
{
    CoverComposition stored = threeOnFront();
    // The back starts with artwork and a crop of its own, so the controls can be checked against
    // stored values: y 0.1 and height 0.8, which together reach 0.9 of the picture.
    stored.back.assetId = lighthouse.id.toString();
    stored.back.crop = {0, 0.1, 1, 0.8};
    CoverComposerArguments given = arguments(stored, {lighthouse});
    given.paginationStatus = CoverPaginationStatus{CoverPaginationStatusKind::automatic, 180, std::nullopt};
    openWith(given);
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-pagination-label"))->text(), "180 pages · automatic");

    // Custom caliper: stored with the white paper's value, kept when a KDP paper follows.
    choose(QStringLiteral("cover-paper-preset"), QStringLiteral("Custom caliper"));
    EXPECT_EQ(design().customCaliperPtPerPage, 0.162144);
    // The field rounds to four decimals for display while the design keeps 0.162144. Showing a
    // value must not write its rounded form back.
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-custom-caliper"))->text(), "0.1621");
    typeIn(QStringLiteral("cover-custom-caliper"), QStringLiteral("0"));
    // Zero is refused and the last good value stays; a page without thickness would give a spine
    // without width.
    EXPECT_EQ(design().customCaliperPtPerPage, 0.162144);
    typeIn(QStringLiteral("cover-bleed"), QStringLiteral("-1"));
    EXPECT_EQ(design().bleedPt, 9);
    pressApply();
    EXPECT_FALSE(outcome->done);
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-custom-caliper")), "Must be positive.");
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-bleed")), "Must be positive.");
    // The focus goes to the bleed field although the caliper was the first to be refused, so it
    // does not follow the order of typing.
    EXPECT_EQ(composer()->focusWidget(), part(QStringLiteral("cover-bleed")));
    // Zero is a valid bleed, unlike a zero caliper. The end of the test looks for this 0 again in
    // the applied design.
    typeIn(QStringLiteral("cover-bleed"), QStringLiteral("0"));
    EXPECT_EQ(design().bleedPt, 0);
    typeIn(QStringLiteral("cover-custom-caliper"), QStringLiteral("0.2"));
    choose(QStringLiteral("cover-paper-preset"), QStringLiteral("KDP cream"));
    EXPECT_EQ(design().paperPreset, exporter::PrintCoverPaperPreset::kdpCream);
    // The caliper is kept although the cream paper does not use it, and only its field disappears;
    // going back to a custom caliper can then start from the author's own number.
    EXPECT_EQ(design().customCaliperPtPerPage, 0.2);
    EXPECT_FALSE(shows(QStringLiteral("cover-custom-caliper")));

    // Background colour: only #RRGGBB goes in, in upper case.
    for (const char *typed : {"#12345", "#12345G"}) {
        // One text is a digit short, the other has the right length but a letter that is not
        // hexadecimal; both must leave the stored colour alone.
        typeIn(QStringLiteral("cover-surface-background-front"), QString::fromLatin1(typed));
        EXPECT_EQ(design().front.background, "#F4E9D8");
    }
    typeIn(QStringLiteral("cover-surface-background-front"), QStringLiteral("#1a2b3c"));
    EXPECT_EQ(design().front.background, "#1A2B3C");
    // The design gets the upper case form, but the field keeps what was typed, so the text does
    // not change under the author's cursor.
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-surface-background-front"))->text(), "#1a2b3c");
    EXPECT_FALSE(shows(QStringLiteral("cover-surface-crop-front-x")));   // no artwork on the front

    // The back: artwork none and back again keeps the crop; out-of-range crops are dropped.
    choose(QStringLiteral("cover-add-surface"), QStringLiteral("Back"));
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-surface-heading"))->text(), "BACK SURFACE");
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-surface-crop-back-y"))->text(), "0.1");
    shot(QStringLiteral("cover_composer_back"));
    typeIn(QStringLiteral("cover-surface-crop-back-y"), QStringLiteral("0.3"));   // 0.3 + 0.8 leaves the picture
    // Position and size are judged together: 0.3 is a fair number by itself, but with the height
    // of 0.8 it reaches 1.1.
    EXPECT_EQ(design().back.crop, (exporter::PrintCoverCrop{0, 0.1, 1, 0.8}));
    typeIn(QStringLiteral("cover-surface-crop-back-height"), QStringLiteral("0.5"));
    // The refused 0.3 is not picked up later, even though it would fit beside the new height. The
    // stored y is still 0.1 until the value is typed again, when 0.3 + 0.5 gives 0.8 and goes in.
    EXPECT_EQ(design().back.crop, (exporter::PrintCoverCrop{0, 0.1, 1, 0.5}));
    typeIn(QStringLiteral("cover-surface-crop-back-y"), QStringLiteral("0.3"));
    EXPECT_EQ(design().back.crop, (exporter::PrintCoverCrop{0, 0.3, 1, 0.5}));
    typeIn(QStringLiteral("cover-surface-crop-back-width"), QStringLiteral("0"));
    EXPECT_EQ(design().back.crop.width, 1);
    choose(QStringLiteral("cover-surface-art-back"), QStringLiteral("None"));
    EXPECT_EQ(design().back.assetId, std::nullopt);
    EXPECT_FALSE(shows(QStringLiteral("cover-surface-crop-back-x")));
    // Removing the artwork takes the crop fields away, and the focus must survive that change so
    // that the keyboard can go on in the same box.
    EXPECT_EQ(composer()->focusWidget(), part(QStringLiteral("cover-surface-art-back")));
    choose(QStringLiteral("cover-surface-art-back"), QStringLiteral("lighthouse.png"));
    EXPECT_EQ(design().back.assetId, lighthouse.id.toString());
    // The crop lives on in the design while there is no artwork, so choosing a picture again finds
    // the y of 0.3 set earlier.
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-surface-crop-back-y"))->text(), "0.3");

    // The spine: its background alone; no artwork there.
    choose(QStringLiteral("cover-add-surface"), QStringLiteral("Spine"));
    EXPECT_TRUE(shows(QStringLiteral("cover-surface-background-spine")));
    EXPECT_FALSE(shows(QStringLiteral("cover-surface-art-spine")));
    EXPECT_FALSE(part(QStringLiteral("cover-add-artwork"))->isEnabled());
    // The tip gives the reason the button is off here. It differs from the one shown when the book
    // simply has no assets, which AddArtworkNeedsAssets checks.
    EXPECT_EQ(part(QStringLiteral("cover-add-artwork"))->toolTip(), "Artwork cannot be placed on the spine");
    shot(QStringLiteral("cover_composer_spine"));

    // Manual page count: from the interior's 180, refusing 0 and 12.5, dropped again by automatic.
    choose(QStringLiteral("cover-pagination-mode"), QStringLiteral("Manual override"));
    ASSERT_TRUE(design().prosePagination);
    // The override begins with the count the interior has now, so switching the mode does not by
    // itself change the number of pages the cover is made for.
    EXPECT_EQ(design().prosePagination->manualPageCount, 180);
    EXPECT_EQ(part<QLineEdit>(QStringLiteral("cover-manual-page-count"))->text(), "180");
    typeIn(QStringLiteral("cover-manual-page-count"), QStringLiteral("0"));
    typeIn(QStringLiteral("cover-manual-page-count"), QStringLiteral("12.5"));
    // Neither text is a whole number of at least one, so the count stays at 180 until 212 is
    // typed.
    EXPECT_EQ(design().prosePagination->manualPageCount, 180);
    pressApply();
    EXPECT_EQ(fieldMessage(QStringLiteral("cover-manual-page-count")), "Enter a page count.");
    typeIn(QStringLiteral("cover-manual-page-count"), QStringLiteral("212"));
    EXPECT_EQ(design().prosePagination->manualPageCount, 212);
    choose(QStringLiteral("cover-pagination-mode"), QStringLiteral("Automatic from interior"));
    // Going back to automatic clears the manual count but keeps the pagination record around it,
    // which is why the count and not the record is checked for being empty.
    EXPECT_EQ(design().prosePagination->manualPageCount, std::nullopt);
    EXPECT_FALSE(shows(QStringLiteral("cover-manual-page-count")));
    pressApply();
    const std::optional<CoverComposerEditResult> applied = result();
    ASSERT_TRUE(applied && std::holds_alternative<ApplyCoverComposerEditResult>(*applied));
    // The applied design carries the zero bleed typed far above, so the value has come through all
    // the paper, surface and page count changes made since.
    EXPECT_EQ(std::get<ApplyCoverComposerEditResult>(*applied).composition.bleedPt, 0);
}

TEST_F(CoverComposerDialogTest, ManualCountOfAnEmptyInteriorStartsAtOne)
{
    // The manual count starts from the interior's, and here that is 0, a number the field itself
    // would refuse. It is raised to 1, so the override is valid from the moment it is chosen.
    CoverComposerArguments given = arguments(threeOnFront());
    given.interiorPageCount = 0;
    given.paginationStatus = CoverPaginationStatus{CoverPaginationStatusKind::calculating, 0, std::nullopt};
    openWith(given);
    EXPECT_EQ(part<QLabel>(QStringLiteral("cover-pagination-label"))->text(), "Calculating interior pages…");
    choose(QStringLiteral("cover-pagination-mode"), QStringLiteral("Manual override"));
    EXPECT_EQ(design().prosePagination->manualPageCount, 1);
}

// ---- adding and opening at a finding

TEST_F(CoverComposerDialogTest, AddsToTheCurrentSurfaceAndOpensAtAFindingOnTheBack)
{
    // A finding names a surface and an element, and the designer has to open with both chosen
    // although it otherwise starts elsewhere. The element here is "Blurb", the one text on the
    // back.
    CoverComposerArguments given = arguments(threeOnFront(), {lighthouse});
    exporter::CoverCompositionIssue issue;
    issue.code = QStringLiteral("text_outside_safe_area");
    issue.surface = CoverSurface::back;
    issue.elementId = dialogUuid(4);
    given.initialIssue = issue;
    openWith(given);
    EXPECT_EQ(composer()->currentSurface(), CoverSurface::back);
    EXPECT_EQ(controller().selectedElementId(), dialogUuid(4));
    EXPECT_TRUE(part(QStringLiteral("cover-surface-background-back"))->isVisibleTo(composer()));
    auto *rail = part<QScrollArea>(QStringLiteral("cover-composer-inspector-rail"));
    auto *inspector = composer()->findChild<CoverElementInspector *>();
    // The scrolling to the inspector follows the opening, so the test waits until the bar has left
    // 0 before it measures.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return rail->verticalScrollBar()->value() > 0; }));
    const int top = inspector->mapTo(rail->viewport(), QPoint(0, 0)).y();
    // The inspector is meant to stand a twentieth of the rail's visible height below its top,
    // about 30 pixels in a rail 600 high; two pixels either way are allowed for rounding.
    EXPECT_NEAR(top, rail->viewport()->height() * 0.05, 2);

    // Add text goes to the back; artwork from the menu too.
    const qsizetype before = controller().elementsFor(CoverSurface::back).size();
    press(part(QStringLiteral("cover-add-text")));
    EXPECT_EQ(controller().elementsFor(CoverSurface::back).size(), before + 1);
    auto *menu = part<QMenu>(QStringLiteral("cover-add-artwork-menu"));
    // The menu's first entry is triggered without opening the menu, so no popup is left waiting
    // for an answer.
    menu->actions().front()->trigger();
    const QList<AnyCoverElement> back = controller().elementsFor(CoverSurface::back);
    ASSERT_EQ(back.size(), before + 2);
    // The new artwork comes last in the surface's list, after the text added just before it.
    EXPECT_TRUE(std::holds_alternative<CoverImageElement>(back.back()));

    // Selecting an element on another surface switches the surface shown.
    selectLayer(1);
    EXPECT_EQ(composer()->currentSurface(), CoverSurface::front);
    EXPECT_TRUE(shows(QStringLiteral("cover-surface-background-front")));
}

TEST_F(CoverComposerDialogTest, AddArtworkNeedsAssets)
{
    // Without assets the button is off, but its tip stays the ordinary one, in contrast to the
    // spine, where the tip names the reason.
    openWith(arguments(threeOnFront()));
    EXPECT_FALSE(part(QStringLiteral("cover-add-artwork"))->isEnabled());
    EXPECT_EQ(part(QStringLiteral("cover-add-artwork"))->toolTip(), "Add artwork");
}

TEST_F(CoverComposerDialogTest, NarrowWindowStacksTheRailAboveTheCanvas)
{
    // Sized before the opening, so this covers the stacked layout as it is first built; the test
    // below covers the change while the designer is open.
    window.resize(640, 700);
    openWith(arguments(threeOnFront()));
    // This scroll area exists only in the stacked layout, so finding it already tells which of the
    // two arrangements was built.
    auto *column = part<QScrollArea>(QStringLiteral("cover-composer-column"));
    ASSERT_NE(column, nullptr);
    QWidget *rail = part(QStringLiteral("coverRailPanel"));
    QWidget *canvasPanel = part(QStringLiteral("coverCanvasPanel"));
    EXPECT_LT(rail->y(), canvasPanel->y());
    // Stacked, the canvas has a set height and does not share what is left with the rail; the
    // column scrolls instead.
    EXPECT_EQ(canvasPanel->height(), 330);
    EXPECT_LE(part(QStringLiteral("cover-composer-content"))->height(), CoverComposerDialog::contentHeightFor(700));
    shot(QStringLiteral("cover_composer_narrow"));
}

// The window resized under the open designer: the content follows it, side by side or stacked,
// and never runs past the card (it was sized once, at opening, and then scrolled sideways).
TEST_F(CoverComposerDialogTest, ContentFollowsTheWindowItWasOpenedOver)
{
    window.resize(1280, 800);
    openWith(arguments(threeOnFront()));
    struct Step { QSize window; bool stacked; };
    // The steps go from side by side to stacked and back, so the layout has to be rebuilt in both
    // directions; 800 by 600 is still wide enough for two panels, 640 by 700 is not.
    for (const Step step : {Step{{800, 600}, false}, Step{{640, 700}, true}, Step{{1280, 800}, false}}) {
        const std::string at = std::to_string(step.window.width()) + "x" + std::to_string(step.window.height());
        window.resize(step.window);
        QWidget *content = part(QStringLiteral("cover-composer-content"));
        // The designer follows the window while events run. When the window grows again, this
        // condition holds at once, and the round of events after it does the rest.
        ASSERT_TRUE(protocol::testing::spinUntil([&] { return composer()->width() <= step.window.width(); })) << at;
        QApplication::processEvents();
        auto *body = composer()->findChild<QScrollArea *>(QStringLiteral("dialogBody"));
        ASSERT_NE(body, nullptr) << at;
        // Where the content's right edge falls in the visible part of the body. Anything beyond
        // the viewport's width could be reached only by scrolling sideways.
        const int contentRight = content->mapTo(body->viewport(), QPoint(content->width(), 0)).x();
        EXPECT_LE(contentRight, body->viewport()->width()) << at << ": the content is cut at the card's edge";
        const QRect card = composer()->rect();
        for (const char *name : {"coverCanvasPanel", "coverRailPanel"}) {
            QWidget *panel = part(QString::fromLatin1(name));
            const QRect shown(panel->mapTo(composer(), QPoint(0, 0)), panel->size());
            EXPECT_TRUE(panel->isVisibleTo(composer())) << at << " " << name;
            EXPECT_LE(shown.right(), card.right()) << at << " " << name << " runs past the card";
        }
        EXPECT_EQ(composer()->findChild<QScrollArea *>(QStringLiteral("cover-composer-column")) != nullptr, step.stacked) << at;
        // The canvas keeps drawing its cover: its picture fills the room it has.
        EXPECT_GT(composer()->findChild<CoverComposerCanvas *>()->width(), 200) << at;
        shot(QStringLiteral("cover_composer_resized_%1").arg(QString::fromStdString(at)));
    }
}

// ---- the book's way in

TEST_F(CoverComposerDialogTest, BookDesignStepSavesTheDesignTextAndRemovesIt)
{
    // Reads the book from the server on each call, so the checks below see what was really stored
    // and not a copy the workflow still holds.
    const auto serverBook = [&] { return serverTree()->books->front(); };
    const protocol::Book book = serverBook();
    // The test needs a book without a design; blank text counts as none, like a missing value.
    ASSERT_TRUE(!book.printCoverJson || book.printCoverJson->trimmed().isEmpty());
    const std::shared_ptr<ProseCoverWorkflow> workflow = container->read(proseCoverWorkflowProvider);
    auto designing = open(workflow->design(&window, book));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return composer() != nullptr; }));
    EXPECT_TRUE(controller().templateUntouched());   // no design yet: it starts on Classic
    // The flow always hands the composer the session's composition, so removal is offered.
    EXPECT_NE(composer()->findChild<QWidget *>(QStringLiteral("cover-remove-button")), nullptr);
    press(part(QStringLiteral("cover-add-text")));
    // Copied while the designer is open, because design() cannot be asked once Apply has closed
    // it. It is validated first, since Apply hands back the validated form.
    const CoverComposition designed = design().validated();
    pressApply();
    resultOf(designing);
    const protocol::Book saved = serverBook();
    ASSERT_TRUE(saved.printCoverJson);
    // The stored page count is renewed on saving; the design is the author's.
    const auto withoutPagination = [](CoverComposition composition) {
        // Works on its own copy of the composition, so the designs being compared keep their
        // pagination.
        composition.prosePagination.reset();
        return composition;
    };
    EXPECT_EQ(withoutPagination(CoverComposition::fromJson(common::parseJson(saved.printCoverJson->toStdString()))), withoutPagination(designed));
    // Saving the cover must leave the rest of the book as it was; the title stands for it.
    EXPECT_EQ(saved.title, book.title);

    // Opened again on the stored design, which it offers to remove.
    auto removing = open(workflow->design(&window, saved));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return composer() != nullptr; }));
    // The second opening starts from the stored text, so this checks the way there and back:
    // written as JSON, read again, and still the same design.
    EXPECT_EQ(withoutPagination(design()), withoutPagination(designed));
    EXPECT_FALSE(controller().templateUntouched());
    press(part(QStringLiteral("cover-remove-button")));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return question() != nullptr; }));
    answer(QStringLiteral("Remove"));
    resultOf(removing);
    const std::optional<QString> after = serverBook().printCoverJson;
    // After the removal either a missing value or an empty text is accepted, since both mean that
    // the book has no cover design.
    EXPECT_TRUE(!after || after->isEmpty());
}

// ---- the window's size

// At the two laptop sizes the designer stands inside the window with its canvas, the rail of its
// layers and inspector, and its Apply button.
class CoverComposerWindow : public CoverComposerDialogTest, public ::testing::WithParamInterface<QSize> {};

// Runs once for each window size. The size is set before the opening, so the designer is laid out
// for it from the start.
TEST_P(CoverComposerWindow, StandsInsideTheWindowWithItsCommandsInReach)
{
    window.resize(GetParam());
    openWith(arguments(threeOnFront()));
    selectLayer(2);
    // The designer is a window of its own: wider than the one it covers it runs off the screen.
    EXPECT_TRUE(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).contains(composer()->frameGeometry()))
        << composer()->frameGeometry().width() << "x" << composer()->frameGeometry().height();
    const QRect inWindow = window.rect();
    // Goes by way of screen coordinates, since the parts belong to the designer's own window and
    // not to the one they are compared with.
    const auto onWindow = [&](QWidget *widget) { return QRect(window.mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))), widget->size()); };
    for (const char *name : {"cover-apply-button", "coverCanvasPanel", "coverRailPanel"}) {
        QWidget *shown = part(QString::fromLatin1(name));
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << name;
        EXPECT_TRUE(inWindow.contains(onWindow(shown))) << name;
    }
    shot(QStringLiteral("cover_composer_%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

// The canvas draws a thin book's spine wide enough to edit, so the rail says its text is not printed,
// in the words of the export's finding, for as long as the spine carries text.
TEST_P(CoverComposerWindow, SaysAThinBooksSpineTextIsLeftOutOfThePrint)
{
    // With three pages the spine is too narrow for print, while the template, used because no
    // design is given, still writes on it. That combination is what brings up the notice.
    window.resize(GetParam());
    CoverComposerArguments thin = arguments(std::nullopt);
    thin.interiorPageCount = 3;
    openWith(thin);
    const auto spineText = std::ranges::find_if(design().elements, [](const AnyCoverElement &each) {
        return exporter::coverElementBase(each).surface == CoverSurface::spine && std::holds_alternative<CoverTextElement>(each);
    });
    ASSERT_NE(spineText, design().elements.end()) << "the template writes on its spine";
    // The id is copied now, because the element it comes from is removed further down.
    const QString spineId = exporter::coverElementBase(*spineText).id;
    EXPECT_EQ(composer()->spineNotice(), QStringLiteral("The book is too thin to print text on its spine: the spine text is left out of the PDF."));
    QWidget *notice = part(QStringLiteral("cover-spine-notice"));
    ASSERT_TRUE(notice && notice->isVisibleTo(composer()));
    // The notice wraps its text, so the height it needs depends on its width; less than that would
    // hide its last line.
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "the notice is cut";
    EXPECT_EQ(unreadableTexts(*composer(), {QStringLiteral("cover-spine-notice")}), QStringList());
    shot(QStringLiteral("cover118/designer_thin_spine_%1x%2").arg(GetParam().width()).arg(GetParam().height()));

    controller().selectElement(spineId);
    controller().removeSelected();
    // Deleting the text is enough to clear the notice while the designer stays open; the book is
    // as thin as before, but nothing is left to lose.
    EXPECT_EQ(composer()->spineNotice(), QString()) << "no text left on the spine";
    EXPECT_FALSE(notice->isVisibleTo(composer()));
}

// Each size becomes part of the test's name, such as "1280x800". GoogleTest allows only letters,
// digits and underscores there, hence the "x" between the numbers.
INSTANTIATE_TEST_SUITE_P(Laptops, CoverComposerWindow, ::testing::Values(QSize(1280, 800), QSize(800, 600)),
                         [](const auto &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

// ---- contrast

// In each built-in palette and at both laptop sizes, the text chips of the inspector and the
// gallery's two buttons read on what they are drawn on: their own colours, not the application's
// white button text.
class CoverComposerContrast : public CoverComposerDialogTest, public ::testing::WithParamInterface<std::tuple<std::string, QSize>> {};

TEST_P(CoverComposerContrast, TheInspectorsChipsAndTheGallerysButtonsRead)
{
    const std::string paletteId = std::get<0>(GetParam());
    const QSize size = std::get<1>(GetParam());
    // Set before the designer opens, so that its widgets are built under the palette being
    // measured.
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(paletteId)));
    window.resize(size);
    const auto shotName = [&](const char *what) {
        return QStringLiteral("contrast-%1-%2-%3x%4").arg(QString::fromStdString(paletteId), QLatin1String(what)).arg(size.width()).arg(size.height());
    };
    openWith(arguments(threeOnFront()));
    selectLayer(2);
    auto *bold = part<QPushButton>(QStringLiteral("cover-text-bold"));
    auto *italic = part<QPushButton>(QStringLiteral("cover-text-italic"));
    ASSERT_TRUE(bold && italic);
    // Checked chips may be drawn in other colours, so the measurement would say nothing about the
    // unchecked state if the layer began in bold or italic.
    ASSERT_FALSE(bold->isChecked() || italic->isChecked()) << "the unchecked chips are the ones measured";
    // The rail scrolled to what is measured, as the author scrolls.
    const auto scrollTo = [](QWidget *shown) {
        // Climbs from the widget to the nearest scroll area around it, so the same helper serves a
        // chip in the inspector and a button in the gallery.
        QScrollArea *rail = nullptr;
        for (QWidget *up = shown->parentWidget(); up && !rail; up = up->parentWidget())
            rail = qobject_cast<QScrollArea *>(up);
        ASSERT_NE(rail, nullptr);
        QApplication::processEvents();   // a part just shown is placed first
        rail->ensureWidgetVisible(shown);
        QApplication::processEvents();
        // The whole widget must lie in the visible part, since one that is partly cut off could
        // not be measured properly.
        EXPECT_TRUE(rail->viewport()->rect().contains(QRect(shown->mapTo(rail->viewport(), QPoint(0, 0)), shown->size())))
            << shown->objectName().toStdString() << " is not in sight";
    };
    scrollTo(italic);
    EXPECT_EQ(unreadableTexts(*part(QStringLiteral("cover-element-inspector")), {bold->objectName(), italic->objectName()}), QStringList());
    shot(shotName("cover-inspector"));

    press(part(QStringLiteral("cover-open-templates-button")));
    ASSERT_TRUE(composer()->galleryOpen());
    auto *gallery = composer()->findChild<CoverTemplateGallery *>();
    ASSERT_NE(gallery, nullptr);
    QWidget *cancel = part(QStringLiteral("cover-cancel-template-button"));
    // The gallery's buttons may come into view only after further events, and scrolling to a part
    // that is not yet shown would miss its place.
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return cancel->isVisible(); }));
    scrollTo(cancel);   // the gallery's buttons close its list
    EXPECT_EQ(unreadableTexts(*gallery, {QStringLiteral("cover-cancel-template-button"), QStringLiteral("cover-apply-template-button")}),
              QStringList());
    shot(shotName("cover-gallery"));
}

// Every palette is combined with both sizes, so a new built-in palette is covered without a change
// here.
INSTANTIATE_TEST_SUITE_P(BuiltIns, CoverComposerContrast,
                         ::testing::Combine(::testing::ValuesIn(builtInPaletteIdList()), ::testing::Values(QSize(1280, 800), QSize(800, 600))),
                         [](const auto &info) {
                             const QSize size = std::get<1>(info.param);
                             // The underscore separates the palette's id from the size. The id
                             // becomes part of the test's name as it stands, so it may hold only
                             // letters, digits and underscores.
                             return std::get<0>(info.param) + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height());
                         });

} // namespace
} // namespace brevadine::app
