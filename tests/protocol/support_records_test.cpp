// tests/protocol/support_records_test.cpp: support tickets and bug reports with attachments and comments.
#include "tests/protocol/account_record_cases.h"

#include <string>
#include <string_view>

namespace brevadine::protocol::testing::support_records {
namespace {

using namespace account_cases;

// A parameterised test body runs for every row given to its fixture. Rows that need another kind
// of check therefore need a fixture of their own, even when they use the same row type.
class SupportReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SupportReadTest, WritesBackTheExpectedKeys)
{
    // These inputs give no id, so the record draws one and the written text cannot be known in
    // full. The expected texts hold "*" in that place, which is why this check is not a plain
    // string comparison.
    expectWritten(GetParam().read(GetParam().input), GetParam().expected);
}

// The expected texts show the defaults: source "app" and status "open" for a ticket, type "bug"
// and status "open" for a bug report, and isStaffReply false for a comment. Null works like a
// missing key, so a null status becomes "open" and a null ticketNumber is left out. Status is free
// text, and "awaiting_vendor" must survive unchanged. Times are written with milliseconds, so
// 10:00:00Z comes back as 10:00:00.000Z.
INSTANTIATE_TEST_SUITE_P(Support, SupportReadTest, ::testing::Values(
    ReadCase{"TicketMinimalIsAnOpenAppTicket", &roundTrip<SupportTicket>,
        R"({"subject":"Export fails","description":"It stops at 80%","createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"SupportTicket","id":"*","subject":"Export fails","description":"It stops at 80%","source":"app","status":"open","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"TicketKeepsAnUnknownStatus", &roundTrip<SupportTicket>,
        R"({"subject":"Export fails","description":"","source":"web","status":"awaiting_vendor","createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"SupportTicket","id":"*","subject":"Export fails","description":"","source":"web","status":"awaiting_vendor","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"TicketNullSourceAndStatusTakeDefaults", &roundTrip<SupportTicket>,
        R"({"subject":"Export fails","description":"","source":null,"status":null,"ticketNumber":null,"createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"SupportTicket","id":"*","subject":"Export fails","description":"","source":"app","status":"open","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"TicketCommentNotFromStaff", &roundTrip<SupportTicketComment>,
        R"({"ticketId":"00000000-0000-4000-8000-000000000001","authorName":"Ann","body":"Any news?","createdAt":"2024-05-02T10:00:00Z"})",
        R"({"__className__":"SupportTicketComment","id":"*","ticketId":"00000000-0000-4000-8000-000000000001","authorName":"Ann","isStaffReply":false,"body":"Any news?","createdAt":"2024-05-02T10:00:00.000Z"})"},
    ReadCase{"BugReportMinimalIsAnOpenBug", &roundTrip<BugReport>,
        R"({"title":"Crash on save","description":"","createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"BugReport","id":"*","title":"Crash on save","description":"","type":"bug","status":"open","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"BugReportFeatureRequest", &roundTrip<BugReport>,
        R"({"title":"Dark mode","description":"","type":"feature_request","status":"resolved","createdAt":"2024-05-01T10:00:00Z"})",
        R"({"__className__":"BugReport","id":"*","title":"Dark mode","description":"","type":"feature_request","status":"resolved","createdAt":"2024-05-01T10:00:00.000Z"})"}),
    caseName<ReadCase>);

class SupportFullTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SupportFullTest, WritesBackByteForByte)
{
    // The input is its own expected text, so a dropped key, a changed order or an added default
    // shows up as a difference. The rows leave the expected member unset because it is not read
    // here.
    EXPECT_EQ(GetParam().read(GetParam().input), GetParam().input);
}

