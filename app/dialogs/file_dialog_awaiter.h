// app/dialogs/file_dialog_awaiter.h: awaiting a QFileDialog opened with open(), not exec(), so
// that no nested event loop runs while the author picks a path: a reload or a closed window
// meanwhile cannot pull the dialog behind it away from under the code that waits.
#pragma once

#include "app/dialogs/dialog_awaiter.h"

#include <QFileDialog>

#include <QCoroTask>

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

// Asks for existing files (ExistingFile, ExistingFiles) or a folder (Directory) under the window
// of parent: the chosen paths, none when cancelled.
QCoro::Task<QStringList> askOpenPaths(QWidget *parent, QString title, QString filter, QFileDialog::FileMode mode);

} // namespace brevadine::app
