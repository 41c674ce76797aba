// app/writing_panels/blog_export_panel.h: the writing toolbar's "Copy for Blog": the focused
// scene converted to Markdown and to HTML when the panel is built, either copied to the clipboard
// as plain text, and the Markdown previewed. It changes nothing in the scene and keeps no state.
#pragma once

#include "app/components/manuscript/document_editor_ref.h"
#include "app/providers/providers.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool_panel.h"

class QPlainTextEdit;
class QPushButton;

namespace brevadine::app {

class BlogExportPanel : public WritingToolPanel
{
    Q_OBJECT
public:
    BlogExportPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent = nullptr);
    // Nothing: the panel converts once per build, and a new scene builds a new one.
    void setInputs(const ToolPanelInputs &) override {}

    [[nodiscard]] const QString &markdown() const { return m_markdown; }
    [[nodiscard]] const QString &html() const { return m_html; }
    [[nodiscard]] QPushButton *markdownButton() const { return m_copyMarkdown; }
    [[nodiscard]] QPushButton *htmlButton() const { return m_copyHtml; }
    [[nodiscard]] QPlainTextEdit *preview() const { return m_preview; }

    // Puts the text on the clipboard, or says there is nothing to copy.
    void copy(const QString &kind, const QString &text);

private:
    ProviderContainer &m_container;
    QString m_markdown;
    QString m_html;
    QPushButton *m_copyMarkdown;
    QPushButton *m_copyHtml;
    QPlainTextEdit *m_preview;
};

} // namespace brevadine::app
