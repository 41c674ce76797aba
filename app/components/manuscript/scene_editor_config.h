// app/components/manuscript/scene_editor_config.h: how every scene of the manuscript is edited:
// its text style, the Tab key, and the look and click of the program's own attributes (footnotes,
// world-node mentions, tracked changes).
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/config/editor_config.h"

#include <QColor>

#include <functional>

namespace brevadine::app {

struct SceneEditorLook
{
    QColor textColor;      // the palette's storm
    bool readOnly = false;
    bool mobile = false;   // a screen less than 600 pixels wide
    bool worldNodeLinks = false;   // mentions drawn as links; a click opens them either way
};

// The scene editor's configuration; showFootnote runs when a footnoted passage is clicked,
// openWorldNode with the mark's value when a mention is.
[[nodiscard]] richtext::RichEditorConfig sceneEditorConfig(richtext::RichController &controller, const SceneEditorLook &look,
                                                           std::function<void(const QString &note)> showFootnote,
                                                           std::function<void(const QString &value)> openWorldNode = {});

// The on-screen style of one of the program's attributes; empty for every other attribute.
[[nodiscard]] richtext::TextStyle manuscriptAttributeStyle(const richtext::Attribute &attribute, bool worldNodeLinks = false);

} // namespace brevadine::app
