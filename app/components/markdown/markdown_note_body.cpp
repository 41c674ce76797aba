// app/components/markdown/markdown_note_body.cpp
#include "app/components/markdown/markdown_note_body.h"

#include "app/components/manuscript/markdown_task_lines.h"
#include "richtext/toolbar/flow_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace brevadine::app {

// Turns a Markdown string into a clickable rendering or an editable field and sends each change
// out as a complete new string. A tap goes from the preview's hit test through a box number to a
// line of m_markdown; a format button's click goes from the editor's text and selection through
// wrapSelection or prefixLine to applyEdit. Both routes end in the changed signal, after which the
// owner hands the text back through setMarkdown. Box numbers hold just for the text last rendered,
// so m_markdown and the preview are replaced together.
QList<int> taskLineIndices(const QString &markdown)
{
    QList<int> indices;
    int index = 0;
    for (const QStringView line : QStringView(markdown).split(u'\n')) {
        if (isTaskLine(line))
            indices.push_back(index);
        ++index;
    }
    return indices;
}

// With no selection both markers go in side by side and the caret lands between them: "ab" at 1
// with "**" gives "a****b", caret 3. With a selection the caret lands after the closing marker:
// "say hi now" with 4 and 6 gives "say **hi** now", caret 4 + 2 + 2 + 2 = 10. The two ends may
// come in either order.
MarkdownEdit wrapSelection(const QString &text, int start, int end, const QString &before, const QString &after)
{
    if (start < 0 || end < 0 || start == end) {
        const int at = start < 0 ? int(text.size()) : std::min(start, int(text.size()));
        return {text.left(at) + before + after + text.mid(at), at + int(before.size())};
    }
    const int from = std::min(start, end);
    const int to = std::min(std::max(start, end), int(text.size()));
    const QString selected = text.mid(from, to - from);
    return {text.left(from) + before + selected + after + text.mid(to), from + int(before.size() + selected.size() + after.size())};
}

// The prefix goes to the start of the line that holds the selection's start, and the caret moves
// along with its text: in "one\ntwo" at 5 the break is found at 3, the line starts at 4, and "## "
// gives "one\n## two" with caret 8.
MarkdownEdit prefixLine(const QString &text, int selectionStart, const QString &prefix)
{
    // The search below begins one character before this position, so a caret at the end of a line,
    // just before its break, still belongs to that line: position 3 in "one\ntwo" gives line start
    // 0.
    const int at = selectionStart < 0 ? int(text.size()) : std::min(selectionStart, int(text.size()));
    // At the very start there is no line break before: lastIndexOf(…, -1) would search from the end.
    const int lineStart = at == 0 ? 0 : int(text.lastIndexOf(u'\n', at - 1)) + 1;
    return {text.left(lineStart) + prefix + text.mid(lineStart), at + int(prefix.size())};
}

// ---- preview

MarkdownPreview::MarkdownPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("markdownPreview"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With no margin, and with painting at the widget's origin, document coordinates are widget
    // coordinates; checkBoxRect relies on that.
    m_document.setDocumentMargin(0);
}

void MarkdownPreview::setMarkdown(const QString &markdown, const QColor &paragraph, std::optional<double> fontSize)
{
    QFont font = this->font();
    if (fontSize)
        font.setPointSizeF(*fontSize);
    m_document.setDefaultFont(font);
    m_document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // The text colour travels through the widget's palette, which paintEvent hands to the document
    // layout.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, paragraph);
    setPalette(colours);
    m_document.setTextWidth(width());
    updateGeometry();
    update();
}

// A block's place in this list is its box number, the same number that checkBoxTapped reports. The
// list is built anew on each call, so it follows the latest rendering.
QList<QTextBlock> MarkdownPreview::checkBoxBlocks() const
{
    QList<QTextBlock> boxes;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat::MarkerType marker = block.blockFormat().marker();
        if (marker == QTextBlockFormat::MarkerType::Checked || marker == QTextBlockFormat::MarkerType::Unchecked)
            boxes.push_back(block);
    }
    return boxes;
}

int MarkdownPreview::checkBoxCount() const
{
    return int(checkBoxBlocks().size());
}

QRect MarkdownPreview::checkBoxRect(int box) const
{
    const QList<QTextBlock> boxes = checkBoxBlocks();
    if (box < 0 || box >= boxes.size())
        return {};
    const QTextBlock &block = boxes[box];
    const QRectF bounds = m_document.documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return {};
    const QTextLine first = layout->lineAt(0);
    // The renderer draws the box in the list's margin, left of the item's first line.
    const double textStart = bounds.left() + first.x();
    const double size = first.height();
    return QRectF(std::max(0.0, textStart - 1.6 * size), bounds.top() + first.y(), 1.6 * size, size).toAlignedRect();
}

