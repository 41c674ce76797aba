// app/components/manuscript/rich_document_parser.cpp
#include "app/components/manuscript/rich_document_parser.h"

#include "common/json_text.h"

#include <optional>

namespace brevadine::app {

using common::Json;
using richtext::Document;

namespace {

bool endsWithLineBreak(const Json &operation)
{
    if (!operation.is_object())
        return false;
    const auto insert = operation.find("insert");
    return insert != operation.end() && insert->is_string() && insert->get_ref<const std::string &>().ends_with('\n');
}

// The text inserts of the list's operations, in order: embeds and attributes are dropped.
QString insertedText(const Json &list)
{
    QString text;
    for (const Json &element : list) {
        if (!element.is_object())
            continue;
        const auto insert = element.find("insert");
        if (insert != element.end() && insert->is_string())
            text += QString::fromStdString(insert->get_ref<const std::string &>());
    }
    return text;
}

Document plainDocument(QString text)
{
    if (text.isEmpty())
        return Document();
    if (!text.endsWith(u'\n'))
        text += u'\n';
    return Document::fromJson(Json::array({Json{{"insert", text.toStdString()}}}));
}

} // namespace

Document parseRichDocument(const QString &raw)
{
    if (raw.trimmed().isEmpty())
        return Document();
    std::optional<Json> decoded;
    try {
        decoded = common::parseJson(raw.toUtf8());
    } catch (...) {
        // Not JSON: plain text.
    }
    if (decoded && decoded->is_array() && !decoded->empty()) {
        // The decoded list itself, closed with a line break when it lacks one: a scene is large.
        Json &operations = *decoded;
        const bool closed = endsWithLineBreak(operations.back());
        if (!closed)
            operations.push_back(Json{{"insert", "\n"}});
        try {
            return Document::fromJson(operations);
        } catch (...) {
            // Refused by the model (a retain, a delete, a stray value): its texts are kept below.
            if (!closed)
                operations.erase(operations.end() - 1);
        }
    }
    return plainDocument(decoded && decoded->is_array() ? insertedText(*decoded) : raw);
}

} // namespace brevadine::app
