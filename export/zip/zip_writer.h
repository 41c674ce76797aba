// export/zip/zip_writer.h: ZIP archives encoded in memory, entries in the order given.
// Equal entries give equal bytes: the time is written into the headers as given, with no
// time-zone conversion, and nothing of the machine (owner, mode, clock) goes in.
#pragma once

#include <QByteArray>
#include <QString>

#include <span>

namespace brevadine::exporter {

// deflateQuickly: the fastest level, for content compressed already (PNG, JPEG), where the
// library's default effort gains next to nothing and takes most of the time.
enum class ZipCompression { deflate, deflateQuickly, store };

// The local date and time fields of a ZIP header, 1980 to 2107, two-second steps.
struct ZipTime
{
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// 1980-01-01 00:00:00, the earliest time a ZIP header can hold: the time of reproducible archives.
inline constexpr ZipTime kEarliestZipTime{};

struct ZipEntry
{
    QString name;   // a relative path with "/" between folders, written as UTF-8
    QByteArray content;
    ZipCompression compression = ZipCompression::deflate;
    ZipTime modified = kEarliestZipTime;
};

// Whether an entry name stays inside the folder the archive is unpacked into: not empty, no
// absolute path or drive, no backslash, no "." or ".." segment, no empty segment and no
// control character. A trailing "/" (a folder entry) is allowed.
[[nodiscard]] bool isSafeEntryName(const QString &name);

// ArgumentError "Unsafe archive entry name." (with the name) before anything is written;
// StateError when the ZIP library fails.
[[nodiscard]] QByteArray encodeZip(std::span<const ZipEntry> entries);

} // namespace brevadine::exporter
