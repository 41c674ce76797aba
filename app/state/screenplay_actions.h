// app/state/screenplay_actions.h: the writes of screenplays: the block save with its revision
// token (online, or offline into the cached document and the queue), new and imported
// documents, the title page, and the seasons, episodes and bible entries of a series (online
// only: nothing of those is cached or queued).
#pragma once

#include "protocol/records.h"
#include "protocol/values/string_map.h"

#include <QCoroTask>

namespace brevadine::app {

class ProviderContainer;

class ScreenplayActions
{
public:
    // The whole ordered block list of the document. Online the server's document, sent with the
    // token of the blocks last cached for it; offline the cached copy written. A save the server
    // refuses because another client saved first goes to the queue under that token, where the
    // replay asks the author which version stays; the refusal still reaches the caller.
    // `profile` is what an offline copy of a document that was never cached is given.
    // `baseToken`, when given, names the version the blocks were edited over instead of the
    // cached one: an editor that kept its edits through a reload saves over what it showed.
    static QCoro::Task<protocol::ScreenplayDocument> saveBlocks(ProviderContainer &container,
                                                               protocol::RecordList<protocol::ScreenplayBlock> blocks,
                                                               protocol::Uuid documentId,
                                                               std::optional<QString> profile = std::nullopt,
                                                               std::optional<QString> baseToken = std::nullopt);
    [[nodiscard]] static QString screenplayRevisionToken(const std::vector<protocol::ScreenplayBlock> &blocks);
    static QCoro::Task<protocol::ScreenplayDocument> createDocument(ProviderContainer &container, protocol::Uuid projectId, QString title);
    // One block of a script read from a file: its element type's value name and its text.
    struct ImportedBlock
    {
        QString elementType;
        QString text;
    };
    // A new document under `title` holding the blocks in order (no metadata): the created
    // document, or the saved one when there are blocks. A failed save leaves the created document.
    static QCoro::Task<protocol::ScreenplayDocument> importFountain(ProviderContainer &container, protocol::Uuid projectId,
                                                                   QList<ImportedBlock> script, QString title);
    // The resolutions name, for each Final Draft paragraph style without an element, the
    // element the author chose.
    static QCoro::Task<protocol::ScreenplayDocument> importFdx(ProviderContainer &container, protocol::Uuid projectId,
                                                              protocol::StringMap resolutions, QString xml);
    // No text is no title page.
    static QCoro::Task<protocol::ScreenplayDocument> saveTitlePage(ProviderContainer &container, protocol::Uuid documentId,
                                                                  std::optional<QString> titlePageJson);

    // The project id serves only for the refresh of the seasons and the project tree.
    static QCoro::Task<protocol::ScreenplaySeason> createSeason(ProviderContainer &container, QString name, protocol::Uuid projectId,
                                                               qint64 sortOrder);
    static QCoro::Task<protocol::ScreenplaySeason> updateSeason(ProviderContainer &container, QString name, protocol::Uuid projectId,
                                                               protocol::Uuid seasonId);
    static QCoro::Task<> deleteSeason(ProviderContainer &container, protocol::Uuid projectId, protocol::Uuid seasonId);
    static QCoro::Task<protocol::ScreenplaySeason> moveSeason(ProviderContainer &container, protocol::Uuid projectId,
                                                             protocol::Uuid seasonId, qint64 toSortOrder);
    // The new episode's script document.
    static QCoro::Task<protocol::ScreenplayDocument> createEpisodeDocument(ProviderContainer &container, QString code,
                                                                          protocol::Uuid projectId, protocol::Uuid seasonId,
                                                                          qint64 sortOrder, QString title);
    struct EpisodeFields
    {
        QString code;
        QString title;
        QString status;
        std::optional<QString> logline;
        std::optional<QString> storyNotes;
        std::optional<QString> productionNotes;
    };
    static QCoro::Task<protocol::ScreenplayEpisode> updateEpisode(ProviderContainer &container, protocol::Uuid episodeId,
                                                                 protocol::Uuid projectId, EpisodeFields fields);
    static QCoro::Task<> deleteEpisode(ProviderContainer &container, protocol::Uuid episodeId, protocol::Uuid projectId);
    static QCoro::Task<protocol::ScreenplayEpisode> moveEpisode(ProviderContainer &container, protocol::Uuid episodeId,
                                                               protocol::Uuid projectId, qint64 toSortOrder);
    // Sent without an id or an episode of origin: the server keeps one entry per kind and name.
    static QCoro::Task<protocol::ScreenplayBibleEntry> upsertBibleEntry(ProviderContainer &container, QString body, QString kind,
                                                                       QString name, protocol::Uuid projectId);
};

} // namespace brevadine::app
