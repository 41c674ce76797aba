// app/import/file_questions.h: the native file questions the import dialogs ask (open files,
// pick a folder), behind one provider so that tests answer them. Every answer is plain paths; an
// empty list or none when the author cancels. Both are awaited without a nested event loop, so the
// dialog behind stays live. Saving a file is asked through saveFileAskerProvider
// (app/export/export_services.h).
#pragma once

#include "app/providers/providers.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brevadine::app {

class FileDialogFolder;

struct OpenFilesQuestion
{
    QString title;
    QStringList extensions;   // without the dot: "docx", "md"
    bool several = false;
};

struct FileQuestions
{
    std::function<QCoro::Task<QStringList>(QWidget *parent, OpenFilesQuestion question)> openFiles;
    std::function<QCoro::Task<std::optional<QString>>(QWidget *parent, QString title)> pickFolder;
};

// The platform's own dialogs, opened in the folder the other file dialogs share.
[[nodiscard]] FileQuestions nativeFileQuestions(std::shared_ptr<FileDialogFolder> folder);

extern const Provider<FileQuestions> fileQuestionsProvider;

// The last part of a path after its last separator, forward slash or backslash.
[[nodiscard]] QString lastPathPart(const QString &path);

} // namespace brevadine::app
