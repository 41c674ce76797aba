// app/comic_studio/comic_studio_assets.cpp: the comic studio's commands on the project's
// illustrations: upload (placed as artwork on the current page), alt text, and delete, which
// first removes or replaces the comic's artwork of it and saves that.
#include "app/comic_studio/comic_studio_state.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/file_dialog_folder.h"
#include "app/illustrations/illustration_asset_dialogs.h"
#include "app/illustrations/illustration_file.h"
#include "app/state/visual_books.h"
#include "comic_books/comic_book_editing.h"
#include "protocol/client/notice_text.h"

#include <QWidget>

namespace brevadine::app {

using namespace protocol;
using comic_books::ComicBookEditing;
using comic_books::ComicElementType;

// Runs the illustration commands as coroutines that open a dialog, wait for the answer, and then
// edit the working copy or call ComicBookActions. The studio may be gone after a wait, so each
// command first takes a QPointer to itself and a reference to the container, and asks stillShown
// before it touches members again. Failures of the calls end up as text in m_message, shown by a
// rebuild. Deletion has a fixed order: the comic without the artwork must be saved before the
// asset itself is deleted.
QCoro::Task<> ComicStudioState::uploadIllustration()
{
    if (m_uploading)
        co_return;
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    // Copied before the first wait, so the upload goes to the project that was open when the
    // picker appeared.
    const Uuid projectId = m_document.projectId;
    try {
        QCoro::Task<std::optional<PickedIllustration>> picking = pickIllustrationFile(container.read(fileDialogFolderProvider), m_host);
        const std::optional<PickedIllustration> picked = co_await std::move(picking);
        if (!stillShown(self) || !picked)
            co_return;
        m_uploading = true;
        m_message.reset();
        rebuild();
        const IllustrationAsset asset = co_await ComicBookActions::uploadIllustration(container, picked->bytes, picked->fileName, projectId);
        // The artwork lands on the page that is current when the upload ends, not the one shown
        // when it began; with no current page the asset is uploaded but not placed.
        if (stillShown(self) && currentPage())
            insertElement(ComicElementType::artwork, asset);
    } catch (...) {
        const QString failure = noticeText(std::current_exception());
        if (stillShown(self))
            m_message = tr("Illustration upload failed: ") + failure;
    }
    if (!stillShown(self))
        co_return;
    // Success and failure both arrive here, so a failed upload does not block the next one. The
    // earlier exit after the picker happens before the flag is set.
    m_uploading = false;
    rebuild();
}

// Changes the asset and not the comic, so there is no checkpoint and no save of the layout. An
// absent answer means nothing is stored, while an empty text is an answer and is passed on.
QCoro::Task<> ComicStudioState::editIllustrationAltText(IllustrationAsset asset)
{
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    QCoro::Task<std::optional<QString>> asking = askIllustrationAltText(container, m_host, asset.altText.value_or(QString()));
    const std::optional<QString> text = co_await std::move(asking);
    if (!stillShown(self) || !text)
        co_return;
    try {
        co_await ComicBookActions::updateAssetAltText(container, asset, *text);
    } catch (...) {
        const QString failure = noticeText(std::current_exception());
        if (stillShown(self)) {
            m_message = tr("Could not save alt text: ") + failure;
            rebuild();
        }
    }
}

// An unplaced asset needs a plain confirmation. A placed one has its artwork removed or replaced
// and saved first, and if the deletion then fails, that change is taken back. The parameters are
// values, so they stay valid across the waits.
QCoro::Task<> ComicStudioState::deleteIllustration(IllustrationAsset asset, RecordList<IllustrationAsset> assets)
{
    const QPointer<ComicStudioState> self(this);
    ProviderContainer &container = m_container;
    int placements = 0;
    try {
        placements = ComicBookEditing::countAssetReferences(m_spreads, asset.id);
    } catch (const std::exception &) {
        co_return;   // a stored payload that is no object: nothing is changed, nothing deleted
    }
    std::optional<ComicSpreads> before;   // the comic before its artwork went, while it is the one shown
    qint64 changedAt = 0;
    if (placements == 0) {
        QCoro::Task<bool> asking = ConfirmDeleteDialog::show(container, m_host, tr("Delete illustration?"),
                                                             asset.originalFileName + tr(" will be removed from this project."));
        if (!co_await std::move(asking) || !stillShown(self))
            co_return;
    } else {
        // The last argument is true from two assets on, because one of them is the asset being
        // deleted and cannot stand in for itself.
        QCoro::Task<std::optional<AssetDeleteResolution>> asking = askComicAssetInUse(container, m_host, placements, assets.size() >= 2);
        const std::optional<AssetDeleteResolution> resolution = co_await std::move(asking);
        if (!stillShown(self) || !resolution)
            co_return;
        // Left empty, this makes replaceAssetReferences take the artwork out instead of pointing
        // it at another asset.
        std::optional<Uuid> replacement;
        if (*resolution == AssetDeleteResolution::replace) {
            RecordList<IllustrationAsset> candidates;
            for (const IllustrationAsset &each : assets)
                if (each.id != asset.id)
                    candidates.push_back(each);
            QCoro::Task<std::optional<IllustrationAsset>> choosing = chooseReplacementAsset(container, m_host, candidates, false);
            const std::optional<IllustrationAsset> chosen = co_await std::move(choosing);
            if (!stillShown(self) || !chosen)
                co_return;
            replacement = chosen->id;
        }
        // Worked out in a separate value, so an exception leaves the working copy and the undo
        // history untouched.
        ComicSpreads changed;
        try {
            changed = ComicBookEditing::replaceAssetReferences(m_spreads, asset.id, replacement);
        } catch (const std::exception &) {
            co_return;
        }
        checkpoint();
        before = copyComicSpreads(m_spreads);
        m_spreads = std::move(changed);
        // The selected element may be one of those just removed.
        m_selectedElementId.reset();
        m_dirty = true;
        rebuild();
        scheduleAutosave();
        // Read after the edit is complete; the comparison further down uses it to tell whether the
        // comic was edited again.
        changedAt = m_revision;
        QCoro::Task<> saving = save();
        co_await std::move(saving);
        if (!stillShown(self) || m_dirty)
            co_return;   // not saved: the asset stays, the change waits for the next save
    }
    std::optional<QString> failure;
    // The failure is carried out of the handler as text because C++ does not allow co_await inside
    // a catch block, and restoring the artwork has to wait for a save.
    try {
        co_await ComicBookActions::deleteAsset(container, asset);
    } catch (...) {
        failure = noticeText(std::current_exception());
    }
    if (!stillShown(self) || !failure)
        co_return;
    // The asset stays (another book still shows it): so does its artwork here, as it was when
    // nothing else was edited meanwhile; otherwise undo brings it back.
    if (before && m_revision == changedAt) {
        // The restoration is an undo step of its own, on top of the one taken for the removal.
        checkpoint();
        m_spreads = std::move(*before);
        m_dirty = true;
        rebuild();
        scheduleAutosave();
        QCoro::Task<> saving = save();
        co_await std::move(saving);
        if (!stillShown(self))
            co_return;
    }
    m_message = tr("The illustration is still used by another book: ") + *failure;
    rebuild();
}

} // namespace brevadine::app
