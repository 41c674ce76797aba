// app/import/file_questions.cpp
#include "app/import/file_questions.h"

#include "app/dialogs/file_dialog_awaiter.h"

#include <QFileDialog>

namespace brevadine::app {

namespace {

QString filterOf(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(u' ');
}

// The chosen paths, none when cancelled. The dialog is deleted only once its answer is read.
QCoro::Task<QStringList> askOpen(QWidget *parent, QString title, QString filter, QFileDialog::FileMode mode)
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

QCoro::Task<QStringList> openFilesWithDialog(QWidget *parent, OpenFilesQuestion question)
{
    const QFileDialog::FileMode mode = question.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
    QCoro::Task<QStringList> asked = askOpen(parent, question.title, filterOf(question.extensions), mode);
    co_return co_await asked;
}

QCoro::Task<std::optional<QString>> pickFolderWithDialog(QWidget *parent, QString title)
{
    QCoro::Task<QStringList> asked = askOpen(parent, title, QString(), QFileDialog::Directory);
    const QStringList paths = co_await asked;
    co_return paths.isEmpty() || paths.front().isEmpty() ? std::nullopt : std::optional(paths.front());
}

} // namespace

FileQuestions nativeFileQuestions()
{
    FileQuestions questions;
    questions.openFiles = openFilesWithDialog;
    questions.pickFolder = pickFolderWithDialog;
    questions.saveFile = [](QWidget *parent, const SaveFileQuestion &question) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(parent, question.title, question.suggestedName,
                                                          QStringLiteral("*.") + question.extension);
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
    return questions;
}

const Provider<FileQuestions> fileQuestionsProvider(QStringLiteral("fileQuestionsProvider"),
                                                    [](Ref &) { return nativeFileQuestions(); });

QString lastPathPart(const QString &path)
{
    // Both separators: a path from the native dialog uses the platform's own.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

} // namespace brevadine::app
