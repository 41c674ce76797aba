// app/picture_studio/picture_book_asset_commands.cpp: the studio's commands on the project's
// illustrations: upload (placed on the selected page at once), alt text, placement, and delete,
// which first removes or replaces the asset's placements and saves that, so that the server is
// never asked to delete an asset the saved layout still shows.
#include "app/picture_studio/loaded_picture_book_studio.h"

#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/file_dialog_folder.h"
#include "app/illustrations/illustration_asset_browser.h"
#include "app/illustrations/illustration_asset_dialogs.h"
#include "app/illustrations/batch_illustration_dialog.h"
#include "app/illustrations/illustration_file.h"
#include "app/illustrations/illustration_generation_dialog.h"
#include "app/state/visual_books.h"
#include "protocol/client/notice_text.h"

namespace brevadine::app {

using picture_books::Elements;
using picture_books::PictureBookEditing;
using picture_books::Spreads;
using protocol::IllustrationAsset;
using protocol::PictureBookPage;
using protocol::Timestamp;
using protocol::Uuid;

// The panel exists only at times, so a null m_library is normal. What it missed meanwhile stays in
// m_assets, m_uploading and m_statusMessage, and the next call hands over all three together.
void LoadedPictureBookStudio::refreshLibrary()
{
    if (m_library)
        m_library->setInputs(m_assets, m_uploading, m_statusMessage);
}

// One upload runs at a time: a call made while m_uploading is set returns at once. Success and
// failure meet again at the end, where the flag is lowered.
QCoro::Task<> LoadedPictureBookStudio::uploadIllustration()
{
    if (m_uploading)
        co_return;
    // The studio can be destroyed while this coroutine is suspended. Each co_await is therefore
    // followed by a test of self before a member is touched, and what is needed past that point,
    // the container and the project id, is taken into locals first.
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_document.projectId;
    try {
        QCoro::Task<std::optional<PickedIllustration>> picking = pickIllustrationFile(container.read(fileDialogFolderProvider), this);
        const std::optional<PickedIllustration> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        // Raised only once a file is picked, so a cancelled picker returns with no flag to lower
        // and no message replaced.
        m_uploading = true;
        m_statusMessage.reset();
        refreshStatus();
        const IllustrationAsset asset = co_await PictureBookActions::uploadIllustration(container, picked->bytes, picked->fileName, projectId);
        // If the tab closed during the upload, the upload itself still completed, but no page is
        // left here to place the picture on.
        if (self)
            insertIllustration(asset);
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (self)
            m_statusMessage = tr("Upload failed: ") + failure;
    }
    if (!self)
        co_return;
    m_uploading = false;
    refreshStatus();
}

// The asset comes by value because the coroutine's frame must own it across the dialog and the
// request; a reference could outlive the caller's object. No text means the dialog was cancelled,
// while an empty text is an answer and is sent.
QCoro::Task<> LoadedPictureBookStudio::editAssetAltText(IllustrationAsset asset)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    QCoro::Task<std::optional<QString>> asking = askIllustrationAltText(container, this, asset.altText.value_or(QString()));
    const std::optional<QString> text = co_await std::move(asking);
    if (!self || !text)
        co_return;
    try {
        co_await PictureBookActions::updateAssetAltText(container, asset, *text);
    } catch (...) {
        const QString failure = protocol::noticeText(std::current_exception());
        if (self) {
            m_statusMessage = tr("Could not save alt text: ") + failure;
            refreshStatus();
        }
    }
}

