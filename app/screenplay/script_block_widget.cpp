// app/screenplay/script_block_widget.cpp
#include "app/screenplay/script_block_widget.h"

#include "app/components/flow_layout.h"
#include "common/icons/icon.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using screenplay::ScriptBlock;
using screenplay::ScriptElementType;
using screenplay::ScriptProfileRules;

namespace {

// Indents come in inches and are used at 72 units to the inch, so an indent of 2 inches is at most
// 144.
constexpr int kPointsPerInch = 72;
// The printed page's text column, against which the indents are set.
constexpr int kPrintedColumn = 6 * kPointsPerInch;
// A narrow sheet leaves a block at least this many letters of text beside its indent.
constexpr int kRoomLetters = 16;
// Used both to lay the label row out and to work out in textRoom how wide it will be, so the two
// agree.
constexpr int kLabelSpacing = 4;

// The label is drawn in this font and textRoom measures with it. A different font in one of them
// would make the reserved width wrong.
QFont scriptLabelFont(QFont font)
{
    font.setPointSize(10);
    font.setBold(true);
    return font;
}
const QColor kPrimary(0x8A, 0xA4, 0xFF);
// A name chip: the primary colour lightly filled, as the focused block's field is.
QString chipStyle(const QColor &ink)
{
    return QStringLiteral("QPushButton { color: %1; background: rgba(138, 164, 255, 40); border: 1px solid rgba(138, 164, 255, 110);"
                          " border-radius: 11px; padding: 3px 12px; } QPushButton:hover { background: rgba(138, 164, 255, 80); }")
        .arg(ink.name());
}

// Left is also the answer for a value that no case returns.
Qt::Alignment alignmentOf(screenplay::ScriptTextAlign align)
{
    switch (align) {
    case screenplay::ScriptTextAlign::center:
        return Qt::AlignHCenter;
    case screenplay::ScriptTextAlign::right:
        return Qt::AlignRight;
    case screenplay::ScriptTextAlign::left:
        break;
    }
    return Qt::AlignLeft;
}

// The field's colours: the script's ink, on the primary colour at 16 % when it has the focus.
// The focused block's fill: the primary colour at 16 %.
const QColor kFocusedFill(0x8A, 0xA4, 0xFF, 41);

QPalette inkPalette(QPalette palette, const QColor &ink)
{
    palette.setColor(QPalette::Text, ink);
    return palette;
}

} // namespace

// The field never scrolls: both scroll bars are off, and its height is fixed to that of its text,
// so the column around it has to make the room.
ScriptTextField::ScriptTextField(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches the field as a key instead of moving the keyboard to the next widget.
    setTabChangesFocus(false);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(12);
    setFont(font);
    document()->setDocumentMargin(4);
    applyLineHeight();
    // The field's height is fixed to its text's: a line that wraps as it is typed makes it taller.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { setFixedHeight(sizeHint().height()); });
}

// Works through a cursor of its own, so the caret and selection in the field stay as they are. The
// format is merged, which changes the line height and leaves the paragraphs' other properties
// alone.
void ScriptTextField::applyLineHeight()
{
    QTextBlockFormat format;
    format.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}

QSize ScriptTextField::sizeHint() const
{
    // An empty or very short text still gets one line plus 8, which is the document margin of 4
    // above and below. With a line spacing of 18 the field is never lower than 26.
    const int height = int(document()->size().height()) + frameWidth() * 2;
    return {QTextEdit::sizeHint().width(), std::max(height, fontMetrics().lineSpacing() + 8)};
}

QSize ScriptTextField::minimumSizeHint() const
{
    // Four letters are enough as a minimum width, so a long line wraps on a narrow sheet instead
    // of forcing the sheet wider. The height can't shrink, as nothing scrolls.
    const int letters = fontMetrics().horizontalAdvance(QStringLiteral("MMMM"));
    return {letters + int(2 * document()->documentMargin()) + frameWidth() * 2, sizeHint().height()};
}

void ScriptTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The text must be wrapped to the new width before the height is read, or the field would keep
    // the height of the old wrapping. Fixing the height may resize the field once more, but at the
    // same width, so it settles.
    document()->setTextWidth(viewport()->width());
    setFixedHeight(sizeHint().height());
}

