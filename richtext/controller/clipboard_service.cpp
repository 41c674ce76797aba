// richtext/controller/clipboard_service.cpp
#include "richtext/controller/clipboard_service.h"

#include "richtext/controller/clipboard.h"
#include "richtext/paste/paste_limits.h"

#include <QFile>
#include <QFileInfo>

namespace brevadine::richtext {

bool ClipboardService::hasClipboardContent() const
{
    return RichNativeProvider::instance().plainText().has_value();
}

std::optional<QString> DefaultClipboardService::getHtmlText() const
{
    return RichNativeProvider::instance().html();
}

std::optional<QString> DefaultClipboardService::copiedFile(QStringView suffix)
{
    for (const QString &path : RichNativeProvider::instance().filePaths()) {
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

ClipboardService &ClipboardServiceProvider::instance()
{
    static DefaultClipboardService service;
    return service;
}

} // namespace brevadine::richtext
