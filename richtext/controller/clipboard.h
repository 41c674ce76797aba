// richtext/controller/clipboard.h: the system clipboard as the controller sees it (the native
// clipboard bridge). The application uses the system's (system_clipboard.h); tests give a fake
// instead, so they need no display.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brevadine::richtext {

class Clipboard
{
public:
    virtual ~Clipboard() = default;

    [[nodiscard]] virtual std::optional<QString> plainText() const = 0;   // none without text
    virtual void setPlainText(const QString &text) = 0;
    // None when the clipboard holds no HTML or the platform cannot read it.
    [[nodiscard]] virtual std::optional<QString> html() const = 0;
    // Paths of copied files; empty when there are none or the platform cannot read them.
    [[nodiscard]] virtual QStringList filePaths() const = 0;
};

// The holder of the bridge: the one it was given, or the system's, made on first use.
class RichNativeProvider
{
public:
    explicit RichNativeProvider(std::shared_ptr<Clipboard> clipboard = nullptr) : m_clipboard(std::move(clipboard)) {}
    [[nodiscard]] Clipboard &instance() const;

private:
    mutable std::shared_ptr<Clipboard> m_clipboard;
};

} // namespace brevadine::richtext
