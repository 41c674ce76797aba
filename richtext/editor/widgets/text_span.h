// richtext/editor/widgets/text_span.h: what a text line hands to its paragraph: a tree of spans whose
// styles inherit from their parents, each with the tap it answers and the pointer it shows.
#pragma once

#include "richtext/editor/widgets/text_style.h"

#include <QList>

#include <functional>
#include <memory>

namespace brevadine::richtext {

// A tap on a span. Shared: the line keeps one per leaf across rebuilds, the spans point at it.
struct TapRecognizer
{
    std::function<void()> onTap;
};

enum class SpanCursor { Defer, Click };

// A run drawn in its own style, moved by shift without moving the text around it: a superscript
// or subscript character.
struct ScriptPlaceholder
{
    TextStyle style;
    double shift = 0.0;   // negative moves up
    friend bool operator==(const ScriptPlaceholder &, const ScriptPlaceholder &) = default;
};

struct TextSpan
{
    QString text;
    std::optional<TextStyle> style;
    std::shared_ptr<TapRecognizer> recognizer;
    SpanCursor cursor = SpanCursor::Defer;
    std::optional<ScriptPlaceholder> placeholder;   // text is then the placeholder's one character
    QList<TextSpan> children;

    [[nodiscard]] QString toPlainText() const
    {
        QString text = this->text;
        for (const TextSpan &child : children)
            text += child.toPlainText();
        return text;
    }
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

} // namespace brevadine::richtext
