// app/writing_aids/editor_review.h: the AI Editor's review as the model's JSON object gives it: a
// summary and concrete replacements in the author's excerpt. Read leniently (missing fields take
// defaults) but never past a value of the wrong kind: that fails with AiReplyFormatError.
#pragma once

#include "app/writing_aids/ai_prompts.h"

#include "common/json_text.h"

#include <QString>

#include <optional>
#include <vector>

namespace brevadine::app {

struct Suggestion
{
    QString type = QStringLiteral("style");   // "clarity", "pacing", "dialogue", "style", "grammar", "show_vs_tell" or other
    QString original;                        // the text to replace
    QString suggested;                       // its replacement
    QString explanation;
    QString severity = QStringLiteral("minor");   // "minor", "moderate", "significant" or other
    bool applied = false;

    // A key absent or null takes its default; any other value that is not a text fails.
    [[nodiscard]] static Suggestion fromJson(const common::Json &object);
};

struct EditorReview
{
    std::optional<QString> summary;
    std::vector<Suggestion> suggestions;   // those with both texts, in reply order

    // The JSON text of one object: "summary" a text, "suggestions" an array whose elements that
    // are not objects are skipped.
    [[nodiscard]] static EditorReview fromJsonText(const QString &jsonText);
};

// "show_vs_tell" -> "Show vs Tell", any other type with its first letter upper-cased.
[[nodiscard]] QString suggestionTypeLabel(const QString &type);
// The first code point upper-cased, the rest as it stands.
[[nodiscard]] QString upperFirst(const QString &text);

// The reply's JSON, decoded within bounds of size and depth; AiReplyFormatError otherwise.
[[nodiscard]] common::Json decodeReplyJson(const QString &text);

} // namespace brevadine::app
