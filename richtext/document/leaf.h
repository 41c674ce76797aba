// richtext/document/leaf.h: the leaves of a line: runs of text and embeds, each with its inline style.
// Adjacent text leaves of one line never share a style (they merge); embeds never merge.
#pragma once

#include "richtext/document/node.h"

namespace brevadine::richtext {

class Leaf : public Node
{
public:
    static std::unique_ptr<Leaf> make(const LeafValue &value);   // empty style

    [[nodiscard]] virtual LeafValue value() const = 0;
    [[nodiscard]] virtual Operation toOperation() const = 0;
    [[nodiscard]] Delta toDelta() const override;

    void insert(qsizetype index, const LeafValue &data, const std::optional<Style> &style) override;
    // Format or delete [index, index + length), going on into the following leaves of the line.
    void retain(qsizetype index, qsizetype length, const std::optional<Style> &style) override;
    void deleteAt(qsizetype index, qsizetype length) override;

    void format(const std::optional<Style> &style);   // applies style, then merges with neighbours
    // The leaf that starts at index after splitting there: this leaf at 0; at the end the next
    // sibling or none. Only text splits inside.
    Leaf *splitAt(qsizetype index);
    void adjust() override;

protected:
    Leaf() = default;
    Leaf *isolate(qsizetype index, qsizetype length);
};

class RichText final : public Leaf
{
public:
    explicit RichText(QString text) : m_text(std::move(text)) {}

    [[nodiscard]] NodeType type() const override { return NodeType::Text; }
    [[nodiscard]] qsizetype length() const override { return m_text.size(); }
    [[nodiscard]] const QString &text() const { return m_text; }
    void setText(QString text);

    [[nodiscard]] LeafValue value() const override { return m_text; }
    [[nodiscard]] Operation toOperation() const override;
    [[nodiscard]] QString toPlainText() const override { return m_text; }
    [[nodiscard]] QString toString() const override;

protected:
    [[nodiscard]] std::unique_ptr<Node> newInstance() const override { return std::make_unique<RichText>(m_text); }

private:
    friend class Leaf;
    QString m_text;
};

class Embed final : public Leaf
{
public:
    explicit Embed(Embeddable embeddable) : m_embeddable(std::move(embeddable)) {}

    [[nodiscard]] NodeType type() const override { return NodeType::Embed; }
    [[nodiscard]] qsizetype length() const override { return 1; }
    [[nodiscard]] const Embeddable &embeddable() const { return m_embeddable; }

    [[nodiscard]] LeafValue value() const override { return m_embeddable; }
    [[nodiscard]] Operation toOperation() const override;
    [[nodiscard]] QString toPlainText() const override { return QString(QChar(0xFFFC)); }
    [[nodiscard]] QString toString() const override;

protected:
    [[nodiscard]] std::unique_ptr<Node> newInstance() const override;   // NotImplementedError

private:
    Embeddable m_embeddable;
};

} // namespace brevadine::richtext
