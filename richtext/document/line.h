// richtext/document/line.h: one line of the document tree: its leaves, and its closing newline implied.
// A line's style holds its line attributes; a line whose style holds shared block attributes
// ("list", "align", "code-block"...) sits in a Block that holds them for the whole run of lines.
#pragma once

#include "richtext/document/leaf.h"

#include <QList>

namespace brevadine::richtext {

class Block;

// One entry of the style collectors: a style or an embed over [offset, offset + length).
struct OffsetValue
{
    qsizetype offset = 0;
    std::variant<Style, Embeddable> value;
    qsizetype length = 0;
};

class Line final : public RichContainer
{
public:
    Line() = default;

    [[nodiscard]] NodeType type() const override { return NodeType::Line; }
    [[nodiscard]] qsizetype length() const override { return childrenLength() + 1; }
    [[nodiscard]] Line *nextLine() const;   // in document order, across blocks
    [[nodiscard]] bool hasEmbed() const;

    // Text holding newlines splits the line at each of them; the newline's attributes format the
    // line it closes.
    void insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style) override;
    // Exactly the newline: a line format. Otherwise the characters' inline attributes; a range
    // that covers text and the newline together changes only the text.
    void retain(qsizetype index, qsizetype length, const std::optional<Style> &style) override;
    // Deleting a newline joins the line into the next one, which keeps its own line style.
    void deleteAt(qsizetype index, qsizetype length) override;

    [[nodiscard]] Delta toDelta() const override;
    [[nodiscard]] QString toPlainText() const override;
    [[nodiscard]] QString toString() const override;
    // length characters from offset, going on into the following lines.
    [[nodiscard]] QString getPlainText(qsizetype offset, qsizetype length) const;

    // The attributes common to the whole range.
    [[nodiscard]] Style collectStyle(qsizetype offset, qsizetype length) const;
    [[nodiscard]] QList<Style> collectAllStyles(qsizetype offset, qsizetype length) const;
    [[nodiscard]] QList<OffsetValue> collectAllStylesWithOffsets(qsizetype offset, qsizetype length) const;
    // The range's formatting for a copy, offsets relative to the copied range's start.
    [[nodiscard]] QList<OffsetValue> collectAllIndividualStylesAndEmbed(qsizetype offset, qsizetype length, qsizetype beg = 0) const;

protected:
    [[nodiscard]] std::unique_ptr<Node> newInstance() const override { return std::make_unique<Line>(); }
    [[nodiscard]] std::unique_ptr<Node> defaultChild() const override;

private:
    [[nodiscard]] Block *block() const;
    [[nodiscard]] const Line *lineBefore() const;
    [[nodiscard]] Style ownStyle(qsizetype offset, qsizetype local) const;
    [[nodiscard]] Style endStyle() const;

    void insertSafe(qsizetype index, const LeafValue &data, const std::optional<Style> &style);
    Line *splitOff(qsizetype index);
    void applyLineFormat(const Style &style);
    void wrap(const Style &style);
    void unwrap();
};

} // namespace brevadine::richtext
