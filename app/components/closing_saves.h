// app/components/closing_saves.h: the orderly end of the window. Closing it (its close button, Ctrl+Q,
// the desktop's termination signal) first saves every manuscript editor in it and waits for the
// saves, with "Saving…" shown over the window; only then does the window close, and with it the
// application. Signing out takes the same saves first.
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace brevadine::app {

class ClosingSaves : public QObject
{
    Q_OBJECT
public:
    // Watches the window's close and the application's Ctrl+Q for as long as both exist.
    explicit ClosingSaves(QWidget &window);

    // Closes the window the orderly way (Ctrl+Q, the termination signal).
    void quit();
    // Asked when, the saves done, editors that store only when told still hold edits: true when
    // the window may close. Without one the window stays open, as those edits would be lost.
    using HeldEditsQuestion = std::function<QCoro::Task<bool>()>;
    void setHeldEditsQuestion(HeldEditsQuestion question) { m_heldEditsQuestion = std::move(question); }
    [[nodiscard]] bool isSaving() const { return m_saving; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool isOverWindow(const QWidget *widget) const;   // the window itself, or in a dialog over it
    void closeDialogs();   // the dialogs open over the window end first
    QCoro::Task<> saveThenClose();

    QWidget &m_window;
    bool m_saving = false;
    bool m_saved = false;   // the next close goes through
    HeldEditsQuestion m_heldEditsQuestion;
};

// Saves every manuscript editor in the window (keepWords), showing "Saving…" over it meanwhile;
// returns at once when nothing is unsaved.
QCoro::Task<> saveEveryEditor(QPointer<QWidget> window);

// The layer over the window while its last saves run: the window dimmed, a card saying "Saving…".
class SavingNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SavingNotice(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brevadine::app
