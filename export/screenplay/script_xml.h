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

// Throws ScriptFileError for a text past the limits, with a document type declaration, or
// that is not well-formed XML. Text made of white space is kept.
void parseScriptXml(const QByteArray &bytes, pugi::xml_document &document);

// The name after its prefix: "w:p" gives "p".
[[nodiscard]] QLatin1StringView localName(const pugi::xml_node &node);

[[nodiscard]] QString nodeText(const pugi::xml_node &node);   // a text or CDATA node's value

} // namespace brevadine::screenplay
