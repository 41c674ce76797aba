// import/docx/docx_parser.cpp
#include "import/docx/docx_parser.h"

#include "import/docx/docx_numbering.h"
#include "import/docx/docx_styles.h"
#include "import/errors.h"
#include "import/import_limits.h"
#include "import/text/delta_ops.h"
#include "import/text/short_title.h"
#include "import/xml/xml_tree.h"
#include "import/zip/zip_reader.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>

namespace brevadine::importer {

namespace {

// Tables in cells in content controls: real documents nest a few levels; past this the rest of
// a branch is read as plain text, so nothing hostile reaches the stack and no word is lost.
constexpr int kMaxNesting = 64;

using Notes = QHash<QString, QString>;   // footnote or endnote id to its text

std::optional<int> paragraphLevel(pugi::xml_node paragraph, const DocxStyles &styles)
{
    const pugi::xml_node properties = firstChild(paragraph, "pPr");
    if (!properties)
        return std::nullopt;
    if (const pugi::xml_node style = firstChild(properties, "pStyle")) {
        const QString id = attributeText(style, "w:val");
        if (const auto found = styles.headings.find(id); found != styles.headings.end())
            return *found;
        if (const std::optional<int> level = headingIdLevel(id))
            return level;
    }
    const pugi::xml_node outline = firstChild(properties, "outlineLvl");
    if (!outline || !outline.attribute("w:val"))
        return std::nullopt;
    bool ok = false;
    const int value = attributeText(outline, "w:val").toInt(&ok);
    if (!ok || value >= 9)
        return std::nullopt;
    return value + 1;
}

QString paragraphStyleId(pugi::xml_node paragraph)
{
    return attributeText(firstChild(firstChild(paragraph, "pPr"), "pStyle"), "w:val");
}

// Word sets a drop cap apart as a framed paragraph of its own, before the rest of its paragraph.
bool isDropCap(pugi::xml_node paragraph)
{
    const pugi::xml_node frame = firstChild(firstChild(paragraph, "pPr"), "framePr");
    const QString kind = frame ? attributeText(frame, "w:dropCap") : QString();
    return kind == QLatin1String("drop") || kind == QLatin1String("margin");
}

bool isElement(pugi::xml_node node, const char *local)
{
    return node.type() == pugi::node_element && localName(node) == QLatin1StringView(local);
}

// Elements whose children are read as if they stood in their place: content controls (through
// their content), custom XML, smart tags, tracked insertions and moves, links, simple fields
// (whose runs are the field's result) and direction overrides.
bool isWrapper(QLatin1StringView name)
{
    return name == QLatin1String("hyperlink") || name == QLatin1String("ins") || name == QLatin1String("moveTo")
           || name == QLatin1String("smartTag") || name == QLatin1String("customXml") || name == QLatin1String("fldSimple")
           || name == QLatin1String("bdo") || name == QLatin1String("dir") || name == QLatin1String("sdtContent");
}

// Word and LibreOffice wrap a table of contents in a content control of this gallery.
bool isContentsControl(pugi::xml_node control)
{
    const pugi::xml_node gallery = firstChild(firstChild(firstChild(control, "sdtPr"), "docPartObj"), "docPartGallery");
    return attributeText(gallery, "w:val").startsWith(QLatin1String("Table of Contents"), Qt::CaseInsensitive);
}

// A field instruction that makes a table of contents (of figures too), of authorities or an
// index: its result is page numbers of what the book holds anyway, no text of the book.
bool isPageListField(const QString &instruction)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(TOC|TOA|INDEX)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(instruction).hasMatch();
}

// The text boxes a run holds (a shape's text), outermost first; where a shape is written twice,
// for new and for old readers, only the first form that holds a box is read.
void textBoxes(pugi::xml_node node, std::vector<pugi::xml_node> &out, int depth)
{
    if (node.type() != pugi::node_element || depth >= kMaxNesting)
        return;
    const QLatin1StringView name = localName(node);
    if (name == QLatin1String("txbxContent")) {
        out.push_back(node);
        return;
    }
    const bool alternatives = name == QLatin1String("AlternateContent");
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const std::size_t before = out.size();
        textBoxes(child, out, depth + 1);
        if (alternatives && out.size() > before)
            break;
    }
}

