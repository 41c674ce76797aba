// richtext/document/line.cpp
#include "richtext/document/line.h"

#include "richtext/document/errors.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace brevadine::richtext {

namespace {

// Edits and reads one line of the document tree, and carries a range that runs past it on to the
// lines after it through nextLine. Work on characters goes to RichContainer and Leaf, while the
// newline, which is no leaf but the extra 1 in length(), is handled here. Newline formats go
// through applyLineFormat, which uses wrap and unwrap to move the line into or out of a Block, so
// a line's parent can change in the middle of an edit. The style collectors change nothing; they
// read the styles of leaves, lines and blocks.
Line *firstLineOf(Node *node)
{
    if (node == nullptr)
        return nullptr;
    if (node->type() == NodeType::Block)
        return static_cast<Line *>(static_cast<Block *>(node)->first());
    return static_cast<Line *>(node);
}

// Keeps the attributes of result that other holds with the same value.
Style intersect(const Style &result, const Style &other)
{
    QList<Attribute> differing;
    for (const Attribute &attribute : result.attributes()) {
        const Attribute *mine = other.attribute(attribute.key());
        if (mine == nullptr || mine->value() != attribute.value())
            differing.append(attribute);
    }
    return differing.isEmpty() ? result : result.removeAll(differing);
}

// Used by retain so that a format running over characters does not hand block attributes to the
// leaves.
Style withoutBlockScope(const Style &style)
{
    QList<Attribute> blockScoped;
    for (const Attribute &attribute : style.attributes()) {
        if (attribute.scope() == AttributeScope::Block)
            blockScoped.append(attribute);
    }
    return blockScoped.isEmpty() ? style : style.removeAll(blockScoped);
}

QStringList exclusiveKeys()
{
    QStringList keys;
    for (QStringView key : Attribute::exclusiveBlockKeys())
        keys.append(key.toString());
    return keys;
}

} // namespace

// The kind of the first leaf depends on the data, so insertSafe builds it with Leaf::make. Getting
// here is a programming error, hence logic_error and not one of the document errors.
std::unique_ptr<Node> Line::defaultChild() const
{
    throw std::logic_error("a line takes its leaves through its own insert");
}

// Null for a line that sits outside a block, which callers use as the test for that.
Block *Line::block() const
{
    RichContainer *container = parent();
    return container != nullptr && container->type() == NodeType::Block ? static_cast<Block *>(container) : nullptr;
}

Line *Line::nextLine() const
{
    if (!isLast())
        return firstLineOf(next());
    // The last line of a block is followed by whatever comes after the block. One step up is
    // enough, as a line's container is either a block or the level that holds the blocks.
    Block *container = block();
    if (container == nullptr || container->isLast())
        return nullptr;
    return firstLineOf(container->next());
}

bool Line::hasEmbed() const
{
    for (Node *child = first(); child != nullptr; child = child->next()) {
        if (child->type() == NodeType::Embed)
            return true;
    }
    return false;
}

// Takes data without newlines; insert cuts the text up first.
void Line::insertSafe(qsizetype index, const LeafValue &data, const std::optional<Style> &style)
{
    // Dropping empty text keeps empty leaves out of the line. insert relies on this when a newline
    // is the first or last character of its text.
    if (const auto *text = std::get_if<QString>(&data); text != nullptr && text->isEmpty())
        return;
    if (isEmpty()) {
        std::unique_ptr<Leaf> leaf = Leaf::make(data);
        Leaf *raw = leaf.get();
        // The leaf joins the line before it is formatted, because format also merges with
        // neighbours. raw stays usable after the move, since the line now owns the leaf.
        add(std::move(leaf));
        raw->format(style);
        return;
    }
    // The inclusive query also finds a leaf that ends at index, so text can be appended at the end
    // of the line.
    const ChildQuery query = queryChild(index, true);
    if (query.isEmpty())
        throw RangeError(QStringLiteral("Insert at %1 is outside a line of length %2").arg(index).arg(length()));
    query.node->insert(query.offset, data, style);
}

