// app/writing_panels/manuscript_search.cpp
#include "app/writing_panels/manuscript_search.h"

#include "common/json_text.h"

#include <algorithm>

namespace brevadine::app {

namespace {

// Finds a query in a scene's plain text and prepares each hit for display. storedContentPlainText
// turns stored content into the text to search, findTextMatches gives ranges in that text, and
// matchSnippet cuts the context around one range. The ranges hold offsets into the very string
// searched, so a snippet must be cut from that same string. The functions share no state.
constexpr qsizetype kSnippetContext = 45;

// The text lower-cased code point by code point, and for every unit of it the range of the code
// point it came from.
struct FoldedText
{
    QString text;
    QList<qsizetype> from;   // original start of the code point behind each unit
    QList<qsizetype> to;     // and its end
};

// Keeps the text and both lists at equal length, one entry per unit. For "aİ" the folded text has
// three units, from is 0, 1, 1 and to is 1, 2, 2.
FoldedText foldCase(const QString &text)
{
    FoldedText folded;
    folded.text.reserve(text.size());
    folded.from.reserve(text.size());
    folded.to.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // A surrogate pair is lowered as one code point, since its halves have no case alone. An
        // unpaired surrogate counts as one unit, so the loop still moves on.
        const qsizetype width = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
        const QString lowered = text.mid(at, width).toLower();
        for (qsizetype unit = 0; unit < lowered.size(); ++unit) {
            folded.from.append(at);
            folded.to.append(at + width);
        }
        folded.text += lowered;
        at += width;
    }
    return folded;
}

// Changes lengths, so it is applied to pieces already cut by offset. "\r\n" becomes a single
// space.
QString flattened(QString part)
{
    part.replace(u'\n', u' ');
    part.remove(u'\r');
    return part;
}

} // namespace

QList<TextMatch> findTextMatches(const QString &text, const QString &query, bool caseSensitive)
{
    QList<TextMatch> matches;
    // An empty string is found at any position and would advance the search by nothing, so the
    // loops below would not end.
    if (query.isEmpty())
        return matches;
    if (caseSensitive) {
        for (qsizetype hit = text.indexOf(query); hit >= 0; hit = text.indexOf(query, hit + query.size()))
            matches.append(TextMatch{hit, hit + query.size()});
        return matches;
    }
    const FoldedText haystack = foldCase(text);
    const QString needle = foldCase(query).text;
    for (qsizetype hit = haystack.text.indexOf(needle); hit >= 0; hit = haystack.text.indexOf(needle, hit + needle.size())) {
        // A hit inside a code point's folded form covers the whole code point.
        const TextMatch match{haystack.from.at(hit), haystack.to.at(hit + needle.size() - 1)};
        if (!matches.isEmpty() && match.start < matches.last().end)
            continue;   // the rest of a code point already matched
        matches.append(match);
    }
    return matches;
}

MatchSnippet matchSnippet(const QString &text, const TextMatch &match)
{
    // The limits keep the context inside the text: a match at 10 to 15 in 200 units gives 0 and
    // 60, so only the part after it gets an ellipsis.
    const qsizetype from = std::clamp<qsizetype>(match.start - kSnippetContext, 0, text.size());
    const qsizetype to = std::clamp<qsizetype>(match.end + kSnippetContext, 0, text.size());
    const QString ellipsis = QStringLiteral("\u2026");
    return MatchSnippet{.before = flattened((from > 0 ? ellipsis : QString()) + text.mid(from, match.start - from)),
                        .match = flattened(text.mid(match.start, match.end - match.start)),
                        .after = flattened(text.mid(match.end, to - match.end) + (to < text.size() ? ellipsis : QString()))};
}

QString matchLabel(const QString &chapterTitle, const QString &sceneTitle, qint64 sceneNumber)
{
    const QString scene = sceneTitle.isEmpty() ? QStringLiteral("Scene %1").arg(sceneNumber) : sceneTitle;
    return chapterTitle + QStringLiteral(" \u00B7 ") + scene;
}

QString storedContentPlainText(const std::optional<QString> &content)
{
    if (!content || content->isEmpty())
        return {};
    common::Json operations;
    // Text that does not parse makes parseJson throw; it is caught here so that one bad scene
    // reads as empty.
    try {
        operations = common::parseJson(content->toUtf8());
    } catch (const std::exception &) {
        return {};
    }
    if (!operations.is_array())
        return {};
    QString text;
    for (const common::Json &operation : operations) {
        if (!operation.is_object())
            continue;
        // An embed's insert is an object rather than a string, so it fails the check and adds no
        // text.
        const auto insert = operation.find("insert");
        if (insert != operation.end() && insert->is_string())
            text += QString::fromStdString(insert->get<std::string>());
    }
    return text;
}

} // namespace brevadine::app
