// tests/server/backup_methods_test.cpp: cloud-storage connections, folders, schedules and backup
// runs through the real client against the fake provider: the tokens stay sealed on the server,
// every call reaches only the author's own accounts and schedules, and a run writes real files
// that the outside tools accept, keeps only the most recent backups and tells what failed.
#include "common/asset_paths.h"
#include "server/backup/backup_files.h"
#include "server/backup/backup_schedules.h"
#include "tests/server/cloud_fixture.h"
#include "tests/server/held_workers.h"
#include "tests/server/test_images.h"
#include "tests/support/file_checks.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace brevadine::server::testing {
namespace {

using namespace std::chrono_literals;
using protocol::testing::settle;

// Each test starts with one project, a book with a written scene, a connected account and an empty
// backup folder in it. A book is needed for the formats that are written per book, and the
// folder's file count starts at zero.
class BackupMethods : public CloudFixture
{
protected:
    // The order follows the ids: the book needs the project, the scene comes from the book's first
    // chapter, and the folder needs the connection. The scene's sentence is looked for later in
    // the text of the PDF.
    void SetUp() override
    {
        CloudFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        project = annsProject(QStringLiteral("Winter"));
        const Book book = withFirstChapter(
            *ann->client, finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("The Frost")})));
        const Scene scene = book.drafts->front().chapters->front().scenes->front();
        finish(ann->client->projects.saveSceneContent(scene.id, QStringLiteral("[{\"insert\":\"Mara waited by the frozen well.\\n\"}]"), 6, 6, 31));
        connection = connect(*ann);
        folder = finish(ann->client->cloudStorage.createFolder(connection.id, std::nullopt, QStringLiteral("Backups")));
    }

    // Returns the schedule as the server stored it, with the id that runNow, updateSchedule and
    // deleteSchedule need. A refused schedule makes finish throw, which ends the test.
    BackupSchedule created(BackupSchedule schedule) { return finish(ann->client->backup.createSchedule(schedule)); }

    Project project;
    CloudStorageConnectionStatus connection;
    // Made without a parent, so it lies at the account's root and is the one folder a root listing
    // shows.
    CloudStorageFolder folder;
};

// Each part of the archive that holds XML, read whole: none may be malformed.
QString malformedPartsOf(const QString &archive)
{
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive});
    // An archive that cannot be listed gives a message, never an empty string, because callers
    // take empty to mean that no part is malformed.
    if (!list.waitForFinished(60'000) || list.exitCode() != 0)
        return QStringLiteral("unzip cannot list it");
    QStringList bad;
    for (const QString &part : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // Pictures and other parts that are not XML by their ending are passed over. The .rels
        // parts of a DOCX are XML as well.
        if (!part.endsWith(u".xml") && !part.endsWith(u".rels"))
            continue;
        QProcess read;
        QString pattern = part;   // unzip reads its names as wildcards
        // "[Content_Types].xml" becomes "\[Content_Types\].xml". Left as it is, the bracketed part
        // would match one single character and the entry would not be found.
        pattern.replace(u'[', QStringLiteral("\\[")).replace(u']', QStringLiteral("\\]"));
        read.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, pattern});
        read.waitForFinished(60'000);
        QXmlStreamReader reader(read.readAllStandardOutput());
        // A parse error also puts the reader at its end, so the loop stops on malformed input. A
        // part that unzip printed nothing for ends too early and is reported like any other broken
        // one.
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            bad << part + QStringLiteral(": ") + reader.errorString();
    }
    return bad.join(u'\n');
}

// What a tool prints of a file, or empty when it cannot run.
QByteArray toolOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // A tool that is missing, takes over five minutes or exits with an error gives empty output,
    // so a caller that looks for certain bytes or words fails on that check.
    if (!process.waitForFinished(300'000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// unzip -p writes nothing but the entry's bytes, so the result can be compared with an uploaded
// picture byte for byte. The name is handed over without escaping, unlike in malformedPartsOf: one
// with brackets, a star or a question mark would be read as a pattern.
QByteArray entryOf(const QString &archive, const QString &entry) { return toolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, entry}); }

// A backup's name is its stem, a space, a stamp and the extension. The stem "Winter" also fits
// "Winter - The Frost ...", so the extension has to tell the project's zip from the files of its
// books. The first match is returned, or an empty string when there is none.
QString backupFileEndingIn(const QStringList &names, const QString &stem, const QString &extension)
{
    for (const QString &name : names)
        if (name.startsWith(stem + u' ') && name.endsWith(u'.' + extension))
            return name;
    return {};
}

