// app/dialogs/scene_conflict_dialog.cpp
#include "app/dialogs/scene_conflict_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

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
    if (auto *close = findChild<QToolButton *>(QStringLiteral("dialogClose")))
        close->hide();   // only an answer ends it
    // Nor does a click beside the card: the scene would wait unsaved with nobody left to ask.
    setClosesOnOutsideClick(false);
    // A question takes the keyboard: Enter or Space answers with the choice that keeps the
    // author's words in the scene, Tab goes to the other one.
    setFirstFocus(m_keepMine);
}

void SceneConflictDialog::answer(bool keepMine)
{
    closeWith(keepMine);
    // The window under the question is not always given the keyboard back when it goes: with no
    // window manager, or none that does.
    if (m_typing && m_typing->isVisible()) {
        m_typing->window()->activateWindow();
        m_typing->setFocus(Qt::ActiveWindowFocusReason);
    }
}

} // namespace brevadine::app
