// server/dispatch/call_failure.h: how a call fails on the wire: a status and a body. The client
// turns 400, 401, 403, 404 and 500 into its own exception kinds and shows a 400's body after
// "Bad request: "; a body that is a server exception's envelope is delivered as that record.
#pragma once

#include "protocol/registry.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <exception>

namespace brevadine::server {

class CallFailure : public std::exception
{
public:
    CallFailure(int status, QByteArray body) : m_status(status), m_body(std::move(body)) {}

    static CallFailure badRequest(const QString &reason) { return {400, reason.toUtf8()}; }
    static CallFailure unauthorized() { return {401, {}}; }
    static CallFailure forbidden() { return {403, {}}; }
    static CallFailure notFound() { return {404, {}}; }
    static CallFailure methodNotAllowed() { return {405, {}}; }
    static CallFailure tooLarge(const QString &reason) { return {413, reason.toUtf8()}; }
    static CallFailure internal() { return {500, {}}; }
    // The server has no room for the call now; nothing of it was done.
    static CallFailure busy(const QString &reason) { return {503, reason.toUtf8()}; }
    // A record the client's registry knows as a server exception, as its envelope.
    template<typename T>
    static CallFailure exception(const T &record, int status = 400)
    {
        return {status, envelopeText(protocol::Protocol::standard().wrapInEnvelope(record))};
    }

    // The call's writes are committed despite the failure: a wrong verification code still
    // counts against the code's attempts.
    [[nodiscard]] CallFailure keepingWrites() const
    {
        CallFailure copy = *this;
        copy.m_keepWrites = true;
        return copy;
    }
    [[nodiscard]] bool keepsWrites() const { return m_keepWrites; }

    // The answer waits this long before it is sent: a failed sign-in, so that guessing is slow.
    [[nodiscard]] CallFailure answeredAfter(std::chrono::milliseconds delay) const
    {
        CallFailure copy = *this;
        copy.m_delay = delay;
        return copy;
    }
    [[nodiscard]] std::chrono::milliseconds delay() const { return m_delay; }

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QByteArray &body() const { return m_body; }
    [[nodiscard]] const char *what() const noexcept override { return "call failed"; }

private:
    static QByteArray envelopeText(const protocol::Json &envelope);

    int m_status;
    QByteArray m_body;
    bool m_keepWrites = false;
    std::chrono::milliseconds m_delay{0};
};

} // namespace brevadine::server
