// app/research_board/research_board_content.h: the document of a research board as its editor stores
// it in the record's `content`: elements placed on the board and the connections between them.
// Every key of an element is written, an absent value as null; the type travels as its index.
#pragma once

#include "common/json_text.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace brevadine::app {

// Stored by index: the order is the format.
enum class ElementType { text, image, shape, group, entityLink };

struct CanvasElement
{
    QString id;
    ElementType type = ElementType::text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QString content;
    std::optional<QString> groupId;
    std::optional<quint32> color;                   // ARGB
    common::Json properties = common::Json::object();   // string keys, any values

    [[nodiscard]] common::Json toJson() const;
    // Throws common::JsonFieldError; non-finite numbers take their fallbacks, sizes are clamped.
    [[nodiscard]] static CanvasElement fromJson(const common::Json &json);
};

struct CanvasConnection
{
    QString id;
    QString fromId;
    QString toId;
    QString label;
    std::optional<quint32> color;

    [[nodiscard]] common::Json toJson() const;
    [[nodiscard]] static CanvasConnection fromJson(const common::Json &json);
};

// The smallest and largest side an element keeps, whatever the text holds.
inline constexpr double kMinimumElementSide = 1;
inline constexpr double kMaximumElementSide = 40000;

struct ResearchBoardContent
{
    std::vector<CanvasElement> elements;
    std::vector<CanvasConnection> connections;

    [[nodiscard]] static ResearchBoardContent empty() { return {}; }
    [[nodiscard]] common::Json toJson() const;
    // The JSON text of {"elements": [...], "connections": [...]}.
    [[nodiscard]] QString serialize() const;
    // All or nothing: an empty text is an empty board; anything else that breaks the format
    // throws (common::JsonTextError, common::JsonFieldError).
    [[nodiscard]] static ResearchBoardContent deserialize(const QString &text);
    [[nodiscard]] static ResearchBoardContent fromJson(const common::Json &json);
};

} // namespace brevadine::app
