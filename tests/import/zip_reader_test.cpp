// tests/import/zip_reader_test.cpp
#include "import/errors.h"
#include "import/zip/zip_reader.h"

#include "tests/import/zip_fixture.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::importer {
namespace {

using testing_zip_fixture::makeZip;

// An empty result means that work threw nothing. An exception of another type is not caught here
// and fails the test.
QString messageOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ImportError &error) {
        return error.message();
    }
    return {};
}

TEST(ZipArchive, UnpacksOnlyWhatIsAskedForWithinItsBounds)
{
    const QByteArray bytes = makeZip({{"a.xml", "old"}, {"big.bin", QByteArray(4000, 'x')}, {"a.xml", "new"}, {"dir/", {}}});
    ZipLimits limits;
    limits.maxTotalBytes = 3000;   // less than the big entry, which is never read here
    ZipArchive archive(bytes, limits);
    ASSERT_EQ(archive.entries().size(), 4u);
    EXPECT_FALSE(archive.entries()[3].isFile);
    EXPECT_EQ(archive.read(QStringLiteral("a.xml"), 10), QByteArray("new"));   // the later of two
    EXPECT_FALSE(archive.read(QStringLiteral("missing"), 10));
    // The entry has 3 bytes: the limit of 10 above lets it through, the limit of 2 refuses it.
    EXPECT_EQ(messageOf([&] { (void)archive.read(QStringLiteral("a.xml"), 2); }), QString::fromLatin1(kZipTooLargeMessage));
    // This call itself would allow 1 MiB, so it is the archive's total of 3000 that refuses the
    // 4000 bytes.
    EXPECT_EQ(messageOf([&] { (void)archive.read(QStringLiteral("big.bin"), 1 << 20); }), QString::fromLatin1(kZipTooLargeMessage));
}

TEST(ZipArchive, TellsNoArchiveFromADamagedOne)
{
    EXPECT_EQ(messageOf([] { ZipArchive archive(QByteArray("just text")); }), QString::fromLatin1(kNotZipMessage));
    QByteArray cut = makeZip({{"a", "text"}});
    // The end record is 22 bytes long, so its first 12 stay, and the entry before it is whole.
    // That is enough to look like a ZIP file, hence "damaged" and not "not a ZIP".
    cut.chop(10);
    EXPECT_EQ(messageOf([&] { ZipArchive archive(cut); }), QString::fromLatin1(kDamagedZipMessage));
    EXPECT_EQ(messageOf([] {
                  ZipLimits limits;
                  // Two entries against a limit of one: the constructor itself throws, before
                  // anything is read.
                  limits.maxEntries = 1;
                  ZipArchive archive(makeZip({{"a", "1"}, {"b", "2"}}), limits);
              }),
              QString::fromLatin1(kZipTooLargeMessage));
}

} // namespace
} // namespace brevadine::importer
