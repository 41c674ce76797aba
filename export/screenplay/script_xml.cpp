// export/screenplay/script_xml.cpp
#include "export/screenplay/script_xml.h"

#include <cstring>

namespace brevadine::screenplay {

void parseScriptXml(const QByteArray &bytes, pugi::xml_document &document)
{
    if (bytes.size() > kMaxScriptXmlBytes)
        throw ScriptFileError("the file is larger than 64 MB");
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                                                               pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype);
    if (!parsed)
        throw ScriptFileError(std::string("not well-formed XML (") + parsed.description() + " at byte "
                              + std::to_string(parsed.offset) + ")");
    // Depth first without recursion; a DOCTYPE anywhere is refused, entities and all.
    pugi::xml_node node = document.first_child();
    int depth = 1;
    while (node) {
        if (node.type() == pugi::node_doctype)
            throw ScriptFileError("a document type declaration is not allowed");
        if (depth > kMaxScriptXmlDepth)
            throw ScriptFileError("the XML is nested too deeply");
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == document)
                return;
        }
        if (node)
            node = node.next_sibling();
    }
}

QLatin1StringView localName(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return QLatin1StringView(colon ? colon + 1 : name);
}

QString nodeText(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.value());
}

} // namespace brevadine::screenplay
