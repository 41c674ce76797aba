// app/state/project_state.h: what the screens see of the author's projects and of the current
// project's manuscript. The project list, the current tree and scene texts read through the
// cache and stay readable offline; the rest read the server only. Values change only by
// invalidation, except the live word counts, which their notifier patches.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QHash>

namespace brevadine::app {

using ProjectList = protocol::RecordList<protocol::Project>;
using OptionalId = std::optional<protocol::Uuid>;

extern const FutureProvider<ProjectList> projectListProvider;
extern const FutureProvider<ProjectList> projectFullListProvider;
// The current project with its whole tree; none when the author has none.
extern const FutureProvider<std::optional<protocol::Project>> initialLoadProvider;
extern const FutureProvider<ProjectList> pinnedProjectsProvider;

extern const Family<FutureProvider<protocol::RecordList<protocol::Book>>, OptionalId> projectBooksProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::Draft>>, OptionalId> bookDraftsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::Chapter>>, OptionalId> draftChaptersAndScenesProvider;
// Every scene of every draft of the current tree, when the id is the current project's.
extern const Family<Provider<std::vector<protocol::Scene>>, OptionalId> allScenesProvider;
// The scene's stored rich text (Delta JSON text), through the cache.
extern const Family<FutureProvider<std::optional<QString>>, OptionalId> sceneContentProvider;
// The server's last-updated stamp of the scene, the baseline of an offline save.
extern const Family<FutureProvider<std::optional<QString>>, OptionalId> sceneLastUpdatedProvider;

// The project's current word count, then its target.
struct WordCountPair
{
    qint64 current = 0;
    qint64 target = 0;
    friend bool operator==(const WordCountPair &, const WordCountPair &) = default;
};
// The current project's words as saved and the sum of its books' targets: each book counts
// its active draft (else its first), each scene at its last save in this run, else as stored.
extern const FutureProvider<WordCountPair> projectWordCountProvider;
extern const FutureProvider<protocol::RecordList<protocol::AuthorWordGoal>> authorWordGoalHistoryProvider;
extern const FutureProvider<std::optional<protocol::AuthorWordGoal>> authorDailyWordGoalProvider;

// The word count of each scene as last saved in this run; views show it over the stored one
// until a save made elsewhere is heard of.
using WordCountOverrides = QHash<protocol::Uuid, qint64>;
class SceneWordCountOverrides final : public Notifier<WordCountOverrides>
{
public:
    WordCountOverrides build() override { return {}; }
    // Publishes only when the count changes.
    void set(const protocol::Uuid &sceneId, qint64 count);
    // The stored count shows again; publishes only when there was an override.
    void forget(const protocol::Uuid &sceneId);
};
extern const NotifierProvider<SceneWordCountOverrides> sceneWordCountOverridesProvider;

// What projectWordCountProvider and the chapter figures count.
[[nodiscard]] WordCountPair savedWordCount(const protocol::Project &project, const WordCountOverrides &overrides);
[[nodiscard]] qint64 savedWords(const protocol::Chapter &chapter, const WordCountOverrides &overrides);

// The scenes of a project tree, book by book, draft by draft, chapter by chapter.
[[nodiscard]] std::vector<protocol::Scene> scenesOf(const protocol::Project &project);

} // namespace brevadine::app
