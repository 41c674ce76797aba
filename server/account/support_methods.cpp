// server/account/support_methods.cpp: the author's bug reports and support tickets and their
// threads. A report or ticket belongs to its author; the replies in its thread and its attached
// files stand below it (staff replies included) and are read and added to by that author only.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"
#include "server/uploads/attachment_files.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace bugReport = protocol::methods::bugReport;
namespace supportTicket = protocol::methods::supportTicket;

namespace {

constexpr qsizetype kMaxTitleLength = 300;
constexpr qsizetype kMaxDescriptionLength = 500'000;   // a Delta's JSON of a long, formatted text
constexpr qsizetype kMaxCommentLength = 20'000;
constexpr qsizetype kMaxLabelLength = 100;             // platform, app version

// Time is deduced when a caller passes another field, as the attachment lists do with uploadedAt.
// The createdAt defaults are then not instantiated, so such a record type needs no createdAt.
template<typename T, typename Time = decltype(&T::createdAt)>
RecordList<T> oldestFirst(std::vector<T> items, Time time = &T::createdAt)
{
    // Stable, so records with the same time keep the order in which the store returned them.
    std::ranges::stable_sort(items, {}, time);
    return RecordList<T>(std::move(items));
}

template<typename T>
RecordList<T> supportMethodsNewestFirst(std::vector<T> items)
{
    // The comparison is reversed, not the finished list, so ties still keep the store's order: a
    // at 5, b at 7 and c at 5 come out as b, a, c.
    std::ranges::stable_sort(items, std::greater<>(), &T::createdAt);
    return RecordList<T>(std::move(items));
}

// The limit itself is allowed: a title of 300 passes and one of 301 is refused. QString::size
// counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as two.
void checkLength(const QString &text, qsizetype most, const QString &what)
{
    if (text.size() > most)
        throw CallFailure::badRequest(QStringLiteral("%1 may have at most %2 characters").arg(what).arg(most));
}

// Empty both when there is no profile and when the profile has no pen name; callers can't tell the
// two apart.
std::optional<QString> penNameOf(const RecordStore &records, const Uuid &profileId)
{
    const std::optional<AuthorProfile> profile = records.find<AuthorProfile>(profileId);
    return profile ? profile->penName : std::nullopt;
}

// The result is written into the comment record, and listComments returns that record as it
// stands, so a later change of pen name does not reach older replies. A pen name of blanks only
// counts as none; any other is used untrimmed.
QString commentAuthorName(const RecordStore &records, const Uuid &profileId)
{
    const std::optional<QString> penName = penNameOf(records, profileId);
    return penName && !penName->trimmed().isEmpty() ? *penName : QStringLiteral("You");
}

// Trims before measuring, so surrounding blanks neither use up the limit nor make an empty reply
// pass. Callers store the returned text, not the original body.
QString checkedBody(const QString &body)
{
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty())
        throw CallFailure::badRequest(QStringLiteral("A reply needs some text"));
    checkLength(trimmed, kMaxCommentLength, QStringLiteral("A reply"));
    return trimmed;
}

// An attachment's bytes, decoded from the call's JSON and written to disk on a worker before the
// call's transaction; the transaction then checks the item and keeps the record.
struct PreparedAttachment
{
    // Only what the call's arguments claim at this stage: the handler in addAttachmentUpload must
    // still check it against the session before anything is recorded.
    Uuid itemId;
    QString fileName;   // made safe
    // Needed twice later: to build the file's address, and to delete the file if the call is
    // refused.
    QString stored;     // the file's name on disk
};

// A free coroutine: `arguments` lives in the dispatcher's frame of the call, which waits for it.
template<typename M, typename ItemId>
QCoro::Task<std::any> prepareAttachment(const Json *arguments, QString folder, ItemId itemId)
{
    // The copies taken by [=] keep folder and itemId valid on the worker thread, while arguments
    // is copied as a bare pointer and relies on the waiting frame. A failure is caught there and
    // handed back as a value, so both branches must return the same pair type.
    QFuture<std::pair<std::optional<PreparedAttachment>, std::exception_ptr>> storing = QtConcurrent::run([=] {
        try {
            // Decoding happens inside the try, so malformed arguments come back to the caller the
            // same way as a failed write.
            const typename M::Args args = M::decode(*arguments);
            const QString name = safeAttachmentName(args.fileName);
            QString stored = storeAttachment(folder, args.fileBytes, name);
            // itemId picks the report's or the ticket's id out of the arguments, which lets one
            // coroutine serve both kinds of item.
            return std::pair(std::optional(PreparedAttachment{itemId(args), name, std::move(stored)}), std::exception_ptr());
        } catch (...) {
            return std::pair(std::optional<PreparedAttachment>(), std::current_exception());
        }
    });
    auto [prepared, failed] = co_await storing;
    // Must come before prepared is used: after a failure the optional is empty, and dereferencing
    // it would be undefined behaviour.
    if (failed)
        std::rethrow_exception(failed);
    // The type put into the any has to stay the one the handler asks for with
    // call.prepared<PreparedAttachment>().
    std::any result(std::move(*prepared));
    co_return result;
}

