// tests/app/visual_books_test.cpp: comic and picture books, their illustration uploads, and the
// review threads, revisions and progress of creative documents, through the real client against
// the local server: whole-layout saves over the version read (a stale one refused, nothing
// lost), uploads checked and served back, what each action refreshes, the refusal offline, and
// another author kept out.
#include "app/state/app_context.h"
#include "app/state/author_profile_state.h"
#include "app/state/creative_state.h"
#include "app/state/visual_books.h"
#include "protocol/client/call_errors.h"
#include "server/visual/visual_books.h"
#include "tests/app/device_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::app::testing {
namespace {

QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

ComicBookSpread comicSpread(const Uuid &documentId, qint64 sortOrder, int pages)
{
    ComicBookSpread spread{.id = Uuid::random(), .documentId = documentId, .sortOrder = sortOrder};
    RecordList<ComicBookPage> list;
    for (int i = 0; i < pages; ++i) {
        const Uuid pageId = Uuid::random();
        const ComicPanel panel{.id = Uuid::random(), .pageId = pageId, .sortOrder = 0, .readingOrder = 0,
                               .geometryJson = QStringLiteral("{}"), .styleJson = QStringLiteral("{}")};
        const ComicElement balloon{.id = Uuid::random(), .pageId = pageId, .panelId = panel.id, .type = QStringLiteral("balloon"),
                                   .sortOrder = 0, .readingOrder = 0, .geometryJson = QStringLiteral("{}"),
                                   .payloadJson = QStringLiteral("{\"text\":\"Look out below\"}")};
        list.push_back(ComicBookPage{.id = pageId, .spreadId = spread.id, .sortOrder = i,
                                     .panels = RecordList<ComicPanel>{panel}, .elements = RecordList<ComicElement>{balloon}});
    }
    spread.pages = list;
    return spread;
}

class VisualBooks : public DeviceFixture
{
protected:
    VisualBooks()
    {
        appContext(*container).authorProfile = author->profile;
        projectId = serverTree()->id;
    }

    template<typename P>
    auto loaded(const P &provider)
    {
        const Subscription watching = container->listen(provider, [](const auto *, const auto &) {});
        EXPECT_TRUE(spinUntil([&] { return !container->read(provider).isLoading(); }));
        return container->read(provider).value();
    }
    // A GET of the path on the server's port: status and body.
    std::pair<int, QByteArray> get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path.mid(1))));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }
    template<typename T>
    static QString failureText(QCoro::Task<T> task)
    {
        try {
            finish(std::move(task));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return {};
    }
    ComicBookDocument newComic()
    {
        return finish(ComicBookActions::createDocument(
            *container, ComicBookDocument{.projectId = projectId, .title = QStringLiteral("Harbour Cats"), .trimWidthPt = 480,
                                          .trimHeightPt = 720}));
    }

    Uuid projectId;
};

TEST_F(VisualBooks, AComicLayoutSavedOverANewerVersionIsRefusedAndNothingIsLost)
{
    const ComicBookDocument created = newComic();
    EXPECT_EQ(loaded(comicBookDocumentsProvider(OptionalId(projectId))).size(), 1u);
    EXPECT_EQ(loaded(initialLoadProvider)->comicBookDocuments->size(), 1u);   // the tree lists the project's books

    // Two devices open the same version; the first saves.
    const RecordList<ComicBookSpread> first{comicSpread(created.id, 0, 2)};
    const ComicBookDocument saved = finish(ComicBookActions::saveLayout(*container, created, first));
    EXPECT_GT(saved.updatedAt, created.updatedAt);
    EXPECT_EQ(saved.revision, 1);

    // The second, still on the version it opened, is refused: the first one's layout stays.
    const RecordList<ComicBookSpread> second{comicSpread(created.id, 0, 1), comicSpread(created.id, 1, 1)};
    try {
        finish(ComicBookActions::saveLayout(*container, created, second));
        ADD_FAILURE() << "a stale layout was saved";
    } catch (const std::exception &error) {
        EXPECT_TRUE(isChangedElsewhere(error)) << error.what();
    }
    ComicBookLayout latest = finish(ComicBookActions::fetchLatest(*container, created.id));
    ASSERT_EQ(latest.spreads.size(), 1u);
    EXPECT_EQ(latest.spreads.front().pages->size(), 2u);
    EXPECT_EQ(latest.spreads.front().pages->front().elements->front().payloadJson, u"{\"text\":\"Look out below\"}");

    // Keeping its own version: the latest stamp, then the save goes through.
    ComicBookDocument mine = created;
    mine.updatedAt = latest.document.updatedAt;
    finish(ComicBookActions::saveLayout(*container, mine, second));
    EXPECT_EQ(loaded(comicBookSpreadsProvider(OptionalId(created.id))).size(), 2u);
    EXPECT_EQ(loaded(comicBookDocumentProvider(OptionalId(created.id)))->revision, 2);
}

