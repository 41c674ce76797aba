// server/auth/server_key.cpp
#include "server/auth/server_key.h"

#include "server/auth/secret_token.h"
#include "server/local_server.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace brevadine::server {

// Reads the server's secret key from the data folder, or draws and stores a new one when no file
// is there. A key is returned only if it has the full length and its file exists; everything else
// ends in a ServerStartError.
QByteArray loadServerKey(const QString &dataDir)
{
    const QString path = QDir(dataDir).filePath(QStringLiteral("server.key"));
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw ServerStartError(QStringLiteral("Cannot read the key file %1").arg(path));
        const QByteArray key = QByteArray::fromBase64(existing.readAll().trimmed());
        if (key.size() != kServerKeyBytes)
            throw ServerStartError(QStringLiteral("The key file %1 is damaged; move it away to make a new one").arg(path));
        return key;
    }
    const QByteArray key = randomBytes(kServerKeyBytes);
    QSaveFile file(path);   // a crash leaves no half key behind
    // The permissions are narrowed before the key is written, and the file takes its final name
    // only in commit().
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(key.toBase64() + '\n') < 0 || !file.commit())
        throw ServerStartError(QStringLiteral("Cannot write the key file %1").arg(path));
    return key;
}

} // namespace brevadine::server
