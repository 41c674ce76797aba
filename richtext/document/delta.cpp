// richtext/document/delta.cpp
#include "richtext/document/delta.h"

#include <algorithm>

namespace brevadine::richtext {

namespace {

// Attributes of `b` laid over `a`. Keys of `a` keep their place; without keepNull a null removes.
AttributeMap composeAttributes(const AttributeMap &a, const AttributeMap &b, bool keepNull)
{
    // Without keepNull the loops run even for an empty b, because a null held in a still has to be
    // dropped.
    if (b.isEmpty() && keepNull)
        return a;
    AttributeMap result;
    for (const AttributeMap::Entry &entry : a) {
        // The value of b wins wherever both have the key: {bold: true, color: red} under {bold:
        // null} gives {bold: null, color: red} with keepNull and {color: red} without.
        const Json *over = b.find(entry.key);
        const Json &value = over != nullptr ? *over : entry.value;
        if (keepNull || !value.is_null())
            result.set(entry.key, value);
    }
    // Shared keys were settled above, so only those a lacks are added. Their nulls stay only with
    // keepNull.
    for (const AttributeMap::Entry &entry : b) {
        if (!a.contains(entry.key) && (keepNull || !entry.value.is_null()))
            result.set(entry.key, entry.value);
    }
    return result;
}

// What of b's formatting survives when a formatted the same range first.
AttributeMap transformAttributes(const AttributeMap &a, const AttributeMap &b, bool priority)
{
    // Without priority b overrules a and passes whole. With it, each key that a sets, even to
    // null, is taken out of b: {bold, color} against a's {bold} leaves {color}.
    if (!priority || a.isEmpty())
        return b;
    AttributeMap result;
    for (const AttributeMap::Entry &entry : b) {
        if (!a.contains(entry.key))
            result.set(entry.key, entry.value);
    }
    return result;
}

// The formatting that takes `attributes` applied over `base` back to `base`.
AttributeMap invertAttributes(const AttributeMap &attributes, const AttributeMap &base)
{
    AttributeMap inverted;
    // Over a base {color: red}, the attributes {color: blue, bold: true} invert to {color: red,
    // bold: null}. A key set to the value it already had needs no undoing.
    for (const AttributeMap::Entry &entry : base) {
        const Json *changed = attributes.find(entry.key);
        if (changed != nullptr && *changed != entry.value)
            inverted.set(entry.key, entry.value);
    }
    // A key the base lacked is undone by a null, which compose() takes as removal. A null for such
    // a key changed nothing and is left out.
    for (const AttributeMap::Entry &entry : attributes) {
        if (!base.contains(entry.key) && !entry.value.is_null())
            inverted.set(entry.key, nullptr);
    }
    return inverted;
}

// Tells push() whether two neighbours can become one operation. Embeds never merge, since an
// operation holds at most one, and texts or retains must agree in all attributes.
bool canMerge(const Operation &last, const Operation &next)
{
    if (last.kind() != next.kind())
        return false;
    switch (last.kind()) {
    case OperationKind::Delete: return true;
    case OperationKind::Retain: return last.attributes() == next.attributes();
    case OperationKind::Insert:
        return last.isTextInsert() && next.isTextInsert() && last.attributes() == next.attributes();
    }
    return false;
}

} // namespace

// Attributes are left alone: canMerge() has found them equal, or both operations are deletes,
// which carry none. Text and length grow together, so a text insert's length stays the size of its
// text.
void Operation::absorb(const Operation &next)
{
    if (m_kind == OperationKind::Insert)
        m_text += next.m_text;
    m_length += next.m_length;
}

Operation Operation::insert(QString text, AttributeMap attributes)
{
    // The length is read before the text is moved from, as a moved-from string no longer tells its
    // size.
    Operation operation(OperationKind::Insert, text.size());
    operation.m_text = std::move(text);
    operation.m_attributes = std::move(attributes);
    return operation;
}

Operation Operation::insert(Embeddable embed, AttributeMap attributes)
{
    Operation operation(OperationKind::Insert, 1);
    operation.m_embed = std::move(embed);
    operation.m_attributes = std::move(attributes);
    return operation;
}

Operation Operation::retain(qsizetype length, AttributeMap attributes)
{
    Operation operation(OperationKind::Retain, length);
    operation.m_attributes = std::move(attributes);
    return operation;
}

Operation Operation::remove(qsizetype length)
{
    return Operation(OperationKind::Delete, length);
}

Operation Operation::withAttributes(AttributeMap attributes) const
{
    Operation copy = *this;
    // A delete is returned unchanged, which keeps deletes free of attributes; canMerge() relies on
    // that when it joins them without comparing.
    if (!copy.isDelete())
        copy.m_attributes = std::move(attributes);
    return copy;
}

Operation Operation::extract(qsizetype offset, qsizetype length) const
{
    // A request for everything, such as next() with its unbounded default at the start of an
    // operation, needs no cutting.
    if (offset == 0 && length >= m_length)
        return *this;
    // Comparing with what is left, and not adding offset and length, keeps an unbounded length
    // from overflowing: "hello" from offset 3 takes min(kUnbounded, 2) = 2 units, "lo".
    const qsizetype taken = std::min(length, m_length - offset);
    switch (m_kind) {
    case OperationKind::Delete: return remove(taken);
    case OperationKind::Retain: return retain(taken, m_attributes);
    case OperationKind::Insert: break;
    }
    if (m_embed)
        return *this;
    return insert(m_text.mid(offset, taken), m_attributes);
}

QString kindName(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Insert: return QStringLiteral("insert");
    case OperationKind::Retain: return QStringLiteral("retain");
    case OperationKind::Delete: return QStringLiteral("delete");
    }
    return {};
}