// Measured on a clone, because setting a trial width on m_document would rewrap the text that is
// being shown. The height is rounded up so that a fraction of a pixel does not cut the last line.
int MarkdownPreview::heightForWidth(int width) const
{
    const std::unique_ptr<QTextDocument> copy(m_document.clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

QSize MarkdownPreview::sizeHint() const
{
    return {int(std::ceil(m_document.idealWidth())), int(std::ceil(m_document.size().height()))};
}

void MarkdownPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Painting and checkBoxRect both read this wrapping, so it has to follow the widget's width.
    m_document.setTextWidth(width());
}

void MarkdownPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    m_document.documentLayout()->draw(&painter, context);
}

// The base handler is not called, so the release stays accepted here and does not travel on to the
// note body, whose own handler would start editing on a ticked box.
void MarkdownPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    for (int box = 0; box < checkBoxCount(); ++box) {
        if (checkBoxRect(box).contains(at)) {
            // A listener may render new text during this signal, which renumbers the boxes, so the
            // loop ends right after it.
            Q_EMIT checkBoxTapped(box);
            return;
        }
    }
    Q_EMIT textTapped();
}

// ---- body

MarkdownNoteBody::MarkdownNoteBody(QPlainTextEdit *editor, MarkdownNoteLook look, QWidget *parent)
    : QWidget(parent), m_look(std::move(look)), m_editor(editor), m_formatBar(new QWidget(this)),
      m_preview(new MarkdownPreview(this)), m_placeholder(new QLabel(m_look.placeholder, this))
{
    setObjectName(QStringLiteral("markdownNoteBody"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    m_formatBar->setObjectName(QStringLiteral("markdownFormatBar"));
    auto *buttons = new richtext::FlowLayout(m_formatBar, 2);
    buttons->setContentsMargins(0, 0, 0, 0);
    // Read at the moment of the click. Without a selection both values are the caret's position,
    // which wrapSelection treats as an insertion.
    const auto selection = [this] {
        const QTextCursor cursor = m_editor->textCursor();
        return std::pair(cursor.selectionStart(), cursor.selectionEnd());
    };
    const std::tuple<const char *, const char *, const char *, std::function<MarkdownEdit()>> rows[] = {
        {"bold", "B", "Bold", [this, selection] {
             const auto [from, to] = selection();
             return wrapSelection(m_editor->toPlainText(), from, to, QStringLiteral("**"), QStringLiteral("**"));
         }},
        {"italic", "I", "Italic", [this, selection] {
             const auto [from, to] = selection();
             return wrapSelection(m_editor->toPlainText(), from, to, QStringLiteral("_"), QStringLiteral("_"));
         }},
        {"heading", "H", "Heading", [this, selection] {
             return prefixLine(m_editor->toPlainText(), selection().first, QStringLiteral("## "));
         }},
        {"bulletList", "\u2022", "Bulleted list", [this, selection] {
             return prefixLine(m_editor->toPlainText(), selection().first, QStringLiteral("- "));
         }},
        {"checkList", "\u2611", "Check list", [this, selection] {
             return prefixLine(m_editor->toPlainText(), selection().first, QStringLiteral("- [ ] "));
         }}};
    for (const auto &[name, glyph, tip, edit] : rows) {
        QToolButton *button = formatButton(QString::fromLatin1(name), QString::fromUtf8(glyph), tr(tip));
        // The function is copied into the slot, since the rows array ends with the constructor.
        connect(button, &QToolButton::clicked, this, [this, edit] { applyEdit(edit()); });
        buttons->addWidget(button);
    }
    column->addWidget(m_formatBar);

    // The body becomes the editor's parent and so deletes it along with itself.
    m_editor->setParent(this);
    m_editor->setObjectName(QStringLiteral("markdownEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->document()->setDocumentMargin(0);
    m_editor->setTabChangesFocus(true);
    QFont font = m_editor->font();
    font.setPointSizeF(m_look.fontSize);
    m_editor->setFont(font);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: %1; }").arg(m_look.textColor.name(QColor::HexArgb)));
    // No scroll bar is needed, as fitEditor makes the field as tall as its wrapped text.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A narrower or wider field wraps its lines anew: its height follows, not only on typing.
    connect(m_editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { fitEditor(); });
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        fitEditor();
        if (m_editing)   // the owner's own setting of the text in preview is no change made here
            Q_EMIT changed(m_editor->toPlainText());
    });
    column->addWidget(m_editor);

    QColor paragraph = m_look.textColor;
    paragraph.setAlpha(200);
    m_preview->setMarkdown(QString(), paragraph, m_look.previewFontSize);
    connect(m_preview, &MarkdownPreview::textTapped, this, &MarkdownNoteBody::tapToEdit);
    connect(m_preview, &MarkdownPreview::checkBoxTapped, this, [this](int box) {
        const QList<int> lines = taskLineIndices(m_markdown);
        if (box < lines.size())
            Q_EMIT changed(toggleChecklistLine(m_markdown, lines[box]));
    });
    column->addWidget(m_preview);

    m_placeholder->setObjectName(QStringLiteral("markdownPlaceholder"));
    QColor hint = m_look.textColor;
    hint.setAlphaF(0.45);
    m_placeholder->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(hint.name(QColor::HexArgb)));
    m_placeholder->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_placeholder);
    column->addStretch(1);
    // The editor may arrive with text in it, for which the signals connected above have already
    // passed, so the height is set once by hand.
    fitEditor();
    showMode();
}

