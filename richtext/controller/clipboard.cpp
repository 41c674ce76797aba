// richtext/controller/clipboard.cpp
#include "richtext/controller/clipboard.h"

#include "richtext/controller/system_clipboard.h"

namespace brevadine::richtext {

namespace {

std::shared_ptr<Clipboard> &bridge()
{
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}

} // namespace

Clipboard &RichNativeProvider::instance()
{
    if (!bridge())
        bridge() = std::make_shared<SystemClipboard>();
    return *bridge();
}

void RichNativeProvider::setInstance(std::shared_ptr<Clipboard> clipboard)
{
    bridge() = std::move(clipboard);
}

} // namespace brevadine::richtext
