// richtext/paste/html_to_delta.h: pasted HTML as a Delta of inserts. Headings, list items, quotes
// and preformatted blocks become line attributes; bold, italic, underline, strike, code, links and
// scripts (tags or inline styles, as word processors write them) become inline attributes; images,
// videos and rules become embeds.
#pragma once

#include "richtext/document/delta.h"
#include "richtext/paste/html_tree.h"

namespace brevadine::richtext {

// Converts the content of root (a body). The result ends with a line break unless it is empty.
[[nodiscard]] Delta deltaFromHtmlTree(const HtmlNode &root);
// Parses and converts; PasteTooLargeError past kMaxPasteBytes.
[[nodiscard]] Delta deltaFromHtml(const QString &html);

// What a paste of clipboard HTML inserts: the body prepared by the paste passes, then converted.
[[nodiscard]] Delta deltaFromPastedHtml(const QString &html);

} // namespace brevadine::richtext