TEST_F(VisualBooks, APictureBookSavesReloadsAndAppendsSpreadsPastGaps)
{
    const PictureBookDocument created = finish(PictureBookActions::createDocument(
        *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("Moon Boat"), .trimWidthPt = 600,
                                        .trimHeightPt = 600}));
    RecordList<PictureBookSpread> spreads{PictureBookSpread{.id = Uuid::random(), .documentId = created.id, .sortOrder = 0},
                                          PictureBookSpread{.id = Uuid::random(), .documentId = created.id, .sortOrder = 5}};
    // After deletes the orders have gaps: a new spread still goes last, not into the middle.
    const qint64 next = nextSpreadSortOrder(spreads);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(nextSpreadSortOrder(RecordList<PictureBookSpread>()), 0);
    const Uuid added = Uuid::random();
    spreads.insert(spreads.begin(), PictureBookSpread{.id = added, .documentId = created.id, .sortOrder = next});
    const PictureBookDocument saved = finish(PictureBookActions::saveLayout(*container, created, spreads));
    const RecordList<PictureBookSpread> stored = loaded(pictureBookSpreadsProvider(OptionalId(created.id)));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.back().id, added);
    EXPECT_THROW(finish(PictureBookActions::saveLayout(*container, created, spreads)), ServerCallException);   // stale
    EXPECT_EQ(finish(PictureBookActions::fetchLatest(*container, saved.id)).document.updatedAt, saved.updatedAt);

    EXPECT_EQ(failureText(PictureBookActions::fetchLatest(*container, Uuid::random())), u"Picture book not found.");
    EXPECT_EQ(failureText(ComicBookActions::fetchLatest(*container, Uuid::random())), u"Comic book not found.");
}

TEST_F(VisualBooks, AStudioWithoutADocumentReadsNothingAndCallsNothing)
{
    stopServer();   // a call would fail
    EXPECT_EQ(loaded(comicBookDocumentProvider(std::nullopt)), std::nullopt);
    EXPECT_TRUE(loaded(comicBookSpreadsProvider(std::nullopt)).empty());
    EXPECT_TRUE(loaded(pictureBookAssetsProvider(std::nullopt)).empty());
    EXPECT_TRUE(loaded(illustrationDraftsProvider(std::nullopt)).empty());
}

TEST_F(VisualBooks, AnUploadedIllustrationIsServedBackByteForByte)
{
    const QByteArray image = pngOf(3, 2);
    const IllustrationAsset asset =
        finish(PictureBookActions::uploadIllustration(*container, image, QStringLiteral("../cats/harbour.png"), projectId));
    EXPECT_EQ(asset.originalFileName, u"harbour.png");
    EXPECT_EQ(asset.mimeType, u"image/png");
    EXPECT_EQ(asset.byteSize, image.size());
    EXPECT_EQ(asset.pixelWidth, 3);
    EXPECT_EQ(asset.pixelHeight, 2);
    EXPECT_TRUE(asset.storagePath.startsWith(QString::fromLatin1(server::kIllustrationUrlPath)));
    const auto [status, body] = get(asset.storagePath);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, image);
    EXPECT_EQ(get(QString::fromLatin1(server::kIllustrationUrlPath) + QStringLiteral("..%2Fserver.log")).first, 404);

    const IllustrationAsset described =
        finish(PictureBookActions::updateAssetAltText(*container, asset, QStringLiteral("  A cat on a bollard ")));
    EXPECT_EQ(described.altText, u"  A cat on a bollard ") << "kept as typed";
    EXPECT_FALSE(finish(PictureBookActions::updateAssetAltText(*container, asset, QStringLiteral("   "))).altText) << "blank is none";
}