// Runs in order: count the placements, ask, rewrite and save the layout if there were any, then
// delete on the server. Each early return before the checkpoint leaves the layout as it was.
QCoro::Task<> LoadedPictureBookStudio::deleteAsset(IllustrationAsset asset)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const QString assetId = asset.id.toString();
    const qsizetype placements = PictureBookEditing::countAssetReferences(m_spreads, assetId);
    std::optional<Spreads> before;   // the layout before its placements went, while it is the one shown
    qint64 changedAt = 0;
    if (placements == 0) {
        QCoro::Task<bool> asking = ConfirmDeleteDialog::show(container, this, tr("Delete illustration?"),
                                                             asset.originalFileName + tr(" will be removed from this project."));
        if (!co_await std::move(asking) || !self)
            co_return;
    } else {
        // The asset to be deleted is left out, since it cannot replace itself. If it is the
        // project's only one, the list is empty and the dialog is told that there is nothing to
        // replace it with.
        protocol::RecordList<IllustrationAsset> candidates;
        for (const IllustrationAsset &each : m_assets)
            if (each.id != asset.id)
                candidates.push_back(each);
        QCoro::Task<std::optional<AssetDeleteResolution>> asking =
            askPictureAssetInUse(container, this, placements, asset.originalFileName, !candidates.empty());
        const std::optional<AssetDeleteResolution> resolution = co_await std::move(asking);
        if (!self || !resolution)
            co_return;
        // Stays empty unless the author chose to replace; replaceAssetReferences then takes the
        // placements out and does not point them at another asset. Cancelling the second dialog
        // gives up the whole delete, with nothing changed yet.
        std::optional<QString> replacement;
        if (*resolution == AssetDeleteResolution::replace) {
            QCoro::Task<std::optional<IllustrationAsset>> choosing = chooseReplacementAsset(container, this, candidates, true);
            const std::optional<IllustrationAsset> chosen = co_await std::move(choosing);
            if (!self || !chosen)
                co_return;
            replacement = chosen->id.toString();
        }
        // The history has to receive the layout before it is rewritten. The separate copy in
        // before serves the automatic way back further down, which does not go through undo.
        checkpoint();
        before = m_spreads;
        m_spreads = PictureBookEditing::replaceAssetReferences(m_spreads, assetId, replacement);
        repairSelection();
        markDirty();
        // Read after markDirty, which raises the revision. If it goes from 7 to 8 here, 8 is kept;
        // an edit made while the requests run makes it 9, and the layout is then not put back over
        // that edit.
        changedAt = m_editRevision;
        QCoro::Task<> saving = save();
        co_await std::move(saving);
        // m_dirty is still set when the save failed, when an edit arrived while it ran, and when
        // save returned at once because another one was running. In each case the delete goes no
        // further.
        if (!self || m_dirty)
            co_return;   // not saved: the asset stays, the change waits in the studio for the next save
    }
    // The failure leaves the handler as text because C++ allows no co_await inside a catch block,
    // and putting the layout back has to await a save.
    std::optional<QString> failure;
    try {
        co_await PictureBookActions::deleteAsset(container, asset);
    } catch (...) {
        failure = protocol::noticeText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!failure) {
        showMessage(tr("Illustration deleted."));
        co_return;
    }
    // The asset stays (another book still shows it): so do its placements here. They come back as
    // they were when nothing else was edited meanwhile; otherwise undo brings them back.
    if (before && m_editRevision == changedAt) {
        // Putting the placements back is a step of its own in the history, so one undo from here
        // shows the layout without them again.
        checkpoint();
        m_spreads = *before;
        repairSelection();
        markDirty();
        QCoro::Task<> saving = save();
        co_await std::move(saving);
        if (!self)
            co_return;
    }
    // Set after the layout is back, since markDirty and a successful save both clear
    // m_statusMessage and would wipe the reason before it was read.
    m_statusMessage = tr("Could not delete illustration: ") + *failure;
    refreshStatus();
}

// Places the asset on the selected page and selects the new element. The upload and the generation
// dialog both end here, and both may have taken a while, so the page is looked up now and not when
// they began.
void LoadedPictureBookStudio::insertIllustration(const IllustrationAsset &asset)
{
    if (!selectedPage()) {
        showMessage(tr("Add a spread and choose a page before inserting art."));
        return;
    }
    // Made here and not inside the editing call, because the same id has to become the selection
    // below.
    const Uuid elementId = Uuid::random();
    checkpoint();
    PictureBookPage *page = mutableSelectedPage();
    // A page without an element list is treated as one with an empty list, so the first picture
    // creates it.
    page->elements = PictureBookEditing::insertIllustration(page->elements.value_or(Elements()), page->id, asset.id, elementId, Timestamp::now());
    m_selectedElementId = elementId;
    markDirty();
}

// A trim of 792 by 612 points gives landscape, and 612 by 792 gives portrait.
QString LoadedPictureBookStudio::trimShape() const
{
    const double width = m_document.trimWidthPt;
    const double height = m_document.trimHeightPt;
    if (width > height)
        return QStringLiteral("landscape");
    if (width < height)
        return QStringLiteral("portrait");
    return QStringLiteral("square");   // equal, or either not a number
}

