// app/state/note_placement.cpp: a note's rename and move. The list the tree and the dialogs read
// may be older than the server's note, so the write is based on the listed version: once another
// device saved the note since, the server refuses it, and the name or folder is put on the note as
// the server holds it now. Old words are never written back.
#include "app/local/connectivity.h"
#include "app/local/record_fields.h"
#include "app/state/action_support.h"
#include "app/state/planning_items.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using protocol::Note;

namespace {

constexpr int kNoteChangedElsewhere = 409;
// Each refusal means another device saved the note in between; a few in a row end the try.
constexpr int kPlacementTries = 4;

Note placedOn(const Note &current, const Note &placed, const std::vector<QString> &fields)
{
    return Note::fromJson(withFields(current.toJson(), placed.toJson(), fields));
}

QCoro::Task<Note> placeNote(ProviderContainer &container, Note listed, Note placed, std::vector<QString> fields)
{
    QString basedOn = NoteActions::versionOf(listed).toIsoString();
    for (int attempt = 1;; ++attempt) {
        try {
            co_return co_await NoteActions::Item::update(container, placed, basedOn, fields);
        } catch (const protocol::ServerCallException &error) {
            if (error.statusCode() != kNoteChangedElsewhere || attempt == kPlacementTries)
                throw;
        }
        const protocol::RecordList<Note> notes = co_await serverClient(container).note.getNotesForProject(placed.projectId);
        const auto current = std::ranges::find(notes, placed.id, &Note::id);
        if (current == notes.end())
            throw protocol::ServerCallNotFound();
        placed = placedOn(*current, placed, fields);
        basedOn = NoteActions::versionOf(*current).toIsoString();
    }
}

} // namespace

QCoro::Task<Note> NoteActions::renameNote(ProviderContainer &c, Note listed, QString name)
{
    Note placed = listed;
    placed.name = std::move(name);
    const std::vector<QString> fields{QStringLiteral("name")};
    return placeNote(c, std::move(listed), std::move(placed), fields);
}

QCoro::Task<Note> NoteActions::refileNote(ProviderContainer &c, Note listed, std::optional<protocol::Uuid> folderId)
{
    Note placed = listed;
    placed.folderId = folderId;
    const std::vector<QString> fields{QStringLiteral("folderId")};
    return placeNote(c, std::move(listed), std::move(placed), fields);
}

} // namespace brevadine::app
