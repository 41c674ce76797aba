// richtext/rules/rule.h: the rule engine that turns an edit (insert this, format that, delete this
// range) into the change a document composes.
// Rules are constant, stateless objects, asked in a fixed order; the first that answers wins. They
// read the document's operation list and never change the document.
#pragma once

#include "richtext/document/operation_chunks.h"
#include "richtext/document/node.h"

#include <optional>
#include <span>

namespace brevadine::richtext {

class Document;

enum class RuleType { Insert, Format, Delete };

[[nodiscard]] QString ruleTypeName(RuleType type);   // "RuleType.insert", "RuleType.format", "RuleType.delete"

// The arguments of every rule: index is where the edit starts; len is, for an insert, the length
// the caller deletes from index right after it (0 for plain typing), for a format or delete the
// range's length. data comes with an insert, attribute with a format.
class Rule
{
public:
    virtual ~Rule() = default;
    [[nodiscard]] virtual RuleType type() const = 0;
    [[nodiscard]] virtual std::optional<Delta> apply(const Document &document, qsizetype index, qsizetype len,
                                                     const std::optional<LeafValue> &data,
                                                     const std::optional<Attribute> &attribute) const = 0;
};

class InsertRule : public Rule
{
public:
    [[nodiscard]] RuleType type() const final { return RuleType::Insert; }
    [[nodiscard]] std::optional<Delta> apply(const Document &document, qsizetype index, qsizetype len,
                                             const std::optional<LeafValue> &data,
                                             const std::optional<Attribute> &attribute) const final;
    // None: the rule does not apply and the next one is asked.
    [[nodiscard]] virtual std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len,
                                                         const LeafValue &data) const = 0;
};

class FormatRule : public Rule
{
public:
    [[nodiscard]] RuleType type() const final { return RuleType::Format; }
    [[nodiscard]] std::optional<Delta> apply(const Document &document, qsizetype index, qsizetype len,
                                             const std::optional<LeafValue> &data,
                                             const std::optional<Attribute> &attribute) const final;
    [[nodiscard]] virtual std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len,
                                                         const Attribute &attribute) const = 0;
};

class DeleteRule : public Rule
{
public:
    [[nodiscard]] RuleType type() const final { return RuleType::Delete; }
    [[nodiscard]] std::optional<Delta> apply(const Document &document, qsizetype index, qsizetype len,
                                             const std::optional<LeafValue> &data,
                                             const std::optional<Attribute> &attribute) const final;
    [[nodiscard]] virtual std::optional<Delta> applyRule(const Document &document, qsizetype index, qsizetype len) const = 0;
};

class Rules
{
public:
    static const Rules &instance();   // the one engine every document shares

    // The first answer of the rules of that type, trimmed. FormatError "Apply delta rules failed. No
    // matching rule found for type: RuleType.<type>" when none answers (only a format can).
    [[nodiscard]] Delta apply(RuleType type, const Document &document, qsizetype index, qsizetype len,
                              const std::optional<LeafValue> &data = std::nullopt,
                              const std::optional<Attribute> &attribute = std::nullopt) const;

    [[nodiscard]] std::span<const Rule *const> rules() const;   // the fixed order

private:
    Rules() = default;
};

// The operation that holds the next line break from an iterator's position, and the length of the
// operations read before it; none for both when no line break follows.
struct NextNewLine
{
    std::optional<Operation> operation;
    std::optional<qsizetype> skipped;
};

[[nodiscard]] NextNewLine getNextNewLine(OperationIterator &iterator);

// The text of a span the rules read; an embed or a retain past the end has none.
[[nodiscard]] inline QString spanText(const Operation &span)
{
    return span.isTextInsert() ? span.text() : QString();
}

[[nodiscard]] inline bool isText(const std::optional<Operation> &span)
{
    return span && span->isTextInsert();
}

// An attribute as the one-entry map {key: value} that a retain carries; a null value removes the key.
[[nodiscard]] AttributeMap attributeMap(const Attribute &attribute);

} // namespace brevadine::richtext