QToolButton *MarkdownNoteBody::formatButton(const QString &name, const QString &glyph, const QString &tip)
{
    auto *button = new QToolButton(m_formatBar);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::NoFocus);   // the caret, the focus and editing mode stay where they are
    button->setAutoRaise(true);
    QColor ink = m_look.textColor;
    ink.setAlpha(128);
    QColor hover = m_look.textColor;
    hover.setAlpha(50);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: 700; min-width: 22px; min-height: 22px; border: none; }"
                                         "QToolButton:hover { background: %2; border-radius: 4px; }")
                              .arg(ink.name(QColor::HexArgb), hover.name(QColor::HexArgb)));
    return button;
}

// Neither touches the editor nor emits changed, so an owner can call it from its changed handler
// without a loop. The mode is shown again because the note may have become blank or stopped being
// so.
void MarkdownNoteBody::setMarkdown(const QString &markdown)
{
    m_markdown = markdown;
    QColor paragraph = m_look.textColor;
    paragraph.setAlpha(200);
    m_preview->setMarkdown(markdown, paragraph, m_look.previewFontSize);
    showMode();
}

void MarkdownNoteBody::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    // The editor has to be visible before it is given the focus, and showMode reads m_editing, so
    // the order is flag, visibility, focus.
    showMode();
    if (m_editing)
        m_editor->setFocus(Qt::OtherFocusReason);
}

// Three states: format bar with editor, preview, or placeholder. Blankness is judged on the
// trimmed m_markdown, so a note of spaces and line breaks shows the placeholder.
void MarkdownNoteBody::showMode()
{
    const bool blank = m_markdown.trimmed().isEmpty();
    m_formatBar->setVisible(m_editing);
    m_editor->setVisible(m_editing);
    m_preview->setVisible(!m_editing && !blank);
    m_placeholder->setVisible(!m_editing && blank);
}

// Replaces the whole text through a cursor, which keeps the undo history and makes the button's
// change a single undo step; setPlainText would clear that history.
void MarkdownNoteBody::applyEdit(const MarkdownEdit &edit)
{
    QTextCursor cursor(m_editor->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(edit.text);
    cursor.endEditBlock();   // one change told: the field reports it once
    // By now the changed signal has been handled. The caret is kept within the text, and the local
    // cursor must be given to the editor, since moving it alone leaves the visible caret in place.
    cursor.setPosition(std::min(edit.caret, int(edit.text.size())));
    m_editor->setTextCursor(cursor);
}

// A QPlainTextEdit's document gives its height in wrapped lines, not pixels, hence the
// multiplication: 3 lines at a spacing of 17 give 3 * 17 + 4 = 55. Without minLines an empty note
// still gets one line.
void MarkdownNoteBody::fitEditor()
{
    const int lines = std::max(m_look.minLines.value_or(1), int(m_editor->document()->size().height()));
    m_editor->setFixedHeight(lines * QFontMetrics(m_editor->font()).lineSpacing() + 4);
}

void MarkdownNoteBody::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_editing && event->button() == Qt::LeftButton)
        Q_EMIT tapToEdit();   // the placeholder, or the space around the note
    // The base handler ignores the release, so it goes on to the parent widget, which may see it
    // after tapToEdit has already been handled.
    QWidget::mouseReleaseEvent(event);
}

} // namespace brevadine::app