ScriptBlockWidget::ScriptBlockWidget(ScriptBlockCallbacks callbacks, QWidget *parent) : QWidget(parent), m_callbacks(std::move(callbacks))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 2, 0, 2);
    m_column->setSpacing(2);

    m_field = new ScriptTextField(this);
    m_field->setObjectName(QStringLiteral("scriptBlockField"));
    m_column->addWidget(m_field);
    // The block paints the field's fill itself: a palette's would give way to a style sheet of the
    // window around the editor.
    m_field->viewport()->setAutoFillBackground(false);
    m_field->setPalette(inkPalette(m_field->palette(), m_ink));
    // Text put in by setFieldText is not an edit and is not reported. For a typed one the
    // suggestions come first and read the field, as m_block still holds the text from the last
    // setBlock.
    connect(m_field, &QTextEdit::textChanged, this, [this] {
        if (m_settingText)
            return;
        showSuggestions();
        if (m_callbacks.onChanged)
            m_callbacks.onChanged(m_block.id, m_field->toPlainText());
    });

}

void ScriptBlockWidget::setInk(const QColor &ink)
{
    if (ink == m_ink)
        return;
    m_ink = ink;
    m_field->setPalette(inkPalette(m_field->palette(), m_ink));
}

// Asks whether the row itself is hidden, not whether it is on the screen, so the answer also holds
// while the window is not shown.
bool ScriptBlockWidget::labelShown() const
{
    return m_labelRow && !m_labelRow->isHidden();
}

// The label row and its menu exist only once a block has been focused with labels on: a long
// script's other blocks never pay for them.
void ScriptBlockWidget::ensureLabelRow()
{
    if (m_labelRow)
        return;
    m_labelRow = new QWidget(this);
    auto *labelLine = new QHBoxLayout(m_labelRow);
    labelLine->setContentsMargins(0, 0, 0, 0);
    labelLine->setSpacing(kLabelSpacing);
    m_label = new QLabel(m_labelRow);
    m_label->setObjectName(QStringLiteral("scriptElementLabel"));
    m_label->setFont(scriptLabelFont(m_label->font()));
    QPalette ink = m_label->palette();
    ink.setColor(QPalette::WindowText, kPrimary);
    m_label->setPalette(ink);
    m_typeMenu = new QToolButton(m_labelRow);
    m_typeMenu->setObjectName(QStringLiteral("scriptElementTypeMenu"));
    m_typeMenu->setToolTip(tr("Change element type"));
    m_typeMenu->setAutoRaise(true);
    m_typeMenu->setIcon(common::Icon("arrow_drop_down", kPrimary, 16));
    m_typeMenu->setPopupMode(QToolButton::InstantPopup);
    // Its icon is the drop-down arrow already: the style's second arrow would only widen it.
    m_typeMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto *menu = new QMenu(m_typeMenu);
    // The number is cast straight to the type, so the types must run from 0 without gaps. Each
    // action reads the block's id when it is chosen, so the menu stays right if the widget is
    // given another block.
    for (int n = 0; n < screenplay::kScriptElementTypeCount; ++n) {
        const auto type = ScriptElementType(n);
        menu->addAction(screenplay::elementTypeLabel(type), this, [this, type] {
            if (m_callbacks.onTypeChanged)
                m_callbacks.onTypeChanged(m_block.id, type);
        });
    }
    m_typeMenu->setMenu(menu);
    labelLine->addWidget(m_label);
    labelLine->addWidget(m_typeMenu);
    labelLine->addStretch(1);
    // The row goes above the field, also when chips were added below it earlier.
    m_column->insertWidget(0, m_labelRow);

    // setBlock sets the label's text on a change of type, which may have come before the row
    // existed.
    m_label->setText(screenplay::elementTypeLabel(m_block.type));
}

void ScriptBlockWidget::ensureChips()
{
    if (m_chips)
        return;
    m_chips = new QWidget(this);
    m_chipLayout = new FlowLayout(6, m_chips);
    m_column->addWidget(m_chips);
}

