// richtext/paste/paste_limits.h: how much pasted input the converters take. Clipboard content comes
// from anywhere; past these bounds it is refused or flattened rather than allowed to exhaust the
// stack or the event loop.
#pragma once

#include "richtext/document/errors.h"

#include <QString>

namespace brevadine::richtext {

// Larger clipboard text, HTML or copied file is refused. A long chapter from a word processor is
// a few megabytes of HTML; the parser slows down sharply with depth on much more than that.
inline constexpr qsizetype kMaxPasteBytes = 8 * 1024 * 1024;

// Elements nested deeper than this are dropped and their content goes to the deepest kept element:
// no real document nests this far, and the converters walk the tree recursively.
inline constexpr int kMaxPasteNesting = 64;

// Refused pasted input; message() is the text for the author.
class PasteTooLargeError : public RichTextError
{
public:
    PasteTooLargeError() : RichTextError(QStringLiteral("The clipboard content is too large to paste (more than 8 MB).")) {}
};

// Throws PasteTooLargeError when text (UTF-16 units, two bytes each) is over the limit.
inline void checkPasteSize(const QString &text)
{
    if (text.size() > kMaxPasteBytes / 2)
        throw PasteTooLargeError();
}

} // namespace brevadine::richtext
