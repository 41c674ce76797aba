// tests/comic_studio/comic_art_panel_test.cpp: the comic studio's "Art" panel against the local
// server: no generation buttons, a picked file uploaded and placed as artwork on the current
// page, its alt text, and an asset shown twice deleted with its artwork removed, replaced, or
// put back when the server refuses the delete.
#include "tests/comic_studio/comic_studio_fixture.h"
#include "tests/support/file_dialog_keys.h"

#include "app/illustrations/illustration_asset_browser.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "comic_books/comic_book_editing.h"

#include <QBuffer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

// Drives the art panel through its widgets and then compares what the studio holds with what the
// server holds. The ComicArtPanel helpers put assets on the server and artwork on the pages, find
// an asset's tile, and count its artwork. Uploads, dialogs and deletes finish later than the click
// that starts them, so the tests wait with spinUntil for a visible result before they check.
// Server counts are read after saved(), or once the delete itself has shown on the server.
QByteArray comicArtPng(QColor colour)
{
    // One opaque colour throughout, so a single pixel read back from a tile is enough to recognise
    // the picture.
    QImage image(80, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Shared by the plain tests here and, through ComicArtDelete, by the parameterised ones.
class ComicArtPanel : public ComicStudioFixture
{
protected:
    // Opens the panel on each call, so callers needn't open it first; tileOf relies on this as
    // well.
    IllustrationAssetBrowser *art()
    {
        openPanel(u"art"_s);
        return entry->loaded()->artBrowser();
    }
    // Uploads through the action instead of the file dialog and places nothing, so a test decides
    // for itself where the asset is shown.
    IllustrationAsset uploadArt(const QString &name, QColor colour)
    {
        return finish(ComicBookActions::uploadIllustration(*container, comicArtPng(colour), name, serverTree()->id));
    }
    // Null until the panel shows a tile for the asset. It is looked up anew at each use, so no
    // test holds on to a tile across a change of the list.
    IllustrationTile *tileOf(const IllustrationAsset &asset)
    {
        for (IllustrationTile *tile : art()->tiles())
            if (tile->asset().id == asset.id)
                return tile;
        return nullptr;
    }
    // Counts in the studio's own state, which may be ahead of the server until saved() has run.
    int artworkOf(const IllustrationAsset &asset) { return comic_books::ComicBookEditing::countAssetReferences(state().spreads(), asset.id); }
    // Asks the server for the project's assets each time, so it can be polled to see a delete take
    // effect.
    bool assetOnServer(const IllustrationAsset &asset)
    {
        const RecordList<IllustrationAsset> all = finish(author->client->pictureBook.getAssetsForProject(serverTree()->id));
        return std::ranges::any_of(all, [&](const IllustrationAsset &each) { return each.id == asset.id; });
    }
    // Two pages, the asset's artwork on each.
    void placeTwice(const IllustrationAsset &asset)
    {
        // The insert goes to the current page, so each one follows the addSpread that makes its
        // page.
        state().addSpread();
        state().insertElement(ComicElementType::artwork, asset);
        state().addSpread();
        state().insertElement(ComicElementType::artwork, asset);
        saved();
    }
};

TEST_F(ComicArtPanel, AnUploadedPictureIsPlacedAsArtworkAndGetsItsAltText)
{
    open();
    IllustrationAssetBrowser *browser = art();
    EXPECT_EQ(browser->headerButton(u"Generate with AI"_s), nullptr);
    EXPECT_EQ(browser->headerButton(u"Illustrate this page"_s), nullptr);
    EXPECT_EQ(browser->headerButton(u"Generate all pages"_s), nullptr);
    EXPECT_TRUE(browser->emptyState()->isVisible());
    // The upload below places its picture on the current page, so the comic needs one first.
    state().addSpread();
    saved();

    QTemporaryDir folder;
    const QString path = folder.filePath(u"harbour.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(comicArtPng(QColor(0x2E, 0x6F, 0x8E)));
    // Closed before the dialog opens, so that the whole picture is on disk when it is read for the
    // upload.
    file.close();
    QToolButton *upload = browser->uploadButton();
    upload->setFocus();
    // Space presses a focused tool button, so this covers the way in by keyboard.
    QTest::keyClick(upload, Qt::Key_Space);
    QFileDialog *picker = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        picker = window.findChild<QFileDialog *>();
        return picker && picker->isVisible();
    }));
    // Set before typing, since just the bare file name is entered.
    picker->setDirectory(folder.path());
    // The name belongs to the line edit inside Qt's own file dialog; a native system dialog has no
    // such child.
    auto *name = picker->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, u"harbour.png"_s);
    ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name));
    ASSERT_TRUE(spinUntil([&] { return browser->tiles().size() == 1; }));
    const IllustrationAsset harbour = browser->tiles().front()->asset();
    EXPECT_EQ(artworkOf(harbour), 1) << "placed on the current page";
    EXPECT_EQ(state().selectedElement()->type, u"artwork"_s);
    EXPECT_FALSE(state().isUploading());
    saved();
    EXPECT_EQ(comic_books::ComicBookEditing::countAssetReferences(serverSpreads(), harbour.id), 1);
    // The tile can appear before its picture has loaded, so wait until the uploaded colour is
    // really drawn.
    ASSERT_TRUE(spinUntil([&] { return browser->tiles().front()->grab().toImage().pixelColor(40, 40) == QColor(0x2E, 0x6F, 0x8E); }));
    picture(u"comic_art_panel_with_upload"_s);

    QTest::mouseClick(browser->tiles().front()->altTextButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    auto *field = dialog()->findChild<QPlainTextEdit *>(u"altTextField"_s);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"Boats in the harbour at dusk"_s);
    click(button(u"Save alt text"_s));
    // The new alt text is saved in the background, so the server is asked repeatedly until it
    // returns the text.
    ASSERT_TRUE(spinUntil([&] {
        const RecordList<IllustrationAsset> all = finish(author->client->pictureBook.getAssetsForProject(serverTree()->id));
        return !all.empty() && all.front().altText == u"Boats in the harbour at dusk"_s;
    }));

    // A tap on the tile places the asset once more.
    QTest::mouseClick(browser->tiles().front(), Qt::LeftButton, {}, QPoint(30, 30));
    // The count was 1 after the upload, so 2 also shows that the alt text button did not place the
    // picture.
    EXPECT_EQ(artworkOf(harbour), 2);
}

