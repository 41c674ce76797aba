// app/comic_studio/comic_publication_settings.cpp: the comic studio's publication settings: the
// project's illustrations are offered as digital cover, and what the author applies goes into the
// working document, to be stored by the next autosave.
#include "app/comic_studio/comic_studio_state.h"

#include "app/fixed_layout/publication_metadata_dialog.h"
#include "app/state/action_support.h"
#include "app/state/visual_books.h"
#include "protocol/client/client.h"

namespace brevadine::app {

QCoro::Task<> ComicStudioState::openPublicationSettings()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Uuid projectId = m_document.projectId;
    QList<protocol::IllustrationAsset> assets;
    const AsyncValue<protocol::RecordList<protocol::IllustrationAsset>> loaded = container.read(comicBookAssetsProvider(OptionalId(projectId)));
    if (const protocol::RecordList<protocol::IllustrationAsset> *known = loaded.valueOrNull()) {
        assets = QList<protocol::IllustrationAsset>(known->begin(), known->end());
    } else {
        try {
            const protocol::RecordList<protocol::IllustrationAsset> fetched = co_await serverClient(container).pictureBook.getAssetsForProject(projectId);
            assets = QList<protocol::IllustrationAsset>(fetched.begin(), fetched.end());
        } catch (...) {
            // Without the library the dialog still edits the other fields; the stored cover is
            // kept, since the dialog leaves a cover it cannot offer as it was.
        }
        if (!stillShown(self))
            co_return;
    }
    co_await editPublicationSettings(std::move(assets));
}

QCoro::Task<> ComicStudioState::editPublicationSettings(QList<protocol::IllustrationAsset> assets)
{
    QPointer self(this);
    const FixedLayoutPublicationMetadata initial = publicationMetadataOf(m_document);
    const std::optional<FixedLayoutPublicationMetadata> chosen =
        co_await FixedLayoutPublicationMetadataDialog::show(m_container, m_host, initial, std::move(assets));
    if (!chosen || !stillShown(self))
        co_return;
    // Into the document as it is now: a save that landed meanwhile changed its stamp.
    applyPublicationMetadata(m_document, *chosen);
    changed();
}

} // namespace brevadine::app
