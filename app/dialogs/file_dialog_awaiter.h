// app/dialogs/file_dialog_awaiter.h: awaiting a QFileDialog opened with open(), not exec(), so
// that no nested event loop runs while the author picks a path: a reload or a closed window
// meanwhile cannot pull the dialog behind it away from under the code that waits.
#pragma once

#include "app/dialogs/file_dialog_folder.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <QCoroTask>

#include <coroutine>
#include <memory>

namespace brevadine::app {

struct FileDialogAnswer
{
    int result = QDialog::Rejected;
    QStringList files;
};

// Waits for the dialog to finish, or to be destroyed with its parent (which answers as a cancel).
// The wake-up is queued on the application, not on the dialog, so it survives the dialog. Delete
// the dialog only once its answer is read: one deleted on closing takes the queued wake-up of
// whoever awaits it along, which would then wait for ever.
class FileDialogAwaiter
{
public:
    explicit FileDialogAwaiter(QFileDialog *dialog) : m_dialog(dialog) {}
    [[nodiscard]] bool await_ready() const { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        const auto wake = [this, handle] {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        m_finished = QObject::connect(m_dialog, &QDialog::finished, qApp, [this, wake](int result) {
            m_answer.result = result;
            m_answer.files = m_dialog ? m_dialog->selectedFiles() : QStringList();
            wake();
        });
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, qApp, wake);
    }
    [[nodiscard]] FileDialogAnswer await_resume() const { return m_answer; }

private:
    QPointer<QFileDialog> m_dialog;
    FileDialogAnswer m_answer;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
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
