// app/social/social_texts.h: the texts the community pages compute: ages, initials, the tags of a
// new post, the genres of an author, cut bodies, which stored addresses may be opened, and the
// dates and addresses of the author's blog.
#pragma once

#include "protocol/records.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace brevadine::app {

// "just now", "5m ago", "3h ago", "2d ago", "1w ago", "4mo ago", "2y ago"; empty without a time.
[[nodiscard]] QString timeAgo(const std::optional<QDateTime> &time, const QDateTime &now);

// The first characters of the first two words, upper-cased; "?" for no name. A character is
// what the reader sees as one: an emoji or a letter with its marks is never split.
[[nodiscard]] QString avatarInitials(const std::optional<QString> &name);

// Posts carry at most this many tags of at most this many characters; the server holds to it too.
inline constexpr qsizetype kMaxPostTags = 10;
inline constexpr qsizetype kMaxTagLength = 32;

struct PostTags
{
    QStringList tags;
    bool withinLimits = true;
};
// The tags text split at runs of commas and white space (any Unicode space), each piece without
// "#", lower-cased and trimmed; empty pieces dropped, order and repeats kept.
[[nodiscard]] PostTags splitPostTags(const QString &text);

// The distinct genres of the works in order, exact comparison, at most three.
[[nodiscard]] QStringList uniqueGenres(const std::optional<protocol::RecordList<protocol::PublishedWork>> &works);

// The body whole up to `limit` characters, else its first `limit` and "…"; a pair of surrogates
// at the cut is kept whole.
[[nodiscard]] QString cutBody(const QString &body, qsizetype limit = 300);

// A stored web site, purchase or blog address that may be opened in the browser: http or https
// with a host. Anything else ("javascript:", "file:", no scheme) is shown as text only.
[[nodiscard]] std::optional<QUrl> openableWebAddress(const QString &text);

// A blog post's publication day as the server gave it (UTC): year, then zero-padded month and
// day, joined by hyphens ("2026-03-07").
[[nodiscard]] QString blogPostDate(const QDateTime &time);

// The web site's host as the public blog address shows it: the host, and the port when one is
// given; empty without a usable address. Without a web site of its own, the server's address
// serves (the local server is both).
[[nodiscard]] QString blogSiteHost(const std::optional<QString> &webUrl);

} // namespace brevadine::app
