// richtext/rules/insert_rules.cpp
#include "richtext/rules/insert_rules.h"

#include "richtext/document/document.h"
#include "richtext/document/link_utils.h"

#include <QRegularExpression>
#include <QUrl>

namespace brevadine::richtext {

namespace {

const QString kLineEnd = QStringLiteral("\n");

const QString *textOf(const LeafValue &data)
{
    // The result is null for an embed, which the text rules take as a sign to pass. The pointer
    // refers into data and lives no longer than it.
    return std::get_if<QString>(&data);
}

bool isNewLine(const LeafValue &data)
{
    const QString *text = textOf(data);
    // The whole value must be one line break, which is how Enter arrives. Text such as "a\nb" or
    // two breaks in a row does not count.
    return text != nullptr && *text == kLineEnd;
}

bool startsWithNewLine(const Operation &span)
{
    return spanText(span).startsWith(QLatin1Char('\n'));
}

bool endsWithNewLine(const std::optional<Operation> &span)
{
    // Nothing before the caret gives false, so a rule that treats the document's start as a line
    // start has to test for that itself.
    return isText(span) && span->text().endsWith(QLatin1Char('\n'));
}

AttributeMap headerReset()
{
    AttributeMap reset;
    // The null value unsets the heading on the line break this map is applied to.
    reset.set(keys::header.toString(), nullptr);
    return reset;
}

// What "\s" matches in a pattern without Unicode properties.
bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

QString lastWord(const QString &text)
{
    // Text that ends in a space or a line break gives an empty word, which the caller must reject.
    // split() returns at least one part, so constLast() has something to return even for empty
    // text.
    return text.split(QLatin1Char('\n')).constLast().split(QLatin1Char(' ')).constLast();
}

} // namespace

std::optional<Delta> InsertEmbedsRule::applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const
{
    const auto *embed = std::get_if<Embeddable>(&data);
    if (embed == nullptr || embed->type() != embed_types::video)
        return std::nullopt;
    Delta delta;
    // Replacement text goes behind the selected range, which the caller deletes afterwards. The
    // rules here therefore retain index + len before inserting and put no deletion in their own
    // delta.
    delta.retain(index + len);
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    const Operation current = it.next();
    const QString textAfter = spanText(current);
    const bool lineBreakBefore = !before || endsWithNewLine(before);   // an embed before is no line break
    const bool lineBreakAfter = textAfter.startsWith(QLatin1Char('\n'));
    // On an empty line the existing break already ends the video's line, so no break is added.
    if (lineBreakBefore && lineBreakAfter) {
        delta.insert(*embed);
        return delta;
    }
    AttributeMap lineStyle;
    // A line's style sits on the break that ends it. If the rest of the current operation has no
    // break, the first later operation with one supplies the style; if none is found, the style
    // stays empty.
    if (textAfter.contains(QLatin1Char('\n'))) {
        lineStyle = current.attributes();
    } else {
        while (it.hasNext()) {
            const Operation operation = it.next();
            if (spanText(operation).contains(QLatin1Char('\n'))) {
                lineStyle = operation.attributes();
                break;
            }
        }
    }
    // Splitting "ab|cd" in a heading inserts a break with the heading's style, the video, then a
    // plain break. "cd" keeps its style because its own break is untouched.
    if (!lineBreakBefore)
        delta.insert(kLineEnd, lineStyle);
    delta.insert(*embed);
    if (!lineBreakAfter)
        delta.insert(kLineEnd);
    return delta;
}

std::optional<Delta> AutoExitBlockRule::applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const
{
    // Over a selection the empty line's break is deleted with it, and the Enter would be lost: the
    // later rules insert the line break instead.
    if (!isNewLine(data) || len > 0)
        return std::nullopt;
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    const Operation current = it.next();
    const std::optional<Attribute> blockStyle = Style::fromJson(current.attributes()).blockExceptHeader();
    if (!current.hasAttributes() || !blockStyle)
        return std::nullopt;
    // The line is empty when a break stands at the caret and another break, or the document's
    // start, stands right before it.
    const bool emptyLine = startsWithNewLine(current) && (!before || endsWithNewLine(before));
    // Several line breaks in one operation: more empty lines of the block follow this one.
    if (!emptyLine || spanText(current).size() != 1)
        return std::nullopt;
    // The iterator has passed the empty line's own break, so this finds the break of the line
    // below. If that line has the same block attribute, the caret is in the middle of the block
    // and Enter adds a line through a later rule.
    const NextNewLine next = getNextNewLine(it);
    if (next.operation && next.operation->hasAttributes()) {
        const std::optional<Attribute> nextBlock = Style::fromJson(next.operation->attributes()).blockExceptHeader();
        if (nextBlock && *nextBlock == *blockStyle)
            return std::nullopt;   // not the block's last line
    }
    // The copy restates the line's other attributes with their own values and turns the block key
    // into null.
    AttributeMap attributes = current.attributes();
    for (const AttributeMap::Entry &entry : current.attributes()) {
        if (Attribute::isBlockKeyExceptHeader(entry.key)) {
            attributes.set(entry.key, nullptr);
            break;
        }
    }
    Delta delta;
    // Nothing is inserted: Enter is used up by restyling the existing break. On the next Enter the
    // line has no block style, so this rule passes.
    delta.retain(index).retain(1, attributes);
    return delta;
}

std::optional<Delta> PreserveBlockStyleOnInsertRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                               const LeafValue &data) const
{
    const QString *text = textOf(data);
    if (text == nullptr || !text->contains(QLatin1Char('\n')))
        return std::nullopt;
    OperationIterator it(document.operations());
    it.skip(index);
    // The first break from index on ends the line being edited, and its attributes are that line's
    // style.
    const NextNewLine next = getNextNewLine(it);
    const Style lineStyle = next.operation ? Style::fromJson(next.operation->attributes()) : Style();
    const Style blocks = lineStyle.blocksExceptHeader();
    // Plain lines, and headings in no block, are left to the later rules.
    if (blocks.isEmpty())
        return std::nullopt;

    Delta delta;
    delta.retain(index + len);
    const QStringList parts = text->split(QLatin1Char('\n'));
    // Splitting "a\nb\nc" gives three parts and two breaks. The first break takes the full line
    // style, heading included, the second just the block attributes. No break follows the last
    // part: "c" joins the remainder of the old line, which still has its own break. As the text
    // holds a break, there are at least two parts, so the first is not also the last.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        delta.insert(parts[i]);
        if (i == 0)
            delta.insert(kLineEnd, lineStyle.toJson());
        else if (i < parts.size() - 1)
            delta.insert(kLineEnd, blocks.toJson());
    }
    // A line style with a header can only have come from a found break, so next.operation is set
    // here.
    if (lineStyle.containsKey(keys::header)) {
        // The header moves to the first inserted line; the line break that ended the line loses it.
        // Counted from where the insertion goes: a line break inside a replaced range is deleted anyway.
        const qsizetype lineBreak = *next.skipped + spanText(*next.operation).indexOf(QLatin1Char('\n')) - len;
        // With 3 positions skipped, the break at offset 2 in its operation and a len of 1, the
        // break lies 3 + 2 - 1 = 4 positions past the insertion.
        if (lineBreak >= 0)
            delta.retain(lineBreak).retain(1, headerReset());
    }
    return delta;
}

