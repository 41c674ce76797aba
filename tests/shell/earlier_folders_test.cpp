// tests/shell/earlier_folders_test.cpp: a release named without an organisation kept the author's
// cache, offline queue and local server under "<data>/Brevadine Studio"; the newer folder takes
// them over once and never replaces what it already holds.
#include "app/shell/earlier_folders.h"
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

// Builds small folders and settings files under a temporary root, runs the take-over functions on
// them and reads the result back. The folder tests check both the answer and the disk: true goes
// with files that have moved, false with files left as they were. The preferences test does the
// same with ini files. Each test that touches the disk makes a root of its own, deleted when it
// ends, so the tests can run in any order.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile creates a file but not the folders above it, so those are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing one fails the comparison with the
// expected bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(EarlierFolders, TheEarlierFolderIsTheOneWithoutTheOrganisation)
{
    EXPECT_EQ(earlierSupportFolder(QStringLiteral("/home/a/.local/share/Brevadine/Brevadine Studio")),
              QStringLiteral("/home/a/.local/share/Brevadine Studio"));
}

TEST(EarlierFolders, MovesTheQueueAndTheServerDataOnce)
{
    QTemporaryDir root;
    const QString earlier = root.filePath(QStringLiteral("Brevadine Studio"));
    const QString current = root.filePath(QStringLiteral("Brevadine/Brevadine Studio"));
    writeFile(earlier + QStringLiteral("/brevadine_cache/op_queue_u1"), "[{\"id\":\"1\"}]");
    writeFile(earlier + QStringLiteral("/server/brevadine.sqlite"), "db");

    ASSERT_TRUE(adoptEarlierSupportFolder(earlier, current));
    EXPECT_EQ(readFile(current + QStringLiteral("/brevadine_cache/op_queue_u1")), "[{\"id\":\"1\"}]");
    EXPECT_EQ(readFile(current + QStringLiteral("/server/brevadine.sqlite")), "db");
    // It is a move, not a copy: once the files are in the new folder the earlier one is gone.
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_FALSE(adoptEarlierSupportFolder(earlier, current));   // nothing left to move
}

TEST(EarlierFolders, NeverReplacesAFolderThisReleaseAlreadyHas)
{
    QTemporaryDir root;
    const QString earlier = root.filePath(QStringLiteral("Brevadine Studio"));
    const QString current = root.filePath(QStringLiteral("Brevadine/Brevadine Studio"));
    writeFile(earlier + QStringLiteral("/brevadine_cache/op_queue_u1"), "old");
    // Both folders hold the same relative path with different bytes, so a replaced or merged file
    // would show in the reads below.
    writeFile(current + QStringLiteral("/brevadine_cache/op_queue_u1"), "new");

    EXPECT_FALSE(adoptEarlierSupportFolder(earlier, current));
    EXPECT_EQ(readFile(current + QStringLiteral("/brevadine_cache/op_queue_u1")), "new");
    EXPECT_EQ(readFile(earlier + QStringLiteral("/brevadine_cache/op_queue_u1")), "old");   // left for the author
}

TEST(EarlierFolders, CopiesThePreferencesOnlyIntoAnEmptyFile)
{
    QTemporaryDir root;
    QSettings earlier(root.filePath(QStringLiteral("earlier.ini")), QSettings::IniFormat);
    earlier.setValue(QStringLiteral("theme_palette_id"), QStringLiteral("forestInk"));
    earlier.sync();

    // This file has no keys yet, which is what lets the earlier preferences in.
    QSettings fresh(root.filePath(QStringLiteral("fresh.ini")), QSettings::IniFormat);
    ASSERT_TRUE(adoptEarlierPreferences(earlier, fresh));
    EXPECT_EQ(fresh.value(QStringLiteral("theme_palette_id")).toString(), QStringLiteral("forestInk"));

    QSettings own(root.filePath(QStringLiteral("own.ini")), QSettings::IniFormat);
    // The same key with another value: one preference of its own is enough to turn the copy down,
    // and an overwrite would read "forestInk" here.
    own.setValue(QStringLiteral("theme_palette_id"), QStringLiteral("midnight"));
    EXPECT_FALSE(adoptEarlierPreferences(earlier, own));
    EXPECT_EQ(own.value(QStringLiteral("theme_palette_id")).toString(), QStringLiteral("midnight"));
}

} // namespace
} // namespace brevadine::app
