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
// It takes the keyboard as it opens, at a pause in the author's typing or under it. The keys
// typed at it that would have been text are kept for the text and go into it as the author
// answers, before the answer is acted on: in the version kept, or in the snapshot of the
// author's. Space, the key an author typing on most often starts with, answers only once the
// author has moved in the question (Tab, the arrows, Escape); Enter answers unless it comes
// within a moment of a key typed at it, as part of that typing.
// However else it ends (closed with its window, at quit, destroyed with its host), and when the
// text under it goes away (its tab closed, its view rebuilt), the keys kept go into the text
// unanswered: the scene stays unsaved with them, for its host's last save or the next question.
// Meanwhile the text's host (a HeldKeysKeeper) keeps them in a copy that outlives a kill.
class SceneConflictDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTypingPause{1000};

    SceneConflictDialog(ProviderContainer &container, const QString &question, const QString &keepMineLabel,
                        QWidget *parent);
    ~SceneConflictDialog() override;
    [[nodiscard]] DialogButton *useServerButton() const { return m_useServer; }
    [[nodiscard]] DialogButton *keepMineButton() const { return m_keepMine; }
    // Whether Enter answers now, and Space.
    [[nodiscard]] bool takesEnter() const { return m_moved || !m_typingOn.isActive(); }
    [[nodiscard]] bool takesSpace() const { return m_moved; }

protected:
    void reject() override {}   // Escape leaves the question open
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The keys kept go into the text, the answer is given, and the keyboard goes back to where
    // the author wrote.
    void answer(bool keepMine);
    // The keys kept go into the text, in the order typed, while it can take them.
    void putKeptKeysIn();
    // The host of the text keeps a copy of it with the keys kept typed in, against a kill.
    void keepCopyOfKeptKeys();

    DialogButton *m_useServer;
    DialogButton *m_keepMine;
    QPointer<QWidget> m_typing;   // the text that had the keyboard as the question came
    std::vector<std::unique_ptr<QKeyEvent>> m_typedOn;   // keys for it, in the order typed
    QTimer m_typingOn;      // runs from the question's opening and from each key kept, for kTypingPause
    bool m_moved = false;   // in the question with Tab, an arrow or Escape
};

} // namespace brevadine::app