std::optional<Delta> PreserveLineStyleOnSplitRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                             const LeafValue &data) const
{
    if (!isNewLine(data))
        return std::nullopt;
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    // At the start of a line, and at its end further down, there is nothing to split; both cases
    // pass to the next rules.
    if (!before || endsWithNewLine(before))
        return std::nullopt;
    const Operation after = it.next();
    if (startsWithNewLine(after))
        return std::nullopt;
    Delta delta;
    delta.retain(index + len);
    // Text and break share an operation only with equal attributes. Since line attributes stay on
    // breaks and inline ones off them, a shared operation means a plain line, and the new break
    // needs no style.
    if (spanText(after).contains(QLatin1Char('\n'))) {
        delta.insert(kLineEnd);
        return delta;
    }
    const NextNewLine next = getNextNewLine(it);
    // The new break ends the first half with a copy of the line's attributes; the old break still
    // ends the second half.
    delta.insert(kLineEnd, next.operation ? next.operation->attributes() : AttributeMap());
    return delta;
}

std::optional<Delta> ResetLineFormatOnNewLineRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                             const LeafValue &data) const
{
    if (!isNewLine(data))
        return std::nullopt;
    OperationIterator it(document.operations());
    it.skip(index);
    const Operation current = it.next();
    // A break at index means the caret is at the end of a line or on an empty one.
    if (!startsWithNewLine(current))
        return std::nullopt;
    Delta delta;
    // The new break goes in front of the old one and so ends the existing text. After "Title" it
    // carries the heading, and the old break, now ending the new line, loses it below. Attributes
    // other than the heading stay on both.
    delta.retain(index + len).insert(kLineEnd, current.attributes());
    // The line break found ends the line at index; inside a replaced range it is deleted anyway.
    if (current.attributes().contains(keys::header) && len == 0)
        delta.retain(1, headerReset());
    return delta;
}

