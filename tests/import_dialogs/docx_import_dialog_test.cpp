// tests/import_dialogs/docx_import_dialog_test.cpp: a Word document picked, reviewed and imported
// into the current project on the local server, as an author does it with keyboard and mouse.
#include "app/events/import_export_events.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/manuscript_import.h"
#include "tests/import_dialogs/import_fixture.h"

#include <QLabel>

namespace brevadine::app::testing {
namespace {

using importer::SectionKind;

// The helpers cut the way through the dialog into opening, picking and importing, so a test can
// change the review's choices in between.
class DocxImport : public ImportFixture
{
protected:
    // Text before the first heading, a chapter with scenes (one without text), a chapter with
    // no text of its own.
    QString storyFile(const QString &name = QStringLiteral("Storm Notes.DOCX"))
    {
        // Gives six rows in the review, which the tests address by number: 0 "Opening lines", 1
        // "The Storm", 2 "Aftermath", 3 "Empty heading", 4 "Harbour" and 5 "Dock". Rows 1 and 4
        // are chapters, the others scenes.
        return writeFile(name, wordDocument(wordPara("Opening lines") + wordPara("The Storm", "Heading1") + wordPara("Rain fell hard.")
                                            + wordPara("Aftermath", "Heading2") + wordPara("Quiet streets.")
                                            + wordPara("Empty heading", "Heading2") + wordPara("Harbour", "Heading1")
                                            + wordPara("Dock", "Heading2") + wordPara("Boats.")));
    }
    // Returns null when the dialog on screen is of another type. The outcome is kept in the
    // fixture because the dialog's task ends long after this helper returns.
    DocxImportDialog *openDialog()
    {
        outcome = open(DocxImportDialog::show(*container, &window));
        return qobject_cast<DocxImportDialog *>(dialog());
    }
    // Waits only until reading is over. That leads to the review or, with a bad file, back to the
    // pick step, so the caller has to check which one it got.
    void pick(DocxImportDialog *shown, const QString &path)
    {
        answers->files = {path};
        QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseDocx")), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return shown->phase() != ImportPhase::reading; }));
    }
    // Returns on success and on failure alike: a finished import hides or destroys the dialog, a
    // failed one leaves the importing phase. The null check comes first because the other two
    // conditions need a living dialog.
    void importAndWait(DocxImportDialog *shown)
    {
        QPointer<DocxImportDialog> guard(shown);
        QTest::keyClick(shown->importButton(), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return !guard || !guard->isShown() || guard->phase() != ImportPhase::importing; }));
    }