TEST_F(BackupMethods, AConnectedAccountIsListedWithItsLabelAndItsTokensAreNeverStoredOrLoggedInClear)
{
    const RecordList<CloudStorageConnectionStatus> listed = finish(ann->client->cloudStorage.listConnections());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, connection.id);
    EXPECT_EQ(listed[0].accountLabel, QString::fromLatin1(FakeCloudProvider::kAccountLabel));
    EXPECT_TRUE(listed[0].isValid);
    EXPECT_TRUE(finish(bob->client->cloudStorage.listConnections()).empty());
    const QByteArray stored = everythingStored();
    // Without this check the loop below could run over an empty list and pass without having
    // looked for a single token.
    ASSERT_FALSE(fake.issuedTokens().isEmpty());
    for (const QString &token : fake.issuedTokens())
        EXPECT_FALSE(stored.contains(token.toUtf8())) << token.toStdString();
}

TEST_F(BackupMethods, TheCodeIsRefusedWithAnotherVerifierOrRedirectAndNothingIsStored)
{
    // Each row changes one thing, the verifier or the redirect address, and leaves the other
    // right, so the refusal can be put down to that one.
    struct Case
    {
        const char *name;
        bool otherVerifier;
        QString redirect;
    };
    for (const Case &row : {Case{"verifier", true, kRedirect}, Case{"redirect", false, QStringLiteral("http://127.0.0.1:53683")}}) {
        SCOPED_TRACE(row.name);
        // Each row goes through its own consent and gets its own code, so the second exchange does
        // not depend on what the first did to its code.
        const Pkce pkce = newPkce();
        const QString consent =
            finish(ann->client->cloudStorage.startOAuth(CloudStorageProvider::googleDrive, kRedirect, pkce.state, pkce.challenge));
        const QString code = followConsent(consent).queryItemValue(QStringLiteral("code"));
        // The verifier of a second, unrelated pair cannot match the challenge that was sent when
        // the consent began.
        const QString verifier = row.otherVerifier ? newPkce().verifier : pkce.verifier;
        EXPECT_THROW(finish(ann->client->cloudStorage.completeOAuth(CloudStorageProvider::googleDrive, code, verifier, row.redirect)),
                     std::exception);
    }
    // The provider's own list of errors, in row order, shows that each exchange failed for the
    // reason its row is about and not for some other one.
    EXPECT_EQ(fake.tokenErrors(), QStringList({QStringLiteral("verifier does not match the challenge"),
                                               QStringLiteral("redirect address differs")}));
    // The one connection is the one made in SetUp.
    EXPECT_EQ(finish(ann->client->cloudStorage.listConnections()).size(), 1u);
}

TEST_F(BackupMethods, AProviderTheServerHasNotSetUpAndARedirectAwayFromTheLoopbackAreRefused)
{
    const Pkce pkce = newPkce();
    // Caught by hand where EXPECT_THROW would do for the refusal alone, because the message has to
    // name the provider that is not set up.
    try {
        (void)finish(ann->client->cloudStorage.startOAuth(CloudStorageProvider::dropbox, kRedirect, pkce.state, pkce.challenge));
        ADD_FAILURE() << "Dropbox was offered";
    } catch (const std::exception &error) {
        EXPECT_NE(std::string(error.what()).find("Dropbox is not set up on this server"), std::string::npos) << error.what();
    }
    // Three ways to miss the accepted form: another host, the loopback address with a path after
    // it, and the name localhost in place of the numeric address.
    for (const QString &redirect : {QStringLiteral("https://evil.example/catch"), QStringLiteral("http://127.0.0.1:53682/path"),
                                    QStringLiteral("http://localhost:53682")})
        EXPECT_THROW(finish(ann->client->cloudStorage.startOAuth(CloudStorageProvider::googleDrive, redirect, pkce.state, pkce.challenge)),
                     std::exception)
            << redirect.toStdString();
}

TEST_F(BackupMethods, FoldersAreListedAndCreatedThroughTheProviderAtTheRootAndBelow)
{
    const RecordList<CloudStorageFolder> root = finish(ann->client->cloudStorage.listFolders(connection.id, std::nullopt));
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].name, QStringLiteral("Backups"));
    // The word "root" and no folder at all stand for the same place, so both listings have one
    // folder.
    EXPECT_EQ(finish(ann->client->cloudStorage.listFolders(connection.id, QStringLiteral("root"))).size(), 1u);
    // The spaces around the name are cut off before the folder is made, and the path is put
    // together from the parent: "  Drafts " inside "Backups" gives "Backups / Drafts".
    const CloudStorageFolder drafts = finish(ann->client->cloudStorage.createFolder(connection.id, folder.id, QStringLiteral("  Drafts ")));
    EXPECT_EQ(drafts.name, QStringLiteral("Drafts"));
    EXPECT_EQ(drafts.path, QStringLiteral("Backups / Drafts"));
    const RecordList<CloudStorageFolder> inside = finish(ann->client->cloudStorage.listFolders(connection.id, folder.id));
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].id, drafts.id);
    // A name that is empty once trimmed, one with a slash and the parent-directory name are
    // refused.
    for (const QString &name : {QStringLiteral("   "), QStringLiteral("a/b"), QStringLiteral("..")})
        EXPECT_THROW(finish(ann->client->cloudStorage.createFolder(connection.id, folder.id, name)), std::exception) << name.toStdString();
}

