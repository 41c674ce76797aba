// app/story_assist/story_beats.cpp
#include "app/story_assist/story_beats.h"

#include "common/json_text.h"
#include "protocol/errors.h"

#include <QCryptographicHash>
#include <QHashFunctions>
#include <QStringView>

#include <limits>

namespace brevadine::app {
namespace {

// Cuts pasted text into beats line by line and supplies the JSON, hash and digest helpers for the
// beat types. The parser trims a line, tries it as a page marker, then a panel marker, then a
// note, then dialogue, and what fits none of these becomes narration. Markers yield no beat; they
// change the running span that is copied into the beats after them. The helpers work on views into
// the text, and text is copied only when a beat is built.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The characters a speaker's name may hold: letters, digits, underscore, white space, + - . '
bool isSpeakerChar(QChar c)
{
    const char16_t u = c.unicode();
    return isWordChar(c) || c.isSpace() || u == u'+' || u == u'-' || u == u'.' || u == u'\'';
}

bool startsWithAsciiCaseless(QStringView text, QLatin1StringView word)
{
    return text.size() >= word.size() && text.first(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The number of "[<word><spaces><digits>]" when the whole line is that marker.
std::optional<qint64> markerNumber(QStringView line, QLatin1StringView word)
{
    // The 4 stands for two brackets, one space and one digit, the least a marker needs: "[PAGE 1]"
    // has 4 + 4 = 8 characters. It also keeps the slicing below within bounds.
    if (line.size() < word.size() + 4 || line.front() != u'[' || line.back() != u']')
        return std::nullopt;
    QStringView rest = line.sliced(1, line.size() - 2);
    if (!startsWithAsciiCaseless(rest, word))
        return std::nullopt;
    rest = rest.sliced(word.size());
    qsizetype gap = 0;
    while (gap < rest.size() && rest[gap].isSpace())
        ++gap;
    if (gap == 0 || gap == rest.size())
        return std::nullopt;
    const QStringView digits = rest.sliced(gap);
    for (QChar c : digits)
        if (!isDigit(c))
            return std::nullopt;
    qint64 value = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (QChar c : digits) {
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, since signed overflow is undefined. With 922337203685477580
        // read so far, a final 7 just fits the 64-bit maximum and a final 8 throws.
        if (value > (kMax - digit) / 10)
            throw protocol::FormatError(QStringLiteral("Invalid number: ") + digits.toString());
        value = value * 10 + digit;
    }
    return value;
}

QString trimmed(QStringView text) { return text.trimmed().toString(); }

std::optional<StoryBeatInput> noteBeat(QStringView line, const SourceSpan &span)
{
    qsizetype marker = 0;
    if (line.startsWith(u"//"))
        marker = 2;
    else if (line.startsWith(u'#'))
        marker = 1;
    if (marker == 0 || line.size() == marker)
        return std::nullopt;   // the marker alone is narration
    return StoryBeatInput{QStringLiteral("illustration_note"), std::nullopt, trimmed(line.sliced(marker)), span};
}

// Splits at the first colon, so "MIA: Wait: stop" gives the speaker "MIA" and the body "Wait:
// stop". A line that starts or ends with its first colon, or has another character before it, such
// as the bracket in "(Mia): hi", is left to narration.
std::optional<StoryBeatInput> dialogueBeat(QStringView line, const SourceSpan &span)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon <= 0 || colon == line.size() - 1)
        return std::nullopt;
    const QStringView speaker = line.first(colon);
    for (QChar c : speaker)
        if (!isSpeakerChar(c))
            return std::nullopt;
    return StoryBeatInput{QStringLiteral("dialogue"), trimmed(speaker), trimmed(line.sliced(colon + 1)), span};
}

} // namespace

std::optional<QString> SourceSpan::toJson() const
{
    // Tests presence, not value: a beat under "[PAGE 0]" still writes its page.
    if (!page && !panel)
        return std::nullopt;
    common::Json map = common::Json::object();
    if (page)
        map["page"] = *page;
    if (panel)
        map["panel"] = *panel;
    return QString::fromStdString(common::writeJson(map));
}

size_t qHash(const SourceSpan &span, size_t seed)
{
    // The has_value flags go into the hash so that an absent number and a real -1 do not hash from
    // the same inputs. Every field that equality compares takes part here; a field added to the
    // struct needs adding here only if equal values are to stay well spread.
    return qHashMulti(seed, span.page.value_or(-1), span.page.has_value(), span.panel.value_or(-1), span.panel.has_value());
}

size_t qHash(const StoryBeatInput &beat, size_t seed)
{
    return qHashMulti(seed, beat.kind, beat.speaker.value_or(QString()), beat.speaker.has_value(), beat.body, qHash(beat.span));
}

QString StorySourceModel::computeContentDigest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

size_t qHash(const StorySourceModel &source, size_t seed)
{
    return qHashMulti(seed, source.title.value_or(QString()), source.title.has_value(), source.kind, source.text, source.contentDigest);
}

QList<StoryBeatInput> StoryBeatParser::parseFreeformText(const QString &text)
{
    QList<StoryBeatInput> beats;
    SourceSpan current;
    for (QStringView raw : QStringView(text).tokenize(u'\n')) {
        const QStringView line = raw.trimmed();   // also the carriage return of a CRLF line
        if (line.isEmpty())
            continue;
        if (const std::optional<qint64> page = markerNumber(line, QLatin1StringView("PAGE"))) {
            // A new page drops the panel: after "[PANEL 3]" and then "[PAGE 4]", a beat has page 4
            // and no panel until the next panel marker.
            current = SourceSpan{page, std::nullopt};
            continue;
        }
        if (const std::optional<qint64> panel = markerNumber(line, QLatin1StringView("PANEL"))) {
            // Only the panel changes, so a panel marker before the first page marker gives a span
            // with a panel and no page.
            current.panel = panel;
            continue;
        }
        if (std::optional<StoryBeatInput> note = noteBeat(line, current))
            beats.append(std::move(*note));
        else if (std::optional<StoryBeatInput> dialogue = dialogueBeat(line, current))
            beats.append(std::move(*dialogue));
        else
            beats.append(StoryBeatInput{QStringLiteral("narration"), std::nullopt, line.toString(), current});
    }
    return beats;
}

} // namespace brevadine::app
