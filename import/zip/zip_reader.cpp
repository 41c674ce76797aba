// import/zip/zip_reader.cpp
#include "import/zip/zip_reader.h"

#include "import/errors.h"

#include <zip.h>

#include <memory>

namespace brevadine::importer {

namespace {

struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

[[noreturn]] void invalid()
{
    throw ImportError(QStringLiteral("Invalid ZIP archive."));
}

[[noreturn]] void tooLarge()
{
    throw ImportError(QStringLiteral("ZIP archive too large."));
}

} // namespace

std::vector<ZipReadEntry> readZip(const QByteArray &bytes, const ZipLimits &limits)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        invalid();
    }
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        invalid();
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        invalid();
    if (count > limits.maxEntries)
        tooLarge();

    std::vector<ZipReadEntry> entries;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            invalid();
        ZipReadEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.isFile = !entry.name.endsWith(QLatin1Char('/'));
        if (entry.isFile && (stat.valid & ZIP_STAT_SIZE) && stat.size > 0) {
            const qint64 size = qint64(stat.size);
            const qint64 packed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : size;
            if (size < 0 || size > limits.maxTotalBytes - total)
                tooLarge();
            if (size > (qint64(1) << 20) && size / std::max<qint64>(packed, 1) > limits.maxRatio)
                tooLarge();
            total += size;
            std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
            if (!file)
                invalid();
            entry.content = QByteArray(qsizetype(size), Qt::Uninitialized);
            // libzip checks the CRC and the stored size at the end of the entry.
            if (zip_fread(file.get(), entry.content.data(), zip_uint64_t(size)) != zip_int64_t(size))
                invalid();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace brevadine::importer
