// richtext/document/search_config.h: how a search in the document treats embeds. The editor view
// sets it on the document it shows; the search dialog reads it.
#pragma once

#include <QString>

namespace brevadine::richtext {

enum class SearchEmbedMode { None };
[[nodiscard]] inline QString toString(SearchEmbedMode) { return QStringLiteral("SearchEmbedMode.none"); }

struct RichSearchConfig
{
    SearchEmbedMode searchEmbedMode = SearchEmbedMode::None;
    friend bool operator==(const RichSearchConfig &, const RichSearchConfig &) = default;
};

} // namespace brevadine::richtext
