// export/screenplay/script_xml.cpp
#include "export/screenplay/script_xml.h"

#include <cstring>

namespace brevadine::screenplay {

void parseScriptXml(const QByteArray &bytes, pugi::xml_document &document)
{
    if (bytes.size() > kMaxScriptXmlBytes)
        throw ScriptFileError("the file is larger than 64 MB");
    const pugi::xml_parse_result parsed = document.load_buffer(
        bytes.constData(), std::size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype);
    if (!parsed)
        throw ScriptFileError(std::string("not well-formed XML (") + parsed.description() + " at byte "
                              + std::to_string(parsed.offset) + ")");
    // The declaration may stand only before the root element.
    for (const pugi::xml_node &node : document.children())
        if (node.type() == pugi::node_doctype)
            throw ScriptFileError("a document type declaration is not allowed");
}

QString innerText(const pugi::xml_node &element)
{
    const pugi::xml_node only = element.first_child();
    if (only && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
        return QString::fromUtf8(only.value());   // the usual case: one run of text
    QString text;
    for (pugi::xml_node node = element.first_child(); node;) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += QString::fromUtf8(node.value());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling())
            node = node.parent();
        if (node == element)
            break;
        node = node.next_sibling();
    }
    return text;
}

QLatin1StringView localName(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return QLatin1StringView(colon ? colon + 1 : name);
}

} // namespace brevadine::screenplay
