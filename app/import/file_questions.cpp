// app/import/file_questions.cpp
#include "app/import/file_questions.h"

#include "app/dialogs/file_dialog_awaiter.h"

#include <QFileDialog>

namespace brevadine::app {

namespace {

// Each question becomes one call of askOpenPaths, and nativeFileQuestions binds the shared folder
// object into the two functions a FileQuestions holds. The list of extensions becomes a filter of
// wildcards parted by spaces: "docx" and "md" give "*.docx *.md". Files come back as the plain
// list, a folder as an optional.
QString filterOf(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return patterns.join(u' ');
}

QCoro::Task<QStringList> openFilesWithDialog(std::shared_ptr<FileDialogFolder> folder, QWidget *parent, OpenFilesQuestion question)
{
    const QFileDialog::FileMode mode = question.several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, question.title, filterOf(question.extensions), mode);
    co_return co_await asked;
}

QCoro::Task<std::optional<QString>> pickFolderWithDialog(std::shared_ptr<FileDialogFolder> folder, QWidget *parent, QString title)
{
    QCoro::Task<QStringList> asked = askOpenPaths(std::move(folder), parent, title, QString(), QFileDialog::Directory);
    const QStringList paths = co_await asked;
    // An empty first path counts as a cancel too, so a caller that gets a folder gets a path with
    // text in it.
    co_return paths.isEmpty() || paths.front().isEmpty() ? std::nullopt : std::optional(paths.front());
}

} // namespace

FileQuestions nativeFileQuestions(std::shared_ptr<FileDialogFolder> folder)
{
    FileQuestions questions;
    // The lambda keeps its own shared_ptr and passes a copy into the coroutine, so the folder
    // object outlives both this function and a dialog still open.
    questions.openFiles = [folder](QWidget *parent, OpenFilesQuestion question) { return openFilesWithDialog(folder, parent, std::move(question)); };
    questions.pickFolder = [folder](QWidget *parent, QString title) { return pickFolderWithDialog(folder, parent, std::move(title)); };
    return questions;
}

const Provider<FileQuestions> fileQuestionsProvider(QStringLiteral("fileQuestionsProvider"),
                                                    [](Ref &ref) { return nativeFileQuestions(ref.read(fileDialogFolderProvider)); });

QString lastPathPart(const QString &path)
{
    // Both separators: a path from the native dialog uses the platform's own.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // Without a separator cut is -1 and the whole path comes back; "a/b\c.md" gives "c.md".
    return path.mid(cut + 1);
}

} // namespace brevadine::app
