// protocol/client/notice_text.cpp
#include "protocol/client/notice_text.h"

#include "protocol/client/call_errors.h"

namespace brevadine::protocol {
namespace {

// A body the author can read as it stands: words, not a page of markup or a record.
bool isPlainReason(const QString &body)
{
    // The limit counts UTF-16 units of text the caller has already trimmed, so leading blanks
    // can't hide a bracket from the first-character tests below.
    constexpr qsizetype kLongest = 300;
    return !body.isEmpty() && body.size() <= kLongest && !body.startsWith(u'<') && !body.startsWith(u'{') && !body.startsWith(u'[');
}

QString refusalText(const ServerCallException &refusal)
{
    const int status = refusal.statusCode();
    // An internal error's body is the server's business, never the author's.
    if (const QString reason = refusal.body().trimmed(); status < 500 && isPlainReason(reason))
        return reason;
    // Reached when the status is 500 or above, or the body is empty, too long or looks like markup
    // or JSON. A 404 with "<html>..." gives the 404 sentence; a 503 with "db down" gives the 504
    // one, its body unseen.
    switch (status) {
    case 400: return QStringLiteral("The server refused the request.");
    case 401: return QStringLiteral("Your session has ended. Sign in again.");
    case 403: return QStringLiteral("You don't have permission to do that.");
    case 404: return QStringLiteral("It no longer exists on the server.");
    case 409: return QStringLiteral("It was changed elsewhere. Reload it and try again.");
    case 413: return QStringLiteral("It is too large for the server.");
    case 429: return QStringLiteral("Too many requests. Wait a moment and try again.");
    case 500: return QStringLiteral("The server ran into a problem. Try again later.");
    case 502:
    case 503:
    case 504: return QStringLiteral("The server is not available right now. Try again later.");
    default: return QStringLiteral("The server refused the request (status %1).").arg(status);
    }
}

} // namespace

QString noticeText(const std::exception_ptr &error)
{
    // Rethrowing is how the type held by an exception_ptr is found. A null error throws nothing
    // and falls through to errorText, as does every type not caught by name.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ServerCallException &failure) {
        // Tested before refusalText, which would otherwise show the socket's error text as if it
        // were the server's reason.
        if (failure.statusCode() == ServerCallException::kSocketFailure)
            return kUnreachableText;
        return refusalText(failure);
    } catch (const CallTimeoutError &) {
        return kUnreachableText;
    } catch (...) {
    }
    return errorText(error);
}

} // namespace brevadine::protocol