std::optional<Delta> AutoFormatLinksRule::applyRule(const Document &document, qsizetype index, qsizetype len, const LeafValue &data) const
{
    const QString *text = textOf(data);
    if (text == nullptr || *text != QStringLiteral(" "))
        return std::nullopt;
    OperationIterator it(document.operations());
    const std::optional<Operation> before = it.skip(index);
    if (!isText(before))
        return std::nullopt;
    // The word is taken from the operation's text up to the caret, so it ends exactly at index.
    // The retain arithmetic below depends on that.
    const QString candidate = lastWord(before->text());
    const QUrl uri(candidate, QUrl::StrictMode);
    if (candidate.isEmpty() || !uri.isValid() || !isHttpBasedUrl(uri))
        return std::nullopt;
    AttributeMap attributes = before->attributes();
    // A word that already has a link keeps its target, even if that differs from the text.
    if (attributes.contains(keys::link))
        return std::nullopt;
    attributes.set(keys::link.toString(), toJson(uri.toString(QUrl::FullyEncoded)));
    // The link goes on the word before index; the space after a replaced range.
    Delta delta;
    // With index 20 and a word of 12, the delta retains 8, links 12, passes the replaced range and
    // inserts the space. The space takes the attributes from before the link was added, so the
    // link ends with the word while bold, say, carries on.
    delta.retain(index - candidate.size()).retain(candidate.size(), attributes).retain(len).insert(*text, before->attributes());
    return delta;
}

