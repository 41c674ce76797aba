// protocol/client/redaction.cpp
#include "protocol/client/redaction.h"

#include <QRegularExpression>

namespace brevadine::protocol {

QString redactSecrets(QString text, const QStringList &secrets)
{
    static const QString kRedacted = QStringLiteral("[redacted]");
    for (const QString &secret : secrets) {
        // A very short "secret" would blank out ordinary words.
        if (secret.size() >= 6)
            text.replace(secret, kRedacted);
    }
    static const QRegularExpression bearer(QStringLiteral(R"((Bearer\s+)[^\s"',;}\]\\]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    text.replace(bearer, QStringLiteral("\\1") + kRedacted);
    // Inside a frame the open command's arguments are JSON text within JSON, so quotes may be escaped.
    static const QRegularExpression credentialKey(
        QStringLiteral(R"(((?:\\?")(?:auth|authorization|token|refreshToken|password|newPassword|apiKey)(?:\\?")\s*:\s*(?:\\?"))(?:[^"\\]|\\[^"])*)"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(credentialKey, QStringLiteral("\\1") + kRedacted);
    return text;
}

} // namespace brevadine::protocol
