// app/social/blog_post_body.cpp
#include "app/social/blog_post_body.h"

#include "common/json_text.h"
#include "richtext/document/stored_format.h"

namespace brevadine::app {

using richtext::Document;

richtext::Document readBlogPostBody(const QString &body)
{
    if (body.isEmpty())
        return Document();
    try {
        const common::Json decoded = common::parseJson(body.toUtf8());
        if (decoded.is_array())
            return Document::fromJson(decoded);
    } catch (...) {
        // Not JSON, or a list the document model refuses: the text below keeps every character.
    }
    Document plain;
    plain.insert(0, body);
    return plain;
}

QString storedBlogPostBody(const Document &document)
{
    return QString::fromStdString(richtext::writeStoredDelta(document.toDelta()));
}

} // namespace brevadine::app
