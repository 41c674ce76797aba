// app/components/markdown/markdown_text_field.cpp
#include "app/components/markdown/markdown_text_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brevadine::app {

// Joins a plain text editor and a MarkdownNoteBody into one field and decides when it switches
// between reading and editing. A click, on the body or on the box around it, leads to setEditing,
// and so does the editor's loss of focus, seen through the event filter. Changes from typing and
// from ticked boxes meet in handleChanged, which brings the editor, m_markdown and the body to the
// same text before telling the outside.
MarkdownTextField::MarkdownTextField(const QString &label, const std::optional<QString> &initialValue, MarkdownNoteLook look,
                                     QWidget *parent)
    : QWidget(parent), m_markdown(initialValue.value_or(QString())), m_label(new QLabel(label, this)),
      m_box(new QFrame(this)), m_editor(new QPlainTextEdit(m_markdown))
{
    setObjectName(QStringLiteral("markdownTextField"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label->setObjectName(QStringLiteral("markdownFieldLabel"));   // always floated above the box
    column->addWidget(m_label);

    m_box->setObjectName(QStringLiteral("markdownFieldBox"));
    m_box->setCursor(Qt::PointingHandCursor);
    // At least minLines of 1.6 times the font size (115.2 for six lines of 12).
    m_box->setMinimumHeight(int(std::ceil(look.minLines.value_or(1) * 1.6 * look.fontSize)) + 16);
    auto *inside = new QVBoxLayout(m_box);
    // The margins of 8 above and below are the 16 added to the minimum height: six lines of 12
    // give 116 + 16 = 132.
    inside->setContentsMargins(12, 8, 12, 8);
    // Replaces the caller's preview size, so rendered and edited text match; it must happen before
    // look is moved from.
    look.previewFontSize = look.fontSize;
    // The editor was created without a parent; the body adopts it here.
    m_body = new MarkdownNoteBody(m_editor, std::move(look), m_box);
    m_body->setMarkdown(m_markdown);
    inside->addWidget(m_body, 0, Qt::AlignTop);
    column->addWidget(m_box);
    m_box->installEventFilter(this);
    m_editor->installEventFilter(this);
    connect(m_body, &MarkdownNoteBody::tapToEdit, this, [this] { setEditing(true); });
    connect(m_body, &MarkdownNoteBody::changed, this, &MarkdownTextField::handleChanged);
    // The mode is already off at this point; the call is needed to draw the box's resting border.
    setEditing(false);
}

bool MarkdownTextField::eventFilter(QObject *watched, QEvent *event)
{
    // Catches clicks on the padding and on the space below the top-aligned body. A release that
    // the body has already turned into editing finds m_editing set and passes through.
    if (watched == m_box && event->type() == QEvent::MouseButtonRelease && !m_editing
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        setEditing(true);
        return true;
    }
    if (watched == m_editor && event->type() == QEvent::FocusOut && m_editing) {
        // A menu or another window taking over leaves the focus where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            setEditing(false);
    }
    return QWidget::eventFilter(watched, event);
}

void MarkdownTextField::setEditing(bool editing)
{
    // Set before the body hides the editor, because hiding a focused editor sends a FocusOut to
    // eventFilter, which must then find editing already over.
    m_editing = editing;
    m_body->setEditing(editing);
    // Drawn as focused while editing.
    m_box->setStyleSheet(QStringLiteral("QFrame#markdownFieldBox { border: %1px solid %2; border-radius: 8px; }")
                             .arg(editing ? 2 : 1)
                             .arg(editing ? QStringLiteral("#3B82F6") : QStringLiteral("rgba(128, 128, 128, 110)")));
}

// Typed text already equals the editor's, so it is not written back, which would lose the caret
// and the undo history. Text set after a tick raises no second report, as the body is not in
// editing mode then.
void MarkdownTextField::handleChanged(const QString &markdown)
{
    if (m_editor->toPlainText() != markdown) {
        // A check box ticked in the preview: the editing field takes the new text, caret at its end.
        m_editor->setPlainText(markdown);
        m_editor->moveCursor(QTextCursor::End);
    }
    // Both copies are updated before the signal, so a listener that reads markdown() gets the new
    // text.
    m_markdown = markdown;
    m_body->setMarkdown(markdown);
    Q_EMIT changed(markdown);
}

} // namespace brevadine::app
