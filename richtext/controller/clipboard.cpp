// richtext/controller/clipboard.cpp
#include "richtext/controller/clipboard.h"

#include "richtext/controller/system_clipboard.h"
#include "richtext/paste/paste_limits.h"

#include <QFile>
#include <QFileInfo>

namespace brevadine::richtext {

namespace {

std::shared_ptr<Clipboard> &instance()
{
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}

} // namespace

Clipboard &clipboardInstance()
{
    if (!instance())
        instance() = std::make_shared<SystemClipboard>();
    return *instance();
}

void setClipboardInstance(std::shared_ptr<Clipboard> clipboard)
{
    instance() = std::move(clipboard);
}

std::optional<QString> ClipboardService::getHtmlText() const
{
    return m_clipboard.html();
}

std::optional<QString> ClipboardService::copiedFile(QStringView suffix) const
{
    for (const QString &path : m_clipboard.filePaths()) {
        if (!path.endsWith(suffix))
            continue;
        if (QFileInfo(path).size() > kMaxPasteBytes)
            throw PasteTooLargeError();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

} // namespace brevadine::richtext
