// app/components/manuscript/track_changes.h: the marks of track changes in a scene's rich text.
// An insertion stays in the text marked "tracked-insert"; a deletion is put straight back, struck,
// marked "tracked-delete"; both carry the author's name and stay until accepted or rejected.
// Everything here is a function of a document and a change, so it is tested without an editor.
#pragma once

#include "richtext/document/document.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace brevadine::app {

// One marked run as the change list shows it; made fresh on every listing.
struct TrackedChange
{
    qsizetype offset = 0;   // document offset, UTF-16 code units, an embed 1
    qsizetype length = 0;
    bool isInsertion = false;
    QString author;         // empty when the mark had no name
    QString text;           // an embed is U+FFFC

    friend bool operator==(const TrackedChange &, const TrackedChange &) = default;
};

// The marking edit for one local change, in the coordinates right after it; nothing when the
// change only formats. Deleted text comes back with its formatting and embeds, only the mark
// changes; an edit that replaces text leaves the struck old text before the marked new text. A
// change that cuts a surrogate pair in two marks the whole pair, so no mark ever splits one.
[[nodiscard]] std::optional<richtext::Delta> trackingDelta(const richtext::OperationChunks &before,
                                                           const richtext::Delta &change, const QString &author);

// Every marked run in document order; neighbouring runs of one kind and one author are one change
// whatever their other formatting.
[[nodiscard]] QList<TrackedChange> trackedChanges(const richtext::Document &document);

// The edits that settle one listed change: accepting keeps an insertion's text and drops a
// deletion's, rejecting does the opposite.
[[nodiscard]] richtext::Delta acceptDelta(const TrackedChange &change);
[[nodiscard]] richtext::Delta rejectDelta(const TrackedChange &change);

// An author's colour: a fixed hash of the name picks one of six, so it is the same on every run
// and every machine.
[[nodiscard]] QColor authorColor(const QString &name);

} // namespace brevadine::app
