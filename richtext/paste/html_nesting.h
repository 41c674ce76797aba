// richtext/paste/html_nesting.h: a pass over HTML text before the parser sees it. The parser's time
// grows with the square of the nesting depth (a few megabytes of nested "div" keep it busy for
// hours), so start tags that would open deeper than a bound are dropped with their end tags;
// their content stays where the deepest kept element holds it.
#pragma once

#include <QString>

namespace brevadine::richtext {

// Counts open elements the way well-formed clipboard HTML nests them: void elements and
// self-closed tags open nothing, a "p" or list item closes the one before it, raw text
// (script, style...) and comments are copied untouched.
[[nodiscard]] QString limitHtmlNesting(const QString &html, int maxDepth);

} // namespace brevadine::richtext
