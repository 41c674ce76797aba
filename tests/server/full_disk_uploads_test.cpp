// tests/server/full_disk_uploads_test.cpp: an upload or an attachment the disk has no room for is
// answered 507 with the reason, leaves a line in the log and no file, whole or partial; the same
// upload is taken once there is room again. The disk is made full by a limit on the size of the
// files this process may write (as the operating system says for a disk out of space: no room
// for one byte more), set above every file the server has so far.
#include "protocol/client/call_errors.h"
#include "server/storage/database.h"
#include "server/uploads/attachment_files.h"
#include "tests/server/server_fixture.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>

#include <csignal>
#include <sys/resource.h>

namespace brevadine::server::testing {
namespace {

// While it lives, no file of this process grows past `bytes`.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &m_before), 0);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the process
        const rlimit limit{bytes, m_before.rlim_max};
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
};

class FullDiskUploads : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
        if (store.url().isEmpty())   // the write-ahead log folded back, so that no write of the database is near the limit
            server->database().run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    // Room for what the server has written so far and some more, but not for `bytes`.
    rlim_t limitBelow(qsizetype bytes) const
    {
        qint64 largest = 0;
        for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            largest = std::max(largest, it.nextFileInfo().size());
        const qint64 limit = largest + 256 * 1024;
        EXPECT_LT(limit, bytes) << "the upload must not fit";
        return rlim_t(limit);
    }
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden);
    }
    QString log() const
    {
        QFile file(server->logPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }
    // What the call was answered, 200 when it succeeded.
    template<typename T>
    std::pair<int, QString> answerOf(QCoro::Task<T> task)
    {
        try {
            finish(std::move(task));
            return {200, {}};
        } catch (const ServerCallException &refused) {
            return {refused.statusCode(), refused.body()};
        }
    }

    std::unique_ptr<SignedInAuthor> ann;
};

// A picture of noise: a PNG of about three bytes a pixel, far above what the server has on disk.
QByteArray noisePng()
{
    QImage image(900, 700, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000U);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

TEST_F(FullDiskUploads, ACoverWithoutRoomIsRefusedWithTheReasonAndLeavesNoFile)
{
    const QByteArray cover = noisePng();
    {
        const FileSizeLimit full(limitBelow(cover.size()));
        const auto [status, body] = answerOf(ann->client->fileUpload.uploadCover(cover, QStringLiteral("front.png")));
        EXPECT_EQ(status, 507);
        EXPECT_EQ(body, u"The server's disk is full: the file was not stored");
    }
    EXPECT_TRUE(log().contains(QStringLiteral("fileUpload.uploadCover could not store its file"))) << log().toStdString();
    EXPECT_EQ(filesIn(server->coverFolder()), QStringList());
    const QString name = finish(ann->client->fileUpload.uploadCover(cover, QStringLiteral("front.png")));
    EXPECT_EQ(filesIn(server->coverFolder()), QStringList(name));
}

TEST_F(FullDiskUploads, AnAttachmentWithoutRoomIsRefusedWithTheReasonAndLeavesNoFile)
{
    const SupportTicket ticket = finish(ann->client->supportTicket.submit(QStringLiteral("Export stops"),
                                                                         QStringLiteral(R"([{"insert":"It stops\n"}])")));
    QByteArray file(1'900'000, '\0');
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32 *>(file.data()), file.size() / 4);
    const QString folder = attachmentFolderIn(dir.path());
    {
        const FileSizeLimit full(limitBelow(file.size()));
        const auto [status, body] = answerOf(ann->client->supportTicket.uploadAttachment(file, QStringLiteral("trace.bin"), ticket.id));
        EXPECT_EQ(status, 507);
        EXPECT_EQ(body, u"The server's disk is full: the file was not stored");
    }
    EXPECT_TRUE(log().contains(QStringLiteral("supportTicket.uploadAttachment could not store its file")));
    EXPECT_EQ(filesIn(folder), QStringList());
    EXPECT_TRUE(finish(ann->client->supportTicket.listAttachments(ticket.id)).empty());
    finish(ann->client->supportTicket.uploadAttachment(file, QStringLiteral("trace.bin"), ticket.id));
    EXPECT_EQ(filesIn(folder).size(), 1);
}

} // namespace
} // namespace brevadine::server::testing
