// richtext/editor/widgets/text/text_block.cpp
#include "richtext/editor/widgets/text/text_block.h"

#include "richtext/document/color_values.h"
#include "richtext/document/errors.h"
#include "richtext/editor/widgets/default_leading_components.h"
#include "richtext/editor/widgets/text/text_selection.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <unordered_map>

namespace brevadine::richtext {

namespace {

// Opaque light grey, 224 in each colour channel; decorationForBlock gives it to the bar of a
// right-to-left quote.
constexpr QRgb kGrey300 = 0xFFE0E0E0;

// Falls back to 16 when there is no paragraph style or it leaves the size unset, so the indent and
// mark widths worked out from it never depend on a missing value.
double paragraphFontSize(const DefaultStyles &styles)
{
    return styles.paragraph && styles.paragraph->style.size ? *styles.paragraph->style.size : 16.0;
}

bool hasValue(const Style &style, QStringView key, const Json &value)
{
    // A missing attribute counts as no match. The comparison is on the whole JSON value, so its
    // type has to agree as well as its content.
    const Attribute *attribute = style.attribute(key);
    return attribute && attribute->value() == value;
}

// A header level, a fractional one cut to a whole number; none outside 1 to 6.
std::optional<int> headerLevel(const Style &style)
{
    const Attribute *header = style.attribute(keys::header);
    if (!header || !header->value().is_number())
        return std::nullopt;
    const int level = header->value().is_number_integer() ? int(header->value().get<qint64>())
                                                          : int(std::trunc(header->value().get<double>()));
    // The range test comes after the cut, so 6.9 passes as 6 while 0.9 becomes 0 and is refused. A
    // level that leaves here can therefore index headerStyle without a further check.
    return level >= 1 && level <= 6 ? std::optional(level) : std::nullopt;
}

// Level must be 1 to 6, as headerLevel guarantees; the array lookup does no check of its own. The
// array holds pointers into styles, so the returned reference stays good after the array is gone,
// for as long as styles lives.
const std::optional<DefaultTextBlockStyle> &headerStyle(const DefaultStyles &styles, int level)
{
    const std::optional<DefaultTextBlockStyle> *headers[] = {&styles.header1, &styles.header2, &styles.header3,
                                                             &styles.header4, &styles.header5, &styles.header6};
    return *headers[level - 1];
}

// One indent level is worth one font size: level 2 at size 16 gives 32. A missing or non-numeric
// indent adds nothing. Passing a font size of 1.0 yields the bare level, which build uses for a
// custom width builder.
double indentExtra(const Style &style, double fontSize)
{
    const Attribute *indent = style.attribute(keys::indent);
    return indent && indent->value().is_number() ? fontSize * indent->value().get<double>() : 0.0;
}

// A builder set on the list style wins over the default. The block's indent and the width of its
// number marks both go through this choice, so the two agree on how much room a number takes.
std::function<double(double, int)> numberPointWidthBuilder(const DefaultStyles &styles)
{
    if (styles.list && styles.list->numberPointWidthBuilder)
        return styles.list->numberPointWidthBuilder;
    return TextBlockUtils::defaultNumberPointWidthBuilder;
}

} // namespace

Qt::LayoutDirection lineDirection(const Node &node, Qt::LayoutDirection ambient)
{
    // Only the exact string "rtl" turns the direction round. It is relative to the ambient
    // direction: in a right-to-left editor such a line comes out left to right.
    if (!hasValue(node.style(), keys::direction, Json("rtl")))
        return ambient;
    return ambient == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft;
}

// The first match decides, so a list inside a quote gets the quote's inset and not the list's.
// With a font size of 16, indent level 2 and the default number width, an ordered list of 150
// lines gets 40 + 32 = 72, a bullet list 32 + 32 = 64, a quote 16 + 32 = 48 and a plain indented
// block 32. The end inset is 0 in each case.
HorizontalSpacing TextBlockUtils::defaultIndentWidthBuilder(const Style &blockStyle, const DefaultStyles &styles, int count,
                                                            const std::function<double(double, int)> &numberPointWidth)
{
    const double fontSize = paragraphFontSize(styles);
    const double extra = indentExtra(blockStyle, fontSize);
    if (blockStyle.containsKey(keys::blockQuote))
        return {fontSize + extra, 0};
    if (const Attribute *list = blockStyle.attribute(keys::list)) {
        // Count is the number of lines in the block, not the number of the line at hand, so every
        // line gets the same inset and the text lines up.
        if (list->value() == Json("ordered") || blockStyle.containsKey(keys::codeBlock))
            return {numberPointWidth(fontSize, count) + extra, 0};
        return {2 * fontSize + extra, 0};
    }
    // A plain code block keeps its line numbers' column too, so the numbers never run into the text.
    if (blockStyle.containsKey(keys::codeBlock))
        return {numberPointWidth(fontSize, count) + extra, 0};
    return {extra, 0};
}

double TextBlockUtils::defaultNumberPointWidthBuilder(double fontSize, int count)
{
    const int digits = int(QString::number(count).size());
    if (digits <= 2)
        return 2 * fontSize;
    // At size 16, a count of 150 has 3 digits and gives 16 * (3 - 0.5) = 40; a count of 1000 has 4
    // digits and gives 16 * (4 - 1) = 48.
    return fontSize * (digits - (digits - 2) / 2.0);
}

// --- the render block ---

RenderEditableTextBlock::RenderEditableTextBlock(const Block *block, QMarginsF contentPadding,
                                                 std::optional<BoxDecoration> decoration, QMarginsF padding,
                                                 Qt::LayoutDirection textDirection)
    : RenderEditableContainerBox(block, padding + contentPadding), m_blockPadding(padding), m_contentPadding(contentPadding),
      m_decoration(std::move(decoration)), m_textDirection(textDirection)
{
}

// Each of the two padding setters stores its own part and sums it with the other's stored part, so
// they can be called in either order and end at the same container padding.
void RenderEditableTextBlock::setPadding(const QMarginsF &padding)
{
    m_blockPadding = padding;
    setContainerPadding(padding + m_contentPadding);
}

void RenderEditableTextBlock::setContentPadding(const QMarginsF &padding)
{
    // Returning early leaves the container padding right, because setPadding has already added the
    // stored content padding to whatever block padding it was given.
    if (padding == m_contentPadding)
        return;
    m_contentPadding = padding;
    setContainerPadding(m_blockPadding + padding);
}

// The decoration goes down first so that the lines and their marks are drawn over it. Within the
// decoration the fill comes before the bars, or it would cover them.
void RenderEditableTextBlock::paint(QPainter &painter, QPointF offset)
{
    if (m_decoration) {
        // The decoration covers the content padding, not the spacing outside it.
        const QRectF area = QRectF(offset, size()).marginsRemoved(m_blockPadding);
        painter.save();
        if (m_decoration->color) {
            QPainterPath path;
            path.addRoundedRect(area, m_decoration->radius, m_decoration->radius);
            painter.fillPath(path, *m_decoration->color);
        }
        // The bar lies inside the decorated area, against its left edge, and runs its full height.
        // A width of 0 means no bar, which is how a right-to-left quote drops its left one.
        if (m_decoration->leftBorderWidth > 0)
            painter.fillRect(QRectF(area.topLeft(), QSizeF(m_decoration->leftBorderWidth, area.height())),
                             m_decoration->leftBorderColor);
        if (m_decoration->rightBorderWidth > 0)
            painter.fillRect(QRectF(QPointF(area.right() - m_decoration->rightBorderWidth, area.top()),
                                    QSizeF(m_decoration->rightBorderWidth, area.height())),
                             m_decoration->rightBorderColor);
        painter.restore();
    }
    paintChildren(painter, offset);
}

// Turns a block position into a line and an offset within that line: if the second line starts at
// 5, position 7 becomes index 1, offset 2. The affinity is kept. The caret and boundary methods
// below all start here and add the line's start or offset back to whatever they return in block
// terms.
RenderEditableTextBlock::LineAt RenderEditableTextBlock::lineAt(TextPosition position) const
{
    const qsizetype index = childIndexAtPosition(position.offset);
    return {index, {position.offset - childStart(index), position.affinity}};
}

TextPosition RenderEditableTextBlock::getPositionForOffset(QPointF point) const
{
    const qsizetype index = childIndexAtOffset(point);
    // The point is moved into the line's coordinates before the question and the answer is moved
    // back by the line's start. Leaving out either step would give a position that is right only
    // for a line at the block's origin.
    const TextPosition local = childAt(index).getPositionForOffset(point - childOffset(index));
    return {local.offset + childStart(index), local.affinity};
}

QPointF RenderEditableTextBlock::getOffsetForCaret(TextPosition position) const
{
    const LineAt at = lineAt(position);
    return childAt(at.index).getOffsetForCaret(at.local) + childOffset(at.index);
}

QRectF RenderEditableTextBlock::getLocalRectForCaret(TextPosition position) const
{
    const LineAt at = lineAt(position);
    return childAt(at.index).getLocalRectForCaret(at.local).translated(childOffset(at.index));
}

QRectF RenderEditableTextBlock::getCaretPrototype(TextPosition position) const
{
    const LineAt at = lineAt(position);
    // The line's rectangle is returned as it stands, without the line's offset, unlike
    // getLocalRectForCaret. Callers must not take it for a place in the block.
    return childAt(at.index).getCaretPrototype(at.local);
}

double RenderEditableTextBlock::preferredLineHeight(TextPosition position) const
{
    const LineAt at = lineAt(position);
    return childAt(at.index).preferredLineHeight(at.local);
}

TextRange RenderEditableTextBlock::getWordBoundary(TextPosition position) const
{
    const LineAt at = lineAt(position);
    // The affinity is fixed to downstream here, whatever the caller passed, whereas
    // getLineBoundary hands the caller's affinity on. There it matters, since at a soft wrap one
    // offset can belong to the end of one row or the start of the next.
    const TextRange word = childAt(at.index).getWordBoundary({at.local.offset, TextAffinity::Downstream});
    const qsizetype start = childStart(at.index);
    return {word.start + start, word.end + start};
}

TextRange RenderEditableTextBlock::getLineBoundary(TextPosition position) const
{
    const LineAt at = lineAt(position);
    const TextRange row = childAt(at.index).getLineBoundary(at.local);
    const qsizetype start = childStart(at.index);
    return {row.start + start, row.end + start};
}

// Tries the rows of the same line first, then the last row of the line before. An empty result
// means that there is no row above within this block, and the caller has to look beyond it.
std::optional<TextPosition> RenderEditableTextBlock::getPositionAbove(TextPosition position) const
{
    const LineAt at = lineAt(position);
    const RenderEditableBox &line = childAt(at.index);
    if (const std::optional<TextPosition> above = line.getPositionAbove({at.local.offset, TextAffinity::Downstream}))
        return TextPosition{above->offset + childStart(at.index), TextAffinity::Downstream};
    if (at.index == 0)
        return std::nullopt;
    const RenderEditableBox &previous = childAt(at.index - 1);
    const double x = line.getOffsetForCaret(at.local).x();
    // The last offset of the previous line, its length less one, lies on its bottom row, so this y
    // aims at that row even when the line wraps over several.
    const double y = previous.getOffsetForCaret({previous.container()->length() - 1}).y();
    const TextPosition found = previous.getPositionForOffset({x, y});
    // The position found counts from the previous line's start, so it is that line's start which
    // must be added, not the one of the line the caret left.
    return TextPosition{found.offset + childStart(at.index - 1), TextAffinity::Downstream};
}

// The mirror of getPositionAbove: the next row of the same line, or else the top row of the
// following line, which the caret height at offset 0 picks out. Empty on the last row of the last
// line.
std::optional<TextPosition> RenderEditableTextBlock::getPositionBelow(TextPosition position) const
{
    const LineAt at = lineAt(position);
    const RenderEditableBox &line = childAt(at.index);
    if (const std::optional<TextPosition> below = line.getPositionBelow({at.local.offset, TextAffinity::Downstream}))
        return TextPosition{below->offset + childStart(at.index), TextAffinity::Downstream};
    if (at.index + 1 >= childCount())
        return std::nullopt;
    const RenderEditableBox &next = childAt(at.index + 1);
    // The caret keeps its horizontal place when it crosses to another line. Here x is in the
    // current line's own coordinates and is used unchanged in the next line's.
    const double x = line.getOffsetForCaret(at.local).x();
    const double y = next.getOffsetForCaret({0}).y();
    const TextPosition found = next.getPositionForOffset({x, y});
    return TextPosition{found.offset + childStart(at.index + 1), TextAffinity::Downstream};
}

TextSelectionPoint RenderEditableTextBlock::endpoint(const TextSelection &selection, bool base) const
{
    // A collapsed selection has one point for both ends, at the foot of the caret: a caret at (40,
    // 20) with a line height of 24 gives (40, 44). It carries no text direction.
    if (selection.isCollapsed()) {
        const TextPosition extent{selection.extent(), selection.affinity()};
        return {getOffsetForCaret(extent) + QPointF(0, preferredLineHeight(extent)), std::nullopt};
    }
    // The base end is looked up from the selection's start and the extent end from its end, so in
    // a selection over several lines the two questions go to different lines. That line gets the
    // selection in its own offsets, and its answer is shifted by where it sits in the block.
    const qsizetype index = childIndexAtPosition(base ? selection.start() : selection.end());
    const RenderEditableBox &line = childAt(index);
    const TextSelection local = localSelection(*line.container(), selection, true);
    const TextSelectionPoint point = base ? line.getBaseEndpointForSelection(local) : line.getExtentEndpointForSelection(local);
    return {point.point + childOffset(index), point.direction};
}

TextSelectionPoint RenderEditableTextBlock::getBaseEndpointForSelection(const TextSelection &selection) const
{
    return endpoint(selection, true);
}

TextSelectionPoint RenderEditableTextBlock::getExtentEndpointForSelection(const TextSelection &selection) const
{
    return endpoint(selection, false);
}

TextPosition RenderEditableTextBlock::globalToLocalPosition(TextPosition position) const
{
    // Takes a document position to a block one: in a block that starts at 120, position 127
    // becomes 7. The other position methods here expect the result of this step, not document
    // offsets.
    return {position.offset - containerNode()->documentOffset(), position.affinity};
}

// --- the builder ---

EditableTextBlock::EditableTextBlock(EditableTextBlockConfig config) : m_config(std::move(config)) {}

EditableTextBlock::~EditableTextBlock() = default;

// Makes the box without any lines; build puts them in. The config's block and styles must both be
// set, since they are read without a check.
std::unique_ptr<RenderEditableTextBlock> EditableTextBlock::createRenderObject() const
{
    const DefaultStyles &styles = *m_config.text.styles;
    return std::make_unique<RenderEditableTextBlock>(
        m_config.block, m_config.contentPadding.value_or(QMarginsF()),
        decorationForBlock(m_config.block->style(), m_config.textDirection, styles), blockPadding(m_config.verticalSpacing),
        m_config.textDirection);
}

VerticalSpacing EditableTextBlock::spacingForLine(int index, int count, const Style &blockStyle, const DefaultStyles &styles)
{
    VerticalSpacing pair;
    // A header level with no style of its own does not stop the search: the condition fails and
    // the later cases are tried, down to the paragraph's spacing. The same holds for each other
    // attribute whose style is missing. If nothing matches, the pair keeps its default values.
    if (const std::optional<int> level = headerLevel(blockStyle); level && headerStyle(styles, *level))
        pair = headerStyle(styles, *level)->verticalSpacing;
    else if (blockStyle.containsKey(keys::blockQuote) && styles.blockquote)
        pair = styles.blockquote->lineSpacing;
    else if (blockStyle.containsKey(keys::indent) && styles.indent)
        pair = styles.indent->lineSpacing;
    else if (blockStyle.containsKey(keys::list) && styles.list)
        pair = styles.list->lineSpacing;
    else if (blockStyle.containsKey(keys::codeBlock) && styles.codeBlock)
        pair = styles.codeBlock->lineSpacing;
    else if (blockStyle.containsKey(keys::align) && styles.align)
        pair = styles.align->lineSpacing;
    else if (styles.paragraph)
        pair = styles.paragraph->lineSpacing;
    // The outer edges are dropped because the space around the block comes from its own padding.
    // With a pair of 6 and 6, three lines get (0, 6), (6, 6) and (6, 0), and a block of one line
    // gets (0, 0).
    return {index == 1 ? 0.0 : pair.top, index == count ? 0.0 : pair.bottom};
}

std::optional<BoxDecoration> EditableTextBlock::decorationForBlock(const Style &blockStyle, Qt::LayoutDirection direction,
                                                                   const DefaultStyles &styles)
{
    if (blockStyle.containsKey(keys::blockQuote)) {
        // A quote is settled inside this branch: without a decoration of its own it gets none,
        // even if the block is also a code block.
        if (!styles.blockquote || !styles.blockquote->decoration)
            return std::nullopt;
        BoxDecoration decoration = *styles.blockquote->decoration;
        // The bar moves to the side where right-to-left text starts. The change is made on a copy,
        // so the shared styles stay as they are. The right bar is 4 wide in kGrey300, whatever the
        // style says of its left bar, while the background and radius are kept.
        if (direction == Qt::RightToLeft) {
            decoration.leftBorderWidth = 0;
            decoration.rightBorderWidth = 4;
            decoration.rightBorderColor = QColor::fromRgba(kGrey300);
        }
        return decoration;
    }
    if (blockStyle.containsKey(keys::codeBlock) && styles.codeBlock)
        return styles.codeBlock->decoration;
    return std::nullopt;
}

// Gives a line its mark, or null when it is neither a list item nor code. The attributes are read
// from the line, not the block. Index counts from 1 within the block, and count is the block's
// number of lines.
std::unique_ptr<LeadingBox> EditableTextBlock::buildLeading(int count, LevelCounters &levelCounters, int index, const Line &line) const
{
    const DefaultStyles &styles = *m_config.text.styles;
    const double fontSize = paragraphFontSize(styles);
    const Style &attributes = line.style();
    const Attribute *list = attributes.attribute(keys::list);
    const bool code = attributes.containsKey(keys::codeBlock);
    if (!list && !code)
        return nullptr;

    // The colour and size of the line's first run.
    std::optional<QColor> lineColor;
    std::optional<double> lineSize;
    const Delta delta = line.toDelta();
    // A line can have no operations, and front() on an empty list is undefined, so colour and size
    // are then left unset and the mark keeps the leading style's values.
    if (!delta.operations().empty()) {
        const AttributeMap &first = delta.operations().front().attributes();
        if (const Json *color = first.find(keys::color); color && color->is_string())
            lineColor = QColor::fromRgba(hexToColor(toQString(*color)).argb());
        if (const Json *size = first.find(keys::size); size && !size->is_null()) {
            try {
                lineSize = getFontSizeAsDouble(*size, styles.fontSizes());
            } catch (const RichTextError &) {
                // A size the reader refuses leaves the mark at the leading style's size.
            }
        }
    }

    const bool ordered = list && list->value() == Json("ordered");
    const bool bullet = list && list->value() == Json("bullet");
    const bool check = list && (list->value() == Json("checked") || list->value() == Json("unchecked"));
    const double numberWidth = numberPointWidthBuilder(styles)(fontSize, count);

    LeadingConfig config;
    config.lineAttributes = attributes;
    // Passed as a pointer to the caller's counters, not a copy, so what one line does to them is
    // seen by the lines and blocks that follow.
    config.levelCounters = &levelCounters;
    config.count = count;
    config.checked = list && list->value() == Json("checked");
    config.checkboxColors = m_config.checkboxColors;
    if (ordered || code)
        config.index = index;
    if (ordered || bullet) {
        TextStyle style = styles.leading ? styles.leading->style : TextStyle();
        // The line's own size and colour go over the leading style, so a mark matches the first
        // run of text beside it.
        if (lineSize)
            style.size = lineSize;
        if (lineColor)
            style.color = lineColor;
        if (!ordered)
            style.weight = 700;
        config.textStyle = style;
    } else if (code && !check && styles.codeBlock) {
        TextStyle style = styles.codeBlock->style;
        QColor color = style.color.value_or(Qt::black);
        // Replaces the colour's alpha instead of scaling it, so the number is drawn at 40 percent
        // opacity whatever the code style had. Without a style colour it starts from black.
        color.setAlphaF(0.4f);
        style.color = color;
        config.textStyle = style;
    }
    if (ordered || code)
        config.width = numberWidth;
    else if (bullet)
        config.width = 2 * fontSize;
    // At size 16, list marks get 8 and code numbers 16. The list test comes first, so a line that
    // is both an ordered or bullet item and code takes the list's padding.
    if (ordered || bullet)
        config.padding = fontSize / 2;
    else if (code)
        config.padding = fontSize;
    if (check) {
        config.checkboxSize = fontSize;
        config.enabled = !m_config.text.readOnly;
        // The hook is copied, but the line is held by reference and must outlive the box. Its
        // document offset is read at the moment of the click, so edits earlier in the document
        // that moved the line are taken into account.
        config.onCheckedChanged = [toggle = m_config.onCheckboxToggle, &line](bool checked) {
            if (toggle)
                toggle(line.documentOffset(), checked);
        };
    }

    if (ordered)
        return codeBlockLineNumberLeading(config);
    if (bullet)
        return bulletPointLeading(config);
    if (check)
        return checkboxLeading(config);
    return codeBlockLineNumberLeading(config);
}

EditableTextLineConfig EditableTextBlock::lineConfig(const Line &line, const HorizontalSpacing &indent,
                                                     const VerticalSpacing &spacing) const
{
    EditableTextLineConfig config;
    config.line = &line;
    config.indentWidth = indent;
    config.verticalSpacing = spacing;
    config.textDirection = lineDirection(line, m_config.ambientDirection);
    config.selection = m_config.selection;
    config.selectionColor = m_config.selectionColor;
    config.hasFocus = m_config.hasFocus;
    config.devicePixelRatio = m_config.devicePixelRatio;
    config.cursorController = m_config.cursorController;
    // Set only when the styles have an inline code style; otherwise the line config keeps its
    // default.
    if (m_config.text.styles->inlineCode)
        config.inlineCodeStyle = *m_config.text.styles->inlineCode;
    return config;
}

// Brings the render box in line with the config, then rebuilds its lines in document order. The
// box's own settings are all set again, so one box can serve build after build, even for another
// block. Lines are matched to the last build by address: a known one keeps its box and TextLine, a
// new one gets fresh ones.
void EditableTextBlock::build(RenderEditableTextBlock &render, LevelCounters &levelCounters, bool restartNumbering)
{
    const DefaultStyles &styles = *m_config.text.styles;
    const Block &block = *m_config.block;
    render.setContainerNode(&block);
    render.setTextDirection(m_config.textDirection);
    render.setPadding(blockPadding(m_config.verticalSpacing));
    render.setDecoration(decorationForBlock(block.style(), m_config.textDirection, styles));
    render.setContentPadding(m_config.contentPadding.value_or(QMarginsF()));
    // Without a restart the counters go on from where the block before left them.
    if (restartNumbering)
        levelCounters.clear();

    const int count = int(block.childCount());
    const std::function<double(double, int)> numberWidth = numberPointWidthBuilder(styles);
    const HorizontalSpacing indent =
        styles.list && styles.list->indentWidthBuilder
            ? styles.list->indentWidthBuilder(block.style(), paragraphFontSize(styles), count,
                                              int(indentExtra(block.style(), 1.0)))
            : TextBlockUtils::defaultIndentWidthBuilder(block.style(), styles, count, numberWidth);

    // The lines that are still there keep their TextLine and their laid-out paragraph.
    std::vector<std::unique_ptr<RenderEditableBox>> oldBoxes = render.takeAllChildren();
    // Entry i of m_lines and box i of oldBoxes belong together, and the reuse below relies on that
    // pairing. If the counts differ, all the entries are dropped and each line is made anew.
    if (oldBoxes.size() != m_lines.size())
        m_lines.clear();   // a render block of its own: nothing to keep
    std::unordered_map<const Line *, size_t> kept;
    for (size_t i = 0; i < m_lines.size(); ++i)
        kept.emplace(m_lines[i].line, i);
    std::vector<LineEntry> lines;
    std::vector<std::unique_ptr<RenderEditableBox>> boxes;
    std::vector<StackIndex::Item> items;
    int index = 1;
    for (const Node *node = block.first(); node; node = node->next(), ++index) {
        // The cast is unchecked, so every child of the block must be a Line.
        const Line &line = static_cast<const Line &>(*node);
        const EditableTextLineConfig config = lineConfig(line, indent, spacingForLine(index, count, block.style(), styles));
        TextLineConfig text = m_config.text;
        text.line = &line;
        text.textDirection = config.textDirection;
        LineEntry entry;
        std::unique_ptr<RenderEditableBox> box;
        // Moving an entry out leaves its text null, so the second test keeps an entry from being
        // taken twice.
        if (const auto found = kept.find(&line); found != kept.end() && m_lines[found->second].text) {
            entry = std::move(m_lines[found->second]);
            box = std::move(oldBoxes[found->second]);
            entry.render->update(config);
            entry.text->setConfig(text);
        } else {
            auto renderLine = std::make_unique<RenderEditableTextLine>(config);
            entry.line = &line;
            entry.render = renderLine.get();
            // The callback holds a plain pointer because the unique_ptr is moved into box just
            // below. Moving it does not move the object, so the pointer stays good while the
            // render block owns the box. It puts a body rebuilt by the TextLine itself into the
            // same box, without a whole build.
            entry.text = std::make_unique<TextLine>(text, m_config.pressedKeys, [renderLine = renderLine.get()](TextLine &rebuilt) {
                renderLine->setBody(rebuilt.build());
            });
            box = std::move(renderLine);
        }
        // The mark is made again even for a kept line, because its index, the count or the
        // counters may have changed while its text did not.
        entry.render->setLeading(buildLeading(count, levelCounters, index, line));
        entry.render->setBody(entry.text->build());
        // The box's current height is recorded along with the line's length, counted in document
        // characters. It must be read before entry is moved away.
        items.push_back({line.length(), entry.render->size().height()});
        boxes.push_back(std::move(box));
        lines.push_back(std::move(entry));
    }
    // This destroys the TextLines of removed lines while their boxes are still alive in oldBoxes,
    // which goes only at the end of the function. Their callbacks point at those boxes, so the
    // order matters.
    m_lines = std::move(lines);
    // takeAllChildren has already emptied the container, so this replaces nothing and inserts the
    // whole new list at the start.
    render.replaceChildren(0, 0, std::move(boxes), items);
}

} // namespace brevadine::richtext
