// app/writing_aids/ai_replies.cpp: the readers of model replies. Whatever a model sends, they
// answer with data or with AiReplyFormatError, never with another failure.
#include "app/writing_aids/ai_prompts.h"
#include "app/writing_aids/editor_review.h"
#include "app/writing_aids/text_rules.h"

namespace brevadine::app {

using common::Json;

namespace {

// Far above any useful reply (the local model client reads at most 8 MB), low enough that a
// hostile one costs bounded memory to refuse.
constexpr qsizetype kMaxReplyChars = 8 * 1024 * 1024;
constexpr int kMaxReplyDepth = 64;

// The text of a string value, none for null or absent; a value of another kind fails.
std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto at = object.find(key);
    if (at == object.end() || at->is_null())
        return std::nullopt;
    if (!at->is_string())
        throw AiReplyFormatError();
    return QString::fromStdString(at->get_ref<const std::string &>());
}

QString textOr(const Json &object, const char *key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

} // namespace

Json decodeReplyJson(const QString &text)
{
    if (text.size() > kMaxReplyChars)
        throw AiReplyFormatError();
    try {
        return common::parseJson(text.toUtf8(), kMaxReplyDepth);
    } catch (const std::exception &) {
        throw AiReplyFormatError();
    }
}

QStringList AiPrompts::parseNames(const QString &reply)
{
    const QString trimmed = trimmedText(reply);
    if (trimmed.isEmpty())
        throw AiReplyFormatError();   // one blank name would be no answer at all
    const qsizetype open = trimmed.indexOf(u'[');
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (open < 0 || close < 0)
        return {trimmed};
    if (close < open)
        throw AiReplyFormatError();
    const Json list = decodeReplyJson(trimmed.mid(open, close - open + 1));
    if (!list.is_array())
        throw AiReplyFormatError();
    QStringList names;
    names.reserve(qsizetype(list.size()));
    for (const Json &entry : list) {
        if (!entry.is_string())
            throw AiReplyFormatError();
        names << QString::fromStdString(entry.get_ref<const std::string &>());
    }
    return names;
}

QString AiPrompts::extractJsonObject(const QString &reply)
{
    const QString trimmed = trimmedText(reply);
    const qsizetype open = trimmed.indexOf(u'{');
    const qsizetype close = trimmed.lastIndexOf(u'}');
    if (open < 0 || close < 0 || close < open)
        throw AiReplyFormatError();
    return trimmed.mid(open, close - open + 1);
}

Suggestion Suggestion::fromJson(const Json &object)
{
    if (!object.is_object())
        throw AiReplyFormatError();
    Suggestion made;
    made.type = textOr(object, "type", made.type);
    made.original = textOr(object, "original", {});
    made.suggested = textOr(object, "suggested", {});
    made.explanation = textOr(object, "explanation", {});
    made.severity = textOr(object, "severity", made.severity);
    return made;
}

EditorReview EditorReview::fromJsonText(const QString &jsonText)
{
    const Json reply = decodeReplyJson(jsonText);
    if (!reply.is_object())
        throw AiReplyFormatError();
    EditorReview review;
    review.summary = optionalText(reply, "summary");
    const auto list = reply.find("suggestions");
    if (list == reply.end() || list->is_null())
        return review;
    if (!list->is_array())
        throw AiReplyFormatError();
    for (const Json &entry : *list) {
        if (!entry.is_object())
            continue;
        Suggestion suggestion = Suggestion::fromJson(entry);
        if (!suggestion.original.isEmpty() && !suggestion.suggested.isEmpty())
            review.suggestions.push_back(std::move(suggestion));
    }
    return review;
}

QString upperFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    const bool pair = text[0].isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate();
    if (text[0].isSurrogate() && !pair)
        return text;   // half a pair: no letter to raise
    const char32_t first = pair ? QChar::surrogateToUcs4(text[0], text[1]) : char32_t(text[0].unicode());
    return QString::fromUcs4(&first, 1).toUpper() + text.mid(pair ? 2 : 1);
}

QString suggestionTypeLabel(const QString &type)
{
    return type == u"show_vs_tell" ? QStringLiteral("Show vs Tell") : upperFirst(type);
}

} // namespace brevadine::app