// Moves all leaves from index on into a new line placed right after this one, in the same
// container. With leaves "Hello" and an embed, splitOff(2) leaves "He" here and gives "llo" and
// the embed to the new line.
Line *Line::splitOff(qsizetype index)
{
    std::unique_ptr<Node> owner = clone();
    auto *following = static_cast<Line *>(owner.get());
    insertAfter(std::move(owner));
    const ChildQuery query = queryChild(index, false);
    // At the end of the leaves there is nothing to move, and the new line stays empty.
    if (query.isEmpty())
        return following;
    Leaf *leaf = static_cast<Leaf *>(query.node)->splitAt(query.offset);
    while (leaf != nullptr) {
        // The next leaf is read before unlink takes this one out of its sibling chain.
        auto *after = static_cast<Leaf *>(leaf->next());
        following->add(leaf->unlink());
        leaf = after;
    }
    return following;
}

// Inserting "a\nb" at 1 into "xy" first gives "xa" and "y"; the rest then goes in at 0 of the
// second line, giving "xa" and "by".
void Line::insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style)
{
    const auto *text = std::get_if<QString>(&data);
    if (text == nullptr || !text->contains(QLatin1Char('\n'))) {
        insertSafe(index, data, style);
        return;
    }
    // A loop over the newlines rather than recursion on the rest: a pasted text may hold many.
    Line *line = this;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = text->indexOf(QLatin1Char('\n'), start);
        if (newline < 0) {
            line->insertSafe(index, text->mid(start), style);
            return;
        }
        const QString before = text->mid(start, newline - start);
        line->insertSafe(index, before, style);
        // The split comes before clearStyle and unwrap, so the new line is cloned from the line as
        // it was and stays in its container.
        Line *following = line->splitOff(index + before.size());
        line->clearStyle();
        // The closed line leaves its old block first, so that applyLineFormat builds only on the
        // attributes of the inserted newline.
        if (line->block() != nullptr)
            line->unwrap();
        if (style)
            line->applyLineFormat(*style);
        line = following;
        index = 0;
        start = newline + 1;
    }
}

// A line "abc" has length 4. A retain at 3 of length 3 formats its newline in the first round,
// then goes on at 0 of the next line with 2 left.
void Line::retain(qsizetype index, qsizetype length, const std::optional<Style> &style)
{
    if (!style)
        return;
    Line *line = this;
    for (;;) {
        // The share of this line, its newline included. It is zero or less when index lies at or
        // past the line's length.
        const qsizetype local = std::min(line->length() - index, length);
        if (local <= 0)
            throw RangeError(QStringLiteral("Retain at %1 is outside a line of length %2").arg(index).arg(line->length()));
        if (index + local == line->length() && local == 1) {
            line->applyLineFormat(*style);
        } else {
            const Style characters = withoutBlockScope(*style);
            if (characters.isNotEmpty())
                line->RichContainer::retain(index, local, characters);
        }
        length -= local;
        if (length <= 0)
            return;
        line = line->nextLine();   // after the format: it may have moved the line into a block
        if (line == nullptr)
            throw RangeError(QStringLiteral("A retain runs past the last line"));
        index = 0;
    }
}

// Deleting 3 from index 1 in "ab", "cd" cuts them to "a" and "d" in the forward pass, and the
// backward pass joins them into "ad", held by the second line.
void Line::deleteAt(qsizetype index, qsizetype length)
{
    // Forward, each line loses its share of the range; then backward, from the last line, each line
    // whose newline went joins the line after it. That is the order a recursion over nextLine has.
    std::vector<Line *> joined;
    Line *line = this;
    while (line != nullptr && length > 0) {
        const qsizetype local = std::min(line->length() - index, length);
        if (local <= 0)
            throw RangeError(QStringLiteral("Delete at %1 is outside a line of length %2").arg(index).arg(line->length()));
        Line *following = line->nextLine();
        // Must be worked out before any characters go, as deleting them shortens length().
        const bool newlineDeleted = index + local == line->length();
        if (newlineDeleted && following == nullptr) {
            // The document's last newline stays: without a line to join, the line and its text would go.
            if (local > 1)
                line->RichContainer::deleteAt(index, local - 1);
            // A break and not a return: lines already collected in joined still have to be merged
            // below.
            break;
        }
        if (newlineDeleted) {
            line->clearStyle();
            // The newline is not among the children, so only local - 1 characters are passed on.
            if (local > 1)
                line->RichContainer::deleteAt(index, local - 1);
            joined.push_back(line);
        } else {
            line->RichContainer::deleteAt(index, local);
        }
        length -= local;
        line = following;
        index = 0;
    }
    for (auto it = joined.rbegin(); it != joined.rend(); ++it) {
        Line *gone = *it;
        Line *following = gone->nextLine();
        if (gone->isNotEmpty() && following != nullptr) {
            // Two moves keep the text in order: the following line's leaves go behind those of
            // gone, then the whole run goes back into the following line, which survives. An empty
            // gone has nothing to hand over and skips this.
            following->moveChildToNewParent(gone);
            gone->moveChildToNewParent(following);
        }
        // Parent and previous sibling are read while gone is still linked. removed then owns the
        // line and destroys it at the end of this round.
        RichContainer *container = gone->parent();
        Node *before = gone->previous();
        const std::unique_ptr<Node> removed = gone->unlink();
        if (container->type() == NodeType::Block)
            container->adjust();
        else if (before != nullptr && before->type() == NodeType::Block)
            before->adjust();   // blocks that now meet with equal styles merge
    }
}