TEST_F(VisualBooks, UploadsAreCheckedForSizeAndType)
{
    QByteArray huge = pngOf(2, 2);
    huge.append(QByteArray(server::kMaxIllustrationBytes + 1 - huge.size(), '\0'));
    EXPECT_TRUE(failureText(ComicBookActions::uploadIllustration(*container, huge, QStringLiteral("big.png"), projectId))
                    .contains(u"An illustration may be at most 2 MB"));
    EXPECT_TRUE(failureText(ComicBookActions::uploadIllustration(*container, QByteArray("<svg onload=alert(1)>"),
                                                                 QStringLiteral("x.png"), projectId))
                    .contains(u"Bad request: An illustration must be a PNG, JPEG or WebP image"));
    EXPECT_TRUE(finish(author->client->pictureBook.getAssetsForProject(projectId)).empty());
    EXPECT_TRUE(QDir(server->illustrationFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(VisualBooks, EachStudioRefreshesOnlyItsOwnAssetsAndDraftsAreTheDraftOnes)
{
    const IllustrationAsset asset = finish(ComicBookActions::uploadIllustration(*container, pngOf(1, 1), QStringLiteral("a.png"), projectId));
    IllustrationAsset draft = asset;
    draft.id = Uuid::random();
    draft.status = QStringLiteral("draft");
    IllustrationAsset approved = draft;
    approved.id = Uuid::random();
    approved.status = QStringLiteral("approved");
    for (const IllustrationAsset &each : {draft, approved})
        server->records().put(each, server::RecordPlace{.ownerId = author->profile.id, .parentId = projectId, .projectId = projectId});
    const RecordList<IllustrationAsset> drafts = loaded(illustrationDraftsProvider(OptionalId(projectId)));
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts.front().id, draft.id);

    EXPECT_EQ(loaded(comicBookAssetsProvider(OptionalId(projectId))).size(), 3u);
    EXPECT_EQ(loaded(pictureBookAssetsProvider(OptionalId(projectId))).size(), 3u);
    finish(ComicBookActions::deleteAsset(*container, asset));
    EXPECT_EQ(loaded(comicBookAssetsProvider(OptionalId(projectId))).size(), 2u);
    EXPECT_EQ(loaded(pictureBookAssetsProvider(OptionalId(projectId))).size(), 3u);   // not refreshed
    EXPECT_EQ(get(asset.storagePath).first, 404);   // the file went with it
}

TEST_F(VisualBooks, OfflineTheStudiosAreRefusedBeforeAnyCall)
{
    const ComicBookDocument created = newComic();
    setOnline(false);
    EXPECT_EQ(failureText(ComicBookActions::saveLayout(*container, created, {comicSpread(created.id, 0, 1)})),
              u"The studio needs a connection to save. Try again when you are online.");
    EXPECT_FALSE(failureText(PictureBookActions::uploadIllustration(*container, pngOf(1, 1), QStringLiteral("a.png"), projectId)).isEmpty());
    EXPECT_FALSE(failureText(CreativeProgressActions::updateTargets(
                                 *container, {CreativeDocumentType::comicBook, created.id}, CreativeUnitKind::panels, 12, std::nullopt))
                     .isEmpty());
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_TRUE(finish(author->client->comicBook.getSpreads(created.id)).empty());
    EXPECT_TRUE(finish(author->client->pictureBook.getAssetsForProject(projectId)).empty());
}

TEST_F(VisualBooks, AnotherAuthorCanNeitherReadNorWriteTheBooks)
{
    const ComicBookDocument created = newComic();
    const auto bob = registerAuthor(QStringLiteral("bob@example.org"));
    ProviderContainer bobs;
    bobs.overrideWithValue(clientProvider, bob->client.get());
    EXPECT_THROW(finish(bob->client->comicBook.getDocument(created.id)), ServerCallForbidden);
    EXPECT_THROW(finish(ComicBookActions::saveLayout(bobs, created, {})), ServerCallForbidden);
    EXPECT_THROW(finish(ComicBookActions::uploadIllustration(bobs, pngOf(1, 1), QStringLiteral("a.png"), projectId)), ServerCallForbidden);
    EXPECT_THROW(finish(PictureBookActions::createDocument(bobs, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("Mine")})),
                 ServerCallForbidden);
    EXPECT_THROW(finish(bob->client->creativeProgress.getCreativeProgress(CreativeDocumentType::comicBook, created.id)),
                 ServerCallForbidden);
    const CreativeTarget target{.projectId = projectId, .assetType = CreativeAssetType::comicBook, .assetId = created.id,
                                .nodeType = CreativeNodeType::document};
    EXPECT_THROW(finish(bob->client->creativeReview.listThreads(target)), ServerCallForbidden);
    EXPECT_TRUE(finish(author->client->comicBook.getSpreads(created.id)).empty());
}

TEST_F(VisualBooks, ReviewThreadsOfEqualTargetsAreOneList)
{
    const ComicBookDocument created = newComic();
    const auto target = [&] {
        return CreativeTarget{.projectId = projectId, .assetType = CreativeAssetType::comicBook, .assetId = created.id,
                              .nodeType = CreativeNodeType::page, .nodeId = Uuid::parse(u"6f1c2a9e-0000-4000-8000-000000000001")};
    };
    const CreativeReviewThread thread = finish(CreativeReviewActions::createThread(*container, QStringLiteral("Too dark"), target()));
    EXPECT_EQ(thread.authorProfileId, author->profile.id);
    EXPECT_EQ(loaded(creativeThreadsProvider(target())).size(), 1u);
    // A reply made through a target built anew refreshes the list the panel shows.
    finish(CreativeReviewActions::reply(*container, QStringLiteral("Lighter now"), thread.id, target()));
    const RecordList<CreativeReviewThread> threads = loaded(creativeThreadsProvider(target()));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads.back().parentId, thread.id);
    EXPECT_TRUE(finish(CreativeReviewActions::resolve(*container, thread.id, true, target())).resolvedAt);
    EXPECT_FALSE(finish(CreativeReviewActions::resolve(*container, thread.id, false, target())).resolvedAt);

    CreativeTarget whole = target();
    whole.nodeType = CreativeNodeType::document;
    whole.nodeId.reset();
    EXPECT_TRUE(loaded(creativeThreadsProvider(whole)).empty());   // another place, another list

    const CreativeRevision revision = finish(CreativeReviewActions::createRevision(*container, QStringLiteral("{}"), target(),
                                                                                   QStringLiteral("Before recolour")));
    EXPECT_EQ(revision.kind, CreativeRevisionKind::manual);
    EXPECT_TRUE(revision.digest.startsWith(u"sha256:"));
    EXPECT_EQ(loaded(creativeRevisionsProvider(target())).size(), 1u);

    appContext(*container).authorProfile.reset();
    EXPECT_THROW(finish(CreativeReviewActions::createThread(*container, QStringLiteral("x"), target())), StateError);
}

