// app/components/manuscript/revision_diff_dialog.h: the comparison of a snapshot with the scene's
// present text: the two side by side as plain text, the snapshot's words that are gone in red,
// the present text's new words in green, and the snapshot's restore. The comparison runs once,
// when the dialog is made; both panes are read-only.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/components/manuscript/revision_diff.h"
#include "app/dialogs/brevadine_dialog.h"
#include "protocol/records.h"
#include "richtext/controller/rich_controller.h"

#include <memory>
#include <optional>

namespace brevadine::app {

inline constexpr QRgb kDiffRemoved = 0xFFEF5350;
inline constexpr QRgb kDiffAdded = 0xFF4CAF50;

// The snapshot side (equal and deleted tokens, the deleted ones red) and the present side (equal
// and inserted tokens, the inserted ones green); a side without a step is one line break.
[[nodiscard]] richtext::Delta buildLeftDelta(const QList<DiffOp> &steps);
[[nodiscard]] richtext::Delta buildRightDelta(const QList<DiffOp> &steps);
// A side's document: a line break is added unless the last insert ends with one.
[[nodiscard]] richtext::Document buildDocument(const richtext::Delta &delta);

class RevisionDiffDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    // `current`: the focused scene's Delta JSON when the dialog was opened; none without an editor.
    RevisionDiffDialog(ProviderContainer &container, protocol::SceneRevision revision, std::optional<QString> current,
                       std::shared_ptr<const DocumentEditorRef> editor, QWidget *parent);
    ~RevisionDiffDialog() override;

    // Opens it and waits until it closes.
    static QCoro::Task<> show(ProviderContainer &container, QWidget *parent, protocol::SceneRevision revision,
                              std::optional<QString> current, std::shared_ptr<const DocumentEditorRef> editor);

    [[nodiscard]] richtext::RichController &leftController() { return *m_left; }
    [[nodiscard]] richtext::RichController &rightController() { return *m_right; }
    [[nodiscard]] DialogButton *restoreButton() const { return m_restore; }

private:
    QWidget *buildBody();
    QCoro::Task<> confirmRestore();

    protocol::SceneRevision m_revision;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    std::unique_ptr<richtext::RichController> m_left;
    std::unique_ptr<richtext::RichController> m_right;
    DialogButton *m_restore = nullptr;
};

} // namespace brevadine::app
