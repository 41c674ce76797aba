// app/prose_covers/prose_cover_operation_dialog.h: the small modal dialog a slow step of a prose
// cover flow runs under: the step's name with "Working…", then either it closes with the step's
// result or it shows why the step failed, with "Back to designer" and "Retry". The author's design
// lives in the flow, not in the dialog, so leaving after a failure loses nothing.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace brevadine::app {

class ProseCoverOperationDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    using Operation = std::function<QCoro::Task<>()>;
    static constexpr int kMessageWidth = 420;

    ProseCoverOperationDialog(ProviderContainer &container, const QString &label, Operation operation, QWidget *parent);

    // Opens the dialog over `parent` (not closed by a click beside it), runs the operation and
    // waits: true once it succeeded, false when the author went back after a failure or the
    // dialog went away. A preparation overtaken by a newer one ends it quietly with false.
    static QCoro::Task<bool> run(ProviderContainer &container, QWidget *parent, QString label, Operation operation);

    [[nodiscard]] bool isWorking() const { return m_working; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }   // none while working

protected:
    void reject() override;   // Escape: "Back to designer" after a failure, nothing while working

private:
    QCoro::Task<> start();
    void showWorking();
    void showFailure(const QString &text);

    Operation m_operation;
    bool m_working = false;
    std::optional<QString> m_error;
    QWidget *m_workingPage;
    QWidget *m_failurePage;
    QLabel *m_errorText;
    DialogButton *m_back;
    DialogButton *m_retry;
};

namespace detail {
template<typename T>
QCoro::Task<> keepingOperationResult(std::function<QCoro::Task<T>()> operation, std::shared_ptr<std::optional<T>> result)
{
    *result = co_await operation();
}
} // namespace detail

// The operation's result, or none when the author left after a failure (or the view went away).
template<typename T>
QCoro::Task<std::optional<T>> awaitCoverOperation(ProviderContainer &container, QWidget *parent, QString label,
                                                   std::function<QCoro::Task<T>()> operation)
{
    auto result = std::make_shared<std::optional<T>>();
    // A plain lambda that starts a free coroutine: the coroutine owns its copies, whatever
    // becomes of the dialog that holds the lambda.
    ProseCoverOperationDialog::Operation run = [operation, result] { return detail::keepingOperationResult<T>(operation, result); };
    const bool done = co_await ProseCoverOperationDialog::run(container, parent, std::move(label), std::move(run));
    co_return done ? *result : std::nullopt;
}

} // namespace brevadine::app