    // Result of the latest openDialog(); opening another dialog replaces it.
    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

// A document as Word writes a book: its contents first (a field of page numbers), chapters
// numbered by their style, a numbered list and a text box. The contents once became a scene of
// "Chapter 1⇥2" lines, the numbers went and the box's words were lost.
TEST_F(DocxImport, ContentsNumbersAndTextBoxesComeOutAsWordShowsThem)
{
    const QByteArray w = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")";
    // The field begins in the first paragraph and ends in the third, so its entries can only be
    // recognised as contents by following the field, or their style, across paragraphs. The page
    // numbers stand behind tabs.
    const QByteArray contents =
        R"(<w:p><w:pPr><w:pStyle w:val="TOC1"/></w:pPr><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText xml:space="preserve"> TOC \o "1-3" \h </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
        R"(<w:r><w:t>Chapter 1: The Harbour</w:t></w:r><w:r><w:tab/><w:t>2</w:t></w:r></w:p>)"
        R"(<w:p><w:pPr><w:pStyle w:val="TOC1"/></w:pPr><w:r><w:t>Chapter 2: The Storm</w:t></w:r><w:r><w:tab/><w:t>5</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
    // The box sits inside a run of the outer paragraph and holds a whole paragraph itself, so its
    // words are nested two levels deeper than ordinary text.
    const QByteArray box = R"(<w:p><w:r><w:t>The quay was quiet.</w:t></w:r><w:r><w:pict><v:shape><v:textbox><w:txbxContent>)"
                           + wordPara("Tide table: high water at six.") + R"(</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>)";
    // Stops inside the text element on purpose: the body below adds the word and the closing tags
    // for each of the two items.
    const QByteArray item = R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="2"/></w:numPr></w:pPr><w:r><w:t>)";
    const QByteArray body = contents + wordPara("The Harbour", "Heading1") + box + item + "Rope</w:t></w:r></w:p>" + item
                            + "Sail</w:t></w:r></w:p>" + wordPara("The Storm", "Heading1") + wordPara("Rain.");
    // The heading paragraphs carry no numbering of their own. They get it from this style, which
    // refers to list 1.
    const QByteArray styles = "<w:styles " + w + R"(><w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
                              R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr></w:pPr></w:style></w:styles>)";
    // A list number leads to its format by way of an abstract one: list 1 uses abstract 0,
    // "Chapter %1:" followed by a space, and list 2 uses abstract 1, "%1.". The second heading
    // thus becomes "Chapter 2:", a space and "The Storm".
    const QByteArray numbering = "<w:numbering " + w + R"(><w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>)"
                                 R"(<w:numFmt w:val="decimal"/><w:lvlText w:val="Chapter %1:"/><w:suff w:val="space"/></w:lvl></w:abstractNum>)"
                                 R"(<w:abstractNum w:abstractNumId="1"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
                                 R"(<w:lvlText w:val="%1."/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
                                 R"(<w:num w:numId="2"><w:abstractNumId w:val="1"/></w:num></w:numbering>)";
    const QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?><w:document )" + w + "><w:body>" + body
                                + "<w:sectPr/></w:body></w:document>";
    const QString path = writeFile(QStringLiteral("Harbour.docx"),
                                   testing_zip_fixture::makeZip({{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", document},
                                                                 {"word/styles.xml", styles}, {"word/numbering.xml", numbering}}));
    DocxImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    pick(shown, path);
    ASSERT_EQ(shown->phase(), ImportPhase::review) << shown->pickError().toStdString();
    // No scenes: had the contents been taken for text, they would stand before the first heading
    // and count as one.
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  2 chapters  0 scenes"));
    screenshot(QStringLiteral("import_docx_numbered_review"));
    importAndWait(shown);

    const std::optional<Book> book = serverBook(QStringLiteral("Harbour"));
    ASSERT_TRUE(book);
    // Each title appears twice because a chapter's own text becomes a scene named after the
    // chapter, number included.
    EXPECT_EQ(outline(*book), (QStringList{"Chapter 1: The Harbour: Chapter 1: The Harbour", "Chapter 2: The Storm: Chapter 2: The Storm"}));
    // The list items count from 1 on their own, apart from the chapters. The number is an insert
    // of its own before the item's word, and the box's paragraph follows the one that holds it.
    EXPECT_EQ(sceneText(QStringLiteral("Chapter 1: The Harbour")),
              QStringLiteral(R"([{"insert":"The quay was quiet."},{"insert":"\n"},{"insert":"Tide table: high water at six."},{"insert":"\n"},)"
                             R"({"insert":"1. "},{"insert":"Rope"},{"insert":"\n"},{"insert":"2. "},{"insert":"Sail"},{"insert":"\n"}])"));
}

