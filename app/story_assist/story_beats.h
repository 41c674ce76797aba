// app/story_assist/story_beats.h: a pasted comic script or picture-book manuscript cut into beats,
// each remembering the page and panel marker above it, and the pasted source with its digest.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace brevadine::app {

struct SourceSpan
{
    std::optional<qint64> page;    // the latest "[PAGE n]" above the beat
    std::optional<qint64> panel;   // the latest "[PANEL n]" since that page marker

    // {"page", "panel"}, each only when present; none when neither is.
    [[nodiscard]] std::optional<QString> toJson() const;
    friend bool operator==(const SourceSpan &, const SourceSpan &) = default;
};
size_t qHash(const SourceSpan &span, size_t seed = 0);

struct StoryBeatInput
{
    QString kind;                    // "narration", "dialogue" or "illustration_note"
    std::optional<QString> speaker;  // dialogue only
    QString body;
    SourceSpan span;
    friend bool operator==(const StoryBeatInput &, const StoryBeatInput &) = default;
};
size_t qHash(const StoryBeatInput &beat, size_t seed = 0);

struct StorySourceModel
{
    std::optional<QString> title;
    QString kind;   // "comic" or "picture-book"
    QString text;   // exactly as pasted
    QString contentDigest;

    // SHA-256 of the UTF-8 text as 64 lower-case hex digits; nothing is normalised first, so a
    // re-run sees every change, line endings included.
    static QString computeContentDigest(const QString &text);
    friend bool operator==(const StorySourceModel &, const StorySourceModel &) = default;
};
size_t qHash(const StorySourceModel &source, size_t seed = 0);

// White space, for trimming lines and for the gaps of markers and speaker names, is what
// QChar::isSpace calls white space (Unicode spaces and line separators included), so that a
// line trims exactly as QString::trimmed trims it. Letters, digits and the underscore of speaker
// names and marker numbers are ASCII only.
class StoryBeatParser
{
public:
    // One beat per line that is not blank and not a page or panel marker, in line order. Throws
    // protocol::FormatError for a marker number too large for 64 bits; nothing else fails.
    static QList<StoryBeatInput> parseFreeformText(const QString &text);
};

} // namespace brevadine::app