Delta &Delta::push(Operation operation)
{
    // Negative lengths are dropped along with zero, so whatever enters through push() moves an
    // iterator forward.
    if (operation.length() <= 0)
        return *this;
    if (m_operations.empty()) {
        m_operations.push_back(std::move(operation));
        return *this;
    }
    // The index is where the operation will go. Pushing insert "b" onto [insert "a", delete 2]
    // steps back over the delete, finds insert "a" and merges to [insert "ab", delete 2].
    size_t index = m_operations.size();
    // An insert next to a delete goes before it: both orders mean the same, one is the normal form.
    if (operation.isInsert() && m_operations.back().isDelete()) {
        --index;
        // The delete is the only operation, so there is nothing before it to merge with, and index
        // - 1 below would wrap around.
        if (index == 0) {
            m_operations.insert(m_operations.begin(), std::move(operation));
            return *this;
        }
    }
    Operation &last = m_operations[index - 1];
    if (canMerge(last, operation)) {
        last.absorb(operation);
        return *this;
    }
    m_operations.insert(m_operations.begin() + qsizetype(index), std::move(operation));
    return *this;
}

Delta &Delta::trim()
{
    // Removing one operation is enough for a list built by push(), which has already merged
    // neighbouring plain retains.
    if (!m_operations.empty() && m_operations.back().isRetain() && !m_operations.back().hasAttributes())
        m_operations.pop_back();
    return *this;
}

qsizetype Delta::length() const
{
    qsizetype total = 0;
    for (const Operation &operation : m_operations)
        total += operation.length();
    return total;
}

Delta Delta::concat(const Delta &other) const
{
    Delta result;
    result.m_operations.reserve(m_operations.size() + other.m_operations.size());
    // Our operations are copied as they are. Those of other go through push(), so the seam is
    // merged: insert "ab" followed by insert "c" becomes insert "abc".
    result.m_operations = m_operations;
    for (const Operation &operation : other.m_operations)
        result.push(operation);
    return result;
}

