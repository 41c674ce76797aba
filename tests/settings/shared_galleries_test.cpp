// tests/settings/shared_galleries_test.cpp: the shared galleries against the local server: a
// scheme one author made public found by a second author, who saves a copy that joins her
// palette picker; a shared format copied from the gallery the book-format dialog opens; searches
// trimmed, answered out of order (the latest wins) or failing; a record without an owner; and one
// copy for a button pressed twice.
#include "app/dialogs/book_format_dialog.h"
#include "app/settings/shared_formats_gallery.h"
#include "app/settings/shared_schemes_gallery.h"
#include "app/state/book_formats.h"
#include "app/theme/custom_color_schemes.h"
#include "app/theme/palette_json.h"
#include "export/format/book_font.h"
#include "server/formats/book_formats.h"
#include "tests/settings/settings_fixture.h"

#include <QCoroTimer>
#include <QLineEdit>

namespace brevadine::app::testing {
namespace {

using namespace std::chrono_literals;
using Schemes = RecordList<CustomColorScheme>;

// One search whose answer the test holds back. The test and the coroutine in heldAnswer share it:
// the test sets answer or refused to end the wait, and the coroutine reports back through
// delivered.
struct HeldSchemes
{
    std::optional<QString> query;
    // Empty means that the search is still waiting; a list without entries is an answer in its own
    // right.
    std::optional<Schemes> answer;
    // Ends the wait with an exception, and takes precedence if an answer is set too.
    bool refused = false;
    bool delivered = false;   // the gallery has had the answer
};

class SharedGalleries : public SettingsFixture
{
protected:
    SharedGalleries()
    {
        // The pen name is what the tiles show after "by". Waiting for the call here means it is
        // stored before a test shares anything.
        finish(author->client->author.updateProfile(author->profile.id, QStringLiteral("Ada Quill"), std::nullopt, std::nullopt,
                                                    std::nullopt, true));
    }
    // Saved through the author's own client and awaited, so the scheme is on the server when this
    // returns. The colours are those of a built-in palette; only the name and the public flag
    // matter to the tests.
    CustomColorScheme shareScheme(const QString &name, bool isPublic = true)
    {
        BrevadinePalette palette = BrevadinePalette::byId(QStringLiteral("plumDusk"));
        return finish(author->client->colorScheme.saveScheme(
            author->profile.id, customFromPalette(palette, author->profile.id, std::nullopt, isPublic, name)));
    }
    // Keeps the order of the tiles, so a test can compare the sequence as well as the contents.
    static QStringList tileNames(GalleryFrame *frame)
    {
        QStringList names;
        for (QWidget *tile : frame->tiles())
            names << tile->property("recordName").toString();
        return names;
    }
    // Gives the first tile of that name, or null if there is none.
    static QWidget *tileNamed(GalleryFrame *frame, const QString &name)
    {
        for (QWidget *tile : frame->tiles())
            if (tile->property("recordName").toString() == name)
                return tile;
        return nullptr;
    }
    static DialogButton *copyButton(QWidget *tile) { return tile->findChild<DialogButton *>(QStringLiteral("saveCopy")); }
    static QString byText(QWidget *tile) { return tile->findChild<QLabel *>(QStringLiteral("tileBy"))->text(); }