class DocumentReader
{
public:
    DocumentReader(const DocxStyles &styles, DocxNumbering numbering, const Notes &footnotes, const Notes &endnotes,
                   ParseControl *control)
        : m_styles(styles), m_numbering(std::move(numbering)), m_footnotes(footnotes), m_endnotes(endnotes), m_control(control)
    {
    }

    std::vector<DocxSection> read(pugi::xml_node body, qsizetype bodyChildren)
    {
        m_total = bodyChildren;
        walkBlocks(body, 0, true, [this](std::vector<InsertOp> line) { appendBodyLine(std::move(line)); });
        close();
        return std::move(m_sections);
    }

private:
    using LineSink = std::function<void(std::vector<InsertOp>)>;
    using Lines = std::vector<std::vector<InsertOp>>;

    // A complex field open at this point of the text (begin, instruction, separate, result, end).
    struct OpenField
    {
        QString instruction;
        bool separated = false;   // past its instruction, into its result
        bool hidden = false;      // its result is left out
    };

    // The paragraphs and table rows of a container in reading order. At the body's level a
    // paragraph may be a heading; everywhere else it is a line of text.
    void walkBlocks(pugi::xml_node container, int depth, bool atBody, const LineSink &line)
    {
        for (pugi::xml_node child = container.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (atBody && depth == 0)
                reportStep(m_control, ++m_done, m_total);
            const QLatin1StringView name = localName(child);
            if (depth >= kMaxNesting) {
                line(plainLine(child));
            } else if (name == QLatin1String("p")) {
                if (atBody) {
                    bodyParagraph(child, depth);
                } else {
                    Lines boxes;
                    line(paragraphOps(child, boxes, depth));
                    for (std::vector<InsertOp> &box : boxes)
                        line(std::move(box));
                }
            } else if (name == QLatin1String("tbl")) {
                tableRows(child, depth + 1, line);
            } else if (name == QLatin1String("sdt")) {
                if (isContentsControl(child))
                    continue;   // the book's own chapters make its contents
                walkBlocks(firstChild(child, "sdtContent"), depth + 1, atBody, line);
            } else if (isWrapper(name)) {
                walkBlocks(child, depth + 1, atBody, line);
            }
            // Deleted and moved-away text, section properties, bookmarks: nothing to read.
        }
    }

