// richtext/document/delta.h: the operation list of rich text: inserts, retains and deletes with attributes.
// Every length counts UTF-16 code units (QString's), an embed 1, so that texts written by other
// clients keep their offsets. Deltas are values: every operation returns a new one.
#pragma once

#include "richtext/document/attribute_map.h"
#include "richtext/document/embeddable.h"

#include <QString>

#include <limits>
#include <optional>
#include <vector>

namespace brevadine::richtext {

enum class OperationKind { Insert, Retain, Delete };

class Operation
{
public:
    static Operation insert(QString text, AttributeMap attributes = {});
    static Operation insert(Embeddable embed, AttributeMap attributes = {});
    static Operation retain(qsizetype length, AttributeMap attributes = {});
    static Operation remove(qsizetype length);   // a delete; `delete` is a keyword

    [[nodiscard]] OperationKind kind() const { return m_kind; }
    [[nodiscard]] bool isInsert() const { return m_kind == OperationKind::Insert; }
    [[nodiscard]] bool isRetain() const { return m_kind == OperationKind::Retain; }
    [[nodiscard]] bool isDelete() const { return m_kind == OperationKind::Delete; }
    [[nodiscard]] bool isTextInsert() const { return isInsert() && !m_embed; }
    [[nodiscard]] bool isEmbedInsert() const { return isInsert() && m_embed.has_value(); }

    [[nodiscard]] qsizetype length() const { return m_length; }
    [[nodiscard]] const QString &text() const { return m_text; }                  // empty unless a text insert
    [[nodiscard]] const Embeddable *embed() const { return m_embed ? &*m_embed : nullptr; }
    [[nodiscard]] const AttributeMap &attributes() const { return m_attributes; }
    [[nodiscard]] bool hasAttributes() const { return !m_attributes.isEmpty(); }

    [[nodiscard]] Operation withAttributes(AttributeMap attributes) const;
    // The span [offset, offset + length) of this operation; an embed is taken whole.
    [[nodiscard]] Operation extract(qsizetype offset, qsizetype length) const;

    friend bool operator==(const Operation &, const Operation &) = default;

private:
    friend class Delta;
    Operation(OperationKind kind, qsizetype length) : m_kind(kind), m_length(length) {}
    // Takes next, which canMerge() allows, into this one in place: a text grows where it is, so
    // pushing many pieces of one style costs their length, not its square.
    void absorb(const Operation &next);

    OperationKind m_kind;
    qsizetype m_length;
    QString m_text;
    std::optional<Embeddable> m_embed;
    AttributeMap m_attributes;
};

[[nodiscard]] QString kindName(OperationKind kind);   // "insert", "retain", "delete"

class Delta
{
public:
    static constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();

    Delta() = default;

    // Building by push keeps the normal form: empty operations are dropped, like neighbours merge
    // (text inserts and retains with equal attributes, deletes), an insert goes before a delete.
    Delta &push(Operation operation);
    Delta &insert(QString text, AttributeMap attributes = {}) { return push(Operation::insert(std::move(text), std::move(attributes))); }
    Delta &insert(Embeddable embed, AttributeMap attributes = {}) { return push(Operation::insert(std::move(embed), std::move(attributes))); }
    Delta &retain(qsizetype length, AttributeMap attributes = {}) { return push(Operation::retain(length, std::move(attributes))); }
    Delta &remove(qsizetype length) { return push(Operation::remove(length)); }
    Delta &trim();   // drops a last retain without attributes: it changes nothing

    [[nodiscard]] const std::vector<Operation> &operations() const { return m_operations; }
    [[nodiscard]] bool isEmpty() const { return m_operations.empty(); }
    [[nodiscard]] qsizetype size() const { return qsizetype(m_operations.size()); }
    [[nodiscard]] const Operation &at(qsizetype index) const { return m_operations.at(size_t(index)); }
    [[nodiscard]] qsizetype length() const;   // the sum of all operations' lengths

    [[nodiscard]] Delta concat(const Delta &other) const;
    [[nodiscard]] Delta slice(qsizetype start, qsizetype end = kUnbounded) const;
    // This change followed by other, as one change. A retain's null attribute removes the key.
    [[nodiscard]] Delta compose(const Delta &other) const;
    // Other, made against the same base as this, rewritten to apply after this. With priority this
    // change is taken as the earlier one: its inserts go first and its attributes win.
    [[nodiscard]] Delta transform(const Delta &other, bool priority) const;
    [[nodiscard]] qsizetype transformPosition(qsizetype index, bool priority = false) const;
    // The change that undoes this one when applied after it to base.compose(*this).
    [[nodiscard]] Delta invert(const Delta &base) const;

    friend bool operator==(const Delta &, const Delta &) = default;

private:
    std::vector<Operation> m_operations;
};

// Takes an operation list in spans of requested lengths; past the end it yields unbounded retains.
class DeltaIterator
{
public:
    explicit DeltaIterator(const Delta &delta) : m_operations(&delta.operations()) {}

    [[nodiscard]] bool hasNext() const { return peekLength() < Delta::kUnbounded; }
    [[nodiscard]] qsizetype peekLength() const;
    [[nodiscard]] OperationKind peekKind() const;
    [[nodiscard]] bool peekHasAttributes() const;
    Operation next(qsizetype length = Delta::kUnbounded);

private:
    const std::vector<Operation> *m_operations;
    size_t m_index = 0;
    qsizetype m_offset = 0;
};

} // namespace brevadine::richtext