    // The shared pointer is taken by value so that the coroutine owns a share of the state across
    // its waits; a reference could outlive what it refers to.
    static QCoro::Task<Schemes> heldAnswer(std::shared_ptr<HeldSchemes> held)
    {
        // Sleeping between looks gives control back to the event loop, so the gallery and the test
        // go on while the answer is held.
        while (!held->answer && !held->refused)
            co_await QCoro::sleepFor(2ms);
        // The exception travels through the task to whoever awaits it, which makes the search fail
        // as a refused call would.
        if (held->refused)
            throw std::runtime_error("the gallery is resting");
        const Schemes copy = *held->answer;
        held->delivered = true;   // the awaiting gallery resumes as this returns
        co_return copy;
    }
};

TEST_F(SharedGalleries, ASecondAuthorFindsAPublicSchemeAndHerCopyJoinsHerPalettePicker)
{
    shareScheme(QStringLiteral("Harbour Night"));
    // Not public, so it must be missing from what the second author sees.
    shareScheme(QStringLiteral("Private Dusk"), false);
    shareScheme(QStringLiteral("Harvest Gold"));

    // Bea, on a device of her own, signed in and on her settings page.
    std::unique_ptr<server::testing::SignedInAuthor> bea = registerAuthor(QStringLiteral("bea@example.org"));
    // A container of her own keeps her client, session and preferences apart from the first
    // author's; only the cache store is the fixture's.
    ProviderContainer desk;
    desk.overrideWithValue(cacheStoreProvider, store);
    desk.overrideWithValue(clientProvider, bea->client.get());
    desk.overrideWithValue(sessionManagerProvider, bea->sessions.get());
    desk.overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(deviceFolder.filePath(QStringLiteral("bea.ini"))));
    installAuthorProfileLoad(desk);
    // Her profile is awaited before the page is built, so her copy has an author to be saved
    // under.
    ASSERT_TRUE(finish(futureOf(desk, authorProfileProvider)));
    QWidget beaWindow;
    beaWindow.resize(1200, 780);
    auto *beaSection = new SettingsSection(desk, &beaWindow);
    beaSection->resize(beaWindow.size());
    beaWindow.show();

    press(beaSection->findChild<QPushButton *>(QStringLiteral("browseSharedSchemes")));
    SharedSchemesGallery *gallery = nullptr;
    // The pointer is looked up again on each pass, since the gallery may not exist yet, and it
    // counts as ready only when its first search has been answered.
    ASSERT_TRUE(spinUntil([&] {
        gallery = beaWindow.findChild<SharedSchemesGallery *>();
        return gallery && !gallery->frame()->isPending();
    }));
    // Every public scheme before anything is typed, the most copied first and otherwise as stored.
    EXPECT_EQ(tileNames(gallery->frame()).size(), 2);
    // Looked for by name and not by position, as neither scheme has been copied yet.
    EXPECT_TRUE(tileNames(gallery->frame()).contains(QStringLiteral("Harbour Night")));
    EXPECT_FALSE(tileNames(gallery->frame()).contains(QStringLiteral("Private Dusk")));
    EXPECT_EQ(byText(tileNamed(gallery->frame(), QStringLiteral("Harbour Night"))), QStringLiteral("by Ada Quill"));

    // A word with spaces around it is sent without them; Enter searches.
    QLineEdit *field = gallery->frame()->searchField();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("  harb  "));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !gallery->frame()->isPending(); }));
    // "harb" is found in "Harbour Night" whatever the case, while "Harvest Gold" shares only "har"
    // and drops out.
    EXPECT_EQ(tileNames(gallery->frame()), QStringList{QStringLiteral("Harbour Night")});
    {
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        QApplication::processEvents();
        // The gallery is a window of its own and is missing from a grab of the page's window, so
        // it is painted on top at its place on the screen. The painter has to end before the
        // picture is saved.
        QPixmap picture = beaWindow.grab();
        QPainter painter(&picture);
        painter.drawPixmap(beaWindow.mapFromGlobal(gallery->pos()), gallery->grab());
        painter.end();
        EXPECT_TRUE(picture.save(folder.filePath(QStringLiteral("gallery-01-shared-schemes.png"))));
    }

    // Pressed twice quickly: one copy.
    DialogButton *copy = copyButton(tileNamed(gallery->frame(), QStringLiteral("Harbour Night")));
    press(copy);
    EXPECT_TRUE(copy->isLoading());
    // Comes while the first copy is still loading, and must not start another.
    press(copy);
    ASSERT_TRUE(spinUntil([&] { return SnackBar::current(&beaWindow) && !copy->isLoading(); }));
    EXPECT_EQ(SnackBar::current(&beaWindow)->text(), QStringLiteral("Saved \"Harbour Night\" to your schemes."));
    // Counted in the server's records, where a second copy would show even if the page did not
    // list it.
    const std::vector<CustomColorScheme> hers = server->records().ofOwner<CustomColorScheme>(bea->profile.id);
    ASSERT_EQ(hers.size(), 1u);
    // The copy starts out private although the scheme it was made from is public.
    EXPECT_FALSE(hers.front().isPublic);

    // Spaces only: everything again.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("   "));
    // By the button this time, where the earlier search used Enter; both have to trim the text.
    press(gallery->frame()->searchButton());
    ASSERT_TRUE(spinUntil([&] { return !gallery->frame()->isPending(); }));
    EXPECT_EQ(tileNames(gallery->frame()).size(), 2);
    QTest::keyClick(gallery, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return beaWindow.findChild<SharedSchemesGallery *>() == nullptr; }));

    // The copy is in her palette picker.
    QStringList cards;
    // Built-in palettes have cards in the same picker, so only the custom ones are gathered. The
    // page has stayed open since before the copy was made.
    for (PaletteCard *each : beaSection->findChildren<PaletteCard *>())
        if (each->isCustom())
            cards << each->palette().name;
    EXPECT_EQ(cards, QStringList{QStringLiteral("Harbour Night")});
    // Deleted while the container it was built on still exists. A deleted child also leaves its
    // parent, so the window does not delete it again.
    delete beaSection;
}

