// app/support/pending_attachments.cpp
#include "app/support/pending_attachments.h"

#include "app/dialogs/file_dialog_folder.h"
#include "app/social/social_widgets.h"
#include "app/support/support_widgets.h"

#include <QHBoxLayout>
#include <QPointer>

namespace brevadine::app {

// Keeps the files waiting to be sent and shows them as a row of chips, hidden at the start. Paths
// from the file dialog reach m_files through add, and chips are redrawn from that list after each
// change, because a chip knows its file just by position.
PendingAttachments::PendingAttachments(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("pendingChips"));
    auto *chips = new QHBoxLayout(this);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(6);
    chips->setAlignment(Qt::AlignLeft);
    hide();
}

void PendingAttachments::add(const QStringList &paths)
{
    PickedFiles picked = admitFiles(paths, qsizetype(m_files.size()));
    m_files.insert(m_files.end(), picked.added.begin(), picked.added.end());
    showChips();
    // Accepted files stay even when others of the same choice are refused.
    if (!picked.refused.isEmpty())
        showFailureNotice(this, picked.refused.join(QStringLiteral("; ")));
}

QCoro::Task<> PendingAttachments::pick()
{
    QPointer self(this);
    QCoro::Task<QStringList> picking = pickAttachments(m_container.read(fileDialogFolderProvider), window());
    const QStringList paths = co_await std::move(picking);
    // The widget may be gone once the file dialog closes; an empty list means nothing was chosen.
    if (self && !paths.isEmpty())
        add(paths);
}

void PendingAttachments::clear()
{
    m_files.clear();
    showChips();
}

void PendingAttachments::showChips()
{
    QStringList names;
    for (const PendingFile &file : m_files)
        names << file.name;
    fillPendingChips(this, SocialLook::of(m_container), names, [this](int index) {
        // Removing index 0 of three files moves the others to 0 and 1, so the chips are rebuilt
        // afterwards.
        if (index < int(m_files.size()))
            m_files.erase(m_files.begin() + index);
        showChips();
    });
}

void tellFailedUploads(QWidget *over, const QStringList &failed)
{
    if (!failed.isEmpty())
        showFailureNotice(over, QObject::tr("Some files could not be attached: ") + failed.join(QStringLiteral("; ")));
}

} // namespace brevadine::app

#include "moc_pending_attachments.cpp"
