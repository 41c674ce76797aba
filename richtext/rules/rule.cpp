// richtext/rules/rule.cpp
#include "richtext/rules/rule.h"

#include "richtext/document/errors.h"
#include "richtext/rules/delete_rules.h"
#include "richtext/rules/format_rules.h"
#include "richtext/rules/insert_rules.h"

#include <array>

namespace brevadine::richtext {

namespace {

// Turns an edit into one trimmed Delta by walking a single table of rule objects that inserts,
// formats and deletes share. The engine skips rules of another type and hands the rest both
// optional arguments; the InsertRule, FormatRule and DeleteRule adapters unpack the argument their
// kind needs, and a missing one counts as no answer. The first change offered ends the walk, and
// an edit that no rule answers ends in a FormatError. Two helpers serve the rules: one scans ahead
// for a line break, the other wraps an attribute as a map.
const FormatLinkAtCaretPositionRule kFormatLinkAtCaretPosition;
const ResolveLineFormatRule kResolveLineFormat;
const ResolveInlineFormatRule kResolveInlineFormat;
const ResolveImageFormatRule kResolveImageFormat;
const InsertEmbedsRule kInsertEmbeds;
const AutoExitBlockRule kAutoExitBlock;
const PreserveBlockStyleOnInsertRule kPreserveBlockStyleOnInsert;
const PreserveLineStyleOnSplitRule kPreserveLineStyleOnSplit;
const ResetLineFormatOnNewLineRule kResetLineFormatOnNewLine;
const AutoFormatLinksRule kAutoFormatLinks;
const AutoFormatMultipleLinksRule kAutoFormatMultipleLinks;
const PreserveInlineStylesRule kPreserveInlineStyles;
const CatchAllInsertRule kCatchAllInsert;
const EnsureEmbedLineRule kEnsureEmbedLine;
const PreserveLineStyleOnMergeRule kPreserveLineStyleOnMerge;
const CatchAllDeleteRule kCatchAllDelete;
const EnsureLastLineBreakDeleteRule kEnsureLastLineBreakDelete;

// The order is the editor's behaviour: within a type, an earlier rule overrides every later one.
const std::array<const Rule *, 17> kRules{
    &kFormatLinkAtCaretPosition, &kResolveLineFormat, &kResolveInlineFormat, &kResolveImageFormat,
    &kInsertEmbeds, &kAutoExitBlock, &kPreserveBlockStyleOnInsert, &kPreserveLineStyleOnSplit,
    &kResetLineFormatOnNewLine, &kAutoFormatLinks, &kAutoFormatMultipleLinks, &kPreserveInlineStyles,
    &kCatchAllInsert, &kEnsureEmbedLine, &kPreserveLineStyleOnMerge, &kCatchAllDelete,
    &kEnsureLastLineBreakDelete};

} // namespace

QString ruleTypeName(RuleType type)
{
    switch (type) {
    case RuleType::Insert: return QStringLiteral("RuleType.insert");
    case RuleType::Format: return QStringLiteral("RuleType.format");
    case RuleType::Delete: return QStringLiteral("RuleType.delete");
    }
    // Reached only for a value outside the enumerators; the error text then ends after "type: ".
    return {};
}

std::optional<Delta> InsertRule::apply(const Document &document, qsizetype index, qsizetype len,
                                       const std::optional<LeafValue> &data, const std::optional<Attribute> &) const
{
    return data ? applyRule(document, index, len, *data) : std::nullopt;
}

std::optional<Delta> FormatRule::apply(const Document &document, qsizetype index, qsizetype len,
                                       const std::optional<LeafValue> &, const std::optional<Attribute> &attribute) const
{
    // An attribute that is present with a null value passes this test, so removals reach the rules
    // too.
    return attribute ? applyRule(document, index, len, *attribute) : std::nullopt;
}

std::optional<Delta> DeleteRule::apply(const Document &document, qsizetype index, qsizetype len,
                                       const std::optional<LeafValue> &, const std::optional<Attribute> &) const
{
    return applyRule(document, index, len);
}

const Rules &Rules::instance()
{
    static const Rules rules;
    return rules;
}

std::span<const Rule *const> Rules::rules() const
{
    return kRules;
}

Delta Rules::apply(RuleType type, const Document &document, qsizetype index, qsizetype len,
                   const std::optional<LeafValue> &data, const std::optional<Attribute> &attribute) const
{
    // Entries are dereferenced untested, so the array's size must match its list: a larger size
    // would leave null pointers at the end.
    for (const Rule *rule : kRules) {
        if (rule->type() != type)
            continue;
        if (std::optional<Delta> delta = rule->apply(document, index, len, data, attribute)) {
            delta->trim();
            // Returning *delta alone would copy the change out of the optional.
            return std::move(*delta);
        }
    }
    // An insert without data ends here too, since InsertRule::apply then answers none for every
    // rule.
    throw FormatError(QStringLiteral("Apply delta rules failed. No matching rule found for type: ") + ruleTypeName(type));
}

// Reads whole operations, so skipped counts up to the start of the one returned, not to the break
// inside it. With "abc", "de" and "f\ng" ahead, the result is "f\ng" and 5, and the iterator
// stands after that operation.
NextNewLine getNextNewLine(OperationIterator &iterator)
{
    qsizetype skipped = 0;
    while (iterator.hasNext()) {
        Operation operation = iterator.next();
        // An embed reads as empty text here, so it never matches and only its length counts.
        if (spanText(operation).contains(QLatin1Char('\n')))
            return {std::move(operation), skipped};
        skipped += operation.length();
    }
    return {};
}

AttributeMap attributeMap(const Attribute &attribute)
{
    AttributeMap map;
    map.set(attribute.key(), attribute.value());
    return map;
}

} // namespace brevadine::richtext
