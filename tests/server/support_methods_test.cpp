// tests/server/support_methods_test.cpp: support tickets and bug reports on the local server: each
// author reaches only their own records; tickets get numbers; attachments of any kind are kept
// under a name of the server's own with a safe file name, within a size and a count limit, and
// served back by address as a type no browser runs; refused calls leave nothing behind.
#include "protocol/arguments.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/server_client.h"
#include "server/uploads/attachment_files.h"
#include "tests/server/call_outcome.h"
#include "tests/server/server_fixture.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::server::testing {
namespace {

// Exercises support tickets, bug reports and their attachments through two signed-in authors, and
// fetches stored files with plain HTTP as somebody without a client would. Submissions go through
// helpers that name the endpoint and method themselves, so a test can choose the platform and the
// type. Calls expected to succeed are awaited with finish(), while refusals are turned into an
// Outcome. After a refusal the tests look at the lists and at the attachment folder to see that
// nothing was left there. The file name rules are checked at the end without a server.
struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray type;
};

class SupportMethods : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() ends that function but not this one, so
        // without the check the authors would be registered on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.org"));
        bob = registerAuthor(QStringLiteral("bob@example.org"));
    }
    // Sends no access token. The path is appended to the base URL as it stands, so it is given
    // without a leading slash, just as the server returns attachment addresses.
    Reply get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        // The values are copied out here because the reply does not outlive the local network
        // manager. Without an HTTP answer the status converts to 0, which matches none of the
        // expected codes.
        Reply got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(), reply->rawHeader("Content-Type")};
        reply->deleteLater();
        return got;
    }
    QStringList storedFiles() const
    {
        // A folder that does not exist gives an empty list, so this also works before the first
        // upload.
        return QDir(attachmentFolderIn(dir.path())).entryList(QDir::Files);
    }
    // The platform as the application sends it: the device's own, not the proxy's fixed one.
    static QCoro::Task<SupportTicket> submitTicket(Client &client, QString subject, QString description, QString platform)
    {
        return client.supportTicket.client().call<SupportTicket>(
            QStringLiteral("supportTicket"), QStringLiteral("submit"),
            {arg("subject", subject), arg("description", description), arg("platform", platform)});
    }
    // The type is passed as free text so that a test can send one the server does not know. The
    // description is null in each report, so a report is accepted without one.
    static QCoro::Task<BugReport> submitReport(Client &client, QString title, QString type)
    {
        return client.bugReport.client().call<BugReport>(
            QStringLiteral("bugReport"), QStringLiteral("submit"),
            {arg("title", title), arg("description", QString()), arg("platform", QStringLiteral("Plan 9")), arg("type", type),
             arg("appVersion", QStringLiteral("2.4.0"))});
    }
    SupportTicket ticketOf(SignedInAuthor &author, const QString &subject = QStringLiteral("Export stops"))
    {
        // In the raw string the \n stays a backslash and an n, which is the JSON escape for a line
        // break and not a line break itself.
        return finish(submitTicket(*author.client, subject, QStringLiteral(R"([{"insert":"It stops\n"}])"), QStringLiteral("Plan 9")));
    }
    BugReport reportOf(SignedInAuthor &author) { return finish(submitReport(*author.client, QStringLiteral("Crash"), QStringLiteral("bug"))); }

    std::unique_ptr<SignedInAuthor> ann;
    std::unique_ptr<SignedInAuthor> bob;
};

TEST_F(SupportMethods, ATicketIsNumberedOpenAndKeepsWhatWasSent)
{
    // The spaces around the subject are there to be trimmed, as checked below.
    const SupportTicket first = ticketOf(*ann, QStringLiteral("  Export stops  "));
    const SupportTicket second = ticketOf(*bob);
    // The numbers run on across authors: Ann's ticket takes 1001 and Bob's 1002. The exact values
    // hold as long as the server starts the test without tickets.
    EXPECT_EQ(first.ticketNumber, QStringLiteral("T-1001"));
    EXPECT_EQ(second.ticketNumber, QStringLiteral("T-1002"));
    EXPECT_EQ(first.subject, u"Export stops");
    EXPECT_EQ(first.status, u"open");
    EXPECT_EQ(first.source, u"app");
    EXPECT_EQ(first.platform, QStringLiteral("Plan 9"));
    EXPECT_EQ(first.authorId, std::optional(ann->profile.id));
    const RecordList<SupportTicket> listed = finish(ann->client->supportTicket.listMyTickets());
    // Two tickets exist by now, so a list of one shows that Bob's is left out.
    ASSERT_EQ(listed.size(), 1u);
    // The description comes back character for character, whereas the subject and the replies are
    // trimmed.
    EXPECT_EQ(listed.front().description, QStringLiteral(R"([{"insert":"It stops\n"}])"));

    const SupportTicketComment reply = finish(ann->client->supportTicket.addComment(first.id, QStringLiteral("  Still stuck \n")));
    EXPECT_EQ(reply.body, u"Still stuck");
    EXPECT_FALSE(reply.isStaffReply) << "an author's own reply is never staff's";
    EXPECT_EQ(finish(ann->client->supportTicket.listComments(first.id)).size(), 1u);
}

