// app/components/manuscript/revisions_panel.h: the writing toolbar's panel of the active scene's
// snapshots: their count, "Take Snapshot", and one card per snapshot that opens the comparison,
// restores it or deletes it. The list is the provider's, read anew whenever it changes; the panel
// keeps only whether a snapshot is being saved. Its host builds a new panel for another scene.
// Beside a read-only editor (a reader of a shared book) snapshots are only looked at: neither
// "Take Snapshot" nor delete is offered.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/theme/brevadine_colors.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QFrame>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

class ProgressRing;

// "N snapshot" or "N snapshots".
[[nodiscard]] QString snapshotCountText(qsizetype count);

// One snapshot: title, date, word count; a click or Enter opens the comparison.
class RevisionCard : public QFrame
{
    Q_OBJECT
public:
    RevisionCard(const protocol::SceneRevision &revision, const BrevadineColors &colors, QWidget *parent);
    [[nodiscard]] const protocol::SceneRevision &revision() const { return m_revision; }
    [[nodiscard]] QToolButton *restoreButton() const { return m_restore; }
    [[nodiscard]] QToolButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void openRequested();
    void restoreRequested();
    void deleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    protocol::SceneRevision m_revision;
    QLabel *m_title;
    QToolButton *m_restore;
    QToolButton *m_delete;
};

class RevisionsPanel : public QWidget
{
    Q_OBJECT
public:
    RevisionsPanel(ProviderContainer &container, std::optional<protocol::Uuid> sceneId,
                   std::shared_ptr<const DocumentEditorRef> editor, QWidget *parent = nullptr);

    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] QList<RevisionCard *> cards() const;
    [[nodiscard]] QPushButton *takeSnapshotButton() const { return m_take; }

    // The flows behind the buttons; each runs on by itself and reports its own failure.
    QCoro::Task<> takeSnapshot();
    QCoro::Task<> confirmRestore(protocol::SceneRevision revision);
    QCoro::Task<> deleteRevision(protocol::SceneRevision revision);
    QCoro::Task<> openDiff(protocol::SceneRevision revision);

private:
    void rebuild();
    void setSaving(bool saving);
    void clearList();

    ProviderContainer &m_container;
    std::optional<protocol::Uuid> m_sceneId;
    std::shared_ptr<const DocumentEditorRef> m_editor;
    bool m_saving = false;
    bool m_reader = false;
    QLabel *m_count = nullptr;
    QPushButton *m_take = nullptr;
    ProgressRing *m_savingRing = nullptr;
    QVBoxLayout *m_list = nullptr;
    Subscription m_watch;
};

} // namespace brevadine::app
