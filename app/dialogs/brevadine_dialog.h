// app/dialogs/brevadine_dialog.h: the one frame of the application's modal dialogs: a card with a
// title row and close button, a scrolling body and a right-aligned row of action buttons, over a
// dimmed window. A dialog closes once, with true, false or no result; run() waits for that.
// It also carries the common pattern of the create, rename and edit dialogs: the busy flag, the
// write awaited behind a guard, the notice of a failure.
#pragma once

#include "app/dialogs/dialog_edit_watch.h"
#include "app/providers/provider_container.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"

#include <QDialog>
#include <QPushButton>
#include <QVariant>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace brevadine::app {

class ModalBarrier;
class ProgressRing;
class ProviderContainer;

// An action of the frame's row: the primary one filled, the secondary one flat.
class DialogButton : public QPushButton
{
    Q_OBJECT
public:
    DialogButton(const QString &label, bool isPrimary, QWidget *parent = nullptr);
    [[nodiscard]] bool isPrimary() const { return m_primary; }
    // Ignores presses; the primary button shows a spinner in place of its label.
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }
protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;   // Enter presses it
private:
    bool m_primary;
    bool m_loading = false;
    QString m_label;
    ProgressRing *m_spinner = nullptr;
};

class BrevadineDialog : public QDialog
{
    Q_OBJECT
public:
    // True after a write, false when nothing was written, none when dismissed.
    using Result = std::optional<bool>;
    static constexpr double kSmallWidth = 450;

    // Shown over `parent`'s window once run() is awaited.
    BrevadineDialog(ProviderContainer &container, const QString &title, double width, QWidget *parent);
    ~BrevadineDialog() override;   // a dialog destroyed with its window closes with none

    void setContent(QWidget *content);
    // A dialog of several steps names each in the title row.
    void setTitleText(const QString &title);
    // Appends a button to the action row (secondary first, primary last: 12 px apart).
    DialogButton *addAction(const QString &label, bool isPrimary);
    // Puts a widget at the start of the action row, the other actions pushed to the right.
    void addLeadingAction(QWidget *widget);
    // The widget that takes the focus when the dialog opens.
    void setFirstFocus(QWidget *widget) { m_firstFocus = widget; }
    // A click on the dimmed window beside the card closes the dialog unless this is turned off,
    // or the author has typed into or changed a field since it opened: a stray click must not
    // throw their words away. Cancel, the close button and Escape still close it.
    void setClosesOnOutsideClick(bool closes) { m_closesOnOutsideClick = closes; }
    // The fields the frame follows are Qt's own inputs and the rich editor; a dialog whose own
    // widget took the author's change says so here.
    void noteEdited() { m_edits.markEdited(); }
    [[nodiscard]] bool hasEdits() const { return m_edits.edited(); }
    // On a window narrow enough for the mobile layout the dialog covers all of it, square, in
    // place of the floating card.
    void setFillsNarrowWindow(bool fills) { m_fillsNarrowWindow = fills; }
    [[nodiscard]] bool fillsWindow() const;
    [[nodiscard]] QMargins shadowRoom() const;

    // Shows the dialog and waits until it closes; the dialog deletes itself afterwards.
    QCoro::Task<Result> run();
    // Ends the dialog with the result; later calls change nothing.
    void closeWith(Result result);
    [[nodiscard]] bool isShown() const { return !m_closed; }

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] ProviderContainer &container() const { return m_container; }
    [[nodiscard]] const BrevadineTheme &theme() const { return m_theme; }   // its primary is the accent, kept current
    [[nodiscard]] const BrevadineColors &colors() const { return m_colors; }

    // A short notice at the foot of the window the dialog was opened over.
    void showNotice(const QString &text);

    // The pattern's confirm: busy, the write awaited; then, only while the dialog is still shown,
    // close with true, or run `undo` (when given), show "<errorPrefix><error>" and stay open; busy is
    // cleared either way. It runs on by itself and catches what the write throws; the caller need
    // not await it.
    QCoro::Task<> perform(std::function<QCoro::Task<>()> write, QString errorPrefix, std::function<void()> undo = {});
    // As perform, but a failure is told inside the dialog: `tell` gets "<errorPrefix><error>".
    QCoro::Task<> performTelling(std::function<QCoro::Task<>()> write, QString errorPrefix, std::function<void(const QString &)> tell);

protected:
    // Sizes the card to its content again, as after fields were shown or hidden.
    void refit();
    // The window the dialog covers changed size; the card is placed again right after. A content
    // of a fixed size sizes itself again here, within the limits below.
    virtual void windowResized() {}
    // The most height a content given to setContent takes of the window the dialog covers
    // before the body scrolls.
    [[nodiscard]] int contentHeightLimit() const;
    // The most width a content takes before the body scrolls sideways: the card's, which with its
    // shadow stays inside the window the dialog covers.
    [[nodiscard]] int contentWidthLimit() const;
    // Disables or enables what the dialog's state says; the base keeps the flag.
    virtual void setBusy(bool busy);
    void reject() override;   // Escape and the close button: no result
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Enter confirms from a drop-down, as in the desktop's own dialogs; in a text field the
    // dialog's own handling of Enter applies.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Waiter
    {
        bool done = false;
        Result result;
        std::coroutine_handle<> handle;
    };
    struct ClosedAwaiter
    {
        std::shared_ptr<Waiter> waiter;
        [[nodiscard]] bool await_ready() const { return waiter->done; }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        [[nodiscard]] Result await_resume() const { return waiter->result; }
    };
    void place();
    [[nodiscard]] int bodyHeightLimit() const;
    [[nodiscard]] int cardWidthLimit() const;
    void deliver(Result result);

    ProviderContainer &m_container;
    BrevadineColors m_colors;
    BrevadineTheme m_theme;
    double m_width;
    QWidget *m_host;   // the window the dialog covers
    QLabel *m_title;
    QToolButton *m_close;
    QScrollArea *m_body;
    QWidget *m_actionRow;
    QHBoxLayout *m_actions;
    QWidget *m_firstFocus = nullptr;
    std::shared_ptr<Waiter> m_waiter = std::make_shared<Waiter>();
    bool m_closed = false;
    bool m_busy = false;
    bool m_refitPending = false;
    bool m_closesOnOutsideClick = true;
    DialogEditWatch m_edits;
    bool m_fillsNarrowWindow = false;
    bool m_translucent = false;   // false where see-through pixels would be drawn black: no shadow then
    QString m_sheet;             // the frame's style sheet as last built from the theme
    Subscription m_accentWatch;  // the frame and its buttons follow the accent while open
};

// The write of a dialog that does not hand on what the action returned.
template<typename T>
QCoro::Task<> ignoringResult(QCoro::Task<T> action)
{
    co_await std::move(action);
}

// What a dialog hands back besides its flag: shared with its show(), which reads it once the
// dialog has closed (the dialog itself may be gone by then).
template<typename T>
using DialogAnswer = std::shared_ptr<std::optional<T>>;

// The write of a dialog that hands on what the action returned.
template<typename T>
QCoro::Task<> keepingResult(DialogAnswer<T> answer, QCoro::Task<T> action)
{
    *answer = co_await std::move(action);
}

// The answer of a dialog that closed with `result`: only a dialog that closed with true made it.
template<typename T>
std::optional<T> answerOf(const BrevadineDialog::Result &result, const DialogAnswer<T> &answer)
{
    return result == std::optional(true) ? *answer : std::nullopt;
}

} // namespace brevadine::app
