// server/screenplay/screenplay_methods.cpp: the stored form of screenplays. A document stands
// below its project, or below its episode when it is an episode's script; its blocks stand
// below it in script order. Seasons stand below the project and episodes below their season,
// so that deleting a season or an episode takes its scripts with it. Every record is the
// project author's, as the manuscript is. Final Draft files come in, and FDX and PDF go out,
// through the script library the editor uses, so both read and count a script the same way.
#include "server/screenplay/screenplay_methods.h"

#include "common/json_text.h"
#include "protocol/methods.h"
#include "export/screenplay/stored_script.h"
#include "protocol/screenplay_revision_token.h"
#include "server/dispatch/dispatcher.h"
#include "server/dispatch/on_worker.h"
#include "server/dispatch/removal_in_pieces.h"
#include "server/manuscript/manuscript_tree.h"
#include "server/planning/planning_access.h"
#include "server/screenplay/script_files.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <span>

namespace brevadine::server {

using namespace protocol;
namespace screenplay = protocol::methods::screenplay;

namespace {

// An imported script's blocks go in write steps of this many, so that other authors' writes
// are served between them. Another call's write can share a transaction with a step, so it waits
// for about two: a thousand blocks made that a quarter of a second on a busy machine.
constexpr std::size_t kBlocksInsertedPerStep = 250;

// What a save whose expected token no longer matches the stored blocks answers: another
// client saved since, and the caller's blocks would overwrite that.
CallFailure changedElsewhere()
{
    return CallFailure(409, QByteArrayLiteral("The screenplay was changed elsewhere"));
}

void documentChanged(CallContext &call, const ScreenplayDocument &document)
{
    call.projectChanged(document.projectId, QStringLiteral("screenplayDocument"), document.id);
}

void storeDocument(RecordStore &records, ScreenplayDocument document, const RecordPlace &parentPlace, const Uuid &parentId)
{
    document.project = std::nullopt;
    document.episode = std::nullopt;
    document.blocks.reset();
    const QString search = document.title;
    records.put(document, placeBelow(parentPlace, parentId, 0, search));
}

// With its blocks, and an episode's script with its episode, so that the caller knows the season.
ScreenplayDocument withBlocks(const RecordStore &records, ScreenplayDocument document)
{
    if (document.episodeId)
        if (std::optional<ScreenplayEpisode> episode = records.find<ScreenplayEpisode>(*document.episodeId))
            document.episode = std::move(*episode);
    document.blocks = RecordList<ScreenplayBlock>(records.children<ScreenplayBlock>(document.id));
    return document;
}

struct DocumentRow
{
    ScreenplayDocument document;
    RecordPlace place;
};

DocumentRow requireDocument(const RecordStore &records, const CallContext &call, const Uuid &id, Act act)
{
    ScreenplayDocument found = requireRecord<ScreenplayDocument>(records, call, id, act);
    RecordPlace place = *records.placeOf(found.id);
    return DocumentRow{std::move(found), std::move(place)};
}

// Writes the document row back where it stands.
void restoreDocument(RecordStore &records, const DocumentRow &row, const ScreenplayDocument &document)
{
    storeDocument(records, document, row.place, *row.place.parentId);
}

// A block as it is stored at `index` of its document's list.
ScreenplayBlock storedBlock(ScreenplayBlock block, const Uuid &documentId, std::size_t index, Timestamp now)
{
    block.documentId = documentId;
    block.document = std::nullopt;
    block.sortOrder = qint64(index);
    block.updatedAt = now;
    return block;
}

// The blocks as sent, renumbered by their place in the list and kept under their ids.
void replaceBlocks(RecordStore &records, const DocumentRow &row, const std::vector<ScreenplayBlock> &blocks, Timestamp now)
{
    records.removeChildren<ScreenplayBlock>(row.document.id);
    const RecordPlace below = placeBelow(row.place, row.document.id, 0);
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        ScreenplayBlock block = blocks[index];
        block.id = freeIdOr(records, block.id);
        block = storedBlock(std::move(block), row.document.id, index, now);
        RecordPlace place = below;
        place.sortOrder = qint64(index);
        place.searchText = block.text;
        records.put(block, place);
    }
}

// An imported script's blocks as stored, and their rows encoded: made on a worker, so that
// the write only inserts them.
struct StoredImport
{
    ImportedScript script;
    std::vector<RecordStore::NewRow> rows;
    int pageCount = 0;   // laid out here, on the worker: thousands of blocks take tens of milliseconds
};

StoredImport storedImport(ImportedScript script, const Uuid &documentId, Timestamp now)
{
    StoredImport stored;
    stored.rows.reserve(script.blocks.size());
    for (std::size_t index = 0; index < script.blocks.size(); ++index) {
        ScreenplayBlock &block = script.blocks[index];
        block = storedBlock(std::move(block), documentId, index, now);
        stored.rows.push_back(RecordStore::NewRow{block.id, qint64(index), block.text,
                                                  QString::fromStdString(common::writeJson(block.toJson()))});
    }
    stored.pageCount = brevadine::screenplay::storedPageCount(script.blocks);
    stored.script = std::move(script);
    return stored;
}

// ---- seasons and episodes

struct SeasonRow
{
    ScreenplaySeason season;
    RecordPlace place;
};

SeasonRow requireSeason(const RecordStore &records, const CallContext &call, const Uuid &id, Act act)
{
    ScreenplaySeason found = requireRecord<ScreenplaySeason>(records, call, id, act);
    RecordPlace place = *records.placeOf(found.id);
    return SeasonRow{std::move(found), std::move(place)};
}

void storeSeason(RecordStore &records, ScreenplaySeason season, const RecordPlace &projectPlace)
{
    season.project = std::nullopt;
    season.episodes.reset();
    const QString search = season.name;
    records.put(season, placeBelow(projectPlace, season.projectId, season.sortOrder, search));
}

void storeEpisode(RecordStore &records, ScreenplayEpisode episode, const RecordPlace &seasonPlace)
{
    episode.season = std::nullopt;
    episode.document = std::nullopt;
    const QString search = episode.title;
    records.put(episode, placeBelow(seasonPlace, episode.seasonId, episode.sortOrder, search));
}

// An episode as the lists show it: with its script, without the script's blocks.
ScreenplayEpisode withDocument(const RecordStore &records, ScreenplayEpisode episode)
{
    const std::vector<ScreenplayDocument> scripts = records.children<ScreenplayDocument>(episode.id);
    if (!scripts.empty())
        episode.document = scripts.front();   // without its blocks: a list shows no script text
    return episode;
}

RecordList<ScreenplayEpisode> episodesOf(const RecordStore &records, const Uuid &seasonId)
{
    RecordList<ScreenplayEpisode> episodes;
    for (ScreenplayEpisode &episode : records.children<ScreenplayEpisode>(seasonId))
        episodes.push_back(withDocument(records, std::move(episode)));
    return episodes;
}

// Takes the record out of its siblings' order and puts it at the target place (clamped), then
// numbers all of them from 0 again. Returns the moved one as stored.
template<typename T, typename Store>
T moveAmong(std::vector<T> siblings, const Uuid &id, qint64 target, Timestamp now, Store store)
{
    const auto it = std::ranges::find(siblings, id, &T::id);
    T moved = *it;
    siblings.erase(it);
    const qint64 place = std::clamp<qint64>(target, 0, qint64(siblings.size()));
    siblings.insert(siblings.begin() + place, moved);
    for (std::size_t index = 0; index < siblings.size(); ++index) {
        T &each = siblings[index];
        if (each.sortOrder == qint64(index) && each.id != id)
            continue;
        each.sortOrder = qint64(index);
        each.updatedAt = now;
        store(each);
        if (each.id == id)
            moved = each;
    }
    return moved;
}

} // namespace

