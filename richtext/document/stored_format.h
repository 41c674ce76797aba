// richtext/document/stored_format.h: rich text as it is stored and sent: the JSON text of an operation list.
// Scene content, notes, blog posts and every other rich-text field carry this form, so the
// reader refuses malformed text with a typed error instead of guessing.
#pragma once

#include "richtext/document/delta.h"

#include <QString>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace brevadine::richtext {

// The largest retain or delete a reader takes; sums of such counts cannot overflow.
inline constexpr qsizetype kMaxOperationLength = std::numeric_limits<qint32>::max();

// One operation object: exactly one of "insert", "delete", "retain", then "attributes" when set.
[[nodiscard]] Operation operationFromJson(const Json &json);
[[nodiscard]] Json operationToJson(const Operation &operation);

// Any Delta, a change included: TypeError for a member of the wrong JSON kind, ArgumentError
// "Invalid data for Delta operation." for an object with none of the three keys.
[[nodiscard]] Delta deltaFromJson(const Json &json);
[[nodiscard]] Json deltaToJson(const Delta &delta);

// A stored document, read strictly and normalised by the video rule: besides the errors above,
// ArgumentError "Document Delta cannot be empty." and "Document can only contain insert
// operations but <kind> found."; FormatError for text that is not JSON.
[[nodiscard]] Delta readStoredDelta(const Json &json);
[[nodiscard]] Delta readStoredDelta(std::string_view text);
[[nodiscard]] Delta readStoredDelta(const QString &text);
[[nodiscard]] std::string writeStoredDelta(const Delta &delta);   // compact JSON, no indentation

// A video embed stands on a line of its own: a line break goes before it when the text before
// does not end one, and after it unless what follows starts with one. What follows is told by
// `lineBreakFollows(next, position)`: `next` the index of the operation after the video,
// `position` the offset its retains and deletes start at in the content the operations change.
// Without it, what follows is the next insert, as in a stored document.
using LineBreakFollows = std::function<bool(size_t next, qsizetype position)>;
[[nodiscard]] Delta applyVideoRule(std::span<const Operation> operations, const LineBreakFollows &lineBreakFollows = {});
// Whether the rule has anything to look at: without a video it gives the operations back as they are.
[[nodiscard]] bool holdsVideo(std::span<const Operation> operations);

} // namespace brevadine::richtext
