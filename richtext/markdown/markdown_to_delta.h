// richtext/markdown/markdown_to_delta.h: Markdown as a Delta of inserts in the stored format. Headings
// 1 to 3, lists, quotes and code blocks become line attributes (a code fence's language under
// "x-md-codeblock-lang"), emphasis, links and inline code inline attributes, rules and images embeds.
#pragma once

#include "richtext/document/delta.h"
#include "richtext/markdown/markdown_tree.h"

#include <optional>
#include <unordered_set>
#include <vector>

namespace brevadine::richtext {

class MarkdownToDelta
{
public:
    // A fresh conversion each call; an empty text gives an empty Delta, anything else ends with "\n".
    [[nodiscard]] Delta convert(const QString &markdown);

    // The walk: before (true: walk the children), after, and every text.
    bool visitElementBefore(const MarkdownNode &element);
    void visitElementAfter(const MarkdownNode &element);
    void visitText(const QString &text);

private:
    void walk(const MarkdownNode &node);
    void insertText(const QString &text);
    void insertLineBreak();
    void lineBreakAfter(const MarkdownNode &element);
    [[nodiscard]] bool isTopLevel(const MarkdownNode &element) const;
    [[nodiscard]] AttributeMap inlineAttributes() const;
    [[nodiscard]] AttributeMap blockAttributes() const;

    Delta m_delta;
    std::vector<AttributeMap> m_inlineStack;
    std::vector<AttributeMap> m_blockStack;
    std::vector<std::unique_ptr<MarkdownNode>> m_topLevel;
    std::unordered_set<const MarkdownNode *> m_topLevelSet;   // asked after every element
    bool m_inQuote = false;
    bool m_inCodeBlock = false;
    bool m_justLeftBlock = false;
    std::optional<QString> m_lastTag;
    int m_listItemDepth = -1;
};

// One conversion with a fresh converter.
[[nodiscard]] Delta deltaFromMarkdown(const QString &markdown);

} // namespace brevadine::richtext
