// app/components/manuscript/markdown_task_lines.h: the check marks of a Markdown note's task lines
// ("- [ ] text", "* [x] text"), flipped in place by the note's check boxes.
#pragma once

#include <QString>

namespace brevadine::app {

// Whether one line (without its "\n") is a task line: optional white space, a "-" or "*", white
// space, "[", a blank, "x" or "X", "]" and a rest without line breaks (so a line ending in a
// carriage return is not one). White space is ECMAScript's \s.
[[nodiscard]] bool isTaskLine(QStringView line);

// The text with the mark of line lineIndex (lines split at "\n") flipped: "x" or "X" becomes a
// blank, a blank becomes "x". Any other line, or an index out of range, leaves the text unchanged.
[[nodiscard]] QString toggleChecklistLine(const QString &markdown, int lineIndex);

} // namespace brevadine::app