// Puts the attributes on the line, then brings its block into agreement. A style without a block
// attribute other than the header ends after the first step, so a heading alone never creates or
// leaves a block.
void Line::applyLineFormat(const Style &style)
{
    if (style.isEmpty())
        return;
    applyStyle(style);
    const std::optional<Attribute> blockAttribute = style.blockExceptHeader();
    if (!blockAttribute)
        return;
    if (Block *container = block()) {
        Style shared = container->style().blocksExceptHeader();
        // Unsetting the one attribute the block shares leaves no reason for a block: with {list}
        // shared, unsetting list takes the line out. If others are shared too, the line is wrapped
        // again below with what remains.
        if (blockAttribute->isUnset() && shared.containsKey(blockAttribute->key()) && shared.size() == 1) {
            unwrap();
            return;
        }
        if (style.blocksExceptHeader() == shared)
            return;
        // shared is a copy, so nothing below reads container after unwrap has rearranged it.
        unwrap();
        const QStringList keys = style.keys();
        // Exclusive block attributes cannot stand together, so a style that names one drops all of
        // them from the old set.
        if (std::ranges::any_of(keys, [](const QString &key) { return Attribute::isExclusiveBlockKey(key); }))
            shared = shared.removeKeys(exclusiveKeys());
        // mergeAll lets its argument win. Without this step an old align of left would overwrite
        // the align of right that the style brings.
        shared = shared.removeKeys(keys);
        wrap(style.mergeAll(shared));
        return;
    }
    if (!blockAttribute->isUnset())
        wrap(style);
}

// Moves the line into a new block that holds the style's block attributes other than the header.
void Line::wrap(const Style &style)
{
    auto owner = std::make_unique<Block>();
    Block *container = owner.get();
    const Style shared = style.blocksExceptHeader();
    for (const Attribute &attribute : shared.attributes())
        container->applyStyle(Style().put(attribute));   // an unset value is left out
    // A block that would share nothing is no block: the line stays where it is.
    if (container->style().isEmpty())
        return;
    // The block is inserted while the line is still linked, since the line marks the position;
    // only then does the line move inside.
    insertAfter(std::move(owner));
    container->add(unlink());
    // Lets the new block merge with a neighbour of equal style, so lines formatted one after
    // another end up in one block.
    container->adjust();
}

// Takes the line out of its block without changing the order of lines. The line must be in a
// block; callers check block() first.
void Line::unwrap()
{
    Block *container = block();
    if (container == nullptr)
        throw ArgumentError(QStringLiteral("Invalid parent"));
    // A block's only line is both first and last and takes this branch, so adjust below receives
    // an empty block.
    if (isFirst()) {
        std::unique_ptr<Node> self = unlink();
        container->insertBefore(std::move(self));
    } else if (isLast()) {
        std::unique_ptr<Node> self = unlink();
        container->insertAfter(std::move(self));
    } else {
        // Unwrapping C from a block of A, B, C, D moves A and B into a clone before the block,
        // then puts C between the two: [A B] C [D].
        std::unique_ptr<Node> owner = container->clone();
        auto *before = static_cast<Block *>(owner.get());
        container->insertBefore(std::move(owner));
        while (container->first() != this)
            before->add(container->first()->unlink());
        std::unique_ptr<Node> self = unlink();
        container->insertBefore(std::move(self));
    }
    container->adjust();
}

Delta Line::toDelta() const
{
    Delta delta;
    for (Node *child = first(); child != nullptr; child = child->next())
        delta.push(static_cast<const Leaf *>(child)->toOperation());
    const Block *container = block();
    // Block attributes win over the line's own, and both travel on the newline, the only character
    // that stands for the line as a whole.
    const Style lineStyle = container != nullptr ? style().mergeAll(container->style()) : style();
    delta.insert(QStringLiteral("\n"), lineStyle.toJson());
    return delta;
}