TEST_F(BackupMethods, AnotherAuthorReachesNoneOfTheAccountsOrSchedules)
{
    const BackupSchedule schedule = created(scheduleFor(connection, folder.id, true, false, false, false));
    EXPECT_THROW(finish(bob->client->cloudStorage.listFolders(connection.id, std::nullopt)), std::exception);
    EXPECT_THROW(finish(bob->client->cloudStorage.createFolder(connection.id, std::nullopt, QStringLiteral("Mine"))), std::exception);
    EXPECT_THROW(finish(bob->client->cloudStorage.disconnect(connection.id)), std::exception);
    EXPECT_THROW(finish(bob->client->backup.runNow(schedule.id)), std::exception);
    EXPECT_THROW(finish(bob->client->backup.deleteSchedule(schedule.id)), std::exception);
    // A copy of Ann's schedule with her id and only the folder changed. Had the update gone
    // through, the last check of this test would find "elsewhere" in her list.
    BackupSchedule taken = schedule;
    taken.destinationFolderId = QStringLiteral("elsewhere");
    EXPECT_THROW(finish(bob->client->backup.updateSchedule(taken)), std::exception);
    // Bob's schedule may not write to Ann's account or back up Ann's project.
    const CloudStorageConnectionStatus bobs = connect(*bob);
    // Sent by Bob but aimed at Ann's connection and folder.
    BackupSchedule intoAnns = scheduleFor(connection, folder.id, true, false, false, false);
    EXPECT_THROW(finish(bob->client->backup.createSchedule(intoAnns)), std::exception);
    // Here the destination is Bob's own account, so Ann's project is the one thing left to refuse.
    BackupSchedule ofAnns = scheduleFor(bobs, QStringLiteral("root"), true, false, false, false);
    ofAnns.projectId = project.id;
    EXPECT_THROW(finish(bob->client->backup.createSchedule(ofAnns)), std::exception);
    // The refused schedules must not have been stored on the way, and Ann's must be as she left
    // it.
    EXPECT_TRUE(finish(bob->client->backup.listSchedules()).empty());
    EXPECT_EQ(finish(ann->client->backup.listSchedules()).size(), 1u);
    EXPECT_EQ(finish(ann->client->backup.listSchedules())[0].destinationFolderId, folder.id);
}

TEST_F(BackupMethods, ASavedScheduleKeepsOnlyTheDayOfItsFrequencyAndTheServersRunFields)
{
    // Both days are set at first. Weekly keeps day 3 and drops the 9, and the run status sent
    // along is dropped as well.
    BackupSchedule weekly = scheduleFor(connection, folder.id, true, false, false, false);
    weekly.frequency = BackupFrequency::weekly;
    weekly.dayOfWeek = 3;
    weekly.dayOfMonth = 9;
    weekly.lastRunStatus = BackupRunStatus::success;   // not the application's to say
    const BackupSchedule stored = created(weekly);
    EXPECT_EQ(stored.dayOfWeek, 3);
    EXPECT_EQ(stored.dayOfMonth, std::nullopt);
    EXPECT_EQ(stored.lastRunStatus, std::nullopt);
    EXPECT_EQ(stored.authorId, ann->profile.id);

    // Built from the stored weekly schedule, so it still carries day 3 of the week, which the
    // change to monthly has to clear.
    BackupSchedule monthly = stored;
    monthly.frequency = BackupFrequency::monthly;
    monthly.dayOfMonth = 28;
    const BackupSchedule updated = finish(ann->client->backup.updateSchedule(monthly));
    EXPECT_EQ(updated.dayOfMonth, 28);
    EXPECT_EQ(updated.dayOfWeek, std::nullopt);
    // The next run is worked out again on an update: it now falls on the 28th and no longer on a
    // weekday.
    EXPECT_EQ(updated.nextRunAt.toDateTime().date().day(), 28);

    struct Bad
    {
        const char *name;
        std::function<void(BackupSchedule &)> spoil;
    };
    // Each row spoils one field of a schedule that was just accepted. Zip is the only format this
    // one has, so switching it off leaves none; 29 is one past the day accepted above, and hours
    // end at 23.
    for (const Bad &row : {Bad{"no folder", [](BackupSchedule &s) { s.destinationFolderId = QString(); }},
                           Bad{"no format", [](BackupSchedule &s) { s.includeZip = false; }},
                           Bad{"day 29", [](BackupSchedule &s) { s.dayOfMonth = 29; }},
                           Bad{"hour 24", [](BackupSchedule &s) { s.hourUtc = 24; }},
                           Bad{"keep none", [](BackupSchedule &s) { s.retentionCount = 0; }}}) {
        // A fresh copy for each row, so that the faults do not add up and hide which one was
        // refused.
        BackupSchedule spoilt = updated;
        row.spoil(spoilt);
        EXPECT_THROW(finish(ann->client->backup.updateSchedule(spoilt)), std::exception) << row.name;
    }
    finish(ann->client->backup.deleteSchedule(updated.id));
    EXPECT_TRUE(finish(ann->client->backup.listSchedules()).empty());
}