// The upload method M of the item record Item whose attachment records are Attachment: the file
// is kept when the caller owns the item and the item holds fewer than the most attachments;
// `make` (PreparedAttachment, url, now) builds the record. The call answers the file's address,
// relative to the server's base.
template<typename M, typename Item, typename Attachment, typename ItemId, typename Make>
void addAttachmentUpload(Dispatcher &dispatcher, RecordStore &records, const QString &folder, ItemId itemId, Make make)
{
    // A string_view need not end in a null character, so its length is passed along.
    auto name = [](std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); };
    // Of the two callables, the last one runs first: it decodes and stores the file, and the
    // handler above it then decides whether the file may stay. The handler holds the store by
    // reference, so the store must outlive the dispatcher; the folder is copied into both.
    dispatcher.add(
        name(M::kEndpoint), name(M::kMethod), Access::Session,
        [&records, folder, make](CallContext &call, const Json &) -> Json {
            // The Json parameter is left unnamed because the preparation has decoded it already;
            // decoding again would repeat the work on the file's bytes.
            const auto &prepared = call.prepared<PreparedAttachment>();
            try {
                (void)requireRecord<Item>(records, call, prepared.itemId, Act::Read);
                // Counted before the new record is put, so an item one short of the limit takes
                // one more file and an item at the limit takes none.
                if (records.children<Attachment>(prepared.itemId).size() >= size_t(kMaxAttachmentsPerItem))
                    throw CallFailure::tooLarge(QStringLiteral("At most %1 files may be attached").arg(kMaxAttachmentsPerItem));
                // Relative to the server's base, which may sit below a path of a proxy's.
                const QString url = QString::fromLatin1(kAttachmentUrlPath).mid(1) + prepared.stored;
                const Attachment attachment = make(prepared, url, call.now());
                // The parentId is what lets the count above and listAttachments find the record
                // among the item's children. Only the file name is given as search text.
                records.put(attachment, RecordPlace{.ownerId = call.identity().profileId, .parentId = prepared.itemId,
                                                    .searchText = attachment.fileName});
                return M::encodeResult(url);
            } catch (const CallFailure &) {
                discardAttachment(folder, prepared.stored);   // refused: the file goes
                throw;
            }
        },
        [folder, itemId](const Json &arguments, const QHostAddress &) {
            return prepareAttachment<M>(&arguments, folder, itemId);
        });
}

} // namespace

