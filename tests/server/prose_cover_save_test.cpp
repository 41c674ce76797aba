// tests/server/prose_cover_save_test.cpp: "coverComposition.saveProseCover": a prose book's design
// and its two PNG pictures saved in one call, served back by address and named by the book's
// cover paths; cleared by a null design; refused, with nothing changed, for a stale book, another
// author's book or pictures that are no PNG; and a request limit of its own that holds a realistic
// 300-dpi cover while a larger request is refused with a message naming the limit.
#include "common/json_text.h"
#include "protocol/arguments.h"
#include "protocol/client/call_errors.h"
#include "server/manuscript/manuscript_methods.h"
#include "server/uploads/cover_uploads.h"
#include "tests/server/server_fixture.h"
#include "tests/server/test_images.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace brevadine::server::testing {
namespace {

const QString kDesign = QStringLiteral(R"({"version":2,"front":{"background":"#FFFFFF"}})");

class ProseCoverSave : public ServerFixture
{
protected:
    ProseCoverSave()
    {
        if (!server)
            return;   // no database for this run: SetUp skips the test
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        const Project project = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("P")}));
        book = finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("The Frost")}));
    }

    Book stored()
    {
        for (const Book &each : finish(ann->client->projects.getBooksForProject(book.projectId)))
            if (each.id == book.id)
                return each;
        ADD_FAILURE() << "the book is gone";
        return book;
    }
    QCoro::Task<Book> save(Client &client, const Book &onto, std::optional<QString> design, std::optional<QByteArray> front,
                           std::optional<QByteArray> back)
    {
        return client.coverComposition.saveProseCover(onto.id, std::move(design), onto.updatedAt, 432.0, 648.0, std::move(front), std::move(back));
    }
    QByteArray served(const QString &name)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + QString::fromLatin1(kCoverUrlPath) + name)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        const QByteArray body = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return body;
    }
    // The status line and body of a request sent as it stands.
    QByteArray answerTo(const QByteArray &request)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), server->port());
        EXPECT_TRUE(spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
        socket.write(request);
        QByteArray answer;
        EXPECT_TRUE(spinUntil([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n") || socket.state() != QAbstractSocket::ConnectedState;
        }));
        EXPECT_TRUE(spinUntil([&] {
            answer += socket.readAll();
            return socket.state() != QAbstractSocket::ConnectedState || answer.endsWith(")") || answer.endsWith("bytes");
        })) << "the answer never ended: " << answer.toStdString();
        return answer;
    }

    std::unique_ptr<SignedInAuthor> ann;
    Book book;
};

TEST_F(ProseCoverSave, TheDesignAndBothPicturesAreStoredAndServedBackThenClearedByANullDesign)
{
    const QByteArray front = imageBytes("PNG", QSize(30, 45));
    const QByteArray back = imageBytes("PNG", QSize(31, 45));
    const Book saved = finish(save(*ann->client, stored(), kDesign, front, back));
    EXPECT_EQ(saved.printCoverJson, kDesign);
    ASSERT_TRUE(saved.frontCoverPath && saved.backCoverPath);
    EXPECT_NE(*saved.frontCoverPath, *saved.backCoverPath);
    EXPECT_EQ(served(*saved.frontCoverPath), front);
    EXPECT_EQ(served(*saved.backCoverPath), back);
    EXPECT_EQ(stored().frontCoverPath, saved.frontCoverPath);
    EXPECT_NE(stored().updatedAt, book.updatedAt);

    const Book removed = finish(save(*ann->client, stored(), std::nullopt, front, back));   // pictures sent with null are ignored
    EXPECT_FALSE(removed.printCoverJson);
    EXPECT_FALSE(removed.frontCoverPath);
    EXPECT_FALSE(removed.backCoverPath);
    EXPECT_FALSE(stored().printCoverJson);
}