TEST_F(BackupMethods, RunNowWritesAZipAndEachBooksDocxPdfAndEpubThatTheToolsAccept)
{
    const BackupSchedule schedule = created(scheduleFor(connection, folder.id, true, true, true, true));
    const BackupRun run = finish(ann->client->backup.runNow(schedule.id));
    EXPECT_EQ(run.status, BackupRunStatus::success) << run.errorMessage.value_or(QString()).toStdString();
    // One zip for the project, and a DOCX, a PDF and an EPUB for its one book.
    EXPECT_EQ(run.fileCount, 4);
    const QStringList names = fake.fileNames(folder.id);
    ASSERT_EQ(names.size(), 4) << names.join(u',').toStdString();
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = fake.folderPath(folder.id) + u'/' + name;
        const QString extension = QFileInfo(name).suffix();
        // The zip holds the whole project and is named after it alone. The other formats are
        // written per book and add the book's title.
        EXPECT_TRUE(name.startsWith(extension == u"zip" ? QStringLiteral("Winter ") : QStringLiteral("Winter - The Frost ")));
        EXPECT_EQ(file_checks::bookFileComplaints(extension, path), QString());
        if (extension == u"docx") {
            EXPECT_EQ(malformedPartsOf(path), QString());
        }
    }
    const BackupSchedule after = finish(ann->client->backup.listSchedules())[0];
    EXPECT_EQ(after.lastRunStatus, BackupRunStatus::success);
    // After a run by hand the schedule must still have its next run ahead of the clock.
    EXPECT_TRUE(clock.currentTime() < after.nextRunAt);
}

