// server/storage/paced_writes.h: the database file written to the disk a few megabytes at a time.
// A fold of the write-ahead log copies every page a big commit wrote (an imported book: tens of
// megabytes) into the database file and syncs it once at its end. The disk then had all of it
// queued, and another author's commit, whose sync of the log is behind it, waited 40 to 60 ms.
// Through this the fold's writes go to the disk as they are made and each few megabytes are on it
// before the next: a commit beside waits behind a few milliseconds of them at most.
#pragma once

#include <QString>

namespace brevadine::server {

// How much one fold may have written and not yet on the disk.
inline constexpr qint64 kPacedWriteBytes = 2 * 1024 * 1024;

// The name to open `path` by, as a URI (Qt's SQLite driver with QSQLITE_OPEN_URI), so that the
// connection writes its database file at that pace. The rest (the log, locks, the shared index)
// is SQLite's own file system, the one every other connection to the file uses.
[[nodiscard]] QString pacedDatabaseUri(const QString &path);

} // namespace brevadine::server
