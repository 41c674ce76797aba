// richtext/document/stored_format.cpp
#include "richtext/document/stored_format.h"

#include "richtext/document/errors.h"

#include <algorithm>
#include <vector>

namespace brevadine::richtext {

namespace {

// Translates between Deltas and their stored JSON form. Reading turns each array member into an
// operation and rejects malformed ones by throwing; the readStoredDelta overloads narrow from
// QString to UTF-8 text to parsed JSON, where the document rules are applied. Those rules put
// videos on lines of their own and demand a non-empty list of inserts. Writing maps operations
// back to objects under the same keys.
constexpr const char *kInsert = "insert";
constexpr const char *kRetain = "retain";
constexpr const char *kDelete = "delete";
constexpr const char *kAttributes = "attributes";

// Reads a retain or delete length. Fractions, strings and negative numbers throw TypeError, and so
// does a value above kMaxOperationLength.
qsizetype operationCount(const Json &json, const char *key)
{
    // A number parsed from text is stored as unsigned when it isn't negative, but one built from a
    // signed C++ integer stays signed, so both forms are accepted.
    const bool count = json.is_number_unsigned() || (json.is_number_integer() && json.get<std::int64_t>() >= 0);
    if (!count)
        throw TypeError(QStringLiteral("\"%1\" must be a non-negative integer, got %2").arg(QLatin1String(key), jsonText(json)));
    const auto value = json.get<std::uint64_t>();
    // The limit is checked while the value is still unsigned 64-bit, since a huge number could
    // turn negative when converted to qsizetype.
    if (value > std::uint64_t(kMaxOperationLength))
        throw TypeError(QStringLiteral("\"%1\" is too large: %2").arg(QLatin1String(key), jsonText(json)));
    return qsizetype(value);
}

bool isVideo(const Operation &operation)
{
    // The embed is only read once the operation is known to be an embed insert.
    return operation.isEmbedInsert() && operation.embed()->type() == embed_types::video;
}

std::vector<Operation> operationsFromJson(const Json &json)
{
    if (!json.is_array())
        throw TypeError(QStringLiteral("A Delta must be a JSON array, got %1").arg(jsonKindName(json)));
    std::vector<Operation> operations;
    operations.reserve(json.size());
    for (const Json &member : json)
        operations.push_back(operationFromJson(member));
    return operations;
}

} // namespace

// The keys are tried in the order insert, delete, retain, and the first one found decides: an
// object with both insert and retain is read as an insert. Other keys are ignored, and an object
// with none of the three throws ArgumentError.
Operation operationFromJson(const Json &json)
{
    if (!json.is_object())
        throw TypeError(QStringLiteral("A Delta operation must be a JSON object, got %1").arg(jsonKindName(json)));
    AttributeMap attributes;
    // Attributes are read before the kind is known, so they are parsed for a delete too, which
    // then drops them.
    if (const auto it = json.find(kAttributes); it != json.end())
        attributes = AttributeMap::fromJson(*it);

    if (const auto it = json.find(kInsert); it != json.end()) {
        if (it->is_string())
            return Operation::insert(toQString(*it), std::move(attributes));
        if (it->is_object())
            return Operation::insert(Embeddable::fromJson(*it), std::move(attributes));
        throw TypeError(QStringLiteral("\"insert\" must be a string or an embed object, got %1").arg(jsonKindName(*it)));
    }
    if (const auto it = json.find(kDelete); it != json.end())
        return Operation::remove(operationCount(*it, kDelete));
    if (const auto it = json.find(kRetain); it != json.end())
        return Operation::retain(operationCount(*it, kRetain), std::move(attributes));
    throw ArgumentError(QStringLiteral("Invalid data for Delta operation."), json);
}

Json operationToJson(const Operation &operation)
{
    Json object = Json::object();
    switch (operation.kind()) {
    case OperationKind::Insert:
        object[kInsert] = operation.isEmbedInsert() ? operation.embed()->toJson() : toJson(operation.text());
        break;
    case OperationKind::Retain: object[kRetain] = operation.length(); break;
    // Returns early, so a delete is written without attributes.
    case OperationKind::Delete: object[kDelete] = operation.length(); return object;
    }
    if (operation.hasAttributes())
        object[kAttributes] = operation.attributes().toJson();
    return object;
}

// Builds the Delta through push, which brings it into normal form. Unlike readStoredDelta it
// accepts retains, deletes and an empty array, and applies no video rule.
Delta deltaFromJson(const Json &json)
{
    Delta delta;
    for (Operation &operation : operationsFromJson(json))
        delta.push(std::move(operation));
    return delta;
}

Json deltaToJson(const Delta &delta)
{
    Json array = Json::array();
    for (const Operation &operation : delta.operations())
        array.push_back(operationToJson(operation));
    return array;
}

Delta readStoredDelta(const Json &json)
{
    // The rule runs before the checks, so an error raised below reports the list with the added
    // line ends.
    const Delta delta = applyVideoRule(operationsFromJson(json));
    if (delta.isEmpty())
        throw ArgumentError(QStringLiteral("Document Delta cannot be empty."), Json::array());
    for (const Operation &operation : delta.operations()) {
        if (!operation.isInsert())
            throw ArgumentError(QStringLiteral("Document can only contain insert operations but %1 found.").arg(kindName(operation.kind())),
                                deltaToJson(delta));
    }
    return delta;
}

Delta readStoredDelta(std::string_view text)
{
    Json json;
    try {
        json = common::parseJson(text);
    } catch (const common::JsonTextError &error) {
        // Only parse errors become FormatError. The checks on the content run outside the try
        // block, and their exceptions reach the caller unchanged.
        throw FormatError(QString::fromUtf8(error.what()));
    }
    return readStoredDelta(json);
}

Delta readStoredDelta(const QString &text)
{
    // The string view doesn't own its bytes, so the converted array needs a name to outlive the
    // call.
    const QByteArray utf8 = text.toUtf8();
    return readStoredDelta(std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string writeStoredDelta(const Delta &delta)
{
    return common::writeJson(deltaToJson(delta));
}

bool holdsVideo(std::span<const Operation> operations)
{
    return std::ranges::any_of(operations, isVideo);
}

// Copies the operations and adds line ends around videos: "ab", video, "cd\n" becomes "ab", "\n",
// video, "\n", "cd\n". Decisions look at the input, not at result, where push may already have
// joined neighbours.
Delta applyVideoRule(std::span<const Operation> operations, const LineBreakFollows &lineBreakFollows)
{
    // Only a missing line end is added. Adding one also when the video's own line end closes the
    // document would add another empty line on every load and save.
    const auto nextInsertBreaks = [&](size_t next, qsizetype) {
        // A video at the end, or one followed by another embed, finds no line break here and gets
        // one added.
        return next < operations.size() && operations[next].isTextInsert()
               && operations[next].text().startsWith(QLatin1Char('\n'));
    };
    Delta result;
    qsizetype position = 0;
    for (size_t i = 0; i < operations.size(); ++i) {
        const Operation &operation = operations[i];
        result.push(operation);
        const Operation *next = i + 1 < operations.size() ? &operations[i + 1] : nullptr;
        // Text before a video needs a line end unless it is empty or already has one.
        if (next != nullptr && isVideo(*next) && operation.isTextInsert() && !operation.text().isEmpty()
            && !operation.text().endsWith(QLatin1Char('\n')))
            result.insert(QStringLiteral("\n"));
        // A given lineBreakFollows replaces the look at the next operation. It receives the index
        // after the video and the position reached so far.
        if (isVideo(operation) && !(lineBreakFollows ? lineBreakFollows(i + 1, position) : nextInsertBreaks(i + 1, position)))
            result.insert(QStringLiteral("\n"));
        // Only retains and deletes advance the position, because inserts use up nothing of the
        // text a change applies to: with retain 5 and then a video, the video is seen at 5.
        if (!operation.isInsert())
            position += operation.length();
    }
    return result;
}

} // namespace brevadine::richtext
