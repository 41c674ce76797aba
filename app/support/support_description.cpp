// app/support/support_description.cpp
#include "app/support/support_description.h"

#include "common/json_text.h"
#include "richtext/document/stored_format.h"

namespace brevadine::app {

using richtext::Document;

Document richFromDescription(const QString &stored)
{
    if (stored.isEmpty())
        return Document();
    try {
        const common::Json decoded = common::parseJson(stored.toUtf8());
        if (decoded.is_array())
            return Document::fromDelta(richtext::deltaFromJson(decoded));
    } catch (...) {
        // Not JSON, or a list the document model refuses: the plain text below keeps every character.
    }
    Document plain;
    plain.insert(0, stored);
    return plain;
}

QString descriptionText(const Document &document)
{
    return QString::fromStdString(richtext::writeStoredDelta(document.toDelta()));
}

} // namespace brevadine::app
