// import/zip/zip_reader.cpp
#include "import/zip/zip_reader.h"

#include "import/errors.h"

#include <zip.h>

namespace brevadine::importer {

namespace {

// Lets a unique_ptr close the open entry on every way out of readAt, the throwing ones included.
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

[[noreturn]] void fail(const char *message)
{
    throw ImportError(QString::fromLatin1(message));
}

} // namespace

// Owns the libzip archive. Discarding closes it without writing anything, and releases the source
// it was opened from. It also runs when the constructor throws after the opening, since m_handle
// is complete by then.
struct ZipArchive::Handle
{
    zip_t *archive = nullptr;
    ~Handle()
    {
        if (archive)
            zip_discard(archive);
    }
};

ZipArchive::ZipArchive(const QByteArray &data, const ZipLimits &limits)
    : m_bytes(data), m_handle(std::make_unique<Handle>()), m_limits(limits)
{
    // The source reads from the member, not from the caller's array, so the bytes live as long as
    // the archive. m_bytes is declared before m_handle and is therefore destroyed after it.
    const QByteArray &bytes = m_bytes;
    if (!bytes.startsWith("PK"))   // every archive, an empty one too, starts with a record mark
        fail(kNotZipMessage);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, which belongs to m_bytes.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        fail(kDamagedZipMessage);
    }
    m_handle->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!m_handle->archive) {
        // A successful open hands the source to the archive; after a failed one it is still ours.
        // It must be freed on this path only, or it would be freed twice.
        zip_source_free(source);
        // It starts like an archive: one cut short or broken inside is damaged.
        fail(kDamagedZipMessage);
    }
    const zip_int64_t count = zip_get_num_entries(m_handle->archive, 0);
    if (count < 0)
        fail(kDamagedZipMessage);
    // Checked before the reserve below, so that the count an archive states cannot ask for
    // unbounded memory.
    if (count > m_limits.maxEntries)
        fail(kZipTooLargeMessage);
    m_entries.reserve(std::size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_handle->archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            fail(kDamagedZipMessage);
        ZipEntryInfo entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.isFile = !entry.name.endsWith(QLatin1Char('/'));
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : 0;
        // Inserting an existing name replaces its index, which is how the later of two files wins.
        // Folders are left out, so read never finds them.
        if (entry.isFile)
            m_lastIndex.insert(entry.name, i);
        // Every entry is added, folders too, so a position in m_entries is also the libzip index
        // that readAt needs.
        m_entries.push_back(std::move(entry));
    }
}

ZipArchive::~ZipArchive() = default;

std::optional<QByteArray> ZipArchive::read(const QString &name, qint64 maxBytes)
{
    const auto found = m_lastIndex.constFind(name);
    if (found == m_lastIndex.constEnd())
        return std::nullopt;
    return readAt(*found, maxBytes);
}

QByteArray ZipArchive::readAt(qint64 index, qint64 maxBytes)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_handle->archive, zip_uint64_t(index), 0, &stat) != 0)
        fail(kDamagedZipMessage);
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size == 0)
        return {};
    const qint64 size = qint64(stat.size);
    const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : size;
    // A stated size too large for qint64 turns negative in the cast and is refused here. Comparing
    // with what is left, rather than adding first, avoids overflow: with 900 of 1024 MiB used, an
    // entry may have 124 MiB at most.
    if (size < 0 || size > maxBytes || size > m_limits.maxTotalBytes - m_unpacked)
        fail(kZipTooLargeMessage);
    // Whole-number division: 2 MiB from 10 KiB gives 204, which is past the default of 200. A
    // packed size of 0 counts as 1, so nothing is divided by zero.
    if (size > (qint64(1) << 20) && size / std::max<qint64>(packed, 1) > m_limits.maxRatio)
        fail(kZipTooLargeMessage);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_handle->archive, zip_uint64_t(index), 0));
    if (!file)
        fail(kDamagedZipMessage);
    // Left unfilled because it is returned only after the read below has filled all of it.
    QByteArray content(qsizetype(size), Qt::Uninitialized);
    // libzip checks the CRC and the stored size at the end of the entry.
    if (zip_fread(file.get(), content.data(), zip_uint64_t(size)) != zip_int64_t(size))
        fail(kDamagedZipMessage);
    // Counted only after a full read, so a failed one uses up nothing. Reading the same entry
    // twice counts twice.
    m_unpacked += size;
    return content;
}

std::vector<ZipReadEntry> readZip(const QByteArray &bytes, const ZipLimits &limits)
{
    ZipArchive archive(bytes, limits);
    std::vector<ZipReadEntry> entries;
    for (qint64 i = 0; i < qint64(archive.entries().size()); ++i) {
        const ZipEntryInfo &info = archive.entries()[std::size_t(i)];
        // The bound for one entry is the whole total, so here the running sum in readAt is what
        // limits the files.
        entries.push_back({info.name, info.isFile, info.isFile ? archive.readAt(i, limits.maxTotalBytes) : QByteArray()});
    }
    return entries;
}

} // namespace brevadine::importer
