// tests/richtext/controller_test_support.h: controllers over small documents, and a clipboard that
// lives in memory, so controller tests need no display.
#pragma once

#include "richtext_test_support.h"

#include "richtext/controller/rich_controller.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/errors.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

namespace brevadine::richtext {
// A failing selection check shows offsets, not bytes.
inline void PrintTo(const TextSelection &selection, std::ostream *out)
{
    *out << "TextSelection(" << selection.base() << ", " << selection.extent() << ")";
}
} // namespace brevadine::richtext

namespace richtext_test {

class FakeClipboard final : public Clipboard
{
public:
    std::optional<QString> text;
    std::optional<QString> htmlText;
    QStringList files;
    int writes = 0;

    [[nodiscard]] std::optional<QString> plainText() const override { return text; }
    void setPlainText(const QString &value) override
    {
        text = value;
        ++writes;
    }
    [[nodiscard]] std::optional<QString> html() const override { return htmlText; }
    [[nodiscard]] QStringList filePaths() const override { return files; }
};

// A fresh fake clipboard and an empty paste cache for each test; the controllers of a test share them.
class ControllerTest : public ::testing::Test
{
protected:
    FakeClipboard &clipboard() { return *m_clipboard; }
    PasteCache &pasteCache() { return m_shared->pasteCache; }

    std::unique_ptr<RichController> controller(const char *storedJson, bool readOnly = false)
    {
        return std::make_unique<RichController>(std::make_shared<Document>(document(storedJson)), m_shared, readOnly);
    }

    static bool paste(RichController &controller) { return QCoro::waitFor(controller.clipboardPaste()); }
    // The message a paste is refused with; empty when it is not. Caught inside a task of its own:
    // waitFor does not return when the task it waits on throws before its first suspension.
    static QString pasteRefusal(RichController &controller)
    {
        return QCoro::waitFor([](RichController &c) -> QCoro::Task<QString> {
            try {
                QCoro::Task<bool> task = c.clipboardPaste();
                co_await task;
            } catch (const RichTextError &error) {
                co_return error.message();
            }
            co_return QString();
        }(controller));
    }

private:
    std::shared_ptr<FakeClipboard> m_clipboard = std::make_shared<FakeClipboard>();
    std::shared_ptr<SharedClipboard> m_shared = std::make_shared<SharedClipboard>(m_clipboard);
};

} // namespace richtext_test
