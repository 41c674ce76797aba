// richtext/controller/clipboard.cpp
#include "richtext/controller/clipboard.h"

#include "richtext/controller/system_clipboard.h"

namespace brevadine::richtext {

// Hands out the clipboard given at construction, or makes the system's on the first call and keeps
// it.
Clipboard &RichNativeProvider::instance() const
{
    if (!m_clipboard)
        m_clipboard = std::make_shared<SystemClipboard>();
    return *m_clipboard;
}

} // namespace brevadine::richtext
