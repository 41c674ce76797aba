// app/dialogs/file_dialog_awaiter.cpp
#include "app/dialogs/file_dialog_awaiter.h"

namespace brevadine::app {

// The dialog is deleted only once its answer is read.
QCoro::Task<QStringList> askOpenPaths(QWidget *parent, QString title, QString filter, QFileDialog::FileMode mode)
{
    QPointer dialog = new QFileDialog(parent ? parent->window() : nullptr, title, {}, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->open();
    FileDialogAwaiter finished(dialog.data());   // a named local: g++ 12 mishandles temporaries across co_await
    const FileDialogAnswer answer = co_await finished;
    if (dialog)
        dialog->deleteLater();
    co_return answer.result == QDialog::Accepted ? answer.files : QStringList();
}

} // namespace brevadine::app
