// export/fixed_layout/element_payload.cpp
#include "export/fixed_layout/element_payload.h"

#include <QJsonDocument>

#include <cmath>

namespace brevadine::exporter {

QJsonObject decodeElementPayload(const QString &payloadJson)
{
    QJsonObject map = QJsonDocument::fromJson(payloadJson.toUtf8()).object();   // not JSON or not an object: empty
    map.remove(QStringLiteral("sourceRef"));
    return map;
}

double jsonNumber(const QJsonValue &value, double fallback)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
}

} // namespace brevadine::exporter
