// app/dialogs/typing_grace.h: a dialog that opens on its own takes no keys meant for the text. Each
// key goes on to the widget that had the keyboard, so a Space or Enter aimed at the text can neither
// be lost nor answer a question the author has not read. Until the keys have paused for a moment no
// control of the dialog can take the focus; after that, Tab or a click is the author's way into it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace brevadine::app {

class TypingGrace : public QObject
{
    Q_OBJECT
public:
    // The pause that ends it: each key typed meanwhile starts it anew.
    static constexpr std::chrono::milliseconds kQuiet{1000};

    // Over `dialog`, whose controls take no focus until the pause; `typing` gets the keys the
    // dialog itself is sent. `settled` runs once, at the pause.
    TypingGrace(QWidget *dialog, QWidget *typing, std::function<void()> settled);
    [[nodiscard]] bool isHolding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settle();

    QWidget *m_dialog;
    QPointer<QWidget> m_typing;
    QPointer<QWidget> m_typingWindow;   // whose focus takes the keys if the text widget was replaced
    std::function<void()> m_settled;
    QTimer m_quiet;
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> m_policies;   // restored when it ends
    bool m_holding = true;
};

} // namespace brevadine::app
