// richtext/toolbar/buttons/search/search_dialog.cpp
#include "richtext/toolbar/buttons/search/search_dialog.h"

#include "common/icons/icon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace brevadine::richtext {

namespace {

// Runs a find bar over a document: typed text is held back by a timer, then searched, and the
// offsets found drive the counter, the arrows and the editor's selection. m_offsets and m_index
// are the shared state: a search replaces both, the arrows move only the index, and both paths go
// through moveToPosition and then updateLook. m_index is a valid position in m_offsets whenever
// that list has entries, and 0 when it has none. The controller is held by reference, so it must
// outlive the dialog.
QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(common::Icon(icon, parent->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    return button;
}

} // namespace

RichToolbarSearchDialog::RichToolbarSearchDialog(RichController &controller, const RichToolbarButtonContext &context, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), m_controller(controller)
{
    setWindowTitle(context.text(EditorMessage::search));
    // The style sheet selects on this name, so the border stays on the dialog and does not spread
    // to its children; change the two together.
    setObjectName(QStringLiteral("searchBar"));
    setStyleSheet(QStringLiteral("QDialog#searchBar { border: 1px solid palette(mid); border-radius: 5px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);

    m_settings = new QWidget(this);
    m_settings->setFixedHeight(45);
    auto *options = new QHBoxLayout(m_settings);
    options->setContentsMargins(8, 0, 8, 0);
    m_caseSensitive = new QCheckBox(context.text(EditorMessage::caseSensitive), m_settings);
    m_wholeWord = new QCheckBox(context.text(EditorMessage::wholeWord), m_settings);
    options->addWidget(m_caseSensitive, 1);
    options->addWidget(m_wholeWord, 1);
    m_settings->hide();
    column->addWidget(m_settings);
    // An option change searches at once, without the delay that typing has. findText stops the
    // timer, so text still waiting is not searched a second time.
    for (QCheckBox *box : {m_caseSensitive, m_wholeWord})
        connect(box, &QCheckBox::toggled, this, [this] {
            updateLook();
            findText();
        });

    auto *search = new QWidget(this);
    search->setFixedHeight(45);
    auto *row = new QHBoxLayout(search);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto *close = iconButton("close", context.text(EditorMessage::close), search);
    m_settingsButton = iconButton("more_vert", context.text(EditorMessage::searchSettings), search);
    m_settingsButton->setCheckable(true);
    m_field = new QLineEdit(search);
    m_field->setObjectName(QStringLiteral("search"));
    m_field->setMinimumWidth(280);
    m_field->setFrame(false);
    m_label = new QLabel(search);
    m_label->setObjectName(QStringLiteral("matchLabel"));
    m_label->setMinimumWidth(40);
    m_previous = iconButton("arrow_upward", context.text(EditorMessage::moveToPreviousOccurrence), search);
    m_next = iconButton("arrow_downward", context.text(EditorMessage::moveToNextOccurrence), search);
    for (QWidget *part : {static_cast<QWidget *>(close), static_cast<QWidget *>(m_settingsButton)})
        row->addWidget(part);
    row->addWidget(m_field, 1);
    row->addWidget(m_label);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    column->addWidget(search);

    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_settingsButton, &QToolButton::clicked, this, &RichToolbarSearchDialog::toggleSettings);
    connect(m_previous, &QToolButton::clicked, this, &RichToolbarSearchDialog::moveToPrevious);
    connect(m_next, &QToolButton::clicked, this, &RichToolbarSearchDialog::moveToNext);
    // textEdited fires for the user's edits only: text put in with setText() reaches neither
    // m_text nor the search.
    connect(m_field, &QLineEdit::textEdited, this, &RichToolbarSearchDialog::textChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &RichToolbarSearchDialog::moveToNext);
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &RichToolbarSearchDialog::findText);
    m_field->setFocus();
    updateLook();
}

// The context is taken by value because a coroutine's reference parameters can dangle once it
// suspends. The bar is open by the time the first suspension returns control to the caller; the
// task finishes when the dialog does.
QCoro::Task<> RichToolbarSearchDialog::show(QWidget *parent, RichController &controller, RichToolbarButtonContext context)
{
    QPointer dialog(new RichToolbarSearchDialog(controller, context, parent ? parent->window() : nullptr));
    // The dialog is on the heap and deletes itself once closed, so nothing after the co_await may
    // use it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
}

void RichToolbarSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // At the foot of the window, in the middle.
    if (QWidget *host = parentWidget()) {
        // The size must be settled first, since the position is worked out from it. For a window
        // of 1000 by 700 at (0, 0) and a bar of 400 by 45, x is 499 - 200 = 299 and y is 699 - 45
        // - 8 = 646.
        adjustSize();
        const QRect area = host->window()->geometry();
        move(area.center().x() - width() / 2, area.bottom() - height() - 8);
    }
}

void RichToolbarSearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter in the field goes to the next match rather than closing the bar.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_field->hasFocus()) {
        // The field's returnPressed signal has already called moveToNext; accepting the key here
        // just ends its journey. Other keys, Escape among them, keep QDialog's handling.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool RichToolbarSearchDialog::settingsShown() const
{
    // isHidden() tells whether the row itself was hidden. isVisible() would also be false while
    // the dialog is not on screen.
    return !m_settings->isHidden();
}

void RichToolbarSearchDialog::toggleSettings()
{
    m_settings->setVisible(m_settings->isHidden());
    adjustSize();
    updateLook();
}

QString RichToolbarSearchDialog::matchLabel() const
{
    if (m_text.isEmpty())
        return {};
    if (m_offsets.isEmpty())
        return QStringLiteral("0/0");
    // m_index counts from 0 and the label from 1: index 0 of three matches gives "1/3".
    return QStringLiteral("%1/%2").arg(m_index + 1).arg(m_offsets.size());
}

void RichToolbarSearchDialog::textChanged(const QString &value)
{
    m_text = value;
    m_debounce.start();   // restarts a pending one
}

void RichToolbarSearchDialog::findText()
{
    m_debounce.stop();
    if (m_controller.isDisposed())
        return;
    if (m_text.isEmpty()) {
        m_offsets.clear();
        m_index = 0;
        clearSelection();
        updateLook();
        return;
    }
    ++m_searches;
    // Must be read before m_offsets is replaced. With no earlier match it is 0, which leads to the
    // first match in the document.
    const qsizetype current = m_offsets.isEmpty() ? 0 : m_offsets[m_index];
    m_offsets = m_controller.document().search(m_text, m_caseSensitive->isChecked(), m_wholeWord->isChecked());
    m_index = 0;
    if (m_offsets.isEmpty()) {
        clearSelection();
    } else {
        // The match that was selected stays, when it still matches.
        const auto at = std::lower_bound(m_offsets.begin(), m_offsets.end(), current);
        m_index = at == m_offsets.end() ? 0 : int(at - m_offsets.begin());
        moveToPosition();
    }
    updateLook();
}

void RichToolbarSearchDialog::moveToPosition()
{
    const qsizetype offset = m_offsets[m_index];
    const Leaf *leaf = m_controller.queryNode(offset);
    // An embed takes one position in the document, whatever the length of the text that found it.
    // Searching "cat" with a hit at 10 selects 10 to 13 in text, but 10 to 11 on an embed.
    const qsizetype length = leaf && leaf->type() == NodeType::Embed ? 1 : m_text.size();
    m_controller.updateSelection(TextSelection(offset, offset + length));
}

void RichToolbarSearchDialog::moveToNext()
{
    if (m_offsets.isEmpty() || m_controller.isDisposed())
        return;
    m_index = (m_index + 1) % int(m_offsets.size());
    moveToPosition();
    updateLook();
}

void RichToolbarSearchDialog::moveToPrevious()
{
    if (m_offsets.isEmpty() || m_controller.isDisposed())
        return;
    // The size is added before the remainder because % keeps the sign in C++: from index 0 of 3,
    // (0 - 1 + 3) % 3 is 2, the last match, where -1 % 3 would give -1.
    m_index = (m_index - 1 + int(m_offsets.size())) % int(m_offsets.size());
    moveToPosition();
    updateLook();
}

void RichToolbarSearchDialog::clearSelection()
{
    m_controller.updateSelection(TextSelection::collapsed(m_controller.selection().base()));
}

void RichToolbarSearchDialog::updateLook()
{
    m_label->setText(matchLabel());
    m_previous->setEnabled(!m_offsets.isEmpty());
    m_next->setEnabled(!m_offsets.isEmpty());
    // The button is checkable, so a click flips its mark by itself. This sets it back to its real
    // meaning: an option is on, even while the settings row is hidden.
    m_settingsButton->setChecked(m_caseSensitive->isChecked() || m_wholeWord->isChecked());
}

RichToolbarSearchButton::RichToolbarSearchButton(RichController *controller, const RichToolbarBaseButtonOptions &options,
                                                 const RichToolbarButtonContext &context, QWidget *parent)
    : RichToolbarBaseButton(controller, options, context, "search", parent)
{
    connect(this, &QToolButton::clicked, this, [this] {
        // The controller is asked for at the click, so one set after construction is the one
        // searched.
        if (RichController *target = this->controller())
            RichToolbarSearchDialog::show(this, *target, this->context());
    });
    start();
}

} // namespace brevadine::richtext
