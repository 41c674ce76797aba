// richtext/rules/insert_rules.h: the rules for inserted text and embeds, in the order they are asked.
// Each holds the editor's behaviour at one kind of insertion: line breaks in blocks and headings,
// Enter on an empty last block line, video lines, links typed, inline styles carried on.
#pragma once

#include "richtext/rules/rule.h"

namespace brevadine::richtext {

// A video stands alone on its line: line breaks go before and after it where there are none; the
// line it splits keeps its style on the first half. Other embeds sit inline (the catch-all).
class InsertEmbedsRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Enter on the empty last line of a list, quote, code block or other block takes the line out of
// the block instead of adding a line.
class AutoExitBlockRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Lines typed or pasted inside a block stay in the block; a heading stays on the first of them.
class PreserveBlockStyleOnInsertRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Enter in the middle of a line gives both halves the line's style.
class PreserveLineStyleOnSplitRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Enter at the end of a heading keeps the heading and starts a plain line.
class ResetLineFormatOnNewLineRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// A space typed after an http or https address links the address.
class AutoFormatLinksRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Every address in the words around an insertion links to its own text; the rest of them loses
// any link.
class AutoFormatMultipleLinksRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Typed text takes the inline style around the caret; a link goes on only inside the link.
class PreserveInlineStylesRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

// Anything else is inserted as it is, without attributes.
class CatchAllInsertRule final : public InsertRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const override;
};

} // namespace brevadine::richtext
