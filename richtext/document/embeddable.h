// richtext/document/embeddable.h: an embedded object of rich text (an image, a video, a divider...).
// Stored as a one-member JSON object {type: data}; an embed counts 1 towards every offset.
#pragma once

#include "richtext/document/json_values.h"

#include <QString>

namespace brevadine::richtext {

namespace embed_types {
inline constexpr QStringView image = u"image";
inline constexpr QStringView video = u"video";
inline constexpr QStringView divider = u"divider";
inline constexpr QStringView custom = u"custom";
} // namespace embed_types

class Embeddable
{
public:
    Embeddable(QString type, Json data) : m_type(std::move(type)), m_data(std::move(data)) {}

    // Takes the first member of an object; TypeError for anything else or an empty object.
    static Embeddable fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;   // {type: data}

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const Json &data() const { return m_data; }

    friend bool operator==(const Embeddable &, const Embeddable &) = default;

private:
    QString m_type;
    Json m_data;
};

namespace block_embed {
[[nodiscard]] Embeddable image(const QString &source);
[[nodiscard]] Embeddable video(const QString &source);
[[nodiscard]] Embeddable divider();   // a thematic break, data "hr"
} // namespace block_embed

// The data of a "custom" embed is the JSON text of a one-member object {custom type: custom data}.
class CustomBlockEmbed
{
public:
    CustomBlockEmbed(QString type, Json data) : m_type(std::move(type)), m_data(std::move(data)) {}

    // FormatError for text that is not JSON, TypeError for JSON that is no object with a member.
    static CustomBlockEmbed fromJsonString(const QString &text);
    [[nodiscard]] QString toJsonString() const;
    [[nodiscard]] Embeddable toEmbeddable() const;

    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const Json &data() const { return m_data; }

private:
    QString m_type;
    Json m_data;
};

} // namespace brevadine::richtext
