// app/dialogs/typing_grace.h: a dialog that opens on its own while the author types takes no keys
// meant for the text. Until the keys have paused for a moment, each key goes on to the widget that
// had the keyboard, and no control of the dialog takes the focus, so a Space or Enter aimed at the
// text can neither be lost nor answer a question the author has not read.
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

    // Over `dialog`, whose controls take no focus until it ends; `typing` gets the keys meanwhile.
    // `settled` runs once, when it ends.
    TypingGrace(QWidget *dialog, QWidget *typing, std::function<void()> settled);
    [[nodiscard]] bool isHolding() const { return m_holding; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settle();

    QWidget *m_dialog;
    QPointer<QWidget> m_typing;
    std::function<void()> m_settled;
    QTimer m_quiet;
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> m_policies;   // restored when it ends
    bool m_holding = true;
};

} // namespace brevadine::app
