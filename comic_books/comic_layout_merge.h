// comic_books/comic_layout_merge.h: two versions of one comic that grew from a common one (this
// device's working copy and the one saved elsewhere meanwhile) made into one, item by item:
// spreads, pages, panels and elements are matched by id. What either side added stays; what one
// side changed takes that side's version, field by field; what one side deleted and the other
// left alone goes, and what the other changed comes back. Where both changed the same field of an
// item, the preferred side's value stands; for an element's content the other side's version is
// kept as a copy beside it, so that no words are lost whichever side is preferred.
#pragma once

#include "protocol/definitions/comic_book.h"

namespace brevadine::comic_books {

enum class ComicMergePreference { mine, theirs };

struct ComicLayoutVersion
{
    protocol::ComicBookDocument document;
    protocol::RecordList<protocol::ComicBookSpread> spreads;
};

struct ComicLayoutMerge
{
    // Theirs' stamp, revision and dates: the version a save of the merge goes over.
    protocol::ComicBookDocument document;
    protocol::RecordList<protocol::ComicBookSpread> spreads;   // sorted by sortOrder
    int changedOnBothSides = 0;   // items in which both sides changed the same field
    int copiesKept = 0;           // elements whose other version was kept beside them
    bool differsFromTheirs = false;   // a save is needed to store the merge
};

// `base` is the version both started from: the one this device last loaded or saved.
[[nodiscard]] ComicLayoutMerge mergeComicLayouts(const ComicLayoutVersion &base, const ComicLayoutVersion &mine,
                                                 const ComicLayoutVersion &theirs, ComicMergePreference preference);

} // namespace brevadine::comic_books