TEST_F(SupportMethods, AReportNeedsATitleAndAKnownType)
{
    const BugReport report = reportOf(*ann);
    EXPECT_EQ(report.type, u"bug");
    EXPECT_EQ(report.appVersion, QStringLiteral("2.4.0"));
    EXPECT_EQ(report.platform, QStringLiteral("Plan 9"));
    // Returns the outcome instead of throwing, so accepted and refused submissions can be compared
    // in the same way.
    const auto submit = [&](const char *title, const char *type) {
        return outcomeOf(submitReport(*ann->client, QString::fromLatin1(title), QString::fromLatin1(type)));
    };
    EXPECT_EQ(submit("Idea", "feature_request"), Outcome::Done);
    EXPECT_EQ(submit("   ", "bug"), Outcome::BadRequest);
    EXPECT_EQ(submit("Spam", "advert"), Outcome::BadRequest);
    EXPECT_EQ(outcomeOf(ann->client->bugReport.addComment(report.id, QStringLiteral(" \n "))), Outcome::BadRequest);
    // The report from the start and "Idea". The blank title and the unknown type left no record.
    EXPECT_EQ(finish(ann->client->bugReport.listMyReports()).size(), 2u);
}

TEST_F(SupportMethods, NobodyReachesAnotherAuthorsTicketsOrReports)
{
    const SupportTicket ticket = ticketOf(*ann);
    const BugReport report = reportOf(*ann);
    Client &other = *bob->client;
    // The call is wrapped in a function so that it runs inside the loop below and a failure can be
    // reported with its name. The lambdas refer to the locals of this test and must not outlive
    // it.
    struct Attempt
    {
        const char *name;
        std::function<Outcome()> run;
    };
    const std::vector<Attempt> attempts{
        {"ticket comments", [&] { return outcomeOf(other.supportTicket.listComments(ticket.id)); }},
        {"ticket attachments", [&] { return outcomeOf(other.supportTicket.listAttachments(ticket.id)); }},
        {"ticket reply", [&] { return outcomeOf(other.supportTicket.addComment(ticket.id, QStringLiteral("hi"))); }},
        {"ticket upload", [&] { return outcomeOf(other.supportTicket.uploadAttachment("x", QStringLiteral("a.txt"), ticket.id)); }},
        {"report comments", [&] { return outcomeOf(other.bugReport.listComments(report.id)); }},
        {"report attachments", [&] { return outcomeOf(other.bugReport.listAttachments(report.id)); }},
        {"report comment", [&] { return outcomeOf(other.bugReport.addComment(report.id, QStringLiteral("hi"))); }},
        {"report upload", [&] { return outcomeOf(other.bugReport.uploadAttachment("x", QStringLiteral("a.txt"), report.id)); }},
        // A record of another class under the id: the ticket is no report, the report no ticket.
        {"ticket id as report", [&] { return outcomeOf(ann->client->bugReport.listComments(ticket.id)); }},
        {"report id as ticket", [&] { return outcomeOf(ann->client->supportTicket.uploadAttachment("x", QStringLiteral("a"), report.id)); }},
    };
    for (const Attempt &attempt : attempts) {
        const Outcome outcome = attempt.run();
        // Either refusal will do: the test does not fix whether the server admits that the record
        // exists.
        EXPECT_TRUE(outcome == Outcome::Forbidden || outcome == Outcome::NotFound) << attempt.name << ": " << outcome;
    }
    EXPECT_TRUE(finish(other.supportTicket.listMyTickets()).empty());
    EXPECT_TRUE(finish(other.bugReport.listMyReports()).empty());
    // Read as Ann, because the refused reply would show in her ticket and not in Bob's lists.
    EXPECT_TRUE(finish(ann->client->supportTicket.listComments(ticket.id)).empty());
    // Three attempts carried a file: Bob's two uploads and Ann's own with the report's id in place
    // of a ticket's.
    EXPECT_TRUE(storedFiles().isEmpty()) << "a refused upload leaves no file";
}

