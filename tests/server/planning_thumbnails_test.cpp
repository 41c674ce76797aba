// tests/server/planning_thumbnails_test.cpp: a planning item's thumbnail: stored under a name of
// the server's own and served back at the address the call answers; and the plot save that
// records it, which takes only the plot's own fields, so a stale outline sent with it changes
// none of the chapters, parts or book levels.
#include "protocol/client/call_errors.h"
#include "server/uploads/cover_uploads.h"
#include "tests/server/test_images.h"
#include "tests/server/author_fixtures.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Adds a bare HTTP fetch to the fixture, so a test can upload through Ann's client and then read
// the answered address as a plain request that carries nothing from that client.
class PlanningThumbnails : public AnnsBookFixture
{
protected:
    // Encoded anew on each call, so comparing a served body with a second call relies on both
    // giving the same bytes.
    static QByteArray png() { return imageBytes("PNG"); }
    std::pair<int, QByteArray> get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path)));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return no value and can't stand
        // in a function that returns a pair. Without an HTTP response the status below reads as 0,
        // which matches no expected code.
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }
};

TEST_F(PlanningThumbnails, AnUploadIsServedAtTheAddressItAnswers)
{
    // The item id tries to climb two folders up; were it used as a file name, the file would miss
    // the folder counted below.
    const QString path = finish(ann->client->fileUpload.uploadPlanningThumbnail(png(), QStringLiteral("../../plot")));
    ASSERT_TRUE(path.startsWith(QLatin1String(kPlanningThumbnailUrlPath))) << path.toStdString();
    EXPECT_FALSE(path.contains(u"plot"));   // the item id names nothing on disk
    EXPECT_EQ(QDir(server->thumbnailFolder()).entryList(QDir::Files).size(), 1);
    const auto [status, body] = get(path);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, png());

    // The encoded slash keeps "..%2Fserver.log" a single path segment, so the dots reach the
    // server instead of being folded away as a parent step.
    EXPECT_EQ(get(QString::fromLatin1(kPlanningThumbnailUrlPath) + QStringLiteral("..%2Fserver.log")).first, 404);
    Client anonymous(server->baseUrl(), clock);
    // The image is a good one, so only the missing session can explain this failure; the next call
    // is signed in, so there it is the content.
    EXPECT_TRUE(failureOf<protocol::ServerCallException>(anonymous.fileUpload.uploadPlanningThumbnail(png(), QStringLiteral("x"))));
    EXPECT_TRUE(failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadPlanningThumbnail(QByteArray("<svg onload=alert(1)>"), QStringLiteral("x"))));
    // Still the one file from the first upload: neither refused call left anything behind.
    EXPECT_EQ(QDir(server->thumbnailFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(PlanningThumbnails, SavingAStalePlotWithItsThumbnailKeepsTheOutline)
{
    Plot plot = finish(ann->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = project.id, .name = QStringLiteral("Arc")}));
    const Plot stale = *finish(ann->client->plot.getPlot(plot.id));   // read before the outline grew
    const PlotBook level = finish(ann->client->plot.createPlotBookFromRequest(NewPlotBookRequest{.plotId = plot.id, .title = QStringLiteral("One")}));
    const PlotPart part = finish(ann->client->plot.createPlotPartFromRequest(NewPlotPartRequest{.plotId = plot.id, .title = QStringLiteral("Rise")}));
    const PlotChapter chapter = finish(ann->client->plot.createPlotChapterFromRequest(
        NewPlotChapterRequest{.plotId = plot.id, .plotPartId = part.id, .title = QStringLiteral("Thaw")}));
    finish(ann->client->plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = chapter.id, .title = QStringLiteral("Ice")}));

    Plot withThumbnail = stale;
    withThumbnail.thumbnailPath = QString::fromLatin1(kPlanningThumbnailUrlPath) + QStringLiteral("a.png");
    // The lists are present but empty, not unset: a save that took them at their word would delete
    // the whole outline.
    withThumbnail.chapters = RecordList<PlotChapter>();   // what the stale copy knew: nothing
    withThumbnail.parts = RecordList<PlotPart>();
    withThumbnail.books = RecordList<PlotBook>();
    finish(ann->client->plot.updatePlot(withThumbnail));

    const Plot stored = *finish(ann->client->plot.getPlot(plot.id));
    EXPECT_EQ(stored.thumbnailPath, withThumbnail.thumbnailPath);
    // The lists are optional, so this must hold before the lines below dereference them.
    ASSERT_TRUE(stored.chapters && stored.parts && stored.books);
    ASSERT_EQ(stored.chapters->size(), 1u);
    EXPECT_EQ(stored.chapters->front().plotPartId, part.id);
    ASSERT_TRUE(stored.chapters->front().scenes);
    EXPECT_EQ(stored.chapters->front().scenes->size(), 1u);
    EXPECT_EQ(stored.parts->size(), 1u);
    ASSERT_EQ(stored.books->size(), 1u);
    // The same id shows that the level was kept, not removed and made again.
    EXPECT_EQ(stored.books->front().id, level.id);
}

} // namespace
} // namespace brevadine::server::testing
