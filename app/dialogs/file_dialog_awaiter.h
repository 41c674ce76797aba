// app/dialogs/file_dialog_awaiter.h: awaiting a QFileDialog opened with open(), not exec(), so
// that no nested event loop runs while the author picks a path: a reload or a closed window
// meanwhile cannot pull the dialog behind it away from under the code that waits.
#pragma once

#include "app/dialogs/dialog_awaiter.h"
#include "app/dialogs/file_dialog_folder.h"

#include <QFileDialog>

#include <QCoroTask>

#include <memory>

namespace brevadine::app {

struct FileDialogAnswer
{
    int result = QDialog::Rejected;
    QStringList files;
};

// Waits for the dialog as DialogAwaiter does, with the chosen paths read as it finishes.
class FileDialogAwaiter : public DialogAwaiter
{
public:
    explicit FileDialogAwaiter(QFileDialog *dialog) : DialogAwaiter(dialog) {}
    [[nodiscard]] FileDialogAnswer await_resume() const
    {
        FileDialogAnswer answer{DialogAwaiter::await_resume(), m_files};
        return answer;
    }

protected:
    void finished() override
    {
        if (auto *files = qobject_cast<QFileDialog *>(dialog()))
            m_files = files->selectedFiles();
    }

private:
    QStringList m_files;
};

// Every file dialog goes through here: it opens in the folder's start folder (a save dialog with
// its suggested name in it), waits for the answer, keeps the folder of what was chosen for the
// next dialog, and deletes the dialog. The chosen paths; none when cancelled.
QCoro::Task<QStringList> runFileDialog(QFileDialog *dialog, std::shared_ptr<FileDialogFolder> folder, QString suggestedName = {});

// Asks for existing files (ExistingFile, ExistingFiles) or a folder (Directory) under the window
// of parent: the chosen paths, none when cancelled.
QCoro::Task<QStringList> askOpenPaths(std::shared_ptr<FileDialogFolder> folder, QWidget *parent, QString title, QString filter,
                                      QFileDialog::FileMode mode);

} // namespace brevadine::app
