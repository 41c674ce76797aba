// app/state/illustration_actions.cpp
#include "app/state/illustration_actions.h"

#include "app/state/action_support.h"
#include "app/state/online_only.h"
#include "app/state/visual_books.h"
#include "protocol/client/client.h"

namespace brevadine::app {

using namespace protocol;

namespace {

// One text for every action below, handed to requireConnection before the server is called.
constexpr char kIllustrationRefusal[] = "Illustrations need a connection. Try again when you are online.";

// Candidates are stored as draft assets of the project: the library lists them as they come and
// go, also behind a generation dialog that is still open.
void projectAssetsChanged(ProviderContainer &container, const Uuid &projectId)
{
    // Both lists are keyed by project, so the entries of other projects stay as they were read.
    container.invalidate(illustrationDraftsProvider(OptionalId(projectId)));
    container.invalidate(pictureBookAssetsProvider(OptionalId(projectId)));
}

} // namespace

// Ids and texts come by value, so the coroutine's frame keeps them across the co_await. The
// container is only a reference, used again after the answer: it must outlive the task.
QCoro::Task<IllustrationGenerationResult> IllustrationGenerationActions::generate(ProviderContainer &container, QString aspectRatio,
                                                                                  std::vector<Uuid> characterSheetIds, qint64 count, Uuid projectId,
                                                                                  QString prompt, std::vector<Uuid> referenceAssetIds,
                                                                                  std::vector<Uuid> styleBibleIds)
{
    requireConnection(container, kIllustrationRefusal);
    // The three id lists share one type and go out in another order than they came in, style
    // bibles before references: a swap would compile unnoticed.
    const IllustrationGenerationResult result = co_await serverClient(container).illustration.generate(
        projectId, prompt, aspectRatio, count, characterSheetIds, styleBibleIds, referenceAssetIds);
    // Reached only once the server has answered: an exception from the co_await skips it, and the
    // lists stay as they were.
    projectAssetsChanged(container, projectId);
    co_return result;
}

// The server is sent the asset's id alone; projectId only picks the lists to refresh, so a wrong
// one leaves the asset's own project showing old lists.
QCoro::Task<IllustrationAsset> IllustrationGenerationActions::approveAsset(ProviderContainer &container, Uuid assetId, Uuid projectId)
{
    requireConnection(container, kIllustrationRefusal);
    const IllustrationAsset approved = co_await serverClient(container).illustration.approveAsset(assetId);
    projectAssetsChanged(container, projectId);
    co_return approved;
}

QCoro::Task<> IllustrationGenerationActions::rejectAsset(ProviderContainer &container, Uuid assetId, Uuid projectId)
{
    requireConnection(container, kIllustrationRefusal);
    co_await serverClient(container).illustration.rejectAsset(assetId);
    projectAssetsChanged(container, projectId);
}

// The asset comes first here but the project first in the server call, and both are Uuids.
QCoro::Task<IllustrationGenerationResult> IllustrationGenerationActions::variant(ProviderContainer &container, Uuid assetId, Uuid projectId)
{
    requireConnection(container, kIllustrationRefusal);
    const IllustrationGenerationResult result = co_await serverClient(container).illustration.variant(projectId, assetId);
    projectAssetsChanged(container, projectId);
    co_return result;
}

// The traits travel in the same call as the sheet. The caller gets the record the server returned,
// not the one it passed in.
QCoro::Task<CharacterSheet> IllustrationReferenceActions::saveCharacterSheet(ProviderContainer &container, Uuid projectId, CharacterSheet sheet,
                                                                             RecordList<VisualTrait> traits)
{
    requireConnection(container, kIllustrationRefusal);
    const CharacterSheet saved = co_await serverClient(container).illustration.saveCharacterSheet(projectId, sheet, traits);
    container.invalidate(characterSheetsProvider(OptionalId(projectId)));
    co_return saved;
}

QCoro::Task<StyleBible> IllustrationReferenceActions::saveStyleBible(ProviderContainer &container, StyleBible bible, Uuid projectId)
{
    requireConnection(container, kIllustrationRefusal);
    const StyleBible saved = co_await serverClient(container).illustration.saveStyleBible(projectId, bible);
    container.invalidate(styleBiblesProvider(OptionalId(projectId)));
    co_return saved;
}

QCoro::Task<> IllustrationReferenceActions::deleteCharacterSheet(ProviderContainer &container, Uuid projectId, Uuid sheetId)
{
    requireConnection(container, kIllustrationRefusal);
    co_await serverClient(container).illustration.deleteCharacterSheet(projectId, sheetId);
    // Invalidated after the delete has ended: any earlier, a list read in between could still hold
    // the sheet.
    container.invalidate(characterSheetsProvider(OptionalId(projectId)));
}

// Takes the bible before the project, while deleteCharacterSheet takes the project first: the
// compiler cannot tell the two Uuids apart.
QCoro::Task<> IllustrationReferenceActions::deleteStyleBible(ProviderContainer &container, Uuid bibleId, Uuid projectId)
{
    requireConnection(container, kIllustrationRefusal);
    co_await serverClient(container).illustration.deleteStyleBible(projectId, bibleId);
    container.invalidate(styleBiblesProvider(OptionalId(projectId)));
}

} // namespace brevadine::app
