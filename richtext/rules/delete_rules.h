// richtext/rules/delete_rules.h: the rules for deleting a range, in the order they are asked. None
// deletes the document's final line break.
#pragma once

#include "richtext/rules/rule.h"

namespace brevadine::richtext {

// A deletion that starts right after an inline embed (not a video) with that embed's line break
// and goes on keeps the line break: the deletion starts one later. Deleting the embed's line break
// alone is left to the rules after this one: the caller asked for exactly that.
class EnsureEmbedLineRule final : public DeleteRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len) const override;
};

// Two lines merged by deleting the line break between them take the upper line's style; a plain
// upper line clears the lower line's style, and an empty upper line goes without touching a lower
// line that has text.
class PreserveLineStyleOnMergeRule final : public DeleteRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len) const override;
};

// Deletes the range as it is, but for the document's final line break.
class CatchAllDeleteRule final : public DeleteRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len) const override;
};

// The same as the catch-all; standing after it, it never answers.
class EnsureLastLineBreakDeleteRule final : public DeleteRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len) const override;
};

} // namespace brevadine::richtext
