// app/dialogs/scene_conflict_dialog.h: asks which of two versions of a scene stays, the author's or
// the one another device saved: for a queued save at replay, and for an online save the server
// refused. The version not kept is kept as a snapshot of the scene, so no words are lost.
#pragma once

#include "app/dialogs/brevadine_dialog.h"

#include <QPointer>

#include <optional>

namespace brevadine::app {

// "\"The Thaw\" was changed on another device since you opened it. Which version would you like to keep?"
[[nodiscard]] QString onlineConflictQuestion(const std::optional<QString> &sceneTitle);

// true keeps the author's version. It cannot be dismissed: the scene waits for the answer, and
// neither Escape nor a click beside the card ends the question.
class SceneConflictDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    SceneConflictDialog(ProviderContainer &container, const QString &question, const QString &keepMineLabel,
                        QWidget *parent);
    [[nodiscard]] DialogButton *useServerButton() const { return m_useServer; }
    [[nodiscard]] DialogButton *keepMineButton() const { return m_keepMine; }
protected:
    void reject() override {}   // Escape leaves the question open
private:
    // Back to where the author wrote: the next key goes into the text.
    void answer(bool keepMine);

    DialogButton *m_useServer;
    DialogButton *m_keepMine;
    QPointer<QWidget> m_typing;   // the text that had the keyboard as the question came
};

} // namespace brevadine::app
