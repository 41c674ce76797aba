// app/components/manuscript/revision_diff.h: the word-level comparison of a snapshot's text with
// the scene's current text, as the revision comparison shows it. Both texts are cut into words
// and the white-space runs between them; the steps are those of the longest common subsequence
// walked back from the ends, so a replaced stretch lists its deleted tokens before its inserted ones.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevadine::app {

enum class DiffOpType { Equal, Insert, Delete };   // in this order

struct DiffOp
{
    DiffOpType type = DiffOpType::Equal;
    QString text;   // one token; an equal step carries the snapshot's token
    friend bool operator==(const DiffOp &, const DiffOp &) = default;
};

// The plain text of a scene's stored rich text: the string inserts of its Delta JSON joined, with
// the white space at the end removed. Text that is not a list of objects (a scene stored as plain
// text) comes back unchanged; an absent one is empty.
[[nodiscard]] QString extractText(const std::optional<QString> &json);

// Maximal runs of white space (ECMAScript's \s: ASCII blanks, line breaks, the Unicode space
// separators and U+FEFF) and maximal runs of everything else; joined they give the text back.
[[nodiscard]] QStringList tokenize(const QString &text);

// The steps from the start of the texts to their end. Memory stays within a fixed budget or
// linear in the token counts (a Hirschberg split of the table); time grows with their product.
[[nodiscard]] QList<DiffOp> computeDiff(const QString &oldText, const QString &newText);

namespace detail {
// The table in bits while it fits the budget (much faster), else the split; the same steps.
inline constexpr size_t kBitTableBudget = size_t(64) << 20;
[[nodiscard]] QList<DiffOp> computeDiffWithin(const QString &oldText, const QString &newText, size_t bitTableBudget);
} // namespace detail

} // namespace brevadine::app
