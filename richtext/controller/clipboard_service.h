// richtext/controller/clipboard_service.h: what paste reads from the clipboard besides plain text,
// in its order of preference: HTML, a copied HTML file, a copied Markdown file.
#pragma once

#include "richtext/controller/clipboard.h"

#include <QString>

#include <memory>
#include <optional>

namespace brevadine::richtext {

class ClipboardService
{
public:
    explicit ClipboardService(const RichNativeProvider &native) : m_native(native) {}
    virtual ~ClipboardService() = default;

    [[nodiscard]] virtual std::optional<QString> getHtmlText() const = 0;
    [[nodiscard]] virtual std::optional<QString> getHtmlFile() const = 0;
    [[nodiscard]] virtual std::optional<QString> getMarkdownFile() const = 0;
    // Whether the system clipboard holds plain text; the same for every service.
    [[nodiscard]] bool hasClipboardContent() const;

protected:
    [[nodiscard]] Clipboard &native() const { return m_native.instance(); }

private:
    const RichNativeProvider &m_native;
};

// Reads through the native clipboard bridge (RichNativeProvider).
class DefaultClipboardService final : public ClipboardService
{
public:
    using ClipboardService::ClipboardService;
    [[nodiscard]] std::optional<QString> getHtmlText() const override;
    // The first copied file ending ".html" (".md"), read whole; none without one or when it cannot
    // be read. PasteTooLargeError for a file past the paste limit, which is never read.
    [[nodiscard]] std::optional<QString> getHtmlFile() const override { return copiedFile(u".html"); }
    [[nodiscard]] std::optional<QString> getMarkdownFile() const override { return copiedFile(u".md"); }

private:
    [[nodiscard]] std::optional<QString> copiedFile(QStringView suffix) const;
};

// The holder of the service: a DefaultClipboardService on the bridge, made on first use.
class ClipboardServiceProvider
{
public:
    explicit ClipboardServiceProvider(const RichNativeProvider &native) : m_native(native) {}
    [[nodiscard]] const ClipboardService &instance() const;

private:
    const RichNativeProvider &m_native;
    mutable std::unique_ptr<ClipboardService> m_service;
};

} // namespace brevadine::richtext