// Each text must already be in the written form, with the class name first, small letters in ids
// and three decimals in times, or the comparison fails for reasons of form alone. The ticket's
// description is JSON inside a JSON string, so it is escaped twice: \\n in the text reads as \n,
// which is in turn the inner JSON's own escape for a line break.
INSTANTIATE_TEST_SUITE_P(Support, SupportFullTest, ::testing::Values(
    ReadCase{"SupportTicket", &roundTrip<SupportTicket>,
        R"({"__className__":"SupportTicket","id":"00000000-0000-4000-8000-000000000001","ticketNumber":"T-1042","authorId":"00000000-0000-4000-8000-0000000000a1","penName":"Ann Vale","email":"ann@example.org","subject":"Export fails","description":"{\"ops\":[{\"insert\":\"It stops\\n\"}]}","platform":"Windows","source":"web","status":"in_progress","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"SupportTicketAttachment", &roundTrip<SupportTicketAttachment>,
        R"({"__className__":"SupportTicketAttachment","id":"00000000-0000-4000-8000-000000000002","ticketId":"00000000-0000-4000-8000-000000000001","fileName":"log.txt","fileUrl":"https://example.org/f/log.txt","mimeType":"text/plain","uploadedAt":"2024-05-01T10:05:00.000Z"})"},
    ReadCase{"SupportTicketComment", &roundTrip<SupportTicketComment>,
        R"({"__className__":"SupportTicketComment","id":"00000000-0000-4000-8000-000000000003","ticketId":"00000000-0000-4000-8000-000000000001","authorName":"Support","isStaffReply":true,"body":"Fixed in 2.3","createdAt":"2024-05-03T10:00:00.000Z"})"},
    ReadCase{"BugReport", &roundTrip<BugReport>,
        R"({"__className__":"BugReport","id":"00000000-0000-4000-8000-000000000004","authorId":"00000000-0000-4000-8000-0000000000a1","penName":"Ann Vale","title":"Crash on save","description":"Saving a long scene","platform":"Windows","appVersion":"2.2.1+45","type":"bug","status":"triaged","createdAt":"2024-05-01T10:00:00.000Z"})"},
    ReadCase{"BugReportAttachment", &roundTrip<BugReportAttachment>,
        R"({"__className__":"BugReportAttachment","id":"00000000-0000-4000-8000-000000000005","bugReportId":"00000000-0000-4000-8000-000000000004","fileName":"shot.png","fileUrl":"https://example.org/f/shot.png","mimeType":"image/png","uploadedAt":"2024-05-01T10:05:00.000Z"})"},
    ReadCase{"BugReportComment", &roundTrip<BugReportComment>,
        R"({"__className__":"BugReportComment","id":"00000000-0000-4000-8000-000000000006","bugReportId":"00000000-0000-4000-8000-000000000004","authorName":"Support","body":"Reproduced","createdAt":"2024-05-02T10:00:00.000Z"})"}),
    caseName<ReadCase>);

class SupportFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SupportFailureTest, RefusesTheRecord)
{
    // For these rows, read points to a function that names the record and the error type expected,
    // and returns the error's message.
    const std::string message = GetParam().read(GetParam().input);
    // The expected message needs to be just a part of the real one. An empty expected message is
    // found at position 0 and so matches whatever was thrown. The real message is printed on
    // failure, to show which key was refused.
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

// The error type is part of what each row expects. A number for the status is a TypeError, while
// the text "no" for isStaffReply is a TypeNotFoundError, so the two must not be merged. The other
// required keys are present, for example an empty description, to leave a single cause. In the
// last two rows a ticketId does not stand in for bugReportId, and the message has to name the key
// that is missing.
INSTANTIATE_TEST_SUITE_P(Support, SupportFailureTest, ::testing::Values(
    FailureCase{"TicketWithoutSubject", &throws<SupportTicket, TypeError>,
        R"({"description":"","createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"TicketWithoutCreatedAt", &throws<SupportTicket, TypeError>,
        R"({"subject":"Export fails","description":""})"},
    FailureCase{"TicketStatusAsNumber", &throws<SupportTicket, TypeError>,
        R"({"subject":"Export fails","description":"","status":1,"createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"TicketAttachmentWithoutMimeType", &throws<SupportTicketAttachment, TypeError>,
        R"({"ticketId":"00000000-0000-4000-8000-000000000001","fileName":"log.txt","fileUrl":"u","uploadedAt":"2024-05-01T10:05:00Z"})"},
    FailureCase{"TicketCommentIsStaffReplyAsText", &throws<SupportTicketComment, TypeNotFoundError>,
        R"({"ticketId":"00000000-0000-4000-8000-000000000001","authorName":"Ann","isStaffReply":"no","body":"","createdAt":"2024-05-02T10:00:00Z"})"},
    FailureCase{"BugReportWithoutTitle", &throws<BugReport, TypeError>,
        R"({"description":"","createdAt":"2024-05-01T10:00:00Z"})"},
    FailureCase{"BugReportAttachmentWithTicketId", &throws<BugReportAttachment, TypeError>,
        R"({"ticketId":"00000000-0000-4000-8000-000000000004","fileName":"shot.png","fileUrl":"u","mimeType":"image/png","uploadedAt":"2024-05-01T10:05:00Z"})",
        "bugReportId"},
    FailureCase{"BugReportCommentWithTicketId", &throws<BugReportComment, TypeError>,
        R"({"ticketId":"00000000-0000-4000-8000-000000000004","authorName":"Support","body":"","createdAt":"2024-05-02T10:00:00Z"})",
        "bugReportId"}),
    caseName<FailureCase>);

} // namespace
} // namespace brevadine::protocol::testing::support_records
