// app/components/manuscript/revision_restore.cpp
#include "app/components/manuscript/revision_restore.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/state/scene_revisions.h"

#include <QLabel>
#include <QLocale>

namespace brevadine::app {

using protocol::SceneRevision;

// Formats a snapshot's date and carries a restore from the question to the changed scene.
// canRestoreRevision is the gate: the panel asks it before it puts the question, and
// restoreRevision asks it again on both sides of its wait. confirmRestore only returns the answer
// and changes nothing; restoreRevision does the work and puts no question, so a caller runs them
// in that order.
QString snapshotDateText(const protocol::Timestamp &time)
{
    // English month and marker whatever the machine's language, as every other label here.
    return QLocale::c().toString(time.toDateTime().toLocalTime(), QStringLiteral("MMM d, yyyy \u00B7 h:mm AP"));
}

QString safetySnapshotTitle(const QString &restoredTitle)
{
    // A snapshot titled Draft 2 gives Before restoring “Draft 2”.
    return QObject::tr("Before restoring \u201C%1\u201D").arg(restoredTitle);
}

bool canRestoreRevision(const DocumentEditorRef &ref, const SceneRevision &revision)
{
    // The state can be null, so it is tested before canChangeScene is asked. The scene asked about
    // is the snapshot's own.
    const DocumentEditorState *state = ref.currentState();
    return revision.content && !revision.content->isEmpty() && state && state->canChangeScene(revision.sceneId);
}

QCoro::Task<bool> confirmRestore(ProviderContainer &container, QWidget *parent, QString title)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Restore Snapshot"), BrevadineDialog::kSmallWidth, parent);
    auto *message = new QLabel(QObject::tr("Replace the current scene content with \"%1\"? This cannot be undone.").arg(title));
    message->setObjectName(QStringLiteral("restoreMessage"));
    message->setWordWrap(true);
    dialog->setContent(message);
    QObject::connect(dialog->addAction(QObject::tr("Cancel"), false), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(false); });
    DialogButton *restore = dialog->addAction(QObject::tr("Restore"), true);
    QObject::connect(restore, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setFirstFocus(restore);
    const BrevadineDialog::Result result = co_await dialog->run();
    // Only a result that holds true is consent; an empty result compares unequal, just as false
    // does.
    co_return result == std::optional(true);
}

QCoro::Task<bool> restoreRevision(ProviderContainer &container, std::shared_ptr<const DocumentEditorRef> ref,
                                  SceneRevision revision)
{
    if (!canRestoreRevision(*ref, revision))
        co_return false;
    DocumentEditorState *state = ref->currentState();
    const protocol::Uuid sceneId = revision.sceneId;
    // Text and word count are both read before the wait, so the kept snapshot describes one and
    // the same moment.
    const std::optional<QString> present = state->sceneContentJson(sceneId);
    const qint64 words = state->wordCount(sceneId);
    co_await SceneRevisionActions::createRevision(container, present, sceneId, safetySnapshotTitle(revision.title), words);
    // The editor may have closed, or moved to another scene, while the server answered.
    if (!canRestoreRevision(*ref, revision))
        co_return false;
    // The state is fetched again because the pointer from before the wait may be stale. The check
    // just above ensures that it is not null and that the content is there to dereference.
    co_return ref->currentState()->restoreSceneContent(sceneId, *revision.content);
}

} // namespace brevadine::app
