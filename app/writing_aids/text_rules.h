// app/writing_aids/text_rules.h: the two rules every measure and prompt of the writing aids cuts
// text by. White space is ECMAScript's \s (ASCII blanks and line breaks, the Unicode space
// separators, U+2028, U+2029 and U+FEFF; not U+0085), the same for trimming, for splitting at runs
// and for telling a blank text. A cut counts characters as code points, so that it never parts
// the two halves of a surrogate pair.
#pragma once

#include "app/components/manuscript/ecma_script_space.h"

#include <QString>
#include <QStringList>

namespace brevadine::app {

[[nodiscard]] inline bool isWhiteSpace(QChar c) { return isEcmaScriptSpace(c.unicode()); }

[[nodiscard]] QString trimmedText(const QString &text);
[[nodiscard]] QString trimmedEnd(const QString &text);
[[nodiscard]] bool isBlankText(const QString &text);
// Every run of white space made one blank, then trimmed.
[[nodiscard]] QString collapsedWhiteSpace(const QString &text);
// The pieces of the trimmed text between runs of white space; none for a blank text.
[[nodiscard]] qsizetype whiteSpacePieceCount(const QString &text);

// The number of code points of the text.
[[nodiscard]] qsizetype codePointCount(const QString &text);
// The first `count` code points, or the whole text when it has no more.
[[nodiscard]] QString leftCodePoints(const QString &text, qsizetype count);
// The text itself when it has at most `count` code points, else its first `count` followed by "…".
[[nodiscard]] QString cutWithEllipsis(const QString &text, qsizetype count);

} // namespace brevadine::app