// Copies the assets whose status is exactly "approved", in library order; the generation dialogs
// are offered these alone.
protocol::RecordList<IllustrationAsset> LoadedPictureBookStudio::approvedAssets() const
{
    protocol::RecordList<IllustrationAsset> approved;
    for (const IllustrationAsset &asset : m_assets)
        if (asset.status == u"approved")
            approved.push_back(asset);
    return approved;
}

// The result points into m_spreads so that the caller can write through it. It must be used before
// m_spreads is next assigned or its lists change size. Spreads without a page list are passed
// over, and null means that no page has the id.
PictureBookPage *LoadedPictureBookStudio::findPage(const Uuid &pageId)
{
    for (protocol::PictureBookSpread &spread : m_spreads)
        if (spread.pages)
            for (PictureBookPage &page : *spread.pages)
                if (page.id == pageId)
                    return &page;
    return nullptr;
}

QCoro::Task<> LoadedPictureBookStudio::generateIllustration() { return runGeneration(QStringLiteral("square")); }

QCoro::Task<> LoadedPictureBookStudio::generateIllustrateThisPage() { return runGeneration(trimShape()); }

// The shape is taken by value, as the callers pass temporaries that are gone once the coroutine
// suspends. Closing the dialog without an approved picture changes nothing.
QCoro::Task<> LoadedPictureBookStudio::runGeneration(QString aspectRatio)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_document.projectId;
    QCoro::Task<std::optional<IllustrationAsset>> asking =
        IllustrationGenerationDialog::ask(container, projectId, approvedAssets(), aspectRatio, m_images, this);
    const std::optional<IllustrationAsset> approved = co_await std::move(asking);
    if (!self || !approved)
        co_return;
    insertIllustration(*approved);
}

QCoro::Task<> LoadedPictureBookStudio::generateIllustrationsBatch()
{
    const QString aspect = trimShape();
    std::vector<BatchIllustrationPage> pages;
    // Pages are numbered through the whole book in stored order, the count being read before the
    // new entry is added: spreads of two pages and one page give 1, 2 and 3.
    for (const protocol::PictureBookSpread &spread : m_spreads)
        for (const PictureBookPage &page : spread.pages.value_or(picture_books::Pages()))
            pages.push_back(BatchIllustrationPage{.pageId = page.id, .pageNumber = int(pages.size()) + 1, .aspectRatio = aspect});
    if (pages.empty()) {
        showMessage(tr("Add pages before batch-generating illustrations."));
        co_return;
    }
    QPointer self(this);
    ProviderContainer &container = m_container;
    const Uuid projectId = m_document.projectId;
    QCoro::Task<BatchPlacements> asking = BatchIllustrationDialog::ask(container, projectId, pages, approvedAssets(), m_images, this);
    const BatchPlacements placements = co_await std::move(asking);
    if (!self || placements.empty())
        co_return;
    applyBatchIllustrations(placements);
}

// One checkpoint covers the whole batch, so a single undo takes all its pictures back, and they
// all carry the same time.
void LoadedPictureBookStudio::applyBatchIllustrations(const std::vector<std::pair<Uuid, IllustrationAsset>> &placements)
{
    const Timestamp now = Timestamp::now();
    checkpoint();
    int placed = 0;
    for (const auto &[pageId, asset] : placements) {
        // Pages are found again by id because the layout may have changed while the dialog was
        // open.
        PictureBookPage *page = findPage(pageId);
        if (!page)
            continue;   // gone meanwhile
        page->elements = PictureBookEditing::insertIllustration(page->elements.value_or(Elements()), page->id, asset.id, Uuid::random(), now);
        ++placed;
    }
    // The last element of the selected page becomes the selection, whether or not the batch placed
    // something there; a page that is gone or empty leaves no element selected.
    if (m_selectedPageId) {
        const PictureBookPage *selected = findPage(*m_selectedPageId);
        m_selectedElementId = selected && selected->elements && !selected->elements->empty() ? std::optional(selected->elements->back().id)
                                                                                              : std::nullopt;
    }
    markDirty();
    if (placed > 0)
        showMessage(tr("%1 illustration%2 placed.").arg(placed).arg(placed == 1 ? QString() : QStringLiteral("s")));
}

} // namespace brevadine::app
