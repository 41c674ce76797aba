// richtext/controller/clipboard.h: the system clipboard as the controller sees it (the native
// clipboard bridge). The application uses the system's (system_clipboard.h); tests put a fake in
// its place, so they need no display.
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

// The process's bridge, made on first use (the system's); a test replaces it with its fake.
struct RichNativeProvider
{
    [[nodiscard]] static Clipboard &instance();
    static void setInstance(std::shared_ptr<Clipboard> clipboard);   // none: the system's again
};

} // namespace brevadine::richtext