TEST_F(DocxImport, BecomesTheTreeOnTheServer)
{
    std::vector<QString> events;
    // Other events pass on the same bus, so only those of a Word import are noted, with both of
    // their texts joined by a bar.
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (dynamic_cast<const DocxImportedEvent *>(event.get()))
            events.push_back(event->toString() + u'|' + event->subDescription());
    });
    DocxImportDialog *shown = openDialog();
    ASSERT_NE(shown, nullptr);
    screenshot(QStringLiteral("import_docx_pick"));
    pick(shown, storyFile());
    // Checks what the author was asked: one question with this title, offering only Word files.
    EXPECT_EQ(answers->titles, QStringList{"Select Word Document"});
    EXPECT_EQ(answers->opened.front().extensions, QStringList{"docx"});
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    EXPECT_EQ(shown->bookTitleField()->text(), QStringLiteral("Storm Notes"));   // the capital ending goes too
    // The fourth scene is the opening text. The import below reports five, because the text right
    // under "The Storm" becomes a scene too, which the review does not count.
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  2 chapters  4 scenes"));
    screenshot(QStringLiteral("import_docx_review"));

    importAndWait(shown);
    // The dialog's task ended with a plain result and not with an error.
    EXPECT_TRUE(resultOf(outcome) == std::monostate());
    const std::optional<Book> book = serverBook(QStringLiteral("Storm Notes"));
    ASSERT_TRUE(book);
    ASSERT_EQ(listOf(book->drafts).size(), 1u);   // the imported draft alone
    EXPECT_EQ(listOf(book->drafts).front().name, QStringLiteral("Draft 1"));
    // The text before the first heading is gathered into "Chapter 1", made just before the first
    // chapter; a chapter followed at once by a scene heading has no scene of its own.
    EXPECT_EQ(outline(*book), (QStringList{"Chapter 1: Opening lines", "The Storm: The Storm, Aftermath, Empty heading", "Harbour: Dock"}));
    EXPECT_TRUE(sceneText(QStringLiteral("Aftermath")).contains(u"Quiet streets."));
    // A heading without text still becomes a scene, and its content is a single line break rather
    // than nothing.
    EXPECT_EQ(sceneText(QStringLiteral("Empty heading")), QStringLiteral(R"([{"insert":"\n"}])"));
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Storm Notes\" — 5 scenes."));
    EXPECT_EQ(SnackBar::current(&window)->duration(), std::chrono::milliseconds(4'000));
    // Comparing the whole list also proves that the event was sent once only.
    EXPECT_EQ(events, (std::vector<QString>{"Imported \"Storm Notes\" from Word (5 scenes)|5 scenes"}));
}

TEST_F(DocxImport, KindsCountsAndDestinationFollowTheAuthor)
{
    DocxImportDialog *shown = openDialog();
    pick(shown, storyFile());
    ASSERT_EQ(shown->phase(), ImportPhase::review);

    // Every section ignored disables Import; one set back enables it.
    for (int row = 0; row < 6; ++row)
        chooseWithKeys(shown->kindBox(row), int(SectionKind::ignore));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  0 chapters  0 scenes  6 ignored"));
    EXPECT_FALSE(shown->importButton()->isEnabled());
    // Row 2 is "Aftermath", a scene in the file. Making it a chapter is enough to import
    // something, even though all rows before it are ignored.
    chooseWithKeys(shown->kindBox(2), int(SectionKind::chapter));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  1 chapter  0 scenes  5 ignored"));
    EXPECT_TRUE(shown->importButton()->isEnabled());
    // "Empty heading" comes after the new chapter and so belongs to it. The ignored rows go from 6
    // to 5 to 4.
    chooseWithKeys(shown->kindBox(3), int(SectionKind::scene));
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  1 chapter  1 scene  4 ignored"));

    // An existing book shows its drafts and hides the title field; "New book…" resets them.
    EXPECT_FALSE(shown->draftBox()->isEnabled());
    // Row 0 is "New book…", row 1 the one book the project already has.
    chooseWithKeys(shown->bookBox(), 1);
    EXPECT_EQ(shown->bookBox()->currentText(), QStringLiteral("One"));
    EXPECT_TRUE(shown->bookTitleField()->isHidden());
    EXPECT_TRUE(shown->draftBox()->isEnabled());
    // "New draft…" and the draft the book already has.
    ASSERT_EQ(shown->draftBox()->count(), 2);
    chooseWithKeys(shown->draftBox(), 1);
    EXPECT_TRUE(shown->draftNameField()->isHidden());
    screenshot(QStringLiteral("import_docx_existing_book"));
    // Going back must also undo the draft chosen a moment ago; an existing draft makes no sense
    // for a book still to be made.
    chooseWithKeys(shown->bookBox(), 0);
    EXPECT_FALSE(shown->draftBox()->isEnabled());
    EXPECT_EQ(shown->draftBox()->currentText(), QStringLiteral("New draft…"));
    EXPECT_FALSE(shown->bookTitleField()->isHidden());

    // Into the existing book and draft: only "Aftermath" as a chapter with "Empty heading" in it.
    chooseWithKeys(shown->bookBox(), 1);
    // Has to follow the choice of the book, which is what enables this box.
    chooseWithKeys(shown->draftBox(), 1);
    importAndWait(shown);
    const Draft draft = serverDraft();
    const std::optional<Project> tree = serverTree();
    const Chapter *chapter = chapterTitled(*tree, QStringLiteral("Aftermath"));
    ASSERT_NE(chapter, nullptr);
    QStringList scenes;
    for (const Scene &scene : listOf(chapter->scenes))
        scenes << scene.title;
    // "Aftermath" is now a chapter, so its own text becomes a first scene of the same name. The
    // four ignored sections leave no trace.
    EXPECT_EQ(scenes, (QStringList{"Aftermath", "Empty heading"}));
    EXPECT_EQ(tree->books->size(), 1u);   // no new book
    EXPECT_EQ(notice(), QStringLiteral("Imported \"One\" — 2 scenes."));
    EXPECT_FALSE(draft.chapters->empty());
}

TEST_F(DocxImport, PickProblemsStayOnThePickStep)
{
    DocxImportDialog *shown = openDialog();
    // No files in the answer is how a cancelled file question looks.
    answers->files = {};
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("chooseDocx")), Qt::Key_Space);
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    EXPECT_TRUE(shown->pickError().isEmpty());   // cancelled: nothing happens

    // Each bad file says what is wrong with it.
    pick(shown, writeFile(QStringLiteral("broken.docx"), "not a zip"));
    // The same dialog takes one bad file after another, so each message must replace the one
    // before it.
    EXPECT_EQ(shown->pickError(), QStringLiteral("Failed to read file: The file is not a ZIP archive."));
    // A proper archive whose only paragraph is empty: it can be read, but there is nothing to
    // import.
    pick(shown, writeFile(QStringLiteral("no text.docx"), wordDocument("<w:p/>")));
    EXPECT_EQ(shown->pickError(), QStringLiteral("No content found in the selected file."));
    pick(shown, files.filePath(QStringLiteral("missing.docx")));
    // Only the beginning is compared; the reason after it is printed if the check fails.
    EXPECT_TRUE(shown->pickError().startsWith(u"Failed to read file: ")) << shown->pickError().toStdString();
    EXPECT_EQ(shown->phase(), ImportPhase::pick);
    screenshot(QStringLiteral("import_docx_error"));

    // A name that is only the ending suggests "My Book"; a later good parse clears the message.
    pick(shown, writeFile(QStringLiteral(".docx"), wordDocument(wordPara("Text"))));
    EXPECT_EQ(shown->phase(), ImportPhase::review);
    EXPECT_TRUE(shown->pickError().isEmpty());
    // Taking the ending off ".docx" leaves no name at all, so the default title steps in.
    EXPECT_EQ(shown->bookTitleField()->text(), QStringLiteral("My Book"));
}