// "All projects" with every format: the picture book's words and illustration and the book's
// covers are in each file that can hold them.
TEST_F(BackupMethods, AllProjectsHoldThePictureBookAndTheCoversInEveryFormatThatCanHoldThem)
{
    // The two covers differ in size and so in their bytes: a front cover put where the back cover
    // belongs would fail the comparisons below.
    const QByteArray front = imageBytes("PNG", QSize(60, 90));
    const QByteArray back = imageBytes("PNG", QSize(61, 91));
    // updateBook takes the whole book, so the stored one is fetched first and only its cover paths
    // are changed.
    Book book = finish(ann->client->projects.getBooksForProject(project.id)).front();
    book.frontCoverPath = finish(ann->client->fileUpload.uploadCover(front, QStringLiteral("front.png")));
    book.backCoverPath = finish(ann->client->fileUpload.uploadCover(back, QStringLiteral("back.png")));
    finish(ann->client->projects.updateBook(book));

    const QByteArray fox = imageBytes("PNG", QSize(240, 240));
    // The space in the file name is deliberate test data: the link in Pages.md has to cope with
    // it.
    const IllustrationAsset asset = finish(ann->client->fileUpload.uploadPictureBookIllustration(fox, QStringLiteral("lantern fox.png"), project.id));
    finish(ann->client->pictureBook.updateAssetAltText(asset.id, QStringLiteral("A fox holding a lantern")));
    const PictureBookDocument made = finish(ann->client->pictureBook.createDocument(PictureBookDocument{
        .projectId = project.id, .title = QStringLiteral("The Lantern Fox"), .trimWidthPt = 576, .trimHeightPt = 576,
        .createdAt = clock.currentTime()}));
    // The spread's id is chosen here, before the spread exists, because the page has to name its
    // spread. The spread made further down takes the same id.
    PictureBookPage page{.spreadId = Uuid::random(), .sortOrder = 0, .createdAt = clock.currentTime()};
    // The picture reaches from 0.1 to 0.5 in height and the text from 0.6 to 0.9, so neither
    // covers the other. The picture refers to the uploaded asset by id, and the text is a delta
    // held as a string inside the JSON, hence the double escaping.
    page.elements = RecordList<PictureBookPageElement>{
        PictureBookPageElement{.pageId = page.id, .type = QStringLiteral("image"), .sortOrder = 0,
                               .geometryJson = QStringLiteral(R"({"x":0.1,"y":0.1,"width":0.8,"height":0.4})"),
                               .payloadJson = QStringLiteral(R"({"assetId":"%1"})").arg(asset.id.toString()), .createdAt = clock.currentTime()},
        PictureBookPageElement{.pageId = page.id, .type = QStringLiteral("text"), .sortOrder = 1,
                               .geometryJson = QStringLiteral(R"({"x":0.1,"y":0.6,"width":0.8,"height":0.3})"),
                               .payloadJson = QStringLiteral(R"({"delta":"[{\"insert\":\"The fox lit the harbour path.\\n\"}]"})"),
                               .createdAt = clock.currentTime()}};
    PictureBookSpread spread{.id = page.spreadId, .documentId = made.id, .sortOrder = 0, .createdAt = clock.currentTime()};
    spread.pages = RecordList<PictureBookPage>{page};
    finish(ann->client->pictureBook.saveDocumentLayout(made, RecordList<PictureBookSpread>{spread}));

    BackupSchedule everything = scheduleFor(connection, folder.id, true, true, true, true);
    // No project id is what makes a schedule one of all projects. Should scheduleFor ever set one,
    // the test would no longer check what its name says.
    ASSERT_FALSE(everything.projectId) << "the schedule is of all projects";
    const BackupRun run = finish(ann->client->backup.runNow(created(everything).id));
    ASSERT_EQ(run.status, BackupRunStatus::success) << run.errorMessage.value_or(QString()).toStdString();
    const QStringList names = fake.fileNames(folder.id);
    // One zip, three files for The Frost, and a PDF and an EPUB for the picture book, which gets
    // no DOCX: 1 + 3 + 2 = 6.
    EXPECT_EQ(names.size(), 6) << names.join(u',').toStdString();
    // A missing file is reported here with the names that are there, and the empty path lets the
    // remaining checks go on.
    const auto pathOf = [&](const QString &stem, const QString &extension) {
        const QString name = backupFileEndingIn(names, stem, extension);
        EXPECT_FALSE(name.isEmpty()) << "no " << extension.toStdString() << " of " << stem.toStdString() << " in " << names.join(u',').toStdString();
        return name.isEmpty() ? QString() : fake.folderPath(folder.id) + u'/' + name;
    };

    const QString zip = pathOf(QStringLiteral("Winter"), QStringLiteral("zip"));
    EXPECT_EQ(entryOf(zip, QStringLiteral("Winter/Books/01 - The Frost/Front Cover.png")), front);
    EXPECT_EQ(entryOf(zip, QStringLiteral("Winter/Books/01 - The Frost/Back Cover.png")), back);
    const QString pages = QString::fromUtf8(entryOf(zip, QStringLiteral("Winter/Picture Books/01 - The Lantern Fox/Pages.md")));
    EXPECT_TRUE(pages.contains(u"The fox lit the harbour path.")) << pages.toStdString();
    // The alternative text set on the asset becomes the picture's caption in Markdown. The angle
    // brackets are needed because a bare link target may not contain a space.
    EXPECT_TRUE(pages.contains(u"![A fox holding a lantern](<Illustrations/lantern fox.png>)")) << pages.toStdString();
    EXPECT_EQ(entryOf(zip, QStringLiteral("Winter/Picture Books/01 - The Lantern Fox/Illustrations/lantern fox.png")), fox);

    const QString pictureStem = QStringLiteral("Winter - The Lantern Fox (picture book)");
    for (const QString &extension : {QStringLiteral("pdf"), QStringLiteral("epub")}) {
        SCOPED_TRACE(extension.toStdString());
        const QString path = pathOf(pictureStem, extension);
        EXPECT_EQ(file_checks::bookFileComplaints(extension, path), QString());
        // Both formats are reduced to text before the search: pdftotext writes to standard output
        // for "-", and for the EPUB unzip prints all the XHTML entries that the pattern matches.
        const QString text = extension == u"pdf"
                                 ? QString::fromUtf8(toolOutput(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}))
                                 : QString::fromUtf8(toolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("*.xhtml")}));
        EXPECT_TRUE(text.contains(u"The fox lit the harbour path.")) << text.toStdString();
    }
    EXPECT_TRUE(toolOutput(QStringLiteral("unzip"), {QStringLiteral("-l"), pathOf(pictureStem, QStringLiteral("epub"))}).contains(".png"))
        << "the EPUB carries the illustration";

    const QString epub = pathOf(QStringLiteral("Winter - The Frost"), QStringLiteral("epub"));
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("epub"), epub), QString());
    EXPECT_EQ(entryOf(epub, QStringLiteral("OEBPS/images/cover.png")), front);
    EXPECT_EQ(entryOf(epub, QStringLiteral("OEBPS/images/back-cover.png")), back);
    // The closing spine tag straight after the back cover's entry proves that nothing follows it.
    // The line break and the indent are part of the match, so a change in how the file is laid out
    // fails here too.
    EXPECT_TRUE(QString::fromUtf8(entryOf(epub, QStringLiteral("OEBPS/content.opf"))).contains(u"<itemref idref=\"back-cover\"/>\n  </spine>"))
        << "the back cover is the last page";

    // The PDF: the front cover first, the chapter, the back cover last, each cover a picture.
    const QString pdf = pathOf(QStringLiteral("Winter - The Frost"), QStringLiteral("pdf"));
    EXPECT_EQ(file_checks::bookFileComplaints(QStringLiteral("pdf"), pdf), QString());
    // pdfimages prints two heading lines before its table, which mid(2) drops. What is left is one
    // line per picture, with the page number in the first column.
    const QStringList images = QString::fromUtf8(toolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Takes what follows "Pages:" up to the end of that line, so "Pages:   3" gives "3".
    const QString pageCount = QString::fromUtf8(toolOutput(QStringLiteral("pdfinfo"), {pdf})).section(QStringLiteral("Pages:"), 1).section(u'\n', 0, 0).trimmed();
    ASSERT_EQ(images.size(), 2) << images.join(u'\n').toStdString();
    // The columns are padded with spaces; simplified() removes the leading ones, without which the
    // first field would be empty. The first picture must be on page 1 and the second on the last
    // page.
    EXPECT_EQ(images[0].simplified().section(u' ', 0, 0), QStringLiteral("1"));
    EXPECT_EQ(images[1].simplified().section(u' ', 0, 0), pageCount);
    EXPECT_TRUE(QString::fromUtf8(toolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})).contains(u"Mara waited by the frozen well."));
}