void addScreenplayMethods(Dispatcher &dispatcher, RecordStore &records)
{
    // The file is parsed and the PDF drawn on a worker, between the steps that read and write:
    // a long script holds no other call meanwhile.
    dispatcher.onSteps<screenplay::importFdx>(
        [&records](CallSteps &steps, screenplay::importFdx::Args args) -> QCoro::Task<ScreenplayDocument> {
            const Uuid projectId = args.projectId;
            co_await steps.read([&](CallContext &call) { (void)requireProject(records, call, projectId, Act::Write); });
            ScreenplayDocument document{.projectId = projectId, .createdAt = steps.now()};
            std::function<StoredImport()> parse = [xml = std::move(args.xml), resolutions = std::move(args.resolutions),
                                                    id = document.id, now = steps.now()] {
                return storedImport(importFdxScript(xml, resolutions, id, now), id, now);
            };
            StoredImport imported = co_await onWorker(std::move(parse));
            // The blocks go in pieces below a script not stored yet, and the last step stores
            // it: no call finds any of them meanwhile, and a long script holds no other author's
            // writes for the whole of its insert. A failed step, the last one too (the project
            // removed after the blocks went in), takes back what went in.
            const std::span<const RecordStore::NewRow> rows(imported.rows);
            std::exception_ptr failed;
            ScreenplayDocument stored;
            try {
                for (std::size_t first = 0; first < rows.size(); first += kBlocksInsertedPerStep) {
                    const std::span<const RecordStore::NewRow> piece = rows.subspan(first, std::min(kBlocksInsertedPerStep, rows.size() - first));
                    co_await steps.writeInterim([&](CallContext &call) {
                        const ProjectRow project = requireProject(records, call, projectId, Act::Write);
                        records.insertNew(ScreenplayBlock::kClassName, placeBelow(placeBelow(project.place, projectId, 0), document.id, 0), piece);
                    });
                }
                stored = co_await steps.write([&](CallContext &call) {
                    const ProjectRow project = requireProject(records, call, projectId, Act::Write);
                    ScreenplayDocument made = document;
                    made.title = imported.script.title;
                    made.profile = imported.script.profile;
                    made.titlePageJson = imported.script.titlePageJson;
                    made.pageCount = imported.pageCount;
                    storeDocument(records, made, project.place, project.project.id);
                    documentChanged(call, made);
                    return made;
                });
            } catch (...) {
                failed = std::current_exception();
            }
            if (failed) {
                for (qint64 removed = kRowsRemovedPerStep; removed == kRowsRemovedPerStep;)
                    removed = co_await steps.writeInterim([&](CallContext &) { return records.removeLeavesOf(document.id, kRowsRemovedPerStep); });
                std::rethrow_exception(failed);
            }
            // A new script is in no episode: its blocks are the ones just stored. Their rows are
            // let go on a worker, as is the answer (dispatcher.h).
            stored.blocks = RecordList<ScreenplayBlock>(std::move(imported.script.blocks));
            std::function<void()> letGo = [rows = std::move(imported.rows)]() mutable { rows.clear(); };
            co_await onWorker(std::move(letGo));
            co_return stored;
        });

    // The font is read once, on the first PDF, and kept while the handler lives.
    auto scriptFont = std::make_shared<ScriptFont>();
    dispatcher.onSteps<screenplay::exportScript>(
        [&records, scriptFont](CallSteps &steps, screenplay::exportScript::Args args) -> QCoro::Task<QString> {
            const Uuid documentId = args.documentId;
            ScreenplayDocument document = co_await steps.read(
                [&](CallContext &call) { return withBlocks(records, requireDocument(records, call, documentId, Act::Read).document); });
            std::function<QString()> write = [document = std::move(document), format = std::move(args.format), scriptFont] {
                return exportScript(document, format, *scriptFont);
            };
            QString written = co_await onWorker(std::move(write));
            co_return written;
        });

    dispatcher.on<screenplay::createDocument>([&](CallContext &call, const screenplay::createDocument::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        ScreenplayDocument document{.projectId = args.projectId, .title = args.title.trimmed(), .createdAt = call.now()};
        storeDocument(records, document, project.place, project.project.id);
        documentChanged(call, document);
        document.blocks = RecordList<ScreenplayBlock>{};
        return document;
    });

    dispatcher.on<screenplay::getDocument>([&](CallContext &call, const screenplay::getDocument::Args &args) {
        return withBlocks(records, requireDocument(records, call, args.documentId, Act::Read).document);
    });

    dispatcher.on<screenplay::saveBlocks>([&](CallContext &call, const screenplay::saveBlocks::Args &args) {
        DocumentRow row = requireDocument(records, call, args.documentId, Act::Write);
        const std::vector<ScreenplayBlock> held = records.children<ScreenplayBlock>(row.document.id);
        // No token (or an empty one) is a save that asks for no check.
        if (args.expectedRevisionToken && !args.expectedRevisionToken->isEmpty()
            && *args.expectedRevisionToken != screenplayRevisionToken(held))
            throw changedElsewhere();
        replaceBlocks(records, row, args.blocks, call.now());
        row.document.pageCount = brevadine::screenplay::storedPageCount(args.blocks);
        row.document.updatedAt = call.now();
        restoreDocument(records, row, row.document);
        documentChanged(call, row.document);
        return withBlocks(records, row.document);
    });

    dispatcher.on<screenplay::updateTitlePage>([&](CallContext &call, const screenplay::updateTitlePage::Args &args) {
        DocumentRow row = requireDocument(records, call, args.documentId, Act::Write);
        row.document.titlePageJson = args.titlePageJson;
        row.document.updatedAt = call.now();
        restoreDocument(records, row, row.document);
        documentChanged(call, row.document);
        return withBlocks(records, row.document);
    });

    dispatcher.on<screenplay::listSeasons>([&](CallContext &call, const screenplay::listSeasons::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        RecordList<ScreenplaySeason> seasons;
        for (ScreenplaySeason &season : records.children<ScreenplaySeason>(args.projectId)) {
            season.episodes = episodesOf(records, season.id);
            seasons.push_back(std::move(season));
        }
        return seasons;
    });

    dispatcher.on<screenplay::createSeason>([&](CallContext &call, const screenplay::createSeason::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        const ScreenplaySeason season{.projectId = args.projectId,
                                      .name = requiredName(args.name, "name"),
                                      .sortOrder = args.sortOrder,
                                      .createdAt = call.now()};
        storeSeason(records, season, project.place);
        call.projectChanged(season.projectId, QStringLiteral("screenplaySeason"), season.id);
        return season;
    });

    dispatcher.on<screenplay::updateSeason>([&](CallContext &call, const screenplay::updateSeason::Args &args) {
        SeasonRow row = requireSeason(records, call, args.seasonId, Act::Write);
        row.season.name = requiredName(args.name, "name");
        row.season.updatedAt = call.now();
        storeSeason(records, row.season, *records.placeOf(row.season.projectId));
        call.projectChanged(row.season.projectId, QStringLiteral("screenplaySeason"), row.season.id);
        return row.season;
    });

    dispatcher.onSteps<screenplay::deleteSeason>([&records](CallSteps &steps, screenplay::deleteSeason::Args args) -> QCoro::Task<> {
        const Uuid seasonId = args.seasonId;
        co_await removeInPieces(
            steps, records, seasonId, [&records, seasonId](CallContext &call) { (void)requireSeason(records, call, seasonId, Act::Write); },
            [&records, seasonId](CallContext &call) {
                const SeasonRow row = requireSeason(records, call, seasonId, Act::Write);
                records.removeTree(row.season.id);
                call.projectChanged(row.season.projectId, QStringLiteral("screenplaySeason"), row.season.id);
            });
    });

    dispatcher.on<screenplay::moveSeason>([&](CallContext &call, const screenplay::moveSeason::Args &args) {
        const SeasonRow row = requireSeason(records, call, args.seasonId, Act::Write);
        const RecordPlace projectPlace = *records.placeOf(row.season.projectId);
        const ScreenplaySeason moved = moveAmong(records.children<ScreenplaySeason>(row.season.projectId), row.season.id,
                                                 args.toSortOrder, call.now(),
                                                 [&](const ScreenplaySeason &each) { storeSeason(records, each, projectPlace); });
        call.projectChanged(row.season.projectId, QStringLiteral("screenplaySeason"), row.season.id);
        return moved;
    });

    dispatcher.on<screenplay::getSeasonBoard>([&](CallContext &call, const screenplay::getSeasonBoard::Args &args) {
        return episodesOf(records, requireSeason(records, call, args.seasonId, Act::Read).season.id);
    });

    dispatcher.on<screenplay::createEpisodeDocument>([&](CallContext &call, const screenplay::createEpisodeDocument::Args &args) {
        const SeasonRow season = requireSeason(records, call, args.seasonId, Act::Write);
        const ScreenplayEpisode episode{.seasonId = season.season.id,
                                        .code = requiredName(args.code, "code"),
                                        .title = args.title.trimmed(),
                                        .sortOrder = args.sortOrder,
                                        .createdAt = call.now()};
        storeEpisode(records, episode, season.place);
        ScreenplayDocument document{.projectId = season.season.projectId,
                                    .episodeId = episode.id,
                                    .title = episode.title,
                                    .createdAt = call.now()};
        storeDocument(records, document, *records.placeOf(episode.id), episode.id);
        call.projectChanged(document.projectId, QStringLiteral("screenplayEpisode"), episode.id);
        documentChanged(call, document);
        document.episode = episode;
        document.blocks = RecordList<ScreenplayBlock>{};
        return document;
    });

    dispatcher.on<screenplay::updateEpisode>([&](CallContext &call, const screenplay::updateEpisode::Args &args) {
        ScreenplayEpisode episode = requireRecord<ScreenplayEpisode>(records, call, args.episodeId, Act::Write);
        const RecordPlace seasonPlace = *records.placeOf(episode.seasonId);
        episode.code = requiredName(args.code, "code");
        episode.title = args.title.trimmed();
        episode.status = args.status;
        episode.logline = args.logline;
        episode.storyNotes = args.storyNotes;
        episode.productionNotes = args.productionNotes;
        episode.updatedAt = call.now();
        storeEpisode(records, episode, seasonPlace);
        call.projectChanged(*seasonPlace.projectId, QStringLiteral("screenplayEpisode"), episode.id);
        return withDocument(records, episode);
    });

    dispatcher.onSteps<screenplay::deleteEpisode>([&records](CallSteps &steps, screenplay::deleteEpisode::Args args) -> QCoro::Task<> {
        const Uuid episodeId = args.episodeId;
        co_await removeInPieces(
            steps, records, episodeId,
            [&records, episodeId](CallContext &call) { (void)requireRecord<ScreenplayEpisode>(records, call, episodeId, Act::Write); },
            [&records, episodeId](CallContext &call) {
                const ScreenplayEpisode episode = requireRecord<ScreenplayEpisode>(records, call, episodeId, Act::Write);
                const RecordPlace place = *records.placeOf(episode.id);
                records.removeTree(episode.id);
                call.projectChanged(*place.projectId, QStringLiteral("screenplayEpisode"), episode.id);
            });
    });

    dispatcher.on<screenplay::moveEpisode>([&](CallContext &call, const screenplay::moveEpisode::Args &args) {
        const ScreenplayEpisode episode = requireRecord<ScreenplayEpisode>(records, call, args.episodeId, Act::Write);
        const RecordPlace seasonPlace = *records.placeOf(episode.seasonId);
        const ScreenplayEpisode moved = moveAmong(records.children<ScreenplayEpisode>(episode.seasonId), episode.id,
                                                  args.toSortOrder, call.now(),
                                                  [&](const ScreenplayEpisode &each) { storeEpisode(records, each, seasonPlace); });
        call.projectChanged(*seasonPlace.projectId, QStringLiteral("screenplayEpisode"), episode.id);
        return withDocument(records, moved);
    });

    dispatcher.on<screenplay::listBibleEntries>([&](CallContext &call, const screenplay::listBibleEntries::Args &args) {
        (void)requireProject(records, call, args.projectId, Act::Read);
        return RecordList<ScreenplayBibleEntry>(records.children<ScreenplayBibleEntry>(args.projectId));
    });

    // With an id, that entry is saved; without one, the project's entry of the same kind and
    // name is, and a new entry is made when there is none.
    dispatcher.on<screenplay::upsertBibleEntry>([&](CallContext &call, const screenplay::upsertBibleEntry::Args &args) {
        const ProjectRow project = requireProject(records, call, args.projectId, Act::Write);
        const QString kind = requiredName(args.kind, "kind");
        const QString name = requiredName(args.name, "name");
        std::optional<ScreenplayBibleEntry> entry;
        if (args.id) {
            entry = requireRelated<ScreenplayBibleEntry>(
                records, call, *args.id, Act::Write, [&](const ScreenplayBibleEntry &held) { return held.projectId == args.projectId; },
                "entry");
        } else {
            for (ScreenplayBibleEntry &held : records.children<ScreenplayBibleEntry>(args.projectId))
                if (held.kind == kind && held.name == name)
                    entry = std::move(held);
        }
        if (args.episodeOriginId)
            (void)requireRelated<ScreenplayEpisode>(records, call, *args.episodeOriginId, Act::Read,
                                                    [&](const ScreenplayEpisode &episode) {
                                                        return records.placeOf(episode.id)->projectId == args.projectId;
                                                    },
                                                    "episode");
        if (entry) {
            entry->updatedAt = call.now();
        } else {
            entry = ScreenplayBibleEntry{.projectId = args.projectId, .createdAt = call.now()};
        }
        entry->kind = kind;
        entry->name = name;
        entry->body = args.body;
        entry->episodeOriginId = args.episodeOriginId;
        entry->project = std::nullopt;
        const QString search = name;
        records.put(*entry, placeBelow(project.place, args.projectId, 0, search));
        call.projectChanged(args.projectId, QStringLiteral("screenplayBibleEntry"), entry->id);
        return *entry;
    });
}

} // namespace brevadine::server