TEST_F(SharedGalleries, TheLatestSearchWinsAndAFailureIsShownInPlaceOfTheResults)
{
    std::vector<std::shared_ptr<HeldSchemes>> held;
    // Takes the place of the call to the server: each search adds one entry, so held[0] is the
    // oldest request and the test chooses when each is answered.
    auto *gallery = new SharedSchemesGallery(*container, &window, [&held](std::optional<QString> query) {
        auto each = std::make_shared<HeldSchemes>();
        each->query = std::move(query);
        held.push_back(each);
        return heldAnswer(each);
    });
    const DialogOutcome outcome = open(gallery->run());
    typeInto(gallery->frame()->searchField(), QStringLiteral("first"));
    pressEnter(gallery->frame()->searchField());
    typeInto(gallery->frame()->searchField(), QStringLiteral("second"));
    pressEnter(gallery->frame()->searchField());
    // One entry for each Enter; the second search went out while the first was still unanswered.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0]->query, std::optional(QStringLiteral("first")));

    // The owner is a random id that belongs to no author, so there is no pen name to show and the
    // tile falls back to "by Anonymous".
    CustomColorScheme anonymous = customFromPalette(BrevadinePalette::classic(), Uuid::random(), std::nullopt, true, QStringLiteral("Second"));
    held[1]->answer = Schemes{anonymous};
    // The answer to the latest search ends the waiting, although the first search is still open.
    ASSERT_TRUE(spinUntil([&] { return !gallery->frame()->isPending(); }));
    held[0]->answer = Schemes{customFromPalette(BrevadinePalette::classic(), Uuid::random(), std::nullopt, true, QStringLiteral("First"))};
    ASSERT_TRUE(spinUntil([&] { return held[0]->delivered; }));   // the older answer arrives, late
    // delivered is set just before the task returns, so the gallery needs a turn of the event loop
    // to receive the late answer. Only then does finding "Second" alone prove that it was dropped.
    QApplication::processEvents();
    EXPECT_EQ(tileNames(gallery->frame()), QStringList{QStringLiteral("Second")});
    EXPECT_EQ(byText(gallery->frame()->tiles().front()), QStringLiteral("by Anonymous"));

    pressEnter(gallery->frame()->searchField());
    ASSERT_EQ(held.size(), 3u);
    // Nothing was typed since, so this is the same word searched again, and this time it fails.
    held[2]->refused = true;
    ASSERT_TRUE(spinUntil([&] { return !gallery->frame()->message().isEmpty(); }));
    EXPECT_TRUE(gallery->frame()->message().startsWith(QStringLiteral("Failed to load: "))) << gallery->frame()->message().toStdString();

    pressEnter(gallery->frame()->searchField());
    // Enter calls the search function at once, so the fourth entry already exists. An empty result
    // has its own message, which replaces that of the failure.
    held[3]->answer = Schemes{};
    ASSERT_TRUE(spinUntil([&] { return gallery->frame()->message() == QStringLiteral("No shared schemes found."); }));
    click(button(QStringLiteral("Done")));
    resultOf(outcome);
}

