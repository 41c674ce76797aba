// app/components/markdown/markdown_text_field.h: a labelled form field holding a Markdown note:
// rendered until it is clicked, edited until it loses the focus, every change reported. It takes
// its first text once; a later text for another entry is another field.
#pragma once

#include "app/components/markdown/markdown_note_body.h"

#include <QFrame>

class QLabel;
class QPlainTextEdit;

namespace brevadine::app {

class MarkdownTextField : public QWidget
{
    Q_OBJECT
public:
    MarkdownTextField(const QString &label, const std::optional<QString> &initialValue, MarkdownNoteLook look,
                      QWidget *parent = nullptr);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] const QString &markdown() const { return m_markdown; }
    [[nodiscard]] MarkdownNoteBody *body() const { return m_body; }
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }

Q_SIGNALS:
    void changed(const QString &markdown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditing(bool editing);
    void handleChanged(const QString &markdown);

    QString m_markdown;
    bool m_editing = false;
    QLabel *m_label;
    QFrame *m_box;
    QPlainTextEdit *m_editor;   // the body's editing field, owned by this field's box
    MarkdownNoteBody *m_body;
};

} // namespace brevadine::app
