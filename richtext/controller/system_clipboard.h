// richtext/controller/system_clipboard.h: the operating system's clipboard through Qt. Without a
// graphical application (a command-line tool, a test) it reads as empty and ignores writes.
#pragma once

#include "richtext/controller/clipboard.h"

namespace brevadine::richtext {

class SystemClipboard final : public Clipboard
{
public:
    [[nodiscard]] std::optional<QString> plainText() const override;
    void setPlainText(const QString &text) override;
    [[nodiscard]] std::optional<QString> html() const override;
    [[nodiscard]] QStringList filePaths() const override;
};

} // namespace brevadine::richtext
