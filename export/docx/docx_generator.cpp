// export/docx/docx_generator.cpp
#include "export/docx/docx_generator.h"

#include "export/docx/docx_paragraphs.h"
#include "export/errors.h"
#include "export/matter/book_matter_pages.h"
#include "export/zip/zip_writer.h"

#include <QHash>
#include <QtEndian>

#include <cmath>
#include <vector>

namespace brevadine::exporter {
namespace {

using namespace docx;

// Turns one prose book into the bytes of a DOCX package. generate grows the document body as a
// single string in reading order, while the writeDelta calls append the notes they meet to one
// shared list, so whether a footnotes part is needed is known only once the body is finished. The
// small builders before it each return the text of one package part or one page. Content types,
// relationships and archive entries follow the same ornament and footnotes flags and have to be
// changed together. encode then zips the entries and reports any failure as one StateError.
const QLatin1String kDocxGeneratorXmlDeclaration(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)");
// Declared on the root element of every WordprocessingML part, because the fragments placed inside
// use the w: prefix without binding it themselves.
const QLatin1String kMainNamespace(R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")");
const QLatin1String kRelationshipsNamespace(R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")");
// Ends in a slash: documentRels completes it with a short name such as "styles" or "image".
const QLatin1String kRelationshipType("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// An inch is 914400 EMU, and 0.3 x 914400 = 274320. ornamentParagraph writes the same height as a
// literal, so the two must change together or the picture is distorted.
constexpr qint64 kOrnamentHeightEmu = 274320;   // 0.3 inch
// Four times the height, so an image whose size cannot be read is drawn at 4:1.
constexpr qint64 kOrnamentFallbackWidthEmu = 1097280;

// The result starts with a space so that it can follow "<w:rFonts" directly. Without complexScript
// the w:cs attribute is left out and that script falls back to the document defaults from styles.
QString fontAttributes(const QString &font, bool complexScript)
{
    QString attributes = QLatin1String(R"( w:ascii=")") + font + QLatin1String(R"(" w:hAnsi=")") + font + u'"';
    if (complexScript)
        attributes += QLatin1String(R"( w:cs=")") + font + u'"';
    return attributes;
}

// Tells a reader the type of each part. A Default goes by file extension, an Override by part
// name; without its Override, document.xml would count as plain application/xml and not as a Word
// document.
QString contentTypes(bool ornament, bool footnotes)
{
    const QLatin1String office("application/vnd.openxmlformats-officedocument.wordprocessingml.");
    QString types = kDocxGeneratorXmlDeclaration
        + QLatin1String(R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                        R"(<Default Extension="xml" ContentType="application/xml"/>)");
    if (ornament)
        types += QLatin1String(R"(<Default Extension="png" ContentType="image/png"/>)");
    // type is only the tail of the content type: "styles+xml" is appended to office.
    const auto override = [&](const char *part, const char *type) {
        types += QLatin1String(R"(<Override PartName=")") + QLatin1String(part) + QLatin1String(R"(" ContentType=")") + office
            + QLatin1String(type) + QLatin1String("\"/>");
    };
    override("/word/document.xml", "document.main+xml");
    override("/word/styles.xml", "styles+xml");
    override("/word/settings.xml", "settings+xml");
    override("/word/fontTable.xml", "fontTable+xml");
    override("/word/footer1.xml", "footer+xml");
    // Follows the same flag as the archive entry, so that no type is declared for a part the
    // package does not hold.
    if (footnotes)
        override("/word/footnotes.xml", "footnotes+xml");
    return types + QLatin1String("</Types>");
}

// The entry point of the package: a reader finds the main document through this relationship. The
// target is relative to the package root, whereas those in documentRels are relative to word/.
QString rootRels()
{
    return kDocxGeneratorXmlDeclaration
        + QLatin1String(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
                        "</Relationships>");
}

// The ids are fixed, not counted, because other code names them: sectionProperties refers to rId4
// and ornamentParagraph to rId6. Leaving out the footnotes therefore leaves a gap at rId5 and must
// not shift rId6.
QString documentRels(bool ornament, bool footnotes)
{
    QString rels = kDocxGeneratorXmlDeclaration + QLatin1String(R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)");
    const auto relationship = [&rels](const char *id, const char *type, const char *target) {
        rels += QLatin1String(R"(<Relationship Id=")") + QLatin1String(id) + QLatin1String(R"(" Type=")") + kRelationshipType
            + QLatin1String(type) + QLatin1String(R"(" Target=")") + QLatin1String(target) + QLatin1String("\"/>");
    };
    relationship("rId1", "styles", "styles.xml");
    relationship("rId2", "settings", "settings.xml");
    relationship("rId3", "fontTable", "fontTable.xml");
    relationship("rId4", "footer", "footer1.xml");
    if (footnotes)
        relationship("rId5", "footnotes", "footnotes.xml");
    if (ornament)
        relationship("rId6", "image", "media/ornament.png");
    return rels + QLatin1String("</Relationships>");
}

// Straight to UTF-8, and the body given up on the way: it is the one large text of a book.
QByteArray wrapDocument(QString &&body)
{
    // The r prefix has to be bound here because the footer reference and the embedded image inside
    // the body use r:id and r:embed without declaring it.
    QByteArray document = QString(kDocxGeneratorXmlDeclaration + QLatin1String("<w:document ") + kMainNamespace + u' ' + kRelationshipsNamespace
                                  + QLatin1String("><w:body>"))
                              .toUtf8();
    document += body.toUtf8();
    // body refers to the caller's string, so this frees the UTF-16 text in generate itself before
    // the closing tags are joined on. The caller must not read it afterwards.
    body = QString();
    return document + "</w:body></w:document>";
}

// Sizes are in half-points: 24 is 12 pt for the text and 20 is 10 pt for notes. The ids
// FootnoteText and FootnoteReference are named by footnotesXml and footnoteReference and must keep
// the same spelling there.
QString styles(const QString &font)
{
    return kDocxGeneratorXmlDeclaration + QLatin1String("<w:styles ") + kMainNamespace
        + QLatin1String("><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts") + fontAttributes(font, true)
        + QLatin1String(R"(/><w:sz w:val="24"/><w:szCs w:val="24"/></w:rPr></w:rPrDefault>)"
                        R"(<w:pPrDefault><w:pPr><w:spacing w:after="0"/></w:pPr></w:pPrDefault></w:docDefaults>)"
                        R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
                        R"(<w:style w:type="paragraph" w:styleId="FootnoteText"><w:name w:val="footnote text"/>)"
                        R"(<w:rPr><w:sz w:val="20"/><w:szCs w:val="20"/></w:rPr></w:style>)"
                        R"(<w:style w:type="character" w:styleId="FootnoteReference"><w:name w:val="footnote reference"/>)"
                        R"(<w:rPr><w:vertAlign w:val="superscript"/></w:rPr></w:style></w:styles>)");
}

// Tab stops stand 720 twentieths of a point apart, which is 36 pt or half an inch.
QString settings()
{
    return kDocxGeneratorXmlDeclaration + QLatin1String("<w:settings ") + kMainNamespace
        + QLatin1String(R"(><w:defaultTabStop w:val="720"/></w:settings>)");
}

// Describes the body font by name only. No font data goes into the package, so the reader's
// machine has to supply the font or a substitute.
QString fontTable(const QString &font)
{
    return kDocxGeneratorXmlDeclaration + QLatin1String("<w:fonts ") + kMainNamespace + QLatin1String(R"(><w:font w:name=")") + font
        + QLatin1String(R"("><w:charset w:val="00"/><w:pitch w:val="variable"/></w:font></w:fonts>)");
}

// The page number is a field: begin mark, the PAGE instruction, end mark, each in its own run. The
// word processor works out the number on each page, so no number is stored here.
QString footer()
{
    return kDocxGeneratorXmlDeclaration + QLatin1String("<w:ftr ") + kMainNamespace
        + QLatin1String(R"(><w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
                        R"(<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>)"
                        R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:ftr>)");
}

// Ids -1 and 0 go to the two separator notes, so the real notes start at 1. The note at index i
// gets id i + 1, which is the number footnoteReference wrote into the body when the list had grown
// to that length; reordering or filtering the list would attach notes to the wrong places.
QString footnotesXml(const QStringList &notes, const QString &font)
{
    QString xml = kDocxGeneratorXmlDeclaration + QLatin1String("<w:footnotes ") + kMainNamespace
        + QLatin1String(R"(><w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>)"
                        R"(<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>)");
    // Carries no size on purpose of the style: the note text takes its 10 pt from FootnoteText.
    const QString noteFont = QLatin1String("<w:rFonts") + fontAttributes(font, false) + QLatin1String("/>");
    for (qsizetype i = 0; i < notes.size(); ++i) {
        // textElement keeps the leading space only through xml:space, which it sets here always
        xml += QLatin1String(R"(<w:footnote w:id=")") + QString::number(i + 1)
            + QLatin1String(R"("><w:p><w:pPr><w:pStyle w:val="FootnoteText"/></w:pPr>)"
                            R"(<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/><w:vertAlign w:val="superscript"/></w:rPr><w:footnoteRef/></w:r>)"
                            "<w:r><w:rPr>")
            + noteFont + QLatin1String("</w:rPr>") + textElement(u' ' + notes[i]) + QLatin1String("</w:r></w:p></w:footnote>");
    }
    return xml + QLatin1String("</w:footnotes>");
}

// Page size in twentieths of a point: a page 432 pt wide gives 432 x 20 = 8640. The margins of
// 1440 are one inch. The element has to be the last child of w:body, so generate appends it after
// all the text.
QString sectionProperties(const FormatSpec &format)
{
    return QLatin1String(R"(<w:sectPr><w:footerReference w:type="default" r:id="rId4"/><w:pgSz w:w=")")
        + QString::number(std::lround(widthPt(format.trimSize) * 20)) + QLatin1String(R"(" w:h=")")
        + QString::number(std::lround(heightPt(format.trimSize) * 20))
        + QLatin1String(R"("/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>)");
}

// Scales the width to the fixed height and keeps the proportions: a 300 x 150 image gives 300 x
// 274320 / 150 = 548640 EMU. An unreadable header or a height of 0, which would divide by zero,
// gives the fallback width.
qint64 ornamentWidth(const QByteArray &image)
{
    const std::optional<std::pair<quint32, quint32>> size = DocxGenerator::pngSize(image);
    if (!size || size->second == 0)
        return kOrnamentFallbackWidthEmu;
    return std::llround(double(size->first) * double(kOrnamentHeightEmu) / double(size->second));
}

// Title at 28 pt, pushed down the page by 2520 twentieths (126 pt), then the subtitle and author
// if there are any. It ends with a page break, so whatever follows starts on a new page without
// adding one.
QString titlePage(const ProseBookInput &input, const QString &font)
{
    RunFormat title;
    title.bold = true;
    title.size = 56;
    QString page = centeredParagraph(input.book.title, font, title, 240, 2520);
    // An absent subtitle and an empty one are treated alike: neither leaves an empty paragraph.
    const QString subtitleText = input.book.subtitle.value_or(QString());
    if (!subtitleText.isEmpty()) {
        RunFormat subtitle;
        subtitle.italic = true;
        subtitle.size = 32;
        page += centeredParagraph(subtitleText, font, subtitle);
    }
    const QString author = input.authorName.value_or(QString());
    if (!author.isEmpty()) {
        RunFormat byLine;
        byLine.size = 28;
        page += centeredParagraph(QLatin1String("by ") + author, font, byLine, 240, 480);
    }
    return page + pageBreak();
}

// Like titlePage it closes with its own page break, so the chapter title can be written straight
// after it.
QString partTitlePage(const protocol::BookPart &part, const QString &font)
{
    RunFormat title;
    title.bold = true;
    title.size = 52;
    QString page = centeredParagraph(part.title, font, title, 240, 2520);
    const QString subtitleText = part.subtitle.value_or(QString());
    if (!subtitleText.isEmpty()) {
        RunFormat subtitle;
        subtitle.italic = true;
        subtitle.size = 30;
        page += centeredParagraph(subtitleText, font, subtitle);
    }
    return page + pageBreak();
}

// Both ways of failing, an ExportError and an empty result, end in the same StateError. It is
// thrown after the try block, so the handler above cannot swallow it.
QByteArray encode(const std::vector<ZipEntry> &entries)
{
    QByteArray bytes;
    try {
        bytes = encodeZip(entries);
    } catch (const ExportError &) {
        bytes.clear();   // the library's reason means nothing to the author; the message below does
    }
    if (bytes.isEmpty())
        throw StateError(QStringLiteral("Failed to encode DOCX archive."));
    return bytes;
}

} // namespace

// A PNG starts with 8 signature bytes, then the 4-byte length and 4-byte type of its header chunk,
// so the width stands at offset 16 and the height at 20, both big-endian. Reading them takes 24
// bytes.
std::optional<std::pair<quint32, quint32>> DocxGenerator::pngSize(const QByteArray &bytes)
{
    // The length is tested first, since the byte accesses after it rely on it.
    if (bytes.size() < 24 || quint8(bytes[0]) != 137 || bytes.mid(1, 3) != "PNG")
        return std::nullopt;
    return std::pair{qFromBigEndian<quint32>(bytes.constData() + 16), qFromBigEndian<quint32>(bytes.constData() + 20)};
}

QByteArray DocxGenerator::generate(const ProseBookInput &input)
{
    const FormatSpec &format = input.format;
    const QString font = format.bodyFont.docxFont;
    // w:line counts 240ths of a line: a line height of 1.5 becomes 360.
    const int line = int(std::lround(format.lineHeight * 240));
    const bool ornament = usesOrnamentImage(input);
    // The image is dereferenced only behind the flag, so usesOrnamentImage must be true only when
    // an image is present.
    const qint64 ornamentEmu = ornament ? ornamentWidth(*input.sceneBreakImage) : 0;
    // A text break is the same each time and is built once. An ornament cannot be reused like this
    // because each one needs its own drawing id.
    const QString textBreak = ornament ? QString() : centeredParagraph(format.sceneBreakText(), font, RunFormat{}, line, 240, 240);
    int drawings = 0;
    std::optional<DropCap> dropCap;
    if (format.dropCapEnabled)
        dropCap = DropCap{(format.dropCapFont ? *format.dropCapFont : format.bodyFont).docxFont, format.dropCapLines};

    // One list for front matter, scenes and back matter, so note numbers run on through the whole
    // document.
    QStringList notes;
    QString body = titlePage(input, font);
    const BookMatterPageSections matter = splitBookMatterPages(input.matterPages);
    for (const protocol::FrontMatterPage &page : matter.front) {
        writeDelta(body, page.content.value_or(QString()), line, font, notes);
        // Front pages are followed by a break and back pages are preceded by one, so the first
        // chapter starts on a fresh page and the back matter leaves no break at the end.
        body += pageBreak();
    }

    QHash<protocol::Uuid, const protocol::BookPart *> partsById;
    // The map holds pointers into input.parts, so the loop variable must stay a reference. If two
    // parts share an id, the later one wins.
    for (const protocol::BookPart &part : input.parts)
        partsById.insert(part.id, &part);
    // Starts empty, so leading chapters without a part bring no part page. For chapters in parts
    // A, A, B a part page comes before the first and the third; a part that returns after another
    // is announced again.
    std::optional<protocol::Uuid> previousPart;
    const std::vector<const protocol::Chapter *> chapters = chaptersInOrder(input.chapters);
    RunFormat chapterTitle;
    chapterTitle.bold = true;
    chapterTitle.size = 40;
    for (size_t j = 0; j < chapters.size(); ++j) {
        const protocol::Chapter &chapter = *chapters[j];
        if (chapter.partId != previousPart) {
            previousPart = chapter.partId;
            // An id that matches no part gives a null pointer and no part page; the chapter itself
            // is still written.
            if (const protocol::BookPart *part = chapter.partId ? partsById.value(*chapter.partId) : nullptr) {
                if (j > 0)
                    body += pageBreak();
                body += partTitlePage(*part, font);
            }
        }
        // Every style except plain changes the letters of the title themselves, not a run
        // property.
        const QString title = format.chapterHeadingStyle == ChapterHeadingStyle::plain ? chapter.title : chapter.title.toUpper();
        body += chapterTitleParagraph(title, font, chapterTitle);
        const std::vector<const protocol::Scene *> scenes = scenesInOrder(chapter);
        for (size_t k = 0; k < scenes.size(); ++k) {
            // Breaks stand between scenes only: three scenes get two. The counter is raised before
            // use, so drawing ids start at 1.
            if (k > 0)
                body += ornament ? ornamentParagraph(ornamentEmu, line, ++drawings) : textBreak;
            // Drop cap and small capitals go to the first scene of each chapter only. A scene
            // without text adds no paragraphs.
            writeDelta(body, sceneText(input, *scenes[k]).value_or(QString()), line, font, notes,
                       k == 0 ? dropCap : std::nullopt, k == 0 ? format.firstLineSmallCapsWords : 0);
        }
        // The last chapter gets no break, since back matter brings its own and the book would
        // otherwise end on a blank page.
        if (j + 1 < chapters.size())
            body += pageBreak();
    }
    for (const protocol::FrontMatterPage &page : matter.back) {
        body += pageBreak();
        writeDelta(body, page.content.value_or(QString()), line, font, notes);
    }
    body += sectionProperties(format);

    // Can be decided only here, after the last writeDelta call has had its chance to add a note.
    const bool footnotes = !notes.isEmpty();
    std::vector<ZipEntry> entries;
    const auto add = [&entries](const char *name, const QByteArray &content) {
        entries.push_back(ZipEntry{QLatin1String(name), content});
    };
    add("[Content_Types].xml", contentTypes(ornament, footnotes).toUtf8());
    add("_rels/.rels", rootRels().toUtf8());
    add("word/_rels/document.xml.rels", documentRels(ornament, footnotes).toUtf8());
    // Spends body: from here on it is empty.
    add("word/document.xml", wrapDocument(std::move(body)));
    add("word/styles.xml", styles(font).toUtf8());
    add("word/settings.xml", settings().toUtf8());
    add("word/fontTable.xml", fontTable(font).toUtf8());
    add("word/footer1.xml", footer().toUtf8());
    if (footnotes)
        add("word/footnotes.xml", footnotesXml(notes, font).toUtf8());
    // The entry name has to match the rId6 target "media/ornament.png", which is resolved against
    // word/.
    if (ornament)
        add("word/media/ornament.png", *input.sceneBreakImage);
    return encode(entries);
}

} // namespace brevadine::exporter
