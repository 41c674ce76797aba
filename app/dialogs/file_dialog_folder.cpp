// app/dialogs/file_dialog_folder.cpp
#include "app/dialogs/file_dialog_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brevadine::app {

QString documentsFolder()
{
    // The location is answered whether or not the folder was ever made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString FileDialogFolder::startFolder() const
{
    return !m_last.isEmpty() && QFileInfo(m_last).isDir() ? m_last : documentsFolder();
}

void FileDialogFolder::remember(const QStringList &chosen)
{
    if (chosen.isEmpty() || chosen.constFirst().isEmpty())
        return;
    // cleanPath drops a trailing separator, so a chosen folder counts as a name in its parent.
    const QString folder = QFileInfo(QDir::cleanPath(chosen.constFirst())).absolutePath();
    if (QFileInfo(folder).isDir())
        m_last = folder;
}

const Provider<std::shared_ptr<FileDialogFolder>> fileDialogFolderProvider(QStringLiteral("fileDialogFolderProvider"),
                                                                           [](Ref &) { return std::make_shared<FileDialogFolder>(); });

} // namespace brevadine::app
