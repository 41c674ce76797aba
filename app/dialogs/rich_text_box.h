// app/dialogs/rich_text_box.h: the rich-text field of the dialogs that edit a description or a
// page: a bordered box holding the formatting toolbar, a divider and the editor over one
// controller, which the box owns. The document is read with the tolerant reader, so a plain or
// unreadable stored text opens as its words and is never replaced by an empty document.
#pragma once

#include "richtext/controller/rich_controller.h"
#include "richtext/editor/config/editor_config.h"
#include "richtext/toolbar/config/toolbar_options.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace brevadine::richtext {
class RichEditor;
class RichSimpleToolbar;
}

namespace brevadine::app {

struct RichTextBoxLook
{
    int height = 200;
    QString boxStyle;          // the box's border and fill
    QColor divider;
    QString editorFill;        // the fill behind the editor, with its inner spacing
    int editorSpacing = 8;
};

class RichTextBox : public QWidget
{
    Q_OBJECT
public:
    // `stored` is the stored rich text (a Delta's JSON), plain text or empty.
    RichTextBox(const QString &stored, richtext::RichSimpleToolbarConfig toolbar, richtext::RichEditorConfig editor,
                const RichTextBoxLook &look, QWidget *parent = nullptr);
    ~RichTextBox() override;

    [[nodiscard]] richtext::RichController &controller() { return *m_controller; }
    [[nodiscard]] richtext::RichEditor *editor() const { return m_editor; }
    [[nodiscard]] richtext::RichSimpleToolbar *toolbar() const { return m_toolbar; }
    // The document as it is stored: the JSON text of its Delta; an empty editor gives one line break,
    // except over a stored text that read as nothing, which is handed back as it was.
    [[nodiscard]] QString storedText() const;

private:
    QString m_unreadable;   // the stored text when it was not blank but no words came out of it
    std::unique_ptr<richtext::RichController> m_controller;   // outlives the toolbar and the editor
    richtext::RichSimpleToolbar *m_toolbar;
    richtext::RichEditor *m_editor;
};

// The paragraph style of the dialogs' editors: Merriweather 16 in the colour, no extra spacing.
[[nodiscard]] richtext::RichEditorConfig dialogEditorConfig(const QColor &text, std::optional<QString> placeholder = std::nullopt);

} // namespace brevadine::app
