// app/story_assist/story_assist_accept.h: accepted proposal pages turned into new single-page
// spreads of the book's own records, ready to be appended and saved with the studio's layout
// save. Elements that came from a beat keep a "sourceRef" in their payload; the fixed-layout
// writers drop it when they decode payloads.
#pragma once

#include "app/story_assist/layout_proposal.h"
#include "common/json_text.h"
#include "protocol/records.h"

namespace brevadine::app {

class StoryAssistAccept
{
public:
    // One spread per page, in the order given, with sort orders 0, 1, 2 …; the caller moves them
    // past the book's existing spreads. Neither the document nor the pages are changed.
    static protocol::RecordList<protocol::ComicBookSpread> comicSpreads(const protocol::ComicBookDocument &document,
                                                                        const QList<ProposalPage> &pages);
    static protocol::RecordList<protocol::PictureBookSpread> pictureBookSpreads(const protocol::PictureBookDocument &document,
                                                                                const QList<ProposalPage> &pages);
    // {"beatKind", "body"[, "page"][, "panel"]}
    static common::Json sourceRefJson(const ProposalSourceRef &ref);
};

} // namespace brevadine::app
