// tests/server/board_image_uploads_test.cpp: pictures placed on research boards: stored under a
// name of the server's own for an author who may change the board, served back byte for byte at
// the address the call answers, and refused for another author's board, for bytes that are no
// picture and for files above the limit, with nothing left on disk.
#include "protocol/client/call_errors.h"
#include "server/uploads/board_image_uploads.h"
#include "tests/server/author_fixtures.h"
#include "tests/server/test_images.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

class BoardImageUploads : public AnnsProjectFixture
{
protected:
    void SetUp() override
    {
        AnnsProjectFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        board = finish(ann->client->researchBoard.createResearchBoard(ResearchBoard{.projectId = project.id, .name = QStringLiteral("Clues")}));
    }
    std::pair<int, QByteArray> get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }
    qsizetype storedFiles() const
    {
        return QDir(server->boardImageFolder()).entryList(QDir::Files).size();
    }

    ResearchBoard board;
};

TEST_F(BoardImageUploads, APictureIsServedBackByteForByteUnderTheServersOwnName)
{
    const QByteArray png = imageBytes("PNG");
    const QString path = finish(ann->client->fileUpload.uploadResearchBoardImage(png, board.id.toString(), Uuid::random().toString(),
                                                                                 QStringLiteral("../../etc/Photo.PNG")));
    ASSERT_TRUE(path.startsWith(QLatin1String(kBoardImageUrlPath))) << path.toStdString();
    EXPECT_FALSE(path.contains(u"Photo")) << "the client's name names nothing on disk";
    const auto [status, body] = get(path);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, png);
    EXPECT_EQ(storedFiles(), 1);
    EXPECT_EQ(get(QString::fromLatin1(kBoardImageUrlPath) + QStringLiteral("..%2Fserver.log")).first, 404);
}

TEST_F(BoardImageUploads, RefusedUploadsLeaveNothingBehind)
{
    const QString id = Uuid::random().toString();
    const QByteArray png = imageBytes("PNG");
    // Another author's board, a board that does not exist, no picture, and one above the limit.
    EXPECT_TRUE(failureOf<protocol::ServerCallForbidden>(
        bob->client->fileUpload.uploadResearchBoardImage(png, board.id.toString(), id, QStringLiteral("a.png"))));
    EXPECT_TRUE(failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadResearchBoardImage(png, QStringLiteral("not-a-board"), id, QStringLiteral("a.png"))));
    EXPECT_TRUE(failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadResearchBoardImage(QByteArray("<svg onload=alert(1)>"), board.id.toString(), id, QStringLiteral("a.png"))));
    QByteArray huge = imageBytes("PNG");
    huge.append(QByteArray(kMaxBoardImageBytes, '\0'));
    EXPECT_TRUE(failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadResearchBoardImage(huge, board.id.toString(), id, QStringLiteral("big.png"))));
    EXPECT_EQ(storedFiles(), 0);
}

} // namespace
} // namespace brevadine::server::testing