// The files are written on a worker: while the workers are held, none is made, Bob is answered
// and the run waits.
TEST_F(BackupMethods, TheFilesOfARunAreWrittenOnAWorkerWhileOtherCallsAreAnswered)
{
    const BackupSchedule schedule = created(scheduleFor(connection, folder.id, true, true, true, true));
    {
        // The first half calls the file maker directly, with no upload, so only the writing of
        // files is tested. The block ends this hold before the second one begins.
        HeldWorkers held;
        BackupFileMaker maker(common::assetPath(QStringLiteral("fonts")), server->options().dataDir);
        // The material is read from the records here, as an argument, before make is called: the
        // worker gets the data and not the reading of it.
        const auto made = protocol::testing::start(maker.make(readBackupMaterial(server->records(), schedule), schedule, clock.currentTime()));
        EXPECT_FALSE(made->done) << "the files were written on the event loop";
        held.release();
        ASSERT_TRUE(spinUntil([&] { return made->done; }));
        EXPECT_EQ(made->get().made.size(), 4u);
    }
    HeldWorkers held;
    // Both calls are started without waiting for either. Bob's must finish while the workers are
    // still held, which it could not do if the run were blocking the event loop.
    const auto run = protocol::testing::start(ann->client->backup.runNow(schedule.id));
    const auto projects = protocol::testing::start(bob->client->projects.getProjectsForAuthor(bob->profile));
    ASSERT_TRUE(spinUntil([&] { return projects->done; }));
    EXPECT_NO_THROW(projects->get());
    EXPECT_FALSE(run->done) << "the files were written on the event loop";
    held.release();
    ASSERT_TRUE(spinUntil([&] { return run->done; }));
    EXPECT_EQ(run->get().status, BackupRunStatus::success) << run->get().errorMessage.value_or(QString()).toStdString();
    // The files made in the first half were never uploaded, so these four come from the run alone.
    EXPECT_EQ(fake.fileNames(folder.id).size(), 4);
}

TEST_F(BackupMethods, TheOldestBackupsBeyondTheRetentionCountAreDeletedAndOtherFilesStay)
{
    BackupSchedule schedule = scheduleFor(connection, folder.id, true, false, false, false);
    // Zip only, so each run adds one file: four runs with a count of 2 must leave the last two.
    schedule.retentionCount = 2;
    schedule = created(schedule);
    QStringList firstNames;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(finish(ann->client->backup.runNow(schedule.id)).status, BackupRunStatus::success);
        // After the first run the folder holds that run's file alone, so its name is noted now to
        // be missed later.
        if (i == 0)
            firstNames = fake.fileNames(folder.id);
        clock.advance(1s);   // each run its own stamp
    }
    const QStringList kept = fake.fileNames(folder.id);
    ASSERT_EQ(kept.size(), 2) << kept.join(u',').toStdString();
    EXPECT_FALSE(kept.contains(firstNames.value(0)));
    // A second schedule's backups in the same folder are not the first one's to count.
    BackupSchedule other = scheduleFor(connection, folder.id, true, false, false, false);
    // With a count of 1, this schedule would delete the first one's backups if it took them for
    // its own. The three files are the first schedule's 2 and its own 1.
    other.retentionCount = 1;
    other = created(other);
    ASSERT_EQ(finish(ann->client->backup.runNow(other.id)).status, BackupRunStatus::success);
    EXPECT_EQ(fake.fileNames(folder.id).size(), 3);
}

