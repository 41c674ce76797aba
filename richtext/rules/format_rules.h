// richtext/rules/format_rules.h: the rules for formatting a range or the caret's line, in the order
// they are asked. Inline attributes never land on line breaks; line attributes land only on them.
#pragma once

#include "richtext/rules/rule.h"

namespace brevadine::richtext {

// A link set or removed with the caret inside a linked run (no selection) rewrites the run around
// the caret: the span of its operation before the caret and the rest of the one after it.
class FormatLinkAtCaretPositionRule final : public FormatRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const Attribute &attribute) const override;
};

// A line attribute goes on every line the range touches (a caret's own line). Setting one of the
// exclusive block keys removes the others: a list line made a heading is no list any more.
class ResolveLineFormatRule final : public FormatRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const Attribute &attribute) const override;
};

// An inline attribute goes on every character of the range, embeds included, but no line break.
class ResolveInlineFormatRule final : public FormatRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const Attribute &attribute) const override;
};

// The "style" attribute goes on the one embed at index.
class ResolveImageFormatRule final : public FormatRule
{
public:
    std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len, const Attribute &attribute) const override;
};

} // namespace brevadine::richtext
