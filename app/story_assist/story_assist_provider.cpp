// app/story_assist/story_assist_provider.cpp
#include "app/story_assist/story_assist_provider.h"

#include "app/state/author_profile_state.h"
#include "app/story_assist/layout_suggestion_engine.h"

namespace brevadine::app {

// Turns pasted story text into a layout proposal and keeps it, with everything needed to rebuild
// it, as one notifier state. Both entry points go through buildProposal, which parses the text
// into beats, lets the suggestion engine lay them out and stamps the result with a revision and
// the text's digest. A first run must succeed before a re-run can, because the re-run takes its
// book kind, page size and reading direction from the state. A new state is set only once the
// proposal is complete.
const NotifierProvider<StoryAssistProvider> storyAssistProvider(QStringLiteral("storyAssistProvider"));

// An unset patch field means "leave as it is", so a patch can replace the source, proposal or page
// size but cannot empty them.
StoryAssistState StoryAssistState::copyWith(const Patch &patch) const
{
    StoryAssistState copy = *this;
    if (patch.source)
        copy.source = patch.source;
    if (patch.proposal)
        copy.proposal = patch.proposal;
    if (patch.bookKind)
        copy.bookKind = *patch.bookKind;
    if (patch.pageSize)
        copy.pageSize = patch.pageSize;
    if (patch.readingDirection)
        copy.readingDirection = *patch.readingDirection;
    // Unlike the other fields, the error is not carried over when the patch is silent. clearError
    // wins over an error given in the same patch.
    copy.error = patch.clearError ? std::nullopt : patch.error;
    return copy;
}

StoryAssistState StoryAssistProvider::build() { return StoryAssistState{}; }

LayoutProposal StoryAssistProvider::buildProposal(const QString &bookKind, const PageSizeMetrics &pageSize, int previousRevision,
                                                  const QString &readingDirection, const QString &digest, const QString &sourceText)
{
    const QList<StoryBeatInput> beats = StoryBeatParser::parseFreeformText(sourceText);
    // Any kind other than "comic" takes the picture-book path, which has no use for the reading
    // direction.
    LayoutProposal proposal = bookKind == u"comic" ? LayoutSuggestionEngine::suggestForComic(beats, pageSize, readingDirection)
                                                   : LayoutSuggestionEngine::suggestForPictureBook(beats, pageSize);
    // generate passes 0 and so starts at revision 1; a re-run passes the current revision, so the
    // next proposal is 2.
    proposal.revision = previousRevision + 1;
    proposal.sourceDigest = digest;
    return proposal;
}

QCoro::Task<LayoutProposal> StoryAssistProvider::generate(QString bookKind, PageSizeMetrics pageSize, QString sourceText,
                                                          std::optional<QString> title, QString readingDirection)
{
    // Kept so that a failure can put back the earlier source and proposal, with just the error
    // added.
    const StoryAssistState before = state();
    setState(before.copyWith({.clearError = true}));
    try {
        StorySourceModel source{title, bookKind, sourceText, StorySourceModel::computeContentDigest(sourceText)};
        LayoutProposal proposal = buildProposal(bookKind, pageSize, 0, readingDirection, source.contentDigest, sourceText);
        // The proposal is copied here, not moved, because it is still returned below.
        setState(StoryAssistState{.source = std::move(source),
                                  .proposal = proposal,
                                  .bookKind = bookKind,
                                  .pageSize = pageSize,
                                  .readingDirection = readingDirection});
        co_return proposal;
    } catch (const std::exception &failure) {
        setState(before.copyWith({.error = QString::fromUtf8(failure.what())}));
        throw;
    }
}

QCoro::Task<StoryAssistRerunResult> StoryAssistProvider::rerun(QString sourceText)
{
    const StoryAssistState current = state();
    if (!current.proposal || !current.source)
        throw StateError("No proposal to re-run. Call generate() first.");
    if (!current.pageSize)
        throw StateError("No page size recorded for the pending proposal.");
    StorySourceModel source{current.source->title, current.source->kind, sourceText, StorySourceModel::computeContentDigest(sourceText)};
    // The digest is compared before any parsing; on a match the state stays untouched and the
    // result carries a message but no proposal.
    if (source.contentDigest == current.proposal->sourceDigest)
        co_return StoryAssistRerunResult{.status = StoryAssistRerunStatus::unchanged,
                                         .message = QStringLiteral("Source unchanged — the layout is still up to date.")};
    // If this throws, setState has not run yet, so the previous proposal stays in place.
    LayoutProposal proposal = buildProposal(current.bookKind, *current.pageSize, current.proposal->revision, current.readingDirection,
                                            source.contentDigest, sourceText);
    setState(StoryAssistState{.source = source,
                              .proposal = proposal,
                              .bookKind = current.bookKind,
                              .pageSize = current.pageSize,
                              .readingDirection = current.readingDirection});
    co_return StoryAssistRerunResult{.status = StoryAssistRerunStatus::replaced, .proposal = std::move(proposal), .source = std::move(source)};
}

} // namespace brevadine::app