// The upper case is made for the field; the block's own text is not touched here.
QString ScriptBlockWidget::displayText(const ScriptBlock &block, const ScriptProfileRules &rules)
{
    return rules.layoutFor(block.type).upper ? block.text.toUpper() : block.text;
}

// Case and outer spaces in the typed text don't count, and the candidates keep their order. Typing
// "ma" against MARA, TOM and MARK gives MARA and MARK. Typing "mara" gives nothing, as a name
// already complete is left out, and so does an empty field.
QStringList ScriptBlockWidget::suggestionsFor(const QString &typed, const QStringList &candidates)
{
    const QString prefix = typed.trimmed().toLower();
    QStringList shown;
    if (prefix.isEmpty())
        return shown;
    for (const QString &name : candidates)
        if (name.toLower().startsWith(prefix) && name.trimmed().toLower() != prefix)
            shown.push_back(name);
    return shown;
}

void ScriptBlockWidget::setBlock(const ScriptBlock &block, const ScriptProfileRules &rules, bool focused, bool showElementLabels,
                                 const QStringList &characterSuggestions, const QStringList &locationSuggestions)
{
    // These three compare with the block shown so far, so they must be worked out before the
    // members below are overwritten. On the first call everything counts as changed.
    const bool changed = !m_shown || block.text != m_block.text || block.type != m_block.type;
    const bool typeChanged = !m_shown || block.type != m_block.type;
    const bool becameFocused = focused && (!m_shown || !m_focused);
    m_block = block;
    m_shown = true;
    m_focused = focused;
    m_characterSuggestions = characterSuggestions;
    m_locationSuggestions = locationSuggestions;

    if (typeChanged) {
        // Kept because a later resize works the indent out again without the rules.
        m_layout = rules.layoutFor(block.type);
        applyIndent();
        QTextOption option = m_field->document()->defaultTextOption();
        option.setAlignment(alignmentOf(m_layout.align));
        m_field->document()->setDefaultTextOption(option);
        if (m_label)
            m_label->setText(screenplay::elementTypeLabel(block.type));
    }
    if (changed) {
        // After a keystroke the field usually holds this text already, and setting it again would
        // lose the undo history. In an upper-case element a typed "a" differs from the "A" to
        // show, so there the field is rewritten.
        const QString shown = displayText(block, rules);
        if (shown != m_field->toPlainText())
            setFieldText(shown);
    }
    if (focused != m_fieldFilled) {
        m_fieldFilled = focused;
        update();
    }
    if (focused && showElementLabels)
        ensureLabelRow();
    if (m_labelRow)
        m_labelRow->setVisible(focused && showElementLabels);
    // Must follow the field's new text, which it reads; setFieldText keeps the change signal from
    // doing this.
    showSuggestions();
    // The keyboard is asked for when the block becomes the focused one, not on each update while
    // it is. The request waits for the event loop, and losing the focus before then cancels it.
    if (becameFocused) {
        m_wantsFocus = true;
        QTimer::singleShot(0, this, &ScriptBlockWidget::takeFocusWhenShown);
    } else if (!focused) {
        m_wantsFocus = false;
    }
}

// The indent shrinks in step with a sheet narrower than the printed column, then gives way to the
// room. For 2 inches and a room of 120, a width of 432 gives 144, 216 gives 72, 150 gives 30 and
// 100 gives 0. The layout's indent must not be negative, as clamp needs its upper bound at or
// above 0.
int ScriptBlockWidget::indentFor(const screenplay::ScriptElementLayout &layout, int width, int room)
{
    const double page = layout.indentInches * kPointsPerInch;
    const double inStep = page * std::min(1.0, double(std::max(0, width)) / kPrintedColumn);
    return std::clamp(std::min(int(inStep), width - room), 0, int(page));
}

