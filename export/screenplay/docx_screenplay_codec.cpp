// export/screenplay/docx_screenplay_codec.cpp
#include "export/screenplay/docx_screenplay_codec.h"

#include "export/screenplay/script_lines.h"
#include "export/screenplay/script_xml.h"
#include "export/text/xml_text.h"
#include "export/zip/zip_writer.h"

#include <QStringDecoder>

#include <zip.h>

#include <cstring>
#include <memory>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;
using exporter::escapeXml;
using exporter::XmlQuotes;

// Expects the style in lower case, as decodeXml passes it. The tests run from top to bottom and
// the first match wins, so their order is part of the rule.
Type docxScreenplayCodecTypeFor(const QString &style, const QString &text)
{
    // The text counts as well as the style: a paragraph that startsLikeSceneHeading accepts
    // becomes a heading even when its style names dialogue.
    if (style.contains(u"scene") || style.contains(u"heading") || startsLikeSceneHeading(text))
        return Type::sceneHeading;
    // Must stand before the dialogue test, because "dialoguecue" contains "dialogue". The bare
    // "cue" has to match the whole style name.
    if (style.contains(u"character") || style.contains(u"dialoguecue") || style == u"cue")
        return Type::character;
    if (style.contains(u"parenth"))
        return Type::parenthetical;
    if (style.contains(u"dialogue"))
        return Type::dialogue;
    if (style.contains(u"transition"))
        return Type::transition;
    // Paragraphs without a style, or with one not known here, become action.
    return Type::action;
}

// These ids must agree with the styles declared in kStyles, and in lower case with the tests in
// docxScreenplayCodecTypeFor, so that a written file reads back with the same types:
// "SceneHeading" contains "scene".
QString styleIdFor(Type type)
{
    switch (type) {
    case Type::sceneHeading:
        return QStringLiteral("SceneHeading");
    case Type::character:
        return QStringLiteral("Character");
    case Type::parenthetical:
        return QStringLiteral("Parenthetical");
    case Type::dialogue:
        return QStringLiteral("Dialogue");
    case Type::transition:
        return QStringLiteral("Transition");
    // Any other type is written as Action, and its own type is not kept in the file.
    default:
        return QStringLiteral("Action");
    }
}

// Discarding closes the archive without writing anything back and releases the source it took
// over.
struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// The document part's bytes; empty when the package has none.
std::optional<QByteArray> documentPart(const QByteArray &bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads from the caller's bytes without a copy,
    // so they must stay alive until the archive is closed.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source)
        throw ScriptFileError("the file could not be read");
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // A successful open hands the source to the archive; after a failed one it still belongs
        // to this function. The error code has to be read before the error is released.
        zip_source_free(source);
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        throw ScriptFileError(code == ZIP_ER_NOZIP ? "this is not a Word document (not a ZIP archive)"
                                                   : "the Word document is damaged");
    }
    zip_error_fini(&error);
    if (zip_get_num_entries(archive.get(), 0) > DocxScreenplayCodec::kMaxEntries)
        throw ScriptFileError("the Word document holds too many parts");
    // The name is compared with the stored bytes, without converting character sets. A package
    // without this part is no error: decode turns it into an empty document.
    const zip_int64_t index = zip_name_locate(archive.get(), "word/document.xml", ZIP_FL_ENC_RAW);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    // The valid bits say which fields libzip has filled in, so the size may be used only when its
    // bit is set.
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw ScriptFileError("the Word document is damaged");
    // Checked before the size is used to allocate the buffer below.
    if (stat.size > zip_uint64_t(DocxScreenplayCodec::kMaxDocumentBytes))
        throw ScriptFileError("the Word document's text is larger than 64 MB");
    // Declared after the archive and therefore closed before it.
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file)
        throw ScriptFileError("the Word document is damaged");
    // Read no more than the stated size and one byte: a part that unpacks past what its header
    // says is refused rather than followed.
    QByteArray content(qsizetype(stat.size) + 1, Qt::Uninitialized);
    qsizetype read = 0;
    // One read may return fewer bytes than asked for, so this goes on until the part ends or the
    // buffer is full.
    while (read < content.size()) {
        const zip_int64_t got = zip_fread(file.get(), content.data() + read, zip_uint64_t(content.size() - read));
        if (got < 0)
            throw ScriptFileError("the Word document is damaged");
        if (got == 0)
            break;
        read += qsizetype(got);
    }
    // Both directions are refused. For a stated size of 100 the buffer holds 101 bytes: a count of
    // 101 means the part is longer than stated, and 99 means it is cut short.
    if (read != qsizetype(stat.size))
        throw ScriptFileError("the Word document is damaged");
    content.truncate(read);
    return content;
}

