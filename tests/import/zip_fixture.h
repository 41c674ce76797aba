// tests/import/zip_fixture.h: small stored (uncompressed) archives for the parsers, entries in
// the order given. Written by hand rather than with libzip, which refuses two entries of one name.
#pragma once

#include <QByteArray>
#include <QString>

#include <zlib.h>

#include <utility>
#include <vector>

namespace testing_zip_fixture {

using Entries = std::vector<std::pair<QString, QByteArray>>;

// Writes the lowest byte first, the order ZIP uses for its numbers. Bits above the given width are
// dropped: 0x0800 in 2 bytes goes out as 00 08.
inline void putLe(QByteArray &out, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// One pass fills two buffers: each entry's header, name and content go to out, its directory
// record to directory. The directory can only follow the last entry, so it is appended after the
// loop.
inline QByteArray makeZip(const Entries &entries)
{
    QByteArray out;
    QByteArray directory;
    for (const auto &[name, content] : entries) {
        const QByteArray utf8 = name.toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size())));
        // Taken before the header is written, so it points at the header's first byte: 0 for the
        // first entry, and 30 + 1 + 4 = 35 after an entry "a" holding "text".
        const quint32 offset = quint32(out.size());
        putLe(out, 0x04034b50, 4);
        putLe(out, 20, 2);
        putLe(out, 0x0800, 2);   // names in UTF-8
        putLe(out, 0, 2);        // stored
        putLe(out, 0, 4);        // time and date
        putLe(out, crc, 4);
        // Compressed and plain size are equal because the content is stored as it is.
        putLe(out, quint32(content.size()), 4);
        putLe(out, quint32(content.size()), 4);
        putLe(out, quint32(utf8.size()), 2);
        putLe(out, 0, 2);
        out += utf8;
        out += content;
        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);
        putLe(directory, 20, 2);
        putLe(directory, 0x0800, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 4);
        putLe(directory, crc, 4);
        putLe(directory, quint32(content.size()), 4);
        putLe(directory, quint32(content.size()), 4);
        putLe(directory, quint32(utf8.size()), 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 2);
        putLe(directory, 0, 4);
        putLe(directory, offset, 4);
        directory += utf8;
    }
    // Noted before the directory is appended: the end record must tell where the directory starts.
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    putLe(out, 0x06054b50, 4);
    putLe(out, 0, 2);
    putLe(out, 0, 2);
    putLe(out, quint32(entries.size()), 2);
    putLe(out, quint32(entries.size()), 2);
    putLe(out, quint32(directory.size()), 4);
    putLe(out, directoryOffset, 4);
    putLe(out, 0, 2);
    return out;
}

} // namespace testing_zip_fixture
