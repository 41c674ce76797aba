// richtext/rules/format_rules.cpp
#include "richtext/rules/format_rules.h"

#include "richtext/document/document.h"

namespace brevadine::richtext {

namespace {

// Setting an exclusive block key (not unsetting it) removes the span's other exclusive keys.
AttributeMap removedBlocks(const Attribute &attribute, const Operation &span)
{
    AttributeMap removed;
    if (!Attribute::isExclusiveBlockKey(attribute.key()) || attribute.isUnset())
        return removed;
    // A null value in the result unsets its key when the delta is applied. Just the keys the span
    // carries are listed, so a line with no other exclusive key gets no extra entries.
    for (const AttributeMap::Entry &entry : span.attributes()) {
        if (Attribute::isExclusiveBlockKey(entry.key) && entry.key != attribute.key())
            removed.set(entry.key, nullptr);
    }
    return removed;
}

// Retains over the span's text with the attribute on its line breaks (with firstOnly, the first).
void applyToLineBreaks(Delta &delta, const QString &text, const Operation &span, const Attribute &attribute, bool firstOnly)
{
    AttributeMap lineFormat = attributeMap(attribute);
    for (const AttributeMap::Entry &entry : removedBlocks(attribute, span))
        lineFormat.set(entry.key, entry.value);
    // offset is where the part of text not yet covered begins. For "ab\ncd" the delta gets retain
    // 2, the formatted break, then retain 2: five positions, as long as the text. That match in
    // length keeps later retains in the caller aligned.
    qsizetype offset = 0;
    for (qsizetype lineBreak = text.indexOf(QLatin1Char('\n')); lineBreak >= 0; lineBreak = text.indexOf(QLatin1Char('\n'), offset)) {
        delta.retain(lineBreak - offset).retain(1, lineFormat);
        offset = lineBreak + 1;
        // Stopping here leaves the rest of the text out of the delta, so a caller that passes
        // firstOnly must add nothing after it.
        if (firstOnly)
            return;
    }
    delta.retain(text.size() - offset);
}

// Hands each span of [index, index + len) to visit, in order; the iterator ends after the range.
template<typename Visit>
void visitRange(OperationIterator &it, qsizetype index, qsizetype len, Visit visit)
{
    it.skip(index);
    // next() is capped at what is left of the range, so the last span may be part of an operation.
    // A len of zero visits nothing and leaves the iterator at index, and a range past the
    // document's end stops with the operations.
    for (qsizetype consumed = 0; consumed < len && it.hasNext();) {
        const Operation span = it.next(len - consumed);
        visit(span, spanText(span));
        consumed += span.length();
    }
}

} // namespace

std::optional<Delta> FormatLinkAtCaretPositionRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                              const Attribute &attribute) const
{
    if (attribute.key() != keys::link || len > 0)
        return std::nullopt;
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    const Operation after = it.next();
    // The run is measured back and forth from the caret. In a linked operation over 5 to 15 with
    // the caret at 8, before has length 3 and after 7, so start is 5 and count 10. If just the
    // right side is linked, start stays at index. Where two links meet at the caret, both are
    // rewritten.
    qsizetype start = index;
    qsizetype count = 0;
    if (before && before->attributes().contains(keys::link)) {
        start = index - before->length();
        count = before->length();
    }
    if (after.attributes().contains(keys::link))
        count += after.length();
    if (count == 0)
        return std::nullopt;
    Delta delta;
    delta.retain(start).retain(count, attributeMap(attribute));
    return delta;
}

std::optional<Delta> ResolveLineFormatRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                      const Attribute &attribute) const
{
    if (attribute.scope() != AttributeScope::Block)
        return std::nullopt;
    Delta delta;
    // The delta and the iterator must advance together from index: each span below adds retains
    // for its full length.
    delta.retain(index);
    OperationIterator it(document.operations());
    visitRange(it, index, len, [&](const Operation &span, const QString &text) {
        if (text.contains(QLatin1Char('\n')))
            applyToLineBreaks(delta, text, span, attribute, false);
        else
            delta.retain(span.length());
    });
    // On to the line break that ends the range's last line (the caret's line for a caret).
    while (it.hasNext()) {
        // The search starts where the range ended, even if that is just after a line break. In
        // "ab\ncd\n" with index 0 and len 3, the visit formats the break at 2 and this loop the
        // one at 5.
        const Operation operation = it.next();
        const QString text = spanText(operation);
        if (!text.contains(QLatin1Char('\n'))) {
            delta.retain(operation.length());
            continue;
        }
        // Further breaks in this operation end lines beyond the range, hence firstOnly.
        applyToLineBreaks(delta, text, operation, attribute, true);
        break;
    }
    return delta;
}

std::optional<Delta> ResolveInlineFormatRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                        const Attribute &attribute) const
{
    if (attribute.scope() != AttributeScope::Inline)
        return std::nullopt;
    const AttributeMap format = attributeMap(attribute);
    Delta delta;
    delta.retain(index);
    OperationIterator it(document.operations());
    visitRange(it, index, len, [&](const Operation &span, const QString &text) {
        qsizetype offset = 0;
        // Line breaks keep their own attributes.
        for (qsizetype lineBreak = text.indexOf(QLatin1Char('\n')); lineBreak >= 0; lineBreak = text.indexOf(QLatin1Char('\n'), offset)) {
            // A span "ab\ncd" gives a formatted retain of 2, a bare retain of 1 for the break, and
            // a formatted retain of 2 from the line after the loop.
            delta.retain(lineBreak - offset, format).retain(1);
            offset = lineBreak + 1;
        }
        delta.retain(span.length() - offset, format);   // an embed span is formatted too
    });
    return delta;
}

std::optional<Delta> ResolveImageFormatRule::applyRule(const Document &, qsizetype index, qsizetype, const Attribute &attribute) const
{
    if (attribute.key() != keys::style)
        return std::nullopt;
    // Just the key is tested: len plays no part, and one position at index changes however long
    // the selection is.
    Delta delta;
    delta.retain(index).retain(1, attributeMap(attribute));
    return delta;
}

} // namespace brevadine::richtext
