// app/dialogs/scene_conflict_dialog.cpp
#include "app/dialogs/scene_conflict_dialog.h"

#include "app/dialogs/held_keys_keeper.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace brevadine::app {

namespace {
constexpr double kConflictWidth = 540;   // both answers side by side, at full length
} // namespace

QString onlineConflictQuestion(const std::optional<QString> &sceneTitle)
{
    return u'"' + sceneTitle.value_or(QStringLiteral("A scene")) + u'"'
           + QStringLiteral(" was changed on another device since you opened it. Which version would you like to keep?");
}

SceneConflictDialog::SceneConflictDialog(ProviderContainer &container, const QString &question,
                                         const QString &keepMineLabel, QWidget *parent)
    : BrevadineDialog(container, tr("Sync Conflict"), kConflictWidth, parent)
{
    setObjectName(QStringLiteral("sceneConflictDialog"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *label = new QLabel(question);
    label->setObjectName(QStringLiteral("conflictQuestion"));
    label->setTextFormat(Qt::PlainText);   // a scene title is the author's text, not markup
    label->setWordWrap(true);
    column->addWidget(label);
    auto *kept = new QLabel(tr("The version you do not keep is saved as a snapshot of the scene."));
    kept->setObjectName(QStringLiteral("conflictSnapshotNote"));
    kept->setWordWrap(true);
    column->addWidget(kept);
    setContent(body);
    m_useServer = addAction(tr("Use server version"), false);
    m_keepMine = addAction(keepMineLabel, true);
    // The buttons' bold face comes from the style sheet after they were measured: the longer
    // labels would be cut. Measured with that face, they fit.
    QFont bold = font();
    bold.setPixelSize(14);
    bold.setWeight(QFont::Bold);
    const QFontMetrics metrics(bold);
    for (DialogButton *button : {m_useServer, m_keepMine})
        button->setMinimumWidth(metrics.horizontalAdvance(button->text()) + 52);   // the style's padding, and some
    connect(m_useServer, &QPushButton::clicked, this, [this] { answer(false); });
    connect(m_keepMine, &QPushButton::clicked, this, [this] { answer(true); });
    if (parent)
        m_typing = parent->window()->focusWidget();
    if (m_typing)
        m_typing->installEventFilter(this);   // its hiding is the text going away under the question
    for (QObject *watched : std::initializer_list<QObject *>{this, m_useServer, m_keepMine})
        watched->installEventFilter(this);
    m_typingOn.setSingleShot(true);
    m_typingOn.setInterval(kTypingPause);
    if (auto *close = findChild<QToolButton *>(QStringLiteral("dialogClose")))
        close->hide();   // only an answer ends it
    // Nor does a click beside the card: the scene would wait unsaved with nobody left to ask.
    setClosesOnOutsideClick(false);
    // A question takes the keyboard: Enter or Space answers with the choice that keeps the
    // author's words in the scene, Tab goes to the other one.
    setFirstFocus(m_keepMine);
}

SceneConflictDialog::~SceneConflictDialog()
{
    putKeptKeysIn();   // destroyed unanswered, the text outliving it
}

void SceneConflictDialog::closeEvent(QCloseEvent *event)
{
    putKeptKeysIn();   // before the close ends the question: the host saves what the text holds
    BrevadineDialog::closeEvent(event);
}

void SceneConflictDialog::showEvent(QShowEvent *event)
{
    BrevadineDialog::showEvent(event);
    if (m_typing)
        m_typingOn.start();   // it may open under the author's typing
}

namespace {

bool movesInAQuestion(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

bool SceneConflictDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_typing) {
        // Its tab closed or its view rebuilt: the host saves or queues the text next, keys included.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            putKeptKeysIn();
        return false;
    }
    if (event->type() != QEvent::KeyPress || !isShown() || !m_typing)
        return BrevadineDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (movesInAQuestion(key->key())) {
        m_moved = true;   // the author is in the question now
        m_typingOn.stop();
        return BrevadineDialog::eventFilter(watched, event);
    }
    if ((key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) != Qt::NoModifier)
        return BrevadineDialog::eventFilter(watched, event);   // a shortcut, not text
    const bool space = key->key() == Qt::Key_Space;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if ((space && takesSpace()) || (enter && takesEnter()))
        return BrevadineDialog::eventFilter(watched, event);   // an answer
    const bool forText = space || enter || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                         || (!key->text().isEmpty() && key->text().front().isPrint());
    if (!forText)
        return BrevadineDialog::eventFilter(watched, event);
    m_typedOn.push_back(std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                                    key->count()));
    m_typingOn.start();
    keepCopyOfKeptKeys();
    return true;
}

void SceneConflictDialog::answer(bool keepMine)
{
    if (!isShown())
        return;
    putKeptKeysIn();
    closeWith(keepMine);
    // The window under the question is not always given the keyboard back when it goes: with no
    // window manager, or none that does.
    if (m_typing && m_typing->isVisible()) {
        m_typing->window()->activateWindow();
        m_typing->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void SceneConflictDialog::keepCopyOfKeptKeys()
{
    for (QWidget *host = m_typing; host; host = host->parentWidget()) {
        if (auto *keeper = dynamic_cast<HeldKeysKeeper *>(host)) {
            keeper->keepWithHeldKeys(*m_typing, m_typedOn);
            return;
        }
    }
}

void SceneConflictDialog::putKeptKeysIn()
{
    // Taken first: a key sent may end the dialog again, as its text's hiding would.
    const std::vector<std::unique_ptr<QKeyEvent>> keys = std::exchange(m_typedOn, {});
    if (!m_typing)
        return;
    for (const std::unique_ptr<QKeyEvent> &key : keys)
        QCoreApplication::sendEvent(m_typing, key.get());
}

} // namespace brevadine::app