// The paragraph's own elements: those below it but not inside a paragraph nested in it (a
// text box), whose text belongs to that paragraph.
template<typename Visit>
void forEachOwnElement(const pugi::xml_node &paragraph, Visit visit)
{
    // Returning false keeps the walk from going below a nested paragraph, while true lets it
    // continue into runs and properties.
    forEachElement(paragraph, [&](const pugi::xml_node &element) {
        if (localName(element) == u"p")
            return false;
        visit(element);
        return true;
    });
}

// Writes one paragraph with a single run for each block. The block's type survives only as the
// style id, which is what decodeXml reads back.
QString documentXml(const ScriptDocument &document)
{
    QString body;
    for (const ScriptBlock &block : document.blocks) {
        body += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"") + styleIdFor(block.type) + QStringLiteral("\"/></w:pPr><w:r>");
        // A line break inside a block is Word's break, so that it reads back as one.
        const QStringList lines = block.text.split(u'\n');
        // "a\nb" becomes a text element, a break and a second text element. An empty line gives an
        // empty text element, so consecutive breaks are kept.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                body += QStringLiteral("<w:br/>");
            // Without xml:space="preserve" Word drops blanks at the start and end of the text.
            body += QStringLiteral("<w:t xml:space=\"preserve\">") + escapeXml(lines[i], XmlQuotes::escape) + QStringLiteral("</w:t>");
        }
        body += QStringLiteral("</w:r></w:p>");
    }
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>")
        + body + QStringLiteral("<w:sectPr/></w:body></w:document>");
}

// Each Override names a part by its path from the package root and must match an entry written by
// encode. The relationship files are covered by the default for their extension.
const char *const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

// Word finds the main document through this part and not by its file name. Targets are relative to
// the package root.
const char *const kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// The target is relative to the word folder, so it means word/styles.xml. The ids need to be
// unique only within one relationships part, which is why rId1 may appear again.
const char *const kDocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Every id that styleIdFor returns needs a style here. Action is the default for paragraphs
// without a style, which matches how the decoder treats them. Font size counts in half points, so
// 24 is 12 points; indents count in twentieths of a point, so 1440 is one inch.
const char *const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Courier New\" w:hAnsi=\"Courier New\"/><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Action\"><w:name w:val=\"Action\"/></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"SceneHeading\"><w:name w:val=\"Scene Heading\"/><w:pPr><w:keepNext/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Character\"><w:name w:val=\"Character\"/><w:pPr><w:keepNext/><w:jc w:val=\"center\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Parenthetical\"><w:name w:val=\"Parenthetical\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Dialogue\"><w:name w:val=\"Dialogue\"/><w:pPr><w:ind w:left=\"1440\" w:right=\"1440\"/></w:pPr></w:style>"
    "<w:style w:type=\"paragraph\" w:styleId=\"Transition\"><w:name w:val=\"Transition\"/><w:pPr><w:jc w:val=\"right\"/></w:pPr></w:style>"
    "</w:styles>";

} // namespace

