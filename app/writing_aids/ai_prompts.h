// app/writing_aids/ai_prompts.h: the prompts the application sends to a model server on the
// author's own machine, and the readers of that model's free-text replies. When a feature runs on
// the server, the server writes its own prompt and none of this is used. Every operation is a
// pure function of its arguments.
#pragma once

#include "protocol/records_fwd.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace brevadine::app {

// The one failure of the reply readers, whatever was wrong with the reply.
class AiReplyFormatError : public std::runtime_error
{
public:
    AiReplyFormatError() : std::runtime_error("Unexpected response format") {}
};

class AiPrompts
{
public:
    AiPrompts() = delete;

    // Name type "Character", "Place", "Organization", "Title" or any other.
    [[nodiscard]] static QString buildNamePrompt(const QString &nameType, const QString &genre, const QString &setting,
                                                 const QString &gender, int count);
    // The bracketed JSON array of texts in the reply; the whole trimmed reply when it has no
    // brackets. Throws AiReplyFormatError for anything else, an empty reply included.
    [[nodiscard]] static QStringList parseNames(const QString &reply);

    // Mode "continue", "expand", "describe", "brainstorm" or any other.
    [[nodiscard]] static QString buildGeneratePrompt(const QString &mode, const QString &selectedText, const QString &sceneText,
                                                     const QString &bibleBlock, const QString &tone);
    // At most 12 entries, characters first, then locations; empty without any entry.
    [[nodiscard]] static QString buildBibleBlock(const std::vector<protocol::WorldNode> &nodes);
    // Role "assistant" marks the model's turns; every other role is the author's. The scene's
    // text, when there is any, goes in after the story bible, as the server's chat has it.
    [[nodiscard]] static QString buildChatPrompt(const std::vector<protocol::AiChatMessage> &messages, const QString &bibleBlock,
                                                 const std::optional<QString> &characterName,
                                                 const std::optional<QString> &characterProfile, const QString &sceneText = {});
    [[nodiscard]] static QString buildEditorPrompt(const QString &excerpt, const QStringList &focusAreas,
                                                   const QString &genreContext, const QString &extraContext);
    // The text from the first "{" to the last "}", undecoded; throws AiReplyFormatError without one.
    [[nodiscard]] static QString extractJsonObject(const QString &reply);

    // "historicalEvent" -> "Historical Event".
    [[nodiscard]] static QString typeLabel(const QString &enumName);
    // White space collapsed and trimmed; past 400 characters, the first 400 and "…".
    [[nodiscard]] static QString truncate(const QString &text);
};

} // namespace brevadine::app
