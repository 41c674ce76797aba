// server/storage/paced_writes.cpp: a file system over SQLite's own that hands every call to it,
// and after each kPacedWriteBytes written to a database file waits until they are on the disk.
#include "server/storage/paced_writes.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace brevadine::server {

namespace {

constexpr char kPacedName[] = "brevadine-paced";

// SQLite gives each open file szOsFile bytes: this first, the file of the system under it after.
struct PacedFile
{
    sqlite3_file base;
    int pacingDescriptor;        // the database file's own, to send its written pages; -1 for others
    sqlite3_int64 unsentBytes;   // written since they were last sent
};
constexpr int kInnerOffset = int((sizeof(PacedFile) + 7) & ~std::size_t(7));

sqlite3_vfs *under(sqlite3_vfs *vfs) { return static_cast<sqlite3_vfs *>(vfs->pAppData); }
PacedFile *paced(sqlite3_file *file) { return reinterpret_cast<PacedFile *>(file); }
sqlite3_file *inner(sqlite3_file *file) { return reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(file) + kInnerOffset); }
const sqlite3_io_methods &its(sqlite3_file *file) { return *inner(file)->pMethods; }

int pacedClose(sqlite3_file *file)
{
    const int rc = its(file).xClose(inner(file));
    if (paced(file)->pacingDescriptor >= 0)
        ::close(paced(file)->pacingDescriptor);
    return rc;
}

int pacedWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    const int rc = its(file).xWrite(inner(file), data, amount, offset);
    PacedFile *const self = paced(file);
    if (rc != SQLITE_OK || self->pacingDescriptor < 0)
        return rc;
    self->unsentBytes += amount;
    if (self->unsentBytes >= kPacedWriteBytes) {
        // The whole file's dirty pages are only what this connection wrote since the last time.
        // A failure here changes nothing: the closing sync still writes them and says if it can't.
        (void)::sync_file_range(self->pacingDescriptor, 0, 0,
                                SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
        self->unsentBytes = 0;
    }
    return rc;
}

int pacedSync(sqlite3_file *file, int flags)
{
    paced(file)->unsentBytes = 0;
    return its(file).xSync(inner(file), flags);
}

int pacedRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) { return its(f).xRead(inner(f), data, amount, offset); }
int pacedTruncate(sqlite3_file *f, sqlite3_int64 size) { return its(f).xTruncate(inner(f), size); }
int pacedFileSize(sqlite3_file *f, sqlite3_int64 *size) { return its(f).xFileSize(inner(f), size); }
int pacedLock(sqlite3_file *f, int level) { return its(f).xLock(inner(f), level); }
int pacedUnlock(sqlite3_file *f, int level) { return its(f).xUnlock(inner(f), level); }
int pacedCheckReservedLock(sqlite3_file *f, int *out) { return its(f).xCheckReservedLock(inner(f), out); }
int pacedFileControl(sqlite3_file *f, int op, void *arg) { return its(f).xFileControl(inner(f), op, arg); }
int pacedSectorSize(sqlite3_file *f) { return its(f).xSectorSize(inner(f)); }
int pacedDeviceCharacteristics(sqlite3_file *f) { return its(f).xDeviceCharacteristics(inner(f)); }
int pacedShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return its(f).xShmMap(inner(f), region, size, extend, out);
}
int pacedShmLock(sqlite3_file *f, int offset, int count, int flags) { return its(f).xShmLock(inner(f), offset, count, flags); }
void pacedShmBarrier(sqlite3_file *f) { its(f).xShmBarrier(inner(f)); }
int pacedShmUnmap(sqlite3_file *f, int deleteFlag) { return its(f).xShmUnmap(inner(f), deleteFlag); }
int pacedFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) { return its(f).xFetch(inner(f), offset, amount, out); }
int pacedUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) { return its(f).xUnfetch(inner(f), offset, page); }

