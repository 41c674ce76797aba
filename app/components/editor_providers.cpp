// app/components/editor_providers.cpp
#include "app/components/editor_providers.h"

#include "richtext/controller/shared_clipboard.h"

namespace brevadine::app {

// Each provider builds its value in its callback: the clipboard as a shared_ptr, so holders use
// one object, the scene save as a default-constructed SaveSceneContent.
const Provider<std::shared_ptr<richtext::SharedClipboard>> editorClipboardProvider(
    QStringLiteral("editorClipboardProvider"), [](Ref &) { return std::make_shared<richtext::SharedClipboard>(); });

const Provider<SaveSceneContent> tabSceneSaveProvider(QStringLiteral("tabSceneSaveProvider"), [](Ref &) { return SaveSceneContent(); });

} // namespace brevadine::app
