// server/auth/server_key.h: the server's own secret, kept in "server.key" in its data folder and
// readable by its owner only. Verification codes are stored keyed with it, so a copy of the
// database alone is not enough to try every code offline.
#pragma once

#include <QByteArray>
#include <QString>

namespace brevadine::server {

inline constexpr int kServerKeyBytes = 32;

// The key of this data folder, made on first start. ServerStartError when the file cannot be
// written, or is there but unreadable or of the wrong length (a key is never silently replaced:
// that would void every pending code).
[[nodiscard]] QByteArray loadServerKey(const QString &dataDir);

} // namespace brevadine::server