struct RefusedCase
{
    const char *name;
    int status;
    const char *says;   // part of the answer's text
};
class RefusedSave : public ProseCoverSave, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, ChangesNothing)
{
    const Book before = stored();
    const QByteArray png = imageBytes("PNG");
    std::unique_ptr<SignedInAuthor> bob;
    QCoro::Task<Book> call = [&]() -> QCoro::Task<Book> {
        const std::string which = GetParam().name;
        if (which == "stale") {
            Book old = before;
            clock.advance(std::chrono::seconds(1));
            Book renamed = before;
            renamed.title = QStringLiteral("Renamed");
            finish(ann->client->projects.updateBook(renamed));
            return save(*ann->client, old, kDesign, png, png);
        }
        if (which == "another_author") {
            bob = registerAuthor(QStringLiteral("bob@example.com"));
            return save(*bob->client, before, kDesign, png, png);
        }
        if (which == "jpeg_picture")
            return save(*ann->client, before, kDesign, png, imageBytes("JPEG"));
        if (which == "no_picture")
            return save(*ann->client, before, kDesign, png, std::nullopt);
        if (which == "not_an_object")
            return save(*ann->client, before, QStringLiteral("[1, 2]"), png, png);
        return save(*ann->client, before, kDesign, png, QByteArray(png.size() + kMaxProseCoverPictureBytes, 'x'));
    }();
    // The picture beyond the limit is some 60 MB of call: on a busy machine far longer than the usual wait.
    const std::optional<protocol::ServerCallException> refused =
        protocol::testing::failureOf<protocol::ServerCallException>(std::move(call), std::chrono::minutes(3));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), GetParam().status);
    EXPECT_TRUE(refused->body().contains(QString::fromUtf8(GetParam().says))) << refused->body().toStdString();
    const Book after = stored();
    EXPECT_EQ(after.printCoverJson, before.printCoverJson);
    EXPECT_EQ(after.frontCoverPath, before.frontCoverPath);
    EXPECT_TRUE(QDir(server->coverFolder()).entryList(QDir::Files).isEmpty());   // no picture left behind
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedSave, ::testing::Values(
    RefusedCase{"stale", 409, "changed elsewhere"},
    RefusedCase{"another_author", 403, ""},
    RefusedCase{"jpeg_picture", 400, "PNG"},
    RefusedCase{"no_picture", 400, "front and back"},
    RefusedCase{"not_an_object", 400, "JSON object"},
    RefusedCase{"picture_too_large", 413, ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A photograph on a plain ground: noise does not compress, so its rows weigh as photographs do.
QByteArray photographLikePng(QSize size, int photoRows)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QRandomGenerator random(7);
    for (int y = 0; y < photoRows; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);   // stored, not deflated: noise would not shrink anyway
    return bytes;
}

TEST_F(ProseCoverSave, ARealisticCoverPassesItsOwnLimitWhereOtherCallsKeepTheGeneralOne)
{
    // A 6 x 9 inch surface at 300 dpi: its two pictures, as the call carries them, far above the
    // general 8 MiB.
    const QByteArray front = photographLikePng(QSize(1800, 2700), 300);
    ASSERT_GT(2 * common::writeJson(protocol::encodeArgument(front)).size(), 8u * 1024 * 1024);
    ASSERT_LT(front.size(), kMaxProseCoverPictureBytes) << front.size();
    // Some 20 MB of call each way: on a busy machine far longer than the usual wait.
    const Book saved = finish(save(*ann->client, stored(), kDesign, front, front), std::chrono::minutes(3));
    EXPECT_EQ(served(*saved.frontCoverPath).size(), front.size());

    // Larger than the endpoint's limit: refused from the head, with the limit named.
    const QByteArray beyond = "POST /coverComposition HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(kMaxProseCoverRequestBytes + 1) + "\r\n\r\n{";
    const QByteArray answer = answerTo(beyond);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.contains("(128 MiB)")) << answer.left(400).toStdString();
    // Another endpoint keeps the general limit for the same length.
    const QByteArray elsewhere = "POST /projects HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(9 * 1024 * 1024) + "\r\n\r\n{";
    const QByteArray general = answerTo(elsewhere);
    EXPECT_TRUE(general.startsWith("HTTP/1.1 413")) << general.left(200).toStdString();
    EXPECT_TRUE(general.contains("(8 MiB)")) << general.left(400).toStdString();
}

} // namespace
} // namespace brevadine::server::testing
