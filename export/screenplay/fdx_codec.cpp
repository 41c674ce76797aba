// export/screenplay/fdx_codec.cpp
#include "export/screenplay/fdx_codec.h"

#include "export/screenplay/script_xml.h"
#include "export/text/xml_text.h"

#include <QSet>

#include <cstring>

#include <array>

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;
using exporter::escapeXml;
using exporter::XmlQuotes;

struct FdxName
{
    const char *name;
    Type type;
};

constexpr std::array<FdxName, 11> kRead{{
    {"Scene Heading", Type::sceneHeading},
    {"Action", Type::action},
    {"Character", Type::character},
    {"Dialogue", Type::dialogue},
    {"Parenthetical", Type::parenthetical},
    {"Transition", Type::transition},
    {"Shot", Type::shot},
    {"Centered", Type::centeredText},
    {"Act", Type::act},
    {"Stage Direction", Type::stageDirection},
    {"Song", Type::songLyric},
}};

std::optional<Type> typeFor(const QString &name)
{
    for (const FdxName &entry : kRead)
        if (name == QLatin1StringView(entry.name))
            return entry.type;
    return std::nullopt;
}

// Every "Paragraph" element in document order, grouping elements and the title page included.
template<typename Visit>
void forEachParagraph(const pugi::xml_node &root, Visit visit)
{
    for (pugi::xml_node node = root.first_child(); node;) {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), "Paragraph") == 0)
            visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root)
            break;
        node = node.next_sibling();
    }
}

bool insideText(pugi::xml_node node, const pugi::xml_node &paragraph)
{
    for (node = node.parent(); node && node != paragraph; node = node.parent())
        if (std::strcmp(node.name(), "Text") == 0)
            return true;
    return false;
}

// The text of every "Text" element inside, at any depth, in document order.
QString paragraphText(const pugi::xml_node &paragraph)
{
    QString text;
    for (pugi::xml_node node = paragraph.first_child(); node;) {
        if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) && insideText(node, paragraph))
            text += nodeText(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != paragraph && !node.next_sibling())
            node = node.parent();
        if (node == paragraph)
            break;
        node = node.next_sibling();
    }
    return text;
}

common::Json paragraphMetadata(const pugi::xml_node &paragraph)
{
    common::Json attributes = common::Json::object();
    for (const pugi::xml_attribute &attribute : paragraph.attributes()) {
        const char *name = attribute.name();
        if (std::strcmp(name, "Type") == 0 || std::strcmp(name, "Number") == 0)
            continue;
        const char *colon = std::strchr(name, ':');
        attributes[colon ? colon + 1 : name] = attribute.value();
    }
    common::Json metadata = common::Json::object();
    if (!attributes.empty())
        metadata["fdxAttributes"] = std::move(attributes);
    return metadata;
}

QString uniqueIn(const QString &id, const QSet<QString> &taken)
{
    QString candidate = id;
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = id + u'-' + QString::number(n);
    return candidate;
}

struct Written
{
    const char *name;
    bool general = false;
    bool song = false;
};

Written writtenType(Type type, ScriptFormatProfile profile)
{
    const bool stage = profile == ScriptFormatProfile::stage;
    switch (type) {
    case Type::sceneHeading:
        return stage ? Written{"General", true} : Written{"Scene Heading"};
    case Type::action:
        return stage ? Written{"General", true} : Written{"Action"};
    case Type::character:
        return {"Character"};
    case Type::dialogue:
        return {"Dialogue"};
    case Type::parenthetical:
        return stage ? Written{"General", true} : Written{"Parenthetical"};
    case Type::transition:
        return {"Transition"};
    case Type::shot:
        return stage ? Written{"General", true} : Written{"Shot"};
    case Type::centeredText:
        return stage ? Written{"General", true} : Written{"Centered"};
    case Type::act:
        return stage ? Written{"Act"} : Written{"General", true};
    case Type::scene:
        return stage ? Written{"Scene Heading"} : Written{"General", true};
    case Type::stageDirection:
        return stage ? Written{"Stage Direction"} : Written{"General", true};
    case Type::songLyric:
        return stage ? Written{"Song", false, true} : Written{"General", true};
    }
    return {"General", true};
}

// Letters, digits and "-", "_", "." after a first letter or "_": a name any reader takes.
bool isXmlName(const QString &name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.'))
            return false;
    return true;
}

QString attributeValueText(const common::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(common::writeJson(value));
}

} // namespace

