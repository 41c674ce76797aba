// app/components/markdown/markdown_note_body.h: a short note kept as Markdown, shown either
// rendered, with check boxes that tick in place, or as a plain editing field under five format
// buttons. Its owner keeps the text and the mode: the body reports every change with the whole
// new text and never keeps it itself.
#pragma once

#include <QColor>
#include <QList>
#include <QTextDocument>
#include <QWidget>

#include <optional>

class QPlainTextEdit;
class QToolButton;

namespace brevadine::app {

struct MarkdownNoteLook
{
    QColor textColor = QColor(0x26, 0x2A, 0x3C);
    double fontSize = 14;
    std::optional<double> previewFontSize;   // none: the renderer's own paragraph size
    QString placeholder;
    std::optional<int> minLines;
};

// The indices of the lines (split at "\n") that are task lines, in order: the check boxes of a
// rendering pair with them one by one.
[[nodiscard]] QList<int> taskLineIndices(const QString &markdown);

// The Markdown inserted by a format button, on a text and its selection [start, end) (start
// below 0: no valid selection); returns the new text and caret.
struct MarkdownEdit
{
    QString text;
    int caret = 0;
    friend bool operator==(const MarkdownEdit &, const MarkdownEdit &) = default;
};
[[nodiscard]] MarkdownEdit wrapSelection(const QString &text, int start, int end, const QString &before, const QString &after);
[[nodiscard]] MarkdownEdit prefixLine(const QString &text, int selectionStart, const QString &prefix);

// The rendered note: the document that the Markdown renderer made, and a tap on a check box.
class MarkdownPreview : public QWidget
{
    Q_OBJECT
public:
    explicit MarkdownPreview(QWidget *parent = nullptr);
    void setMarkdown(const QString &markdown, const QColor &paragraph, std::optional<double> fontSize);
    [[nodiscard]] const QTextDocument &document() const { return m_document; }
    // Where check box k is drawn, in widget coordinates; an empty rectangle when there is none.
    [[nodiscard]] QRect checkBoxRect(int box) const;
    [[nodiscard]] int checkBoxCount() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void checkBoxTapped(int box);   // numbered 0, 1, 2, ... in text order, afresh per rendering
    void textTapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QList<QTextBlock> checkBoxBlocks() const;
    QTextDocument m_document;
};

class MarkdownNoteBody : public QWidget
{
    Q_OBJECT
public:
    // `editor` is the owner's editing field (its text the note); the body lays it out in editing mode.
    MarkdownNoteBody(QPlainTextEdit *editor, MarkdownNoteLook look, QWidget *parent = nullptr);

    void setMarkdown(const QString &markdown);   // the owner keeps it equal to the editor's text
    void setEditing(bool editing);
    [[nodiscard]] bool isEditing() const { return m_editing; }
    [[nodiscard]] const QString &markdown() const { return m_markdown; }
    [[nodiscard]] MarkdownPreview *preview() const { return m_preview; }
    [[nodiscard]] QPlainTextEdit *editor() const { return m_editor; }
    [[nodiscard]] QWidget *formatBar() const { return m_formatBar; }

Q_SIGNALS:
    void tapToEdit();
    void changed(const QString &markdown);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showMode();
    void applyEdit(const MarkdownEdit &edit);
    void fitEditor();
    QToolButton *formatButton(const QString &name, const QString &glyph, const QString &tip);

    MarkdownNoteLook m_look;
    QString m_markdown;
    bool m_editing = false;
    QPlainTextEdit *m_editor;
    QWidget *m_formatBar;
    MarkdownPreview *m_preview;
    QWidget *m_placeholder;
};

} // namespace brevadine::app
