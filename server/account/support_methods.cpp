// server/account/support_methods.cpp: the author's bug reports and support tickets and their
// threads. A report or ticket belongs to its author; the replies in its thread stand below it
// (staff replies included) and are read by that author.
#include "server/account/account_methods.h"

#include "protocol/methods.h"
#include "server/dispatch/dispatcher.h"
#include "server/manuscript/access.h"

#include <algorithm>

namespace brevadine::server {

using namespace protocol;
namespace bugReport = protocol::methods::bugReport;
namespace supportTicket = protocol::methods::supportTicket;

namespace {

template<typename T>
RecordList<T> oldestFirst(std::vector<T> items)
{
    std::ranges::stable_sort(items, {}, &T::createdAt);
    return RecordList<T>(std::move(items));
}

template<typename T>
RecordList<T> newestFirst(std::vector<T> items)
{
    std::ranges::stable_sort(items, std::greater<>(), &T::createdAt);
    return RecordList<T>(std::move(items));
}

} // namespace

void addSupportMethods(Dispatcher &dispatcher, RecordStore &records)
{
    dispatcher.on<bugReport::listMyReports>([&](CallContext &call, const bugReport::listMyReports::Args &) {
        return newestFirst(records.ofOwner<BugReport>(call.identity().profileId));
    });

    dispatcher.on<bugReport::listComments>([&](CallContext &call, const bugReport::listComments::Args &args) {
        (void)requireRecord<BugReport>(records, call, args.reportId, Act::Read);
        return oldestFirst(records.children<BugReportComment>(args.reportId));
    });

    dispatcher.on<supportTicket::listMyTickets>([&](CallContext &call, const supportTicket::listMyTickets::Args &) {
        return newestFirst(records.ofOwner<SupportTicket>(call.identity().profileId));
    });

    dispatcher.on<supportTicket::listComments>([&](CallContext &call, const supportTicket::listComments::Args &args) {
        (void)requireRecord<SupportTicket>(records, call, args.ticketId, Act::Read);
        return oldestFirst(records.children<SupportTicketComment>(args.ticketId));
    });
}

} // namespace brevadine::server
