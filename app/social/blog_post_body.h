// app/social/blog_post_body.h: a blog post's body as the server stores it (the JSON text of an
// insert-only Delta) and as the editor holds it. Older posts hold plain text, and a body that
// reads as no Delta must still open with all of its characters.
#pragma once

#include "richtext/document/document.h"

#include <QString>

namespace brevadine::app {

// Empty: an empty document. A JSON list that is a valid insert-only Delta: that document.
// Anything else (no JSON, an object, a string, an empty or refused list): the whole text as
// typed, each line break starting a new line. Never throws.
[[nodiscard]] richtext::Document readBlogPostBody(const QString &body);

// The stored form of the document: its Delta as compact JSON.
[[nodiscard]] QString storedBlogPostBody(const richtext::Document &document);

} // namespace brevadine::app