QString Line::toPlainText() const
{
    // Adding the newline that length() counts keeps positions in the plain text in step with
    // document offsets.
    return RichContainer::toPlainText() + QLatin1Char('\n');
}

QString Line::toString() const
{
    QStringList leaves;
    for (Node *child = first(); child != nullptr; child = child->next())
        leaves.append(child->toString());
    QString text = QStringLiteral("¶ ") + leaves.join(QStringLiteral(" → ")) + QStringLiteral(" ⏎");
    if (style().isNotEmpty())
        text += QLatin1Char(' ') + style().toString();
    return text;
}

// From offset 1 with length 3, lines "ab" and "cd" give "b", a newline and "c". The result is
// shorter than length if the document ends first.
QString Line::getPlainText(qsizetype offset, qsizetype length) const
{
    QString text;
    qsizetype wanted = length;
    const Line *line = this;
    while (wanted > 0 && line != nullptr) {
        const ChildQuery query = line->queryChild(offset, false);
        // No leaf at offset means that it points at the newline, as it does at 0 in an empty line.
        if (query.isEmpty()) {
            text += QLatin1Char('\n');
            --wanted;
        } else {
            qsizetype start = query.offset;
            for (const Node *leaf = query.node; leaf != nullptr && wanted > 0; leaf = leaf->next()) {
                if (leaf->type() == NodeType::Text) {
                    const QString taken = static_cast<const RichText *>(leaf)->text().mid(start, wanted);
                    text += taken;
                    wanted -= taken.size();
                } else {
                    text += QChar(0xFFFC);
                    wanted -= leaf->length();
                }
                // Only the first leaf is entered in the middle.
                start = 0;
            }
            if (wanted > 0) {
                text += QLatin1Char('\n');
                --wanted;
            }
        }
        line = line->nextLine();
        offset = 0;
    }
    return text;
}

// Looks only among siblings and goes down into a block before this line, so the first line of a
// block has no line before it here.
const Line *Line::lineBefore() const
{
    const Node *node = previous();
    while (node != nullptr && node->type() == NodeType::Block && static_cast<const Block *>(node)->isNotEmpty())
        node = static_cast<const Block *>(node)->last();
    return node != nullptr && node->type() == NodeType::Line ? static_cast<const Line *>(node) : nullptr;
}

// The attributes shared by the leaves that local characters from offset touch, overlaid with the
// line's and then the block's. With "ab" bold and "cd" bold and italic, offset 1 and local 2 give
// bold.
Style Line::ownStyle(qsizetype offset, qsizetype local) const
{
    Style result;
    const ChildQuery query = queryChild(offset, true);
    if (!query.isEmpty()) {
        const Node *leaf = query.node;
        result = leaf->style();
        qsizetype covered = leaf->length() - query.offset;
        while (!leaf->isLast() && covered < local) {
            leaf = leaf->next();
            result = intersect(result, leaf->style());
            covered += leaf->length();
        }
    }
    // An empty line has no leaf to read, so it takes the style in force at the end of the line
    // before.
    if (isEmpty()) {
        if (const Line *before = lineBefore())
            result = result.mergeAll(before->endStyle());
    }
    // An empty line's own attributes win over those it takes from the line before: an empty
    // heading line is still a heading.
    result = result.mergeAll(style());
    if (const Block *container = block())
        result = result.mergeAll(container->style());
    return result;
}

// ownStyle calls this for an empty line, and this calls ownStyle only on a line with leaves, so
// the two cannot recurse into each other endlessly.
Style Line::endStyle() const
{
    // A run of empty lines each takes its style from the one before: walk back to where the run
    // starts instead of recursing through it.
    std::vector<const Line *> run;
    const Line *line = this;
    while (line != nullptr && line->isEmpty()) {
        run.push_back(line);
        line = line->lineBefore();
    }
    Style result = line != nullptr ? line->ownStyle(line->childrenLength(), 1) : Style();
    // Replays the run from its earliest line, so the attributes of later lines win, as they would
    // in ownStyle.
    for (auto it = run.rbegin(); it != run.rend(); ++it) {
        result = Style().mergeAll(result).mergeAll((*it)->style());
        if (const Block *container = (*it)->block())
            result = result.mergeAll(container->style());
    }
    return result;
}

