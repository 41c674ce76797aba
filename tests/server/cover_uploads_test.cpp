// tests/server/cover_uploads_test.cpp: images sent to the server: signed-in authors only, images
// that decode whole as the type they claim (polyglots and truncated files refused), a size limit
// and a quota per author; stored under the data folder and served back by address from the same
// port with their checked type and nosniff, nothing but the names the server gave; and uploads no
// record names removed once their grace period has passed.
#include "protocol/client/call_errors.h"
#include "server/uploads/cover_uploads.h"
#include "server/uploads/image_check.h"
#include "tests/server/server_fixture.h"
#include "tests/server/test_images.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace brevadine::server::testing {
namespace {

using namespace std::chrono_literals;

const QByteArray kHtml = "<html><script>alert(document.cookie)</script></html>";
const QByteArray kZip = QByteArray("PK\x03\x04\x14\0\0\0\0\0", 10) + QByteArray(40, 'z');

struct Reply
{
    int status = 0;
    QByteArray body;
    QByteArray type;
    QByteArray sniffing;
};

class CoverUploads : public ServerFixture
{
protected:
    static QByteArray png() { return imageBytes("PNG"); }
    // A GET of the path on the server's port.
    Reply get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        Reply got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                  reply->rawHeader("Content-Type"), reply->rawHeader("X-Content-Type-Options")};
        reply->deleteLater();
        return got;
    }
    // The same data on a server started again with other limits.
    void restartWith(const std::function<void(ServerOptions &)> &change)
    {
        ServerOptions options = server->options();
        change(options);
        restartOnTheSamePort(options);
    }
};

TEST_F(CoverUploads, AStoredCoverIsServedBackByItsAddress)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QString name = finish(ann->client->fileUpload.uploadCover(png(), QStringLiteral("../../front.png")));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".png")));
    EXPECT_FALSE(name.contains(u'/'));
    EXPECT_TRUE(QFile::exists(QDir(server->coverFolder()).filePath(name)));
    const Reply reply = get(QString::fromLatin1(kCoverUrlPath) + name);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, png());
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
    EXPECT_TRUE(tooLarge->message().contains(QStringLiteral("A cover may be at most %1 MB").arg(kMaxCoverBytes / (1024 * 1024))))
        << tooLarge->message().toStdString();
    EXPECT_TRUE(QDir(server->coverFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(CoverUploads, NothingButTheServersOwnNamesIsServed)
{
    for (const char *path : {"/images/uploads/covers/../server.log", "/images/uploads/covers/server.log",
                             "/images/uploads/covers/00000000-0000-0000-0000-000000000000.png", "/images/uploads/covers/"})
        EXPECT_EQ(get(QString::fromLatin1(path)).status, 404) << path;
    EXPECT_EQ(get(QStringLiteral("/projects")).status, 405);   // calls stay POST only
}

// Each real format is taken and served back as what its check found, never to be sniffed.
struct FormatCase
{
    const char *name;
    const char *format;
    QByteArray type;
    QString extension;
};

class AcceptedImage : public CoverUploads, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(AcceptedImage, IsStoredAndServedWithItsTypeAndNosniff)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QByteArray bytes = imageBytes(GetParam().format);
    const QString name = finish(ann->client->fileUpload.uploadCover(bytes, QStringLiteral("cover.png")));
    EXPECT_TRUE(name.endsWith(GetParam().extension)) << name.toStdString();
    const Reply reply = get(QString::fromLatin1(kCoverUrlPath) + name);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, bytes);
    EXPECT_EQ(reply.type, GetParam().type);
    EXPECT_EQ(reply.sniffing, "nosniff");
}

INSTANTIATE_TEST_SUITE_P(Formats, AcceptedImage, ::testing::Values(
    FormatCase{"png", "PNG", "image/png", QStringLiteral(".png")},
    FormatCase{"jpeg", "JPEG", "image/jpeg", QStringLiteral(".jpg")},
    FormatCase{"webp", "WEBP", "image/webp", QStringLiteral(".webp")}),
    [](const auto &info) { return std::string(info.param.name); });

// What is no image of the kind its first bytes claim, or more than an image, is refused with
// 400 and leaves nothing on disk.
struct RefusedCase
{
    const char *name;
    std::function<QByteArray()> bytes;
};

