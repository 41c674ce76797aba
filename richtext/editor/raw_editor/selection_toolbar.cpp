// richtext/editor/raw_editor/selection_toolbar.cpp
#include "richtext/editor/raw_editor/selection_toolbar.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace brevadine::richtext {

// Builds one flat text button for each item the editor offers and sends a click back to the editor
// as that item's kind. The items are read once, during construction, so a changed offer needs a
// new toolbar.
EditorSelectionToolbar::EditorSelectionToolbar(RichRawEditor &editor, QWidget *parent) : QFrame(parent), m_editor(&editor)
{
    setObjectName(QStringLiteral("editorSelectionToolbar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    for (const ContextMenuButtonItem &item : editor.contextMenuButtonItems()) {
        auto *button = new QToolButton(this);
        button->setText(item.label);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // The kind is copied because item refers to a list that is gone after the loop. The
        // toolbar does not own the editor, so the pointer is tested at click time.
        connect(button, &QToolButton::clicked, this, [this, kind = item.kind] {
            if (m_editor)
                m_editor->runContextMenuItem(kind);
        });
        layout->addWidget(button);
    }
}

} // namespace brevadine::richtext
