// server/uploads/attachment_files.cpp
#include "server/uploads/attachment_files.h"

#include "server/dispatch/call_failure.h"
#include "server/storage/stored_file.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

#include <array>

namespace brevadine::server {

namespace {

// Stores attachments under generated names and answers requests for them. The author's file name
// decides the media type, which storedExtension reduces to a short list of extensions; when the
// file is fetched, that extension alone picks the type it is served as. storedExtension, this
// table and the name pattern in storedAttachmentAnswer must therefore agree: an extension missing
// from either of the last two would be stored and then answered with 404.
struct ServedType
{
    const char *extension;   // of the stored file
    const char *mediaType;   // served as
};
// Types a browser shows without running anything of the file; every other file is a download.
constexpr std::array kServedTypes{ServedType{"png", "image/png"}, ServedType{"jpg", "image/jpeg"},
                                  ServedType{"gif", "image/gif"}, ServedType{"webp", "image/webp"},
                                  ServedType{"pdf", "application/pdf"}, ServedType{"txt", "text/plain; charset=utf-8"},
                                  ServedType{"bin", "application/octet-stream"}};

const char *storedExtension(const QString &mediaType)
{
    if (mediaType == u"image/png")
        return "png";
    if (mediaType == u"image/jpeg")
        return "jpg";
    if (mediaType == u"image/gif")
        return "gif";
    if (mediaType == u"image/webp")
        return "webp";
    if (mediaType == u"application/pdf")
        return "pdf";
    if (mediaType == u"text/plain")
        return "txt";
    // An HTML page or SVG picture lands here too: "page.html" is stored as ".bin" and so goes out
    // as application/octet-stream.
    return "bin";
}

} // namespace

QString attachmentFolderIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("uploads/attachments"));
}

QString safeAttachmentName(const QString &fileName)
{
    QString name = fileName;
    // Both separators count on whatever system the server runs, so "C:\tmp\a?.txt" becomes
    // "a?.txt" here and "a_.txt" after the loop.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    QString kept;
    kept.reserve(name.size());
    for (const QChar c : std::as_const(name)) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || QStringView(u"<>:\"|?*").contains(c))
            kept += u'_';
        else
            kept += c;
    }
    kept = kept.trimmed();
    while (kept.startsWith(u'.'))
        kept.remove(0, 1);
    if (kept.size() > 120) {
        // Keep the extension, which says what the file is.
        const qsizetype dot = kept.lastIndexOf(u'.');
        // The extension counts its dot and may have 10 characters at most; a longer one is cut
        // like the rest. A 130-character name ending in ".txt" keeps its first 116 characters and
        // the ".txt", 120 in all.
        const QString extension = dot > 0 && kept.size() - dot <= 10 ? kept.mid(dot) : QString();
        kept = kept.left(120 - extension.size()) + extension;
        // The cut may fall inside a surrogate pair; the lone first half left before the extension
        // is dropped.
        if (kept.at(kept.size() - extension.size() - 1).isHighSurrogate())
            kept.remove(kept.size() - extension.size() - 1, 1);
    }
    kept = kept.trimmed();
    return kept.isEmpty() ? QStringLiteral("attachment") : kept;
}

QString attachmentMediaType(const QString &safeName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(safeName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QStringLiteral("application/octet-stream") : type.name();
}

QString storeAttachment(const QString &folder, const QByteArray &bytes, const QString &safeName)
{
    // Checked before anything is written, so a refused file leaves nothing in the folder.
    if (bytes.size() > kMaxAttachmentBytes)
        throw CallFailure::tooLarge(QStringLiteral("An attachment may have at most %1 MB").arg(kMaxAttachmentBytes / 1'000'000));
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.'
                         + QString::fromLatin1(storedExtension(attachmentMediaType(safeName)));
    writeStoredFile(folder, name, bytes);
    return name;
}

void discardAttachment(const QString &folder, const QString &name)
{
    // The result is ignored, so a file that is already gone is no error.
    QFile::remove(QDir(folder).filePath(name));
}

std::optional<CallAnswer> storedAttachmentAnswer(const QString &folder, const QByteArray &path)
{
    const QByteArray prefix(kAttachmentUrlPath);
    // No answer means the path belongs to someone else; a 404 means it is an attachment path with
    // nothing to give.
    if (!path.startsWith(prefix))
        return std::nullopt;
    // Only names of the form the server hands out; nothing else is looked up on disk.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.([a-z]{3,4})$"));
    const QString name = QString::fromLatin1(path.mid(prefix.size()));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return CallAnswer{404, {}};
    // The pattern lets other short extensions through, such as ".exe"; they are not in the table
    // and end as 404.
    const auto served = std::ranges::find_if(kServedTypes, [&](const ServedType &type) { return match.captured(1) == QLatin1String(type.extension); });
    if (served == kServedTypes.end())
        return CallAnswer{404, {}};
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return CallAnswer{404, {}};
    return CallAnswer{200, file.readAll(), QByteArray(served->mediaType)};
}

} // namespace brevadine::server
