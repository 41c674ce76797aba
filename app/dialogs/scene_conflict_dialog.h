// app/dialogs/scene_conflict_dialog.h: asks which of two versions of a scene stays, the author's or
// the one another device saved: for a queued save at replay, and for an online save the server
// refused. The version not kept is kept as a snapshot of the scene, so no words are lost.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace brevadine::app {

// "\"The Thaw\" was changed on another device since you opened it. Which version would you like to keep?"
[[nodiscard]] QString onlineConflictQuestion(const std::optional<QString> &sceneTitle);

// true keeps the author's version. It cannot be dismissed: the scene waits for the answer, and
// neither Escape nor a click beside the card ends the question.
// It takes the keyboard as it opens, often under the author's typing. The keys typed at it that
// would have been text are kept for the text and go into it as the author answers, before the
// answer is acted on: in the version kept, or in the snapshot of the author's. Space and Enter,
// which answer, are such keys too until the typing has paused or the author has moved in the
// question (Tab, the arrows, Escape).
class SceneConflictDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTypingPause{1000};

    SceneConflictDialog(ProviderContainer &container, const QString &question, const QString &keepMineLabel,
                        QWidget *parent);
    [[nodiscard]] DialogButton *useServerButton() const { return m_useServer; }
    [[nodiscard]] DialogButton *keepMineButton() const { return m_keepMine; }
    // Whether Space and Enter answer now.
    [[nodiscard]] bool takesAnswerKeys() const { return m_takesAnswerKeys; }

protected:
    void reject() override {}   // Escape leaves the question open
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The keys kept go into the text, the answer is given, and the keyboard goes back to where
    // the author wrote.
    void answer(bool keepMine);
    void takeAnswerKeys();

    DialogButton *m_useServer;
    DialogButton *m_keepMine;
    QPointer<QWidget> m_typing;   // the text that had the keyboard as the question came
    std::vector<std::unique_ptr<QKeyEvent>> m_typedOn;   // keys for it, in the order typed
    QTimer m_pause;
    bool m_takesAnswerKeys = false;
};

} // namespace brevadine::app
