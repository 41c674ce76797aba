// app/dialogs/file_dialog_awaiter.cpp
#include "app/dialogs/file_dialog_awaiter.h"

#include <QDir>

namespace brevadine::app {

// The dialog is deleted only once its answer is read.
QCoro::Task<QStringList> runFileDialog(QFileDialog *dialog, std::shared_ptr<FileDialogFolder> folder, QString suggestedName)
{
    const QDir start(folder->startFolder());
    dialog->setDirectory(start);
    if (!suggestedName.isEmpty())
        dialog->selectFile(start.filePath(suggestedName));   // a whole path: the name is proposed in that folder
    dialog->open();
    const QPointer<QFileDialog> shown = dialog;
    FileDialogAwaiter finished(shown.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const FileDialogAnswer answer = co_await finished;
    if (shown)
        shown->deleteLater();
    if (answer.result != QDialog::Accepted)
        co_return QStringList();
    folder->remember(answer.files);
    co_return answer.files;
}

QCoro::Task<QStringList> askOpenPaths(std::shared_ptr<FileDialogFolder> folder, QWidget *parent, QString title, QString filter,
                                      QFileDialog::FileMode mode)
{
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, title, {}, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    QCoro::Task<QStringList> asked = runFileDialog(dialog, std::move(folder));
    co_return co_await std::move(asked);
}

} // namespace brevadine::app
