// app/writing_panels/track_changes_panel.h: the writing toolbar's list of one scene's pending
// tracked changes, read from the editor at every build, with Accept and Reject on each card and
// both for all at once. The editor does the work and saves the scene; its change revision, which
// goes up after every decision, rebuilds the list. The panel keeps nothing of its own.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/components/manuscript/track_changes.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace brevadine::app {

class ActionButton;

// "1 pending change", "N pending changes".
[[nodiscard]] QString pendingChangesText(qsizetype count);
// A change's text as its card quotes it: trimmed, "(whitespace)" when nothing is left, and cut to
// 80 characters followed by "…" when longer.
[[nodiscard]] QString changeQuoteText(const QString &text);

// A small rounded text button in its colour: bold label, the colour at 15 % behind it, 35 % round it.
class PillButton : public QAbstractButton
{
    Q_OBJECT
public:
    PillButton(const ToolbarLook &look, const QString &label, const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ToolbarLook m_look;
    QColor m_color;
};

// One change, drawn in its author's colour: kind and author, the quoted text (struck through for
// a deletion) and the two pills.
class ChangeItem : public QFrame
{
    Q_OBJECT
public:
    ChangeItem(const ToolbarLook &look, const TrackedChange &change, const QColor &authorColor, QWidget *parent = nullptr);
    [[nodiscard]] const TrackedChange &change() const { return m_change; }
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString quote() const;
    [[nodiscard]] PillButton *acceptButton() const { return m_accept; }
    [[nodiscard]] PillButton *rejectButton() const { return m_reject; }

Q_SIGNALS:
    void acceptRequested();
    void rejectRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ToolbarLook m_look;
    TrackedChange m_change;
    QColor m_color;
    QLabel *m_headline;
    QWidget *m_quote;
    PillButton *m_accept;
    PillButton *m_reject;
};

class TrackChangesPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    TrackChangesPanel(const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    // Keyed by the scene: a new editor behind the reference is read and followed from here on.
    void setInputs(const ToolPanelInputs &inputs) override;

    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString message() const;   // the centred line, when one is shown
    [[nodiscard]] QList<ChangeItem *> items() const;
    [[nodiscard]] ActionButton *acceptAllButton() const { return m_acceptAll; }
    [[nodiscard]] ActionButton *rejectAllButton() const { return m_rejectAll; }

private:
    void rebuild();
    void follow(DocumentEditorState *editor);
    [[nodiscard]] DocumentEditorState *editor() const;

    ToolbarLook m_look;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editorRef;
    QWidget *m_body = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_message = nullptr;
    ActionButton *m_acceptAll = nullptr;
    ActionButton *m_rejectAll = nullptr;
    QPointer<DocumentEditorState> m_followed;
    QMetaObject::Connection m_revisionWatch;
};

} // namespace brevadine::app
