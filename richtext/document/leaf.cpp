// richtext/document/leaf.cpp
#include "richtext/document/leaf.h"

#include "richtext/document/errors.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace brevadine::richtext {

namespace {

// Sorting makes the text from toString() independent of the order in which the style lists its
// keys.
QString sortedKeys(const Style &style)
{
    QStringList keys = style.keys();
    keys.sort();
    return keys.join(QString());
}

} // namespace

std::unique_ptr<Leaf> Leaf::make(const LeafValue &value)
{
    if (const auto *embeddable = std::get_if<Embeddable>(&value))
        return std::make_unique<Embed>(*embeddable);
    return std::make_unique<RichText>(std::get<QString>(value));
}

Delta Leaf::toDelta() const
{
    Delta delta;
    delta.push(toOperation());
    return delta;
}

// The new leaf goes before the part starting at index, or after this leaf when index reaches its
// length. Formatting may merge leaves, so neither this leaf nor the new one may be used
// afterwards.
void Leaf::insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style)
{
    std::unique_ptr<Leaf> leaf = make(data);
    // Empty text adds no leaf, which would otherwise sit in the line with length 0.
    if (leaf->length() == 0)
        return;
    Leaf *raw = leaf.get();
    if (index < length())
        splitAt(index)->insertBefore(std::move(leaf));
    else
        insertAfter(std::move(leaf));
    // Must follow the linking, because format() ends in adjust(), which looks at the neighbours.
    raw->format(style);
}

// Cuts out every affected span first and formats afterwards, so no merge can disturb the walk.
// With leaves "abcd" and "ef", retain(2, 3) isolates "cd" and then "e".
void Leaf::retain(qsizetype index, qsizetype length, const std::optional<Style> &style)
{
    if (!style || length <= 0)
        return;
    std::vector<Leaf *> spans;
    Leaf *leaf = this;
    for (;;) {
        const qsizetype local = std::min(leaf->length() - index, length);
        Leaf *span = leaf->isolate(index, local);
        spans.push_back(span);
        length -= local;
        // A range running past the last leaf ends here and the rest of it is ignored.
        if (length <= 0 || span->isLast())
            break;
        leaf = static_cast<Leaf *>(span->next());
        index = 0;
    }
    // Last span first: a span's merge may absorb the span after it, never the one before.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        (*it)->format(style);
}

void Leaf::deleteAt(qsizetype index, qsizetype length)
{
    Node *before = nullptr;
    bool first = true;
    Leaf *leaf = this;
    while (length > 0) {
        const qsizetype local = std::min(leaf->length() - index, length);
        Leaf *span = leaf->isolate(index, local);
        // Only the first span's predecessor is kept: later spans close up against the same leaf.
        if (first)
            before = span->previous();
        first = false;
        // Read before unlinking, which takes the span out of the list and frees it; this leaf
        // itself may be gone from here on.
        Node *after = span->next();
        (void)span->unlink();
        length -= local;
        if (after == nullptr)
            break;
        leaf = static_cast<Leaf *>(after);
        index = 0;
    }
    // The leaves on both sides of the gap may now share a style.
    if (before != nullptr)
        before->adjust();
}

// Without a style it still merges equal neighbours, which insert() relies on for unstyled text.
void Leaf::format(const std::optional<Style> &style)
{
    if (style && style->isNotEmpty())
        applyStyle(*style);
    adjust();
}

// Returns the leaf that starts at index, or null at the end of the last leaf. Splitting "abcd" at
// 1 leaves "a" here and returns "bcd".
Leaf *Leaf::splitAt(qsizetype index)
{
    if (index < 0 || index > length())
        throw RangeError(QStringLiteral("Split at %1 outside a leaf of length %2").arg(index).arg(length()));
    if (index == 0)
        return this;
    if (index == length())
        return static_cast<Leaf *>(next());
    auto *text = static_cast<RichText *>(this);   // an embed has no inside to split
    // The right half is copied before setText() shortens this leaf, and takes the same style so
    // that the split alone changes no formatting.
    auto right = std::make_unique<RichText>(text->m_text.mid(index));
    right->setStyle(style());
    Leaf *raw = right.get();
    text->setText(text->m_text.left(index));
    insertAfter(std::move(right));
    return raw;
}

// Returns a leaf covering just the range, clamped to one leaf: isolate(1, 2) on "abcd" leaves "a",
// "bc" and "d" and returns "bc". An index equal to the length selects the next leaf.
Leaf *Leaf::isolate(qsizetype index, qsizetype length)
{
    Leaf *target = splitAt(index);
    if (target == nullptr)
        throw RangeError(QStringLiteral("Offset %1 is past the end of the line's leaves").arg(index));
    target->splitAt(std::min(length, target->length()));
    return target;
}

// Joins a text leaf with equally styled text on either side. The earlier leaf survives each merge,
// so this one may be destroyed by the time the call returns.
void Leaf::adjust()
{
    if (type() == NodeType::Embed)
        return;
    auto *node = static_cast<RichText *>(this);
    std::unique_ptr<Node> merged;   // keeps this leaf alive until nothing touches it
    Node *before = node->previous();
    if (before != nullptr && before->type() == NodeType::Text && before->style() == node->style()) {
        auto *previousText = static_cast<RichText *>(before);
        previousText->setText(previousText->m_text + node->m_text);
        merged = node->unlink();
        node = previousText;
    }
    Node *after = node->next();
    if (after != nullptr && after->type() == NodeType::Text && after->style() == node->style()) {
        auto *nextText = static_cast<RichText *>(after);
        node->setText(node->m_text + nextText->m_text);
        (void)nextText->unlink();
    }
}

// Reports only the difference in length, after the text is in place; a replacement of equal length
// reports nothing.
void RichText::setText(QString text)
{
    const qsizetype change = text.size() - m_text.size();
    m_text = std::move(text);
    if (change != 0)
        lengthChanged(change);
}

Operation RichText::toOperation() const
{
    return Operation::insert(m_text, style().toJson());
}

QString RichText::toString() const
{
    return QStringLiteral("⟨") + m_text + QStringLiteral("⟩") + sortedKeys(style());
}

Operation Embed::toOperation() const
{
    return Operation::insert(m_embeddable, style().toJson());
}

QString Embed::toString() const
{
    return QStringLiteral("⟨") + jsonText(m_embeddable.toJson()) + QStringLiteral("⟩") + sortedKeys(style())
         + QLatin1Char(' ') + m_embeddable.type();
}

std::unique_ptr<Node> Embed::newInstance() const
{
    throw NotImplementedError(QStringLiteral("An embed cannot be cloned"));
}

} // namespace brevadine::richtext