TEST_F(SupportMethods, AnAttachmentIsKeptUnderTheServersNameAndServedAsNoPage)
{
    const SupportTicket ticket = ticketOf(*ann);
    const QByteArray page = "<html><script>alert(1)</script></html>";
    // The name combines a path that climbs upwards with a control character. The last part is kept
    // and the character replaced, which gives evil_.html.
    const QString url = finish(ann->client->supportTicket.uploadAttachment(page, QStringLiteral("../../evil\x01.html"), ticket.id));
    // The length is stated, so all 12 bytes count: the 8 of the PNG signature and four zeros as
    // filler. Both the content and the name say PNG.
    const QByteArray picture("\x89PNG\r\n\x1a\n0000", 12);
    (void)finish(ann->client->supportTicket.uploadAttachment(picture, QStringLiteral("shot.png"), ticket.id));
    const RecordList<SupportTicketAttachment> listed = finish(ann->client->supportTicket.listAttachments(ticket.id));
    ASSERT_EQ(listed.size(), 2u);
    // The checks rely on the list keeping the order of upload: the page in front, the picture at
    // the back.
    EXPECT_EQ(listed.front().fileName, u"evil_.html");
    EXPECT_EQ(listed.front().fileUrl, url);
    // The record keeps the type of the file as text/html, although the download below is served
    // under another type.
    EXPECT_EQ(listed.front().mimeType, u"text/html");
    // The address is relative and holds nothing of the name the author gave.
    EXPECT_TRUE(url.startsWith(u"attachments/")) << url.toStdString();
    EXPECT_FALSE(url.contains(u"evil"));
    EXPECT_EQ(storedFiles().size(), 2);

    const Reply served = get(url);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, page);
    EXPECT_EQ(served.type, "application/octet-stream") << "HTML is a download, never a page of the server";
    const Reply shot = get(listed.back().fileUrl);
    EXPECT_EQ(shot.type, "image/png");
    EXPECT_EQ(shot.body, picture);
    // A climb in plain form, the same climb percent-encoded, a name that was never stored and no
    // name at all.
    for (const char *path : {"attachments/../server.log", "attachments/%2e%2e%2fserver.log", "attachments/x.bin", "attachments/"}) {
        const Reply refused = get(QString::fromLatin1(path));
        EXPECT_TRUE(refused.status == 404 || refused.status == 405) << path << ": " << refused.status;
        EXPECT_TRUE(refused.body.isEmpty() || !refused.body.contains("code for")) << path;
    }
}

TEST_F(SupportMethods, AttachmentsHaveASizeAndACountLimit)
{
    const BugReport report = reportOf(*ann);
    // The largest file in its worst encoding ("255," for every byte) still fits the request limit.
    const QByteArray largest(kMaxAttachmentBytes, '\xff');
    EXPECT_EQ(outcomeOf(ann->client->bugReport.uploadAttachment(largest, QStringLiteral("big.bin"), report.id)), Outcome::Done);
    // One byte over the limit. The exception itself is fetched, not just an outcome, because the
    // status code is what matters here.
    const std::optional<protocol::ServerCallException> tooLarge = protocol::testing::failureOf<protocol::ServerCallException>(
        ann->client->bugReport.uploadAttachment(QByteArray(kMaxAttachmentBytes + 1, 'a'), QStringLiteral("big.txt"), report.id));
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->statusCode(), 413);
    // Starts at 1 because big.bin already takes one of the places. The refused big.txt takes none,
    // so the loop fills the item exactly to its limit.
    for (int i = 1; i < kMaxAttachmentsPerItem; ++i)
        ASSERT_EQ(outcomeOf(ann->client->bugReport.uploadAttachment("x", QStringLiteral("n%1.txt").arg(i), report.id)), Outcome::Done);
    EXPECT_EQ(outcomeOf(ann->client->bugReport.uploadAttachment("x", QStringLiteral("one-too-many.txt"), report.id)), Outcome::Other);
    // The refused seventh kind of call, one file past the limit, must add neither a record here
    // nor a file in the folder below.
    EXPECT_EQ(finish(ann->client->bugReport.listAttachments(report.id)).size(), size_t(kMaxAttachmentsPerItem));
    EXPECT_EQ(storedFiles().size(), kMaxAttachmentsPerItem) << "refused files are not kept";
}

struct NameCase
{
    const char *name;
    QString given;
    QString kept;
};

// Needs no server, as safeAttachmentName() is called directly with a text.
class SafeAttachmentNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeAttachmentNames, KeepTheLastPartWithoutWhatFileSystemsRefuse)
{
    EXPECT_EQ(safeAttachmentName(GetParam().given), GetParam().kept);
}

// Leading dots are dropped, so .bashrc becomes bashrc, and where nothing remains, as with "..",
// the name is "attachment". Each refused character turns into one underscore, hence the two in
// c__d for > and the colon. A long name is cut in front of its extension: 200 x and .pdf become
// 116 x and .pdf, 120 characters in total.
INSTANTIATE_TEST_SUITE_P(
    Names, SafeAttachmentNames,
    ::testing::Values(NameCase{"plain", QStringLiteral("notes.txt"), QStringLiteral("notes.txt")},
                      NameCase{"unix_path", QStringLiteral("/etc/../passwd"), QStringLiteral("passwd")},
                      NameCase{"windows_path", QStringLiteral("C:\\Users\\ann\\shot.png"), QStringLiteral("shot.png")},
                      NameCase{"dot_dot", QStringLiteral(".."), QStringLiteral("attachment")},
                      NameCase{"hidden", QStringLiteral(".bashrc"), QStringLiteral("bashrc")},
                      NameCase{"empty", QString(), QStringLiteral("attachment")},
                      NameCase{"controls_and_reserved", QStringLiteral("a\nb<c>:d?.txt"), QStringLiteral("a_b_c__d_.txt")},
                      NameCase{"long_keeps_extension", QString(200, u'x') + QStringLiteral(".pdf"), QString(116, u'x') + QStringLiteral(".pdf")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::server::testing
