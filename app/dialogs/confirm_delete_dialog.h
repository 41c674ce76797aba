// app/dialogs/confirm_delete_dialog.h: the yes/no question before a destructive step.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <functional>

namespace brevadine::app {

class ConfirmDeleteDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    ConfirmDeleteDialog(ProviderContainer &container, const QString &title, const QString &message,
                        const QString &deleteButtonText, QWidget *parent);

    // True when the author pressed the delete button; false for Cancel, the close button or a
    // click beside the dialog.
    static QCoro::Task<bool> show(ProviderContainer &container, QWidget *parent, QString title, QString message,
                                  QString deleteButtonText = QStringLiteral("Delete"));

    // Asks, and awaits the action only when the answer is yes (then true). The action's error
    // reaches the caller, who reports it.
    static QCoro::Task<bool> run(ProviderContainer &container, QWidget *parent, std::function<QCoro::Task<>()> action,
                                 QString title, QString message, QString deleteButtonText = QStringLiteral("Delete"));
};

} // namespace brevadine::app
