// server/screenplay/script_files.cpp
#include "server/screenplay/script_files.h"

#include "common/asset_paths.h"
#include "export/screenplay/fdx_codec.h"
#include "export/screenplay/script_pdf.h"
#include "export/screenplay/stored_script.h"
#include "server/dispatch/call_failure.h"

#include <QFontDatabase>

namespace brevadine::server {

namespace script = brevadine::screenplay;

// Every export worker shares one ScriptFont, so the lock covers both the test of m_family and the
// load: two first exports at once register the font a single time. A failed load leaves m_family
// unset, and the next call tries again.
QFont ScriptFont::font()
{
    const std::lock_guard lock(m_mutex);
    if (!m_family) {
        const QString path = common::assetPath(QStringLiteral("fonts/LiberationMono-Regular.ttf"));
        const int id = QFontDatabase::addApplicationFont(path);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw CallFailure(500, QByteArrayLiteral("The script font could not be loaded: ") + path.toUtf8());
        m_family = families.first();
    }
    // Each call builds its own QFont from the cached family, so callers share no font object.
    QFont font(*m_family);
    font.setPointSizeF(12);
    return font;
}

// Runs on a worker before the import's first write, so a throw from here leaves nothing stored.
ImportedScript importFdxScript(const QString &xml, const protocol::StringMap &resolutions, const protocol::Uuid &documentId,
                               protocol::Timestamp now)
{
    const QByteArray bytes = xml.toUtf8();
    script::FdxImportReview review;
    script::ScreenplayTitlePageData titlePage;
    try {
        // The same bytes are read twice, for the script and for its title page; a ScriptFileError
        // from either becomes a bad request.
        review = script::FdxCodec::decodeWithReview(bytes);
        titlePage = script::FdxCodec::titlePageOf(bytes);
    } catch (const script::ScriptFileError &error) {
        throw CallFailure::badRequest(QStringLiteral("Could not read this FDX file: ") + QString::fromUtf8(error.what()));
    }
    // The choices are keyed by the ids this same reader gave the paragraphs on the device.
    for (script::ScriptBlock &block : review.document.blocks) {
        // A block without a choice keeps the type the reader gave it, and a choice whose id
        // matches no block is ignored. An unknown type name refuses the whole import.
        const QString *choice = resolutions.find(block.id);
        if (!choice)
            continue;
        const auto type = script::elementTypeFromName(*choice);
        if (!type)
            throw CallFailure::badRequest(QStringLiteral("Could not read this FDX file: no element type is called ") + *choice);
        block = block.copyWith({.type = *type});
    }
    ImportedScript imported;
    // A title of several lines names the script by its first.
    const QString title = titlePage.title.value_or(QString()).section(u'\n', 0, 0).trimmed();
    // "Pilot \nPart one" gives "Pilot"; a missing title, or one whose first line is blank, gives
    // the fallback.
    imported.title = title.isEmpty() ? QStringLiteral("Imported script") : title;
    if (const QString page = titlePage.toJson(); !page.isEmpty())
        imported.titlePageJson = page;
    imported.profile = script::profileName(review.document.profile);
    // Must follow the loop above, or the stored blocks would miss the chosen types.
    imported.blocks = script::storedBlocks(review.document, documentId, now);
    return imported;
}

// The format is matched exactly, so "PDF" is refused. A document without blocks is written as an
// empty script.
QString exportScript(const protocol::ScreenplayDocument &document, const QString &format, ScriptFont &font)
{
    const std::vector<protocol::ScreenplayBlock> none;
    const script::ScriptDocument stored = script::scriptFromStored(document.profile, document.blocks ? *document.blocks : none);
    if (format == u"fdx")
        return script::FdxCodec::encodeWithWarnings(stored, script::ScreenplayTitlePageData::fromJson(document.titlePageJson).titled(document.title)).xml;
    if (format == u"pdf") {
        const QByteArray pdf = script::scriptPdf(stored, script::ScreenplayTitlePageData::fromJson(document.titlePageJson),
                                                 document.title, font.font());
        // The answer is a string, so the PDF's bytes travel as base64, which is plain ASCII and
        // loses nothing as Latin-1; FDX goes out as its XML text.
        return QString::fromLatin1(pdf.toBase64());
    }
    throw CallFailure::badRequest(QStringLiteral("Unknown script export format: ") + format);
}

} // namespace brevadine::server
