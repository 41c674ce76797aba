// app/state/visual_books.h: the comic books and picture books of a project, their spreads, the
// project's illustration assets and visual references, and the actions of the two studios. A
// layout is saved whole over the version it was read from: the server refuses a save over a
// newer version with an error whose text contains "changed elsewhere", and the studio reloads
// with fetchLatest or keeps its own by saving again with the latest stamp. Online only: a write
// made without a connection is refused before any call.
#pragma once

#include "app/providers/providers.h"
#include "protocol/records.h"

#include <QCoroTask>

#include <optional>

namespace brevadine::app {

using OptionalId = std::optional<protocol::Uuid>;

// Each absent key gives the empty value without a call.
extern const Family<FutureProvider<protocol::RecordList<protocol::ComicBookDocument>>, OptionalId> comicBookDocumentsProvider;
extern const Family<FutureProvider<std::optional<protocol::ComicBookDocument>>, OptionalId> comicBookDocumentProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::ComicBookSpread>>, OptionalId> comicBookSpreadsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::IllustrationAsset>>, OptionalId> comicBookAssetsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::PictureBookDocument>>, OptionalId> pictureBookDocumentsProvider;
extern const Family<FutureProvider<std::optional<protocol::PictureBookDocument>>, OptionalId> pictureBookDocumentProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::PictureBookSpread>>, OptionalId> pictureBookSpreadsProvider;
// The same server list as the comic-book one, kept apart: each studio refreshes its own.
extern const Family<FutureProvider<protocol::RecordList<protocol::IllustrationAsset>>, OptionalId> pictureBookAssetsProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::StyleBible>>, OptionalId> styleBiblesProvider;
extern const Family<FutureProvider<protocol::RecordList<protocol::CharacterSheet>>, OptionalId> characterSheetsProvider;
// The assets whose status is "draft", in the server's order.
extern const Family<FutureProvider<protocol::RecordList<protocol::IllustrationAsset>>, OptionalId> illustrationDraftsProvider;

// True when a layout save was refused because the stored book was saved elsewhere meanwhile.
[[nodiscard]] bool isChangedElsewhere(const std::exception &error);

// The sort order of a spread added after `spreads`: past the largest, so that it comes last
// also when earlier deletes left gaps in the numbering.
template<typename Spread>
[[nodiscard]] qint64 nextSpreadSortOrder(const protocol::RecordList<Spread> &spreads)
{
    qint64 next = 0;
    for (const Spread &spread : spreads)
        next = std::max(next, spread.sortOrder + 1);
    return next;
}

template<typename Document, typename Spread>
struct VisualBookLayout
{
    Document document;
    protocol::RecordList<Spread> spreads;
};
using ComicBookLayout = VisualBookLayout<protocol::ComicBookDocument, protocol::ComicBookSpread>;
using PictureBookLayout = VisualBookLayout<protocol::PictureBookDocument, protocol::PictureBookSpread>;

class ComicBookActions
{
public:
    static QCoro::Task<protocol::ComicBookDocument> createDocument(ProviderContainer &container, protocol::ComicBookDocument document);
    // Sends the document's `updatedAt` as the version the layout was made from.
    static QCoro::Task<protocol::ComicBookDocument> saveLayout(ProviderContainer &container, protocol::ComicBookDocument document,
                                                               protocol::RecordList<protocol::ComicBookSpread> spreads);
    // StateError "Comic book not found." when the server has none.
    static QCoro::Task<ComicBookLayout> fetchLatest(ProviderContainer &container, protocol::Uuid documentId);
    static QCoro::Task<protocol::IllustrationAsset> uploadIllustration(ProviderContainer &container, QByteArray bytes, QString fileName,
                                                                       protocol::Uuid projectId);
    static QCoro::Task<protocol::IllustrationAsset> updateAssetAltText(ProviderContainer &container, protocol::IllustrationAsset asset,
                                                                       QString altText);
    static QCoro::Task<> deleteAsset(ProviderContainer &container, protocol::IllustrationAsset asset);
};

class PictureBookActions
{
public:
    static QCoro::Task<protocol::PictureBookDocument> createDocument(ProviderContainer &container, protocol::PictureBookDocument document);
    static QCoro::Task<protocol::PictureBookDocument> saveLayout(ProviderContainer &container, protocol::PictureBookDocument document,
                                                                 protocol::RecordList<protocol::PictureBookSpread> spreads);
    // StateError "Picture book not found." when the server has none.
    static QCoro::Task<PictureBookLayout> fetchLatest(ProviderContainer &container, protocol::Uuid documentId);
    static QCoro::Task<protocol::IllustrationAsset> uploadIllustration(ProviderContainer &container, QByteArray bytes, QString fileName,
                                                                       protocol::Uuid projectId);
    static QCoro::Task<protocol::IllustrationAsset> updateAssetAltText(ProviderContainer &container, protocol::IllustrationAsset asset,
                                                                       QString altText);
    static QCoro::Task<> deleteAsset(ProviderContainer &container, protocol::IllustrationAsset asset);
};

} // namespace brevadine::app
