// richtext/editor/widgets/text_boundaries.cpp
#include "richtext/editor/widgets/text_boundaries.h"

#include <QTextBoundaryFinder>

namespace brevadine::richtext {

// Finds where caret moves and deletions land by composing small boundary objects over one shared
// text value. The simple ones answer from pieces of the text or from the render editor's layout.
// Of the combinators, one chains two boundaries, one moves a backward query one unit back, and one
// takes its leading and trailing answers from different boundaries. The factories at the end
// assemble these for the actions. Offsets count UTF-16 code units.
QString EditingText::mid(qsizetype from, qsizetype count) const
{
    const qsizetype start = std::max<qsizetype>(0, from);
    // Measured from the unclipped start, so the part before the text is lost rather than shifted:
    // from -2 with count 5 reads [0, 3).
    const qsizetype end = std::min(length(), from + std::max<qsizetype>(0, count));
    if (end <= start)
        return {};
    return m_document ? m_document->getPlainText(start, end - start) : m_text.mid(start, end - start);
}

TextRange RichEditorTextBoundary::getTextBoundaryAt(TextPosition position) const
{
    return {getLeadingTextBoundaryAt(position).offset, getTrailingTextBoundaryAt(position).offset};
}

// --- grapheme clusters ---

namespace {

// A cluster never spans a line feed (there is a boundary after every one), and none is anywhere
// near this long: the finder reads the position's line, at most this far to either side, instead
// of the whole document, which a Backspace would otherwise scan twice.
constexpr qsizetype kClusterWindow = 1'024;
constexpr qsizetype kWhitespacePiece = 256;

} // namespace

// Cuts the text down to the position's own line within the window, lets the finder work there, and
// shifts the result back to document offsets.
TextRange RichEditorCharacterBoundary::getTextBoundaryAt(TextPosition position) const
{
    const qsizetype length = m_value->length();
    const qsizetype p = std::clamp<qsizetype>(position.offset, 0, length);
    // No cluster starts at the end of the text, so the range is empty there.
    if (p >= length)
        return {length, length};
    const qsizetype from = std::max<qsizetype>(0, p - kClusterWindow);
    const qsizetype to = std::min(length, p + kClusterWindow);
    const QString around = m_value->mid(from, to - from);
    const QStringView all(around);
    const qsizetype at = p - from;
    // The unit at p is left out of this search: a line feed at p ends its own line and must not
    // start the next one. In "ab\ncd", p = 2 reads "ab\n" and gives [2, 3), while p = 3 reads "cd"
    // and gives [3, 4).
    const qsizetype lineStart = all.first(at).lastIndexOf(u'\n');   // before p
    const qsizetype windowStart = lineStart < 0 ? 0 : lineStart + 1;
    const qsizetype lineEnd = all.sliced(at).indexOf(u'\n');        // at p or after
    const qsizetype windowEnd = lineEnd < 0 ? all.size() : at + lineEnd + 1;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, all.sliced(windowStart, windowEnd - windowStart).toString());
    finder.setPosition(at - windowStart);
    // A position already on a boundary is kept, as toPreviousBoundary would step back to the
    // cluster before. Inside a surrogate pair it moves to the pair's first half.
    const qsizetype start = finder.isAtBoundary() ? at - windowStart : finder.toPreviousBoundary();
    finder.setPosition(at - windowStart);
    const qsizetype end = finder.toNextBoundary();
    // The finder returns -1 when it has no further boundary; the window's end then closes the
    // cluster.
    return {from + windowStart + std::max<qsizetype>(0, start), end < 0 ? from + windowEnd : from + windowStart + end};
}

// Both directions go through the whole cluster. The base getTextBoundaryAt is built from these two
// methods, so without this class's override they would call each other endlessly.
TextPosition RichEditorCharacterBoundary::getLeadingTextBoundaryAt(TextPosition position) const
{
    return {getTextBoundaryAt(position).start};
}

TextPosition RichEditorCharacterBoundary::getTrailingTextBoundaryAt(TextPosition position) const
{
    return {getTextBoundaryAt(position).end};
}

// --- white space ---

bool RichEditorWhitespaceBoundary::isWhitespace(char16_t unit)
{
    // The no-break spaces U+00A0 and U+202F count as white space too.
    return (unit >= 0x0009 && unit <= 0x000D) || (unit >= 0x001C && unit <= 0x0020) || unit == 0x00A0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x202F || unit == 0x205F || unit == 0x3000;
}

// Gives the offset of the nearest unit that is not white space, at the position or before it: in
// "ab  cd", 3 leads to 1, the "b". A position past the end starts from the last unit.
TextPosition RichEditorWhitespaceBoundary::getLeadingTextBoundaryAt(TextPosition position) const
{
    // A run of white space may be long: it is read a piece at a time.
    for (qsizetype end = std::min(position.offset, m_value->length() - 1) + 1; end > 0;) {
        const qsizetype from = std::max<qsizetype>(0, end - kWhitespacePiece);
        const QString piece = m_value->mid(from, end - from);
        for (qsizetype i = piece.size() - 1; i >= 0; --i)
            if (!isWhitespace(piece.at(i).unicode()))
                return {from + i};
        end = from;
    }
    // Reached when only white space lies before the position, or the text is empty.
    return {0};
}