FdxImportReview FdxCodec::decodeWithReview(const QByteArray &xml)
{
    pugi::xml_document document;
    parseScriptXml(xml, document);
    FdxImportReview review;
    QSet<QString> taken;
    int counter = 0;
    bool stage = false;
    forEachParagraph(document, [&](const pugi::xml_node &paragraph) {
        const pugi::xml_attribute typeAttribute = paragraph.attribute("Type");
        const QString style = typeAttribute ? QString::fromUtf8(typeAttribute.value()) : QStringLiteral("Action");
        const pugi::xml_attribute number = paragraph.attribute("Number");
        const QString id = uniqueIn(number ? QString::fromUtf8(number.value()) : QString::number(++counter), taken);
        taken.insert(id);
        const QString text = paragraphText(paragraph);
        common::Json metadata = paragraphMetadata(paragraph);
        if (const auto type = typeFor(style)) {
            if (*type == Type::act || *type == Type::stageDirection || *type == Type::songLyric)
                stage = true;
            review.document.blocks.push_back(ScriptBlock{id, *type, text, ScriptMetadata(std::move(metadata))});
            return;
        }
        common::Json unresolved = common::Json::object();
        unresolved["fdxStyle"] = style.toStdString();
        for (auto entry = metadata.begin(); entry != metadata.end(); ++entry)
            unresolved[entry.key()] = entry.value();
        review.document.blocks.push_back(ScriptBlock{id, Type::action, text, ScriptMetadata(std::move(unresolved))});
        review.unresolved.push_back(FdxUnresolvedParagraph{style, text, id});
    });
    review.document.profile = stage ? ScriptFormatProfile::stage : ScriptFormatProfile::screen;
    return review;
}

QString FdxCodec::titleOf(const QByteArray &xml)
{
    pugi::xml_document document;
    parseScriptXml(xml, document);
    const pugi::xml_node titlePage = document.child("FinalDraft").child("TitlePage");
    QString title;
    forEachParagraph(titlePage, [&](const pugi::xml_node &paragraph) {
        if (title.isEmpty() && std::strcmp(paragraph.attribute("Type").value(), "Title") == 0)
            title = paragraphText(paragraph).trimmed();
    });
    return title;
}

FdxExportResult FdxCodec::encodeWithWarnings(const ScriptDocument &document, const QString &title)
{
    FdxExportResult result;
    QString &xml = result.xml;
    const auto text = [](const QString &value) { return escapeXml(value, XmlQuotes::keep); };
    const auto attribute = [](const QString &value) { return escapeXml(value, XmlQuotes::escape); };
    xml += QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"1.0\">\n"
                          "  <TitlePage>\n"
                          "    <Content>\n"
                          "      <Paragraph Type=\"Title\">\n"
                          "        <Text>");
    xml += text(title);
    xml += QStringLiteral("</Text>\n"
                          "      </Paragraph>\n"
                          "    </Content>\n"
                          "  </TitlePage>\n");
    if (document.blocks.isEmpty())
        xml += QStringLiteral("  <Content />\n");
    else
        xml += QStringLiteral("  <Content>\n");
    for (const ScriptBlock &block : document.blocks) {
        const Written written = writtenType(block.type, document.profile);
        xml += QStringLiteral("    <Paragraph Type=\"") + QLatin1StringView(written.name) + QStringLiteral("\" Number=\"")
            + attribute(block.id) + u'"';
        const auto extra = block.metadata.json().find("fdxAttributes");
        if (extra != block.metadata.json().end() && extra->is_object())
            for (auto entry = extra->begin(); entry != extra->end(); ++entry) {
                const std::string &key = entry.key();
                if (key.empty() || entry.value().is_null() || key == "Type" || key == "Number")
                    continue;
                // A name XML cannot hold would make the whole file unreadable.
                const QString name = QString::fromStdString(key);
                if (!isXmlName(name))
                    continue;
                xml += u' ' + name + QStringLiteral("=\"") + attribute(attributeValueText(entry.value())) + u'"';
            }
        xml += QStringLiteral(">\n      <Text>") + text(block.text) + QStringLiteral("</Text>\n    </Paragraph>\n");
        if (written.general)
            result.warnings.push_back({elementTypeName(block.type) + QStringLiteral(" has no direct Final Draft paragraph in the ")
                                       + profileName(document.profile) + QStringLiteral(" profile and is exported as General text.")});
        else if (written.song)
            result.warnings.push_back({QStringLiteral("song/lyric formatting cannot be represented losslessly in Final Draft; "
                                                      "the text is retained as a Song paragraph.")});
    }
    if (!document.blocks.isEmpty())
        xml += QStringLiteral("  </Content>\n");
    xml += QStringLiteral("</FinalDraft>\n");
    return result;
}

} // namespace brevadine::screenplay
