// richtext/paste/html_paste_passes.h: how pasted HTML is prepared before it is converted, so that
// line breaks, first-line indents and the gaps between paragraphs of the source survive.
#pragma once

#include "richtext/paste/html_tree.h"

namespace brevadine::richtext {

// Text that holds line breaks (and not only white space) becomes its lines with "br" between them;
// script and style content is left alone.
void promoteLineBreaks(HtmlNode &node);
// A "p" indented by its style (positive text-indent or margin-left) or by a class name holding
// "indent" starts with four spaces, unless it has no text.
void indentParagraphs(HtmlNode &body);
// A "p" with text followed by more inline content gets a trailing "br", which leaves a blank line
// after it; not before lists, quotes, code and the like, nor when aligned or right to left.
void separateParagraphs(HtmlNode &body);

// The three passes in their order.
void preparePastedHtml(HtmlNode &body);

} // namespace brevadine::richtext
