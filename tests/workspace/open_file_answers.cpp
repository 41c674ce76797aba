// tests/workspace/open_file_answers.cpp
#include "tests/workspace/open_file_answers.h"

#include "app/dialogs/file_dialog_folder.h"
#include "app/import/file_questions.h"

namespace brevadine::app::testing {

// Only the open-files question is replaced; every other question keeps what nativeFileQuestions
// gave it.
void answerOpenFiles(ProviderContainer &container, std::function<QStringList(const QString &title, const QStringList &extensions)> answer)
{
    FileQuestions questions = nativeFileQuestions(container.read(fileDialogFolderProvider));
    // The answer is moved in because the closure is called after this function has returned. With
    // no co_await in the body, the task runs straight through to its result.
    questions.openFiles = [answer = std::move(answer)](QWidget *, OpenFilesQuestion question) -> QCoro::Task<QStringList> {
        co_return answer(question.title, question.extensions);
    };
    container.overrideWithValue(fileQuestionsProvider, questions);
}

} // namespace brevadine::app::testing
