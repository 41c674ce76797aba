// richtext/document/app_attributes.h: the attribute keys this application writes beside the registered ones.
// They are unregistered (ignore scope): the model keeps them where they sit and writes them back.
#pragma once

#include <QList>
#include <QString>
#include <QUuid>

namespace brevadine::richtext {

namespace app_keys {
inline constexpr QStringView worldNode = u"worldNode";           // the world node(s) a run of scene text names
inline constexpr QStringView footnote = u"footnote";             // the footnote's text, trimmed
inline constexpr QStringView trackedInsert = u"tracked-insert";  // pen name of who inserted the run
inline constexpr QStringView trackedDelete = u"tracked-delete";  // pen name of who deleted it; the text stays
inline constexpr QStringView speaker = u"speaker";               // a dialogue beat's speaker (story assist)
inline constexpr QStringView codeBlockLanguage = u"x-md-codeblock-lang";   // a Markdown code fence's language
} // namespace app_keys

// A "worldNode" value: one UUID, or the JSON text of an array of UUID strings when several nodes
// match the same text. Text that does not parse names no node.
[[nodiscard]] QList<QUuid> worldNodeIds(QStringView value);
[[nodiscard]] QString worldNodeValue(const QList<QUuid> &ids);   // empty for no ids

} // namespace brevadine::richtext
