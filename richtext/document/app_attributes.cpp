// richtext/document/app_attributes.cpp
#include "richtext/document/app_attributes.h"

#include "common/json_text.h"

namespace brevadine::richtext {

namespace {

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Only the canonical 8-4-4-4-12 form: QUuid would also take braces, which no writer of ours makes.
std::optional<QUuid> parseUuid(QStringView text)
{
    // 32 hex digits and 4 dashes make 36; the loop then holds the dashes to offsets 8, 13, 18 and
    // 23, so a braced or undashed form fails.
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != u'-' : !isHexDigit(c))
            return std::nullopt;
    }
    return QUuid::fromString(text.toString().toLower());
}

QString lowerText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);   // QUuid writes lower case
}

} // namespace

QList<QUuid> worldNodeIds(QStringView value)
{
    const QStringView text = value.trimmed();
    if (text.isEmpty())
        return {};
    // Text without a leading bracket is taken as one bare id and never reaches the JSON parser.
    if (!text.startsWith(QLatin1Char('['))) {
        const std::optional<QUuid> id = parseUuid(text.toString().toLower());
        return id ? QList<QUuid>{*id} : QList<QUuid>{};
    }
    QList<QUuid> ids;
    try {
        const common::Json array = common::parseJson(text.toUtf8());
        if (!array.is_array())
            return {};
        for (const common::Json &member : array) {
            // Members that are not strings are passed over, but one string that is no UUID empties
            // the whole result: [5, id] gives one id, [id, "x"] gives none.
            if (!member.is_string())
                continue;
            const std::optional<QUuid> id = parseUuid(QString::fromStdString(member.get<std::string>()).toLower());
            if (!id)
                return {};
            ids.append(*id);
        }
    } catch (const common::JsonTextError &) {
        return {};
    }
    return ids;
}

QString worldNodeValue(const QList<QUuid> &ids)
{
    // The three shapes mirror what worldNodeIds reads: nothing, a bare id, or a JSON array from
    // two ids up. Order and duplicates are kept both ways.
    if (ids.isEmpty())
        return {};
    if (ids.size() == 1)
        return lowerText(ids.first());
    common::Json array = common::Json::array();
    for (const QUuid &id : ids)
        array.push_back(lowerText(id).toStdString());
    return QString::fromStdString(common::writeJson(array));
}

} // namespace brevadine::richtext
