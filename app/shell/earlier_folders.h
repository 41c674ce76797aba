// app/shell/earlier_folders.h: the folders of releases that ran without an organisation name.
// Those kept the cache, the queue of writes made offline and the embedded server's database in
// "<data>/Brevadine Studio" and the preferences under "Unknown Organization"; a newer release
// takes them over once, so an author's unsent words and local account are not left behind.
#pragma once

#include <QString>

class QSettings;

namespace brevadine::app {

// Where a release without an organisation kept the application-support folder that is now
// `current` ("<base>/Brevadine/Brevadine Studio" was "<base>/Brevadine Studio").
[[nodiscard]] QString earlierSupportFolder(const QString &current);

// Moves `earlier` to `current` when `earlier` exists and `current` does not; returns whether it
// moved. An existing `current` is never touched: it is this release's own.
bool adoptEarlierSupportFolder(const QString &earlier, const QString &current);

// Copies every key of `earlier` into `current` when `current` holds none yet; returns whether
// it copied. The earlier file is left as it was.
bool adoptEarlierPreferences(const QSettings &earlier, QSettings &current);

// Both of the above for this platform's standard places; main() runs it once after naming the
// application, before anything opens the folder or the preferences.
void adoptEarlierFolders();

} // namespace brevadine::app
