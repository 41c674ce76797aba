// app/state/planning_placement.cpp: a planning item's rename and move (notes, mind maps, research
// boards). The list the tree and the dialogs read may be older than the server's item, so the
// write is based on the listed version: once another device saved the item since, the server
// refuses it, and the name or folder is put on the item as the server holds it now. Old content
// is never written back.
#include "app/state/action_support.h"
#include "app/state/own_fields_save.h"
#include "app/state/planning_items.h"

namespace brevadine::app {

using protocol::MindMap;
using protocol::Note;
using protocol::ResearchBoard;

namespace {

// The listed item with the named fields of `placed`, written on the listed version.
template<typename Record>
QCoro::Task<Record> placeListedItem(ProviderContainer &container, Record listed, Record placed, std::vector<QString> fields)
{
    using Item = PlanningItemActions<Record>;
    const auto send = [&container, fields](Record record, std::optional<QString> basedOn) {
        return Item::update(container, std::move(record), std::move(basedOn), fields);
    };
    const auto readStored = [&container, placed] { return Item::readStored(container, placed); };
    std::optional<QString> basedOn = savedVersionOf(listed);
    QCoro::Task<OwnFieldsOutcome<Record>> saving =
        saveOwnFields(std::move(placed), std::move(basedOn), std::move(fields), NoFieldsNamed::takeStored, send, readStored);
    OwnFieldsOutcome<Record> outcome;
    outcome = co_await std::move(saving);
    Record answer = savedOrStored(outcome);
    co_return answer;
}

template<typename Record>
QCoro::Task<Record> renameListed(ProviderContainer &container, Record listed, QString name)
{
    Record placed = listed;
    placed.name = std::move(name);
    const std::vector<QString> fields{QStringLiteral("name")};
    return reportingFailure(PlanningItemActions<Record>::updateError(), placeListedItem(container, std::move(listed), std::move(placed), fields));
}

template<typename Record>
QCoro::Task<Record> refileListed(ProviderContainer &container, Record listed, std::optional<protocol::Uuid> folderId)
{
    Record placed = listed;
    placed.folderId = folderId;
    const std::vector<QString> fields{QStringLiteral("folderId")};
    return reportingFailure(PlanningItemActions<Record>::updateError(), placeListedItem(container, std::move(listed), std::move(placed), fields));
}

} // namespace

QCoro::Task<Note> NoteActions::renameNote(ProviderContainer &c, Note listed, QString name)
{
    return renameListed(c, std::move(listed), std::move(name));
}

QCoro::Task<Note> NoteActions::refileNote(ProviderContainer &c, Note listed, std::optional<protocol::Uuid> folderId)
{
    return refileListed(c, std::move(listed), folderId);
}

QCoro::Task<MindMap> MindMapActions::renameMindMap(ProviderContainer &c, MindMap listed, QString name)
{
    return renameListed(c, std::move(listed), std::move(name));
}

QCoro::Task<MindMap> MindMapActions::refileMindMap(ProviderContainer &c, MindMap listed, std::optional<protocol::Uuid> folderId)
{
    return refileListed(c, std::move(listed), folderId);
}

QCoro::Task<ResearchBoard> ResearchBoardActions::renameResearchBoard(ProviderContainer &c, ResearchBoard listed, QString name)
{
    return renameListed(c, std::move(listed), std::move(name));
}

QCoro::Task<ResearchBoard> ResearchBoardActions::refileResearchBoard(ProviderContainer &c, ResearchBoard listed,
                                                                     std::optional<protocol::Uuid> folderId)
{
    return refileListed(c, std::move(listed), folderId);
}

} // namespace brevadine::app
