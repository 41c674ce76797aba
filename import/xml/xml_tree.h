// import/xml/xml_tree.h: the few looks at a parsed XML tree the parsers make. Walks are iterative,
// so a deeply nested document costs time, not stack. pugixml never loads external entities or a
// DTD, so a document reads only its own bytes.
#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <pugixml.hpp>

#include <functional>

namespace brevadine::importer {

// The bytes read as UTF-8 (malformed sequences are replaced when text is taken out), text made
// of white space kept. False when the document is not well-formed.
[[nodiscard]] bool parseXml(const QByteArray &bytes, pugi::xml_document &document);

// The name after its prefix: "w:p" gives "p".
[[nodiscard]] QLatin1StringView localName(pugi::xml_node element);

// The first child element with this local name, whatever its prefix.
[[nodiscard]] pugi::xml_node firstChild(pugi::xml_node parent, const char *local);

// The first child element with exactly this name.
[[nodiscard]] pugi::xml_node firstChildNamed(pugi::xml_node parent, const char *name);

// The attribute's value by its qualified name; empty when absent.
[[nodiscard]] QString attributeText(pugi::xml_node element, const char *name);

// All text and character data inside, at any depth, in document order.
[[nodiscard]] QString textContent(pugi::xml_node element);

// Every element below root (root itself excluded) whose qualified name is name, in document
// order, until visit returns false.
void forEachNamed(pugi::xml_node root, const char *name, const std::function<bool(pugi::xml_node)> &visit);

} // namespace brevadine::importer