TEST_F(BackupMethods, ARunThatFailsPartWayNamesTheFailedFilesReportsFailureAndDeletesNoOlderBackup)
{
    // Zip and PDF, so each run is of two files and one of them can fail while the other gets
    // through.
    BackupSchedule schedule = scheduleFor(connection, folder.id, true, false, true, false);
    // With a count of 1, a second run that succeeded would delete the first run's files. That
    // makes their survival below the proof that a failed run deletes nothing.
    schedule.retentionCount = 1;
    schedule = created(schedule);
    ASSERT_EQ(finish(ann->client->backup.runNow(schedule.id)).status, BackupRunStatus::success);
    const QStringList good = fake.fileNames(folder.id);
    clock.advance(1s);
    fake.failUploadsEndingWith(QStringLiteral(".pdf"));
    const BackupRun run = finish(ann->client->backup.runNow(schedule.id));
    EXPECT_EQ(run.status, BackupRunStatus::failed);
    // The zip still arrives although the PDF is refused; one failed file is enough to make the
    // whole run a failed one.
    EXPECT_EQ(run.fileCount, 1);
    const QString message = run.errorMessage.value_or(QString());
    EXPECT_TRUE(message.contains(QStringLiteral("1 of 2 files backed up"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Winter - The Frost "))) << message.toStdString();
    for (const QString &name : good)
        EXPECT_TRUE(fake.fileNames(folder.id).contains(name)) << name.toStdString();
    const BackupSchedule after = finish(ann->client->backup.listSchedules())[0];
    EXPECT_EQ(after.lastRunStatus, BackupRunStatus::failed);
    // The same message is kept in three places: on the run, on the schedule and, further down, in
    // the activity log.
    EXPECT_EQ(after.lastRunError, run.errorMessage);
    // Both runs in the author's activity log, newest first, under the backup component.
    const RecordList<ActivityLog> logged = finish(ann->client->activityLog.getActivitiesForAuthor(ann->profile.id));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].component, EventComponent::backup);
    EXPECT_EQ(logged[0].description, QStringLiteral("Backup to Google Drive failed"));
    EXPECT_EQ(logged[0].subDescription, run.errorMessage);
    EXPECT_EQ(logged[1].description, QStringLiteral("Backed up 2 files to Google Drive"));
    // What was backed up and where it went, by the folder's name and not its id.
    EXPECT_EQ(logged[1].subDescription, QStringLiteral("All projects → Backups"));
}

TEST_F(BackupMethods, AScheduleRunsOnTheServersClockAndRefreshesAnExpiredSignIn)
{
    const QDateTime now = clock.currentTime().toDateTime().toUTC();
    BackupSchedule schedule = scheduleFor(connection, folder.id, true, false, false, false);
    // Only the hour and the minute go into the schedule. The seconds are lost, so the run may fall
    // due up to 59 seconds early, which leaves plenty of room for the steps of 90 and 40 minutes.
    const QDateTime due = now.addSecs(2 * 3600);
    schedule.hourUtc = due.time().hour();
    schedule.minuteUtc = due.time().minute();
    schedule = created(schedule);
    // The access token is made useless before the run is due, so the scheduled run has to renew
    // the sign-in by itself, with no call from Ann.
    fake.expireAccessTokens();
    // 90 of the 120 minutes: not yet due. settle() lets waiting work go ahead first, so the empty
    // folder is no mere matter of having looked too soon.
    clock.advance(90min);
    settle();
    EXPECT_TRUE(fake.fileNames(folder.id).isEmpty());
    // 130 minutes in all, ten past the due time.
    clock.advance(40min);
    ASSERT_TRUE(spinUntil([&] { return fake.fileNames(folder.id).size() == 1; }));
    // Waited for separately, as the file may be in the folder before the outcome of the run is on
    // the schedule.
    ASSERT_TRUE(spinUntil([&] { return finish(ann->client->backup.listSchedules())[0].lastRunStatus == BackupRunStatus::success; }));
    EXPECT_EQ(fake.refreshes(), 1);
    // A schedule switched off does not run.
    BackupSchedule off = finish(ann->client->backup.listSchedules())[0];
    off.isActive = false;
    finish(ann->client->backup.updateSchedule(off));
    // A little over a day, so that the schedule's time of day comes round again.
    clock.advance(25h);
    settle();
    EXPECT_EQ(fake.fileNames(folder.id).size(), 1);
}

TEST_F(BackupMethods, TwoRunsThatFindTheSignInExpiredRefreshItOnceAndBothSucceed)
{
    const BackupSchedule first = created(scheduleFor(connection, folder.id, true, false, false, false));
    const BackupSchedule second = created(scheduleFor(connection, folder.id, true, false, false, false));
    fake.expireAccessTokens();
    clock.advance(2h);   // past the access token's hour
    // The second run is started before the first is waited for, so both can meet the expired
    // sign-in at the same time.
    const auto one = protocol::testing::start(ann->client->backup.runNow(first.id));
    const auto other = protocol::testing::start(ann->client->backup.runNow(second.id));
    ASSERT_TRUE(spinUntil([&] { return one->done && other->done; }));
    EXPECT_EQ(one->get().status, BackupRunStatus::success) << one->get().errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(other->get().status, BackupRunStatus::success) << other->get().errorMessage.value_or(QString()).toStdString();
    // One refresh for two runs: the second has to go on with the sign-in that the first renewed.
    EXPECT_EQ(fake.refreshes(), 1);
    EXPECT_TRUE(finish(ann->client->cloudStorage.listConnections())[0].isValid);
}

TEST_F(BackupMethods, ARefusedRefreshMarksTheAccountForReconnectingAndTheRunFails)
{
    const BackupSchedule schedule = created(scheduleFor(connection, folder.id, true, false, false, false));
    fake.expireAccessTokens();
    // With the refresh token gone as well, the renewal itself is refused. In the tests above only
    // the access token had expired.
    fake.forgetRefreshTokens();
    clock.advance(2h);
    const BackupRun run = finish(ann->client->backup.runNow(schedule.id));
    EXPECT_EQ(run.status, BackupRunStatus::failed);
    // The account stays in the list, marked invalid and with the reason, so that its author can
    // see it needs connecting again.
    const CloudStorageConnectionStatus status = finish(ann->client->cloudStorage.listConnections())[0];
    EXPECT_FALSE(status.isValid);
    EXPECT_TRUE(status.lastError.value_or(QString()).contains(QStringLiteral("refused the sign-in"))) << status.lastError.value_or(QString()).toStdString();
}

TEST_F(BackupMethods, DisconnectingRemovesTheAccountAndItsSchedules)
{
    (void)created(scheduleFor(connection, folder.id, true, false, false, false));
    // Only the account is removed by a call; the schedule that wrote to it must go along without a
    // deleteSchedule.
    finish(ann->client->cloudStorage.disconnect(connection.id));
    EXPECT_TRUE(finish(ann->client->cloudStorage.listConnections()).empty());
    EXPECT_TRUE(finish(ann->client->backup.listSchedules()).empty());
}

struct NextRunCase
{
    const char *name;
    const char *after;   // UTC
    BackupFrequency frequency;
    int hour;
    int minute;
    // Read according to the frequency: for weekly the day of the week, with Monday as 1 and Sunday
    // as 7, for monthly the day of the month. Daily rows leave it empty.
    std::optional<int> day;
    const char *expected;
};

// Needs neither server nor client: nextRunAfter works out its answer from the schedule and the
// time it is given.
class NextBackupRun : public ::testing::TestWithParam<NextRunCase> {};

TEST_P(NextBackupRun, IsTheFirstMatchingTimeAfterNow)
{
    const NextRunCase &row = GetParam();
    BackupSchedule schedule{.frequency = row.frequency, .hourUtc = row.hour, .minuteUtc = row.minute};
    // The row's day goes only into the field its frequency uses; the other one stays unset, as in
    // a stored schedule.
    if (row.frequency == BackupFrequency::weekly)
        schedule.dayOfWeek = row.day;
    if (row.frequency == BackupFrequency::monthly)
        schedule.dayOfMonth = row.day;
    // The answer lies strictly after the given time: at exactly 02:00, a daily run at 02:00 is
    // tomorrow's. A weekly run for day 7, asked for on Tuesday the 29th, is five days on, 3
    // January. For the 28th of the month, asked for on the 29th, it moves to 28 January.
    const Timestamp next = nextRunAfter(schedule, Timestamp::parse(QString::fromLatin1(row.after)));
    EXPECT_EQ(next, Timestamp::parse(QString::fromLatin1(row.expected)));
}

// 2026-12-29 is a Tuesday.
INSTANTIATE_TEST_SUITE_P(Cadences, NextBackupRun, ::testing::Values(
    NextRunCase{"daily_later_today", "2026-12-29T01:00:00Z", BackupFrequency::daily, 2, 0, {}, "2026-12-29T02:00:00Z"},
    NextRunCase{"daily_at_the_time_is_tomorrow", "2026-12-29T02:00:00Z", BackupFrequency::daily, 2, 0, {}, "2026-12-30T02:00:00Z"},
    NextRunCase{"weekly_sunday", "2026-12-29T03:00:00Z", BackupFrequency::weekly, 2, 30, 7, "2027-01-03T02:30:00Z"},
    NextRunCase{"weekly_same_day_passed", "2026-12-29T03:00:00Z", BackupFrequency::weekly, 2, 0, 2, "2027-01-05T02:00:00Z"},
    NextRunCase{"monthly_next_month", "2026-12-29T03:00:00Z", BackupFrequency::monthly, 4, 15, 28, "2027-01-28T04:15:00Z"},
    NextRunCase{"monthly_this_month", "2027-02-01T00:00:00Z", BackupFrequency::monthly, 0, 0, 28, "2027-02-28T00:00:00Z"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server::testing