// Positions count the lengths of the operations, deletes included. slice(2, 4) of insert "hello"
// skips "he" with the first next(2) and takes "ll" with the second; an end past the last operation
// just stops there.
Delta Delta::slice(qsizetype start, qsizetype end) const
{
    Delta result;
    DeltaIterator it(*this);
    qsizetype index = 0;
    while (index < end && it.hasNext()) {
        if (index < start) {
            index += it.next(start - index).length();
            continue;
        }
        const Operation taken = it.next(end - index);
        index += taken.length();
        result.push(taken);
    }
    return result;
}

// Walks both lists side by side: theirs retains and deletes use up what ours inserts or retains,
// while their inserts and our deletes have no counterpart on the other side and pass straight
// through.
Delta Delta::compose(const Delta &other) const
{
    DeltaIterator mine(*this);
    DeltaIterator theirs(other);
    Delta result;
    result.m_operations.reserve(m_operations.size() + other.m_operations.size());

    // A leading plain retain of theirs keeps our operations as they are: copy them whole.
    if (theirs.peekKind() == OperationKind::Retain && !theirs.peekHasAttributes()) {
        // Counts what is left of their retain. With ours [insert "abc", bold insert "de"] and a
        // retain of 4, "abc" is copied and 1 remains; "de" is longer, so 4 - 1 = 3 units are taken
        // from theirs and the loop below splits "de". Our deletes use up nothing, as that content
        // is not in the text theirs applies to.
        qsizetype kept = theirs.peekLength();
        while (mine.hasNext() && (mine.peekKind() == OperationKind::Delete || mine.peekLength() <= kept)) {
            if (mine.peekKind() != OperationKind::Delete)
                kept -= mine.peekLength();
            result.push(mine.next());
        }
        if (theirs.peekLength() - kept > 0)
            theirs.next(theirs.peekLength() - kept);
    }

    while (mine.hasNext() || theirs.hasNext()) {
        if (theirs.peekKind() == OperationKind::Insert) {
            result.push(theirs.next());
            continue;
        }
        if (mine.peekKind() == OperationKind::Delete) {
            result.push(mine.next());
            continue;
        }
        // Here a can only be an insert or a retain, and b a retain or a delete. An exhausted side
        // reports kUnbounded, so the other side's length decides; the loop condition rules out
        // both being exhausted.
        const qsizetype length = std::min(mine.peekLength(), theirs.peekLength());
        const Operation a = mine.next(length);
        const Operation b = theirs.next(length);
        if (b.isRetain()) {
            // A retain is still a change to some earlier text, so its nulls must survive to remove
            // keys there. An insert is content, where a removed key simply disappears.
            if (a.isRetain())
                result.push(Operation::retain(length, composeAttributes(a.attributes(), b.attributes(), true)));
            else
                result.push(a.withAttributes(composeAttributes(a.attributes(), b.attributes(), false)));
            // Theirs is used up: the rest of ours stands unchanged.
            if (!theirs.hasNext()) {
                while (mine.hasNext())
                    result.push(mine.next());
                break;
            }
        } else if (a.isRetain()) {
            result.push(b);   // their delete of what we kept
        }
        // Their delete of our insert leaves nothing.
    }
    result.trim();
    return result;   // trim() hands back a reference: returning it would copy every operation
}

Delta Delta::transform(const Delta &other, bool priority) const
{
    DeltaIterator mine(*this);
    DeltaIterator theirs(other);
    Delta result;
    while (mine.hasNext() || theirs.hasNext()) {
        // When both insert at one place, priority decides the order. With our "A" and their "B",
        // priority gives retain 1, insert "B", so the text reads "AB"; without it their insert
        // comes first and it reads "BA".
        if (mine.peekKind() == OperationKind::Insert && (priority || theirs.peekKind() != OperationKind::Insert)) {
            result.retain(mine.next().length());
            continue;
        }
        if (theirs.peekKind() == OperationKind::Insert) {
            result.push(theirs.next());
            continue;
        }
        // Inserts are dealt with above, so both spans now cover the same stretch of the shared
        // base, and each is a retain or a delete.
        const qsizetype length = std::min(mine.peekLength(), theirs.peekLength());
        const Operation a = mine.next(length);
        const Operation b = theirs.next(length);
        if (a.isDelete())
            continue;   // what they changed is gone already
        // Their delete holds whatever formatting we gave the range. A retain is pushed even when
        // no attributes survive, since later operations count from it.
        if (b.isDelete())
            result.push(b);
        else
            result.retain(length, transformAttributes(a.attributes(), b.attributes(), priority));
    }
    result.trim();
    return result;   // trim() hands back a reference: returning it would copy every operation
}

