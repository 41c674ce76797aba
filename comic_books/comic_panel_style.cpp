// comic_books/comic_panel_style.cpp
#include "comic_books/comic_panel_style.h"

#include <QHashFunctions>

namespace brevadine::comic_books {

// Turns a panel's style object into typed fields and back, and patches and hashes the result. Keys
// without a field of their own go into extras on reading and are written first by toJson, so a
// load and save keeps them. A new field has to be added to the reading, the writing, the patch and
// the hash together.
ComicPanelStyle ComicPanelStyle::fromJson(const Json &object)
{
    ComicPanelStyle style;
    // A key missing from this list would be kept in extras and also appended by toJson.
    style.extras = ComicJsonMap(object).without(
        {"borderColor", "borderWidth", "cornerRadius", "gutter", "clipContent", "backgroundColor"});
    style.borderColor = comicString(object, "borderColor", "panel style \"borderColor\"").value_or(style.borderColor);
    // The defaults 2.0 here and 8.0 for the gutter repeat the member initializers; if they drift
    // apart, a new panel and one read without these keys look different.
    style.borderWidth = comicNumber(comicMapValue(&object, "borderWidth"), 2.0);
    style.cornerRadius = comicNumber(comicMapValue(&object, "cornerRadius"));
    style.gutter = comicNumber(comicMapValue(&object, "gutter"), 8.0);
    style.clipContent = comicBool(object, "clipContent", "panel style \"clipContent\"").value_or(true);
    style.backgroundColor = comicString(object, "backgroundColor", "panel style \"backgroundColor\"");
    return style;
}

Json ComicPanelStyle::toJson() const
{
    Json object = extras.json();
    // A reference into object itself, so the appends below land in the value that is returned.
    auto &entries = object.get_ref<Json::object_t &>();
    entries.append("borderColor", comicJson(borderColor));
    entries.append("borderWidth", Json(borderWidth));
    entries.append("cornerRadius", Json(cornerRadius));
    entries.append("gutter", Json(gutter));
    entries.append("clipContent", Json(clipContent));
    if (backgroundColor)
        entries.append("backgroundColor", comicJson(*backgroundColor));
    return object;
}

ComicPanelStyle ComicPanelStyle::copyWith(const ComicPanelStylePatch &patch) const
{
    ComicPanelStyle copy = *this;
    copy.borderColor = patch.borderColor.value_or(borderColor);
    copy.borderWidth = patch.borderWidth.value_or(borderWidth);
    copy.cornerRadius = patch.cornerRadius.value_or(cornerRadius);
    copy.gutter = patch.gutter.value_or(gutter);
    copy.clipContent = patch.clipContent.value_or(clipContent);
    // An empty optional in the patch means unchanged, so removing the background needs its own
    // flag.
    if (patch.clearBackgroundColor)
        copy.backgroundColor.reset();
    else if (patch.backgroundColor)
        copy.backgroundColor = patch.backgroundColor;
    return copy;
}

size_t qHash(const ComicPanelStyle &style, size_t seed)
{
    // No background and an empty string both hash as an empty QString; has_value tells them apart,
    // as operator== does.
    return qHashMulti(seed, style.borderColor, style.borderWidth, style.cornerRadius, style.gutter, style.clipContent,
                      style.backgroundColor.value_or(QString()), style.backgroundColor.has_value(), style.extras);
}

} // namespace brevadine::comic_books