// Gives the offset just past the first unit that is not white space: in "ab  cd", 2 leads to 5,
// after the "c".
TextPosition RichEditorWhitespaceBoundary::getTrailingTextBoundaryAt(TextPosition position) const
{
    const qsizetype length = m_value->length();
    for (qsizetype from = std::max<qsizetype>(0, position.offset); from < length;) {
        const QString piece = m_value->mid(from, std::min(kWhitespacePiece, length - from));
        // An empty piece would leave from unchanged and the loop would never end.
        if (piece.isEmpty())
            break;
        for (qsizetype i = 0; i < piece.size(); ++i)
            if (!isWhitespace(piece.at(i).unicode()))
                return {from + i + 1};
        from += piece.size();
    }
    return {length};
}

// --- words, rows, the document ---

TextPosition RichEditorWordBoundary::getLeadingTextBoundaryAt(TextPosition position) const
{
    return {m_editor.getWordBoundary(position).start};
}

TextPosition RichEditorWordBoundary::getTrailingTextBoundaryAt(TextPosition position) const
{
    return {m_editor.getWordBoundary(position).end};
}

TextPosition RichEditorLineBreak::getLeadingTextBoundaryAt(TextPosition position) const
{
    return {m_editor.getLineAtOffset(position).start()};
}

TextPosition RichEditorLineBreak::getTrailingTextBoundaryAt(TextPosition position) const
{
    // At a soft wrap the end of one row and the start of the next share an offset; upstream
    // affinity means the end of the upper row.
    return {m_editor.getLineAtOffset(position).end(), TextAffinity::Upstream};
}

TextPosition RichEditorDocumentBoundary::getTrailingTextBoundaryAt(TextPosition) const
{
    return {m_value->length(), TextAffinity::Upstream};
}

// --- combinators ---

TextPosition RichEditorExpandedTextBoundary::getLeadingTextBoundaryAt(TextPosition position) const
{
    // The order matters: in "ab  cd", 3 first goes back over the spaces to 1, and the word found
    // there then starts at 0.
    return m_outer->getLeadingTextBoundaryAt(m_inner->getLeadingTextBoundaryAt(position));
}

TextPosition RichEditorExpandedTextBoundary::getTrailingTextBoundaryAt(TextPosition position) const
{
    return m_outer->getTrailingTextBoundaryAt(m_inner->getTrailingTextBoundaryAt(position));
}

TextPosition RichEditorCollapsedSelectionBoundary::getLeadingTextBoundaryAt(TextPosition position) const
{
    if (m_forward)
        return m_inner->getLeadingTextBoundaryAt(position);
    // With the caret at 3 in "abc" the character asked about is the one at 2, so a backward step
    // leads to 2. At the start there is none before, and the answer stays 0.
    return position.offset <= 0 ? TextPosition{0} : m_inner->getLeadingTextBoundaryAt({position.offset - 1});
}

TextPosition RichEditorCollapsedSelectionBoundary::getTrailingTextBoundaryAt(TextPosition position) const
{
    if (m_forward)
        return m_inner->getTrailingTextBoundaryAt(position);
    return position.offset <= 0 ? TextPosition{0} : m_inner->getTrailingTextBoundaryAt({position.offset - 1});
}

// --- the actions' boundaries ---

BoundaryRef characterBoundary(const EditingValueRef &value, bool forward)
{
    return std::make_unique<RichEditorCollapsedSelectionBoundary>(std::make_unique<RichEditorCharacterBoundary>(value), forward);
}

BoundaryRef nextWordBoundary(const RenderEditor &editor, const EditingValueRef &value, bool forward)
{
    auto expanded = std::make_unique<RichEditorExpandedTextBoundary>(std::make_unique<RichEditorWhitespaceBoundary>(value),
                                                                     std::make_unique<RichEditorWordBoundary>(editor, value));
    auto character = std::make_unique<RichEditorCharacterBoundary>(value);
    // Only the side in the direction of travel uses words; the other side stays at the nearest
    // cluster.
    BoundaryRef mixed = forward ? BoundaryRef(std::make_unique<RichEditorMixedBoundary>(std::move(character), std::move(expanded)))
                                : BoundaryRef(std::make_unique<RichEditorMixedBoundary>(std::move(expanded), std::move(character)));
    // Wrapped last, so a backward query is shifted once for both sides. From caret 4 in "ab  cd"
    // the query is at 3: the leading side gives 0, the trailing side 4.
    return std::make_unique<RichEditorCollapsedSelectionBoundary>(std::move(mixed), forward);
}

BoundaryRef linebreakBoundary(const RenderEditor &editor, const EditingValueRef &value, bool forward)
{
    // The row is asked at the caret itself, not through the collapsed wrapper, whose backward
    // shift builds a new position without the caret's affinity. Only the character side is
    // shifted.
    auto row = std::make_unique<RichEditorLineBreak>(editor, value);
    auto character = characterBoundary(value, forward);
    if (forward)
        return std::make_unique<RichEditorMixedBoundary>(std::move(character), std::move(row));
    return std::make_unique<RichEditorMixedBoundary>(std::move(row), std::move(character));
}

// Needs no direction, since neither of its answers depends on the position.
BoundaryRef documentBoundary(const EditingValueRef &value)
{
    return std::make_unique<RichEditorDocumentBoundary>(value);
}

} // namespace brevadine::richtext
