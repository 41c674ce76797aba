// app/support/attachment_upload.cpp
#include "app/support/attachment_upload.h"

#include "app/support/support_calls.h"
#include "common/json_text.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <array>
#include <stdexcept>
#include <variant>

namespace brevadine::app {

namespace {

// "0," to "255,": the digits of every byte value with its comma, made once.
struct ByteTexts
{
    // Fixed slots of four bytes, the longest entry being "255,"; shorter ones such as "7," leave
    // zero bytes behind them.
    std::array<std::array<char, 4>, 256> text{};
    // How many bytes of the slot count, from 2 to 4; the writer moves on by this much.
    std::array<quint8, 256> length{};
    ByteTexts()
    {
        for (int value = 0; value < 256; ++value) {
            const QByteArray digits = QByteArray::number(value) + ',';
            length[size_t(value)] = quint8(digits.size());
            std::copy(digits.begin(), digits.end(), text[size_t(value)].begin());
        }
    }
};

QByteArray jsonString(const QString &text)
{
    // Goes through the JSON writer so that quotes, backslashes and control characters in a file
    // name are escaped and cannot end the string early.
    return QByteArray::fromStdString(common::writeJson(common::Json(text.toStdString())));
}

} // namespace

// Writes the body straight into one buffer without building a JSON tree. The bytes 7 and 255 first
// become "7,255," in an 8-byte area, which is then cut to "7,255".
QByteArray attachmentCallBody(const QByteArray &bytes, const QString &fileName, AttachmentTarget target, const protocol::Uuid &itemId)
{
    // Built on the first call; the language makes this initialisation thread-safe, which matters
    // because the function runs on worker threads.
    static const ByteTexts byteTexts;
    const QByteArray name = jsonString(fileName);
    const QByteArray key = target == AttachmentTarget::supportTicket ? "\"ticketId\":" : "\"reportId\":";
    const QByteArray id = jsonString(itemId.toString());
    QByteArray body;
    // Room for the longest possible digits plus all the fixed text, so the appends below need not
    // reallocate.
    body.reserve(16 + 4 * bytes.size() + 14 + name.size() + key.size() + id.size() + 32);
    body += "{\"fileBytes\":[";
    const qsizetype start = body.size();
    body.resize(start + 4 * bytes.size());   // the most the digits take; cut to what they took below
    char *out = body.data() + start;
    for (const char byte : bytes) {
        // Through unsigned char, because a plain char may be signed and a byte such as 0xFF would
        // then become a huge index.
        const auto value = size_t(static_cast<unsigned char>(byte));
        // Copies all four bytes whatever the length; the next entry overwrites the surplus. Since
        // no step exceeds four, even the last copy stays inside the 4 × size area.
        std::memcpy(out, byteTexts.text[value].data(), 4);
        out += byteTexts.length[value];
    }
    qsizetype end = out - body.data();
    // With no bytes there is no comma, and stepping back would cut off the opening bracket.
    if (!bytes.isEmpty())
        --end;   // the last comma
    body.resize(end);
    body += "],\"fileName\":" + name + ',' + key + id + ",\"method\":\"uploadAttachment\"}";
    return body;
}

QByteArray readAttachmentCall(const PendingFile &file, AttachmentTarget target, const protocol::Uuid &itemId)
{
    if (!file.path)
        throw std::runtime_error(QObject::tr("“%1” is not on this device").arg(file.name).toStdString());
    if (const std::optional<QString> refusal = attachmentRefusal(*file.path))
        throw std::runtime_error(refusal->toStdString());
    QFile source(*file.path);
    const auto unreadable = [&] {
        return std::runtime_error(QObject::tr("“%1” cannot be read (%2)").arg(file.name, source.errorString()).toStdString());
    };
    if (!source.open(QIODevice::ReadOnly))
        throw unreadable();
    // The extra byte tells a file of exactly 2,000,000 bytes, which passes, from a longer one,
    // which the size check below refuses.
    const QByteArray bytes = source.read(kMaxAttachmentBytes + 1);   // never more than the limit, whatever the file did since
    if (source.error() != QFileDevice::NoError)
        throw unreadable();
    if (bytes.size() > kMaxAttachmentBytes)
        throw std::runtime_error(QObject::tr("“%1” is larger than the %2 a file may have").arg(file.name, attachmentLimitText()).toStdString());
    return attachmentCallBody(bytes, file.name, target, itemId);
}

// The parameters are taken by value because the coroutine outlives the call; `client` is a bare
// pointer and must stay alive until the task ends.
QCoro::Task<UploadOutcome> uploadAttachments(protocol::Client *client, AttachmentTarget target, protocol::Uuid itemId,
                                             std::vector<PendingFile> files)
{
    UploadOutcome outcome;
    for (const PendingFile &file : files) {
        // Counted neither as uploaded nor as failed.
        if (!file.path)
            continue;
        try {
            // The worker gets its own copies and hands a failure back as text. That text already
            // names the file, so it is listed as it is.
            QFuture<std::variant<QByteArray, QString>> reading = QtConcurrent::run([file, target, itemId]() -> std::variant<QByteArray, QString> {
                try {
                    return readAttachmentCall(file, target, itemId);
                } catch (const std::exception &error) {
                    return QString::fromStdString(error.what());
                }
            });
            std::variant<QByteArray, QString> body = co_await reading;
            if (const QString *error = std::get_if<QString>(&body)) {
                outcome.failed << *error;
                continue;
            }
            // The two endpoints differ in type, so both are cast to their base for the conditional
            // to have one type.
            const protocol::EndpointBase &endpoint = target == AttachmentTarget::supportTicket
                                                         ? static_cast<const protocol::EndpointBase &>(client->supportTicket)
                                                         : static_cast<const protocol::EndpointBase &>(client->bugReport);
            co_await postCallBody(endpoint.client(), endpoint.name(), std::get<QByteArray>(std::move(body)));
            ++outcome.uploaded;
        } catch (...) {
            // Reached mainly when posting fails; this text does not come from the reading step, so
            // the file name is put in front. The loop then goes on with the next file.
            outcome.failed << QStringLiteral("“%1”: ").arg(file.name) + protocol::noticeText(std::current_exception());
        }
    }
    co_return outcome;
}

} // namespace brevadine::app
