// tests/import_dialogs/scrivener_import_dialog_test.cpp: a Scrivener project picked, previewed and
// imported as a new book with its front matter and a research board, on the local server.
#include "app/events/import_export_events.h"
#include "app/import/scrivener_import_dialog.h"
#include "tests/import_dialogs/import_fixture.h"

#include <QCheckBox>

namespace brevadine::app::testing {
namespace {

// Takes small Scrivener projects, built by the tests, through the import dialog from the pick over
// reading and preview to the stored book, and checks both the dialog and the server. The answer to
// a pick is put in answers->files or answers->folder first, then a key press on the button asks
// for it. openAndPick stops at the preview, and importAndWait goes on from there until the import
// has ended either way. Reading and storing are asynchronous, so the tests wait on the phase, the
// progress line or the notice before they look at results.
class ScrivenerImport : public ImportFixture
{
protected:
    // The project behind most tests: two chapters with three scenes, three front matter pages and
    // two research documents. The id given to binderItem ties a document to its folder under
    // Files/Data. f2, f3 and r2 have no content file, which covers documents that are a title and
    // nothing more.
    QString novelZip()
    {
        const QByteArray binder =
            binderItem("DraftFolder", "D", "Draft",
                       binderItem("Folder", "c1", "Arrival", binderItem("Text", "d1", "Dock") + binderItem("Text", "d2", "Inn"))
                           + binderItem("Folder", "c2", "Departure", binderItem("Text", "d3", "Road")))
            + binderItem("Folder", "fm", "Front Matter",
                         binderItem("Text", "f1", "Title Page") + binderItem("Text", "f2", "Dedication and Epigraph")
                             + binderItem("Text", "f3", "Map"))
            + binderItem("ResearchFolder", "r", "Research", binderItem("Text", "r1", "Places") + binderItem("Text", "r2", "People"));
        // The archive's name differs from the Novel.scriv inside it, so the proposed book title
        // "Novel Backup" can only come from the file name.
        return writeFile(QStringLiteral("Novel Backup.zip"),
                         testing_zip_fixture::makeZip({{"Novel.scriv/Novel.scrivx", scrivx(binder)},
                                                       {"Novel.scriv/Files/Data/d1/content.rtf", rtfText("The boat came in.")},
                                                       {"Novel.scriv/Files/Data/d1/synopsis.txt", "Arrival at dawn."},
                                                       {"Novel.scriv/Files/Data/d2/content.rtf", rtfText("Warm fire.")},
                                                       {"Novel.scriv/Files/Data/d3/content.rtf", rtfText("Dust.")},
                                                       {"Novel.scriv/Files/Data/f1/content.rtf", rtfText("My Novel")},
                                                       {"Novel.scriv/Files/Data/r1/content.rtf", rtfText("Harbour town.")}}));
    }
    // Leaves the dialog at the preview, ready for importAndWait. A failed wait is noted with
    // EXPECT and the dialog is returned all the same, because ASSERT cannot be used in a function
    // that returns a value.
    ScrivenerImportDialog *openAndPick()
    {
        outcome = open(ScrivenerImportDialog::show(*container, &window));
        auto *shown = qobject_cast<ScrivenerImportDialog *>(dialog());
        answers->files = {novelZip()};
        QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseZip")), Qt::Key_Space);
        EXPECT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }));
        return shown;
    }
    // Ends in one of two ways: after a success the dialog may be destroyed and guard is null,
    // after a failure it is alive in another phase. The key press must already have set the
    // importing phase, or the wait would end at once. A failed ASSERT leaves this helper only, not
    // the calling test.
    void importAndWait(ScrivenerImportDialog *shown)
    {
        QPointer<ScrivenerImportDialog> guard(shown);
        QTest::keyClick(shown->importButton(), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return !guard || guard->phase() != ImportPhase::importing; }));
    }
    protocol::RecordList<FrontMatterPage> pagesOf(const Book &book)
    {
        return finish(author->client->frontMatter.getPagesForBook(book.id));
    }
    // Boards belong to the project and not to a book, so they are asked for by the project's id,
    // and a board left over from a removed book would still be found here.
    protocol::RecordList<ResearchBoard> boards()
    {
        return finish(author->client->researchBoard.getResearchBoardsForProject(serverTree()->id));
    }

    // Held by the fixture because the dialog stays open after the helper that opened it has
    // returned.
    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(ScrivenerImport, AZipBecomesABookWithItsMatterAndABoard)
{
    std::vector<QString> events;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        // Other events pass over the same bus and are skipped. Title and sub-description are
        // joined with a bar, so one comparison covers both and also proves that the event came
        // once.
        if (dynamic_cast<const ScrivenerImportedEvent *>(event.get()))
            events.push_back(event->toString() + u'|' + event->subDescription());
    });
    outcome = open(ScrivenerImportDialog::show(*container, &window));
    ASSERT_NE(dialog(), nullptr);
    screenshot(QStringLiteral("import_scrivener_pick"));
    // The first dialog was opened for the picture of its empty pick page. It is closed before
    // openAndPick opens another, so that dialog() finds the new one.
    dialog()->closeWith(std::nullopt);
    ScrivenerImportDialog *shown = openAndPick();
    EXPECT_EQ(answers->opened.back().title, QStringLiteral("Select Scrivener Project"));
    EXPECT_EQ(answers->opened.back().extensions, (QStringList{"zip", "scriv"}));
    EXPECT_EQ(field("bookTitleField")->text(), QStringLiteral("Novel Backup"));
    // Only the scenes are counted: "The boat came in." has 4 words, "Warm fire." 2 and "Dust." 1,
    // which makes 7. The synopsis, the front matter and the research text would raise the number.
    EXPECT_EQ(shown->statsLine(), QStringLiteral("2 chapters · 3 scenes · ~7 words"));
    screenshot(QStringLiteral("import_scrivener_preview"));

    importAndWait(shown);
    const std::optional<Book> book = serverBook(QStringLiteral("Novel Backup"));
    ASSERT_TRUE(book);
    EXPECT_EQ(listOf(book->drafts).size(), 1u);   // no initial draft besides the imported one
    EXPECT_EQ(outline(*book), (QStringList{"Arrival: Dock, Inn", "Departure: Road"}));
    EXPECT_TRUE(sceneText(QStringLiteral("Dock")).contains(u"The boat came in."));

    const auto pages = pagesOf(*book);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].pageType, FrontMatterPageType::titlePage);
    EXPECT_TRUE(pages[0].content && pages[0].content->contains(u"My Novel"));
    EXPECT_EQ(pages[1].pageType, FrontMatterPageType::dedication);   // the dedication rule comes first
    EXPECT_FALSE(pages[1].content);                                   // no text, no content
    EXPECT_EQ(pages[2].pageType, FrontMatterPageType::custom);
    // The pages keep the binder's order, numbered from zero.
    EXPECT_EQ((std::vector<qint64>{pages[0].sortOrder, pages[1].sortOrder, pages[2].sortOrder}), (std::vector<qint64>{0, 1, 2}));

    const auto made = boards();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].name, QStringLiteral("Novel Backup Research"));
    const common::Json content = common::parseJson(made[0].content->toStdString());
    ASSERT_EQ(content["elements"].size(), 2u);
    // A card is the document's title, a blank line and its text.
    EXPECT_EQ(content["elements"][0]["content"], "Places\n\nHarbour town.");
    EXPECT_EQ(content["elements"][1]["content"], "People");   // no text: the title alone
    EXPECT_EQ(content["elements"][1]["x"], 354);

    // The three pages include the two without text.
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Novel Backup\" — 2 chapters, 3 scenes. Also imported 3 front matter pages and a "
                                       "research board."));
    EXPECT_EQ(events, (std::vector<QString>{"Imported \"Novel Backup\" from Scrivener (2 chapters, 3 scenes)|2 chapters · 3 scenes"}));
}