TEST_F(DocxImport, WithoutAProjectTheImportIsRefused)
{
    // A container of its own, as the fixture's one has a project.
    ProviderContainer empty;
    // Loaded with the answer "no project", which differs from still loading.
    empty.overrideWithValue(initialLoadProvider, AsyncValue<std::optional<Project>>::data(std::nullopt));
    // The fixture's override does not reach this container, so the file answers are set here
    // again.
    empty.overrideWithValue(fileQuestionsProvider, answering(answers));
    outcome = open(DocxImportDialog::show(empty, &window));
    auto *shown = qobject_cast<DocxImportDialog *>(dialog());
    pick(shown, storyFile());
    // Pressed directly, without waiting: the refusal comes before the importing phase begins.
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    EXPECT_EQ(notice(), QStringLiteral("No active project. Please select a project first."));
    EXPECT_EQ(shown->phase(), ImportPhase::review);
    // The fixture's own project on the server still has just its one book.
    EXPECT_EQ(serverTree()->books->size(), 1u);
    // The dialog was opened with the local container and must be gone before that is destroyed at
    // the end of the test.
    closeNow(shown);
}

// Chapters go to the server a call of text at a time: closing the dialog while one is stored
// keeps it whole and makes nothing after it.
TEST_F(DocxImport, ClosingMidImportStopsAndRemovesWhatWasMade)
{
    std::vector<QString> events;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (dynamic_cast<const DocxImportedEvent *>(event.get()))
            events.push_back(event->toString());
    });
    // Three quarters of a batch: two such chapters make 1.5 and cannot share a call, so the three
    // chapters need three calls.
    const QByteArray long_(ManuscriptImport::kBatchCharacters * 3 / 4, 'w');
    const QString path = writeFile(QStringLiteral("Storm Notes.docx"),
                                   wordDocument(wordPara("The Storm", "Heading1") + wordPara(long_) + wordPara("Aftermath", "Heading2")
                                                + wordPara("Quiet streets.") + wordPara("Harbour", "Heading1") + wordPara(long_)
                                                + wordPara("Coast", "Heading1") + wordPara(long_)));
    DocxImportDialog *shown = openDialog();
    pick(shown, path);
    QPointer<DocxImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    // The second of the three chapters is being stored, so one is done and "Coast" is still to
    // come when the dialog closes.
    ASSERT_TRUE(spinUntil([&] { return guard->progressLine() == QStringLiteral("Creating chapter \"Harbour\"…"); }));
    screenshot(QStringLiteral("import_docx_importing"));
    click(shown->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Import stopped."); }));
    EXPECT_EQ(notice(), QStringLiteral("Import stopped. Nothing was kept."));
    EXPECT_FALSE(serverBook(QStringLiteral("Storm Notes")));   // no half book: its two chapters went with it
    // A stopped import does not announce itself as a finished one.
    EXPECT_TRUE(events.empty());
}