// The handlers run long after this function has returned and capture by reference, so the store
// passed in must live as long as the dispatcher.
void addSupportMethods(Dispatcher &dispatcher, RecordStore &records, const QString &attachmentFolder)
{
    // No requireRecord is needed here: the query itself is limited to the session's own profile,
    // and the call takes no id from outside.
    dispatcher.on<bugReport::listMyReports>([&](CallContext &call, const bugReport::listMyReports::Args &) {
        return supportMethodsNewestFirst(records.ofOwner<BugReport>(call.identity().profileId));
    });

    dispatcher.on<bugReport::listComments>([&](CallContext &call, const bugReport::listComments::Args &args) {
        (void)requireRecord<BugReport>(records, call, args.reportId, Act::Read);
        // Replies read as a conversation, so the order is the opposite of the report list's.
        return oldestFirst(records.children<BugReportComment>(args.reportId));
    });

    dispatcher.on<bugReport::listAttachments>([&](CallContext &call, const bugReport::listAttachments::Args &args) {
        (void)requireRecord<BugReport>(records, call, args.reportId, Act::Read);
        return oldestFirst(records.children<BugReportAttachment>(args.reportId), &BugReportAttachment::uploadedAt);
    });

    dispatcher.on<bugReport::submit>([&](CallContext &call, const bugReport::submit::Args &args) {
        const QString title = args.title.trimmed();
        if (title.isEmpty())
            throw CallFailure::badRequest(QStringLiteral("A report needs a title"));
        // Compared exactly, so "Bug" or an empty type is refused. Every check in this handler
        // comes before the put, so a refused report leaves no record.
        if (args.type != u"bug" && args.type != u"feature_request")
            throw CallFailure::badRequest(QStringLiteral("A report is a \"bug\" or a \"feature_request\""));
        checkLength(title, kMaxTitleLength, QStringLiteral("A title"));
        checkLength(args.description, kMaxDescriptionLength, QStringLiteral("A description"));
        checkLength(args.platform, kMaxLabelLength, QStringLiteral("A platform"));
        checkLength(args.appVersion, kMaxLabelLength, QStringLiteral("A version"));
        const Uuid author = call.identity().profileId;
        // The pen name is copied into the report as it is at this moment. The title is kept
        // trimmed, the description as it was sent.
        const BugReport made{.authorId = author, .penName = penNameOf(records, author), .title = title,
                             .description = args.description, .platform = args.platform, .appVersion = args.appVersion,
                             .type = args.type, .createdAt = call.now()};
        // No parentId: a report stands at the top, and its replies and attachments name it as
        // their parent.
        records.put(made, RecordPlace{.ownerId = author, .searchText = made.title});
        return made;
    });

    dispatcher.on<bugReport::addComment>([&](CallContext &call, const bugReport::addComment::Args &args) {
        (void)requireRecord<BugReport>(records, call, args.reportId, Act::Read);
        const Uuid author = call.identity().profileId;
        // checkedBody may throw while the record is being built, which is still ahead of the put,
        // so an empty or overlong reply stores nothing.
        const BugReportComment made{.bugReportId = args.reportId, .authorName = commentAuthorName(records, author),
                                    .body = checkedBody(args.body), .createdAt = call.now()};
        records.put(made, RecordPlace{.ownerId = author, .parentId = args.reportId});
        return made;
    });

    addAttachmentUpload<bugReport::uploadAttachment, BugReport, BugReportAttachment>(
        dispatcher, records, attachmentFolder, [](const bugReport::uploadAttachment::Args &args) { return args.reportId; },
        [](const PreparedAttachment &prepared, const QString &url, Timestamp now) {
            // The media type is derived from the name made by safeAttachmentName, not from the
            // file's contents.
            return BugReportAttachment{.bugReportId = prepared.itemId, .fileName = prepared.fileName, .fileUrl = url,
                                       .mimeType = attachmentMediaType(prepared.fileName), .uploadedAt = now};
        });

    dispatcher.on<supportTicket::listMyTickets>([&](CallContext &call, const supportTicket::listMyTickets::Args &) {
        return supportMethodsNewestFirst(records.ofOwner<SupportTicket>(call.identity().profileId));
    });

    dispatcher.on<supportTicket::listComments>([&](CallContext &call, const supportTicket::listComments::Args &args) {
        (void)requireRecord<SupportTicket>(records, call, args.ticketId, Act::Read);
        return oldestFirst(records.children<SupportTicketComment>(args.ticketId));
    });

    dispatcher.on<supportTicket::listAttachments>([&](CallContext &call, const supportTicket::listAttachments::Args &args) {
        (void)requireRecord<SupportTicket>(records, call, args.ticketId, Act::Read);
        return oldestFirst(records.children<SupportTicketAttachment>(args.ticketId), &SupportTicketAttachment::uploadedAt);
    });

    dispatcher.on<supportTicket::submit>([&](CallContext &call, const supportTicket::submit::Args &args) {
        const QString subject = args.subject.trimmed();
        checkLength(subject, kMaxTitleLength, QStringLiteral("A subject"));
        checkLength(args.description, kMaxDescriptionLength, QStringLiteral("A description"));
        checkLength(args.platform, kMaxLabelLength, QStringLiteral("A platform"));
        const Uuid author = call.identity().profileId;
        // Numbers count every ticket the server holds; one writer at a time keeps them apart.
        const QString number = QStringLiteral("T-%1").arg(1001 + records.ofClass<SupportTicket>().size());
        // With no ticket stored the number is T-1001; with 41 stored it is T-1042.
        const SupportTicket made{.ticketNumber = number, .authorId = author, .penName = penNameOf(records, author),
                                 .subject = subject, .description = args.description, .platform = args.platform,
                                 .createdAt = call.now()};
        records.put(made, RecordPlace{.ownerId = author, .searchText = made.subject});
        return made;
    });

    dispatcher.on<supportTicket::addComment>([&](CallContext &call, const supportTicket::addComment::Args &args) {
        // Unlike the report's handler, this one keeps the record, because the staff flag below
        // depends on who wrote the ticket.
        const SupportTicket ticket = requireRecord<SupportTicket>(records, call, args.ticketId, Act::Read);
        const Uuid author = call.identity().profileId;
        // An administrator answering someone else's ticket answers as support staff.
        const bool staff = call.identity().isAdmin() && ticket.authorId != author;
        // An administrator replying on their own ticket gets isStaffReply false. A staff reply
        // carries the administrator's own pen name, found the same way as an author's.
        const SupportTicketComment made{.ticketId = args.ticketId, .authorName = commentAuthorName(records, author),
                                        .isStaffReply = staff, .body = checkedBody(args.body), .createdAt = call.now()};
        // The owner is whoever wrote the reply, which for a staff reply is not the ticket's
        // author; the parentId is what ties it to the thread.
        records.put(made, RecordPlace{.ownerId = author, .parentId = args.ticketId});
        return made;
    });

    // Same path as a report's upload; just the id taken from the arguments and the record built at
    // the end differ.
    addAttachmentUpload<supportTicket::uploadAttachment, SupportTicket, SupportTicketAttachment>(
        dispatcher, records, attachmentFolder, [](const supportTicket::uploadAttachment::Args &args) { return args.ticketId; },
        [](const PreparedAttachment &prepared, const QString &url, Timestamp now) {
            return SupportTicketAttachment{.ticketId = prepared.itemId, .fileName = prepared.fileName, .fileUrl = url,
                                           .mimeType = attachmentMediaType(prepared.fileName), .uploadedAt = now};
        });
}

} // namespace brevadine::server
