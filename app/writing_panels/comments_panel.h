// app/writing_panels/comments_panel.h: the writing toolbar's comments on one scene: a box that
// adds a comment anchored to the editor's selection, and one card per thread with its quote (a tap
// jumps to the anchor), body, replies and the reply, resolve and delete buttons. The list is the
// server's, read anew whenever the scene's comments reload; the panel never patches it. Comments
// go straight to the server: offline every write fails with a notice or quietly, as listed.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/writing_panels/comment_threads.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QCoroTask>
#include <QFrame>
#include <QPushButton>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace brevadine::app {

class ActionButton;
class ProgressRing;

// A filled button that shows a small progress ring in place of its text while busy, and is then
// disabled. Return and Enter press it as Space does.
class BusyButton : public QPushButton
{
    Q_OBJECT
public:
    BusyButton(const ToolbarLook &look, const QString &text, double height, QWidget *parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_text;
    ProgressRing *m_ring;
    bool m_busy = false;
};

// The quote a thread is anchored to, in italics over at most three lines; when the comment has a
// whole anchor, a pin follows it and a click, Return or Space jumps to it.
class CommentQuoteRow : public QFrame
{
    Q_OBJECT
public:
    CommentQuoteRow(const ToolbarLook &look, const QString &quote, bool jumps, QWidget *parent = nullptr);
    [[nodiscard]] bool jumps() const { return m_jumps; }
    [[nodiscard]] QString shownText() const;

Q_SIGNALS:
    void jumpRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
    QString m_quote;
    bool m_jumps;
    QLabel *m_text;
};

// One thread's card. It keeps its reply field, whether it is shown and whether a reply is being
// sent while the list around it is rebuilt; the rest is made anew from each listing.
class CommentThreadView : public QFrame
{
    Q_OBJECT
public:
    CommentThreadView(ProviderContainer &container, const ToolbarLook &look, protocol::Uuid sceneId,
                      std::function<void(const protocol::SceneComment &)> jumpToAnchor, bool readOnly, QWidget *parent = nullptr);
    // The listing's thread; `now` dates the ages, which are not refreshed until the next listing.
    void setThread(const CommentThread &thread, const protocol::Timestamp &now);
    [[nodiscard]] const CommentThread &thread() const { return m_thread; }
    [[nodiscard]] bool isResolved() const { return m_thread.first.resolvedAt.has_value(); }

    [[nodiscard]] CommentQuoteRow *quoteRow() const { return m_quote; }
    [[nodiscard]] QLabel *bodyLabel() const { return m_body; }
    // The footer's and the replies' buttons by their tooltip ("Reply", "Resolve", "Unresolve",
    // "Delete", "Delete reply"), in the order shown.
    [[nodiscard]] QList<ActionButton *> buttons(const QString &tooltip) const;
    [[nodiscard]] QPlainTextEdit *replyField() const { return m_replyField; }
    [[nodiscard]] BusyButton *sendButton() const { return m_send; }
    [[nodiscard]] bool isReplying() const { return m_replying; }
    [[nodiscard]] bool isSending() const { return m_sending; }

    // The flows behind the buttons; each runs on by itself and reports its own failure.
    void toggleReplying();
    QCoro::Task<> sendReply();
    QCoro::Task<> toggleResolved();
    QCoro::Task<> confirmDelete(protocol::SceneComment comment);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildContent(const protocol::Timestamp &now);

    ProviderContainer &m_container;
    ToolbarLook m_look;
    protocol::Uuid m_sceneId;
    std::function<void(const protocol::SceneComment &)> m_jumpToAnchor;
    CommentThread m_thread;
    QWidget *m_content = nullptr;
    CommentQuoteRow *m_quote = nullptr;
    QLabel *m_body = nullptr;
    QWidget *m_replyBox;
    QPlainTextEdit *m_replyField;
    BusyButton *m_send;
    bool m_readOnly;   // shown without Reply, Resolve and Delete
    bool m_replying = false;
    bool m_sending = false;
};

class CommentsPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    CommentsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    // Keyed by the scene, so only the editor behind the reference can change here.
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QPlainTextEdit *commentField() const { return m_field; }
    [[nodiscard]] BusyButton *addButton() const { return m_add; }
    [[nodiscard]] QPushButton *resolvedToggle() const { return m_toggle; }
    [[nodiscard]] bool isAdding() const { return m_adding; }
    [[nodiscard]] bool showsResolved() const { return m_showResolved; }
    // The thread cards in the order shown, and the centred line shown instead of them, if any.
    [[nodiscard]] QList<CommentThreadView *> threadViews() const;
    [[nodiscard]] QString listMessage() const;
    [[nodiscard]] bool isLoading() const;

    QCoro::Task<> addComment();
    void toggleShowResolved();

private:
    void rebuild();
    void jumpToAnchor(const protocol::SceneComment &comment) const;

    ProviderContainer &m_container;
    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    QPlainTextEdit *m_field = nullptr;
    BusyButton *m_add = nullptr;
    QPushButton *m_toggle = nullptr;
    QVBoxLayout *m_list = nullptr;
    QLabel *m_message = nullptr;
    ProgressRing *m_loadingRing = nullptr;
    std::vector<CommentThreadView *> m_threads;   // in the order shown
    bool m_adding = false;
    bool m_showResolved = false;
    bool m_readOnly = false;
    Subscription m_watch;
};

} // namespace brevadine::app
