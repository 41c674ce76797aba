// export/screenplay/script_xml.cpp
#include "export/screenplay/script_xml.h"

#include <cstring>

namespace brevadine::screenplay {

void parseScriptXml(const QByteArray &bytes, pugi::xml_document &document, ScriptXmlText text)
{
    if (bytes.size() > kMaxScriptXmlBytes)
        throw ScriptFileError("the file is larger than 64 MB");
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    if (text == ScriptXmlText::embedded)
        options |= pugi::parse_embed_pcdata;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), std::size_t(bytes.size()), options);
    if (!parsed)
        throw ScriptFileError(std::string("not well-formed XML (") + parsed.description() + " at byte "
                              + std::to_string(parsed.offset) + ")");
    // The declaration may stand only before the root element.
    for (const pugi::xml_node &node : document.children())
        if (node.type() == pugi::node_doctype)
            throw ScriptFileError("a document type declaration is not allowed");
}

namespace {

bool isBlank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// A text of the file; none for an empty one, as where an element holds no run at all.
QString runText(const char *text) { return *text ? QString::fromUtf8(text) : QString(); }

// A run of text as the file holds it. A blank run kept as the only node of an element that holds
// its first run as its value is one the parser keeps only because that run made no node: held as
// nodes, the same blank follows a node and is dropped.
void appendRun(QString &text, const pugi::xml_node &node)
{
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_element) {
        text += runText(node.value());
    } else if (type == pugi::node_cdata) {
        text += QString::fromUtf8(node.value());
    } else if (type == pugi::node_pcdata) {
        const pugi::xml_node parent = node.parent();
        if (!(*parent.value() && parent.first_child() == node && isBlank(node.value())))
            text += QString::fromUtf8(node.value());
    }
}

} // namespace

QString innerText(const pugi::xml_node &element)
{
    const pugi::xml_node only = element.first_child();
    if (!only)
        return runText(element.value());   // one run held as the element's value, or none
    if (!*element.value() && !only.next_sibling() && (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
        return QString::fromUtf8(only.value());   // the usual case of runs held as nodes
    QString text = runText(element.value());
    for (pugi::xml_node node = only; node;) {
        appendRun(text, node);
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