int ScriptBlockWidget::textRoom() const
{
    const int text = m_field->fontMetrics().horizontalAdvance(QString(kRoomLetters, u'M')) + int(2 * m_field->document()->documentMargin())
                     + 2 * m_field->frameWidth();
    // The widest label, so that a block keeps its indent whatever type it takes; the menu button
    // as the row lays it out once made, else as wide as its icon and frame.
    const QFontMetrics labels(scriptLabelFont(font()));
    int widest = 0;
    for (int n = 0; n < screenplay::kScriptElementTypeCount; ++n)
        widest = std::max(widest, labels.horizontalAdvance(screenplay::elementTypeLabel(ScriptElementType(n))));
    const int button = m_typeMenu ? m_typeMenu->sizeHint().width() : 24;
    // Label row and field share the indent, so the wider need decides. Text needing 168 and a
    // label row needing 138 give 168.
    return std::max(text, widest + kLabelSpacing + button);
}

void ScriptBlockWidget::applyIndent()
{
    const int indent = indentFor(m_layout, width(), textRoom());
    // The margin moves label, field and chips together. It is set on a real change alone, since
    // this runs within every resize and a new margin lays the block out again.
    if (contentsMargins().left() != indent)
        setContentsMargins(indent, 0, 0, 0);
}

void ScriptBlockWidget::takeFocusWhenShown()
{
    if (!m_wantsFocus || !m_field->isVisible())
        return;   // the show event asks again
    // setBlock and showEvent may both have queued this call; the second finds the wish cleared and
    // does nothing.
    m_wantsFocus = false;
    m_field->setFocus(Qt::OtherFocusReason);
}

void ScriptBlockWidget::paintEvent(QPaintEvent *)
{
    // The block paints before its children, so the fill lies under the text.
    if (m_fieldFilled)
        QPainter(this).fillRect(m_field->geometry(), kFocusedFill);
}

// The indent follows the sheet's width: the window, the panel beside the script.
void ScriptBlockWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyIndent();
}

void ScriptBlockWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_wantsFocus)
        QTimer::singleShot(0, this, &ScriptBlockWidget::takeFocusWhenShown);
}

void ScriptBlockWidget::setFieldText(const QString &text)
{
    // Setting the text sends the caret to the start, so its place is kept and cut to the new
    // length: a caret at 7 in a text now 5 long goes to 5. The line height is set within the guard
    // too, as a change of format also counts as a change of text.
    const int at = m_field->textCursor().position();
    m_settingText = true;
    m_field->setPlainText(text);
    m_field->applyLineHeight();   // a new text starts with plain paragraphs
    m_settingText = false;
    QTextCursor cursor = m_field->textCursor();
    cursor.setPosition(std::min(at, int(text.size())));
    m_field->setTextCursor(cursor);
}

void ScriptBlockWidget::showSuggestions()
{
    const QString typed = m_field->toPlainText();
    QStringList shown;
    if (m_block.type == ScriptElementType::character && !m_characterSuggestions.isEmpty())
        shown = suggestionsFor(typed, m_characterSuggestions);
    else if (m_block.type == ScriptElementType::sceneHeading && !m_locationSuggestions.isEmpty())
        shown = suggestionsFor(typed, m_locationSuggestions);
    // The same list keeps its chips. A block that never had a suggestion stops here too, before a
    // chip row is made for it.
    if (shown == m_shownSuggestions)
        return;
    m_shownSuggestions = shown;
    ensureChips();
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        // Later: a chip's own click fills the block in and lands here while the chip still runs it.
        if (QWidget *chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        // An item taken from a layout belongs to the caller, and deleting it leaves its widget
        // alive.
        delete item;
    }
    for (const QString &name : shown) {
        auto *chip = new QPushButton(name, m_chips);
        chip->setObjectName(QStringLiteral("scriptSuggestion"));
        // A click on a chip leaves the keyboard in the field.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setStyleSheet(chipStyle(m_ink));
        connect(chip, &QPushButton::clicked, this, [this, name] {
            if (m_callbacks.onSuggestionSelected)
                m_callbacks.onSuggestionSelected(m_block.id, name);
        });
        m_chipLayout->addWidget(chip);
    }
    // An empty row is hidden, so that it takes no space under the field.
    m_chips->setVisible(!shown.isEmpty());
}

} // namespace brevadine::app

#include "moc_script_block_widget.cpp"