std::optional<Delta> AutoFormatMultipleLinksRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                            const LeafValue &data) const
{
    const QString *text = textOf(data);
    if (text == nullptr)
        return std::nullopt;
    // The words around the insertion lie on its line: the line's text stands for the document's.
    const LineQuery start = document.queryChild(index);
    const LineQuery end = len == 0 ? start : document.queryChild(index + len);
    if (start.isEmpty() || end.isEmpty())
        return std::nullopt;
    // The word before the insertion (after the last space) and the one after it (up to a space or
    // the line's end), each without the white space at its outer end.
    const QString startLine = start.line->toPlainText();
    const QString endLine = end.line == start.line ? startLine : end.line->toPlainText();
    // The offset is used directly as a position in the plain text, so that text must have one unit
    // for each position of the line, embeds included.
    const QStringView before = QStringView(startLine).left(start.offset);
    // Without a space lastIndexOf gives -1, and adding 1 takes the line from its start.
    QStringView left = before.mid(before.lastIndexOf(QLatin1Char(' ')) + 1);
    while (!left.isEmpty() && isAsciiSpace(left.front()))
        left = left.mid(1);
    const QStringView after = QStringView(endLine).mid(end.offset);
    qsizetype wordEnd = 0;
    while (wordEnd < after.size() && after[wordEnd] != QLatin1Char(' ') && after[wordEnd] != QLatin1Char('\n'))
        ++wordEnd;
    QStringView right = after.left(wordEnd);
    while (!right.isEmpty() && isAsciiSpace(right.back()))
        right.chop(1);
    // Trimming took nothing from the sides that face the insertion, so left still ends at index
    // and right begins at index + len. That lets offsets in this string be turned into document
    // positions.
    QString affected = left.toString();
    affected += *text;
    affected += right;
    // Every address the pattern finds holds "://": most keystrokes need no pattern at all.
    if (!affected.contains(QLatin1String("://")))
        return std::nullopt;

    // The expression is built once and shared by later calls. A dot in the host needs a word
    // character or hyphen after it, so a full stop right after a bare host stays outside the link.
    // Once a path, query or fragment has begun, everything up to white space belongs to it, a
    // closing full stop included.
    static const QRegularExpression linkPattern(QStringLiteral(R"(https?:\/\/[\w\-]+(\.[\w\-]+)*(:\d+)?([\/\?#][^\s]*)?)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator matches = linkPattern.globalMatch(affected);
    if (!matches.hasNext())
        return std::nullopt;

    Delta base;
    base.retain(index + len).insert(*text);
    // The formatting runs over the affected words as they stand after the insertion; a replaced
    // range (deleted next by the caller) lies between the left word and the inserted text.
    Delta formatting;
    formatting.retain(index - left.size());
    // position counts in affected, not in the document. The two differ by the start of the left
    // word and, past that word, by len as well.
    qsizetype position = 0;
    const auto format = [&](qsizetype until, const Json &link) {
        AttributeMap attributes;
        attributes.set(keys::link.toString(), link);
        // A stretch that crosses from the left word into the inserted text is cut in two around
        // the replaced range. With left 4, len 3 and until 10 from position 0, it retains 4 with
        // the link, 3 bare, then 6 with the link.
        if (position < left.size() && until > left.size()) {
            formatting.retain(left.size() - position, attributes).retain(len);
            position = left.size();
        } else if (position == left.size() && until > position) {
            // The stretch begins exactly at the inserted text, so the replaced range is passed
            // first. Requiring until to be greater than position keeps an empty stretch from
            // passing it too early and a second time.
            formatting.retain(len);
        }
        formatting.retain(until - position, attributes);
        position = until;
    };
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The gap before each match loses its link and the match links to its own text. For a
        // match over 2 to 10 in 12 characters, 0 to 2 and, after the loop, 10 to 12 are cleared.
        format(match.capturedStart(), nullptr);
        format(match.capturedEnd(), toJson(match.captured()));
    }
    format(affected.size(), nullptr);
    // The formatting is written against the document as base leaves it, so base must come first in
    // the composition.
    return base.compose(formatting);
}

std::optional<Delta> PreserveInlineStylesRule::applyRule(const Document &document, qsizetype index, qsizetype len,
                                                         const LeafValue &data) const
{
    const QString *text = textOf(data);
    if (text == nullptr || text->contains(QLatin1Char('\n')))
        return std::nullopt;
    OperationIterator it(document.operations());
    // For a selection the skip goes one further, so that the span it returns ends with the first
    // replaced character.
    const std::optional<Operation> before = it.skip(len > 0 ? index + 1 : index);
    std::optional<Operation> source;
    bool dropLink = false;
    if (len > 0) {
        source = before;   // the first replaced character: typing over a link keeps it
    } else {
        const Operation after = it.next();
        // At the right end of a link the text before has the link and the text after does not, so
        // typing there continues unlinked. Inside the link both sides have it and it is kept.
        dropLink = before && before->attributes().contains(keys::link) && !after.attributes().contains(keys::link);
        if (endsWithNewLine(before)) {
            if (after.isEmbedInsert()) {
                source = after;
                dropLink = true;
            } else if (startsWithNewLine(after)) {
                // An empty line continues the inline style with which the line above ends.
                source = before;
                // A span of nothing but breaks or blanks may have no inline style of its own, so
                // the operation before it is consulted. With bold "ab" and a separate break above
                // the caret's empty line, that finds the bold text. Linked text is not taken as a
                // source.
                if (before->text().trimmed().isEmpty()) {
                    OperationIterator back(document.operations());
                    const std::optional<Operation> above = back.skip(index - before->length());
                    if (isText(above) && !above->attributes().contains(keys::link))
                        source = above;
                }
            } else {
                // At the start of a line with text, the style comes from the text that follows,
                // but its link is not extended backwards.
                source = after;
                dropLink = true;
            }
        } else if (isText(before)) {
            source = before;
        } else {
            // The document's start and the place after an embed come here, since neither has text
            // before the caret.
            source = after;
            dropLink = true;
        }
    }
    if (!source)
        return std::nullopt;
    AttributeMap kept;
    // The source may be a line break, whose list or heading attributes must not land on typed
    // text.
    for (const AttributeMap::Entry &entry : source->attributes()) {
        if (Attribute::isInlineKey(entry.key))
            kept.set(entry.key, entry.value);
    }
    // This test comes before the link is dropped, so a source with just a link still gets an
    // answer here: the text without attributes.
    if (kept.isEmpty())
        return std::nullopt;
    if (dropLink)
        kept.remove(keys::link);
    Delta delta;
    delta.retain(index + len).insert(*text, kept);
    return delta;
}

std::optional<Delta> CatchAllInsertRule::applyRule(const Document &, qsizetype index, qsizetype len, const LeafValue &data) const
{
    // This rule has an answer for both text and embeds, so a rule placed after it would not get to
    // decide.
    Delta delta;
    delta.retain(index + len);
    if (const auto *embed = std::get_if<Embeddable>(&data))
        delta.insert(*embed);
    else
        delta.insert(std::get<QString>(data));
    return delta;
}

} // namespace brevadine::richtext
