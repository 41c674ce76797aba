// app/import/file_questions.cpp
#include "app/import/file_questions.h"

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

} // namespace

FileQuestions nativeFileQuestions()
{
    FileQuestions questions;
    questions.openFiles = [](QWidget *parent, const OpenFilesQuestion &question) {
        const QString filter = filterOf(question.extensions);
        if (question.several)
            return QFileDialog::getOpenFileNames(parent, question.title, {}, filter);
        const QString path = QFileDialog::getOpenFileName(parent, question.title, {}, filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    };
    questions.pickFolder = [](QWidget *parent, const QString &title) -> std::optional<QString> {
        const QString path = QFileDialog::getExistingDirectory(parent, title);
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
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
