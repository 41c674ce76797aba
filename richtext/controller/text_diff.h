// richtext/controller/text_diff.h: plain-text edits and Deltas side by side. getDiff finds the one edit
// near the caret between two texts (the platform's text input reports whole new values);
// getPositionDelta tells how far the caret must move because the rules changed the user's edit;
// caretThroughChange keeps the caret in its place when a whole text is replaced by another.
#pragma once

#include "richtext/controller/replace_data.h"
#include "richtext/document/delta.h"

#include <QString>

namespace brevadine::richtext {

struct Diff
{
    qsizetype start = 0;   // where old and new text begin to differ
    QString deleted;       // old text removed there
    QString inserted;      // new text put there

    [[nodiscard]] QString toString() const;   // Diff[start, "deleted", "inserted"]
    friend bool operator==(const Diff &, const Diff &) = default;
};

// cursorPosition is the caret's offset in newText; texts compare by UTF-16 unit.
[[nodiscard]] Diff getDiff(const QString &oldText, const QString &newText, qsizetype cursorPosition);

// user: retain to the edit, the inserted content, delete of the replaced length; actual: what the
// document applied. ArgumentError when the two walk out of step.
[[nodiscard]] qsizetype getPositionDelta(const Delta &user, const Delta &actual);
// The same for a replace of [index, index + length) by data; a fragment is meant as the content it
// holds, so a caller asks for the caret at index plus the fragment's length.
[[nodiscard]] qsizetype getPositionDelta(qsizetype index, qsizetype length, const ReplaceData &data, const Delta &actual);

// The offset in newText where a caret at `offset` in oldText stands after the one was replaced by
// the other (a text read anew, another device's version): in the text the two share before or
// after the change it keeps its place; inside the change, the same distance from where the change
// begins, at most its end. A caret that lands inside a word the change made goes to the word's
// nearer end.
[[nodiscard]] qsizetype caretThroughChange(const QString &oldText, const QString &newText, qsizetype offset);

} // namespace brevadine::richtext