// The offset runs through the text as changed so far, and index is shifted along with it. After
// retain 2, insert "abc", index 2 becomes 5, or stays 2 with priority, where an insert exactly at
// the index does not push it.
qsizetype Delta::transformPosition(qsizetype index, bool priority) const
{
    DeltaIterator it(*this);
    qsizetype offset = 0;
    while (it.hasNext() && offset <= index) {
        const qsizetype length = it.peekLength();
        const OperationKind kind = it.peekKind();
        it.next();
        if (kind == OperationKind::Delete) {
            // Only the deleted part in front of the index counts: index 5 with retain 2, delete 4
            // loses min(4, 5 - 2) = 3 and lands on 2, where the deletion began.
            index -= std::min(length, index - offset);
            continue;
        }
        if (kind == OperationKind::Insert && (offset < index || !priority))
            index += length;
        offset += length;
    }
    return index;
}

Delta Delta::invert(const Delta &base) const
{
    Delta inverted;
    // Counts units of the base, so inserts do not advance it: they were never there. Plain
    // retains, formatting and deletes do.
    qsizetype baseIndex = 0;
    for (const Operation &operation : m_operations) {
        if (operation.isInsert()) {
            inverted.remove(operation.length());
            continue;
        }
        if (operation.isRetain() && !operation.hasAttributes()) {
            inverted.retain(operation.length());
            baseIndex += operation.length();
            continue;
        }
        // The slice comes in the base's own runs, so each gets back its own attributes. For a base
        // of "hello\n", the change retain 1, delete 2 inverts to retain 1, insert "el".
        const Delta original = base.slice(baseIndex, baseIndex + operation.length());
        for (const Operation &baseOperation : original.operations()) {
            if (operation.isDelete())
                inverted.push(baseOperation);
            else
                inverted.retain(baseOperation.length(), invertAttributes(operation.attributes(), baseOperation.attributes()));
        }
        baseIndex += operation.length();
    }
    inverted.trim();
    return inverted;
}

qsizetype DeltaIterator::peekLength() const
{
    // kUnbounded doubles as the mark of the end: hasNext() compares against it, and compose() and
    // transform() use it as a length that min() never picks while the other side has any left.
    if (m_index >= m_operations->size())
        return Delta::kUnbounded;
    return (*m_operations)[m_index].length() - m_offset;
}

OperationKind DeltaIterator::peekKind() const
{
    if (m_index >= m_operations->size())
        return OperationKind::Retain;
    return (*m_operations)[m_index].kind();
}

bool DeltaIterator::peekHasAttributes() const
{
    return m_index < m_operations->size() && (*m_operations)[m_index].hasAttributes();
}

Operation DeltaIterator::next(qsizetype length)
{
    // Past the end the list acts as an endless plain retain, so callers can pair it with the
    // longer list without a special case.
    if (m_index >= m_operations->size())
        return Operation::retain(length);
    const Operation &operation = (*m_operations)[m_index];
    // Kept before the branches below move the iterator on, because extract() needs the place where
    // this span began.
    const qsizetype offset = m_offset;
    const qsizetype remaining = operation.length() - offset;
    if (length >= remaining) {
        ++m_index;
        m_offset = 0;
    } else {
        m_offset += length;
    }
    return operation.extract(offset, std::min(length, remaining));
}

} // namespace brevadine::richtext
