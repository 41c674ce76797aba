// app/state/planning_items.h: a project's planning notes, mind maps and research boards, each
// kind a flat list read through the cache so that it stays readable offline, and the actions
// that create, save and delete them online and offline. The three kinds are one family: what
// differs between them is one row each (planning_items.cpp).
#pragma once

#include "app/providers/providers.h"
#include "app/state/cached_lists.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::app {

class ProviderContainer;

// Empty without a project, without a call.
extern const Family<FutureProvider<protocol::RecordList<protocol::Note>>, std::optional<protocol::Uuid>> notesProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::MindMap>>, std::optional<protocol::Uuid>> mindMapsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::ResearchBoard>>, std::optional<protocol::Uuid>> researchBoardsProvider;

// Each kind's writes. Create: the server's record, or offline the local copy under a temporary
// id. Update: the server's record, or offline the caller's. Errors reach the caller. An update
// may name the version its item was based on (`expectedLastUpdated`): online the server refuses
// it once the item changed since; a queued one keeps it for its replay, and the list's copy keeps
// it as the item's version. `fields` names the keys the write sets when it sets only some (a
// rename, a move): a replay refused puts only those on the server's newer record.
template<typename Record>
class PlanningItemActions
{
public:
    static QCoro::Task<Record> create(ProviderContainer &container, Record item);
    static QCoro::Task<Record> update(ProviderContainer &container, Record item, std::optional<QString> basedOn = std::nullopt,
                                      std::vector<QString> fields = {});
    static QCoro::Task<> remove(ProviderContainer &container, Record item);
    // "Error updating note: " and the like: a save of some fields leaves its failure to its
    // caller, which sends it again on the newer version and reports only what fails for good.
    [[nodiscard]] static const char *updateError();
    // The item as the server holds it now, past the cache; nothing once it is gone.
    static QCoro::Task<std::optional<Record>> readStored(ProviderContainer &container, Record item);
    // The names of the project's items as the server holds them now.
    static QCoro::Task<QStringList> storedNames(ProviderContainer &container, protocol::Uuid projectId);
    // The stamp a save of the item as shown is based on.
    static protocol::Timestamp versionOf(const Record &item) { return item.updatedAt.value_or(item.createdAt); }
    // Always writes: an absent entry becomes a list.
    static void patchList(ProviderContainer &container, const protocol::Uuid &projectId, const ListEdit<Record> &edit);
};

extern template class PlanningItemActions<protocol::Note>;
extern template class PlanningItemActions<protocol::MindMap>;
extern template class PlanningItemActions<protocol::ResearchBoard>;

// The family under each kind's own names.
class NoteActions
{
public:
    using Item = PlanningItemActions<protocol::Note>;
    static QCoro::Task<protocol::Note> createNote(ProviderContainer &c, protocol::Note note) { return Item::create(c, std::move(note)); }
    static QCoro::Task<protocol::Note> updateNote(ProviderContainer &c, protocol::Note note) { return Item::update(c, std::move(note)); }
    // A rename or a move of the note as listed: only its name and folder change, never its words.
    // Based on the listed version; refused, it is put on the server's newer record and sent again.
    static QCoro::Task<protocol::Note> renameNote(ProviderContainer &c, protocol::Note listed, QString name);
    static QCoro::Task<protocol::Note> refileNote(ProviderContainer &c, protocol::Note listed, std::optional<protocol::Uuid> folderId);
    // The editor's save: refused online once the note changed since the version `basedOn`.
    static QCoro::Task<protocol::Note> saveNote(ProviderContainer &c, protocol::Note note, QString basedOn)
    {
        return Item::update(c, std::move(note), std::move(basedOn));
    }
    // The stamp a save of the note as shown is based on.
    static protocol::Timestamp versionOf(const protocol::Note &note) { return note.updatedAt.value_or(note.createdAt); }
    static QCoro::Task<> deleteNote(ProviderContainer &c, protocol::Note note) { return Item::remove(c, std::move(note)); }
};

class MindMapActions
{
public:
    using Item = PlanningItemActions<protocol::MindMap>;
    static QCoro::Task<protocol::MindMap> createMindMap(ProviderContainer &c, protocol::MindMap map) { return Item::create(c, std::move(map)); }
    static QCoro::Task<protocol::MindMap> updateMindMap(ProviderContainer &c, protocol::MindMap map) { return Item::update(c, std::move(map)); }
    // The editor's save: refused online once the map changed since the version `basedOn`.
    static QCoro::Task<protocol::MindMap> saveMindMap(ProviderContainer &c, protocol::MindMap map, std::optional<QString> basedOn)
    {
        return Item::update(c, std::move(map), std::move(basedOn));
    }
    // A rename or a move of the map as listed: only its name and folder change, never its content.
    // Based on the listed version; refused, it is put on the server's newer record and sent again.
    static QCoro::Task<protocol::MindMap> renameMindMap(ProviderContainer &c, protocol::MindMap listed, QString name);
    static QCoro::Task<protocol::MindMap> refileMindMap(ProviderContainer &c, protocol::MindMap listed,
                                                        std::optional<protocol::Uuid> folderId);
    static QCoro::Task<> deleteMindMap(ProviderContainer &c, protocol::MindMap map) { return Item::remove(c, std::move(map)); }
};

class ResearchBoardActions
{
public:
    using Item = PlanningItemActions<protocol::ResearchBoard>;
    static QCoro::Task<protocol::ResearchBoard> createResearchBoard(ProviderContainer &c, protocol::ResearchBoard board)
    {
        return Item::create(c, std::move(board));
    }
    static QCoro::Task<protocol::ResearchBoard> updateResearchBoard(ProviderContainer &c, protocol::ResearchBoard board)
    {
        return Item::update(c, std::move(board));
    }
    // The editor's save: refused online once the board changed since the version `basedOn`.
    static QCoro::Task<protocol::ResearchBoard> saveResearchBoard(ProviderContainer &c, protocol::ResearchBoard board,
                                                                  std::optional<QString> basedOn)
    {
        return Item::update(c, std::move(board), std::move(basedOn));
    }
    // A rename or a move of the board as listed, as a map's.
    static QCoro::Task<protocol::ResearchBoard> renameResearchBoard(ProviderContainer &c, protocol::ResearchBoard listed, QString name);
    static QCoro::Task<protocol::ResearchBoard> refileResearchBoard(ProviderContainer &c, protocol::ResearchBoard listed,
                                                                    std::optional<protocol::Uuid> folderId);
    static QCoro::Task<> deleteResearchBoard(ProviderContainer &c, protocol::ResearchBoard board) { return Item::remove(c, std::move(board)); }
};

} // namespace brevadine::app
