// app/writing_panels/manuscript_search.h: what the search panel finds in a scene's plain text.
// Plain substring search, left to right, each hit going on from the end of the last, so matches
// never overlap. Ignoring case, the text is lower-cased a code point at a time and every hit is
// mapped back to offsets of the text as it is: lower-casing may change lengths ("İ" becomes two
// code units), and a highlight must still cover the matched letters. Offsets are UTF-16 code units.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace brevadine::app {

struct TextMatch
{
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const TextMatch &, const TextMatch &) = default;
};

// An empty query finds nothing; the query is neither trimmed nor normalised.
[[nodiscard]] QList<TextMatch> findTextMatches(const QString &text, const QString &query, bool caseSensitive);

// A match in its context: up to 45 characters either side, "…" where the context is cut, line
// breaks shown as spaces and carriage returns dropped.
struct MatchSnippet
{
    QString before;
    QString match;
    QString after;
};
[[nodiscard]] MatchSnippet matchSnippet(const QString &text, const TextMatch &match);

// "Chapter · Scene"; a scene without a title is "Scene " and its number.
[[nodiscard]] QString matchLabel(const QString &chapterTitle, const QString &sceneTitle, qint64 sceneNumber);

// The text of stored scene content: the string inserts of its Delta, in order. Embeds add nothing;
// content that is absent, empty, not JSON or not a list reads as empty.
[[nodiscard]] QString storedContentPlainText(const std::optional<QString> &content);

} // namespace brevadine::app
