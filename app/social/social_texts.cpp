// app/social/social_texts.cpp
#include "app/social/social_texts.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace brevadine::app {

// Text helpers for the community pages: each takes values and returns a new one, and the only
// state kept between calls is two compiled regular expressions. Missing or unusable input gets an
// answer rather than an error: an empty string, "?", an empty list or no address. Lengths are
// counted in UTF-16 units, as QString counts them, so the initials and the body cut take extra
// steps at character borders.
QString timeAgo(const std::optional<QDateTime> &time, const QDateTime &now)
{
    if (!time || !time->isValid())
        return {};
    const qint64 seconds = time->secsTo(now);
    if (seconds < 60)
        return QObject::tr("just now");   // the future too: a clock ahead of ours
    if (seconds < 3600)
        return QObject::tr("%1m ago").arg(seconds / 60);
    if (seconds < 86400)
        return QObject::tr("%1h ago").arg(seconds / 3600);
    // Whole division drops the remainder, and a month counts 30 days: 13 days read "1w ago", 29
    // days "4w ago", 364 days "12mo ago".
    const qint64 days = seconds / 86400;
    if (days < 7)
        return QObject::tr("%1d ago").arg(days);
    if (days < 30)
        return QObject::tr("%1w ago").arg(days / 7);
    if (days < 365)
        return QObject::tr("%1mo ago").arg(days / 30);
    return QObject::tr("%1y ago").arg(days / 365);
}

namespace {

const QRegularExpression &whiteSpaceRuns()
{
    static const QRegularExpression runs(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return runs;
}

QString firstGrapheme(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    // The finder answers -1 when it has no boundary to give; the first code unit then stands in.
    return end > 0 ? word.left(end) : word.left(1);
}

} // namespace

QString avatarInitials(const std::optional<QString> &name)
{
    if (!name)
        return QStringLiteral("?");
    // A name of nothing but spaces leaves no words, so words[0] below is read only after the
    // check.
    const QStringList words = name->trimmed().split(whiteSpaceRuns(), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString initials = firstGrapheme(words[0]);
    if (words.size() > 1)
        initials += firstGrapheme(words[1]);
    return initials.toUpper();
}

PostTags splitPostTags(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"), QRegularExpression::UseUnicodePropertiesOption);
    PostTags result;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return result;
    // The trim takes off spaces but not commas, so ",a," still yields empty pieces at both ends,
    // which the loop drops.
    for (QString piece : trimmed.split(separators)) {
        piece = piece.remove(u'#').toLower().trimmed();
        if (piece.isEmpty())
            continue;
        // A tag that is too long stays in the list; only the flag reports it, so the caller must
        // look at withinLimits.
        if (piece.size() > kMaxTagLength)
            result.withinLimits = false;
        result.tags << piece;
    }
    if (result.tags.size() > kMaxPostTags)
        result.withinLimits = false;
    return result;
}

QStringList uniqueGenres(const std::optional<protocol::RecordList<protocol::PublishedWork>> &works)
{
    QStringList genres;
    if (!works)
        return genres;
    for (const protocol::PublishedWork &work : *works) {
        if (!work.genre || genres.contains(*work.genre))
            continue;
        genres << *work.genre;
        if (genres.size() == 3)
            break;
    }
    return genres;
}

QString cutBody(const QString &body, qsizetype limit)
{
    if (body.size() <= limit)
        return body;
    qsizetype cut = limit;
    // With limit 300 and a high surrogate at index 299, the cut moves to 299 and the pair is left
    // out whole.
    if (cut > 0 && body[cut - 1].isHighSurrogate())
        --cut;
    return body.left(cut) + QStringLiteral("…");
}

std::optional<QUrl> openableWebAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString blogPostDate(const QDateTime &time)
{
    // The change to UTC comes before the date is taken: 23:30 at two hours behind UTC belongs to
    // the next day.
    const QDate day = time.toUTC().date();
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString blogSiteHost(const std::optional<QString> &webUrl)
{
    if (!webUrl)
        return {};
    const QUrl url(webUrl->trimmed(), QUrl::TolerantMode);
    if (url.host().isEmpty())
        return {};
    // port() is -1 when the address names none.
    return url.port() > 0 ? url.host() + u':' + QString::number(url.port()) : url.host();
}

} // namespace brevadine::app
