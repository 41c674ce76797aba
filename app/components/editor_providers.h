// app/components/editor_providers.h: what every manuscript editor of the workspace is made with,
// whoever builds it: the tab factory, the shared book view, the panels that copy text.
#pragma once

#include "app/components/manuscript/document_editor_state.h"
#include "app/providers/providers.h"

#include <memory>

namespace brevadine::richtext { struct SharedClipboard; }

namespace brevadine::app {

// The clipboard the manuscript editors of the application share.
extern const Provider<std::shared_ptr<richtext::SharedClipboard>> editorClipboardProvider;
// How the tabs' manuscript editors save a scene; empty: the project actions (tests hold saves here).
extern const Provider<SaveSceneContent> tabSceneSaveProvider;

} // namespace brevadine::app
