// tests/picture_studio/picture_illustrations_test.cpp: the "Illustrations" panel of the studio
// against the local server: a picked file uploaded, placed on the selected page and given alt
// text; files refused before they are sent; an asset placed twice deleted with its placements
// removed or replaced; and a delete the server refuses, which leaves the book as it was.
#include "tests/picture_studio/picture_studio_fixture.h"
#include "tests/support/file_dialog_keys.h"
#include "tests/support/widget_fit_check.h"

#include "app/illustrations/illustration_asset_browser.h"
#include "app/illustrations/illustration_file.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace brevadine::app::testing {
namespace {

using picture_books::PictureBookEditing;

// Makes a real, decodable picture in one flat colour, so that a tile can be recognised by a single
// pixel after the trip through the server.
QByteArray pictureIllustrationPng(QColor colour, QSize size = QSize(90, 60))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Computes the CRC-32 that PNG chunks carry, bit by bit. Speed doesn't matter here, as the inputs
// are a few dozen bytes long.
quint32 pictureIllustrationCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and change the upper 24 bits of the sum too.
        crc ^= quint8(byte);
        // `0u - (crc & 1u)` builds a mask without a branch: a low bit of 1 wraps round to all ones
        // and lets the polynomial through, a low bit of 0 gives 0 and leaves a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims the given size, with no picture data behind it.
QByteArray pictureIllustrationHugeHeader(quint32 width, quint32 height)
{
    // Writes the number with its highest byte first, as PNG wants it, whatever the machine's own
    // order. The shifts are 24, 16, 8 and 0, so 30000, which is 0x7530, becomes 00 00 75 30.
    const auto be = [](quint32 value) {
        QByteArray out(4, 0);
        for (int i = 0; i < 4; ++i)
            out[i] = char((value >> (24 - 8 * i)) & 0xFF);
        return out;
    };
    // The length counts the data alone, while the checksum covers the type and the data together.
    // Correct checksums are the point: a damaged header could be refused as no picture before its
    // size is looked at.
    const auto chunk = [&](const QByteArray &type, const QByteArray &data) {
        const QByteArray body = type + data;
        return be(quint32(data.size())) + body + be(pictureIllustrationCrc(body));
    };
    QByteArray header = be(width) + be(height);
    header += QByteArray::fromHex("0806000000");   // 8 bits, RGBA, no interlace
    const QByteArray pixels = qCompress(QByteArray(64, 0)).mid(4);   // a zlib stream: qCompress leads with the length
    // The signature comes first, then the header chunk, the pixels and the end chunk, which has no
    // data. A reader learns the claimed size from the header without decoding a pixel.
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header) + chunk("IDAT", pixels) + chunk("IEND", {});
}

// The payload of an image element as the server stores it. The crop from 0,0 with width and height
// 1 covers the whole picture.
QString pictureIllustrationPayload(const IllustrationAsset &asset)
{
    return QStringLiteral(R"({"assetId":"%1","crop":{"x":0,"y":0,"width":1,"height":1}})").arg(asset.id.toString());
}