TEST_F(ScrivenerImport, ClearedTogglesAndFieldsAreHeeded)
{
    ScrivenerImportDialog *shown = openAndPick();
    // A lone space counts as no name, so the import button must go off, and come back with a real
    // name.
    typeInto(field("draftNameField"), QStringLiteral(" "));
    EXPECT_FALSE(shown->importButton()->isEnabled());
    typeInto(field("draftNameField"), QStringLiteral("Imported"));
    EXPECT_TRUE(shown->importButton()->isEnabled());
    shown->frontMatterBox()->setFocus();
    QTest::keyClick(shown->frontMatterBox(), Qt::Key_Space);
    QTest::mouseClick(shown->researchBox()->parentWidget(), Qt::LeftButton, {}, QPoint(8, 8));   // the row flips it too
    EXPECT_FALSE(shown->frontMatterBox()->isChecked());
    EXPECT_FALSE(shown->researchBox()->isChecked());
    screenshot(QStringLiteral("import_scrivener_toggles"));
    importAndWait(shown);
    const std::optional<Book> book = serverBook(QStringLiteral("Novel Backup"));
    ASSERT_TRUE(book);
    EXPECT_EQ(listOf(book->drafts).front().name, QStringLiteral("Imported"));
    // The archive still holds front matter and research, so empty lists here are the work of the
    // cleared boxes.
    EXPECT_TRUE(pagesOf(*book).empty());
    EXPECT_TRUE(boards().empty());
    // With neither made, the whole "Also imported" sentence is left out.
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Novel Backup\" — 2 chapters, 3 scenes."));
}

