// tests/app/atomic_file_test.cpp: the folder whose entry the atomic write syncs after its rename,
// and the write of a whole file made elsewhere.
#include "app/local/atomic_file.h"
#include "tests/support/qt_printers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

struct FolderCase { const char *name; QString path; QString folder; };
class FolderOfFile : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOfFile, IsWhatStandsBeforeTheLastSlash)
{
    EXPECT_EQ(folderOfFile(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderOfFile, ::testing::Values(
    FolderCase{"bare_name", QStringLiteral("notes.txt"), QStringLiteral(".")},
    FolderCase{"relative", QStringLiteral("cache/notes.txt"), QStringLiteral("cache")},
    FolderCase{"absolute", QStringLiteral("/var/cache/notes.txt"), QStringLiteral("/var/cache")},
    FolderCase{"at_the_root", QStringLiteral("/notes.txt"), QStringLiteral("/")}),
    [](const auto &info) { return std::string(info.param.name); });

QByteArray readAtomicTarget(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(AtomicFileFromDevice, CopiesTheWholeSourceOverTheOldFileAndFailsWithoutTouchingIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.pdf"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the older book");
    old.close();

    QByteArray made(3 * 1024 * 1024 + 17, Qt::Uninitialized);   // more than one piece of the copy
    QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(made.data()), made.size() / 4);
    QBuffer source(&made);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    source.seek(made.size());   // read from its start wherever it stands
    writeFileAtomically(path, source);
    EXPECT_TRUE(readAtomicTarget(path) == made);

    QBuffer unreadable;   // never opened
    EXPECT_THROW(writeFileAtomically(path, unreadable), FileWriteError);
    EXPECT_TRUE(readAtomicTarget(path) == made);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("book.pdf")}) << "no partial file stays";
}

// A write that cannot start says so of the file the author chose, never of the temporary one
// beside it, whose random name and ending mean nothing to them.
struct RefusedTargetCase { const char *name; QString below; };
class RefusedAtomicTarget : public ::testing::TestWithParam<RefusedTargetCase> {};

TEST_P(RefusedAtomicTarget, NamesTheChosenFile)
{
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("plain.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString path = folder.filePath(GetParam().below);
    try {
        writeFileAtomically(path, QByteArrayLiteral("words"));
        ADD_FAILURE() << "the write went through";
    } catch (const FileWriteError &error) {
        const QString message = QString::fromStdString(error.what());
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_FALSE(message.contains(kTemporaryFileSuffix)) << message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedAtomicTarget, ::testing::Values(
    RefusedTargetCase{"missing_folder", QStringLiteral("gone/Winter.pdf")},
    RefusedTargetCase{"folder_is_a_file", QStringLiteral("plain.txt/Winter.pdf")}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
