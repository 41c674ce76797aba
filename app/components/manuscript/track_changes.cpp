// app/components/manuscript/track_changes.cpp
#include "app/components/manuscript/track_changes.h"

#include "richtext/document/app_attributes.h"

#include <array>

namespace brevadine::app {

using richtext::AttributeMap;
using richtext::Delta;
using richtext::Json;
using richtext::Operation;
using richtext::OperationChunks;
using richtext::OperationIterator;
namespace app_keys = richtext::app_keys;

namespace {

const QString kInsertKey = app_keys::trackedInsert.toString();
const QString kDeleteKey = app_keys::trackedDelete.toString();

// One code unit of the content; none past the end or on an embed.
QChar unitAt(const OperationChunks &content, qsizetype offset)
{
    if (offset < 0)
        return {};
    OperationIterator it(content);
    it.skip(offset);
    const Operation unit = it.next(1);
    return unit.isTextInsert() ? unit.text().at(0) : QChar();
}

// A pair cut at offset: a high surrogate before it and a low one after.
bool cutsPair(const OperationChunks &content, qsizetype offset)
{
    return unitAt(content, offset - 1).isHighSurrogate() && unitAt(content, offset).isLowSurrogate();
}

// A stretch of a change: either a retain, or the inserts and deletes that meet at one place.
struct Stretch
{
    bool isEdit = false;
    qsizetype retain = 0;          // a retain's length
    AttributeMap attributes;       // a retain's formatting
    qsizetype deleteStart = 0;     // an edit's deleted range, in the content before the change
    qsizetype deleteLength = 0;
    qsizetype insertLength = 0;    // what the edit put in, in the content after it
    qsizetype orphanBefore = 0;    // a half pair the deletion left just before it (0 or 1)
    qsizetype orphanAfter = 0;     // ... and just after it
};

std::vector<Stretch> stretchesOf(const Delta &change)
{
    std::vector<Stretch> stretches;
    qsizetype position = 0;
    for (const Operation &operation : change.operations()) {
        if (operation.isRetain()) {
            stretches.push_back({.retain = operation.length(), .attributes = operation.attributes()});
            position += operation.length();
            continue;
        }
        if (stretches.empty() || !stretches.back().isEdit)
            stretches.push_back({.isEdit = true, .deleteStart = position});
        Stretch &edit = stretches.back();
        if (operation.isInsert()) {
            edit.insertLength += operation.length();
        } else {
            edit.deleteLength += operation.length();
            position += operation.length();
        }
    }
    return stretches;
}

// Widens every deletion that cuts a surrogate pair to the whole pair. With new text the kept half
// joins the new text (a replaced emoji reads old pair struck, new pair inserted); without, the kept
// half is struck in place next to its restored twin.
void keepPairsWhole(std::vector<Stretch> &stretches, const OperationChunks &before)
{
    for (size_t i = 0; i < stretches.size(); ++i) {
        Stretch &edit = stretches[i];
        if (!edit.isEdit || edit.deleteLength == 0)
            continue;
        if (i > 0 && stretches[i - 1].retain > 0 && cutsPair(before, edit.deleteStart)) {
            --stretches[i - 1].retain;
            if (edit.insertLength > 0) {
                --edit.deleteStart;
                ++edit.deleteLength;
                ++edit.insertLength;
            } else {
                edit.orphanBefore = 1;
            }
        }
        const qsizetype end = edit.deleteStart + edit.deleteLength;
        if (i + 1 < stretches.size() && stretches[i + 1].retain > 0 && cutsPair(before, end)) {
            --stretches[i + 1].retain;
            if (edit.insertLength > 0) {
                ++edit.deleteLength;
                ++edit.insertLength;
            } else {
                edit.orphanAfter = 1;
            }
        }
    }
}

AttributeMap deletionMark(AttributeMap attributes, const QString &author)
{
    attributes.remove(kInsertKey);   // deleting one's own new text strikes it like any other
    attributes.set(kDeleteKey, richtext::toJson(author));
    return attributes;
}

AttributeMap insertionMark(const QString &author)
{
    // Typed next to struck text, the new text may have taken its mark over; it is no deletion.
    return AttributeMap{{kInsertKey, richtext::toJson(author)}, {kDeleteKey, Json(nullptr)}};
}

AttributeMap strikeInPlace(const QString &author)
{
    return AttributeMap{{kInsertKey, Json(nullptr)}, {kDeleteKey, richtext::toJson(author)}};
}

QString textOf(const Operation &operation)
{
    return operation.isEmbedInsert() ? QString(QChar(0xFFFC)) : operation.text();
}

QString markValue(const AttributeMap &attributes, const QString &key)
{
    const Json *value = attributes.find(key);
    return value != nullptr && value->is_string() ? richtext::toQString(*value) : QString();
}

} // namespace

std::optional<Delta> trackingDelta(const OperationChunks &before, const Delta &change, const QString &author)
{
    std::vector<Stretch> stretches = stretchesOf(change);
    keepPairsWhole(stretches, before);
    Delta marking;
    bool marked = false;
    for (const Stretch &stretch : stretches) {
        if (!stretch.isEdit) {
            marking.retain(stretch.retain, stretch.attributes);
            continue;
        }
        if (stretch.orphanBefore > 0)
            marking.retain(stretch.orphanBefore, strikeInPlace(author));
        if (stretch.deleteLength > 0) {
            // The deleted runs go back as they were, embeds included; only the marks change.
            OperationIterator it(before);
            it.skip(stretch.deleteStart);
            for (qsizetype left = stretch.deleteLength; left > 0;) {
                const Operation run = it.next(left);
                if (!run.isInsert())
                    break;
                marking.push(run.withAttributes(deletionMark(run.attributes(), author)));
                left -= run.length();
            }
            marked = true;
        }
        if (stretch.insertLength > 0) {
            marking.retain(stretch.insertLength, insertionMark(author));
            marked = true;
        }
        if (stretch.orphanAfter > 0)
            marking.retain(stretch.orphanAfter, strikeInPlace(author));
    }
    if (!marked)
        return std::nullopt;
    return marking.trim();
}

QList<TrackedChange> trackedChanges(const richtext::Document &document)
{
    QList<TrackedChange> changes;
    std::optional<TrackedChange> open;
    qsizetype position = 0;
    const auto close = [&] {
        if (open) {
            open->length = position - open->offset;
            changes.append(*open);
            open.reset();
        }
    };
    OperationIterator it(document.operations());
    while (it.hasNext()) {
        const Operation operation = it.next();
        const AttributeMap &attributes = operation.attributes();
        const bool insertion = attributes.contains(kInsertKey);
        const bool deletion = !insertion && attributes.contains(kDeleteKey);
        const QString author = markValue(attributes, insertion ? kInsertKey : kDeleteKey);
        if (open && (!(insertion || deletion) || open->isInsertion != insertion || open->author != author))
            close();
        if (insertion || deletion) {
            if (!open)
                open = TrackedChange{.offset = position, .isInsertion = insertion, .author = author};
            open->text += textOf(operation);
        }
        position += operation.length();
    }
    close();
    return changes;
}

Delta acceptDelta(const TrackedChange &change)
{
    Delta delta;
    delta.retain(change.offset);
    if (change.isInsertion)
        delta.retain(change.length, AttributeMap{{kInsertKey, Json(nullptr)}});
    else
        delta.remove(change.length);
    return delta;
}

Delta rejectDelta(const TrackedChange &change)
{
    Delta delta;
    delta.retain(change.offset);
    if (change.isInsertion)
        delta.remove(change.length);
    else
        delta.retain(change.length, AttributeMap{{kDeleteKey, Json(nullptr)}});
    return delta;
}

QColor authorColor(const QString &name)
{
    static constexpr std::array<QRgb, 6> kColors{0xFF2E7D32, 0xFF1565C0, 0xFF6A1B9A, 0xFFBF360C, 0xFF00695C, 0xFF4527A0};
    if (name.isEmpty())
        return QColor::fromRgba(kColors[0]);
    // One-at-a-time over the UTF-16 units with 32-bit wrap-around: the same on every machine,
    // unlike qHash, which is seeded per process.
    quint32 h = 0;
    for (const QChar unit : name) {
        h += unit.unicode();
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    h &= 0x3FFFFFFF;
    if (h == 0)
        h = 1;
    return QColor::fromRgba(kColors[h % kColors.size()]);
}

} // namespace brevadine::app
