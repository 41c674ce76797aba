// app/state/planning_records.cpp: one row per compared kind; both sides decode and write the
// record the same way, so equal texts mean equal records.
#include "app/state/planning_records.h"

#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/state/timeline_normal_form.h"
#include "common/json_text.h"
#include "protocol/client/client.h"

#include <array>
#include <string_view>

namespace brevadine::app {

using namespace protocol;

namespace {

// The cached lists hold each record as its fetch wrote it: timelines in the studio's form.
template<typename Record>
Record comparedForm(const Record &record)
{
    return record;
}
// Both sides pass through here, the cached timeline too, although its fetch already put it in this
// form. Equal texts therefore need normalizeTimelineForStudio to leave an already normalized
// timeline unchanged.
template<>
Timeline comparedForm(const Timeline &record)
{
    return normalizeTimelineForStudio(record);
}

// Last step of the cached and the server list reads alike. The text is written from the decoded
// record, not cut from the source, so spacing or key order in the cached text cannot pass for a
// change. The first match wins; no match gives none.
template<typename Record>
std::optional<std::string> writtenListRecord(const std::vector<Record> &list, const Uuid &id)
{
    for (const Record &record : list)
        if (record.id == id)
            return common::writeJson(comparedForm(record).toJson());
    return std::nullopt;
}

// The whole list is decoded before the search, so one element that fromJson throws on ends the
// lookup for any id in it; cachedPlanningRecord turns that into none.
template<typename Record>
std::optional<std::string> cachedListRecord(const QString &text, const Uuid &id)
{
    const common::Json array = common::parseJson(text.toStdString());
    if (!array.is_array())
        return std::nullopt;
    std::vector<Record> list;
    for (const common::Json &element : array)
        list.push_back(Record::fromJson(element));
    return writtenListRecord(list, id);
}

// A plot is cached on its own, with its chapters and scenes, as its tab reads it.
std::optional<std::string> cachedPlot(const QString &text, const Uuid &id)
{
    const common::Json json = common::parseJson(text.toStdString());
    if (!json.is_object())
        return std::nullopt;
    const Plot plot = Plot::fromJson(json);
    // A plot with another id counts as absent, just as a list without the id does.
    return plot.id == id ? std::optional(common::writeJson(plot.toJson())) : std::nullopt;
}

QCoro::Task<std::optional<std::string>> serverPlot(QCoro::Task<std::optional<Plot>> reading)
{
    const std::optional<Plot> plot = co_await std::move(reading);
    co_return plot ? std::optional(common::writeJson(plot->toJson())) : std::nullopt;
}

// The task and the id are taken by value because the coroutine still needs them after it suspends,
// when a reference to the caller's id could dangle.
template<typename Record>
QCoro::Task<std::optional<std::string>> serverListRecord(QCoro::Task<RecordList<Record>> reading, Uuid id)
{
    const RecordList<Record> list = co_await std::move(reading);
    co_return writtenListRecord<Record>(list, id);
}

// Plain function pointers are enough, since the lambdas in the table capture nothing, and they let
// the table be constexpr.
struct ComparedKind
{
    std::string_view kind;
    QString (*key)(const Uuid &projectId, const Uuid &id);
    std::optional<std::string> (*cached)(const QString &text, const Uuid &id);
    QCoro::Task<std::optional<std::string>> (*read)(const Client &client, Uuid projectId, Uuid id);
};

// A new kind needs one row here and no other change in the lookups. The key lambdas take both ids
// and use one: "note" looks under CK::notes(projectId) and then searches that list for the id,
// while "plot" goes straight to CK::plot(id).
constexpr std::array kComparedKinds{
    ComparedKind{"timeline", [](const Uuid &p, const Uuid &) { return CK::timelines(p); }, cachedListRecord<Timeline>,
                 [](const Client &c, Uuid p, Uuid id) { return serverListRecord(c.timeline.getTimelinesForProject(p), id); }},
    ComparedKind{"mindMap", [](const Uuid &p, const Uuid &) { return CK::mindMaps(p); }, cachedListRecord<MindMap>,
                 [](const Client &c, Uuid p, Uuid id) { return serverListRecord(c.mindMap.getMindMapsForProject(p), id); }},
    ComparedKind{"researchBoard", [](const Uuid &p, const Uuid &) { return CK::researchBoards(p); }, cachedListRecord<ResearchBoard>,
                 [](const Client &c, Uuid p, Uuid id) { return serverListRecord(c.researchBoard.getResearchBoardsForProject(p), id); }},
    ComparedKind{"note", [](const Uuid &p, const Uuid &) { return CK::notes(p); }, cachedListRecord<Note>,
                 [](const Client &c, Uuid p, Uuid id) { return serverListRecord(c.note.getNotesForProject(p), id); }},
    ComparedKind{"worldNode", [](const Uuid &p, const Uuid &) { return CK::worldNodes(p); }, cachedListRecord<WorldNode>,
                 [](const Client &c, Uuid p, Uuid id) { return serverListRecord(c.world.getAllNodes(p), id); }},
    ComparedKind{"plot", [](const Uuid &, const Uuid &id) { return CK::plot(id); }, cachedPlot,
                 [](const Client &c, Uuid, Uuid id) { return serverPlot(c.plot.getPlot(id)); }},
};

// The match is exact, so "mindmap" finds no row. The pointer is into a table with static storage
// and stays valid across the co_await in serverPlanningRecord.
const ComparedKind *comparedKind(const QString &kind)
{
    const std::string name = kind.toStdString();
    for (const ComparedKind &row : kComparedKinds)
        if (row.kind == name)
            return &row;
    return nullptr;
}

} // namespace

bool comparesPlanningRecord(const QString &kind)
{
    return comparedKind(kind) != nullptr;
}

std::optional<std::string> cachedPlanningRecord(const CacheStore &store, const QString &kind, const Uuid &projectId, const Uuid &id)
{
    const ComparedKind *row = comparedKind(kind);
    if (!row)
        return std::nullopt;
    // The try covers the store read as well as parsing and decoding.
    try {
        const std::optional<QString> text = store.get(row->key(projectId, id));
        return text ? row->cached(*text, id) : std::nullopt;
    } catch (const std::exception &) {
        return std::nullopt;   // an unreadable copy tells nothing
    }
}

// None also stands for a kind that is not compared, and then the server is not asked;
// comparesPlanningRecord tells the two apart.
QCoro::Task<std::optional<std::string>> serverPlanningRecord(const Client &client, QString kind, Uuid projectId, Uuid id)
{
    const ComparedKind *row = comparedKind(kind);
    if (!row)
        co_return std::nullopt;
    co_return co_await row->read(client, projectId, id);
}

} // namespace brevadine::app