    // One line per row, its cells apart by a tab; a cell's own paragraphs and rows stay lines
    // of their own inside it.
    void tableRows(pugi::xml_node table, int depth, const LineSink &line)
    {
        std::vector<pugi::xml_node> rows;
        collect(table, "tr", depth, rows);
        for (pugi::xml_node row : rows) {
            std::vector<pugi::xml_node> cells;
            collect(row, "tc", depth, cells);
            std::vector<InsertOp> ops;
            bool anyText = false;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                if (c > 0)
                    ops.push_back({QStringLiteral("\t"), {}});
                bool firstLine = true;
                walkBlocks(cells[c], depth + 1, false, [&](std::vector<InsertOp> cellLine) {
                    if (cellLine.empty())
                        return;
                    if (!firstLine)
                        ops.push_back({QStringLiteral("\n"), {}});
                    firstLine = false;
                    anyText = true;
                    ops.insert(ops.end(), cellLine.begin(), cellLine.end());
                });
            }
            if (anyText)
                line(std::move(ops));
        }
    }

    // The direct children of this local name, looking through content controls and custom XML
    // that wrap rows or cells.
    static void collect(pugi::xml_node parent, const char *local, int depth, std::vector<pugi::xml_node> &out)
    {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (isElement(child, local))
                out.push_back(child);
            else if (depth < kMaxNesting && (isElement(child, "sdt") || isElement(child, "customXml")))
                collect(isElement(child, "sdt") ? firstChild(child, "sdtContent") : child, local, depth + 1, out);
        }
    }

    // Past the nesting bound: the text of every run below, unformatted.
    static std::vector<InsertOp> plainLine(pugi::xml_node node)
    {
        QString text;
        forEachNamed(node, "w:t", [&](pugi::xml_node t) {
            text += textContent(t) + u' ';
            return true;
        });
        text = text.trimmed();
        return text.isEmpty() ? std::vector<InsertOp>() : std::vector<InsertOp>{{text, {}}};
    }

    // How a bulleted paragraph keeps its bullet: as an item of the editor's bullet list, which
    // is a line of its own; as the bullet written out where its line joins others (a table's
    // row); not at all in a heading, which becomes a title.
    enum class Bullet { asListItem, asText, dropped };

    // A paragraph's line with the number Word shows before it; the lines of the text boxes it
    // holds go to boxes, to follow it. A table of contents' entry gives nothing. A list item
    // ends in its own "\n", which carries the list.
    std::vector<InsertOp> paragraphOps(pugi::xml_node paragraph, Lines &boxes, int depth, Bullet bullet = Bullet::asText)
    {
        std::vector<InsertOp> ops;
        const QString styleId = paragraphStyleId(paragraph);
        const bool contents = m_styles.isContents(styleId);
        inlineChildren(paragraph, styleId, 0, depth, ops, boxes);
        if (contents)
            return {};
        std::optional<NumberingRef> numbering = readNumbering(firstChild(paragraph, "pPr"));
        if (!numbering)
            numbering = m_styles.numbering(styleId);
        const bool shown = std::ranges::any_of(ops, [](const InsertOp &op) { return op.footnote.isEmpty() && !op.text.trimmed().isEmpty(); });
        if (numbering && m_hiddenFields == 0) {
            const ListMark mark = m_numbering.next(*numbering, styleId);
            if (shown && !mark.number.isEmpty())
                ops.insert(ops.begin(), InsertOp{mark.number, {}});
            else if (shown && mark.bullet && bullet == Bullet::asListItem)
                ops.push_back(InsertOp{QStringLiteral("\n"), {}, {}, QStringLiteral("bullet"), mark.level});
            else if (shown && mark.bullet && bullet == Bullet::asText)
                ops.insert(ops.begin(), InsertOp{QStringLiteral("• "), {}});
        }
        return ops;
    }

    void inlineChildren(pugi::xml_node parent, const QString &paragraphStyle, int depth, int blockDepth,
                        std::vector<InsertOp> &ops, Lines &boxes)
    {
        for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const QLatin1StringView name = localName(child);
            if (name == QLatin1String("r"))
                runOps(child, paragraphStyle, blockDepth, ops, boxes);
            else if (name == QLatin1String("fldSimple") && isPageListField(attributeText(child, "w:instr")))
                continue;
            else if (depth < kMaxNesting && name == QLatin1String("sdt"))
                inlineChildren(firstChild(child, "sdtContent"), paragraphStyle, depth + 1, blockDepth, ops, boxes);
            else if (depth < kMaxNesting && isWrapper(name))
                inlineChildren(child, paragraphStyle, depth + 1, blockDepth, ops, boxes);
            // Deleted text ("del", "moveFrom"), bookmarks, proofing and comment marks add nothing.
        }
    }

    // Keeps the fields open at this point; a table of contents' field hides its result, which
    // may run over many paragraphs.
    void fieldChar(pugi::xml_node child)
    {
        const QString type = attributeText(child, "w:fldCharType");
        if (type == QLatin1String("begin")) {
            m_fields.push_back({});
        } else if (type == QLatin1String("separate") && !m_fields.empty()) {
            m_fields.back().separated = true;
            if (!m_fields.back().hidden && isPageListField(m_fields.back().instruction)) {
                m_fields.back().hidden = true;
                ++m_hiddenFields;
            }
        } else if (type == QLatin1String("end") && !m_fields.empty()) {
            if (m_fields.back().hidden)
                --m_hiddenFields;
            m_fields.pop_back();
        }
    }

    // Between a field's begin and its separator (or its end, for fields with no result).
    [[nodiscard]] bool inInstruction() const
    {
        return std::ranges::any_of(m_fields, [](const OpenField &field) { return !field.separated; });
    }

    void runOps(pugi::xml_node run, const QString &paragraphStyle, int blockDepth, std::vector<InsertOp> &ops, Lines &boxes)
    {
        const InlineStyle style = m_styles.runStyle(firstChild(run, "rPr"), paragraphStyle);
        for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            const QLatin1StringView name = localName(child);
            if (name == QLatin1String("fldChar")) {
                fieldChar(child);
            } else if (name == QLatin1String("instrText")) {
                if (!m_fields.empty())
                    m_fields.back().instruction += textContent(child);
            } else if (m_hiddenFields > 0) {
                continue;
            } else if (inInstruction() && (name == QLatin1String("tab") || name == QLatin1String("ptab") || name == QLatin1String("br")
                                           || name == QLatin1String("cr"))) {
                continue;   // a tab or break written inside a field's instruction ("INDEX \e "⇥"")
            } else if (name == QLatin1String("drawing") || name == QLatin1String("pict") || name == QLatin1String("AlternateContent")
                       || name == QLatin1String("object")) {
                boxLines(child, blockDepth, boxes);
            } else if (name == QLatin1String("t")) {
                const QString text = textContent(child);
                if (!text.isEmpty())
                    ops.push_back({text, style});
            } else if (name == QLatin1String("tab") || name == QLatin1String("ptab")) {
                ops.push_back({QStringLiteral("\t"), style});
            } else if (name == QLatin1String("br") || name == QLatin1String("cr")) {
                ops.push_back({QStringLiteral("\n"), {}});
            } else if (name == QLatin1String("noBreakHyphen")) {
                ops.push_back({QString(QChar(0x2011)), style});
            } else if (name == QLatin1String("footnoteReference") || name == QLatin1String("endnoteReference")) {
                const Notes &notes = name == QLatin1String("footnoteReference") ? m_footnotes : m_endnotes;
                const QString note = notes.value(attributeText(child, "w:id"));
                if (!note.isEmpty())
                    ops.push_back(footnoteMark(note));
            }
            // Field instructions, deleted text, drawings and the rest hold no words of the text.
        }
    }

    // The text of a shape's text boxes as lines of their own, read like a table cell's.
    void boxLines(pugi::xml_node shape, int blockDepth, Lines &boxes)
    {
        std::vector<pugi::xml_node> found;
        textBoxes(shape, found, blockDepth);
        for (pugi::xml_node box : found)
            walkBlocks(box, blockDepth + 1, false, [&](std::vector<InsertOp> line) { boxes.push_back(std::move(line)); });
    }

    void bodyParagraph(pugi::xml_node paragraph, int depth)
    {
        const std::optional<int> level = paragraphLevel(paragraph, m_styles);
        Lines boxes;
        const bool heading = level && *level >= 1;
        std::vector<InsertOp> ops = paragraphOps(paragraph, boxes, depth, heading ? Bullet::dropped : Bullet::asListItem);
        if (m_hiddenFields > 0 && ops.empty() && boxes.empty())
            return;   // inside a table of contents: not even a heading
        if (!level || *level < 1) {
            if (isDropCap(paragraph)) {
                m_dropCap.insert(m_dropCap.end(), ops.begin(), ops.end());
                return;
            }
            ops.insert(ops.begin(), m_dropCap.begin(), m_dropCap.end());
            m_dropCap.clear();
            appendBodyLine(std::move(ops));
            for (std::vector<InsertOp> &box : boxes)
                appendBodyLine(std::move(box));
            return;
        }
        close();
        // The heading's own text as it reads, its number first: tabs and breaks between its
        // words become spaces.
        QString title;
        for (const InsertOp &op : ops)
            if (op.footnote.isEmpty())
                title += op.text;
        title.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_pendingTitle = title.trimmed();
        m_pendingLevel = std::min(*level, 3);
        for (std::vector<InsertOp> &box : boxes)
            appendBodyLine(std::move(box));
    }

    // A paragraph that yields nothing adds nothing, not even an empty line.
    void appendBodyLine(std::vector<InsertOp> ops)
    {
        if (ops.empty())
            return;
        const bool ended = !ops.back().list.isEmpty();   // a list item ends in its own line end
        m_pendingOps.insert(m_pendingOps.end(), ops.begin(), ops.end());
        if (!ended)
            m_pendingOps.push_back({QStringLiteral("\n"), {}});
    }

    void close()
    {
        if (!m_pendingTitle && m_pendingOps.empty())
            return;
        const QString title = m_pendingTitle ? *m_pendingTitle : titleFromOps(m_pendingOps);
        if (!(title.isEmpty() && m_pendingOps.empty())) {
            if (qsizetype(m_sections.size()) >= kMaxSections)
                throw ImportError(tooManySectionsMessage());
            if (m_pendingOps.empty() || m_pendingOps.back().text != QLatin1String("\n"))
                m_pendingOps.push_back({QStringLiteral("\n"), {}});
            const SectionKind kind = m_pendingLevel == 1 ? SectionKind::chapter : SectionKind::scene;
            m_sections.push_back({QString::number(m_sections.size()), title.isEmpty() ? QStringLiteral("Untitled") : title,
                                  deltaJson(m_pendingOps), kind});
        }
        m_pendingTitle.reset();
        m_pendingLevel = 0;
        m_pendingOps.clear();
    }

    static QString titleFromOps(const std::vector<InsertOp> &ops)
    {
        QString text;
        for (const InsertOp &op : ops)
            if (op.footnote.isEmpty())
                text += op.text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        return shortTitle(text.trimmed());
    }

    const DocxStyles &m_styles;
    DocxNumbering m_numbering;   // counts as the paragraphs go by
    const Notes &m_footnotes;
    const Notes &m_endnotes;
    ParseControl *m_control;
    qint64 m_done = 0;
    qint64 m_total = 0;
    std::vector<DocxSection> m_sections;
    std::optional<QString> m_pendingTitle;
    int m_pendingLevel = 0;
    std::vector<InsertOp> m_pendingOps;
    std::vector<InsertOp> m_dropCap;   // a drop cap's letter, held for the paragraph it opens
    std::vector<OpenField> m_fields;
    int m_hiddenFields = 0;            // open fields whose result is left out
};

