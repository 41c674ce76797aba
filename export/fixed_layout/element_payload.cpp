// export/fixed_layout/element_payload.cpp
#include "export/fixed_layout/element_payload.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace brevadine::exporter {

// Reads the JSON texts of layout elements and reduces them to what a writer needs. Both payload
// decoders follow one rule over different JSON types: "sourceRef" is removed from an object, and
// unreadable text or another kind of value becomes an empty object. Delta text differs, as input
// that is no JSON list is returned unchanged.
QString plainDeltaText(const QString &delta)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(delta.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !parsed.isArray())
        return delta;
    QString text;
    for (const QJsonValue &op : parsed.array()) {
        // An operation without an insert, or with one that is not a string, such as an embedded
        // object, adds nothing.
        const QJsonValue insert = op.toObject().value(QLatin1String("insert"));
        if (insert.isString())
            text += insert.toString();
    }
    return text;
}

QJsonObject decodeElementPayload(const QString &payloadJson)
{
    QJsonObject map = QJsonDocument::fromJson(payloadJson.toUtf8()).object();   // not JSON or not an object: empty
    map.remove(QStringLiteral("sourceRef"));
    return map;
}

common::Json decodeElementPayloadJson(const QString &payloadJson)
{
    const QByteArray utf8 = payloadJson.toUtf8();
    common::Json map = common::Json::object();
    try {
        map = common::parseJsonWithInfinities(std::string_view(utf8.constData(), size_t(utf8.size())));
    } catch (const common::JsonTextError &) {
        return common::Json::object();   // not JSON: empty, as above
    }
    // Text such as [1] or 5 is valid JSON and does not throw, so its type needs a test of its own.
    if (!map.is_object())
        return common::Json::object();
    map.erase("sourceRef");
    return map;
}

double jsonNumber(const QJsonValue &value, double fallback)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
}

} // namespace brevadine::exporter
