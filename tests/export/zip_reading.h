// tests/export/zip_reading.h: reads an archive back with libzip, as an unpacking reader would.
#pragma once

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <gtest/gtest.h>

#include <vector>

namespace brevadine::exporter::testing_zip {

// Opens the archive from memory, takes every entry in archive order and returns its name, unpacked
// bytes and compression method. An archive that cannot be opened gives a test failure and an empty
// list, so callers should check the size before they index.
struct ReadEntry
{
    QString name;
    QByteArray content;
    zip_uint16_t method = 0;
};

inline std::vector<ReadEntry> readZip(const QByteArray &bytes)
{
    std::vector<ReadEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    // The extra consistency checks make libzip refuse an archive whose headers disagree, which a
    // plain open may accept.
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        ADD_FAILURE() << "not a readable ZIP: " << zip_error_strerror(&error);
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and frees it when discarded.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        ReadEntry entry{QString::fromUtf8(stat.name), QByteArray(qsizetype(stat.size), Qt::Uninitialized), stat.comp_method};
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        EXPECT_EQ(zip_fread(file, entry.content.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(file);
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    zip_error_fini(&error);
    return entries;
}

} // namespace brevadine::exporter::testing_zip
