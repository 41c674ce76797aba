// export/zip/zip_writer.cpp
#include "export/zip/zip_writer.h"

#include "export/errors.h"

#include <zip.h>

#include <memory>

namespace brevadine::exporter {
namespace {

// Builds a ZIP archive in memory through libzip and returns its bytes. encodeZip refuses unsafe
// names first, then opens an archive over a growable buffer source, adds the entries in order and
// closes it, which is when the library compresses and writes. Only after that close does readAll
// copy the finished bytes out, so the source must outlive the archive. Library failures leave
// through fail as a StateError.
struct SourceDeleter { void operator()(zip_source_t *source) const { zip_source_free(source); } };
using SourcePtr = std::unique_ptr<zip_source_t, SourceDeleter>;

// Holds the error of calls made before there is an archive to ask; text() copies the message out.
struct ErrorText
{
    zip_error_t error;
    ErrorText() { zip_error_init(&error); }
    ~ErrorText() { zip_error_fini(&error); }
    [[nodiscard]] QString text() { return QString::fromUtf8(zip_error_strerror(&error)); }
};

// Archives are held by raw pointer, so zip_discard has to come before this call.
[[noreturn]] void fail(const QString &reason)
{
    throw StateError(QStringLiteral("Unable to write the ZIP archive: ") + reason);
}

// Hour in the top five bits, minute in six, half-seconds in five: 13:45:31 gives 26624 + 1440 + 15
// = 28079, which reads back as 13:45:30.
zip_uint16_t dosTime(const ZipTime &time)
{
    return zip_uint16_t((time.hour << 11) | (time.minute << 5) | (time.second / 2));
}

// Years count from 1980 in seven bits: 2024-03-15 gives 44 * 512 + 3 * 32 + 15 = 22639.
zip_uint16_t dosDate(const ZipTime &time)
{
    return zip_uint16_t(((time.year - 1980) << 9) | (time.month << 5) | time.day);
}

QByteArray readAll(zip_source_t *source)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
        fail(QString::fromUtf8(zip_error_strerror(zip_source_error(source))));
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    if (zip_source_open(source) < 0)
        fail(QString::fromUtf8(zip_error_strerror(zip_source_error(source))));
    const zip_int64_t read = zip_source_read(source, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(source);
    // A failed read gives -1 and ends here too, so the uninitialised buffer is never returned part
    // filled.
    if (read != zip_int64_t(bytes.size()))
        fail(QStringLiteral("short read"));
    return bytes;
}

} // namespace

bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\'))
        return false;
    if (name.size() >= 2 && name[1] == u':')   // "C:..." unpacks onto a drive on Windows
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20)   // a NUL ends the name early for C readers
            return false;
    }
    QStringView rest(name);
    // Only one slash goes: "a/" passes as "a", while "a//" leaves an empty segment and is refused.
    if (rest.endsWith(u'/'))
        rest.chop(1);
    for (const QStringView segment : rest.split(u'/')) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return false;
    }
    return true;
}

QByteArray encodeZip(std::span<const ZipEntry> entries)
{
    for (const ZipEntry &entry : entries) {
        if (!isSafeEntryName(entry.name))
            throw ArgumentError(QStringLiteral("Unsafe archive entry name."), QStringLiteral("name"), entry.name);
    }

    ErrorText error;
    SourcePtr output(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!output)
        fail(error.text());
    zip_t *archive = zip_open_from_source(output.get(), ZIP_TRUNCATE, &error.error);
    if (!archive)
        fail(error.text());
    zip_source_keep(output.get());   // the archive frees its source on close; we read it after

    for (const ZipEntry &entry : entries) {
        // The entry's bytes are read at zip_close, while `entries` still holds them.
        zip_source_t *data = zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        const QByteArray name = entry.name.toUtf8();
        // Without an overwrite flag a repeated name fails here. On success the archive owns data;
        // on failure it is still ours to free.
        const zip_int64_t index = data ? zip_file_add(archive, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            // Copied first, since the message belongs to the archive that zip_discard frees.
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            fail(reason);
        }
        const zip_int32_t method = entry.compression == ZipCompression::store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        const zip_uint32_t level = entry.compression == ZipCompression::deflateQuickly ? 1 : 0;   // 0: the library's default
        // The DOS fields directly: zip_file_set_mtime would go through the local time zone.
        if (zip_set_file_compression(archive, zip_uint64_t(index), method, level) < 0
            || zip_file_set_dostime(archive, zip_uint64_t(index), dosTime(entry.modified), dosDate(entry.modified), 0) < 0) {
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            fail(reason);
        }
    }
    // A successful close frees the archive; a failed one leaves it to be discarded.
    if (zip_close(archive) < 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        fail(reason);
    }
    return readAll(output.get());
}

} // namespace brevadine::exporter
