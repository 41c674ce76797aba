// app/settings/redirect_request.h: the one request the cloud-storage sign-in waits for on the
// loopback port, read by a small parser of our own: the request line and headers, at most 8 KiB
// in all, of which only the query of the target counts. What the redirect carries is then
// judged against the state that was sent, before the browser is told anything.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace brevadine::app {

class RedirectRequestReader
{
public:
    static constexpr qsizetype kMaxHeadBytes = 8 * 1024;

    enum class Reading {
        Incomplete,   // the head has not ended yet
        Complete,     // parameters() holds the query
        Malformed,    // no request line, a head too long, or one name given twice with other values
    };

    // More bytes of the connection; once Complete or Malformed, later bytes change nothing.
    Reading feed(const QByteArray &bytes);
    [[nodiscard]] Reading reading() const { return m_reading; }
    // Names to values, percent-decoded ("+" is a blank); a name repeated with the same value once.
    [[nodiscard]] const QMap<QString, QString> &parameters() const { return m_parameters; }
    // Whether the request is the provider's answer at all: it names a code, a state or an error.
    // Anything else (a favicon, a probe) leaves the sign-in waiting.
    [[nodiscard]] bool isAnswer() const;

private:
    void parse(const QByteArray &head);

    QByteArray m_buffer;
    Reading m_reading = Reading::Incomplete;
    QMap<QString, QString> m_parameters;
};

// The code when the redirect carries one for the state that was sent; otherwise the message of
// the failure, in this order: the provider's error, another state, no code.
struct RedirectVerdict
{
    std::optional<QString> code;
    QString failure;
};
[[nodiscard]] RedirectVerdict judgeRedirect(const QMap<QString, QString> &parameters, const QString &expectedState);

// The page the browser shows: "You're connected" only for a verdict with a code, else what failed.
[[nodiscard]] QByteArray redirectPage(const RedirectVerdict &verdict);

} // namespace brevadine::app