// Unpacks the document part, checks its encoding and hands the XML to decodeXml. Failures come out
// as ScriptFileError with a text that says what is wrong.
ScriptDocument DocxScreenplayCodec::decode(const QByteArray &bytes)
{
    const std::optional<QByteArray> part = documentPart(bytes);
    if (!part)
        return ScriptDocument{};
    // Word writes UTF-8; a part that says otherwise with a byte order mark is left to the parser.
    const bool utf16 = part->startsWith("\xff\xfe") || part->startsWith("\xfe\xff");
    if (!utf16) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoded text is only a test and is not used further: the parser gets the original
        // bytes. Without the assignment nothing would be converted and hasError would have nothing
        // to report.
        const QString decoded = decoder.decode(*part);   // the conversion runs when taken as text
        if (decoder.hasError())
            throw ScriptFileError("the Word document's text is not valid UTF-8");
    }
    return decodeXml(*part);
}

// Visits every paragraph in document order, at any depth, and turns each one that has text into a
// block. It can be called with bare document XML, but then the UTF-8 check in decode has not run.
ScriptDocument DocxScreenplayCodec::decodeXml(const QByteArray &documentXml)
{
    pugi::xml_document xml;
    parseScriptXml(documentXml, xml);
    ScriptDocument document;
    forEachElement(xml, [&](const pugi::xml_node &paragraph) {
        if (localName(paragraph) != u"p")
            return true;
        QString text;
        QString style;
        forEachOwnElement(paragraph, [&](const pugi::xml_node &element) {
            const QLatin1StringView name = localName(element);
            // Element names are compared without their prefix, and only "t" adds text. Field codes
            // (instrText) and tracked deletions (delText) have other names and stay out.
            if (name == u"t") {
                for (const pugi::xml_node &child : element.children())
                    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                        text += QString::fromUtf8(child.value());
            } else if (name == u"br" || name == u"cr") {
                // The counterpart of the breaks that documentXml writes.
                text += u'\n';
            } else if (name == u"pStyle" && style.isEmpty()) {
                // The first style found wins. Word keeps a paragraph's former properties nested
                // inside the current ones when changes are tracked, and such an older style must
                // not replace the current one. A missing attribute reads as an empty string, which
                // leaves the type to the text.
                const pugi::xml_attribute value = element.attribute("w:val") ? element.attribute("w:val") : element.attribute("val");
                style = QString::fromUtf8(value.value()).toLower();
            }
        });
        text = text.trimmed();
        // Blank paragraphs are dropped after trimming and take no number: text, blank, text gives
        // "docx-1" and "docx-2".
        if (!text.isEmpty())
            document.blocks.push_back(ScriptBlock{QStringLiteral("docx-") + QString::number(document.blocks.size() + 1),
                                                  docxScreenplayCodecTypeFor(style, text), text, {}});
        return true;   // a paragraph nested in a text box is read on its own
    });
    return document;
}

// Builds the whole package in memory. The title goes into the core properties and not into the
// script's text, so decode does not return it.
QByteArray DocxScreenplayCodec::encode(const ScriptDocument &document, const QString &title)
{
    const QString core = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                                        "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                                        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>")
        + escapeXml(title, XmlQuotes::escape) + QStringLiteral("</dc:title><dc:creator>Brevadine</dc:creator></cp:coreProperties>");
    // These paths are referred to by the content types and the relationships above, so renaming a
    // part means changing it there too.
    const std::vector<exporter::ZipEntry> entries{
        {QStringLiteral("[Content_Types].xml"), QByteArray(kContentTypes)},
        {QStringLiteral("_rels/.rels"), QByteArray(kPackageRelationships)},
        {QStringLiteral("word/_rels/document.xml.rels"), QByteArray(kDocumentRelationships)},
        {QStringLiteral("word/document.xml"), documentXml(document).toUtf8()},
        {QStringLiteral("word/styles.xml"), QByteArray(kStyles)},
        {QStringLiteral("docProps/core.xml"), core.toUtf8()},
    };
    // Nothing is caught here, so an error thrown by the encoder reaches the caller.
    return exporter::encodeZip(entries);
}

} // namespace brevadine::screenplay
