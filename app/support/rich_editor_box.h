// app/support/rich_editor_box.h: the bordered description box of the support and feedback
// dialogs. Editable: the formatting toolbar, a thin rule and the spell-checked editor with its
// placeholder; read-only: the plain editor view alone. The controller is the dialog's, which
// deletes the box before it.
#pragma once

#include "app/providers/provider_container.h"
#include "richtext/controller/rich_controller.h"
#include "richtext/editor/config/editor_config.h"

#include <QFrame>

#include <optional>

namespace brevadine::richtext {
class RichEditor;
class RichSimpleToolbar;
}

namespace brevadine::app {

class RichEditorBox : public QFrame
{
    Q_OBJECT
public:
    RichEditorBox(ProviderContainer &container, richtext::RichController &controller, bool readOnly,
                  std::optional<QString> placeholder = std::nullopt, QWidget *parent = nullptr);
    ~RichEditorBox() override;

    [[nodiscard]] richtext::RichEditor *editor() const { return m_editor; }
    [[nodiscard]] richtext::RichSimpleToolbar *toolbar() const { return m_toolbar; }   // none when read-only
    [[nodiscard]] bool isReadOnly() const { return m_toolbar == nullptr; }
    void setPlaceholder(const QString &placeholder);

    // 13 px body text at a line height of 1.5 in the ink at 85 %, no space between paragraphs.
    [[nodiscard]] static richtext::RichEditorConfig editorConfig(const QColor &ink, std::optional<QString> placeholder);

private:
    QColor m_ink;
    richtext::RichSimpleToolbar *m_toolbar = nullptr;
    richtext::RichEditor *m_editor = nullptr;
};

} // namespace brevadine::app
