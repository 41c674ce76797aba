// import/zip/zip_reader.h: the entries of a ZIP archive held in memory, read with limits so that
// a small archive cannot unpack into an unbounded amount of memory.
#pragma once

#include <QByteArray>
#include <QString>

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

// Every entry in archive order, files decompressed. ImportError "Invalid ZIP archive." for bytes
// that are no archive or a damaged one, "ZIP archive too large." past a limit. Names are kept as
// written: callers only compare them, nothing is unpacked onto the disk.
[[nodiscard]] std::vector<ZipReadEntry> readZip(const QByteArray &bytes, const ZipLimits &limits = {});

} // namespace brevadine::importer
