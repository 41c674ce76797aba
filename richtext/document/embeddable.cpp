// richtext/document/embeddable.cpp
#include "richtext/document/embeddable.h"

#include "richtext/document/errors.h"

namespace brevadine::richtext {

// Reads the member through an iterator, so the key becomes the type and the value the data without
// either being known beforehand.
Embeddable Embeddable::fromJson(const Json &json)
{
    // The empty check has to come before begin() is dereferenced, since an empty object has no
    // first member to read.
    if (!json.is_object() || json.empty())
        throw TypeError(QStringLiteral("An embed must be a JSON object with one member, got %1").arg(jsonKindName(json)));
    const auto first = json.begin();
    return Embeddable(QString::fromStdString(first.key()), first.value());
}

Json Embeddable::toJson() const
{
    Json object = Json::object();
    object[m_type.toStdString()] = m_data;
    return object;
}

namespace block_embed {

Embeddable image(const QString &source)
{
    return Embeddable(embed_types::image.toString(), toJson(source));
}

Embeddable video(const QString &source)
{
    return Embeddable(embed_types::video.toString(), toJson(source));
}

Embeddable divider()
{
    return Embeddable(embed_types::divider.toString(), Json("hr"));
}

} // namespace block_embed

// Text that doesn't parse surfaces as a FormatError, so a caller catching RichTextError sees it;
// the TypeError for a wrong JSON shape comes from Embeddable::fromJson and passes through
// unchanged.
CustomBlockEmbed CustomBlockEmbed::fromJsonString(const QString &text)
{
    Json json;
    try {
        json = common::parseJson(text.toUtf8());
    } catch (const common::JsonTextError &error) {
        throw FormatError(QString::fromUtf8(error.what()));
    }
    const Embeddable inner = Embeddable::fromJson(json);
    return CustomBlockEmbed(inner.type(), inner.data());
}

QString CustomBlockEmbed::toJsonString() const
{
    return jsonText(Embeddable(m_type, m_data).toJson());
}

// The inner object is stored as a JSON string, not as a nested object: type "note" with data 5
// becomes a custom embed whose data is the text of {"note": 5}, which fromJsonString reads back.
Embeddable CustomBlockEmbed::toEmbeddable() const
{
    return Embeddable(embed_types::custom.toString(), toJson(toJsonString()));
}

} // namespace brevadine::richtext