Style Line::collectStyle(qsizetype offset, qsizetype length) const
{
    // At offset 2 of a line of length 4, a length of 5 gives 2 here and leaves 3 for the following
    // lines.
    const qsizetype local = std::min(this->length() - offset, length);
    Style result = ownStyle(offset, local);
    qsizetype rest = length - local;
    const Line *line = nextLine();
    while (rest > 0 && line != nullptr) {
        if (line->isEmpty()) {   // an empty line has no characters to disagree with
            // The newline still uses up one position of the range.
            --rest;
            line = line->nextLine();
            continue;
        }
        const qsizetype lineLocal = std::min(line->length(), rest);
        result = intersect(result, line->ownStyle(0, lineLocal));
        rest -= lineLocal;
        line = line->nextLine();
    }
    return result;
}

// Nothing is intersected or deduplicated: two list lines with one leaf each give six entries,
// leaf, line and block for each line.
QList<Style> Line::collectAllStyles(qsizetype offset, qsizetype length) const
{
    QList<Style> styles;
    for (const Line *line = this; line != nullptr && length > 0; line = line->nextLine(), offset = 0) {
        const qsizetype local = std::min(line->length() - offset, length);
        const ChildQuery query = line->queryChild(offset, true);
        if (!query.isEmpty()) {
            const Node *leaf = query.node;
            styles.append(leaf->style());
            qsizetype covered = leaf->length() - query.offset;
            while (!leaf->isLast() && covered < local) {
                leaf = leaf->next();
                styles.append(leaf->style());
                covered += leaf->length();
            }
        }
        styles.append(line->style());
        if (const Block *container = line->block())
            styles.append(container->style());
        length -= local;
    }
    return styles;
}

// Offsets are document offsets and lengths are those of whole nodes, even where the range covers
// only part of one. A block is listed again for each of its lines.
QList<OffsetValue> Line::collectAllStylesWithOffsets(qsizetype offset, qsizetype length) const
{
    QList<OffsetValue> entries;
    for (const Line *line = this; line != nullptr && length > 0; line = line->nextLine(), offset = 0) {
        const qsizetype local = std::min(line->length() - offset, length);
        const ChildQuery query = line->queryChild(offset, true);
        if (!query.isEmpty()) {
            const Node *leaf = query.node;
            entries.append({leaf->documentOffset(), leaf->style(), leaf->length()});
            qsizetype covered = leaf->length() - query.offset;
            while (!leaf->isLast() && covered < local) {
                leaf = leaf->next();
                entries.append({leaf->documentOffset(), leaf->style(), leaf->length()});
                covered += leaf->length();
            }
        }
        entries.append({line->documentOffset(), line->style(), line->length()});
        if (const Block *container = line->block())
            entries.append({container->documentOffset(), container->style(), container->length()});
        length -= local;
    }
    return entries;
}

QList<OffsetValue> Line::collectAllIndividualStylesAndEmbed(qsizetype offset, qsizetype length, qsizetype beg) const
{
    QList<OffsetValue> entries;
    // An embed is recorded by its value, without its style; text without a style adds no entry.
    const auto addLeaf = [&entries](const Node *leaf, qsizetype at, qsizetype count) {
        if (leaf->type() == NodeType::Embed)
            entries.append({at, static_cast<const Embed *>(leaf)->embeddable(), count});
        else if (leaf->style().isNotEmpty())
            entries.append({at, leaf->style(), count});
    };
    for (const Line *line = this; line != nullptr && length > 0; line = line->nextLine(), offset = 0) {
        const qsizetype local = std::min(line->length() - offset, length);
        // A line without a leaf at offset adds nothing of its own; the lines after it still count.
        if (const ChildQuery query = line->queryChild(offset, true); !query.isEmpty()) {
            const Node *leaf = query.node;
            // Leaf entries are cut to the range: "abc" bold and "de" italic from offset 1 for 3
            // characters give bold at 0 for 2 and italic at 2 for 1.
            qsizetype covered = std::min(local, leaf->length() - query.offset);
            addLeaf(leaf, beg, covered);
            while (!leaf->isLast() && covered < local) {
                leaf = leaf->next();
                const qsizetype count = std::min(local - covered, leaf->length());
                addLeaf(leaf, beg + covered, count);
                covered += leaf->length();
            }
            if (line->style().isNotEmpty())
                entries.append({beg, line->style(), covered});
        }
        length -= local;
        // local includes the newline when the range covers it, so after a fully copied "ab" the
        // next line starts 3 further on.
        beg += local;
    }
    return entries;
}

} // namespace brevadine::richtext
