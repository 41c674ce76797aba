// app/settings/redirect_request.cpp
#include "app/settings/redirect_request.h"

#include <QUrl>

namespace brevadine::app {

namespace {

// Turns the raw bytes of one HTTP request into query parameters, a verdict and the page for the
// browser. feed() collects bytes until the blank line that ends the head, then parse() runs once
// and settles the reading as Complete or Malformed. The parameters of a Complete reading go to
// judgeRedirect(), whose verdict redirectPage() turns into HTML. In decoding, "+" becomes a blank
// before the percent codes are resolved, so "a+b%2Bc" gives "a b+c".
QString decoded(QByteArray part)
{
    part.replace('+', ' ');
    return QUrl::fromPercentEncoding(part);
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

RedirectRequestReader::Reading RedirectRequestReader::feed(const QByteArray &bytes)
{
    if (m_reading != Reading::Incomplete)
        return m_reading;
    // An Incomplete reader holds at most 8192 bytes, so there is room for at least 4 more: a head
    // of exactly 8192 bytes still fits with its "\r\n\r\n".
    m_buffer += bytes.left(kMaxHeadBytes + 4 - m_buffer.size());   // never more than the head may take
    qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        end = m_buffer.indexOf("\n\n");
    if (end < 0 || end > kMaxHeadBytes) {
        if (m_buffer.size() > kMaxHeadBytes)
            m_reading = Reading::Malformed;
        return m_reading;
    }
    parse(m_buffer.left(end));
    m_buffer.clear();
    return m_reading;
}

void RedirectRequestReader::parse(const QByteArray &head)
{
    qsizetype lineEnd = head.indexOf('\n');
    // Trimming removes the "\r" left before the line break, which would otherwise stay on the HTTP
    // version.
    const QByteArray line = (lineEnd < 0 ? head : head.left(lineEnd)).trimmed();
    const QList<QByteArray> words = line.split(' ');
    if (words.size() != 3 || words[0].isEmpty() || !words[2].startsWith("HTTP/") || words[1].isEmpty()) {
        m_reading = Reading::Malformed;
        return;
    }
    // The fragment goes first, so that "/?code=a#x" gives the code "a" and not "a#x".
    QByteArray target = words[1];
    if (const qsizetype fragment = target.indexOf('#'); fragment >= 0)
        target.truncate(fragment);
    const qsizetype question = target.indexOf('?');
    if (question >= 0) {
        for (const QByteArray &pair : target.mid(question + 1).split('&')) {
            if (pair.isEmpty())
                continue;
            // Only the first "=" divides, so "a=b=c" is the name "a" with the value "b=c".
            const qsizetype equals = pair.indexOf('=');
            const QString name = decoded(equals < 0 ? pair : pair.left(equals));
            const QString value = equals < 0 ? QString() : decoded(pair.mid(equals + 1));
            // Compared after decoding: "code=a+b&code=a%20b" repeats one value and is accepted.
            if (const auto known = m_parameters.constFind(name); known != m_parameters.constEnd() && *known != value) {
                m_reading = Reading::Malformed;   // which of two codes or states would be the real one?
                m_parameters.clear();
                return;
            }
            m_parameters.insert(name, value);
        }
    }
    m_reading = Reading::Complete;
}

bool RedirectRequestReader::isAnswer() const
{
    return m_reading == Reading::Complete
           && (m_parameters.contains(QStringLiteral("code")) || m_parameters.contains(QStringLiteral("state"))
               || m_parameters.contains(QStringLiteral("error")));
}

RedirectVerdict judgeRedirect(const QMap<QString, QString> &parameters, const QString &expectedState)
{
    if (const auto error = parameters.constFind(QStringLiteral("error")); error != parameters.constEnd())
        return {std::nullopt, QStringLiteral("Authorization was denied (%1).").arg(*error)};
    // A missing state reads as empty and would equal an empty expected one, so an empty
    // expectation is refused as well.
    if (parameters.value(QStringLiteral("state")) != expectedState || expectedState.isEmpty())
        return {std::nullopt, QStringLiteral("Security check failed (state mismatch).")};
    const QString code = parameters.value(QStringLiteral("code"));
    if (code.isEmpty())
        return {std::nullopt, QStringLiteral("No authorization code was returned.")};
    return {code, QString()};
}

QByteArray redirectPage(const RedirectVerdict &verdict)
{
    const QString heading = verdict.code ? QStringLiteral("You're connected 🎉") : QStringLiteral("Sign-in did not finish");
    const QString line = verdict.code ? QStringLiteral("You can close this tab and return to Brevadine.")
                                      : htmlEscaped(verdict.failure) + QStringLiteral(" Return to Brevadine and try again.");
    // The failure can quote text from the request's URL, hence the escaping above. Both texts go
    // into one arg() call, which does not look for place markers inside the inserted text.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Brevadine</title></head>"
                          "<body style=\"margin:0;height:100vh;display:flex;align-items:center;justify-content:center;"
                          "background:#F7F5F0;font-family:sans-serif;color:#1F2233\"><div style=\"text-align:center\">"
                          "<h1>%1</h1><p>%2</p></div></body></html>")
        .arg(heading, line)
        .toUtf8();
}

} // namespace brevadine::app
