// richtext/rules/delete_rules.cpp
#include "richtext/rules/delete_rules.h"

#include "richtext/document/document.h"

namespace brevadine::richtext {

namespace {

bool isInlineEmbed(const std::optional<Operation> &span)
{
    return span && span->isEmbedInsert() && span->embed()->type() != embed_types::video;
}

bool isLineBreak(const Operation &span)
{
    return span.isTextInsert() && span.text().startsWith(QLatin1Char('\n'));
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

std::optional<Delta> EnsureEmbedLineRule::applyRule(const Document &document, qsizetype index, qsizetype len) const
{
    // Whatever it finds, the rule keeps inside the range and leaves the final line break alone.
    const qsizetype end = std::min(index + len, document.length() - 1);
    if (len < 2 || index + 1 >= end)
        return std::nullopt;
    OperationIterator it(document.operations());
    if (!isInlineEmbed(it.skip(index)) || !isLineBreak(it.next(1)))
        return std::nullopt;
    Delta delta;
    delta.retain(index + 1).remove(end - index - 1);   // the embed's line break stays
    return delta;
}

std::optional<Delta> PreserveLineStyleOnMergeRule::applyRule(const Document &document, qsizetype index, qsizetype len) const
{
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    const Operation lineBreak = it.next(1);
    if (spanText(lineBreak) != QStringLiteral("\n"))
        return std::nullopt;
    const AttributeMap upperStyle = lineBreak.attributes();   // the style of the line that ends here
    it.skip(len - 1);
    Delta delta;
    if (!it.hasNext()) {
        delta.retain(index).remove(len - 1);   // the document's final line break stays
        return delta;
    }
    delta.retain(index).remove(len);

    const bool upperEmpty = index == 0 || (isText(before) && before->text().endsWith(QLatin1Char('\n')));
    if (upperEmpty) {
        // An empty line above a line with text just goes: the line below keeps its own style. The
        // text that shares an operation with the lower line's break counts too, or a plain line
        // would take the empty line's style where the same line in bold keeps its own.
        OperationIterator lower(document.operations());
        lower.skip(index + 1);
        while (lower.hasNext()) {
            const Operation operation = lower.next();
            const QString text = spanText(operation);
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
            if (!isBlank(lineEnd < 0 ? text : text.left(lineEnd)))
                return delta;
            if (lineEnd >= 0)
                break;
        }
    }
    while (it.hasNext()) {
        const Operation operation = it.next();
        const QString text = spanText(operation);
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        if (lineEnd < 0) {
            delta.retain(operation.length());
            continue;
        }
        AttributeMap merged;
        for (const AttributeMap::Entry &entry : operation.attributes())
            merged.set(entry.key, nullptr);
        for (const AttributeMap::Entry &entry : upperStyle)
            merged.set(entry.key, entry.value);
        delta.retain(lineEnd).retain(1, merged);
        break;
    }
    return delta;
}

namespace {

Delta deleteKeepingLastLineBreak(const Document &document, qsizetype index, qsizetype len)
{
    OperationIterator it(document.operations());
    it.skip(index + len);
    Delta delta;
    delta.retain(index).remove(it.hasNext() ? len : len - 1);
    return delta;
}

} // namespace

std::optional<Delta> CatchAllDeleteRule::applyRule(const Document &document, qsizetype index, qsizetype len) const
{
    return deleteKeepingLastLineBreak(document, index, len);
}

std::optional<Delta> EnsureLastLineBreakDeleteRule::applyRule(const Document &document, qsizetype index, qsizetype len) const
{
    return deleteKeepingLastLineBreak(document, index, len);
}

} // namespace brevadine::richtext
