// protocol/client/redaction.h: keeps tokens out of error texts and logs. Answers and frames
// may echo what was sent (the open command carries the authorisation header), and error texts
// end up on screen and in bug reports.
#pragma once

#include <QString>
#include <QStringList>

namespace brevadine::protocol {

// Replaces the given secrets, "Bearer <token>" and the values of JSON keys that hold
// credentials ("auth", "token", "refreshToken", "password", ...) with "[redacted]".
[[nodiscard]] QString redactSecrets(QString text, const QStringList &secrets = {});

} // namespace brevadine::protocol
