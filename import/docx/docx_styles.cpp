// import/docx/docx_styles.cpp
#include "import/docx/docx_styles.h"

#include "import/xml/xml_tree.h"

#include <QRegularExpression>

namespace brevadine::importer {

namespace {

// A chain of based-on styles longer than this is a loop or a hostile file.
constexpr int kMaxChain = 32;

// A missing element gives nullopt, so a style further out may still decide, while an element that
// is there settles the matter. Any value but "0" and "false" counts as on, an empty one too.
std::optional<bool> toggle(pugi::xml_node runProperties, const char *name)
{
    const pugi::xml_node element = firstChild(runProperties, name);
    if (!element)
        return std::nullopt;
    const QString value = attributeText(element, "w:val");
    return value != QLatin1String("0") && value != QLatin1String("false");
}

bool isTrue(const QString &value)
{
    return value == QLatin1String("1") || value == QLatin1String("true") || value == QLatin1String("on");
}

} // namespace

// The pattern covers the whole id and takes one digit: "Heading2" gives 2, "Heading10" and
// "Heading2Char" give nothing.
std::optional<int> headingIdLevel(const QString &styleId)
{
    static const QRegularExpression re(QStringLiteral("^[Hh]eading(\\d)$"));
    const QRegularExpressionMatch match = re.match(styleId);
    return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
}

// Only gaps are filled, so callers must go from the nearest source to the farthest. A property set
// to false is not a gap: a run that switches bold off stays plain inside a bold style.
void RunToggles::fillFrom(const RunToggles &outer)
{
    if (!bold)
        bold = outer.bold;
    if (!italic)
        italic = outer.italic;
    if (!underline)
        underline = outer.underline;
    if (!strike)
        strike = outer.strike;
}

// What no source has set counts as off, so call this after the last fillFrom.
InlineStyle RunToggles::style() const
{
    return {bold.value_or(false), italic.value_or(false), underline.value_or(false), strike.value_or(false)};
}

std::optional<NumberingRef> readNumbering(pugi::xml_node paragraphProperties)
{
    const pugi::xml_node numbering = firstChild(paragraphProperties, "numPr");
    const pugi::xml_node id = firstChild(numbering, "numId");
    if (!id)
        return std::nullopt;
    NumberingRef ref{attributeText(id, "w:val"), std::nullopt};
    bool ok = false;
    const int level = attributeText(firstChild(numbering, "ilvl"), "w:val").toInt(&ok);
    // A level that is absent or no number stays unset instead of becoming 0, so the caller can
    // tell the two apart.
    if (ok)
        ref.level = level;
    return ref;
}

RunToggles readToggles(pugi::xml_node runProperties)
{
    RunToggles toggles;
    if (!runProperties)
        return toggles;
    toggles.bold = toggle(runProperties, "b");
    toggles.italic = toggle(runProperties, "i");
    toggles.strike = toggle(runProperties, "strike");
    if (const pugi::xml_node underline = firstChild(runProperties, "u")) {
        const QString value = underline.attribute("w:val") ? attributeText(underline, "w:val") : QStringLiteral("single");
        toggles.underline = value != QLatin1String("none") && value != QLatin1String("0");
    }
    return toggles;
}

DocxStyles DocxStyles::parse(const QByteArray &stylesPart)
{
    static const QRegularExpression nameRe(QStringLiteral("heading\\s*(\\d)"), QRegularExpression::CaseInsensitiveOption);
    // Word's names, which LibreOffice writes for its "Contents" styles too.
    static const QRegularExpression contentsRe(QStringLiteral("^(toc|contents)\\s*(\\d|heading)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    DocxStyles styles;
    pugi::xml_document document;
    if (!parseXml(stylesPart, document))
        return styles;
    forEachNamed(document, "w:rPrDefault", [&](pugi::xml_node defaults) {
        styles.m_defaults = readToggles(firstChild(defaults, "rPr"));
        return false;
    });
    forEachNamed(document, "w:style", [&](pugi::xml_node style) {
        const QString id = attributeText(style, "w:styleId");
        const pugi::xml_node name = firstChild(style, "name");
        const QString styleName = name ? attributeText(name, "w:val") : QString();
        const QRegularExpressionMatch match = nameRe.match(styleName);
        std::optional<int> level;
        // The style's name goes before its id: a style named "heading 1" is level 1 whatever its
        // id. The id is tried only when the name holds no heading with a digit.
        if (match.hasMatch())
            level = match.captured(1).toInt();
        else
            level = headingIdLevel(id);
        if (level)
            styles.headings.insert(id, *level);
        if (contentsRe.match(styleName.trimmed()).hasMatch())
            styles.m_contents.insert(id);

        const QString type = attributeText(style, "w:type");
        StyleDef definition{attributeText(firstChild(style, "basedOn"), "w:val"), readToggles(firstChild(style, "rPr")),
                            readNumbering(firstChild(style, "pPr"))};
        // The two families stay apart because each chain is followed within one of them; styles of
        // other types are not kept. A style without a type counts as a paragraph style, and the
        // first one marked as default stays the default.
        if (type == QLatin1String("character")) {
            styles.m_character.insert(id, definition);
        } else if (type == QLatin1String("paragraph") || type.isEmpty()) {
            styles.m_paragraph.insert(id, definition);
            if (isTrue(attributeText(style, "w:default")) && styles.m_defaultParagraph.isEmpty())
                styles.m_defaultParagraph = id;
        }
        return true;
    });
    return styles;
}

RunToggles DocxStyles::chain(const QHash<QString, StyleDef> &family, const QString &id) const
{
    RunToggles toggles;
    QString current = id;
    // An unknown id ends the walk with what was gathered so far. In a loop of styles the extra
    // rounds change nothing, since a filled property is not overwritten, and the step limit ends
    // them.
    for (int step = 0; step < kMaxChain && !current.isEmpty(); ++step) {
        const auto found = family.constFind(current);
        if (found == family.constEnd())
            break;
        toggles.fillFrom(found->toggles);
        current = found->basedOn;
    }
    return toggles;
}

std::optional<NumberingRef> DocxStyles::numbering(const QString &paragraphStyleId) const
{
    QString current = paragraphStyleId;
    for (int step = 0; step < kMaxChain && !current.isEmpty(); ++step) {
        const auto found = m_paragraph.constFind(current);
        if (found == m_paragraph.constEnd())
            break;
        // The nearest style with numbering supplies the whole reference. If it names a list but no
        // level, the level stays unset even when a style it is based on has one.
        if (found->numbering)
            return found->numbering;
        current = found->basedOn;
    }
    return std::nullopt;
}

InlineStyle DocxStyles::runStyle(pugi::xml_node runProperties, const QString &paragraphStyleId) const
{
    RunToggles toggles = readToggles(runProperties);
    if (runProperties) {
        if (const pugi::xml_node characterStyle = firstChild(runProperties, "rStyle"))
            toggles.fillFrom(chain(m_character, attributeText(characterStyle, "w:val")));
    }
    // The default paragraph style steps in only for an empty id, not for an unknown one. With
    // italic on in the character style, and bold on but italic off in the paragraph style, the run
    // comes out bold and italic.
    toggles.fillFrom(chain(m_paragraph, paragraphStyleId.isEmpty() ? m_defaultParagraph : paragraphStyleId));
    toggles.fillFrom(m_defaults);
    return toggles.style();
}

} // namespace brevadine::importer
