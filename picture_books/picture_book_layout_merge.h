// picture_books/picture_book_layout_merge.h: two versions of one picture book that grew from a
// common one (this device's working copy and the one saved elsewhere meanwhile) made into one,
// item by item: spreads, pages and elements are matched by id. What either side added stays; what
// one side changed takes that side's version, field by field; what one side deleted and the other
// left alone goes, and what the other changed comes back. Where both changed the same field of an
// item, the preferred side's value stands; for an element's content the other side's version is
// kept as a copy beside it, so that no story words are lost whichever side is preferred.
#pragma once

#include "protocol/definitions/picture_book.h"

namespace brevadine::picture_books {

enum class PictureBookMergePreference { mine, theirs };

struct PictureBookLayoutVersion
{
    protocol::PictureBookDocument document;
    protocol::RecordList<protocol::PictureBookSpread> spreads;
};

struct PictureBookLayoutMerge
{
    // Theirs' stamp and dates: the version a save of the merge goes over.
    protocol::PictureBookDocument document;
    protocol::RecordList<protocol::PictureBookSpread> spreads;   // sorted by sortOrder
    int changedOnBothSides = 0;   // items in which both sides changed the same field
    int copiesKept = 0;           // elements whose other version was kept beside them
    bool differsFromTheirs = false;   // a save is needed to store the merge
};

// `base` is the version both started from: the one this device last loaded or saved.
[[nodiscard]] PictureBookLayoutMerge mergePictureBookLayouts(const PictureBookLayoutVersion &base, const PictureBookLayoutVersion &mine,
                                                             const PictureBookLayoutVersion &theirs, PictureBookMergePreference preference);

} // namespace brevadine::picture_books
