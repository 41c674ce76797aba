// app/shell/earlier_folders.cpp
#include "app/shell/earlier_folders.h"

#include "app/shell/main_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSettings>

namespace brevadine::app {

namespace {
// Takes over an earlier release's data folder and preferences, each only where the current place
// is still unused. adoptEarlierFolders derives the old folder from the new one, moves it, then
// copies the settings; the copy goes ahead whether or not the move succeeded.
Q_LOGGING_CATEGORY(logFolders, "brevadine.folders")
}

QString earlierSupportFolder(const QString &current)
{
    // Up from "Brevadine Studio", then from "Brevadine"; the folders need not exist yet.
    const QFileInfo folder(current);
    // Each absolutePath() drops one name: /data/Brevadine/Brevadine Studio gives /data, so the
    // result is /data/Brevadine Studio.
    const QString base = QFileInfo(folder.absolutePath()).absolutePath();
    return QDir(base).filePath(folder.fileName());
}

bool adoptEarlierSupportFolder(const QString &earlier, const QString &current)
{
    // Even an empty folder at `current` stops the move.
    if (earlier.isEmpty() || QFileInfo(earlier) == QFileInfo(current) || !QFileInfo(earlier).isDir()
        || QFileInfo::exists(current))
        return false;
    // A rename within one file system is atomic: the folder is either still there or moved whole.
    if (!QDir().mkpath(QFileInfo(current).absolutePath()) || !QDir().rename(earlier, current)) {
        qCWarning(logFolders) << "Could not move the earlier application folder" << earlier << "to" << current
                              << "; it is left where it is";
        return false;
    }
    qCInfo(logFolders) << "Moved the earlier application folder" << earlier << "to" << current;
    return true;
}

bool adoptEarlierPreferences(const QSettings &earlier, QSettings &current)
{
    // A single key is enough to stop the copy, so old values cannot replace newer ones.
    if (!current.allKeys().isEmpty())
        return false;
    const QStringList keys = earlier.allKeys();
    for (const QString &key : keys)
        current.setValue(key, earlier.value(key));
    // Writes the copied keys out now instead of waiting for the event loop or the destructor.
    current.sync();
    return !keys.isEmpty();
}

void adoptEarlierFolders()
{
    const QString current = MainApp::defaultApplicationSupportFolder();
    adoptEarlierSupportFolder(earlierSupportFolder(current), current);
    const QSettings earlier(QStringLiteral("Unknown Organization"), QCoreApplication::applicationName());
    // Uses the application's organisation and name, which must be set by now.
    QSettings preferences;
    adoptEarlierPreferences(earlier, preferences);
}

} // namespace brevadine::app
