// app/dialogs/confirm_delete_dialog.cpp
#include "app/dialogs/confirm_delete_dialog.h"

#include "app/dialogs/dialog_style.h"

#include <QLabel>

namespace brevadine::app {

// Puts a yes/no question in a dialog and turns the answer into a bool. The constructor builds the
// message and two buttons that close with false or true. show awaits the dialog and treats a
// closing without an answer as no, and run builds on show to await an action only after a yes.
ConfirmDeleteDialog::ConfirmDeleteDialog(ProviderContainer &container, const QString &title, const QString &message,
                                         const QString &deleteButtonText, QWidget *parent)
    : BrevadineDialog(container, title, kSmallWidth, parent)
{
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("confirmMessage"));
    text->setWordWrap(true);
    // Shown literally: with Qt's automatic detection, a title such as <b>One</b> inside the
    // message would be read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(withOpacity(QColor::fromRgba(colors().inkBlack), 0.7))));
    setContent(text);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *remove = addAction(deleteButtonText, true);
    remove->setObjectName(QStringLiteral("deleteButton"));
    remove->setProperty("dialogPrimary", false);
    remove->setProperty("dialogDanger", true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(remove, &QPushButton::clicked, this, [this] { closeWith(true); });
    // Starting on Cancel means that a Space pressed as the dialog opens gives the harmless answer.
    setFirstFocus(cancel);
}

QCoro::Task<bool> ConfirmDeleteDialog::show(ProviderContainer &container, QWidget *parent, QString title, QString message,
                                            QString deleteButtonText)
{
    auto *dialog = new ConfirmDeleteDialog(container, title, message, deleteButtonText, parent);
    // Qualified because the static run of this class hides the inherited one.
    const Result answer = co_await dialog->BrevadineDialog::run();
    co_return answer.value_or(false);
}

QCoro::Task<bool> ConfirmDeleteDialog::run(ProviderContainer &container, QWidget *parent, std::function<QCoro::Task<>()> action,
                                           QString title, QString message, QString deleteButtonText)
{
    // The answer in a named local: g++ 12 mishandles a co_await inside a condition.
    const bool confirmed = co_await show(container, parent, std::move(title), std::move(message), std::move(deleteButtonText));
    if (!confirmed)
        co_return false;
    // The coroutine frame owns action, so whatever it captured stays alive until its task ends.
    co_await action();
    co_return true;
}

} // namespace brevadine::app
