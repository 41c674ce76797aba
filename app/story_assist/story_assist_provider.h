// app/story_assist/story_assist_provider.h: the state of story assist: the last source and
// proposal with the book kind, page size and reading direction they were made for, so that a
// re-run can rebuild the proposal without the studio, and skip it when the text is unchanged.
// Held in memory only, one state per container, shared by both studios.
#pragma once

#include "app/providers/providers.h"
#include "app/story_assist/layout_proposal.h"
#include "app/story_assist/story_beats.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

struct StoryAssistState
{
    std::optional<StorySourceModel> source;
    std::optional<LayoutProposal> proposal;
    QString bookKind;   // "comic", "picture-book", or empty before the first run
    std::optional<PageSizeMetrics> pageSize;
    QString readingDirection = QStringLiteral("leftToRight");
    std::optional<QString> error;   // the text of the last failure of generate

    struct Patch
    {
        std::optional<StorySourceModel> source;
        std::optional<LayoutProposal> proposal;
        std::optional<QString> bookKind;
        std::optional<PageSizeMetrics> pageSize;
        std::optional<QString> readingDirection;
        bool clearError = false;
        std::optional<QString> error;
    };
    // The error of the copy is the patch's, or none: an error lasts one state only.
    [[nodiscard]] StoryAssistState copyWith(const Patch &patch) const;
};

enum class StoryAssistRerunStatus { unchanged, replaced };

struct StoryAssistRerunResult
{
    StoryAssistRerunStatus status = StoryAssistRerunStatus::unchanged;
    std::optional<LayoutProposal> proposal;
    std::optional<StorySourceModel> source;
    std::optional<QString> message;
};

class StoryAssistProvider final : public Notifier<StoryAssistState>
{
public:
    StoryAssistState build() override;

    // Both finish all their work before they return: one call ends before another starts.
    // generate records a failure's text in the state and rethrows it.
    QCoro::Task<LayoutProposal> generate(QString bookKind, PageSizeMetrics pageSize, QString sourceText, std::optional<QString> title,
                                         QString readingDirection = QStringLiteral("leftToRight"));
    // StateError without a proposal, a source or a page size to re-run.
    QCoro::Task<StoryAssistRerunResult> rerun(QString sourceText);

private:
    static LayoutProposal buildProposal(const QString &bookKind, const PageSizeMetrics &pageSize, int previousRevision,
                                        const QString &readingDirection, const QString &digest, const QString &sourceText);
};

extern const NotifierProvider<StoryAssistProvider> storyAssistProvider;

} // namespace brevadine::app
