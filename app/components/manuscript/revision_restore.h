// app/components/manuscript/revision_restore.h: putting a scene snapshot back, from the revisions
// panel and from the comparison alike. A snapshot goes into the scene it was taken of (never
// whichever scene has the focus), only where the editor shows that scene and may change it; the
// text it replaces is kept as a snapshot first, so a restore is never the loss of the present
// text. With track changes on (an editor's view of a shared book), the restore is a tracked edit.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class QWidget;

namespace brevadine::app {

// The date of a snapshot as its card and the comparison show it: "MMM d, yyyy · h:mm a", local.
[[nodiscard]] QString snapshotDateText(const protocol::Timestamp &time);

// The label of the snapshot that keeps the text a restore replaces.
[[nodiscard]] QString safetySnapshotTitle(const QString &restoredTitle);

// Whether the editor behind the reference may take this snapshot now: it has content, and its
// scene is shown, loaded and writable.
[[nodiscard]] bool canRestoreRevision(const DocumentEditorRef &ref, const protocol::SceneRevision &revision);

// "Restore Snapshot": true when the author chose "Restore".
QCoro::Task<bool> confirmRestore(ProviderContainer &container, QWidget *parent, QString title);

// Keeps the scene's present text as a snapshot, then restores; true when restored. Nothing when
// the snapshot may not be restored (see above) or the editor went away meanwhile; a failed
// safety snapshot stops the restore and reaches the caller.
QCoro::Task<bool> restoreRevision(ProviderContainer &container, std::shared_ptr<const DocumentEditorRef> ref,
                                  protocol::SceneRevision revision);

} // namespace brevadine::app
