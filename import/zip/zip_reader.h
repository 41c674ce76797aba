// import/zip/zip_reader.h: a ZIP archive held in memory, read with limits so that a small archive
// cannot unpack into an unbounded amount of memory: only the entries a parser asks for are
// unpacked, each within its own bound and all of them within the archive's.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace brevadine::importer {

struct ZipLimits
{
    qint64 maxEntries = 20000;
    qint64 maxTotalBytes = qint64(1) << 30;   // unpacked, over all entries read
    qint64 maxRatio = 200;                     // unpacked to packed, for entries past 1 MiB
};

struct ZipReadEntry
{
    QString name;      // as stored, "/" between folders
    bool isFile = true;
    QByteArray content;
};

struct ZipEntryInfo
{
    QString name;
    bool isFile = true;
    qint64 size = 0;   // unpacked, as the archive states it
};

// ImportError messages, one per reason, so that the author is told which it is.
inline constexpr const char *kNotZipMessage = "The file is not a ZIP archive.";
inline constexpr const char *kDamagedZipMessage = "The ZIP archive is damaged.";
inline constexpr const char *kZipTooLargeMessage = "The ZIP archive is too large to unpack.";

class ZipArchive
{
public:
    // ImportError kNotZipMessage for bytes that are no archive, kDamagedZipMessage for a damaged
    // one, kZipTooLargeMessage past maxEntries. The bytes are shared, not copied.
    explicit ZipArchive(const QByteArray &bytes, const ZipLimits &limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Every entry in archive order. Names are kept as written: callers only compare them,
    // nothing is unpacked onto the disk.
    [[nodiscard]] const std::vector<ZipEntryInfo> &entries() const { return m_entries; }

    // The file entry of exactly this name, the later of two; none when there is none.
    // kZipTooLargeMessage past maxBytes or the archive's limits, kDamagedZipMessage when it does
    // not unpack.
    [[nodiscard]] std::optional<QByteArray> read(const QString &name, qint64 maxBytes);
    // The entry at this position of entries(), with the same bounds.
    [[nodiscard]] QByteArray readAt(qint64 index, qint64 maxBytes);

private:

    struct Handle;
    QByteArray m_bytes;   // held for the reader, which reads them in place
    std::unique_ptr<Handle> m_handle;
    ZipLimits m_limits;
    std::vector<ZipEntryInfo> m_entries;
    QHash<QString, qint64> m_lastIndex;   // name to the index of its last file entry
    qint64 m_unpacked = 0;
};

// Every entry in archive order, files unpacked: for callers that need them all.
[[nodiscard]] std::vector<ZipReadEntry> readZip(const QByteArray &bytes, const ZipLimits &limits = {});

} // namespace brevadine::importer