class RefusedImage : public CoverUploads, public ::testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedImage, IsRefusedAndNotStored)
{
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto refused = protocol::testing::failureOf<protocol::ServerCallBadRequest>(
        ann->client->fileUpload.uploadCover(GetParam().bytes(), QStringLiteral("cover.png")));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(u"A cover")) << refused->message().toStdString();
    EXPECT_TRUE(QDir(server->coverFolder()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Polyglots, RefusedImage, ::testing::Values(
    RefusedCase{"bare_png_signature", [] { return QByteArray("\x89PNG\r\n\x1a\n", 8); }},
    RefusedCase{"png_signature_then_html", [] { return QByteArray("\x89PNG\r\n\x1a\n", 8) + kHtml; }},
    RefusedCase{"jpeg_signature_then_html", [] { return QByteArray("\xFF\xD8\xFF\xE0", 4) + kHtml; }},
    RefusedCase{"webp_header_then_zip", [] {
        QByteArray bytes = QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16) + kZip;
        const quint32 size = quint32(bytes.size() - 8);
        bytes.replace(4, 4, QByteArray(reinterpret_cast<const char *>(&size), 4));   // a RIFF length that fits
        return bytes;
    }},
    RefusedCase{"png_then_html", [] { return imageBytes("PNG") + kHtml; }},
    RefusedCase{"jpeg_then_zip", [] { return imageBytes("JPEG") + kZip; }},
    RefusedCase{"webp_then_zip", [] { return imageBytes("WEBP") + kZip; }},
    RefusedCase{"truncated_png", [] { const QByteArray whole = imageBytes("PNG"); return whole.left(whole.size() / 2); }},
    RefusedCase{"truncated_jpeg", [] { const QByteArray whole = imageBytes("JPEG"); return whole.left(whole.size() / 2); }},
    RefusedCase{"truncated_webp", [] { const QByteArray whole = imageBytes("WEBP"); return whole.left(whole.size() - 4); }},
    RefusedCase{"gif", [] { return QByteArray("GIF89a\1\0\1\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\4\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;", 43); }},
    RefusedCase{"too_many_pixels", [] { return imageBytes("PNG", QSize(kMaxImageSide + 1, 1)); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CoverUploads, AnAuthorsUploadsStopAtTheQuotaAndTheRefusedFileGoes)
{
    const qint64 size = png().size();
    restartWith([size](ServerOptions &options) { options.uploadQuotaBytes = 2 * size + size / 2; });
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const auto ben = registerAuthor(QStringLiteral("ben@example.com"));
    finish(ann->client->fileUpload.uploadCover(png(), QStringLiteral("a.png")));
    finish(ann->client->fileUpload.uploadAvatar(png(), QStringLiteral("b.png")));   // one quota for every kind
    const auto refused = protocol::testing::failureOf<protocol::ServerCallException>(
        ann->client->fileUpload.uploadCover(png(), QStringLiteral("c.png")));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 413);
    EXPECT_EQ(QDir(server->coverFolder()).entryList(QDir::Files).size(), 1);
    EXPECT_NO_THROW(finish(ben->client->fileUpload.uploadCover(png(), QStringLiteral("c.png")))) << "a quota per author";
}

// An upload that no record names is kept for its grace period (its record may be on its way),
// then removed, and its share of the quota is free again; one a record names stays.
TEST_F(CoverUploads, UploadsNoRecordNamesGoAfterTheirGracePeriod)
{
    const qint64 size = png().size();
    restartWith([size](ServerOptions &options) { options.uploadQuotaBytes = 2 * size + size / 2; });
    const auto ann = registerAuthor(QStringLiteral("ann@example.com"));
    const QString unused = finish(ann->client->fileUpload.uploadCover(png(), QStringLiteral("draft.png")));
    const QString avatar = finish(ann->client->fileUpload.uploadAvatar(png(), QStringLiteral("me.png")));
    finish(ann->client->author.updateProfile(ann->profile.id, QStringLiteral("Ann"), avatar, {}, {}, false));

    clock.advance(std::chrono::hours(23));
    EXPECT_EQ(server->removeOrphanUploads(), 0) << "within the grace period";
    EXPECT_EQ(get(QString::fromLatin1(kCoverUrlPath) + unused).status, 200);

    clock.advance(std::chrono::hours(2));
    EXPECT_EQ(server->removeOrphanUploads(), 1);
    EXPECT_EQ(get(QString::fromLatin1(kCoverUrlPath) + unused).status, 404);
    EXPECT_EQ(get(avatar).status, 200) << "the profile names it";
    EXPECT_NO_THROW(finish(ann->client->fileUpload.uploadCover(png(), QStringLiteral("next.png")))) << "the quota is free again";
}

// A file stored by a call that failed afterwards has no row: it goes by its own age.
TEST_F(CoverUploads, AStoredFileWithoutItsCallGoesByItsOwnAge)
{
    QDir().mkpath(server->coverFolder());
    const QString path = QDir(server->coverFolder()).filePath(QStringLiteral("0b5c4f0e-3c1b-4a7e-9d55-2f1a9c3e8d10.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png());
    file.flush();   // else the close writes, and the file is new again
    const QDateTime stored = QDateTime::fromMSecsSinceEpoch(clock.currentTime().millisecondsSinceEpoch());
    file.setFileTime(stored, QFileDevice::FileModificationTime);
    file.close();
    EXPECT_EQ(server->removeOrphanUploads(), 0);
    clock.advance(std::chrono::hours(25));
    EXPECT_EQ(server->removeOrphanUploads(), 1);
    EXPECT_FALSE(QFile::exists(path));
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
