// app/support/support_description.h: a ticket's or a report's description as the server stores
// it (the JSON text of an insert-only Delta) and as the dialogs hold it. Descriptions that came by
// other routes (the web site, older clients) may be plain text and must show all of their words.
#pragma once

#include "richtext/document/document.h"

#include <QString>

namespace brevadine::app {

// Empty: an empty document. A JSON list read as a Delta of inserts: that document, loaded as it
// is. Anything else (no JSON, an object, an empty list, an operation other than insert): the
// whole text as plain text, each line break starting a new line. Never throws.
[[nodiscard]] richtext::Document richFromDescription(const QString &stored);

// The stored form: the document's Delta as compact JSON.
[[nodiscard]] QString descriptionText(const richtext::Document &document);

} // namespace brevadine::app