// The two ways out of the "in use" dialog; the name ends up in the test's name.
struct ComicArtDeleteCase { const char *name; bool replace; };

// ComicArtPanel is a plain fixture, so the parameter is mixed in here and its helpers stay usable
// with TEST_F.
class ComicArtDelete : public ComicArtPanel, public ::testing::WithParamInterface<ComicArtDeleteCase> {};

TEST_P(ComicArtDelete, AnAssetShownTwiceGoesOnlyOnceItsArtworkIsSaved)
{
    open();
    const IllustrationAsset gull = uploadArt(u"gull.png"_s, QColor(0xDD, 0xDD, 0xDD));
    const IllustrationAsset boat = uploadArt(u"boat.png"_s, QColor(0x88, 0x44, 0x22));
    placeTwice(gull);
    // uploadArt doesn't go through the panel's button, so the tile may turn up a little later.
    ASSERT_TRUE(spinUntil([&] { return tileOf(gull) != nullptr; }));
    QTest::mouseClick(tileOf(gull)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(u"illustrationDialogMessage"_s)->text(), u"This illustration appears 2 times in this comic."_s);
    screenshot(u"comic_art_in_use_dialog"_s);
    if (GetParam().replace) {
        click(button(u"Replace with another illustration"_s));
        QListWidget *list = nullptr;
        // The list sits in a second dialog. dialog() may be null between the two, hence the test
        // before the search.
        ASSERT_TRUE(spinUntil([&] { return dialog() && (list = dialog()->findChild<QListWidget *>(u"replacementList"_s)); }));
        // Two assets exist, but the one being deleted is not offered as its own replacement, which
        // leaves the boat.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), u"boat.png"_s);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        click(button(u"Remove from comic and delete"_s));
    }
    // The asset's disappearance from the server is the last step to wait for; by then the artwork
    // must already have been changed and saved.
    ASSERT_TRUE(spinUntil([&] { return !assetOnServer(gull); }));
    EXPECT_EQ(artworkOf(gull), 0);
    // Replacing turns both gull artworks into boats, 2 in all; removing leaves 0, as the boat was
    // never placed. The next line expects the same of the saved comic.
    EXPECT_EQ(artworkOf(boat), GetParam().replace ? 2 : 0);
    EXPECT_EQ(comic_books::ComicBookEditing::countAssetReferences(serverSpreads(), boat.id), GetParam().replace ? 2 : 0);
    EXPECT_FALSE(state().message().has_value());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ComicArtDelete,
                         ::testing::Values(ComicArtDeleteCase{"remove", false}, ComicArtDeleteCase{"replace", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ComicArtPanel, ADeleteTheServerRefusesLeavesTheComicAsItWas)
{
    // Another comic of the project shows the asset too.
    open();
    const IllustrationAsset gull = uploadArt(u"gull.png"_s, QColor(0xDD, 0xDD, 0xDD));
    placeTwice(gull);
    // Copied, because the next open() changes comicId.
    const Uuid firstComic = comicId;
    open();   // a second comic, now the one in the studio
    // Both comics now show the gull. Removing it from the open one still leaves the first comic
    // using it, which is why the server refuses.
    placeTwice(gull);
    ASSERT_NE(comicId, firstComic);
    ASSERT_TRUE(spinUntil([&] { return tileOf(gull) != nullptr; }));
    QTest::mouseClick(tileOf(gull)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_FALSE(button(u"Replace with another illustration"_s)->isEnabled()) << "the only asset of the project";
    click(button(u"Remove from comic and delete"_s));
    // The refusal is reported as a message in the studio, so its arrival marks the end of the
    // attempt.
    ASSERT_TRUE(spinUntil([&] { return state().message().has_value(); }));
    EXPECT_TRUE(state().message()->startsWith(u"The illustration is still used by another book: "_s)) << state().message()->toStdString();
    // Putting the artwork back is an edit too, and must be saved before the server's count can be
    // compared.
    saved();
    EXPECT_TRUE(assetOnServer(gull));
    EXPECT_EQ(artworkOf(gull), 2);
    EXPECT_EQ(comic_books::ComicBookEditing::countAssetReferences(serverSpreads(), gull.id), 2) << "the artwork is back and saved";
    picture(u"comic_art_delete_refused"_s);
}

} // namespace
} // namespace brevadine::app::testing
