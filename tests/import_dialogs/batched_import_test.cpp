// tests/import_dialogs/batched_import_test.cpp: a long Word or Markdown book imported through its
// dialog is stored in a few calls with no read of the tree and one activity entry, and comes out
// as the same book as when every chapter and scene goes on its own; another device hears it.
#include "app/events/activity_logger.h"
#include "app/import/docx_import_dialog.h"
#include "app/import/manuscript_import.h"
#include "app/import/markdown_import_dialog.h"
#include "tests/import_dialogs/import_fixture.h"
#include "tests/server/call_log.h"

namespace brevadine::app::testing {
namespace {

// With kScenesPerChapter this makes 30 * 8 = 240 scenes. The text before the first heading adds
// one chapter and one scene, so the tests expect 31 and 241.
constexpr int kChapters = 30;
constexpr int kScenesPerChapter = 8;

// Scenes of one chapter begin with the same words and differ in length, so a mixed-up order shows
// in the word counts. Chapter 2, scene 3 has 12 + 3 = 15 numbered words, tide200 to tide214, and
// then the ending.
QByteArray sceneWords(int chapter, int scene)
{
    QByteArray words;
    for (int n = 0; n < 12 + scene; ++n)
        words += "tide" + QByteArray::number(chapter * 100 + n) + ' ';
    return words + "*calm* end.";
}

// Level one headings are the chapters and level two the scenes. No chapter has text of its own,
// since a scene heading follows at once, so no extra scene arises from a chapter.
QByteArray markdownBook()
{
    QByteArray text = "Before the first chapter.\n\n";
    for (int c = 1; c <= kChapters; ++c) {
        text += "# Chapter " + QByteArray::number(c) + "\n\n";
        for (int s = 1; s <= kScenesPerChapter; ++s)
            text += "## Scene " + QByteArray::number(c) + '.' + QByteArray::number(s) + "\n\n" + sceneWords(c, s) + "\n\n";
    }
    return text;
}

// Has the same headings and scene words in the same order as markdownBook(), so one set of
// expected counts holds for both formats.
QByteArray wordBook()
{
    QByteArray body = wordPara("Before the first chapter.");
    for (int c = 1; c <= kChapters; ++c) {
        body += wordPara("Chapter " + QByteArray::number(c), "Heading1");
        for (int s = 1; s <= kScenesPerChapter; ++s)
            body += wordPara("Scene " + QByteArray::number(c) + '.' + QByteArray::number(s), "Heading2") + wordPara(sceneWords(c, s));
    }
    return wordDocument(body);
}

// One row of the parameterized test, holding all that differs between the formats. The rest of the
// test works through SectionImportDialog, the base both dialogs share.
struct BookFormat
{
    const char *name;
    QString file;
    // A function and not the bytes, so the book is built only when an import writes its file.
    QByteArray (*bytes)();
    QCoro::Task<> (*show)(ProviderContainer &, QWidget *);
    // Object name by which the test finds the button that asks for the file.
    const char *pickButton;
};

class BatchedImport : public ImportFixture, public ::testing::WithParamInterface<BookFormat>
{
protected:
    // Goes through the dialog from the file question to its closing. A failed ASSERT leaves only
    // this helper, and the calling test goes on with its next line.
    void importAs(const QString &bookTitle)
    {
        // The answer to the file question must be in place before the pick button is pressed.
        answers->files = {writeFile(GetParam().file, GetParam().bytes())};
        outcome = open(GetParam().show(*container, &window));
        auto *shown = qobject_cast<SectionImportDialog *>(dialog());
        ASSERT_NE(shown, nullptr);
        QTest::keyClick(shown->findChild<QPushButton *>(QString::fromLatin1(GetParam().pickButton)), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }));
        // Selected first so that the typed title replaces the one suggested from the file name.
        // Both imports use the same file and need different titles to be told apart on the server.
        shown->bookTitleField()->edit()->selectAll();
        QTest::keyClicks(shown->bookTitleField()->edit(), bookTitle);
        // Turns null when the dialog is destroyed, which is the sign of a finished import. After a
        // failed one the dialog stays, and the wait runs out.
        QPointer<SectionImportDialog> guard(shown);
        QTest::keyClick(shown->importButton(), Qt::Key_Space);
        ASSERT_TRUE(spinUntil([&] { return !guard; }, std::chrono::minutes(2)));
    }
    // Per chapter its title, then each scene's title, counts and text.
    QStringList contentsOf(const QString &bookTitle)
    {
        QStringList lines;
        const std::optional<Book> book = serverBook(bookTitle);
        // A missing book, or one with more or fewer drafts than one, gives a single line. The
        // test's check of the number of lines then fails, so two missing books do not pass as
        // equal.
        if (!book || listOf(book->drafts).size() != 1)
            return {QStringLiteral("no book")};
        for (const Chapter &chapter : listOf(listOf(book->drafts).front().chapters)) {
            lines << QStringLiteral("%1 %2w").arg(chapter.title).arg(chapter.wordCount);
            // The text is fetched from the server scene by scene. A missing count shows as -1 and
            // a missing text as "-", so a gap on one side only makes the comparison fail.
            for (const Scene &scene : listOf(chapter.scenes))
                lines << QStringLiteral("  %1 #%2 %3w %4c %5").arg(scene.title).arg(scene.sceneNumber).arg(scene.wordCount)
                             .arg(scene.characterCount.value_or(-1))
                             .arg(finish(author->client->projects.getSceneContent(scene.id)).value_or(QStringLiteral("-")));
        }
        return lines;
    }
    // Takes a log size noted earlier and returns the calls logged from there on.
    QStringList callsSince(qsizetype first) { return server::testing::callsInLog(*server).mid(first); }

    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_P(BatchedImport, TakesFewCallsNoTreeReadAndOneEntryAndMakesTheBookOfTheSingleCalls)
{
    // Must come before the calls that are counted below, as the counts are read from this log.
    server::testing::logEveryCall(server, clock);
    // Has to listen before the import starts, or the import's activity entry would be missed.
    activityLogger(*container).listen();
    const Uuid projectId = serverTree()->id;
    // A second login of the same author with its own client plays the other device.
    const auto reader = logIn(author->email);
    QObject context;
    protocol::StreamController<QString> readerInput;
    // Counted before connecting, so that one stream more proves the subscription is open. Without
    // that wait the import could send its first updates before the reader hears anything.
    const int streams = server->openStreamCount();
    const auto heard = server::testing::listenTo(reader->client->projectUpdates.connect(readerInput.stream(), projectId), &context);
    ASSERT_TRUE(waitForStreams(streams + 1));

    const qsizetype before = server::testing::callsInLog(*server).size();
    importAs(QStringLiteral("Tides"));
    // The entry may reach the server after the dialog has closed, so it is waited for. Settling
    // afterwards gives a second, unwanted entry time to show up before the exact count below.
    ASSERT_TRUE(spinUntil([&] { return callsSince(before).filter(QStringLiteral("activityLog.logActivity")).size() >= 1; }));
    protocol::testing::settle();
    const QStringList calls = callsSince(before);
    // A log line holds the method and then the status, so the filter with 200 counts successful
    // calls only. The filters without a status also find refused ones.
    EXPECT_EQ(calls.filter(QStringLiteral("projects.importChapters 200")).size(), 1) << calls.join(u", ").toStdString();
    EXPECT_TRUE(calls.filter(QStringLiteral("projects.createScene")).isEmpty());
    EXPECT_TRUE(calls.filter(QStringLiteral("projects.createChapter")).isEmpty());
    EXPECT_TRUE(calls.filter(QStringLiteral("projects.saveSceneContent")).isEmpty());
    EXPECT_TRUE(calls.filter(QStringLiteral("projects.getAuthorCurrentProject")).isEmpty());   // the answers show it
    EXPECT_EQ(calls.filter(QStringLiteral("activityLog.logActivity")).size(), 1);
    // A ceiling rather than an exact number. One call per chapter would already make 30 and break
    // it.
    EXPECT_LE(calls.size(), 12) << calls.join(u", ").toStdString();
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Tides\" — %1 scenes.").arg(1 + kChapters * kScenesPerChapter));

    // The other device hears every chapter and scene the import made.
    ASSERT_TRUE(spinUntil([&] {
        // Counts the updates by their entity type. The wait ends at 1 + 240 = 241 scene updates,
        // and the chapters are then compared exactly.
        return std::ranges::count(heard->items, QStringLiteral("scene"), &ProjectEntityUpdate::entityType)
               >= 1 + kChapters * kScenesPerChapter;
    }));
    EXPECT_EQ(std::ranges::count(heard->items, QStringLiteral("chapter"), &ProjectEntityUpdate::entityType), 1 + kChapters);

    // The same file again with the batch refused: every item goes on its own, as before.
    server->setFailing(QStringLiteral("projects"), QStringLiteral("importChapters"), true);
    // A fresh mark in the log, so the calls of the first import are not counted again.
    const qsizetype second = server::testing::callsInLog(*server).size();
    importAs(QStringLiteral("Tides again"));
    // Each of the 241 scenes now has its own successful call, where the first import had none.
    EXPECT_EQ(callsSince(second).filter(QStringLiteral("projects.createScene 200")).size(), 1 + kChapters * kScenesPerChapter);
    EXPECT_EQ(notice(), QStringLiteral("Imported \"Tides again\" — %1 scenes.").arg(1 + kChapters * kScenesPerChapter));
    const QStringList batched = contentsOf(QStringLiteral("Tides"));
    // Two lines for the opening chapter and its scene, then 1 + 8 for each of the 30 chapters:
    // 272. Checked first, so that two equal but incomplete lists cannot pass.
    ASSERT_EQ(batched.size(), 2 + kChapters * (1 + kScenesPerChapter));
    EXPECT_EQ(batched, contentsOf(QStringLiteral("Tides again")));
    EXPECT_TRUE(batched.front().startsWith(u"Chapter 1 "));
    // The opening text has no heading, so its own words became the scene's title, in a chapter
    // placed before all others.
    EXPECT_TRUE(batched[1].startsWith(u"  Before the first chapter. #1 ")) << batched[1].toStdString();
}