TEST_F(DocxImport, RefusedScenesAreNamedForEightSecondsAndNothingIsKept)
{
    // Longer than the limit of 8000 set below, so such a scene is refused even when it is sent
    // alone, while "Small" gets through.
    const QByteArray big(12'000, 'w');
    const QString path = writeFile(QStringLiteral("Big.docx"),
                                   wordDocument(wordPara("Book", "Heading1") + wordPara("Small", "Heading2") + wordPara("short")
                                                + wordPara("A", "Heading2") + wordPara(big) + wordPara("B", "Heading2") + wordPara(big)
                                                + wordPara("C", "Heading2") + wordPara(big) + wordPara("D", "Heading2") + wordPara(big)));
    limitRequestBodies(8'000);   // the long scenes' saves are refused
    DocxImportDialog *shown = openDialog();
    pick(shown, path);
    importAndWait(shown);
    // Four scenes are refused, but the notice names the first three and then puts an ellipsis. The
    // reason follows once for all of them.
    EXPECT_EQ(notice(), QStringLiteral("Import failed — 4 sections could not be saved: \"A\", \"B\", \"C\"…. "
                                       "The request body is larger than 8000 bytes. Nothing was kept."));   // and why
    // Twice as long as the 4 seconds of a successful import, as there is more to read.
    EXPECT_EQ(SnackBar::current(&window)->duration(), std::chrono::milliseconds(8'000));
    // No half book stays behind, nor are its words counted; the review is back to change and try again.
    EXPECT_FALSE(serverBook(QStringLiteral("Big")));
    // The count may be loading again after the removal, so a value is waited for before it is
    // compared.
    ASSERT_TRUE(spinUntil([&] { return container->read(projectWordCountProvider).hasData(); }));
    EXPECT_EQ(container->read(projectWordCountProvider).value().current, 0);
    EXPECT_EQ(shown->phase(), ImportPhase::review);
    EXPECT_EQ(shown->bookBox()->currentIndex(), 0);   // "New book…" still
    screenshot(QStringLiteral("import_docx_refused_nothing_kept"));
}

// Into a book or a draft that was there before, a failed import removes only what it made: the
// new draft, or the chapters it added to the draft.
TEST_F(DocxImport, AFailureIntoAnExistingBookOrDraftRemovesOnlyWhatItMade)
{
    // Only "Too long" goes over the limit. "Kept?" can be stored and has to be taken out again,
    // which is what this test is about.
    const QByteArray big(12'000, 'w');
    const QString path = writeFile(QStringLiteral("Added.docx"),
                                   wordDocument(wordPara("Added", "Heading1") + wordPara("Kept?", "Heading2") + wordPara("short")
                                                + wordPara("Too long", "Heading2") + wordPara(big)));
    limitRequestBodies(8'000);
    const std::optional<Book> before = serverBook(QStringLiteral("One"));
    ASSERT_TRUE(before);
    // Taken once before both rounds, so the second round also shows that the first left nothing
    // behind.
    const QStringList outlineBefore = outline(*before);
    // Row 0 makes a draft that has to go again as a whole. Row 1 adds to a draft that must stay,
    // so only the added chapters may go.
    for (const int draftRow : {0, 1}) {   // a new draft, then the book's own
        SCOPED_TRACE(draftRow);
        DocxImportDialog *shown = openDialog();
        pick(shown, path);
        chooseWithKeys(shown->bookBox(), 1);
        ASSERT_EQ(shown->bookBox()->currentText(), QStringLiteral("One"));
        // The draft box is enabled by the choice of a book, so the order of these two choices
        // matters.
        chooseWithKeys(shown->draftBox(), draftRow);
        importAndWait(shown);
        EXPECT_TRUE(notice().startsWith(u"Import failed — 1 section could not be saved: \"Too long\".")) << notice().toStdString();
        EXPECT_TRUE(notice().endsWith(u" Nothing was kept.")) << notice().toStdString();
        const std::optional<Book> after = serverBook(QStringLiteral("One"));
        ASSERT_TRUE(after);
        EXPECT_EQ(outline(*after), outlineBefore);   // one draft, as it was
        // A failed import leaves its dialog open; it is closed here so that the next round starts
        // with a new one.
        closeNow(shown);
    }
}

TEST_F(DocxImport, AFailedStepRemovesTheBookItMadeAndARetryMakesOne)
{
    limitRequestBodies(8'000);
    DocxImportDialog *shown = openDialog();
    pick(shown, storyFile(QStringLiteral("Retry.docx")));
    // The review phase and the finished list are waited for separately: row 3 must exist before
    // its kind can be chosen.
    ASSERT_TRUE(spinUntil([&] { return shown->listBuilt(); }));
    chooseWithKeys(shown->kindBox(3), int(SectionKind::ignore));   // "Empty heading"
    // The book is made first and its short request passes. The draft's name alone has 9000
    // characters against a limit of 8000, so the import fails with the book already on the server.
    typeInto(shown->draftNameField()->edit(), QString(9'000, u'd'));   // too long to be sent
    importAndWait(shown);
    ASSERT_EQ(shown->phase(), ImportPhase::review);
    // The list, kept while the import ran, is back whole with the author's choice.
    ASSERT_TRUE(spinUntil([&] { return shown->listBuilt(); }));
    // Row 3 was changed by the author and row 5 was not, so both a choice and a default are seen
    // to survive the failed import.
    EXPECT_EQ(shown->kindBox(3)->currentText(), QStringLiteral("Ignore"));
    EXPECT_EQ(shown->kindBox(5)->currentText(), QStringLiteral("Scene"));
    // The file's four scenes less the ignored one.
    EXPECT_EQ(shown->sectionsCaption(), QStringLiteral("SECTIONS  ·  2 chapters  3 scenes  1 ignored"));
    EXPECT_TRUE(notice().startsWith(u"Import failed: ")) << notice().toStdString();
    EXPECT_TRUE(notice().endsWith(u" Nothing was kept.")) << notice().toStdString();
    EXPECT_FALSE(serverBook(QStringLiteral("Retry")));   // the book made before the draft failed
    // The choice is "New book…" again and not the removed book, so a retry makes a new one.
    EXPECT_EQ(shown->bookBox()->currentIndex(), 0);
    EXPECT_FALSE(shown->bookTitleField()->isHidden());
    // Only the draft's name is changed. The title still comes from the file, which is why the book
    // is again called "Retry".
    typeInto(shown->draftNameField()->edit(), QStringLiteral("Second try"));
    importAndWait(shown);
    // "Opening lines", "The Storm" with its own text, "Aftermath" and "Dock"; "Empty heading"
    // stays ignored on the second try.
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Retry\" — 4 scenes."));
    int books = 0;
    const std::optional<Project> tree = serverTree();
    // Adds one for each book of that title. Two would mean that the book of the first try was
    // still there.
    for (const Book &book : listOf(tree->books))
        books += book.title == QStringLiteral("Retry");
    EXPECT_EQ(books, 1);
}

TEST_F(DocxImport, OfflineEveryChapterFailsAndTheQueuedBookIsRemoved)
{
    // The app is told that it is offline and the server is stopped as well, so no call can get
    // through by another way.
    setOnline(false);
    stopServer();
    DocxImportDialog *shown = openDialog();
    pick(shown, storyFile(QStringLiteral("Offline.docx")));
    importAndWait(shown);
    // The book and draft are queued; chapters need the server.
    EXPECT_EQ(notice(), QStringLiteral("Import failed — 6 sections could not be saved: \"Opening lines\", "
                                       "Chapter \"The Storm\" (skipped entirely), \"Aftermath\"…. Nothing was kept."));
    bool found = false;
    // Held in a variable so that its list of books lives as long as the loop over it.
    const Project cached = cachedTree();
    for (const Book &book : listOf(cached.books))
        found = found || book.title == QStringLiteral("Offline");
    // The book was made in the local tree while offline, so its removal has to show there at once,
    // without the server.
    EXPECT_FALSE(found);
    restartServer();
}

} // namespace
} // namespace brevadine::app::testing
