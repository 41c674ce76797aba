// app/dialogs/file_dialog_awaiter.cpp
#include "app/dialogs/file_dialog_awaiter.h"

#include <QDir>

namespace brevadine::app {
namespace {

// The application's palette fills buttons in the accent with white words for its own screens,
// and Qt's dialog draws its drop-downs ("Look in", the file types), its buttons and its column
// headers as buttons: white on lavender. In this dialog they are drawn as its fields are.
// Each of its widgets in turn: the dialog's own palette does not reach the ones it has made.
void drawButtonsAsFields(QFileDialog &dialog)
{
    QList<QWidget *> widgets = dialog.findChildren<QWidget *>();
    widgets.prepend(&dialog);
    for (QWidget *widget : widgets) {
        QPalette look = widget->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            look.setColor(group, QPalette::Button, look.color(group, QPalette::Base));
            look.setColor(group, QPalette::ButtonText, look.color(group, QPalette::Text));
        }
        widget->setPalette(look);
    }
}

} // namespace

// The dialog is deleted only once its answer is read.
QCoro::Task<QStringList> runFileDialog(QFileDialog *dialog, std::shared_ptr<FileDialogFolder> folder, QString suggestedName)
{
    const QDir start(folder->startFolder());
    dialog->setDirectory(start);
    if (!suggestedName.isEmpty())
        dialog->selectFile(start.filePath(suggestedName));   // a whole path: the name is proposed in that folder
    dialog->open();
    drawButtonsAsFields(*dialog);   // once open: Qt makes the dialog's widgets only when it has no native one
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
