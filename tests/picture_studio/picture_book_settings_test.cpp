// tests/picture_studio/picture_book_settings_test.cpp: the picture-book studio's book-level
// commands driven from its toolbar against the local server: the book settings in inches stored
// as points, the publication settings checked, saved with the layout and written into the EPUB,
// the cover proof, and the accessibility audit.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/export/export_services.h"
#include "app/fixed_layout/publication_metadata_dialog.h"
#include "app/picture_studio/accessibility_audit_dialog.h"
#include "app/picture_studio/picture_book_settings_dialog.h"
#include "app/prose_covers/cover_picture_fetch.h"
#include "export/fixed_layout/picture_book_epub_generator.h"
#include "tests/export/zip_reading.h"
#include "tests/support/file_checks.h"
#include "tests/support/resident_memory.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimeZone>

namespace brevadine::app::testing {
namespace {

// ---- the book settings' rules

struct BookSettingsCase
{
    const char *name;
    PictureBookSettingsText text;
    bool accepted;
};

// Builds the fields as the author would type them, with measures in inches. The title comes last
// here but first in the struct, so that a row can leave out the colour and title when it does not
// vary them.
PictureBookSettingsText bookSettingsText(QString width, QString height, QString bleed, QString margin, QString background = "#FFFFFF",
                                         QString title = "Moon Boat")
{
    return PictureBookSettingsText{title, width, height, bleed, margin, background};
}

class BookSettingsRules : public ::testing::TestWithParam<BookSettingsCase> {};

// Only acceptance is checked here; the converted values have their own test below. The old book is
// 8 inches wide, so the accepted margin of 4.24 also shows that the limit is half of the width
// typed, not half of the old one.
TEST_P(BookSettingsRules, AcceptOnlyMeasuresABookCanHave)
{
    const PictureBookDocument book{.title = "Old", .trimWidthPt = 576, .trimHeightPt = 720};
    EXPECT_EQ(acceptPictureBookSettings(book, GetParam().text).has_value(), GetParam().accepted);
}

// The margin must stay strictly below half the width: for 8.5 inches (612 points) 4.24 gives
// 305.28 and passes, while 4.25 gives exactly 306 and is refused. In `points_overflow` the inches
// are still finite, but 1e307 × 72 is more than a double can hold, so a check made only before the
// conversion would miss it. `nan` compares false with everything, so a rule that only looks for
// values that are too small would accept it.
INSTANTIATE_TEST_SUITE_P(Fields, BookSettingsRules, ::testing::Values(
    BookSettingsCase{"letter_with_bleed", bookSettingsText("8.5", "11", "0.125", "0.5"), true},
    BookSettingsCase{"blanks_around_numbers", bookSettingsText(" 8.5 ", "11\t", " 0 ", "0"), true},
    BookSettingsCase{"margin_just_below_half", bookSettingsText("8.5", "11", "0", "4.24"), true},
    BookSettingsCase{"lower_case_hex", bookSettingsText("8", "8", "0", "0", "#a1b2c3"), true},
    BookSettingsCase{"margin_half_the_width", bookSettingsText("8.5", "11", "0", "4.25"), false},
    BookSettingsCase{"three_digit_colour", bookSettingsText("8.5", "11", "0", "0.5", "#FFF"), false},
    BookSettingsCase{"colour_without_hash", bookSettingsText("8.5", "11", "0", "0.5", "FFFFFF"), false},
    BookSettingsCase{"empty_bleed", bookSettingsText("8.5", "11", "", "0.5"), false},
    BookSettingsCase{"zero_width", bookSettingsText("0", "11", "0", "0"), false},
    BookSettingsCase{"negative_bleed", bookSettingsText("8.5", "11", "-0.1", "0"), false},
    BookSettingsCase{"negative_margin", bookSettingsText("8.5", "11", "0", "-1"), false},
    BookSettingsCase{"blank_title", bookSettingsText("8.5", "11", "0", "0", "#FFFFFF", "   "), false},
    BookSettingsCase{"comma_decimal", bookSettingsText("8,5", "11", "0", "0"), false},
    BookSettingsCase{"thousands_separator", bookSettingsText("1,000", "11", "0", "0"), false},
    BookSettingsCase{"infinite", bookSettingsText("inf", "11", "0", "0"), false},
    BookSettingsCase{"not_a_number", bookSettingsText("nan", "11", "0", "0"), false},
    BookSettingsCase{"points_overflow", bookSettingsText("1e307", "1e307", "0", "0"), false},
    BookSettingsCase{"words", bookSettingsText("eight", "11", "0", "0"), false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BookSettingsValues, StorePointsAndKeepTheStampAndTheRest)
{
    const Timestamp stamp = Timestamp::fromMillisecondsSinceEpoch(1'700'000'000'000);
    const PictureBookDocument book{.title = "Old", .language = "de", .trimWidthPt = 576, .trimHeightPt = 720, .updatedAt = stamp};
    // An inch is 72 points: 8.5 becomes 612, 11 becomes 792, 0.125 becomes 9 and 0.5 becomes 36.
    // The title and the colour carry blanks, which must go, while the colour keeps its lower case.
    const std::optional<PictureBookDocument> changed = acceptPictureBookSettings(book, bookSettingsText("8.5", "11", "0.125", "0.5", " #ffffff ", " Moon Boat "));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->title, "Moon Boat");
    EXPECT_EQ(changed->trimWidthPt, 612);
    EXPECT_EQ(changed->trimHeightPt, 792);
    EXPECT_EQ(changed->bleedPt, 9);
    EXPECT_EQ(changed->safeMarginPt, 36);
    EXPECT_EQ(changed->defaultBackground, "#ffffff");
    EXPECT_EQ(changed->updatedAt, stamp) << "the stamp is the base of the server's check for changes made elsewhere";
    // The dialog has no language field, so the value must come over from the old book.
    EXPECT_EQ(changed->language, "de");
}

TEST(BookSettingsValues, AreShownInInchesWithThreeDecimalsWhateverTheDesktopLanguage)
{
    // A default-constructed `QLocale` is the current default. It is put back before the
    // comparison, so a failure cannot leave German set for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));   // writes 8,500
    const PictureBookSettingsText text = pictureBookSettingsText(PictureBookDocument{
        .title = "T", .trimWidthPt = 612, .trimHeightPt = 792, .bleedPt = 9, .safeMarginPt = 36.5, .defaultBackground = "#FFFFFF"});
    QLocale::setDefault(before);
    // The decimal point matters because the same text is read back on Apply, where a decimal comma
    // is refused. The margin shows the rounding: 36.5 / 72 is 0.50694, shown as 0.507.
    EXPECT_EQ(text, (PictureBookSettingsText{"T", "8.500", "11.000", "0.125", "0.507", "#FFFFFF"}));
}

// ---- the studio

TEST_F(PictureStudio, BookSettingsEditInInchesAndTheNextSaveStoresPointsWithoutAConflict)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Moon Boat"), {spreadOf(0, 2)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("bookSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Picture book settings"));
    EXPECT_EQ(dialog()->focusWidget(), field("bookSettingsTitle"));
    // These are the measures of the book the fixture makes, divided by 72: a width of 576 points
    // reads 8.000 and a margin of 18 points reads 0.250.
    EXPECT_EQ(field("bookSettingsTrimWidth")->text(), QStringLiteral("8.000"));
    EXPECT_EQ(field("bookSettingsTrimHeight")->text(), QStringLiteral("10.000"));
    EXPECT_EQ(field("bookSettingsBleed")->text(), QStringLiteral("0.000"));
    EXPECT_EQ(field("bookSettingsSafeMargin")->text(), QStringLiteral("0.250"));
    EXPECT_EQ(field("bookSettingsBackground")->text(), QStringLiteral("#FFF8EC"));
    screenshot(QStringLiteral("picture_book_settings_dialog"));

    typeInto(field("bookSettingsTitle"), QStringLiteral("Moon Boat, Revised"));
    typeInto(field("bookSettingsTrimWidth"), QStringLiteral("8.5"));
    typeInto(field("bookSettingsTrimHeight"), QStringLiteral("11"));
    typeInto(field("bookSettingsBleed"), QStringLiteral("0.125"));
    // Exactly half of the new width of 8.5. The other fields are valid, so this one alone causes
    // the refusal. Enter in a field applies the form just as the button does.
    typeInto(field("bookSettingsSafeMargin"), QStringLiteral("4.25"));
    typeInto(field("bookSettingsBackground"), QStringLiteral("#FFFFFF"));
    pressEnter(field("bookSettingsBackground"));
    auto *error = dialog()->findChild<QLabel *>(QStringLiteral("bookSettingsError"));
    // The label may exist while hidden, so finding it is not enough; it must also be visible.
    ASSERT_TRUE(error && error->isVisible()) << "half the width is no margin";
    EXPECT_EQ(error->text(), QStringLiteral("Enter valid dimensions, margins, and a six-digit hex color."));
    EXPECT_EQ(s.document().trimWidthPt, 576) << "nothing changes while the dialog refuses";
    screenshot(QStringLiteral("picture_book_settings_refused"));

    // Only the margin is typed again. The stored values below then show that the refusal left the
    // other entries in their fields.
    typeInto(field("bookSettingsSafeMargin"), QStringLiteral("0.5"));
    click(button(QStringLiteral("Apply")));
    // The answer reaches the studio through the event loop. Waiting for the unsaved mark first
    // makes sure there is a change to save before `settled()` waits for it.
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(s.document().title, QStringLiteral("Moon Boat, Revised"));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());
    EXPECT_EQ(s.statusMessage(), std::nullopt);
    // Read back through the author's client, so these checks are on what the server holds and not
    // on the studio's own copy.
    const std::optional<PictureBookDocument> stored = finish(author->client->pictureBook.getDocument(book.id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("Moon Boat, Revised"));
    EXPECT_EQ(stored->trimWidthPt, 612);
    EXPECT_EQ(stored->trimHeightPt, 792);
    EXPECT_EQ(stored->bleedPt, 9);
    EXPECT_EQ(stored->safeMarginPt, 36);
    EXPECT_EQ(stored->defaultBackground, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(loaded().statusLabel()->text(), QStringLiteral("Saved"));

    // Cancel changes nothing; the next settings change saves on the stamp the last save returned.
    press("bookSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("bookSettingsTrimWidth"), QStringLiteral("6"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    QApplication::processEvents();   // the command's answer comes through the event loop
    // Checked only after the events have run; before that, a change wrongly made by Cancel could
    // still be on its way and go unnoticed.
    EXPECT_FALSE(s.isDirty());
    press("bookSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("bookSettingsBleed"), QStringLiteral("0"));
    pressEnter(field("bookSettingsBleed"));
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());
    EXPECT_EQ(finish(author->client->pictureBook.getDocument(book.id))->bleedPt, 0);
}

// Each round makes an unsaved edit, opens a dialog and lets the edit's save finish behind it. The
// book the dialog was opened with then carries an outdated stamp. If Apply sent that stamp back,
// the server would take the author's own save for a change made elsewhere. Both dialogs go through
// the same order of steps.
TEST_F(PictureStudio, ASaveThatLandsWhileASettingsDialogIsOpenDoesNotMakeTheNextOneAConflict)
{
    const PictureBookDocument book = makeBook(QStringLiteral("Moon Boat"), {spreadOf(0, 1)});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("addTextButton");
    ASSERT_TRUE(s.isDirty());
    press("bookSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    ASSERT_TRUE(settled()) << "the text's save lands behind the dialog and brings a new stamp";
    typeInto(field("bookSettingsBleed"), QStringLiteral("0.25"));
    click(button(QStringLiteral("Apply")));
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());

    // The second round repeats this for the publication settings, with a new text so that there is
    // again a save in flight.
    press("addTextButton");
    press("publicationSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    ASSERT_TRUE(settled());
    typeInto(field("publication-publisher"), QStringLiteral("Moon Press"));
    click(button(QStringLiteral("Apply")));
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());
    const std::optional<PictureBookDocument> stored = finish(author->client->pictureBook.getDocument(book.id));
    // 0.25 inch is 18 points. It was stored in the first round, so finding it here also shows that
    // the publication settings did not bring back an older bleed.
    EXPECT_EQ(stored->bleedPt, 18);
    EXPECT_EQ(stored->publisher, QStringLiteral("Moon Press"));
    // One text was added before each dialog, so two mean that neither Apply put back the pages as
    // they were when its dialog opened.
    EXPECT_EQ(serverSpreads(book.id).front().pages->front().elements->size(), 2u) << "both texts stay";
}

// The bytes of the assets a test book shows, fetched as the studio fetches them.
QHash<QString, QByteArray> settingsTestAssetBytes(ProviderContainer &container, const QList<IllustrationAsset> &assets)
{
    // Keyed by the asset's id as text, the key the generator looks pictures up by. An asset whose
    // fetch gives nothing is left out, so the result can hold fewer entries than the list.
    QHash<QString, QByteArray> bytes;
    const CoverImageSources sources = container.read(coverImageSourcesProvider);
    const ImageDownloadLimits limits = container.read(imageDownloadLimitsProvider);
    for (const IllustrationAsset &asset : assets)
        if (const std::optional<QByteArray> body = finish(fetchCoverPicture(asset.storagePath, sources, limits)))
            bytes.insert(asset.id.toString(), *body);
    return bytes;
}

// Returns the text of the first `.opf` entry, the package document of an EPUB. Without one it
// records a failure that does not stop the test and returns an empty text, so the caller's
// searches fail as well.
QString settingsTestPackage(const QByteArray &epub)
{
    for (const exporter::testing_zip::ReadEntry &entry : exporter::testing_zip::readZip(epub))
        if (entry.name.endsWith(QStringLiteral(".opf")))
            return QString::fromUtf8(entry.content);
    ADD_FAILURE() << "no package document";
    return {};
}

// Follows the values all the way: refused in the dialog, corrected, saved with the layout, read
// back from the server, written into an EPUB from that stored record, and at last partly cleared
// again. Each stage uses what the one before it left, so their order matters.
TEST_F(PictureStudio, PublicationSettingsAreCheckedSavedWithTheLayoutAndWrittenIntoTheEpub)
{
    IllustrationAsset moon = uploadPicture(QStringLiteral("moon-cover.png"), QColor(0x2E, 0x4A, 0x9E));
    // The call returns the changed record, and `moon` must take it: the EPUB is later made from
    // this variable, which would otherwise still lack the description.
    moon = finish(PictureBookActions::updateAssetAltText(*container, moon, QStringLiteral("A paper boat under a full moon")));
    const IllustrationAsset sketch = uploadPicture(QStringLiteral("sketch.png"), QColor(0xC8, 0xC8, 0xC8));
    // The value of `delta` is itself JSON kept as a string. Its quotes are therefore escaped once
    // and its line break twice, so that reading the outer object leaves valid JSON with `\n`
    // inside.
    const PictureBookDocument book = makeBook(
        QStringLiteral("Moon Boat"),
        {spreadOf(0, 1, {stored("text", 0, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.2})"),
                                QStringLiteral(R"({"delta":"[{\"insert\":\"The boat sailed.\\n\"}]"})"))})});
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("publicationSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Publication settings"));
    EXPECT_EQ(field("publication-language")->text(), QStringLiteral("en"));
    auto *cover = dialog()->findChild<QComboBox *>(QStringLiteral("publication-cover"));
    ASSERT_NE(cover, nullptr);
    // The entry for no cover and the two uploaded pictures.
    EXPECT_EQ(cover->count(), 3);
    EXPECT_EQ(cover->itemText(0), QStringLiteral("No digital cover"));
    EXPECT_EQ(dialog()->findChild<CoverProof *>(), nullptr);
    screenshot(QStringLiteral("publication_settings_dialog"));

    // Wrong values are told under their fields only when the author applies.
    typeInto(field("publication-creator"), QStringLiteral("  Ada Vale "));
    // A language tag is joined with hyphens, so the underscore makes this one invalid.
    typeInto(field("publication-language"), QStringLiteral("en_US"));
    // Only the last digit is wrong. With weights 1 and 3 in turn, the first twelve digits add up
    // to 93, so the check digit must be 7 to reach 100; 8 gives 101.
    typeInto(field("publication-isbn"), QStringLiteral("978-0-306-40615-8"));
    // The form is right but the day does not exist, since 2023 is no leap year. This has a
    // different message from a date written in the wrong form, which is tried next.
    typeInto(field("publication-date"), QStringLiteral("2023-02-29"));
    EXPECT_TRUE(messages().isEmpty());
    pressEnter(field("publication-date"));
    // The list is compared whole, so it also fixes the order of the messages: language, ISBN,
    // date.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Enter a valid BCP 47 language tag."), QStringLiteral("Enter a valid ISBN-10 or ISBN-13."),
                                       QStringLiteral("Enter a real calendar date.")}));
    ASSERT_NE(dialog(), nullptr);
    // This value is wrong too, yet its field shows no message while it is typed. Editing only
    // takes the old message away; Apply is what checks again.
    typeInto(field("publication-date"), QStringLiteral("3/11/2025"));
    EXPECT_EQ(messages().size(), 2) << "the edited field's message goes; the others stay until Apply";
    click(button(QStringLiteral("Apply")));
    EXPECT_TRUE(messages().contains(QStringLiteral("Use YYYY-MM-DD.")));
    screenshot(QStringLiteral("publication_settings_refused"));

    typeInto(field("publication-language"), QStringLiteral(" fr-CA "));
    typeInto(field("publication-publisher"), QStringLiteral("Moon Press"));
    typeInto(field("publication-isbn"), QStringLiteral("978-0-306-40615-7"));
    typeInto(field("publication-date"), QStringLiteral("2025-11-03"));
    cover->setFocus();
    QTest::keyClick(cover, Qt::Key_Down);   // the first asset, as the keyboard picks it
    // Index 0 is the entry for no cover. The picture at index 1 must be `moon`, since its
    // description, its colour and its id are expected below.
    ASSERT_EQ(cover->currentIndex(), 1);
    // The card did not exist before a cover was picked, so it can only be looked up now.
    auto *proof = dialog()->findChild<CoverProof *>();
    ASSERT_NE(proof, nullptr);
    EXPECT_EQ(proof->status()->text(), QStringLiteral("Alt text ready"));
    EXPECT_EQ(proof->findChild<QLabel *>(QStringLiteral("coverProofSize"))->text(), QStringLiteral("120 × 90 px"));
    // The width alone does not prove that the picture has arrived, so the wait also looks at a
    // pixel. Fitted whole into 54 pixels of width, a 120 × 90 picture would be only about 40 high.
    // Its colour at row 60 shows that it fills the upright thumbnail and is cropped.
    ASSERT_TRUE(spinUntil([&] { return proof->thumbnail()->pixmap().width() == 54 && proof->thumbnail()->pixmap().toImage().pixelColor(40, 60) ==
                                                                                   QColor(0x2E, 0x4A, 0x9E); }))
        << "the thumbnail comes from the asset's address";
    dialog()->findChild<QScrollArea *>()->ensureWidgetVisible(proof);
    screenshot(QStringLiteral("publication_settings_cover_proof"));
    pressEnter(field("publication-isbn"));
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(s.hasConflict());

    const std::optional<PictureBookDocument> stored = finish(author->client->pictureBook.getDocument(book.id));
    ASSERT_TRUE(stored);
    // The blanks typed around the name are gone, as are those around the language tag; the ISBN is
    // stored without its hyphens.
    EXPECT_EQ(stored->creator, QStringLiteral("Ada Vale"));
    EXPECT_EQ(stored->language, QStringLiteral("fr-CA"));
    EXPECT_EQ(stored->publisher, QStringLiteral("Moon Press"));
    EXPECT_EQ(stored->isbn, QStringLiteral("9780306406157"));
    ASSERT_TRUE(stored->publicationDate);
    // A day without a time is stored as midnight UTC, so the time zone of the desktop must not
    // move it to the day before or after.
    EXPECT_EQ(stored->publicationDate->toDateTime(), QDateTime(QDate(2025, 11, 3), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(stored->coverAssetId, moon.id);

    // What the server holds goes into the EPUB as the writers make it.
    const QList<IllustrationAsset> assets{moon, sketch};
    QHash<QString, IllustrationAsset> byId;
    for (const IllustrationAsset &asset : assets)
        byId.insert(asset.id.toString(), asset);
    // Pages and book are both taken from the server, so a value lost in saving would be missing
    // from the EPUB too.
    const RecordList<PictureBookSpread> spreads = serverSpreads(book.id);
    const std::shared_ptr<PdfFonts> fonts = container->read(pdfFontsProvider);
    exporter::PictureBookEpubGenerator generator(*fonts->loader);
    const QByteArray epub = finish(generator.generate(settingsTestAssetBytes(*container, assets), byId, *stored,
                                                      QList<PictureBookSpread>(spreads.begin(), spreads.end())));
    const QString package = settingsTestPackage(epub);
    EXPECT_TRUE(package.contains(QStringLiteral("urn:isbn:9780306406157"))) << package.toStdString();
    // The searches begin at the closing bracket of the opening tag, so attributes on the element
    // do not matter.
    EXPECT_TRUE(package.contains(QStringLiteral(">fr-CA</dc:language>")));
    EXPECT_TRUE(package.contains(QStringLiteral(">Ada Vale</dc:creator>")));
    EXPECT_TRUE(package.contains(QStringLiteral(">Moon Press</dc:publisher>")));
    // The element is left open in the search, since a time may follow the day.
    EXPECT_TRUE(package.contains(QStringLiteral("<dc:date>2025-11-03")));
    // EPUB 3 marks the cover picture in the manifest with this property.
    EXPECT_TRUE(package.contains(QStringLiteral("cover-image")));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moon-boat.epub"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(epub);
    // Closed before the check, so that the bytes still buffered are on disk when the file is read.
    file.close();
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("epub"), path), QString());

    // Clearing the publisher and the cover removes them from the stored book.
    press("publicationSettingsButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(field("publication-isbn")->text(), QStringLiteral("9780306406157"));
    EXPECT_EQ(field("publication-date")->text(), QStringLiteral("2025-11-03"));
    // Blanks count as no publisher: the stored field must end up without a value, not with an
    // empty text.
    typeInto(field("publication-publisher"), QStringLiteral("   "));
    // Looked up again because the earlier pointer belongs to the first dialog, which has closed.
    cover = dialog()->findChild<QComboBox *>(QStringLiteral("publication-cover"));
    cover->setFocus();
    // One step up from the stored cover at index 1 reaches the entry for no cover.
    QTest::keyClick(cover, Qt::Key_Up);
    EXPECT_EQ(dialog()->findChild<CoverProof *>(), nullptr) << "no digital cover, no proof card";
    click(button(QStringLiteral("Apply")));
    ASSERT_TRUE(spinUntil([&] { return s.isDirty(); }));
    ASSERT_TRUE(settled());
    const std::optional<PictureBookDocument> cleared = finish(author->client->pictureBook.getDocument(book.id));
    EXPECT_EQ(cleared->publisher, std::nullopt);
    EXPECT_EQ(cleared->coverAssetId, std::nullopt);
    // A field that was not touched must survive the clearing of the others.
    EXPECT_EQ(cleared->isbn, QStringLiteral("9780306406157"));
}

TEST_F(PictureStudio, TheCoverProofOfAThinStripShowsItsMiddleWithinTheMemoryOfTheThumbnail)
{
    // One pixel high, its thirds red, green and blue: covering the thumbnail with the whole strip
    // would scale it 74 times.
    QImage strip(8000, 1, QImage::Format_RGB32);
    // Integer division puts the borders at 2666 and 5333, so green runs from 2666 to 5332 and
    // holds the middle, 4000.
    for (int x = 0; x < strip.width(); ++x)
        strip.setPixelColor(x, 0, x < 8000 / 3 ? Qt::red : x < 2 * 8000 / 3 ? Qt::green : Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    const IllustrationAsset asset = finish(PictureBookActions::uploadIllustration(*container, bytes, QStringLiteral("strip.png"), projectId));

    // The peak is restarted only after the strip has been made and uploaded, so that their memory
    // is not counted. A reading of zero would make the difference below meaningless, hence the
    // assertion.
    resident_memory::restartPeak();
    const qint64 before = resident_memory::peakKb();
    ASSERT_GT(before, 0) << "no resident high-water mark to read";
    const FixedLayoutPublicationMetadata initial{.language = QStringLiteral("en"), .coverAssetId = asset.id};
    auto outcome = open(FixedLayoutPublicationMetadataDialog::show(*container, &window, initial, QList<IllustrationAsset>{asset}));
    ASSERT_NE(dialog(), nullptr);
    auto *proof = dialog()->findChild<CoverProof *>();
    ASSERT_NE(proof, nullptr);
    ASSERT_TRUE(spinUntil([&] { return proof->thumbnail()->pixmap().width() == 54; }));
    // Scaled 74 times, the whole strip would be 592,000 × 74 pixels, about 171,000 kB at four
    // bytes each. That is well over the 65,536 kB allowed, so the limit tells cropping before
    // scaling from scaling the whole.
    EXPECT_LT(resident_memory::peakKb() - before, 64 * 1024) << "kB more at the peak";
    const QImage shown = proof->thumbnail()->pixmap().toImage();
    // The points lie in the centre and towards two opposite corners. If the whole strip were
    // squeezed into 54 pixels, x = 10 would show column 1481, which is red, and x = 44 column
    // 6518, which is blue. Green at all three means that only the middle was taken.
    for (const QPoint at : {QPoint(27, 37), QPoint(10, 10), QPoint(44, 64)})
        EXPECT_EQ(shown.pixelColor(at), QColor(Qt::green)) << at.x() << "," << at.y();
    dialog()->findChild<QScrollArea *>()->ensureWidgetVisible(proof);
    screenshot(QStringLiteral("publication_settings_cover_strip"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);
}

TEST_F(PictureStudio, TheCoverProofTellsAMissingDescriptionAndAnUnknownCoverShowsNoCard)
{
    IllustrationAsset blank = uploadPicture(QStringLiteral("a-very-long-file-name-for-the-cover-of-the-moon-boat-picture-book-final-v3.png"),
                                            QColor(0x44, 0x88, 0x44));
    blank = finish(PictureBookActions::updateAssetAltText(*container, blank, QStringLiteral("   ")));
    const QList<IllustrationAsset> assets{blank};
    FixedLayoutPublicationMetadata initial{.language = QStringLiteral("en"), .coverAssetId = blank.id};
    auto outcome = open(FixedLayoutPublicationMetadataDialog::show(*container, &window, initial, assets));
    ASSERT_NE(dialog(), nullptr);
    auto *proof = dialog()->findChild<CoverProof *>();
    ASSERT_NE(proof, nullptr);
    EXPECT_EQ(proof->status()->text(), QStringLiteral("Alt text missing")) << "blanks are no description";
    // U+2026 is the ellipsis, the sign that the name was shortened.
    EXPECT_TRUE(proof->findChild<QLabel *>(QStringLiteral("coverProofName"))->text().endsWith(QChar(0x2026)));
    EXPECT_LE(dialog()->findChild<QScrollArea *>()->widget()->width(), dialog()->findChild<QScrollArea *>()->viewport()->width())
        << "a long file name is cut, it does not widen the form";
    dialog()->findChild<QScrollArea *>()->ensureWidgetVisible(proof);
    screenshot(QStringLiteral("publication_settings_cover_missing_alt"));
    click(button(QStringLiteral("Cancel")));
    EXPECT_EQ(resultOf(outcome), std::nullopt);

    // A stored cover the library does not offer: no card, and Apply keeps the stored id.
    const Uuid elsewhere = Uuid::random();
    // A new random id matches no asset in the list. The box can then only show its first entry,
    // the same one it shows when there is no cover.
    initial.coverAssetId = elsewhere;
    auto kept = open(FixedLayoutPublicationMetadataDialog::show(*container, &window, initial, assets));
    EXPECT_EQ(dialog()->findChild<CoverProof *>(), nullptr);
    EXPECT_EQ(dialog()->findChild<QComboBox *>(QStringLiteral("publication-cover"))->currentIndex(), 0);
    click(button(QStringLiteral("Apply")));
    const std::optional<FixedLayoutPublicationMetadata> answer = resultOf(kept);
    ASSERT_TRUE(answer);
    // The box stood at index 0 but was not touched, so Apply must not read that as a choice.
    // Moving to index 0 by hand does clear the cover, as the publication settings test shows.
    EXPECT_EQ(answer->coverAssetId, elsewhere);
    // Fields left empty come back without a value, not as empty texts.
    EXPECT_EQ(answer->creator, std::nullopt);
    EXPECT_EQ(answer->isbn, std::nullopt);
    EXPECT_EQ(answer->publicationDate, std::nullopt);
}

TEST(AccessibilityAuditTexts, CountInTheSingularOnlyForOneAndNameTheCover)
{
    // Both indices count from 0 and the shown numbers from 1, so 1 and 2 read as spread 2 and page
    // 3. The cover's issue carries no indices and is named instead of numbered.
    const exporter::PictureBookPreflightIssue page{.code = "missing_alt_text", .message = "m", .spreadIndex = 1, .pageIndex = 2};
    const exporter::PictureBookPreflightIssue cover{.code = "missing_cover_alt_text", .message = "c"};
    EXPECT_EQ(accessibilityAuditSummary(exporter::PictureBookAccessibilityAuditResult({page})), QStringLiteral("1 description missing."));
    EXPECT_EQ(accessibilityAuditSummary(exporter::PictureBookAccessibilityAuditResult({page, cover})), QStringLiteral("2 descriptions missing."));
    EXPECT_EQ(accessibilityAuditPlace(page), QStringLiteral("Spread 2 · Page 3"));
    EXPECT_EQ(accessibilityAuditPlace(cover), QStringLiteral("Cover"));
}

TEST_F(PictureStudio, TheAuditListsEveryPlacementAndTheCoverStillWithoutADescription)
{
    IllustrationAsset fox = uploadPicture(QStringLiteral("fox.png"), QColor(0xE0, 0x8A, 0x3C));
    // Builds an element that shows the fox at the given order; every placement refers to the same
    // asset.
    const auto placed = [&](qint64 order) {
        return stored("image", order, QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.5})"),
                      QStringLiteral(R"({"assetId":"%1"})").arg(fox.id.toString()));
    };
    PictureBookDocument book = makeBook(QStringLiteral("Fox Night"), {spreadOf(0, 2, {placed(0)}), spreadOf(1, 1, {placed(0)})});
    book.coverAssetId = fox.id;
    // The cover is not part of what `makeBook` was given, so it is saved here together with the
    // unchanged pages, before the studio opens the book.
    book = finish(PictureBookActions::saveLayout(*container, book, serverSpreads(book.id)));
    LoadedPictureBookStudio &s = openStudio(book.id);
    press("accessibilityAuditButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Accessibility audit"));
    // There is a single picture, but it is counted once for each place: two placements and the
    // cover.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("accessibilityAuditSummary"))->text(), QStringLiteral("3 descriptions missing."));
    QStringList places;
    for (QLabel *place : dialog()->findChildren<QLabel *>(QStringLiteral("accessibilityAuditPlace")))
        places << place->text();
    // Pages are numbered through the book, not within a spread: the first spread has two, so the
    // only page of the second is page 3. The cover comes after the pages.
    EXPECT_EQ(places, (QStringList{QStringLiteral("Spread 1 · Page 1"), QStringLiteral("Spread 2 · Page 3"), QStringLiteral("Cover")}));
    EXPECT_FALSE(s.isDirty()) << "the audit changes nothing";
    screenshot(QStringLiteral("picture_book_accessibility_audit"));
    pressEnter(button(QStringLiteral("Done")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));

    // Described, the artwork passes.
    fox = finish(PictureBookActions::updateAssetAltText(*container, fox, QStringLiteral("A fox with a lantern")));
    // The description was changed outside the studio, so the provider's list has to catch up
    // before the audit opens again, or it could still report the old state. The list has no value
    // while it loads, which is why that is checked before its first asset is read.
    ASSERT_TRUE(spinUntil([&] {
        QApplication::processEvents();
        return container->read(pictureBookAssetsProvider(OptionalId(projectId))).valueOrNull() &&
               container->read(pictureBookAssetsProvider(OptionalId(projectId))).valueOrNull()->front().altText.has_value();
    }));
    press("accessibilityAuditButton");
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("accessibilityAuditSummary"))->text(),
              QStringLiteral("All meaningful artwork has alternative text."));
    // The summary alone could be right while old rows remained, so the list of places must be
    // empty too.
    EXPECT_TRUE(dialog()->findChildren<QLabel *>(QStringLiteral("accessibilityAuditPlace")).isEmpty());
    screenshot(QStringLiteral("picture_book_accessibility_audit_clean"));
    click(button(QStringLiteral("Done")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
}

} // namespace
} // namespace brevadine::app::testing
