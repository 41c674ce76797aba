// richtext/controller/system_clipboard.cpp
#include "richtext/controller/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace brevadine::richtext {

namespace {

// The clipboard owns the returned object, so callers read from it at once and do not keep the
// pointer.
const QMimeData *contents()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData();
}

} // namespace

std::optional<QString> SystemClipboard::plainText() const
{
    const QMimeData *data = contents();
    // Missing text gives nullopt, but text that is present and empty gives an empty string, which
    // clipboardPaste does not treat as missing.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void SystemClipboard::setPlainText(const QString &text)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
}

std::optional<QString> SystemClipboard::html() const
{
    const QMimeData *data = contents();
    if (!data || !data->hasHtml())
        return std::nullopt;
    return data->html();
}

QStringList SystemClipboard::filePaths() const
{
    QStringList paths;
    // Web links are skipped, so a clipboard with one local file and one https URL yields one path.
    if (const QMimeData *data = contents(); data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
    return paths;
}

} // namespace brevadine::richtext
