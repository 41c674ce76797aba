// server/operations/admin_methods.cpp: the administrators' tools. The application asks ping to
// learn whether to show them: an author without the administrator scope is refused. Every view
// as another author is recorded first, so that none goes unaccounted for.
#include "server/operations/operations_methods.h"

#include "protocol/methods.h"
#include "server/account/people.h"
#include "server/dispatch/dispatcher.h"
#include "server/server_log.h"
#include "server/storage/database.h"
#include "server/storage/record_store.h"

#include <QSqlQuery>

#include <set>

namespace brevadine::server {

using protocol::AuthorProfile;
namespace admin = protocol::methods::admin;

namespace {

// Registers the administrators' calls, each of which runs requireAdmin first and so ends with
// "forbidden" before any lookup or write. A view as another author leaves a table row and then a
// log line. The search joins two sources, the accounts table for addresses and the stored profiles
// for pen names, and answers with public profiles. The handlers hold the store, database and log
// by reference, so these must outlive the dispatcher's calls.
void requireAdmin(const CallContext &call)
{
    if (!call.identity().isAdmin())
        throw CallFailure::forbidden();
}

bool mentions(const std::optional<QString> &text, const QString &query)
{
    return text && text->contains(query, Qt::CaseInsensitive);
}

} // namespace

void addAdminMethods(Dispatcher &dispatcher, RecordStore &records, Database &database, ServerLog &log)
{
    dispatcher.on<admin::ping>([](CallContext &call, const admin::ping::Args &) {
        requireAdmin(call);
        return true;
    });

    dispatcher.on<admin::logImpersonationStart>([&](CallContext &call, const admin::logImpersonationStart::Args &args) {
        requireAdmin(call);
        // Checked before the insert, so an unknown target leaves neither a row nor a log line.
        if (!records.find<AuthorProfile>(args.targetAuthorId))
            throw CallFailure::notFound();
        database.run(QStringLiteral("INSERT INTO impersonation_log (id, admin_profile_id, target_author_id, started_at) "
                                    "VALUES (?, ?, ?, ?)"),
                     {Uuid::random().toString(), call.identity().profileId.toString(), args.targetAuthorId.toString(),
                      call.now().millisecondsSinceEpoch()});
        log.info(QStringLiteral("Administrator %1 views the system as author %2")
                     .arg(call.identity().profileId.toString(), args.targetAuthorId.toString()));
    });

    // Pen names and e-mail addresses, in pen-name order; only what a profile shows publicly.
    dispatcher.on<admin::searchAuthors>([&](CallContext &call, const admin::searchAuthors::Args &args) {
        requireAdmin(call);
        const QString query = args.query.trimmed();
        protocol::RecordList<AuthorProfile> found;
        // An empty string is contained in every text, so a blank query would match all authors. A
        // limit of zero or less also ends here.
        if (query.isEmpty() || args.limit <= 0)
            return found;
        // Holds the profile ids, as text, of accounts whose address matches; the loop below tests
        // each profile against it.
        std::set<QString> byEmail;
        Database::Rows accounts = database.run(QStringLiteral("SELECT email, profile_id FROM accounts"));
        while (accounts.next())
            if (accounts.value(0).toString().contains(query, Qt::CaseInsensitive))
                byEmail.insert(accounts.value(1).toString());
        std::vector<AuthorProfile> matches;
        // One test covers both sources, so a profile matching by name and by address is listed
        // once.
        for (const AuthorProfile &stored : records.ofClass<AuthorProfile>())
            if (mentions(stored.penName, query) || byEmail.contains(stored.id.toString()))
                matches.push_back(*publicProfile(records, stored.id));
        // A missing pen name compares as an empty one and comes first; names differing only in
        // case keep the store's order.
        std::ranges::stable_sort(matches, [](const AuthorProfile &a, const AuthorProfile &b) {
            return a.penName.value_or(QString()).compare(b.penName.value_or(QString()), Qt::CaseInsensitive) < 0;
        });
        // The limit is applied after sorting: with Ann, Bea and Cy found and a limit of 2, Ann and
        // Bea are returned.
        for (AuthorProfile &profile : matches) {
            if (qsizetype(found.size()) >= args.limit)
                break;
            found.push_back(std::move(profile));
        }
        return found;
    });
}

} // namespace brevadine::server
