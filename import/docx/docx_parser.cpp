// import/docx/docx_parser.cpp
#include "import/docx/docx_parser.h"

#include "import/errors.h"
#include "import/text/delta_ops.h"
#include "import/text/short_title.h"
#include "import/xml/xml_tree.h"
#include "import/zip/zip_reader.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace brevadine::importer {

namespace {

using HeadingStyles = QHash<QString, int>;

std::optional<int> headingIdLevel(const QString &styleId)
{
    static const QRegularExpression re(QStringLiteral("^[Hh]eading(\\d)$"));
    const QRegularExpressionMatch match = re.match(styleId);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

HeadingStyles parseHeadingStyles(const QByteArray &stylesPart)
{
    static const QRegularExpression nameRe(QStringLiteral("heading\\s*(\\d)"), QRegularExpression::CaseInsensitiveOption);
    HeadingStyles map;
    pugi::xml_document document;
    if (!parseXml(stylesPart, document))
        return map;
    forEachNamed(document, "w:style", [&](pugi::xml_node style) {
        const QString id = attributeText(style, "w:styleId");
        const pugi::xml_node name = firstChild(style, "name");
        const QString styleName = name ? attributeText(name, "w:val") : QString();
        const QRegularExpressionMatch match = nameRe.match(styleName);
        std::optional<int> level;
        if (match.hasMatch())
            level = match.captured(1).toInt();
        else
            level = headingIdLevel(id);
        if (level)
            map.insert(id, *level);
        return true;
    });
    return map;
}

std::optional<int> paragraphLevel(pugi::xml_node paragraph, const HeadingStyles &styles)
{
    const pugi::xml_node properties = firstChild(paragraph, "pPr");
    if (!properties)
        return std::nullopt;
    if (const pugi::xml_node style = firstChild(properties, "pStyle")) {
        const QString id = attributeText(style, "w:val");
        if (const auto found = styles.find(id); found != styles.end())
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

// Word sets a drop cap apart as a framed paragraph of its own, before the rest of its paragraph.
bool isDropCap(pugi::xml_node paragraph)
{
    const pugi::xml_node frame = firstChild(firstChild(paragraph, "pPr"), "framePr");
    const QString kind = frame ? attributeText(frame, "w:dropCap") : QString();
    return kind == QLatin1String("drop") || kind == QLatin1String("margin");
}

bool isOn(pugi::xml_node runProperties, const char *name)
{
    const pugi::xml_node toggle = runProperties ? firstChild(runProperties, name) : pugi::xml_node();
    if (!toggle)
        return false;
    const QString value = attributeText(toggle, "w:val");
    return value != QLatin1String("0") && value != QLatin1String("false");
}

bool hasUnderline(pugi::xml_node runProperties)
{
    const pugi::xml_node underline = runProperties ? firstChild(runProperties, "u") : pugi::xml_node();
    if (!underline)
        return false;
    const QString value = underline.attribute("w:val") ? attributeText(underline, "w:val") : QStringLiteral("single");
    return value != QLatin1String("none") && value != QLatin1String("0");
}

void appendRunOps(pugi::xml_node run, std::vector<InsertOp> &ops)
{
    const pugi::xml_node properties = firstChild(run, "rPr");
    InlineStyle style;
    style.bold = isOn(properties, "b");
    style.italic = isOn(properties, "i");
    style.underline = hasUnderline(properties);
    style.strike = isOn(properties, "strike");
    for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QLatin1StringView name = localName(child);
        if (name == QLatin1String("t")) {
            const QString text = textContent(child);
            if (!text.isEmpty())
                ops.push_back({text, style});
        } else if (name == QLatin1String("br")) {
            ops.push_back({QStringLiteral("\n"), {}});
        }
    }
}

std::vector<InsertOp> paragraphOps(pugi::xml_node paragraph)
{
    std::vector<InsertOp> ops;
    for (pugi::xml_node child = paragraph.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const QLatin1StringView name = localName(child);
        if (name == QLatin1String("r")) {
            appendRunOps(child, ops);
        } else if (name == QLatin1String("hyperlink") || name == QLatin1String("ins")) {
            for (pugi::xml_node run = child.first_child(); run; run = run.next_sibling()) {
                if (run.type() == pugi::node_element && localName(run) == QLatin1String("r"))
                    appendRunOps(run, ops);
            }
        }
    }
    return ops;
}

QString titleFromOps(const std::vector<InsertOp> &ops)
{
    QString text;
    for (const InsertOp &op : ops)
        text += op.text;
    return shortTitle(text.replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed());
}

std::vector<DocxSection> parseDocument(const QByteArray &documentPart, const HeadingStyles &styles)
{
    std::vector<DocxSection> sections;
    pugi::xml_document document;
    if (!parseXml(documentPart, document))
        return sections;
    pugi::xml_node body;
    forEachNamed(document, "w:body", [&](pugi::xml_node node) {
        body = node;
        return false;
    });
    if (!body)
        return sections;

    std::optional<QString> pendingTitle;
    int pendingLevel = 0;
    std::vector<InsertOp> pendingOps;
    const auto close = [&] {
        if (!pendingTitle && pendingOps.empty())
            return;
        const QString title = pendingTitle ? *pendingTitle : titleFromOps(pendingOps);
        if (!(title.isEmpty() && pendingOps.empty())) {
            if (pendingOps.empty() || pendingOps.back().text != QLatin1String("\n"))
                pendingOps.push_back({QStringLiteral("\n"), {}});
            const SectionKind kind = pendingLevel == 1 ? SectionKind::chapter : SectionKind::scene;
            sections.push_back({QString::number(sections.size()), title.isEmpty() ? QStringLiteral("Untitled") : title,
                                deltaJson(pendingOps), kind});
        }
        pendingTitle.reset();
        pendingLevel = 0;
        pendingOps.clear();
    };

    std::vector<InsertOp> dropCap;   // a drop cap's letter, held for the paragraph it opens
    for (pugi::xml_node child = body.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || localName(child) != QLatin1String("p"))
            continue;
        const std::optional<int> level = paragraphLevel(child, styles);
        if (!level || *level < 1) {
            std::vector<InsertOp> ops = paragraphOps(child);
            if (isDropCap(child)) {
                dropCap.insert(dropCap.end(), ops.begin(), ops.end());
                continue;
            }
            ops.insert(ops.begin(), dropCap.begin(), dropCap.end());
            dropCap.clear();
            if (!ops.empty()) {
                pendingOps.insert(pendingOps.end(), ops.begin(), ops.end());
                pendingOps.push_back({QStringLiteral("\n"), {}});
            }
            continue;
        }
        close();
        QString title;
        forEachNamed(child, "w:t", [&](pugi::xml_node text) {
            title += textContent(text);
            return true;
        });
        pendingTitle = title.trimmed();
        pendingLevel = std::min(*level, 3);
    }
    close();
    return sections;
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

std::vector<DocxSection> DocxParser::parse(const QByteArray &bytes)
{
    std::optional<QByteArray> documentPart;
    std::optional<QByteArray> stylesPart;
    try {
        // Of two entries with one name the later wins.
        for (ZipReadEntry &entry : readZip(bytes)) {
            if (!entry.isFile)
                continue;
            if (entry.name == QLatin1String("word/document.xml"))
                documentPart = std::move(entry.content);
            else if (entry.name == QLatin1String("word/styles.xml"))
                stylesPart = std::move(entry.content);
        }
    } catch (const ImportError &) {
        return {};
    }
    if (!documentPart)
        return {};
    const HeadingStyles styles = stylesPart ? parseHeadingStyles(*stylesPart) : HeadingStyles();
    return parseDocument(*documentPart, styles);
}

} // namespace brevadine::importer
