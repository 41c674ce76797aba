// export/project/export_names.h: folder and file names of the project export, made from what
// authors typed. Every name stays one path segment inside the archive, and no two names of one
// folder differ only in letter case, so the archive unpacks alike on every file system.
#pragma once

#include <QSet>
#include <QString>

namespace brevadine::exporter {

// Characters file names forbid and control characters become blanks, blank runs collapse, a
// trailing run of dots and blanks goes ("..", "." and "a. ." cannot name a parent or vanish on
// Windows); nothing left gives the fallback. A Windows device name ("CON", "lpt1.notes") gets a
// leading "_", since Windows opens the device instead of the file.
[[nodiscard]] QString sanitizeName(const QString &text, const QString &fallback);

// "01 - ": the 1-based position, at least two digits, that orders books and chapters.
[[nodiscard]] QString positionPrefix(qsizetype position);

// The names used in one folder, compared in lower case. A taken name gets " (2)", " (3)", ...
class FolderNames
{
public:
    QString unique(const QString &name);   // the name to use; it is taken from then on
private:
    QSet<QString> m_used;                  // lower-cased
};

} // namespace brevadine::exporter
