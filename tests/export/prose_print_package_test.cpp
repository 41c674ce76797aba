// tests/export/prose_print_package_test.cpp: the print package and the ZIP writer beneath it.
#include "export/errors.h"
#include "export/print/prose_print_package.h"
#include "export/zip/zip_writer.h"

#include "tests/export/zip_reading.h"
#include "tests/support/case_row_printer.h"
#include "tests/support/qt_printers.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>

namespace brevadine::exporter {
namespace {

using testing_support::PrintTo;
using testing_zip::readZip;

ProsePrintPackageInput package(QString title = QStringLiteral("Winter Road"))
{
    return {QByteArray("%PDF-1.7 cover"), QByteArray("%PDF-1.7 interior\n%%EOF"),
            QStringLiteral(R"({"ok":true,"note":"Schrift gepr\u00fcft"})"), std::move(title)};
}

// Sets TZ for the lifetime of the guard; the C library reads it again at tzset().
class TimeZone
{
public:
    // Both members are read before TZ is overwritten in the body. m_had is needed because qgetenv
    // gives an empty array both for an unset variable and for one set to nothing.
    explicit TimeZone(const char *zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        // A TZ that was unset is removed again rather than left empty. The environment belongs to
        // the whole process, so a zone left behind would reach the tests that run later.
        m_had ? qputenv("TZ", m_old) : qunsetenv("TZ");
        tzset();
    }
private:
    bool m_had;
    QByteArray m_old;
};

TEST(ProsePrintPackage, ThreeEntriesInOrderWithTheirBytesUnchanged)
{
    // The colon may not stand in a file name, and the é must come through the archive's name
    // encoding. Colon and blank together become one blank, giving "Café Nights" as the stem of
    // both PDF names; preflight.json keeps its fixed name.
    const ProsePrintPackageInput input = package(QStringLiteral("Café: Nights"));
    const std::vector<testing_zip::ReadEntry> entries = readZip(ProsePrintPackageGenerator::generate(input));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Café Nights-interior.pdf"));
    EXPECT_EQ(entries[0].content, input.interiorPdf);
    EXPECT_EQ(entries[1].name, QStringLiteral("Café Nights-cover.pdf"));
    EXPECT_EQ(entries[1].content, input.coverPdf);
    EXPECT_EQ(entries[2].name, QStringLiteral("preflight.json"));
    EXPECT_EQ(entries[2].content, input.preflightJson.toUtf8());
    for (const testing_zip::ReadEntry &entry : entries)
        EXPECT_EQ(entry.method, ZIP_CM_DEFLATE) << entry.name.toStdString();
}

// Each guard lives in its own block, so the first zone is undone before the second is set.
TEST(ProsePrintPackage, SameBytesUnderAnyTimeZone)
{
    QByteArray utc;
    {
        const TimeZone zone("UTC0");
        utc = ProsePrintPackageGenerator::generate(package());
    }
    QByteArray kiritimati;
    {
        // POSIX zone strings count hours west of Greenwich as positive, so -14 means UTC+14. The
        // angle brackets allow a sign in the zone's name.
        const TimeZone zone("<+14>-14");   // fourteen hours ahead: a local 1980 date would move a day
        kiritimati = ProsePrintPackageGenerator::generate(package());
    }
    EXPECT_EQ(utc, kiritimati);
    // By now both guards are gone, so this third package is made under the zone the test was
    // started with.
    EXPECT_EQ(utc, ProsePrintPackageGenerator::generate(package()));
}

TEST(ProsePrintPackage, ZipinfoShowsTheFixedTimeOnEveryEntry)
{
    const QString zipinfo = QStandardPaths::findExecutable(QStringLiteral("zipinfo"));
    // A missing tool fails the test instead of skipping it, so the check can't drop out unnoticed.
    ASSERT_FALSE(zipinfo.isEmpty()) << "zipinfo (Debian package unzip) is installed by scripts/setup";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.zip"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ProsePrintPackageGenerator::generate(package()));
    // Closing flushes the buffered bytes, which zipinfo, a separate process, could otherwise miss.
    file.close();

    QProcess process;
    // With -T, zipinfo prints times in the sortable form yyyymmdd.hhmmss, so midnight on 1 January
    // 1980 reads 19800101.000000.
    process.start(zipinfo, {QStringLiteral("-T"), path});
    // This is false when the process could not start as well as when it runs beyond ten seconds.
    ASSERT_TRUE(process.waitForFinished(10000));
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QStringList entryLines;
    for (const QString &line : lines) {
        // An entry's line ends with its name, while the heading ends with package.zip and the last
        // line with totals. The filter therefore leaves just the entries.
        if (line.endsWith(QStringLiteral(".pdf")) || line.endsWith(QStringLiteral(".json")))
            entryLines << line;
    }
    ASSERT_EQ(entryLines.size(), 3) << lines.join(u'\n').toStdString();
    for (const QString &line : entryLines)
        EXPECT_TRUE(line.contains(QStringLiteral(" 19800101.000000 "))) << line.toStdString();
}

// The lower bound of the signature check: five bytes pass here, and the four bytes "%PDF" are
// refused in the cases below.
TEST(ProsePrintPackage, AcceptsTheFiveByteSignatureAlone)
{
    ProsePrintPackageInput input = package();
    input.interiorPdf = QByteArray("%PDF-");
    input.coverPdf = QByteArray("%PDF-");
    EXPECT_EQ(readZip(ProsePrintPackageGenerator::generate(input)).size(), 3u);
}

// argument names the input expected to be blamed, and length is the byte count of that input, not
// of the other one.
struct InvalidPdfCase { const char *name; QByteArray interior; QByteArray cover; const char *argument; qint64 length; };
class InvalidPdf : public ::testing::TestWithParam<InvalidPdfCase> {};

TEST_P(InvalidPdf, IsAnArgumentErrorNamingTheArgumentAndLength)
{
    ProsePrintPackageInput input = package();
    input.interiorPdf = GetParam().interior;
    input.coverPdf = GetParam().cover;
    try {
        (void)ProsePrintPackageGenerator::generate(input);
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        FAIL() << "accepted";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid PDF."));
        EXPECT_EQ(error.name(), QString::fromLatin1(GetParam().argument));
        EXPECT_EQ(error.invalidValue(), QVariant(GetParam().length));
    }
}

// Where both inputs are bad, the interior is reported, here with length 0. In the cover case, the
// blank after \x04 ends the hex escape, and the eight bytes are P, K, two control bytes, a blank
// and "zip".
INSTANTIATE_TEST_SUITE_P(Signatures, InvalidPdf, ::testing::Values(
    InvalidPdfCase{"four_byte_interior", QByteArray("%PDF"), QByteArray("%PDF-1.4"), "interiorPdf", 4},
    InvalidPdfCase{"interior_checked_first", QByteArray(), QByteArray("nope"), "interiorPdf", 0},
    InvalidPdfCase{"cover_not_a_pdf", QByteArray("%PDF-1.4"), QByteArray("PK\x03\x04 zip"), "coverPdf", 8},
    InvalidPdfCase{"lower_case_signature", QByteArray("%pdf-1.4"), QByteArray("%PDF-1.4"), "interiorPdf", 8}),
    [](const auto &info) { return std::string(info.param.name); });

struct StemCase { const char *name; QString title; QString stem; };
class FileStem : public ::testing::TestWithParam<StemCase> {};

TEST_P(FileStem, BlanksForbiddenCharactersAndTrimsDots)
{
    EXPECT_EQ(ProsePrintPackageGenerator::fileStem(GetParam().title), GetParam().stem);
}

// Forbidden and control characters turn into blanks, runs of blanks shrink to one, and dots and
// blanks go from both ends. "My Book: Part 1/2?" thus loses its last blank too. In ". . Dawn . ."
// dots and blanks alternate, so trimming one kind and then the other once would not be enough.
// When nothing remains, the stem is "Book".
INSTANTIATE_TEST_SUITE_P(Titles, FileStem, ::testing::Values(
    StemCase{"forbidden_characters_collapse", QStringLiteral("My Book: Part 1/2?"), QStringLiteral("My Book Part 1 2")},
    StemCase{"only_dots_blanks_and_forbidden", QStringLiteral(" ./\\ .. :*?\"<>| . "), QStringLiteral("Book")},
    StemCase{"dots_at_both_ends", QStringLiteral("...Epilogue..."), QStringLiteral("Epilogue")},
    StemCase{"dots_between_blanks_at_the_ends", QStringLiteral(". . Dawn . ."), QStringLiteral("Dawn")},
    StemCase{"control_characters", QStringLiteral("Line\tone\ntwo\x01"), QStringLiteral("Line one two")},
    StemCase{"inner_dots_kept", QStringLiteral("Vol. 2.5"), QStringLiteral("Vol. 2.5")},
    StemCase{"empty", QString(), QStringLiteral("Book")}),
    [](const auto &info) { return std::string(info.param.name); });

struct EntryNameCase { const char *name; QString entry; bool safe; };
class EntryName : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(EntryName, StaysInsideTheArchive)
{
    EXPECT_EQ(isSafeEntryName(GetParam().entry), GetParam().safe);
}

// The rule works on whole segments between slashes: ".." as a segment is refused, but "..notes"
// and "a..b" are ordinary names. A single slash at the end marks a folder, while an empty segment
// in the middle is refused. Backslashes and drive letters are refused because Windows gives them a
// meaning in paths.
INSTANTIATE_TEST_SUITE_P(Names, EntryName, ::testing::Values(
    EntryNameCase{"file", QStringLiteral("a.txt"), true},
    EntryNameCase{"nested", QStringLiteral("Book/Chapter 1.md"), true},
    EntryNameCase{"folder", QStringLiteral("Book/"), true},
    EntryNameCase{"dots_in_a_name", QStringLiteral("..notes/a..b"), true},
    EntryNameCase{"empty", QString(), false},
    EntryNameCase{"parent", QStringLiteral("../a"), false},
    EntryNameCase{"inner_parent", QStringLiteral("a/../../b"), false},
    EntryNameCase{"current", QStringLiteral("./a"), false},
    EntryNameCase{"absolute", QStringLiteral("/etc/passwd"), false},
    EntryNameCase{"drive", QStringLiteral("C:evil"), false},
    EntryNameCase{"backslash", QStringLiteral("a\\..\\b"), false},
    EntryNameCase{"empty_segment", QStringLiteral("a//b"), false},
    EntryNameCase{"control_character", QStringLiteral("a\x01"), false}),
    [](const auto &info) { return std::string(info.param.name); });

// The bad name comes second, so a check of the first entry alone would not find it. The error
// carries the offending name as its value.
TEST(ZipWriter, RefusesAnUnsafeNameBeforeWritingAnything)
{
    const std::array entries{ZipEntry{QStringLiteral("ok.txt"), QByteArray("x")},
                             ZipEntry{QStringLiteral("../escape.txt"), QByteArray("y")}};
    try {
        (void)encodeZip(entries);
        FAIL() << "accepted";
    } catch (const ArgumentError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unsafe archive entry name."));
        EXPECT_EQ(error.invalidValue(), QVariant(QStringLiteral("../escape.txt")));
    }
}

// The second entry names no compression, so it also pins deflate as the default. Its folder gets
// no entry of its own, since just two are read back.
TEST(ZipWriter, StoresOrDeflatesAsAsked)
{
    const QByteArray text(4000, 'a');
    const std::array entries{ZipEntry{QStringLiteral("stored.txt"), text, ZipCompression::store},
                             ZipEntry{QStringLiteral("dir/deflated.txt"), text}};
    const std::vector<testing_zip::ReadEntry> read = readZip(encodeZip(entries));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].method, ZIP_CM_STORE);
    EXPECT_EQ(read[1].method, ZIP_CM_DEFLATE);
    EXPECT_EQ(read[0].content, text);
    EXPECT_EQ(read[1].content, text);
}

} // namespace
} // namespace brevadine::exporter
