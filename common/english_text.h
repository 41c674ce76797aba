// common/english_text.h: the bits of English grammar that sentences built from an author's words
// need, shared by the prompts of the application and of the server.
#pragma once

#include <QString>

namespace brevadine::common {

// The phrase with "a" or "an" before it ("a foggy harbour", "an epic fantasy"); one that already
// starts with an article ("a", "an", "the") stands as it is, so no article is doubled.
[[nodiscard]] QString withIndefiniteArticle(const QString &phrase);

// A sentence of its own (a server's reason, say) made fit to stand inside another: its closing
// full stops go, an ellipsis stays.
[[nodiscard]] QString withoutFullStop(QString sentence);

} // namespace brevadine::common