// The notes of footnotes.xml or endnotes.xml by id: each note's paragraphs as lines, trimmed.
// The separator notes Word keeps there hold no text and so fall away.
Notes parseNotes(const std::optional<QByteArray> &part, const char *qualifiedName)
{
    Notes notes;
    pugi::xml_document document;
    if (!part || !parseXml(*part, document))
        return notes;
    forEachNamed(document, qualifiedName, [&](pugi::xml_node note) {
        QStringList lines;
        forEachNamed(note, "w:p", [&](pugi::xml_node paragraph) {
            QString line;
            forEachNamed(paragraph, "w:r", [&](pugi::xml_node run) {
                for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling()) {
                    if (isElement(child, "t"))
                        line += textContent(child);
                    else if (isElement(child, "tab"))
                        line += u'\t';
                }
                return true;
            });
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
            return true;
        });
        const QString text = lines.join(QLatin1Char('\n'));
        if (!text.isEmpty())
            notes.insert(attributeText(note, "w:id"), text);
        return true;
    });
    return notes;
}

} // namespace

int DocxSection::wordCount() const
{
    return deltaWordCount(deltaJson);
}

int DocxSection::charCount() const
{
    return deltaCharCount(deltaJson);
}

std::vector<DocxSection> DocxParser::parse(const QByteArray &bytes, ParseControl *control)
{
    // Only the parts read are unpacked, each within its bound.
    ZipArchive archive(bytes);
    const std::optional<QByteArray> documentPart = archive.read(QStringLiteral("word/document.xml"), kMaxDocxPartBytes);
    if (!documentPart)
        throw ImportError(QStringLiteral("The file holds no Word document (no word/document.xml in it)."));
    const std::optional<QByteArray> stylesPart = archive.read(QStringLiteral("word/styles.xml"), kMaxDocxSidePartBytes);
    const Notes footnotes = parseNotes(archive.read(QStringLiteral("word/footnotes.xml"), kMaxDocxSidePartBytes), "w:footnote");
    const Notes endnotes = parseNotes(archive.read(QStringLiteral("word/endnotes.xml"), kMaxDocxSidePartBytes), "w:endnote");
    const DocxStyles styles = stylesPart ? DocxStyles::parse(*stylesPart) : DocxStyles();
    const std::optional<QByteArray> numberingPart = archive.read(QStringLiteral("word/numbering.xml"), kMaxDocxSidePartBytes);
    reportStep(control, 0, 1);

    pugi::xml_document document;
    if (!parseXml(*documentPart, document))
        throw ImportError(QStringLiteral("The Word document is damaged: its text is not well-formed XML."));
    pugi::xml_node body;
    forEachNamed(document, "w:body", [&](pugi::xml_node node) {
        body = node;
        return false;
    });
    if (!body)
        throw ImportError(QStringLiteral("The Word document has no body text."));
    qsizetype children = 0;
    for (pugi::xml_node child = body.first_child(); child; child = child.next_sibling())
        ++children;
    DocumentReader reader(styles, DocxNumbering::parse(numberingPart.value_or(QByteArray())), footnotes, endnotes, control);
    return reader.read(body, children);
}

} // namespace brevadine::importer