// Adds to the studio fixture the two views these tests compare: the library as shown by its tiles,
// and the book and assets as the server holds them.
class PictureIllustrations : public PictureStudio
{
protected:
    IllustrationAssetBrowser *library()
    {
        loaded().rightToolbar()->choose(QStringLiteral("illustrations"));
        QApplication::processEvents();
        return loaded().illustrationBrowser();
    }
    // Opens the library and looks among its present tiles. Tests call this again at each use and
    // don't keep the pointer, since a tile may be replaced when the list changes. Null means that
    // the asset isn't listed.
    IllustrationTile *tileOf(const IllustrationAsset &asset)
    {
        for (IllustrationTile *tile : library()->tiles())
            if (tile->asset().id == asset.id)
                return tile;
        return nullptr;
    }
    // Presses the upload button with the keyboard and picks the file in the file dialog.
    void uploadThroughPicker(const QString &path)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so callers follow it
        // with a wait of their own for the result of the upload.
        QToolButton *upload = library()->uploadButton();
        upload->setFocus();
        QTest::keyClick(upload, Qt::Key_Space);
        QFileDialog *picker = nullptr;
        // The dialog is searched for on each try, because it is created after the key press, and
        // it has to be visible before it can take keys.
        ASSERT_TRUE(spinUntil([&] {
            picker = window.findChild<QFileDialog *>();
            return picker && picker->isVisible();
        }));
        // With the directory set first, the bare file name is enough in the name field.
        picker->setDirectory(QFileInfo(path).absolutePath());
        auto *name = picker->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QFileInfo(path).fileName());
        ASSERT_TRUE(test_support::enterUntilTheFileDialogCloses(name));
    }
    // Lists the asset ids of a book's elements as the server has them, ordered by spread, page and
    // element and joined by commas. An element without an asset appears as "-", so it can't go
    // unnoticed in a comparison.
    QString pageElementsOf(const Uuid &bookId)
    {
        QStringList shown;
        for (const PictureBookSpread &spread : serverSpreads(bookId))
            for (const PictureBookPage &page : *spread.pages)
                for (const PictureBookPageElement &element : page.elements.value_or(Elements()))
                    shown << data(element).assetId.value_or(QStringLiteral("-"));
        return shown.join(u',');
    }
    bool assetOnServer(const IllustrationAsset &asset)
    {
        const RecordList<IllustrationAsset> all = finish(author->client->pictureBook.getAssetsForProject(projectId));
        return std::ranges::any_of(all, [&](const IllustrationAsset &each) { return each.id == asset.id; });
    }
    using Elements = picture_books::Elements;
};

// The empty library in the studio's room on a 1280 by 800 screen, beside the navigation and the
// tree, and in a window of 742 by 568: its caption, its buttons and its first-upload button stand whole in
// the panel, where the caption read "ILLUSTRA" beside four buttons and the button's words ran
// past the panel's edge.
class PictureIllustrationsFit : public PictureIllustrations, public ::testing::WithParamInterface<QSize> {};

