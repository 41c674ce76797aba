// protocol/scene_stamp.h: the stamp a scene save names as the one its text was based on. A scene
// that never held text has no stamp yet; a save based on that names the empty text, and a server
// refuses it once the scene has text, as it refuses any save based on an older stamp. Empty, not
// a word: a server or a queued entry from before knows no such mark and reads it as no check.
#pragma once

#include <QString>

namespace brevadine::protocol {

[[nodiscard]] inline QString noTextYetStamp() { return QStringLiteral(""); }
[[nodiscard]] inline bool isNoTextYetStamp(const QString &stamp) { return stamp.isEmpty(); }

} // namespace brevadine::protocol
