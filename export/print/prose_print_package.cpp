// export/print/prose_print_package.cpp
#include "export/print/prose_print_package.h"

#include "export/errors.h"
#include "export/zip/zip_writer.h"

#include <array>

namespace brevadine::exporter {
namespace {

void checkPdf(const QByteArray &bytes, const char *argumentName)
{
    if (!bytes.startsWith("%PDF-"))   // false too for anything shorter than the five bytes
        throw ArgumentError(QStringLiteral("Invalid PDF."), QString::fromLatin1(argumentName), QVariant(qint64(bytes.size())));
}

bool isForbidden(QChar c)
{
    return c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c);
}

// Dots and blanks go from both ends together, until neither is left there: removing the dots
// once and trimming once would leave ".." of a title such as ". .. .".
QString trimDotsAndBlanks(const QString &text)
{
    const auto isEdge = [](QChar c) { return c == u'.' || c.isSpace(); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isEdge(text[start]))
        ++start;
    while (end > start && isEdge(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString ProsePrintPackageGenerator::fileStem(const QString &title)
{
    QString blanked = title;
    for (QChar &c : blanked) {
        if (isForbidden(c))
            c = u' ';
    }
    const QString stem = trimDotsAndBlanks(blanked.simplified());
    return stem.isEmpty() ? QStringLiteral("Book") : stem;
}

QByteArray ProsePrintPackageGenerator::generate(const ProsePrintPackageInput &input)
{
    checkPdf(input.interiorPdf, "interiorPdf");
    checkPdf(input.coverPdf, "coverPdf");
    const QString stem = fileStem(input.title);
    const std::array entries{
        ZipEntry{stem + QLatin1String("-interior.pdf"), input.interiorPdf},
        ZipEntry{stem + QLatin1String("-cover.pdf"), input.coverPdf},
        ZipEntry{QStringLiteral("preflight.json"), input.preflightJson.toUtf8()},
    };
    QByteArray bytes;
    try {
        bytes = encodeZip(entries);
    } catch (const StateError &) {
        bytes.clear();   // the library's reason means nothing to the author; the message below does
    }
    if (bytes.isEmpty())
        throw StateError(QStringLiteral("Unable to encode the prose print package."));
    return bytes;
}

} // namespace brevadine::exporter
