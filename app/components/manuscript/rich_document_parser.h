// app/components/manuscript/rich_document_parser.h: the tolerant reader of stored rich text.
// Scene texts are normally a Delta's JSON, but older or imported ones may hold plain text, an
// empty string or JSON the document model refuses; none of them may lose its words on loading.
#pragma once

#include "richtext/document/document.h"

#include <QString>

namespace brevadine::app {

// Never throws: what does not read as a document comes back as its plain text, unformatted.
[[nodiscard]] richtext::Document parseRichDocument(const QString &raw);

} // namespace brevadine::app
