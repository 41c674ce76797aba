// richtext/controller/text_diff.cpp
#include "richtext/controller/text_diff.h"

#include "richtext/document/errors.h"

#include <algorithm>

namespace brevadine::richtext {

namespace {

// A unit of text, or none past either end: two ends are equal, an end equals no unit.
std::optional<char16_t> unitAt(const QString &text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return std::nullopt;
    return text.at(index).unicode();
}

bool isWordUnit(const QString &text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return false;
    const QChar unit = text.at(index);
    return unit.isLetterOrNumber() || unit.isMark() || unit.isSurrogate() || unit == u'\'' || unit == u'\u2019';
}

bool insideWord(const QString &text, qsizetype offset)
{
    return isWordUnit(text, offset - 1) && isWordUnit(text, offset);
}

qsizetype nearerWordEnd(const QString &text, qsizetype offset)
{
    qsizetype before = offset;
    while (insideWord(text, before))
        --before;
    qsizetype after = offset;
    while (insideWord(text, after))
        ++after;
    return offset - before < after - offset ? before : after;   // a tie goes after the word, where typing goes on
}

} // namespace

QString Diff::toString() const
{
    return QStringLiteral("Diff[%1, \"%2\", \"%3\"]").arg(start).arg(deleted, inserted);
}

Diff getDiff(const QString &oldText, const QString &newText, qsizetype cursorPosition)
{
    const qsizetype d = newText.size() - oldText.size();
    qsizetype end = oldText.size();
    while (end > std::max(cursorPosition - d, qsizetype(0)) && unitAt(oldText, end - 1) == unitAt(newText, end + d - 1))
        --end;
    qsizetype start = 0;
    while (start < cursorPosition - std::max(d, qsizetype(0)) && unitAt(oldText, start) == unitAt(newText, start))
        ++start;
    Diff diff{start, {}, {}};
    if (start < end)
        diff.deleted = oldText.mid(start, end - start);
    if (start < end + d)
        diff.inserted = newText.mid(start, end + d - start);
    return diff;
}

qsizetype getPositionDelta(const Delta &user, const Delta &actual)
{
    if (actual.isEmpty())
        return 0;
    DeltaIterator userIt(user);
    DeltaIterator actualIt(actual);
    qsizetype shift = 0;
    while (userIt.hasNext() || actualIt.hasNext()) {
        const qsizetype length = std::min(userIt.peekLength(), actualIt.peekLength());
        const Operation userOp = userIt.next(length);
        const Operation actualOp = actualIt.next(length);
        if (userOp.length() != actualOp.length())
            throw ArgumentError(QStringLiteral("userOp %1 does not match actualOp %2").arg(userOp.length()).arg(actualOp.length()));
        const OperationKind u = userOp.kind();
        const OperationKind a = actualOp.kind();
        using enum OperationKind;
        if (u == a)
            continue;
        if (u == Insert && a == Retain) {
            shift -= length;   // the user's content did not go in here
        } else if (u == Delete && a == Retain) {
            shift += length;   // the user's deletion did not happen
        } else if (u == Retain && a == Insert) {
            shift += length;   // the rules put in extra content
        }
    }
    return shift;
}

qsizetype getPositionDelta(qsizetype index, qsizetype length, const ReplaceData &data, const Delta &actual)
{
    Delta user;
    user.retain(index);
    if (const QString *text = std::get_if<QString>(&data))
        user.insert(*text);
    else if (const Embeddable *embed = std::get_if<Embeddable>(&data))
        user.insert(*embed);
    else
        // A pasted fragment is meant as the content it holds, which the document takes as it is.
        for (const Operation &operation : std::get<Delta>(data).operations())
            user.push(operation);
    user.remove(length);
    return getPositionDelta(user, actual);
}

qsizetype caretThroughChange(const QString &oldText, const QString &newText, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, oldText.size());
    const qsizetype shortest = std::min(oldText.size(), newText.size());
    qsizetype prefix = 0;
    while (prefix < shortest && oldText.at(prefix) == newText.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix && oldText.at(oldText.size() - 1 - suffix) == newText.at(newText.size() - 1 - suffix))
        ++suffix;
    const qsizetype oldEnd = oldText.size() - suffix;   // the change is [prefix, oldEnd) in oldText
    const qsizetype newEnd = newText.size() - suffix;
    qsizetype mapped = 0;
    if (offset <= prefix)
        mapped = offset;
    else if (offset >= oldEnd)
        mapped = offset - oldEnd + newEnd;
    else
        mapped = std::min(offset, newEnd);
    // Mid-word where it was not before, or in words it never stood in: the author never put it there.
    const bool keptItsWord = (offset < prefix || offset > oldEnd) && insideWord(oldText, offset);
    if (insideWord(newText, mapped) && !keptItsWord)
        mapped = nearerWordEnd(newText, mapped);
    return mapped;
}

} // namespace brevadine::richtext
