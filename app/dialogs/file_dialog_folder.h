// app/dialogs/file_dialog_folder.h: the folder a file dialog opens in. At first the author's
// documents folder (their home folder when there is none); then, while the application runs, the
// folder they last chose a file in. Nothing of it is stored: the next run starts at the documents.
#pragma once

#include "app/providers/providers.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace brevadine::app {

class FileDialogFolder
{
public:
    // The remembered folder while it still exists, else the documents folder, else home.
    [[nodiscard]] QString startFolder() const;
    // Keeps the folder that holds the first chosen path (of a chosen folder: the one it is in).
    void remember(const QStringList &chosen);

private:
    QString m_last;
};

// The documents folder when it exists, else the home folder.
[[nodiscard]] QString documentsFolder();

// One per container, shared by every file dialog the application opens.
extern const Provider<std::shared_ptr<FileDialogFolder>> fileDialogFolderProvider;

} // namespace brevadine::app
