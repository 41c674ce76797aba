// richtext/controller/clipboard.h: the system clipboard as the controller sees it. The application
// uses the system's (system_clipboard.h); tests put a fake in its place, so they need no display.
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

// The process's clipboard, made on first use (the system's); a test replaces it with its fake.
[[nodiscard]] Clipboard &clipboardInstance();
void setClipboardInstance(std::shared_ptr<Clipboard> clipboard);

// What paste reads from the clipboard, in its order of preference.
class ClipboardService
{
public:
    explicit ClipboardService(Clipboard &clipboard) : m_clipboard(clipboard) {}

    [[nodiscard]] std::optional<QString> getHtmlText() const;
    // The first copied file ending ".html" (".md"), read whole; none without one or when it cannot
    // be read. PasteTooLargeError for a file past the paste limit, which is never read.
    [[nodiscard]] std::optional<QString> getHtmlFile() const { return copiedFile(u".html"); }
    [[nodiscard]] std::optional<QString> getMarkdownFile() const { return copiedFile(u".md"); }
    [[nodiscard]] bool hasClipboardContent() const { return m_clipboard.plainText().has_value(); }

private:
    [[nodiscard]] std::optional<QString> copiedFile(QStringView suffix) const;

    Clipboard &m_clipboard;
};

} // namespace brevadine::richtext