TEST_F(SharedGalleries, TheFormatsGalleryFromTheBookFormatDialogSavesACopyIntoTheAuthorsFormats)
{
    std::unique_ptr<server::testing::SignedInAuthor> cole = registerAuthor(QStringLiteral("cole@example.org"));
    finish(cole->client->author.updateProfile(cole->profile.id, QStringLiteral("Cole Press"), std::nullopt, std::nullopt, std::nullopt, true));
    // Written straight into the server's records, which allows a font key that no font has. The
    // summary must then name the default font, the one byKey gives for no key at all.
    const BookFormat shared{.authorId = cole->profile.id, .name = QStringLiteral("Gilded Classic"), .isPublic = true,
                            .bodyFontKey = QStringLiteral("no-such-font"), .dropCapEnabled = true, .trimSize = QStringLiteral("6x9"),
                            .mirrorMargins = true};
    server->records().put(shared, server::formatPlace(shared));
    const BookFormat plain{.authorId = cole->profile.id, .name = QStringLiteral("Plain Draft"), .isPublic = true, .trimSize = QStringLiteral("5x8")};
    server->records().put(plain, server::formatPlace(plain));

    const auto outcome = open(BookFormatDialog::show(*container, &window, serverTree()->books->front()));
    click(button(QStringLiteral("Browse shared…")));
    SharedFormatsGallery *gallery = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        gallery = shown<SharedFormatsGallery>();
        return gallery && !gallery->frame()->isPending();
    }));
    EXPECT_EQ(tileNames(gallery->frame()), (QStringList{QStringLiteral("Gilded Classic"), QStringLiteral("Plain Draft")}));
    QWidget *gilded = tileNamed(gallery->frame(), QStringLiteral("Gilded Classic"));
    // Taken from the font library, so the test holds whichever font is the default.
    const QString defaultFont = exporter::FontLibrary::byKey(std::nullopt).label;
    EXPECT_EQ(gilded->findChild<QLabel *>(QStringLiteral("tileSummary"))->text(),
              defaultFont + QStringLiteral(" · 6x9 · drop cap · gutter margins"));
    // Options that are off leave nothing behind: this format shows just its font and size, where
    // the other adds "drop cap" and "gutter margins".
    EXPECT_EQ(tileNamed(gallery->frame(), QStringLiteral("Plain Draft"))->findChild<QLabel *>(QStringLiteral("tileSummary"))->text(),
              defaultFont + QStringLiteral(" · 5x8"));
    EXPECT_EQ(byText(gilded), QStringLiteral("by Cole Press"));
    ASSERT_TRUE(spinUntil([&] { return copyButton(gilded)->isVisible(); }));
    // Carries out any layout still pending, so that the picture shows the tiles in their final
    // places.
    gallery->layout()->activate();
    shootDialogs({shown<BookFormatDialog>(), gallery}, QStringLiteral("gallery-02-shared-formats"));

    press(copyButton(gilded));
    ASSERT_TRUE(spinUntil([&] { return notice() == QStringLiteral("Saved \"Gilded Classic\" to your formats."); }));
    // The author's own list has to take in the copy as well, not just the server; it is awaited
    // because it may follow the notice.
    ASSERT_TRUE(spinUntil([&] { return bookFormatsProvider.notifier(*container).state().size() == 1; }));
    EXPECT_EQ(bookFormatsProvider.notifier(*container).state().front().name, QStringLiteral("Gilded Classic"));
    EXPECT_EQ(server->records().ofOwner<BookFormat>(author->profile.id).size(), 1u);
    // Closed from the top down: the gallery first, then the dialog that opened it, whose result is
    // awaited so that nothing is still running when the test ends.
    QTest::keyClick(gallery, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return shown<SharedFormatsGallery>() == nullptr; }));
    QTest::keyClick(shown<BookFormatDialog>(), Qt::Key_Escape);
    resultOf(outcome);
}

} // namespace
} // namespace brevadine::app::testing
