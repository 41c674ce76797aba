// export/screenplay/screenplay_title_page.cpp
#include "export/screenplay/screenplay_title_page.h"

#include "common/json_text.h"

#include <array>

namespace brevadine::screenplay {

namespace {

using Field = std::optional<QString> ScreenplayTitlePageData::*;

// Converts the title page to and from JSON, with one table of key names and member pointers
// driving both directions. fromJson takes the texts as they are, while toJson and titled go
// through cleaned, which trims a text and treats a blank one as absent.
struct Key
{
    const char *name;
    Field field;
};

// A field without a row here is neither read nor written. The names are the stored keys, so
// changing one makes texts already saved lose that field.
constexpr std::array<Key, 5> kKeys{{
    {"title", &ScreenplayTitlePageData::title},
    {"credit", &ScreenplayTitlePageData::credit},
    {"contact", &ScreenplayTitlePageData::contact},
    {"draftDate", &ScreenplayTitlePageData::draftDate},
    {"revisionLabel", &ScreenplayTitlePageData::revisionLabel},
}};

std::optional<QString> cleaned(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

} // namespace

ScreenplayTitlePageData ScreenplayTitlePageData::fromJson(const std::optional<QString> &text)
{
    if (!text)
        return {};
    common::Json json;
    try {
        json = common::parseJson(text->toUtf8());
    } catch (const std::exception &) {
        return {};
    }
    if (!json.is_object())
        return {};
    ScreenplayTitlePageData data;
    for (const Key &key : kKeys) {
        const auto entry = json.find(key.name);
        if (entry == json.end() || entry->is_null())
            continue;
        // One wrong value discards the fields read before it too, so a page is never half filled.
        if (!entry->is_string())
            return {};
        data.*key.field = QString::fromStdString(entry->get<std::string>());
    }
    return data;
}

QString ScreenplayTitlePageData::toJson() const
{
    common::Json json = common::Json::object();
    for (const Key &key : kKeys)
        if (const auto value = cleaned(this->*key.field))
            json[key.name] = value->toStdString();
    return json.empty() ? QString() : QString::fromStdString(common::writeJson(json));
}

ScreenplayTitlePageData ScreenplayTitlePageData::titled(const QString &documentTitle) const
{
    ScreenplayTitlePageData page = *this;
    // A title of spaces counts as none. If the document's title is blank as well, the field ends
    // up absent.
    if (!cleaned(page.title))
        page.title = cleaned(documentTitle);
    return page;
}

} // namespace brevadine::screenplay
