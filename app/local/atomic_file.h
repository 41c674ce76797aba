// app/local/atomic_file.h: whole-file writes that a crash cannot leave half done: the text goes
// to a temporary file beside the target, is flushed to disk, and is renamed over the target.
// A reader sees the old file or the new one, never a mix.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <stdexcept>

namespace brevadine::app {

class FileWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file that is there but cannot be read: not the same as no file, which reads as nothing.
class FileReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Temporary files carry this ending; listings of a folder skip them, and opening removes strays.
inline constexpr QStringView kTemporaryFileSuffix = u".partial";

// Throws FileWriteError when any step fails; the target is then unchanged. beforeRename runs
// between the flushed temporary file and the rename (tests stop the process there).
void writeFileAtomically(const QString &path, const QByteArray &bytes,
                         const std::function<void()> &beforeRename = {});
// The same with the whole of source, read from its start in pieces (a file made elsewhere,
// however large); a source that cannot be read to its end fails as a failed write does.
void writeFileAtomically(const QString &path, QIODevice &source, const std::function<void()> &beforeRename = {});

// As writeFileAtomically, but renamed into place before anything is synced: once it returns, a
// killed process has lost nothing, though a power cut may still. For a file rewritten every few
// moments whose worth is being there soon (a scene's recovery copy): a sync under a loaded disk
// takes hundreds of milliseconds. syncFile() makes it durable afterwards.
void replaceFileUnsynced(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeRename = {});
// Syncs the file at path, and its folder, to the disk; nothing when the file has gone meanwhile.
// Best effort: the bytes are in place already, a failed sync leaves them to the system's own.
void syncFile(const QString &path);

// The folder a file's name is in, as the rename's sync needs it: "." for a bare name, "/" for a
// file at the root.
[[nodiscard]] QString folderOfFile(const QString &path);

} // namespace brevadine::app