// The last argument names each run after its format, so a failure reads "markdown" or "docx" and
// not a row number.
INSTANTIATE_TEST_SUITE_P(Formats, BatchedImport, ::testing::Values(
    BookFormat{"markdown", QStringLiteral("Tides.md"), markdownBook, MarkdownImportDialog::show, "singleFile"},
    BookFormat{"docx", QStringLiteral("Tides.docx"), wordBook, DocxImportDialog::show, "chooseDocx"}),
    [](const auto &info) { return std::string(info.param.name); });

// A book of more text than one call carries goes in several, each whole: closing the dialog
// between them makes nothing after and removes the book with the chapters already stored.
class LongImport : public ImportFixture
{
protected:
    std::shared_ptr<protocol::testing::Outcome<void>> outcome;
};

TEST_F(LongImport, GoesInSeveralCallsAndAClosedDialogStopsBetweenThem)
{
    server::testing::logEveryCall(server, clock);
    QByteArray text;
    const QByteArray paragraph = QByteArray(1'000, 'w') + "\n\n";
    for (int c = 1; c <= 3; ++c) {
        text += "# Part " + QByteArray::number(c) + "\n\n";
        // The bound is for the whole text so far, so each part adds about three quarters of a
        // batch: 0.75, 1.5 and 2.25 after the three parts. No two parts fit into one call
        // together, and each goes in its own.
        while (text.size() < c * (ManuscriptImport::kBatchCharacters * 3 / 4))
            text += paragraph;
    }
    answers->files = {writeFile(QStringLiteral("Long.md"), text)};
    outcome = open(MarkdownImportDialog::show(*container, &window));
    auto *shown = qobject_cast<SectionImportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }, std::chrono::minutes(2)));
    shown->bookTitleField()->edit()->selectAll();
    QTest::keyClicks(shown->bookTitleField()->edit(), QStringLiteral("Long"));
    QPointer<SectionImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    // This line shows while the second part is being stored, so the dialog is closed in the middle
    // of the import and not before or after it.
    ASSERT_TRUE(spinUntil([&] { return guard->progressLine() == QStringLiteral("Creating chapter \"Part 2\"…"); },
                          std::chrono::minutes(2)));
    click(shown->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    // Waits for the opening words only and compares the whole notice next, so a wrong ending is
    // printed instead of running into the time limit.
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Import stopped."); }, std::chrono::minutes(2)));
    EXPECT_EQ(notice(), QStringLiteral("Import stopped. Nothing was kept."));
    EXPECT_FALSE(serverBook(QStringLiteral("Long")));
    // One call removes the book together with its chapters; they are not deleted one by one.
    EXPECT_EQ(server::testing::callsInLog(*server).filter(QStringLiteral("projects.deleteBook 200")).size(), 1);
    // The call under way at the closing was still completed, and the third part was never sent.
    EXPECT_EQ(server::testing::callsInLog(*server).filter(QStringLiteral("projects.importChapters 200")).size(), 2);
}