TEST_P(PictureIllustrationsFit, TheEmptyLibraryReadsWholeInThePanel)
{
    // Resized before the studio opens, so that the panel is laid out for this size from the start.
    window.resize(GetParam());
    const PictureBookDocument book = makeBook(QStringLiteral("Moth and Moon"), {spreadOf(0, 1)});
    openStudio(book.id);
    IllustrationAssetBrowser *browser = library();
    // The panel slides open, and widths measured during the animation would be too small. The
    // empty state shows that the library has loaded, the second condition that the panel has its
    // final width.
    ASSERT_TRUE(spinUntil([&] { return browser->emptyState()->isVisible() && !loaded().rightToolbar()->panelBox()->isAnimating(); }));
    EXPECT_EQ(labelsCut(*browser), QStringList());
    EXPECT_EQ(widgetsPastSides(*browser), QStringList());
    // sizeHint() is the room a button asks for to show its text; less than that cuts the words.
    // Buttons without text are passed over.
    for (QAbstractButton *button : browser->findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString() << " is cut";
    shot(QStringLiteral("illustrations_library_empty_%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureIllustrationsFit, ::testing::Values(QSize(757, 768), QSize(742, 568)),
                         [](const auto &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

// Follows a file from the picker to the page and on to the server, then gives the same asset its
// alt text.
TEST_F(PictureIllustrations, AnUploadedPictureIsPlacedOnTheSelectedPageAndGetsItsAltTextAsTyped)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Moth Lanterns"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    IllustrationAssetBrowser *browser = library();
    EXPECT_TRUE(browser->emptyState()->isVisible());
    shot(QStringLiteral("illustrations_library_empty"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moth.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pictureIllustrationPng(QColor(0x6A, 0x4C, 0x9C)));
    file.close();
    // The second page is chosen so that an upload that ignored the selection and used the first
    // page would be caught.
    s.selectPageById((*s.spreads()[0].pages)[1].id);
    uploadThroughPicker(path);
    ASSERT_TRUE(spinUntil([&] { return browser->tiles().size() == 1; }));
    EXPECT_FALSE(s.isUploading());
    // A copy of the asset, which stays usable when the tiles are made again.
    const IllustrationAsset moth = browser->tiles().front()->asset();
    EXPECT_EQ(moth.originalFileName, QStringLiteral("moth.png"));
    const PictureBookPage &second = (*s.spreads()[0].pages)[1];
    ASSERT_EQ(second.elements.value_or(Elements()).size(), 1u) << "placed on the page that was selected";
    EXPECT_EQ(data(second.elements->front()).assetId, moth.id.toString());
    EXPECT_EQ(s.selectedElement()->id, second.elements->front().id);
    // The placement begins as a change in the studio. The server's copy of the book is read after
    // settled(), when it can be expected to match.
    ASSERT_TRUE(settled());
    EXPECT_EQ(pageElementsOf(book.id), moth.id.toString());
    // The tile first appears without its picture, which still has to come from the server, so the
    // colour is polled. Pixel 40, 40 lies within the picture's area of the tile.
    ASSERT_TRUE(spinUntil([&] { return !browser->tiles().front()->grab().toImage().isNull() &&
                                       browser->tiles().front()->grab().toImage().pixelColor(40, 40) == QColor(0x6A, 0x4C, 0x9C); }))
        << "the tile shows the picture from the server";
    shot(QStringLiteral("illustrations_library_with_upload"));

    // Alt text: surrounding spaces stay as typed.
    QTest::mouseClick(browser->tiles().front()->altTextButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    auto *field = dialog()->findChild<QPlainTextEdit *>(QStringLiteral("altTextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("  A moth over a lantern "));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("  A moth over a lantern "));
    screenshot(QStringLiteral("illustrations_alt_text_dialog"));
    click(button(QStringLiteral("Save alt text")));
    // Asked of the server itself, as the dialog could show the right text without having stored
    // it. The comparison includes the two spaces in front and the one behind.
    ASSERT_TRUE(spinUntil([&] {
        const RecordList<IllustrationAsset> all = finish(author->client->pictureBook.getAssetsForProject(projectId));
        return !all.empty() && all.front().altText == QStringLiteral("  A moth over a lantern ");
    }));
}

TEST_F(PictureIllustrations, FilesTheServerWouldRefuseAreRefusedBeforeAnythingIsSent)
{
    struct RefusedFile { const char *name; QByteArray bytes; QString says; };
    // Three reasons for a refusal, with different messages. The first is a single byte over the
    // limit and is no picture either, yet the size is what gets reported, so the size is checked
    // first. The last is a tiny file that claims 30000 by 30000 pixels, about 3.6 GB at four bytes
    // a pixel.
    const RefusedFile cases[] = {
        {"over the limit", QByteArray(int(kMaxIllustrationUploadBytes) + 1, 'x'), QStringLiteral("the upload limit is 2.0 MB")},
        {"no picture", QByteArray("this is not a picture at all"), QStringLiteral("not a picture")},
        {"too large to decode", pictureIllustrationHugeHeader(30000, 30000), QStringLiteral("too large to open (30000 × 30000 pixels)")},
    };
    for (const RefusedFile &each : cases) {
        // Just the refusal type is caught. Another exception leaves the block and fails the test,
        // so a crash in the decoder can't pass for a refusal.
        try {
            checkIllustrationBytes(each.bytes);
            ADD_FAILURE() << each.name << " was let through";
        } catch (const IllustrationFileRefused &refused) {
            EXPECT_TRUE(QString::fromStdString(refused.what()).contains(each.says)) << each.name << ": " << refused.what();
        }
    }
    // The counterpart: a check that refused everything would pass the loop above but not this
    // line.
    EXPECT_NO_THROW(checkIllustrationBytes(pictureIllustrationPng(Qt::red)));

    // Through the studio: the status line and the library say why, and nothing reached the server.
    const PictureBookDocument book = makeBook(QStringLiteral("Moth Lanterns"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(int(kMaxIllustrationUploadBytes) + 10, 'x'));
    file.close();
    uploadThroughPicker(path);
    ASSERT_TRUE(spinUntil([&] { return s.statusMessage().has_value(); }));
    EXPECT_TRUE(s.statusMessage()->startsWith(QStringLiteral("Upload failed: "))) << s.statusMessage()->toStdString();
    EXPECT_TRUE(library()->errorLabel()->isVisible());
    // The library and the status line have to give the same words, so the author sees one reason
    // in both places.
    EXPECT_EQ(library()->errorLabel()->text(), *s.statusMessage());
    EXPECT_FALSE(s.isUploading());
    EXPECT_TRUE(finish(author->client->pictureBook.getAssetsForProject(projectId)).empty());
    shot(QStringLiteral("illustrations_upload_refused"));
}

TEST_F(PictureIllustrations, TilesListNewestFirstAndABookWithoutPagesPlacesNothing)
{
    // One real upload supplies a complete record. The entries to be sorted are copies of it with
    // their own id, name and time, and exist in this test alone.
    const IllustrationAsset stored = uploadPicture(QStringLiteral("older.png"), Qt::red);
    const auto at = [&](const char *name, qint64 ms) {
        IllustrationAsset asset = stored;
        asset.id = Uuid::random();
        asset.originalFileName = QString::fromLatin1(name);
        asset.createdAt = Timestamp::fromMillisecondsSinceEpoch(ms);
        return asset;
    };
    QStringList order;
    // Given in the order 2000, 1000, 3000, so neither leaving the list alone nor reversing it
    // would give the expected c, b, a.
    for (const IllustrationAsset &each : IllustrationAssetBrowser::newestFirst({at("b", 2000), at("a", 1000), at("c", 3000)}))
        order << each.originalFileName;
    EXPECT_EQ(order, (QStringList{"c", "b", "a"}));

    // No spreads are passed, so there is no page to select. The uploaded picture is still listed,
    // as the library belongs to the project and not to a book.
    const PictureBookDocument book = makeBook(QStringLiteral("Empty Pond"));
    LoadedPictureBookStudio &s = openStudio(book.id);
    ASSERT_TRUE(spinUntil([&] { return library()->tiles().size() == 1; }));
    QTest::mouseClick(library()->tiles().front(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(notice(), QStringLiteral("Add a spread and choose a page before inserting art."));
    EXPECT_TRUE(s.spreads().empty());
    click(library()->headerButton(QStringLiteral("Generate all pages")));
    EXPECT_EQ(notice(), QStringLiteral("Add pages before batch-generating illustrations."));
    EXPECT_EQ(dialog(), nullptr) << "no batch without pages";
    // Neither refused action may leave a change behind that would be saved later.
    EXPECT_FALSE(s.isDirty());
}

// `replace` chooses the answer given to the dialog: true swaps the placements for another asset,
// false removes them.
struct PictureDeleteCase { const char *name; bool replace; };

class PictureAssetDelete : public PictureIllustrations, public ::testing::WithParamInterface<PictureDeleteCase> {};

// The fox can be deleted once no saved page uses it. Both answers to the dialog share the same
// start and the same undo check and differ in what the pages hold in between.
TEST_P(PictureAssetDelete, AnAssetPlacedTwiceIsDeletedOnlyOnceItsPlacementsAreSaved)
{
    const IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0xE0, 0x8A, 0x3C));
    const IllustrationAsset owl = uploadPicture(QStringLiteral("owl.png"), QColor(0x3C, 0x8A, 0xE0));
    const QString frame = QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.5,"height":0.5})");
    // The fox is on both spreads and the owl beside it on the first, so the message counts 2
    // placements across the book and the owl is there to show that other pictures are left alone.
    const PictureBookDocument book = makeBook(
        QStringLiteral("Night Walk"),
        {spreadOf(0, 1, {stored("image", 0, frame, pictureIllustrationPayload(fox)), stored("image", 1, frame, pictureIllustrationPayload(owl))}),
         spreadOf(1, 1, {stored("image", 0, frame, pictureIllustrationPayload(fox))})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    ASSERT_TRUE(spinUntil([&] { return tileOf(fox) != nullptr; }));
    QTest::mouseClick(tileOf(fox)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("illustrationDialogMessage"))->text(),
              QStringLiteral("2 placements in this book reference fox.png. Replace or remove those placements before deleting it."));
    screenshot(QStringLiteral("illustrations_in_use_dialog"));
    if (GetParam().replace) {
        click(button(QStringLiteral("Replace placements")));
        QListWidget *list = nullptr;
        ASSERT_TRUE(spinUntil([&] { return dialog() && (list = dialog()->findChild<QListWidget *>(QStringLiteral("replacementList"))); }));
        // The project holds two assets, and the one being deleted isn't offered as its own
        // replacement, which leaves the owl.
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("owl.png\n%1 × %2").arg(owl.pixelWidth).arg(owl.pixelHeight));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        click(button(QStringLiteral("Remove placements")));
    }
    // The asset's disappearance is the last step of the operation, so once it is seen, the saved
    // pages can be read without another wait.
    ASSERT_TRUE(spinUntil([&] { return !assetOnServer(fox); })) << "deleted once the layout was saved";
    const QString owlId = owl.id.toString();
    // Replacing turns fox, owl, fox into owl, owl, owl. Removing leaves the one owl that was there
    // before.
    const QString expected = GetParam().replace ? QStringList({owlId, owlId, owlId}).join(u',') : owlId;
    EXPECT_EQ(pageElementsOf(book.id), expected);
    EXPECT_EQ(PictureBookEditing::countAssetReferences(s.spreads(), fox.id.toString()), 0);
    EXPECT_FALSE(s.isDirty());
    s.undo();
    EXPECT_EQ(PictureBookEditing::countAssetReferences(s.spreads(), fox.id.toString()), 2) << "one undo step brings the placements back";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureAssetDelete,
                         ::testing::Values(PictureDeleteCase{"remove", false}, PictureDeleteCase{"replace", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The studio clears the placements first and asks for the deletion afterwards, so a refusal has to
// undo a change that was already made.
TEST_F(PictureIllustrations, ADeleteTheServerRefusesPutsThePlacementsBackAndSaysWhy)
{
    const IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0xE0, 0x8A, 0x3C));
    const QString frame = QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.5,"height":0.5})");
    // The second user of the fox. This book isn't opened in the studio; it exists on the server,
    // which is what makes the deletion fail after the open book has let go of the picture.
    makeBook(QStringLiteral("Other Book"), {spreadOf(0, 1, {stored("image", 0, frame, pictureIllustrationPayload(fox))})});
    const PictureBookDocument book = makeBook(QStringLiteral("Night Walk"), {spreadOf(0, 1, {stored("image", 0, frame, pictureIllustrationPayload(fox))})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    ASSERT_TRUE(spinUntil([&] { return tileOf(fox) != nullptr; }));
    QTest::mouseClick(tileOf(fox)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    // The buttons are collected while the dialog is open. With a single asset in the project,
    // removing is the way offered to free the picture.
    const QList<DialogButton *> offered = dialog()->findChildren<DialogButton *>();
    EXPECT_TRUE(std::ranges::none_of(offered, [](DialogButton *each) { return each->text() == QStringLiteral("Replace placements"); }))
        << "no other asset to replace it with";
    click(button(QStringLiteral("Remove placements")));
    ASSERT_TRUE(spinUntil([&] { return s.statusMessage().has_value(); }));
    EXPECT_TRUE(s.statusMessage()->startsWith(QStringLiteral("Could not delete illustration: "))) << s.statusMessage()->toStdString();
    EXPECT_TRUE(s.statusMessage()->contains(QStringLiteral("Other Book")));
    // The refusal is reported in the status line, while putting the placement back is a change of
    // its own that has to be saved before the server's pages are compared.
    ASSERT_TRUE(settled());
    EXPECT_TRUE(assetOnServer(fox));
    EXPECT_EQ(pageElementsOf(book.id), fox.id.toString()) << "the placement is back and saved";
    // The count covers the open book alone: its one placement is back, and the one in the other
    // book isn't included.
    EXPECT_EQ(PictureBookEditing::countAssetReferences(s.spreads(), fox.id.toString()), 1);
    shot(QStringLiteral("illustrations_delete_refused"));
}

} // namespace
} // namespace brevadine::app::testing
