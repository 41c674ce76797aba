// app/picture_studio/picture_book_settings_commands.cpp: the picture-book studio's book-level
// commands: the publication settings, the book settings and the accessibility audit. The two
// settings dialogs change the working copy, which the next save stores with the layout.
#include "app/picture_studio/loaded_picture_book_studio.h"

#include "app/fixed_layout/publication_metadata_dialog.h"
#include "app/picture_studio/accessibility_audit_dialog.h"
#include "app/picture_studio/picture_book_settings_dialog.h"
#include "app/prose_covers/cover_picture_fetch.h"

namespace brevadine::app {

QCoro::Task<> LoadedPictureBookStudio::editPublicationSettings()
{
    QPointer self(this);
    const FixedLayoutPublicationMetadata initial = publicationMetadataOf(m_document);
    QList<protocol::IllustrationAsset> assets(m_assets.begin(), m_assets.end());
    const std::optional<FixedLayoutPublicationMetadata> chosen =
        co_await FixedLayoutPublicationMetadataDialog::show(m_container, this, initial, std::move(assets));
    if (!chosen || !self)
        co_return;
    // Into the document as it is now: a save that landed while the dialog was open changed its stamp.
    applyPublicationMetadata(m_document, *chosen);
    markDirty();
}

QCoro::Task<> LoadedPictureBookStudio::editDocumentSettings()
{
    QPointer self(this);
    const std::optional<protocol::PictureBookDocument> chosen = co_await editPictureBookSettings(m_container, this, m_document);
    if (!chosen || !self)
        co_return;
    // Only the dialog's six fields: the stamp stays the one the last save returned, so the next
    // save is not refused as changed elsewhere.
    m_document.title = chosen->title;
    m_document.trimWidthPt = chosen->trimWidthPt;
    m_document.trimHeightPt = chosen->trimHeightPt;
    m_document.bleedPt = chosen->bleedPt;
    m_document.safeMarginPt = chosen->safeMarginPt;
    m_document.defaultBackground = chosen->defaultBackground;
    markDirty();
}

QCoro::Task<> LoadedPictureBookStudio::showAccessibilityAudit()
{
    if (m_auditRunning)
        co_return;
    m_auditRunning = true;
    QPointer self(this);
    ProviderContainer &container = m_container;
    // Only what the book shows: its placed illustrations and its digital cover, one after the
    // other, from the permitted sources and within the downloads' limits. A failed download
    // leaves the asset without bytes; the preflight then reports it as unavailable, not here.
    const QList<protocol::IllustrationAsset> assets(m_assets.begin(), m_assets.end());
    const std::optional<protocol::Uuid> coverId = m_document.coverAssetId;
    const picture_books::Spreads placedIn = m_spreads;
    const CoverImageSources sources = container.read(coverImageSourcesProvider);
    const ImageDownloadLimits limits = container.read(imageDownloadLimitsProvider);
    QHash<QString, QByteArray> bytes;
    for (const protocol::IllustrationAsset &asset : assets) {
        const QString id = asset.id.toString();
        if (asset.id != coverId && picture_books::PictureBookEditing::countAssetReferences(placedIn, id) == 0)
            continue;
        const std::optional<QByteArray> body = co_await fetchCoverPicture(asset.storagePath, sources, limits);
        if (!self)
            co_return;
        if (body)
            bytes.insert(id, *body);
    }
    const QList<protocol::PictureBookSpread> spreads(m_spreads.begin(), m_spreads.end());
    exporter::PictureBookAccessibilityAuditResult result = exporter::PictureBookAccessibilityAudit::run(bytes, m_assetsById, m_document, spreads);
    co_await showAccessibilityAuditDialog(container, this, std::move(result));
    if (self)
        m_auditRunning = false;
}

} // namespace brevadine::app
