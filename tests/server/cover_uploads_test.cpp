// tests/server/cover_uploads_test.cpp: covers sent to the server: signed-in authors only, images
// only, a size limit; stored under the data folder and served back by address from the same port,
// nothing but the names the server gave.
#include "protocol/client/call_errors.h"
#include "server/uploads/cover_uploads.h"
#include "tests/server/server_fixture.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::server::testing {
namespace {

class CoverUploads : public ServerFixture
{
protected:
    // The server tells the type by the signature; what follows is the picture's business.
    static QByteArray png() { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR picture", 27); }
    // A GET of the path on the server's port: status and body.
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
};

TEST_F(CoverUploads, AStoredCoverIsServedBackByItsAddress)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QString name = finish(ann->client->fileUpload.uploadCover(png(), QStringLiteral("../../front.png")));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_TRUE(QFile::exists(QDir(server->coverFolder()).filePath(name)));
    const auto [status, body] = get(QString::fromLatin1(kCoverUrlPath) + name);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, png());
}

TEST_F(CoverUploads, OnlySignedInAuthorsImagesAndSmallEnoughFilesAreTaken)
{
    Client anonymous(server->baseUrl(), clock);
    EXPECT_TRUE(protocol::testing::failureOf<protocol::ServerCallException>(
        anonymous.fileUpload.uploadCover(png(), QStringLiteral("front.png"))));
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    EXPECT_TRUE(protocol::testing::failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadCover(QByteArray("<svg onload=alert(1)>"), QStringLiteral("front.png"))));
    QByteArray huge = png();
    huge.append(QByteArray(kMaxCoverBytes + 1 - huge.size(), '\0'));
    const std::optional<protocol::ServerCallException> tooLarge =
        protocol::testing::failureOf<protocol::ServerCallException>(ann->client->fileUpload.uploadCover(huge, QStringLiteral("front.png")));
    ASSERT_TRUE(tooLarge);
    // The cover's own limit, not the request body's, which a larger limit would hide.
    EXPECT_TRUE(tooLarge->message().contains(u"A cover may be at most 2 MB")) << tooLarge->message().toStdString();
    EXPECT_TRUE(QDir(server->coverFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(CoverUploads, NothingButTheServersOwnNamesIsServed)
{
    for (const char *path : {"/images/uploads/covers/../server.log", "/images/uploads/covers/server.log",
                             "/images/uploads/covers/00000000-0000-0000-0000-000000000000.png", "/images/uploads/covers/"})
        EXPECT_EQ(get(QString::fromLatin1(path)).first, 404) << path;
    EXPECT_EQ(get(QStringLiteral("/projects")).first, 405);   // calls stay POST only
}

TEST(CoverImageType, IsToldByTheFirstBytes)
{
    EXPECT_EQ(imageTypeOf(QByteArray("\x89PNG\r\n\x1a\n....", 12)), "image/png");
    EXPECT_EQ(imageTypeOf(QByteArray("\xFF\xD8\xFF\xE0....", 8)), "image/jpeg");
    EXPECT_EQ(imageTypeOf(QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16)), "image/webp");
    EXPECT_EQ(imageTypeOf(QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16)), "");
    EXPECT_EQ(imageTypeOf("GIF89a"), "");
    EXPECT_EQ(imageTypeOf({}), "");
}

} // namespace
} // namespace brevadine::server::testing
