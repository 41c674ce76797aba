// richtext/controller/shared_clipboard.h: what the editors of one application share about the
// clipboard: the native bridge, the clipboard service on it, and the last copy or cut made in
// any of them. The application makes one and hands it to each controller; a test makes its own,
// with a fake bridge, so tests can run side by side.
#pragma once

#include "richtext/controller/clipboard.h"
#include "richtext/controller/clipboard_service.h"
#include "richtext/controller/paste_cache.h"

#include <memory>

namespace brevadine::richtext {

struct SharedClipboard
{
    // No bridge: the system's.
    explicit SharedClipboard(std::shared_ptr<Clipboard> bridge = nullptr) : native(std::move(bridge)) {}
    SharedClipboard(const SharedClipboard &) = delete;   // the service holds on to the bridge
    SharedClipboard &operator=(const SharedClipboard &) = delete;

    RichNativeProvider native;
    ClipboardServiceProvider services{native};
    PasteCache pasteCache;   // every copy or cut replaces it
};

} // namespace brevadine::richtext