// A Scrivener 2 project folder (documents by number in Files/Docs) imports its text, where it
// once gave the titles alone, and each document's synopsis and notes land in the scene's notes.
TEST_F(ScrivenerImport, AScrivenerTwoFolderImportsItsTextAndNotes)
{
    // Builds one binder item, leaving out the Children element when there are none. The ID is also
    // the file name: document 5 has its text in Files/Docs/5.rtf, with 5_synopsis.txt and
    // 5_notes.rtf beside it.
    const auto older = [](const QByteArray &type, const QByteArray &id, const QByteArray &title, const QByteArray &children = {}) {
        return "<BinderItem ID=\"" + id + "\" Type=\"" + type + "\"><Title>" + title + "</Title>"
               + (children.isEmpty() ? QByteArray() : "<Children>" + children + "</Children>") + "</BinderItem>";
    };
    writeFile(QStringLiteral("Old.scriv/Old.scrivx"),
              scrivx(older("DraftFolder", "0", "Draft", older("Folder", "3", "Harbour", older("Text", "5", "Dock") + older("Text", "6", "Inn")))));
    writeFile(QStringLiteral("Old.scriv/Files/Docs/5.rtf"), rtfText("The boat came in."));
    writeFile(QStringLiteral("Old.scriv/Files/Docs/5_synopsis.txt"), "Arrival at dawn.");
    writeFile(QStringLiteral("Old.scriv/Files/Docs/5_notes.rtf"), rtfText("Check the tide."));
    writeFile(QStringLiteral("Old.scriv/Files/Docs/6.rtf"), rtfText("Warm fire."));
    outcome = open(ScrivenerImportDialog::show(*container, &window));
    auto *shown = qobject_cast<ScrivenerImportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    answers->folder = files.filePath(QStringLiteral("Old.scriv"));
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("pickScrivFolder")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; })) << shown->pickError().toStdString();
    // 4 words from "The boat came in." and 2 from "Warm fire."; the synopsis and the notes are not
    // counted.
    EXPECT_EQ(shown->statsLine(), QStringLiteral("1 chapter · 2 scenes · ~6 words"));
    screenshot(QStringLiteral("import_scrivener_two_preview"));
    importAndWait(shown);

    const std::optional<Book> book = serverBook(QStringLiteral("Old"));
    ASSERT_TRUE(book);
    EXPECT_EQ(outline(*book), (QStringList{"Harbour: Dock, Inn"}));
    EXPECT_TRUE(sceneText(QStringLiteral("Dock")).contains(u"The boat came in."));
    EXPECT_TRUE(sceneText(QStringLiteral("Inn")).contains(u"Warm fire."));
    const std::optional<Project> tree = serverTree();
    const Scene *dock = sceneTitled(*tree, QStringLiteral("Dock"));
    ASSERT_NE(dock, nullptr);
    // The synopsis comes first, then a blank line, then the notes.
    EXPECT_EQ(dock->notes, std::optional<QString>(QStringLiteral("Arrival at dawn.\n\nCheck the tide.")));
}

TEST_F(ScrivenerImport, ProblemsOfThePickStayOnIt)
{
    outcome = open(ScrivenerImportDialog::show(*container, &window));
    auto *shown = qobject_cast<ScrivenerImportDialog *>(dialog());
    // The folder has the right ending but no .scrivx in it: the name alone does not make it a
    // project.
    writeFile(QStringLiteral("Plain.scriv/readme.txt"), "no project here");
    answers->folder = files.filePath(QStringLiteral("Plain.scriv"));
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("pickScrivFolder")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !shown->pickError().isEmpty(); }));
    EXPECT_EQ(shown->pickError(), QStringLiteral("No Scrivener project (.scrivx) found in the folder."));
    EXPECT_EQ(answers->titles.back(), QStringLiteral("Select .scriv Folder"));
    answers->files = {writeFile(QStringLiteral("other.zip"), testing_zip_fixture::makeZip({{"a.txt", "x"}}))};
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseZip")), Qt::Key_Space);
    // The folder's message may still be showing, so waiting for any message could end too early.
    // The two texts differ in their last word, and that is what is waited for.
    ASSERT_TRUE(spinUntil([&] { return shown->pickError().endsWith(u"ZIP."); }));
    EXPECT_EQ(shown->pickError(), QStringLiteral("No Scrivener project (.scrivx) found in the ZIP."));
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    screenshot(QStringLiteral("import_scrivener_error"));
}

