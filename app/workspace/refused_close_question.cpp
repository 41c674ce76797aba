// app/workspace/refused_close_question.cpp
#include "app/workspace/refused_close_question.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QLabel>

namespace brevadine::app {

// Asks in a dialog whether a tab with a refused save may close, and completes with the answer once
// the dialog has ended. Each button ends the dialog with its own value, and only true lets the tab
// close.
QCoro::Task<bool> askToCloseRefusedTab(ProviderContainer &container, QPointer<QWidget> parent, QString title, QString reason)
{
    // The QPointer reads null once the widget is destroyed, so a parent that has gone by now also
    // skips the question.
    if (!parent)
        co_return true;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Close “%1”?").arg(title), BrevadineDialog::kSmallWidth, parent);
    dialog->setObjectName(QStringLiteral("refusedCloseDialog"));
    auto *message = new QLabel(QObject::tr("The server refused to save this tab's words (%1). Closed now, they are kept in "
                                           "the offline queue on this device and sent again later.")
                                   .arg(reason));
    message->setObjectName(QStringLiteral("refusedCloseMessage"));
    message->setWordWrap(true);
    dialog->setContent(message);
    DialogButton *cancel = dialog->addAction(QObject::tr("Keep Open"), false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    DialogButton *close = dialog->addAction(QObject::tr("Close and Keep in Queue"), true);
    close->setObjectName(QStringLiteral("closeAndQueueButton"));
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(cancel);   // Return on a question about the author's words keeps them in view
    const BrevadineDialog::Result result = co_await dialog->run();
    // An empty result compares unequal to true, so a dialog ended without an answer leaves the tab
    // open.
    co_return result == std::optional(true);
}

} // namespace brevadine::app
