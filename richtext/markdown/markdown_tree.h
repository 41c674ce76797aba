// richtext/markdown/markdown_tree.h: Markdown parsed (CommonMark) into a tree of HTML-named elements
// ("p", "h1", "ul", "li", "pre", "code", "em", "a"...) and texts, which the converter walks.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace brevadine::richtext {

struct MarkdownNode
{
    QString tag;    // empty for a text node
    QString text;
    QList<std::pair<QString, QString>> attributes;
    std::vector<std::unique_ptr<MarkdownNode>> children;

    [[nodiscard]] bool isText() const { return tag.isEmpty(); }
    [[nodiscard]] QString attribute(QStringView name) const;   // empty when absent
};

// The top-level nodes of the document. Adjacent text is one node, a soft line break is "\n" in
// it, a hard one a "br" element; raw HTML stays text. Containers nested beyond kMaxPasteNesting
// are flattened into the deepest kept one. PasteTooLargeError past kMaxPasteBytes.
[[nodiscard]] std::vector<std::unique_ptr<MarkdownNode>> parseMarkdown(const QString &markdown);

// The same reading for a whole imported file's sections, which bound their size themselves;
// strikethrough adds "~~" strike-through ("del") to CommonMark, as Markdown files commonly use it.
// Pipe tables, as Markdown files write them, are read as "table", "thead", "tbody", "tr", "th", "td".
// Raw HTML keeps only the text between its tags: a comment is the writer's note, not the book's.
[[nodiscard]] std::vector<std::unique_ptr<MarkdownNode>> parseMarkdownDocument(const QString &markdown, bool strikethrough);

} // namespace brevadine::richtext
