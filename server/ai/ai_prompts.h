// server/ai/ai_prompts.h: the prompts the server sends to a model provider for each AI method,
// built from the call's arguments and the records the caller may read, and the reading back of
// the answers that are not plain text.
#pragma once

#include "protocol/records.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brevadine::server {

// The most characters of a book's text one analysis sends; the prompt says so.
inline constexpr qsizetype kAnalysisBudget = 60'000;

// The world entries the scene names, as canon the model keeps to; empty without any.
[[nodiscard]] QString storyBibleOf(const std::vector<protocol::WorldNode> &nodes);
// The scene's own notes and synopsis; empty without any.
[[nodiscard]] QString sceneNotesOf(const protocol::Scene &scene);
// A character's profile for the chat's persona: name, notes and filled fields.
[[nodiscard]] QString personaOf(const protocol::WorldNode &node);

[[nodiscard]] QString generatePrompt(const QString &mode, const QString &selectedText, const QString &sceneText,
                                     const QString &tone, const QString &storyNotes);
// `sceneText`: the saved text of the scene the chat is about, its end when long; empty without one.
[[nodiscard]] QString chatPrompt(const std::vector<protocol::AiChatMessage> &history, const QString &storyNotes,
                                 const QString &sceneText, const std::optional<protocol::WorldNode> &persona);
[[nodiscard]] QString editorPrompt(const QString &text, const QStringList &focusAreas, const QString &genreContext);

// A book's text as the analysis reads it: chapter headings and scene texts, within the budget.
struct BookText
{
    QString title;
    QString genre;
    QString text;
    bool cut = false;   // the book is longer than the budget
};
[[nodiscard]] QString analysisPrompt(const BookText &book);

[[nodiscard]] QString namePrompt(const QString &nameType, const QString &genre, const QString &setting,
                                 const QString &gender, qint64 count);
// The names of a reply that holds a JSON array of texts; std::nullopt when it holds none.
[[nodiscard]] std::optional<QStringList> namesIn(const QString &reply);

struct CoverRequest
{
    QString genre, mood, artStyle, colorPalette, mainSubject, imageSize;
    std::optional<QString> bookTitle, penName;
    bool backCover = false;
};
[[nodiscard]] QString coverPrompt(const CoverRequest &request);
// The provider's size for "Portrait", "Square" or "Landscape"; none for anything else.
[[nodiscard]] std::optional<QString> coverImageSize(const QString &imageSize);

} // namespace brevadine::server
