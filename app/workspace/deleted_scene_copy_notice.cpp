// app/workspace/deleted_scene_copy_notice.cpp
#include "app/workspace/deleted_scene_copy_notice.h"

#include "app/components/manuscript/scene_counts.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/state/deleted_scene_copies.h"
#include "protocol/client/notice_text.h"
#include "richtext/document/document.h"
#include "richtext/document/stored_format.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {
namespace {

// Offers kept words one scene at a time, driven by the provider's list of copies. follow picks the
// first copy and stores its scene in m_shown; restore and discard act on that scene and set
// m_busy, so that changes to the list cannot swap the offer while they wait. Both are coroutines
// and check that the notice still exists before they touch it again. When one is done it clears
// m_shown, which lets follow offer the next copy.
const DeletedSceneCopy *findCopy(const DeletedSceneCopies &copies, const protocol::Uuid &sceneId)
{
    const auto it = std::ranges::find(copies.copies, sceneId, &DeletedSceneCopy::sceneId);
    return it == copies.copies.end() ? nullptr : &*it;
}

} // namespace

DeletedSceneCopyNotice::DeletedSceneCopyNotice(ProviderContainer &container, QWidget *parent)
    : SectionNotice(Edge::Top, parent), m_container(container), m_restore(addAction(tr("Restore"))), m_discard(addAction(tr("Discard…")))
{
    setObjectName(QStringLiteral("deletedSceneCopyNotice"));
    textLabel()->setObjectName(QStringLiteral("deletedSceneCopyText"));
    m_restore->setObjectName(QStringLiteral("deletedSceneCopyRestore"));
    m_discard->setObjectName(QStringLiteral("deletedSceneCopyDiscard"));
    dismissButton()->setObjectName(QStringLiteral("deletedSceneCopyDismiss"));
    connect(m_restore, &QPushButton::clicked, this, [this] { restore(); });   // catches inside
    connect(m_discard, &QPushButton::clicked, this, [this] { discard(); });   // catches inside
    // A notice of words kept goes away (the dismiss button hides it); an offer stays offered and
    // comes back at the next start.
    m_copiesWatch = container.listen(
        deletedSceneCopiesProvider, [this](const DeletedSceneCopies *, const DeletedSceneCopies &copies) { follow(copies); }, true);
}

// The first copy offered, unless one is shown already or the author is answering about it.
void DeletedSceneCopyNotice::follow(const DeletedSceneCopies &copies)
{
    // With A shown and the list changing from A, B to A, C, nothing happens. If A leaves the list,
    // the first of the rest is offered.
    if (m_busy || (m_shown && findCopy(copies, *m_shown)))
        return;
    m_shown.reset();
    if (copies.copies.empty())
        return;   // a notice of where restored words went stays until dismissed
    const DeletedSceneCopy &first = copies.copies.front();
    m_shown = first.sceneId;
    textLabel()->setText(deletedSceneCopyNotice(first));
    m_restore->show();
    m_discard->show();
    showOverSection();
}

void DeletedSceneCopyNotice::tell(const QString &text)
{
    // Plain news with nothing to answer, so both buttons go; follow shows them again with the next
    // offer.
    textLabel()->setText(text);
    m_restore->hide();
    m_discard->hide();
    showOverSection();
}

QCoro::Task<> DeletedSceneCopyNotice::restore()
{
    const DeletedSceneCopies &copies = m_container.read(deletedSceneCopiesProvider);
    // Looked up again at the click, as the copy may have left the list since it was offered.
    const DeletedSceneCopy *copy = m_shown ? findCopy(copies, *m_shown) : nullptr;
    if (!copy || m_busy)
        co_return;
    m_busy = true;
    // Copied out because copy points into the provider's list, which may change while the
    // coroutine waits.
    const protocol::Uuid sceneId = copy->sceneId;
    const QString content = copy->content;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    m_restore->setEnabled(false);
    m_discard->setEnabled(false);
    QString told;
    try {
        // Counted as the editor counts a scene it saves.
        const QString plain = richtext::Document::fromDelta(richtext::readStoredDelta(content)).toPlainText();
        const qint64 words = countWords(plain);
        const qint64 characters = countCharacters(plain);
        const RescuedWords rescued = co_await deletedSceneCopiesProvider.notifier(container).restore(sceneId, words, characters);
        told = rescued.notice;
    } catch (const std::exception &) {
        // Failures to read the stored text land here as well as those of the restore itself.
        // Turned into a message, they let the code below run and enable the buttons again.
        told = tr("The words could not be restored: %1. They stay on this device; try again later.")
                   .arg(protocol::noticeText(std::current_exception()));
    }
    // The notice may be destroyed during the wait; no member may be used before this check.
    if (!self)
        co_return;
    m_busy = false;
    m_restore->setEnabled(true);
    m_discard->setEnabled(true);
    m_shown.reset();
    tell(told);
    const DeletedSceneCopies &left = m_container.read(deletedSceneCopiesProvider);
    // After a failure the same scene is normally still first, and the message stays. With A and B
    // kept and A restored, B is now first and is offered. With nothing left, the message stays
    // too.
    if (!left.copies.empty() && left.copies.front().sceneId != sceneId)
        follow(left);   // the next scene's words, once this one's are placed
}

QCoro::Task<> DeletedSceneCopyNotice::discard()
{
    if (!m_shown || m_busy)
        co_return;
    // The buttons stay enabled during the question; this flag makes a second click on either
    // return at once.
    m_busy = true;
    const protocol::Uuid sceneId = *m_shown;
    const QPointer self(this);
    ProviderContainer &container = m_container;
    const DeletedSceneCopies &copies = container.read(deletedSceneCopiesProvider);
    const DeletedSceneCopy *copy = findCopy(copies, sceneId);
    // A copy without a title, or one no longer in the list, gets the general wording.
    const QString name = copy && copy->place.title ? tr("“%1”").arg(*copy->place.title) : tr("the deleted scene");
    const bool yes = co_await ConfirmDeleteDialog::show(
        container, window(), tr("Discard the kept words?"),
        tr("The words typed into %1 on this device will be gone for good.").arg(name), tr("Discard"));
    if (!self)
        co_return;
    m_busy = false;
    // m_shown is untouched, so after a refusal the same offer stands.
    if (!yes)
        co_return;
    m_shown.reset();
    // Hidden before the copy is dropped: the change to the list can make follow show the next
    // offer, which a later hide() would take away.
    hide();
    deletedSceneCopiesProvider.notifier(container).discard(sceneId);   // the next one follows
}

} // namespace brevadine::app