TEST_F(ScrivenerImport, ReadingShowsItsLineAndCancelGoesBackToThePick)
{
    // A project of many documents: its reading runs on the worker while the dialog says so.
    QByteArray items;
    std::vector<std::pair<QString, QByteArray>> entries;
    // Each text is 34 characters repeated 40 times, 1,360 bytes; 3000 of them come to about 4 MB
    // before the RTF around them. That keeps the worker busy long enough for the reading page to
    // be seen and cancelled. With far fewer, the reading could be over first.
    for (int n = 0; n < 3000; ++n) {
        const QByteArray id = "s" + QByteArray::number(n);
        items += binderItem("Text", id, "Scene " + QByteArray::number(n));
        entries.emplace_back(QStringLiteral("Big.scriv/Files/Data/%1/content.rtf").arg(QString::fromLatin1(id)),
                             rtfText(QByteArray("The tide came in again and again. ").repeated(40)));
    }
    // The ids s0 to s2999 in the binder match the folder names of the entries above.
    entries.emplace_back(QStringLiteral("Big.scriv/Big.scrivx"), scrivx(binderItem("DraftFolder", "draft", "Draft", items)));
    const QString big = writeFile(QStringLiteral("Big.zip"), testing_zip_fixture::makeZip(entries));

    outcome = open(ScrivenerImportDialog::show(*container, &window));
    auto *shown = qobject_cast<ScrivenerImportDialog *>(dialog());
    answers->files = {big};
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseZip")), Qt::Key_Space);
    // Review is accepted here too, so that a reading that ended too soon fails at the next line
    // instead of waiting out the time limit.
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::reading || shown->phase() == ImportPhase::review; }));
    ASSERT_EQ(shown->phase(), ImportPhase::reading);
    EXPECT_TRUE(shown->progressLine().startsWith(u"Reading \"Big.zip\"…"_qs)) << shown->progressLine().toStdString();
    screenshot(QStringLiteral("import_scrivener_reading"));
    // Taken from the keyboard focus and not looked up by name: the reading page must put the focus
    // on Cancel, so that a key press is enough to stop.
    auto *cancel = qobject_cast<QPushButton *>(QApplication::focusWidget());
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::keyClick(cancel, Qt::Key_Space);
    // No wait in between: Cancel must not hold the author up until the worker is done.
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    ASSERT_EQ(dialog(), shown);   // still open: another project may be picked

    // The next pick is the one shown, whenever the cancelled reading ends.
    answers->files = {novelZip()};
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseZip")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }));
    // The title tells the two readings apart, since it comes from the picked file's name. A late
    // result of Big.zip taken for this pick would show here.
    EXPECT_EQ(field("bookTitleField")->text(), QStringLiteral("Novel Backup"));
}

// The chapters go to the server together: a close while they are stored stops before the matter
// and removes the book made so far.
TEST_F(ScrivenerImport, ClosingMidImportStopsAndRemovesWhatWasMade)
{
    ScrivenerImportDialog *shown = openAndPick();
    QPointer<ScrivenerImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    // The line of the first chapter marks a known moment: storing has begun, so the close has
    // something to take back.
    ASSERT_TRUE(spinUntil([&] { return guard->progressLine() == QStringLiteral("Creating chapter \"Arrival\"…"); }));
    click(shown->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    // Taking the book back goes on after the click, and the dialog may be gone by then, so the
    // wait is on the notice and not on the phase.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Import stopped."); }));
    EXPECT_EQ(notice(), QStringLiteral("Import stopped. Nothing was kept."));
    // Asked without a further wait: the notice may come only once the book is really removed.
    EXPECT_FALSE(serverBook(QStringLiteral("Novel Backup")));
}

// A page the server refused: the import goes on to the board, then takes all of it back, the
// board too, and the preview is there to try again.
TEST_F(ScrivenerImport, ARefusedPageTakesTheWholeImportBack)
{
    ScrivenerImportDialog *shown = openAndPick();
    // Set after the preview and before the import, so it hits the first page sent, "Title Page".
    // It fails that one call only, which lets the second try below go through.
    server->failNextCall(QStringLiteral("frontMatter"), QStringLiteral("createPage"));
    importAndWait(shown);
    EXPECT_TRUE(notice().startsWith(u"Import failed — 1 item could not be saved: Front matter \"Title Page\".")) << notice().toStdString();
    EXPECT_TRUE(notice().endsWith(u" Nothing was kept.")) << notice().toStdString();
    EXPECT_FALSE(serverBook(QStringLiteral("Novel Backup")));
    EXPECT_TRUE(boards().empty());
    // An ASSERT, because the second try needs this same dialog, alive and back at its preview.
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    importAndWait(shown);   // once more, whole
    ASSERT_TRUE(serverBook(QStringLiteral("Novel Backup")));
    // Exactly one: a board left from the first try would make it two.
    EXPECT_EQ(boards().size(), 1u);
    EXPECT_TRUE(notice().startsWith(u"Imported \"Novel Backup\" — 2 chapters, 3 scenes.")) << notice().toStdString();
}

} // namespace
} // namespace brevadine::app::testing