const sqlite3_io_methods kPacedMethods = {
    3, pacedClose, pacedRead, pacedWrite, pacedTruncate, pacedSync, pacedFileSize, pacedLock, pacedUnlock,
    pacedCheckReservedLock, pacedFileControl, pacedSectorSize, pacedDeviceCharacteristics, pacedShmMap, pacedShmLock,
    pacedShmBarrier, pacedShmUnmap, pacedFetch, pacedUnfetch};

int pacedOpen(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    PacedFile *const self = paced(file);
    self->pacingDescriptor = -1;
    self->unsentBytes = 0;
    const int rc = under(vfs)->xOpen(under(vfs), name, inner(file), flags, outFlags);
    // SQLite closes a file whose methods are set even when its opening failed.
    self->base.pMethods = inner(file)->pMethods ? &kPacedMethods : nullptr;
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && name)
        self->pacingDescriptor = ::open(name, O_RDONLY | O_CLOEXEC);
    return rc;
}

int pacedDelete(sqlite3_vfs *v, const char *name, int syncDir) { return under(v)->xDelete(under(v), name, syncDir); }
int pacedAccess(sqlite3_vfs *v, const char *name, int flags, int *out) { return under(v)->xAccess(under(v), name, flags, out); }
int pacedFullPathname(sqlite3_vfs *v, const char *name, int size, char *out) { return under(v)->xFullPathname(under(v), name, size, out); }
void *pacedDlOpen(sqlite3_vfs *v, const char *name) { return under(v)->xDlOpen(under(v), name); }
void pacedDlError(sqlite3_vfs *v, int size, char *out) { under(v)->xDlError(under(v), size, out); }
void (*pacedDlSym(sqlite3_vfs *v, void *library, const char *symbol))(void) { return under(v)->xDlSym(under(v), library, symbol); }
void pacedDlClose(sqlite3_vfs *v, void *library) { under(v)->xDlClose(under(v), library); }
int pacedRandomness(sqlite3_vfs *v, int size, char *out) { return under(v)->xRandomness(under(v), size, out); }
int pacedSleep(sqlite3_vfs *v, int microseconds) { return under(v)->xSleep(under(v), microseconds); }
int pacedCurrentTime(sqlite3_vfs *v, double *out) { return under(v)->xCurrentTime(under(v), out); }
int pacedGetLastError(sqlite3_vfs *v, int size, char *out) { return under(v)->xGetLastError(under(v), size, out); }
int pacedCurrentTimeInt64(sqlite3_vfs *v, sqlite3_int64 *out) { return under(v)->xCurrentTimeInt64(under(v), out); }

// SQLite keeps its file systems in one list for the process: this one goes in once, over the
// default, and never changes after. False when it could not.
bool registerPacedFileSystem()
{
    sqlite3_vfs *const base = sqlite3_vfs_find(nullptr);
    if (!base || base->iVersion < 2)
        return false;
    static sqlite3_vfs system = {};
    system.iVersion = 2;
    system.szOsFile = kInnerOffset + base->szOsFile;
    system.mxPathname = base->mxPathname;
    system.zName = kPacedName;
    system.pAppData = base;
    system.xOpen = pacedOpen;
    system.xDelete = pacedDelete;
    system.xAccess = pacedAccess;
    system.xFullPathname = pacedFullPathname;
    system.xDlOpen = pacedDlOpen;
    system.xDlError = pacedDlError;
    system.xDlSym = pacedDlSym;
    system.xDlClose = pacedDlClose;
    system.xRandomness = pacedRandomness;
    system.xSleep = pacedSleep;
    system.xCurrentTime = pacedCurrentTime;
    system.xGetLastError = pacedGetLastError;
    system.xCurrentTimeInt64 = pacedCurrentTimeInt64;
    return sqlite3_vfs_register(&system, 0) == SQLITE_OK;
}

} // namespace

QString pacedDatabaseUri(const QString &path)
{
    static const bool registered = registerPacedFileSystem();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!registered)
        return absolute;   // written at SQLite's own pace: slower beside a fold, never wrong
    return QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded) + QStringLiteral("?vfs=") + QLatin1String(kPacedName);
}

} // namespace brevadine::server