TEST_F(VisualBooks, ProgressCountsTheLayoutAndKeepsTheTargets)
{
    const ComicBookDocument created = newComic();
    finish(ComicBookActions::saveLayout(*container, created, {comicSpread(created.id, 0, 2)}));
    const CreativeProgressTarget key{CreativeDocumentType::comicBook, created.id};
    CreativeProgressSnapshot progress = loaded(creativeProgressProvider(key));
    EXPECT_EQ(progress.unitKind, CreativeUnitKind::pages);
    EXPECT_EQ(progress.unitCount, 2);
    EXPECT_EQ(progress.wordCount, 6);
    EXPECT_EQ(progress.wordTarget, std::nullopt);

    const Subscription watchingCount = container->listen(projectWordCountProvider, [](const auto *, const auto &) {});
    finish(CreativeProgressActions::updateTargets(*container, key, CreativeUnitKind::panels, 24, 500));
    progress = loaded(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::comicBook, created.id}));
    EXPECT_EQ(progress.unitKind, CreativeUnitKind::panels);
    EXPECT_EQ(progress.unitCount, 2);
    EXPECT_EQ(progress.unitTarget, 24);
    EXPECT_EQ(progress.wordTarget, 500);
    // The same id as a picture book is another document, which the server does not have.
    EXPECT_THROW(loaded(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::pictureBook, created.id})),
                 ServerCallNotFound);
}

// A text block's words as the studios write them: the Delta as JSON text inside the payload.
TEST_F(VisualBooks, ProgressCountsTheWordsOfTextBlocksAsTheStudiosWriteThem)
{
    const QString owl = QStringLiteral(R"({"delta":"[{\"insert\":\"Owl waited for the moon.\\n\"}]","style":{"fontSize":24}})");
    const PictureBookDocument book = finish(PictureBookActions::createDocument(
        *container, PictureBookDocument{.projectId = projectId, .title = QStringLiteral("Owl Night"), .trimWidthPt = 576, .trimHeightPt = 576}));
    PictureBookSpread spread{.documentId = book.id, .sortOrder = 0, .layout = QStringLiteral("single")};
    PictureBookPage page{.spreadId = spread.id, .sortOrder = 0};
    page.elements = RecordList<PictureBookPageElement>{PictureBookPageElement{
        .pageId = page.id, .type = QStringLiteral("text"), .sortOrder = 0, .geometryJson = QStringLiteral("{}"), .payloadJson = owl}};
    spread.pages = RecordList<PictureBookPage>{page};
    finish(PictureBookActions::saveLayout(*container, book, {spread}));
    EXPECT_EQ(loaded(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::pictureBook, book.id})).wordCount, 5);

    // A comic's page text, beside a balloon's plain "text".
    const ComicBookDocument comic = newComic();
    ComicBookSpread lettered = comicSpread(comic.id, 0, 1);
    ComicBookPage &comicPage = lettered.pages->front();
    comicPage.elements->push_back(ComicElement{.pageId = comicPage.id, .type = QStringLiteral("text"), .sortOrder = 1, .readingOrder = 1,
                                               .geometryJson = QStringLiteral("{}"), .payloadJson = owl});
    finish(ComicBookActions::saveLayout(*container, comic, {lettered}));
    EXPECT_EQ(loaded(creativeProgressProvider(CreativeProgressTarget{CreativeDocumentType::comicBook, comic.id})).wordCount, 3 + 5);
}

} // namespace
} // namespace brevadine::app::testing
