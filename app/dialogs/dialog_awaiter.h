// app/dialogs/dialog_awaiter.h: awaiting a dialog opened with open(), not exec(), so that no
// nested event loop runs while the author answers: a reload or a closed window meanwhile cannot
// pull the dialog behind it away from under the code that waits.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <coroutine>

namespace brevadine::app {

// Waits for the dialog to finish, or to be destroyed with its parent (which answers
// QDialog::Rejected). The wake-up is queued on the application, not on the dialog, so it
// survives the dialog. Delete the dialog only once its answer is read: one deleted on closing
// takes the queued wake-up of whoever awaits it along, which would then wait for ever.
class DialogAwaiter
{
public:
    explicit DialogAwaiter(QDialog *dialog) : m_dialog(dialog) {}
    virtual ~DialogAwaiter() = default;
    DialogAwaiter(const DialogAwaiter &) = default;   // co_await may take a copy: it connects only once suspended
    DialogAwaiter &operator=(const DialogAwaiter &) = default;

    [[nodiscard]] bool await_ready() const { return !m_dialog; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        const auto wake = [this, handle] {
            QObject::disconnect(m_finished);
            QObject::disconnect(m_destroyed);
            QMetaObject::invokeMethod(qApp, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        m_finished = QObject::connect(m_dialog, &QDialog::finished, qApp, [this, wake](int result) {
            m_result = result;
            finished();
            wake();
        });
        m_destroyed = QObject::connect(m_dialog, &QObject::destroyed, qApp, wake);
    }
    [[nodiscard]] int await_resume() const { return m_result; }

protected:
    // As the dialog finishes, while it is surely still there: the moment to read its answer.
    virtual void finished() {}
    [[nodiscard]] QDialog *dialog() const { return m_dialog; }

private:
    QPointer<QDialog> m_dialog;
    int m_result = QDialog::Rejected;
    QMetaObject::Connection m_finished;
    QMetaObject::Connection m_destroyed;
};

} // namespace brevadine::app
