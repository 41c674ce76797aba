// richtext/controller/clipboard_service.h: what paste reads from the clipboard besides plain text,
// in its order of preference: HTML, a copied HTML file, a copied Markdown file.
#pragma once

#include <QString>

#include <optional>

namespace brevadine::richtext {

class ClipboardService
{
public:
    virtual ~ClipboardService() = default;

    [[nodiscard]] virtual std::optional<QString> getHtmlText() const = 0;
    [[nodiscard]] virtual std::optional<QString> getHtmlFile() const = 0;
    [[nodiscard]] virtual std::optional<QString> getMarkdownFile() const = 0;
    // Whether the system clipboard holds plain text; the same for every service.
    [[nodiscard]] bool hasClipboardContent() const;
};

// Reads through the native clipboard bridge (RichNativeProvider).
class DefaultClipboardService final : public ClipboardService
{
public:
    [[nodiscard]] std::optional<QString> getHtmlText() const override;
    // The first copied file ending ".html" (".md"), read whole; none without one or when it cannot
    // be read. PasteTooLargeError for a file past the paste limit, which is never read.
    [[nodiscard]] std::optional<QString> getHtmlFile() const override { return copiedFile(u".html"); }
    [[nodiscard]] std::optional<QString> getMarkdownFile() const override { return copiedFile(u".md"); }

private:
    [[nodiscard]] static std::optional<QString> copiedFile(QStringView suffix);
};

// The process's service, made on first use.
struct ClipboardServiceProvider
{
    [[nodiscard]] static ClipboardService &instance();
};

} // namespace brevadine::richtext
