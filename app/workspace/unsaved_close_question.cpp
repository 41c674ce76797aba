// app/workspace/unsaved_close_question.cpp
#include "app/workspace/unsaved_close_question.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QLabel>

namespace brevadine::app {

using Answer = WorkspaceController::UnsavedCloseAnswer;

// Asks in a dialog whether to save, discard or keep open, and suspends the caller until it is
// answered. The buttons close the dialog with an optional bool, which is translated into an Answer
// at the end. The container is held by reference across the wait, so it must outlive the question.
QCoro::Task<Answer> askToCloseUnsavedTab(ProviderContainer &container, QPointer<QWidget> parent, QString title)
{
    if (!parent)
        co_return Answer::save;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Unsaved Changes"), BrevadineDialog::kSmallWidth, parent);
    dialog->setObjectName(QStringLiteral("unsavedCloseDialog"));
    auto *message = new QLabel(QObject::tr("“%1” has unsaved changes. Would you like to save them before closing?").arg(title));
    message->setObjectName(QStringLiteral("unsavedCloseMessage"));
    // The title is the user's text: as plain text, a name like <b>x</b> appears literally and is
    // not rendered as markup.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    dialog->setContent(message);
    // The dialog closes with true (save), false (discard) or none (cancel, Escape, the close button).
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    cancel->setObjectName(QStringLiteral("cancelCloseButton"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    DialogButton *discard = dialog->addAction(QObject::tr("Discard"), false);
    discard->setObjectName(QStringLiteral("discardCloseButton"));
    discard->setStyleSheet(QStringLiteral("color: #B3261E;"));
    QObject::connect(discard, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    DialogButton *save = dialog->addAction(QObject::tr("Save"), true);
    save->setObjectName(QStringLiteral("saveCloseButton"));
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(save);
    const BrevadineDialog::Result result = co_await dialog->run();
    // This tests whether there is a value, not what it is: Discard's false passes on to the next
    // line, and only an empty result means cancel.
    if (!result)
        co_return Answer::cancel;
    co_return *result ? Answer::save : Answer::discard;
}

} // namespace brevadine::app
