// richtext/controller/clipboard_service.cpp
#include "richtext/controller/clipboard_service.h"

#include "richtext/controller/clipboard.h"
#include "richtext/paste/paste_limits.h"

#include <QFile>
#include <QFileInfo>

namespace brevadine::richtext {

// Answers paste's reads through the native bridge, picking copied files by suffix and making the
// default service on first use.
bool ClipboardService::hasClipboardContent() const
{
    return native().plainText().has_value();
}

std::optional<QString> DefaultClipboardService::getHtmlText() const
{
    return native().html();
}

std::optional<QString> DefaultClipboardService::copiedFile(QStringView suffix) const
{
    for (const QString &path : native().filePaths()) {
        // The match is case-sensitive: "page.HTML" is passed over for ".html".
        if (!path.endsWith(suffix))
            continue;
        // A missing file has size 0, so it passes here and ends as none when it fails to open.
        if (QFileInfo(path).size() > kMaxPasteBytes)
            throw PasteTooLargeError();
        QFile file(path);
        // Later paths with the same suffix are not tried.
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

const ClipboardService &ClipboardServiceProvider::instance() const
{
    if (!m_service)
        m_service = std::make_unique<DefaultClipboardService>(m_native);
    return *m_service;
}

} // namespace brevadine::richtext
