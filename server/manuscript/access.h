// server/manuscript/access.h: who may read and change what. A manuscript or planning record
// belongs to the author of its project. Others reach it by the role the stored shares give
// them: the members of a team the project is shared with write it as co-authors do; a book's
// collaborators work on that book by their role and read the project's own records (its world,
// tags, planning) beside it. Missing records answer "not found", refused ones "forbidden".
#pragma once

#include "protocol/records.h"
#include "server/dispatch/call_context.h"
#include "server/storage/record_store.h"

namespace brevadine::server {

// What a call does with a record, from the least to the most.
enum class Act {
    Read,       // open, list, count
    Annotate,   // save a scene's text (an editor's with tracked changes), comment on it, keep a snapshot
    Write,      // change the structure, settings or planning of a book or project
    Own,        // delete a project or a book, share it, arrange it in the author's own lists
};

// The session author's standing to one record, read from the stored project, its team shares
// and its book's collaborators; never from an argument.
enum class Role {
    None,
    Viewer,     // reads
    Editor,     // reads, edits the text with tracked changes, comments
    CoAuthor,   // everything but the owner's acts; also every member of a team the project is shared with
    Owner,      // the project's author, or an administrator
};

[[nodiscard]] Role roleAt(const RecordStore &records, const Identity &identity, const Uuid &id, const RecordPlace &place);
[[nodiscard]] bool allows(Role role, Act act);

// The record, checked against the session for the act; CallFailure (404, 403) otherwise.
template<protocol::ProtocolRecord T>
[[nodiscard]] T requireRecord(const RecordStore &records, const CallContext &call, const Uuid &id, Act act);
// Its place, checked the same way.
[[nodiscard]] RecordPlace requirePlace(const RecordStore &records, const CallContext &call, const Uuid &id, Act act);

// Whether the session's author may follow a team's chat: its owner or an accepted member.
[[nodiscard]] bool isTeamMember(const RecordStore &records, const Identity &identity, const Uuid &teamId);

} // namespace brevadine::server

#include "server/dispatch/call_failure.h"

namespace brevadine::server {

template<protocol::ProtocolRecord T>
T requireRecord(const RecordStore &records, const CallContext &call, const Uuid &id, Act act)
{
    (void)requirePlace(records, call, id, act);
    std::optional<T> record = records.find<T>(id);
    if (!record)
        throw CallFailure::notFound();
    return std::move(*record);
}

} // namespace brevadine::server