// The server gone half way: what was stored cannot be removed now, so its removal waits in the
// queue of offline writes and the book is out of the author's tree at once.
TEST_F(LongImport, ADroppedConnectionLeavesNoHalfBook)
{
    QByteArray text;
    const QByteArray paragraph = QByteArray(1'000, 'w') + "\n\n";
    for (int c = 1; c <= 3; ++c) {
        text += "# Part " + QByteArray::number(c) + "\n\n";
        // Again three quarters of a batch per part, so the first part is stored by a call of its
        // own before the second begins.
        while (text.size() < c * (ManuscriptImport::kBatchCharacters * 3 / 4))
            text += paragraph;
    }
    answers->files = {writeFile(QStringLiteral("Long.md"), text)};
    outcome = open(MarkdownImportDialog::show(*container, &window));
    auto *shown = qobject_cast<SectionImportDialog *>(dialog());
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown->findChild<QPushButton *>(QStringLiteral("singleFile")), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return shown->phase() == ImportPhase::review; }, std::chrono::minutes(2)));
    shown->bookTitleField()->edit()->selectAll();
    QTest::keyClicks(shown->bookTitleField()->edit(), QStringLiteral("Long"));
    QPointer<SectionImportDialog> guard(shown);
    QTest::keyClick(shown->importButton(), Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return guard->progressLine() == QStringLiteral("Creating chapter \"Part 2\"…"); },
                          std::chrono::minutes(2)));
    // Stopped while the second part is under way: the book and its first part are on the server by
    // now, and no call can remove them.
    stopServer();
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Import failed"); }, std::chrono::minutes(2)));
    // Beginning and end are checked apart, as the reason between them comes from the broken
    // connection.
    EXPECT_TRUE(notice().endsWith(u" Nothing was kept: book \"Long\" is removed as soon as the server answers."))
        << notice().toStdString();
    ASSERT_TRUE(guard);
    // Unlike a stopped import, a failed one leaves the dialog open and back at the review.
    EXPECT_EQ(guard->phase(), ImportPhase::review);
    bool cached = false;
    const auto tree = cachedTree();   // kept: a loop over a temporary's list outlives the temporary
    for (const Book &book : listOf(tree.books))
        cached = cached || book.title == QStringLiteral("Long");
    EXPECT_FALSE(cached);
    // Exactly one write waits: the removal covers the whole book, and nothing of the failed import
    // is queued to be made later.
    EXPECT_EQ(queue().count(), 1u);   // the book's removal
    restartServer();
    ASSERT_TRUE(serverBook(QStringLiteral("Long")));   // stored before the server went
    setOnline(false);
    setOnline(true);   // the server answers again: the queue is sent
    ASSERT_TRUE(replayEnded());
    // No error and no book: the server accepted the queued removal, and the entry was not merely
    // dropped.
    EXPECT_FALSE(queue().lastError);
    EXPECT_FALSE(serverBook(QStringLiteral("Long")));
}

} // namespace
} // namespace brevadine::app::testing
