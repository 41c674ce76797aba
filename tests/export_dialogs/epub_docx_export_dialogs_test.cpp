// tests/export_dialogs/epub_docx_export_dialogs_test.cpp: the EPUB and DOCX export dialogs from
// opening to the saved file (checked by epubcheck and unzip), the EPUB cover and its fallbacks,
// the DOCX page sizes, and what the two share with the PDF dialog: file names, books without
// drafts, a theme that is no longer offered.
#include "app/export/docx_export_dialog.h"
#include "app/export/epub_export_dialog.h"
#include "app/export/pdf_export_dialog.h"
#include "app/components/cover_image.h"
#include "tests/export_dialogs/export_fixture.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace brevadine::app::testing {
namespace {

// Drives the export dialogs against the fixture's server, image server and save question, then
// looks at the notice, the fired messages and the file on disk. A test first changes the book or
// the server's answers, then opens the dialog, picks fields, sets the save path and runs the
// export. The EPUB cover cases and the tests shared by three dialogs are parameterised on top of
// this fixture. External tools are optional: without them the checks that need them are left out.
class EpubDocxTest : public ExportFixture
{
protected:
    template<typename D>
    void openDialog()
    {
        outcome = open(D::show(*container, &window));
        waitUntilReady();
    }
    // The entry names of a ZIP, from unzip; none when unzip is not installed.
    std::optional<QStringList> zipEntries(const QString &path)
    {
        // No value means that the tool is missing, which a caller can tell apart from an archive
        // without entries.
        if (!hasTool(u"unzip"_s))
            return std::nullopt;
        QProcess process;
        // With -Z1 unzip prints one name per line and nothing else, so splitting at line ends is
        // enough; the empty part after the last line is dropped.
        process.start(QStandardPaths::findExecutable(u"unzip"_s), {u"-Z1"_s, path});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Does not look for unzip itself, so call it only once zipEntries has given a value. With -p
    // the entry's bare bytes go to the output, which allows an exact comparison.
    QByteArray zipEntry(const QString &path, const QString &entry)
    {
        QProcess process;
        process.start(QStandardPaths::findExecutable(u"unzip"_s), {u"-p"_s, path, entry});
        process.waitForFinished();
        return process.readAllStandardOutput();
    }
    std::shared_ptr<Outcome<void>> outcome;
};

TEST_F(EpubDocxTest, EpubFormHasNoPageSizeAndShowsThePageNumberNote)
{
    openDialog<EpubExportDialog>();
    EXPECT_EQ(dialog()->windowTitle(), u"Export to EPUB");
    EXPECT_EQ(exportDialog()->primaryButton()->text(), u"Export EPUB");
    // No child of that name means that the field is not in the form at all, which is stricter than
    // being hidden.
    EXPECT_EQ(dialog()->findChild<QComboBox *>(QStringLiteral("pageSizeField")), nullptr);
    EXPECT_EQ(dialog()->findChild<QComboBox *>(QStringLiteral("trimSizeField")), nullptr);
    QWidget *note = dialog()->findChild<QWidget *>(QStringLiteral("pageNumberNote"));
    ASSERT_NE(note, nullptr);
    // Asks whether the note would show whenever the dialog does, so the answer does not depend on
    // the dialog's own state on screen.
    EXPECT_TRUE(note->isVisibleTo(dialog()));
    screenshot(QStringLiteral("epub_export_dialog"));
}

TEST_F(EpubDocxTest, EpubWithoutAFrontCoverGetsTheDefaultCoverAndPassesEpubcheck)
{
    openDialog<EpubExportDialog>();
    chooseByKeys(box("targetField"), u"Self-Publishing"_s);
    const QString path = savePath(QStringLiteral("one.epub"));
    runExport();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().title, u"Save EPUB");
    EXPECT_EQ(questions.front().suggestedName, u"One.epub");
    EXPECT_EQ(notice(), u"Exported \"One.epub\" successfully.");   // no cover notice either
    EXPECT_TRUE(fired.contains(u"Exported \"One\" ("_s + serverDraft().name + u") as EPUB"_s));
    // The book has no cover address, so the default must be used without asking the image server.
    EXPECT_EQ(images.requests(), 0);
    if (const std::optional<QStringList> entries = zipEntries(path)) {
        EXPECT_TRUE(entries->contains(u"mimetype"_s));
        const QStringList covers = entries->filter(u"cover"_s);
        // Has to stop the test when no cover is found, because the next line takes the first
        // match.
        ASSERT_FALSE(covers.filter(u".png"_s).isEmpty());
        EXPECT_EQ(zipEntry(path, covers.filter(u".png"_s).front()), finish(defaultCoverBytes()));
    }
    // A result without value means that the tool is not installed, an empty text that the book
    // passed, and other text is the complaint. The skip stands last, so the checks above have run
    // by then.
    if (const auto failure = toolFails(u"epubcheck"_s, {path}))
        EXPECT_TRUE(failure->isEmpty()) << failure->toStdString();
    else
        GTEST_SKIP() << "epubcheck is not installed: the EPUB was written but not checked";
}

// What the EPUB cover becomes for each answer of the image server.
struct CoverCase
{
    const char *name;
    QString path;
    // What the image server sends back for the path: status, content type and body, and for the
    // stalled case a last flag.
    ImageAnswer answer;
    QString coverNotice;   // empty: none
    // Picks the cover among the entries. Where the default stands in this is ".png", whatever the
    // address ended in.
    QString coverEntryEnding;
};
class EpubCover : public EpubDocxTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(EpubCover, IsTheDownloadOrTheDefaultWithANotice)
{
    // The answer must be in place before the dialog opens and the book points at the address.
    images.route(GetParam().path, GetParam().answer);
    const QString url = images.url(GetParam().path);
    updateBook([url](protocol::Book &changed) { changed.frontCoverPath = url; });
    openDialog<EpubExportDialog>();
    const QString path = savePath(QStringLiteral("cover.epub"));
    runExport();
    EXPECT_EQ(questions.size(), 1u);   // the EPUB is written whatever the cover did
    ASSERT_FALSE(readFile(path).isEmpty());
    EXPECT_EQ(fired.filter(u"as EPUB"_s).size(), 1);
    if (const std::optional<QStringList> entries = zipEntries(path)) {
        const QStringList covers = entries->filter(u"cover"_s).filter(GetParam().coverEntryEnding);
        ASSERT_FALSE(covers.isEmpty()) << entries->join(u' ').toStdString();
        // A case without a notice expects the downloaded bytes unchanged in the book; any other
        // expects the default cover's bytes.
        const QByteArray expected = GetParam().coverNotice.isEmpty() ? GetParam().answer.body : finish(defaultCoverBytes());
        EXPECT_EQ(zipEntry(path, covers.front()), expected);
    }
}

TEST_P(EpubCover, SaysSoWhenTheDefaultStandsIn)
{
    images.route(GetParam().path, GetParam().answer);
    const QString url = images.url(GetParam().path);
    updateBook([url](protocol::Book &changed) { changed.frontCoverPath = url; });
    openDialog<EpubExportDialog>();
    answer.reset();   // stop at the save question: the cover notice is the one shown
    runExport();
    // The case holds just the reason, which is set into the full sentence here. "HTTP 404" gives
    // "Cover image could not be downloaded (HTTP 404)" and the rest; a good download must leave no
    // notice.
    const QString expected = GetParam().coverNotice.isEmpty()
        ? QString()
        : u"Cover image could not be downloaded ("_s + GetParam().coverNotice + u") \u2014 using the default cover."_s;
    EXPECT_EQ(notice(), expected);
}

// The first three answers are usable, and one without a content type is stored as .jpg. The others
// fail in different ways: an error status, a body of 5 MB against the limit of 4 MB, and a server
// that does not finish within 1.5 seconds.
INSTANTIATE_TEST_SUITE_P(
    Answers, EpubCover,
    ::testing::Values(CoverCase{"png", u"/cover.png"_s, ImageAnswer{200, "image/png", ImageServer::png()}, {}, u".png"_s},
                      CoverCase{"jpeg_type", u"/cover.jpg"_s, ImageAnswer{200, "image/jpeg", "\xFF\xD8\xFF jpeg bytes"}, {}, u".jpg"_s},
                      CoverCase{"no_type_is_jpeg", u"/cover"_s, ImageAnswer{200, {}, "\xFF\xD8\xFF plain"}, {}, u".jpg"_s},
                      CoverCase{"not_found", u"/gone.png"_s, ImageAnswer{404, "text/plain", "missing"}, u"HTTP 404"_s, u".png"_s},
                      CoverCase{"too_large", u"/huge.png"_s, ImageAnswer{200, "image/png", QByteArray(5 * 1024 * 1024, 'x')},
                                u"the image is larger than 4 MB"_s, u".png"_s},
                      CoverCase{"stalled", u"/slow.png"_s, ImageAnswer{200, "image/png", {}, true}, u"no answer within 1.5 seconds"_s, u".png"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EpubDocxTest, DocxOffersTwoPageSizesAndWritesAWordDocument)
{
    openDialog<DocxExportDialog>();
    EXPECT_EQ(dialog()->windowTitle(), u"Export to DOCX");
    // The whole list is compared, so another size or another order fails. US Letter is the one
    // chosen at the start, and the switch to A4 below is what the written width proves.
    EXPECT_EQ(itemsOf(box("pageSizeField")), (QStringList{u"US Letter"_s, u"A4"_s}));
    EXPECT_EQ(box("pageSizeField")->currentText(), u"US Letter");
    chooseByKeys(box("pageSizeField"), u"A4"_s);
    screenshot(QStringLiteral("docx_export_dialog"));
    const QString path = savePath(QStringLiteral("one.docx"));
    runExport();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().title, u"Save DOCX");
    EXPECT_EQ(questions.front().suggestedName, u"One.docx");
    EXPECT_EQ(notice(), u"Exported \"One.docx\" successfully.");
    EXPECT_TRUE(fired.contains(u"Exported \"One\" ("_s + serverDraft().name + u") as DOCX"_s));
    const std::optional<QStringList> entries = zipEntries(path);
    // Must come before the entries are used, since there is no list to look into without unzip.
    if (!entries)
        GTEST_SKIP() << "unzip is not installed: the DOCX was written but not opened";
    EXPECT_TRUE(entries->contains(u"[Content_Types].xml"_s));
    EXPECT_TRUE(entries->contains(u"word/document.xml"_s));
    const QByteArray document = zipEntry(path, u"word/document.xml"_s);
    EXPECT_TRUE(document.contains("The river ran high and brown."));
    // 210 mm / 25.4 * 1440 is 11905.5, rounded to 11906. US Letter would give 8.5 * 1440 = 12240,
    // so this shows that the choice made in the form reached the file.
    EXPECT_TRUE(document.contains("w:w=\"11906\""));   // A4 wide, in twentieths of a point
}

// ---- what the three dialogs share

template<typename D>
QCoro::Task<> showDialog(ProviderContainer &container, QWidget *parent)
{
    // Gives the three dialogs' show functions one signature, so that a table entry can hold any of
    // them.
    return D::show(container, parent);
}
// One row for each dialog: how to open it, and the extension its suggested file name must end in.
struct DialogKind
{
    const char *name;
    std::function<QCoro::Task<>(ProviderContainer &, QWidget *)> show;
    QString extension;
};
class EveryExportDialog : public EpubDocxTest, public ::testing::WithParamInterface<DialogKind> {};

TEST_P(EveryExportDialog, ATitleOfForbiddenCharactersOnlySuggestsTheFallbackName)
{
    // Nothing of this title can stay in a file name, so the suggestion falls back to "book" with
    // the dialog's extension, such as "book.pdf".
    updateBook([](protocol::Book &changed) { changed.title = QStringLiteral("?*<>|\t"); });
    outcome = open(GetParam().show(*container, &window));
    waitUntilReady();
    // Without an answer the export ends at the save question, which is all this test needs to see
    // the suggested name.
    answer.reset();
    runExport();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.front().suggestedName, u"book."_s + GetParam().extension);
}

TEST_P(EveryExportDialog, ABookWithoutDraftsCannotBeExported)
{
    // The initial draft has to be skipped explicitly, or the new book would have something to
    // export.
    finish(author->client->projects.createBook(
        NewBookRequest{.project = *serverTree(), .title = QStringLiteral("Empty"), .skipInitialDraft = true}));
    // The book was made on the server directly, so the initial load is run again and awaited
    // before the dialog opens; otherwise the dialog could miss it.
    container->invalidate(initialLoadProvider);
    finish(futureOf(*container, initialLoadProvider));
    outcome = open(GetParam().show(*container, &window));
    waitUntilReady();
    chooseByKeys(box("bookField"), u"Empty"_s);
    // The label does not have to be there as soon as the book is chosen, so the test waits for it
    // before it reads the draft field.
    ASSERT_TRUE(spinUntil([&] { return dialog()->findChild<QLabel *>(QStringLiteral("noMatterPages")) != nullptr; }));
    EXPECT_EQ(box("draftField")->count(), 0);
    EXPECT_EQ(box("draftField")->placeholderText(), u"Select a draft");
    EXPECT_FALSE(exportDialog()->selectedDraft());
    EXPECT_FALSE(exportDialog()->primaryButton()->isEnabled());
    // A key press on the disabled button must start nothing. Pending events are run first, so that
    // a late start would be seen.
    QTest::keyClick(exportDialog()->primaryButton(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(exportDialog()->isExporting());
}

TEST_P(EveryExportDialog, AThemeNoLongerOfferedShowsTheFirstChoiceAndKeepsItsKey)
{
    protocol::BookFormat saved;
    saved.name = QStringLiteral("Noir");
    // The saved format is put in place before the dialog opens, and the book refers to it by id;
    // that id as text is the theme key checked below.
    bookFormatsProvider.notifier(*container).setState({saved});
    const protocol::Uuid formatId = saved.id;
    updateBook([formatId](protocol::Book &changed) { changed.formatId = formatId; });
    outcome = open(GetParam().show(*container, &window));
    waitUntilReady();
    ASSERT_EQ(exportDialog()->themeKey(), formatId.toString());
    EXPECT_EQ(box("themeField")->currentText(), u"Noir (saved)");

    bookFormatsProvider.notifier(*container).setState({});   // deleted elsewhere while the dialog is open
    settle();
    // The field and the key part ways here: the list shows its first choice because the saved
    // theme is gone, while the key still names the deleted format.
    EXPECT_EQ(box("themeField")->currentIndex(), 0);
    EXPECT_EQ(exportDialog()->themeKey(), formatId.toString());
    answer.reset();
    runExport();   // the stale key resolves to the classic theme and the export goes on
    EXPECT_EQ(questions.size(), 1u);
}

// Each label's text as the label's font lays it out, fallback fonts included: a character no
// installed font has comes out as glyph 0, the empty box.
QStringList textsDrawnAsBoxes(const QWidget &root)
{
    QStringList boxed;
    for (QLabel *label : root.findChildren<QLabel *>()) {
        // Hidden and empty labels draw nothing. Rich text is left out because its tags would be
        // laid out here as if they were words.
        if (!label->isVisibleTo(&root) || label->text().isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        // Polishing applies the style to the label, so the font read on the next line is the one
        // it is drawn with.
        label->ensurePolished();
        QTextLayout layout(label->text(), label->font());
        layout.beginLayout();
        // The empty body is intended: each call adds a line until the text is used up, and the
        // glyph runs exist only for text that has been laid out in lines.
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        // Text that needs a fallback font is split into several runs, so all of them are searched.
        // A label is listed once for each run with a box in it.
        for (const QGlyphRun &run : layout.glyphRuns())
            if (run.glyphIndexes().contains(0u))
                boxed << label->text();
    }
    return boxed;
}

TEST_P(EveryExportDialog, EveryTextOfTheFormHasItsGlyphs)
{
    outcome = open(GetParam().show(*container, &window));
    waitUntilReady();
    // Comparing with an empty list instead of checking for emptiness makes a failure print the
    // texts concerned.
    EXPECT_EQ(textsDrawnAsBoxes(*dialog()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EveryExportDialog,
                         ::testing::Values(DialogKind{"pdf", showDialog<PdfExportDialog>, u"pdf"_s},
                                           DialogKind{"epub", showDialog<EpubExportDialog>, u"epub"_s},
                                           DialogKind{"docx", showDialog<DocxExportDialog>, u"docx"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EpubDocxTest, AProjectWithoutBooksOffersNoExport)
{
    const protocol::Project empty = finish(author->client->projects.createProject(
        NewProjectRequest{.authorProfile = author->profile, .name = QStringLiteral("Blank")}));
    // The empty project has to become the author's current one before the reload, because the
    // dialog works on what the initial load brings.
    finish(author->client->projects.setAuthorCurrentProject(author->profile, empty.id));
    container->invalidate(initialLoadProvider);
    finish(futureOf(*container, initialLoadProvider));
    outcome = open(DocxExportDialog::show(*container, &window));
    // Stops here if no dialog opened, since the lines below go through this pointer. A project
    // without books still gets a dialog, with its fields and its button disabled.
    ASSERT_NE(exportDialog(), nullptr);
    settle();
    EXPECT_FALSE(box("bookField")->isEnabled());
    EXPECT_EQ(box("bookField")->placeholderText(), u"No books in this project");
    EXPECT_FALSE(box("draftField")->isEnabled());
    EXPECT_EQ(box("draftField")->placeholderText(), u"Select a book first");
    EXPECT_FALSE(exportDialog()->primaryButton()->isEnabled());
    // With no book chosen there is no message about pages either; a chosen book without drafts
    // does show that label.
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("noMatterPages")), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
