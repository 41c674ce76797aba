// richtext/paste/html_tree.h: pasted HTML as a small tree of our own: elements with lower-case tags
// and attributes, and text. The paste passes rewrite it; the converter turns it into a Delta.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace brevadine::richtext {

class HtmlNode
{
public:
    static std::unique_ptr<HtmlNode> element(QString tag);
    static std::unique_ptr<HtmlNode> text(QString text);

    [[nodiscard]] bool isElement() const { return !m_tag.isEmpty(); }
    [[nodiscard]] bool isText() const { return m_tag.isEmpty(); }
    [[nodiscard]] bool isElement(QStringView tag) const { return m_tag == tag; }
    [[nodiscard]] const QString &tag() const { return m_tag; }   // lower case; empty for text
    [[nodiscard]] const QString &text() const { return m_text; }

    [[nodiscard]] bool hasAttribute(QStringView name) const;
    [[nodiscard]] QString attribute(QStringView name) const;   // empty when absent
    void setAttribute(const QString &name, const QString &value);

    [[nodiscard]] const std::vector<std::unique_ptr<HtmlNode>> &children() const { return m_children; }
    [[nodiscard]] HtmlNode *parent() const { return m_parent; }
    HtmlNode *append(std::unique_ptr<HtmlNode> child);
    HtmlNode *insert(qsizetype index, std::unique_ptr<HtmlNode> child);
    std::vector<std::unique_ptr<HtmlNode>> takeChildren();   // all of them, in order; none is left

    [[nodiscard]] QString textContent() const;   // every text below, in order

private:
    QString m_tag;
    QString m_text;
    QList<std::pair<QString, QString>> m_attributes;
    std::vector<std::unique_ptr<HtmlNode>> m_children;
    HtmlNode *m_parent = nullptr;
};

// Parses an HTML document and returns its body (an empty body for empty input). Comments go;
// nesting beyond kMaxPasteNesting is flattened. PasteTooLargeError past kMaxPasteBytes.
[[nodiscard]] std::unique_ptr<HtmlNode> parseHtmlBody(const QString &html);

// The text of one character reference such as "&amp;" or "&#x41;"; the reference itself when unknown.
[[nodiscard]] QString decodeHtmlEntity(const QString &reference);

// Every element with tag below root, in document order.
[[nodiscard]] std::vector<HtmlNode *> elementsByTag(HtmlNode &root, QStringView tag);

} // namespace brevadine::richtext
