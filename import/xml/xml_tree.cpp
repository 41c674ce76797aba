// import/xml/xml_tree.cpp
#include "import/xml/xml_tree.h"

#include <cstring>

namespace brevadine::importer {

namespace {

// Pre-order, iterative: the next node after node within root, or null past the last one.
pugi::xml_node nextInOrder(pugi::xml_node node, pugi::xml_node root)
{
    // Children come before siblings, which is what makes the order that of the document.
    if (node.first_child())
        return node.first_child();
    // Climbs until an ancestor has a next sibling. The test against root comes before the look at
    // its siblings; without it the walk would run on into the rest of the document.
    while (node && node != root) {
        if (node.next_sibling())
            return node.next_sibling();
        node = node.parent();
    }
    return {};
}

} // namespace

bool parseXml(const QByteArray &bytes, pugi::xml_document &document)
{
    // The default options drop text nodes made only of white space. A run holding just a space
    // would vanish and the words on both sides would join.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // The encoding is fixed, so it is not guessed from the bytes. pugixml parses its own copy of
    // the buffer, so bytes need not outlive the document.
    return bool(document.load_buffer(bytes.constData(), std::size_t(bytes.size()), options, pugi::encoding_utf8));
}

QLatin1StringView localName(pugi::xml_node element)
{
    const char *name = element.name();
    const char *colon = std::strrchr(name, ':');
    // The view points into the name held by the document, so it must not be used after the
    // document is gone or the element renamed.
    return QLatin1StringView(colon ? colon + 1 : name);
}

pugi::xml_node firstChild(pugi::xml_node parent, const char *local)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && localName(child) == QLatin1StringView(local))
            return child;
    }
    return {};
}

pugi::xml_node firstChildNamed(pugi::xml_node parent, const char *name)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        // The prefix counts here: "p" does not find "w:p", which firstChild would.
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
            return child;
    }
    return {};
}

QString attributeText(pugi::xml_node element, const char *name)
{
    // pugixml gives an empty value for a missing attribute, so a caller cannot tell it from one
    // that is present but empty.
    return QString::fromUtf8(element.attribute(name).value());
}

QString textContent(pugi::xml_node element)
{
    // The pieces are gathered as UTF-8 and converted once at the end.
    QByteArray text;
    for (pugi::xml_node node = element.first_child(); node; node = nextInOrder(node, element)) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
    }
    return QString::fromUtf8(text);
}

void forEachNamed(pugi::xml_node root, const char *name, const std::function<bool(pugi::xml_node)> &visit)
{
    // The step to the next node reads the current one after visit has returned, so visit must not
    // remove it from the tree.
    for (pugi::xml_node node = root.first_child(); node; node = nextInOrder(node, root)) {
        if (node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0 && !visit(node))
            return;
    }
}

} // namespace brevadine::importer
