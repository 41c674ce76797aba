// tests/comic_studio/comic_publication_settings_test.cpp: the comic studio's publication
// settings from its toolbar, against the local server: checked on Apply, stored by the next
// autosave, written into the EPUB, and cleared again.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/export/export_services.h"
#include "comic_books/comic_book_export_adapter.h"
#include "export/fixed_layout/comic_book_epub_generator.h"
#include "tests/export/zip_reading.h"
#include "tests/support/file_checks.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>

namespace brevadine::app::testing {
namespace {

// Returns the first entry whose name ends in .opf. If there is none, it records a non-fatal
// failure and returns a null string, so the caller's searches for text in the package fail too
// instead of stopping the run.
QString comicSettingsPackage(const QByteArray &epub)
{
    for (const exporter::testing_zip::ReadEntry &entry : exporter::testing_zip::readZip(epub))
        if (entry.name.endsWith(u".opf"_s))
            return QString::fromUtf8(entry.content);
    ADD_FAILURE() << "no package document";
    return {};
}

class ComicPublicationSettings : public ComicStudioFixture
{
protected:
    // Opens the dialog from the keyboard: Space presses the button only once it has the focus. The
    // dialog comes up asynchronously, hence the wait before its title is read.
    void openSettings()
    {
        auto *entryButton = named<QPushButton>("publicationSettingsButton");
        ASSERT_NE(entryButton, nullptr);
        EXPECT_TRUE(entryButton->isEnabled());
        entryButton->setFocus();
        QTest::keyClick(entryButton, Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->windowTitle(), u"Publication settings"_s);
    }
    // Reads the comic through the author's client rather than from the studio's state, so what it
    // returns is what the server stored.
    std::optional<ComicBookDocument> serverComic() { return finish(author->client->comicBook.getDocument(comicId)); }
};

TEST_F(ComicPublicationSettings, AreCheckedStoredByTheAutosaveAndWrittenIntoTheEpub)
{
    open();
    // The new spread is saved before the dialog opens, so the later isDirty() checks answer for
    // the settings alone.
    state().addSpread();
    saved();
    openSettings();
    screenshot(u"comic_publication_settings_dialog"_s);
    typeInto(field("publication-creator"), u"Rin Okada"_s);
    // A language subtag needs at least two letters, so "e" is refused.
    typeInto(field("publication-language"), u"e"_s);
    // Weighted 10 down to 2, the first nine digits sum to 199, which is 1 modulo 11. The check
    // digit must therefore be 10, written X, and the final 1 is refused.
    typeInto(field("publication-isbn"), u"0-8044-2957-1"_s);
    pressEnter(field("publication-isbn"));
    // Both faults are reported from one attempt, in the order of the fields.
    EXPECT_EQ(messages(), (QStringList{u"Enter a valid BCP 47 language tag."_s, u"Enter a valid ISBN-10 or ISBN-13."_s}));
    EXPECT_FALSE(state().isDirty()) << "a refused form changes nothing";
    screenshot(u"comic_publication_settings_refused"_s);

    typeInto(field("publication-language"), u"ja"_s);
    // A lowercase x is accepted as the check digit; the stored form has no hyphens and a capital
    // X.
    typeInto(field("publication-isbn"), u"0-8044-2957-x"_s);
    typeInto(field("publication-publisher"), u"Tide Books"_s);
    // The spaces around the date must not prevent it being read, and 2024 is a leap year, so 29
    // February exists. It is stored as midnight UTC.
    typeInto(field("publication-date"), u" 2024-02-29 "_s);
    click(button(u"Apply"_s));
    // Waiting for the dirty state first proves that Apply reached the document before the autosave
    // is awaited.
    ASSERT_TRUE(spinUntil([&] { return state().isDirty(); }));
    EXPECT_EQ(dialog(), nullptr);
    saved();
    EXPECT_FALSE(state().autosave().hasConflict());

    const std::optional<ComicBookDocument> stored = serverComic();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->creator, u"Rin Okada"_s);
    EXPECT_EQ(stored->language, u"ja"_s);
    EXPECT_EQ(stored->publisher, u"Tide Books"_s);
    EXPECT_EQ(stored->isbn, u"080442957X"_s);
    ASSERT_TRUE(stored->publicationDate);
    EXPECT_EQ(stored->publicationDate->toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0), QTimeZone::utc()));

    const RecordList<ComicBookSpread> spreads = serverSpreads();
    // The export is built from the server's document and spreads, so the EPUB checks cover the
    // stored values and not the form's.
    const exporter::ComicBookExportDocument exported =
        comic_books::buildComicBookExportDocument({}, {}, *stored, std::vector<ComicBookSpread>(spreads.begin(), spreads.end()));
    const std::shared_ptr<PdfFonts> fonts = container->read(pdfFontsProvider);
    const QByteArray epub = finish(exporter::ComicBookEpubGenerator::generate(exported, *fonts->loader));
    const QString package = comicSettingsPackage(epub);
    EXPECT_TRUE(package.contains(u"urn:isbn:080442957X"_s)) << package.toStdString();
    EXPECT_TRUE(package.contains(u">ja</dc:language>"_s));
    EXPECT_TRUE(package.contains(u">Rin Okada</dc:creator>"_s));
    EXPECT_TRUE(package.contains(u">Tide Books</dc:publisher>"_s));
    EXPECT_TRUE(package.contains(u"<dc:date>2024-02-29"_s));
    QTemporaryDir folder;
    const QString path = folder.filePath(u"tide-line.epub"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(epub);
    // Closing flushes the buffered bytes, so the check by path reads the complete book.
    file.close();
    EXPECT_EQ(file_checks::bookFileComplaints(u"epub"_s, path), QString());

    // Reopened, the dialog shows what is stored; clearing the publisher clears it on the server.
    reopen();
    openSettings();
    // The field shows the normalised ISBN, not the hyphenated text that was typed.
    EXPECT_EQ(field("publication-isbn")->text(), u"080442957X"_s);
    EXPECT_EQ(field("publication-date")->text(), u"2024-02-29"_s);
    typeInto(field("publication-publisher"), u""_s);
    QTest::keyClick(field("publication-publisher"), Qt::Key_Backspace);
    pressEnter(field("publication-publisher"));
    ASSERT_TRUE(spinUntil([&] { return state().isDirty(); }));
    saved();
    // A cleared field is stored as no value at all, while the creator beside it is kept.
    EXPECT_EQ(serverComic()->publisher, std::nullopt);
    EXPECT_EQ(serverComic()->creator, u"Rin Okada"_s);

    // Cancel leaves everything as it was.
    openSettings();
    typeInto(field("publication-creator"), u"Someone Else"_s);
    click(button(u"Cancel"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    QApplication::processEvents();   // the command's answer comes through the event loop
    // Nothing signals that a change did not happen, so this check means something only after the
    // dialog's answer has been processed.
    EXPECT_FALSE(state().isDirty());
    EXPECT_EQ(state().document().creator, u"Rin Okada"_s);
}

} // namespace
} // namespace brevadine::app::testing
