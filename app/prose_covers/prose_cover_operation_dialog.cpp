// app/prose_covers/prose_cover_operation_dialog.cpp
#include "app/prose_covers/prose_cover_operation_dialog.h"

#include "app/prose_covers/prose_cover_service.h"
#include "app/screens/startup_screens.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

// Shows one slow coroutine operation in a modal dialog with two pages, a working row and a failure
// message, of which one is visible at a time. run creates the dialog, starts the operation and
// awaits the dialog's result. start awaits the operation, then closes the dialog with true, closes
// it with false when a preparation was cancelled, or turns to the failure page. Retry calls start
// again, so the stored operation may run several times. m_working tells which page is up and
// whether reject may close.
ProseCoverOperationDialog::ProseCoverOperationDialog(ProviderContainer &container, const QString &label, Operation operation, QWidget *parent)
    : BrevadineDialog(container, label, kSmallWidth + 40, parent), m_operation(std::move(operation))
{
    setObjectName(QStringLiteral("proseCoverOperationDialog"));
    setClosesOnOutsideClick(false);
    // The frame's close button would leave a running step behind: the step ends the dialog.
    if (auto *close = findChild<QToolButton *>(QStringLiteral("dialogClose")))
        close->hide();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    m_workingPage = new QWidget(content);
    m_workingPage->setObjectName(QStringLiteral("coverOperationWorking"));
    auto *working = new QHBoxLayout(m_workingPage);
    working->setContentsMargins(0, 4, 0, 4);
    working->setSpacing(18);
    working->addWidget(new ProgressRing(24, 2.5, theme().primary, m_workingPage));
    auto *workingText = new QLabel(tr("Working…"), m_workingPage);
    workingText->setObjectName(QStringLiteral("coverOperationWorkingText"));
    working->addWidget(workingText, 1);
    column->addWidget(m_workingPage);

    m_failurePage = new QWidget(content);
    m_failurePage->setObjectName(QStringLiteral("coverOperationFailure"));
    auto *failure = new QVBoxLayout(m_failurePage);
    failure->setContentsMargins(0, 0, 0, 0);
    m_errorText = new QLabel(m_failurePage);
    m_errorText->setObjectName(QStringLiteral("coverOperationError"));
    // Error text is shown literally; markup characters in a message are not read as rich text.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    m_errorText->setFixedWidth(kMessageWidth);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failure->addWidget(m_errorText);
    column->addWidget(m_failurePage);
    setContent(content);

    m_back = addAction(tr("Back to designer"), false);
    m_back->setObjectName(QStringLiteral("coverOperationBack"));
    connect(m_back, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_retry = addAction(tr("Retry"), true);
    m_retry->setObjectName(QStringLiteral("coverOperationRetry"));
    m_retry->setIcon(common::Icon("refresh", theme().onPrimary, 18));
    connect(m_retry, &QPushButton::clicked, this, [this] { start(); });
    // Comes last because it hides the failure page and both buttons, which must exist by then.
    showWorking();
}

QCoro::Task<bool> ProseCoverOperationDialog::run(ProviderContainer &container, QWidget *parent, QString label, Operation operation)
{
    // Without a parent the operation is not even started, and the caller gets the same false as
    // after a cancelled step.
    if (!parent)
        co_return false;
    QPointer dialog = new ProseCoverOperationDialog(container, label, std::move(operation), parent);
    dialog->start();   // runs on by itself; it ends the dialog
    const Result result = co_await dialog->BrevadineDialog::run();
    // Any result other than true, such as a dialog closed without a value, counts as not done.
    co_return result == std::optional(true);
}

void ProseCoverOperationDialog::reject()
{
    // While the step runs the request is swallowed; after a failure it does the same as the back
    // button.
    if (!m_working)
        closeWith(false);
}

void ProseCoverOperationDialog::showWorking()
{
    m_working = true;
    m_error.reset();
    m_failurePage->hide();
    m_back->hide();
    m_retry->hide();
    m_workingPage->show();
    // The two pages differ in height, so the dialog is fitted again after each swap.
    refit();
}

void ProseCoverOperationDialog::showFailure(const QString &text)
{
    m_working = false;
    m_error = text;
    m_errorText->setText(tr("The cover operation failed. Your design has not been lost.") + QStringLiteral("\n\n") + text);
    m_workingPage->hide();
    m_failurePage->show();
    m_back->show();
    m_retry->show();
    m_retry->setFocus(Qt::OtherFocusReason);
    refit();
}

QCoro::Task<> ProseCoverOperationDialog::start()
{
    // The dialog can be destroyed during the await below, so every later use of a member is
    // guarded by this pointer.
    QPointer self(this);
    const Operation operation = m_operation;   // a copy: the dialog may go while the step runs
    showWorking();
    try {
        co_await operation();
        if (self && isShown())
            closeWith(true);
    } catch (const ProseCoverPreparationCancelled &) {
        if (self && isShown())
            closeWith(false);   // a newer preparation took over: nothing to tell
    } catch (...) {
        // The text is taken before the dialog is checked and needs no member of it.
        const QString text = protocol::noticeText(std::current_exception());
        if (self && isShown())
            showFailure(text);
    }
}

} // namespace brevadine::app

#include "moc_prose_cover_operation_dialog.cpp"
