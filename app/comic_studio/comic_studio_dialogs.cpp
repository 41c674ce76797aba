// app/comic_studio/comic_studio_dialogs.cpp
#include "app/comic_studio/comic_studio_dialogs.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QLabel>

namespace brevadine::app {

namespace {

// Puts a question to the author in a BrevadineDialog and turns the button pressed into a typed
// answer. Both coroutines take the same path: give up when the parent is gone, fill the dialog,
// wire each button to closeWith, await run(), then map its optional bool. An empty result means
// that nothing was chosen.
constexpr double kConflictWidth = 560;   // three actions in one row

QLabel *messageLabel(const QString &text, const char *name)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    // Left to itself, QLabel guesses the format and would render text that looks like markup; this
    // shows it letter for letter.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

QCoro::Task<bool> confirmComicRemoval(ProviderContainer &container, QPointer<QWidget> parent, QString title, QString message)
{
    // The QPointer is null once the widget is destroyed. With nowhere to ask, the answer is no, so
    // nothing gets removed.
    if (!parent)
        co_return false;
    auto *dialog = new BrevadineDialog(container, title, BrevadineDialog::kSmallWidth, parent);
    dialog->setObjectName(QStringLiteral("comicRemovalDialog"));
    dialog->setContent(messageLabel(message, "comicRemovalMessage"));
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *remove = dialog->addAction(QObject::tr("Delete"), true);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(remove, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(cancel);   // Enter alone never deletes
    const BrevadineDialog::Result answer = co_await dialog->run();
    // A dismissal leaves the result empty and counts as Cancel.
    co_return answer.value_or(false);
}

QCoro::Task<std::optional<ComicConflictChoice>> askComicConflict(ProviderContainer &container, QPointer<QWidget> parent)
{
    if (!parent)
        co_return std::nullopt;
    auto *dialog = new BrevadineDialog(container, QObject::tr("Resolve editing conflict"), kConflictWidth, parent);
    dialog->setObjectName(QStringLiteral("comicConflictDialog"));
    dialog->setContent(messageLabel(
        QObject::tr("This comic was saved elsewhere, on another device or by another editor. Both versions are merged; where "
                    "both changed one item, choose whose stays. The other's words are kept beside it."),
        "comicConflictMessage"));
    // Closes with false (the latest stands where both changed an item), true (mine does) or none.
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *reload = dialog->addAction(QObject::tr("Reload latest"), false);
    reload->setObjectName(QStringLiteral("reloadLatestButton"));
    reload->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgba(0, 0, 0, 0.35); border-radius: 8px; }"));
    DialogButton *keep = dialog->addAction(QObject::tr("Keep my changes"), true);
    keep->setObjectName(QStringLiteral("keepMyChangesButton"));
    // Cancel closes with no value because false already means the reload choice here.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(reload, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(keep, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(cancel);
    const BrevadineDialog::Result answer = co_await dialog->run();
    if (!answer)
        co_return std::nullopt;
    // Emptiness has to be ruled out before this line: a value_or(false), as in the removal
    // question, would turn a dismissal into a reload.
    co_return *answer ? ComicConflictChoice::overwrite : ComicConflictChoice::reload;
}

} // namespace brevadine::app
