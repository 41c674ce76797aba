// app/story_assist/layout_suggestion_engine.h: the proposal made from a parsed script: comic pages
// cut at the script's page and panel changes, or picture-book pages packed by lines of text.
// Stateless and deterministic; no AI and no server.
#pragma once

#include "app/story_assist/layout_proposal.h"
#include "app/story_assist/story_beats.h"

namespace brevadine::app {

class LayoutSuggestionEngine
{
public:
    // Exactly "rightToLeft" reads right to left; anything else left to right. The page size plays
    // no part: the panel templates keep their own margin.
    static LayoutProposal suggestForComic(const QList<StoryBeatInput> &beats, const PageSizeMetrics &pageSize,
                                          const QString &readingDirection);
    static LayoutProposal suggestForPictureBook(const QList<StoryBeatInput> &beats, const PageSizeMetrics &pageSize);

    static constexpr int kMaxComicPanels = 6;
    static constexpr int kPictureBookLineWidth = 42;   // characters of one line of text
    static constexpr int kPictureBookPageLines = 5;
};

// The beat's kind, body and span, as its elements keep it.
[[nodiscard]] ProposalSourceRef sourceRefOf(const StoryBeatInput &beat);

} // namespace brevadine::app
