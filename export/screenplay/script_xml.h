// export/screenplay/script_xml.h: reading the XML of script files (FDX, a Word document part)
// safely: a size and a nesting limit, no document type declaration (so no entities of the
// file's own), and iterative walks, so a hostile file costs neither stack nor unbounded memory.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include "export/screenplay/script_file_error.h"

#include <pugixml.hpp>

namespace brevadine::screenplay {

inline constexpr qsizetype kMaxScriptXmlBytes = 64 * 1024 * 1024;
inline constexpr int kMaxScriptXmlDepth = 256;

// How an element's first run of text is held: as a child node, or as the element's own value,
// which spares a node for each element of one run (most of a script's); innerText reads both.
enum class ScriptXmlText { nodes, embedded };

// Throws ScriptFileError for a text past the size limit, with a document type declaration,
// or that is not well-formed XML. Text made only of white space is kept where it is all an
// element holds (a Text of one blank), dropped between elements.
void parseScriptXml(const QByteArray &bytes, pugi::xml_document &document, ScriptXmlText text = ScriptXmlText::nodes);

// Every element below `root` in document order, without recursion; ScriptFileError when the
// nesting passes the limit. `visit` returns false to skip the element's children.
template<typename Visit>
void forEachElement(const pugi::xml_node &root, Visit visit)
{
    int depth = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        bool descend = true;
        if (node.type() == pugi::node_element)
            descend = visit(node);
        if (descend && node.first_child()) {
            if (++depth > kMaxScriptXmlDepth)
                throw ScriptFileError("the XML is nested too deeply");
            node = node.first_child();
            continue;
        }
        // Each node's next sibling is asked once: most elements of a script are leaves in a row.
        pugi::xml_node next = node.next_sibling();
        while (!next) {
            node = node.parent();
            if (node == root)
                return;
            --depth;
            next = node.next_sibling();
        }
        node = next;
    }
}

// The text and CDATA inside an element, at any depth, in document order, in either form of
// ScriptXmlText.
[[nodiscard]] QString innerText(const pugi::xml_node &element);

// The name after its prefix: "w:p" gives "p".
[[nodiscard]] QLatin1StringView localName(const pugi::xml_node &node);


} // namespace brevadine::screenplay
