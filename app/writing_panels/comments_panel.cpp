// app/writing_panels/comments_panel.cpp
#include "app/writing_panels/comments_panel.h"

#include "app/components/press_keys.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/local/clock_provider.h"
#include "app/screens/startup_screens.h"
#include "app/state/scene_annotations.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/writing_tool_panel.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace brevadine::app {

using protocol::SceneComment;

namespace {

// Shows one scene's comments as a list of cards and passes new comments, replies, resolutions and
// deletions to CommentActions. The panel listens to the scene's comments provider; a change runs
// rebuild(), which groups the list into threads and hands each to a card through setThread(), and
// the card builds its content anew. The click handlers don't edit the list themselves, so a card's
// comments change only when the provider's list is read again. Sending a reply or adding a comment
// waits on a coroutine, during which the card or panel may be deleted.
constexpr double kPadding = 16;
constexpr double kCardRadius = 10;
constexpr double kCardGap = 10;
constexpr int kQuoteLines = 3;
constexpr Argb kResolvedGreen = 0xFF5C8A64;
constexpr Argb kDeleteRed = 0xFFEF5350;

// Reads the exception being handled, so call it only inside a catch block; elsewhere
// std::current_exception() is null.
QString errorNow()
{
    return protocol::noticeText(std::current_exception());
}

// Starts from the widget's own palette, so its other colour roles stay as they are.
void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::Text, color);
    widget->setPalette(colours);
}

QLabel *mutedLabel(const QString &text, double points, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    label->setFont(font);
    setTextColor(label, ToolbarLook::color(kToolbarMutedText));
    return label;
}

// Wraps its text, so a long error message breaks into lines instead of widening the panel.
QLabel *centredLine(const ToolbarLook &look, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("commentsMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(0, look.px(24), 0, look.px(24));
    setTextColor(label, ToolbarLook::color(kToolbarMutedText));
    return label;
}

// A plain text field that grows with its lines between the two counts, then scrolls. Tab leaves
// it, so the author reaches the button beside it from the keyboard.
QPlainTextEdit *growingField(const ToolbarLook &look, const QString &hint, int minLines, int maxLines, QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setPlaceholderText(hint);
    field->setTabChangesFocus(true);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first arg() call fills %1 to %3 together; each later one takes the lowest marker left:
    // the radius, the padding, then the accent for the focus border.
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; padding: %5px; }"
                                        "QPlainTextEdit:focus { border-color: %6; }")
                             .arg(ToolbarLook::color(look.colors.surface2).name(QColor::HexArgb),
                                  ToolbarLook::color(kToolbarInk).name(QColor::HexArgb),
                                  ToolbarLook::color(look.colors.deepSlate).name(QColor::HexArgb))
                             .arg(look.px(8))
                             .arg(look.px(4))
                             .arg(look.accent.name(QColor::HexArgb)));
    // Counts lines as laid out, not paragraphs: one paragraph wrapped over two lines counts as
    // two, and one without a layout yet counts as one. With limits 1 and 3, an empty field is one
    // line high, and five lines give a height of three with the rest scrolled.
    const auto fit = [field, minLines, maxLines] {
        int lines = 0;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        const int shown = std::clamp(lines, minLines, maxLines);
        const int frame = int(field->document()->documentMargin() * 2) + field->contentsMargins().top() + field->contentsMargins().bottom();
        field->setFixedHeight(shown * field->fontMetrics().lineSpacing() + frame + 2);
    };
    // The field is also the connection's context object, so the lambda that captured its pointer
    // is disconnected when the field is destroyed.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, fit);
    // No text has changed yet, so the starting height has to be set by a direct call.
    fit();
    return field;
}

// The text laid out to the width over at most `lines` lines, the last one cut with an ellipsis.
QString elidedToLines(const QString &text, const QFont &font, int width, int lines)
{
    // Without a width there is nothing to break lines at, so the text goes back whole.
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList shown;
    const QFontMetrics metrics(font);
    for (int n = 0; n < lines; ++n) {
        // The line is invalid once the text is used up, so a short text ends the loop before the
        // limit.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const QString rest = text.mid(line.textStart());
        // Only the last allowed line is cut, and only if text is left after it. With three lines
        // allowed, a 200-character text and a third line covering 80 to 120, everything from 80 on
        // goes to elidedText(), which shortens it to the width. Newlines become spaces there so
        // the result stays on one line.
        if (n == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            shown.append(metrics.elidedText(QString(rest).replace(u'\n', u' '), Qt::ElideRight, width));
            break;
        }
        // Trimming drops the space at which the line was wrapped.
        shown.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return shown.join(u'\n');
}

// The server's answer whether it deleted anything is the action's to act on.
QCoro::Task<> removeComment(ProviderContainer &container, SceneComment comment)
{
    // The comment came in by value, so it lives in the coroutine's own frame; the container is a
    // reference and must outlive the call.
    co_await CommentActions::remove(container, std::move(comment));
}

} // namespace

// ---- BusyButton

BusyButton::BusyButton(const ToolbarLook &look, const QString &text, double height, QWidget *parent)
    : QPushButton(text, parent), m_text(text), m_ring(new ProgressRing(look.px(14), 2, ToolbarLook::color(kToolbarInk), this))
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(look.px(height));
    // Markers are filled in order: accent and text colour, corner radius, side padding, then the
    // focus border and the accent at alpha 110 of 255. That fainter fill is also the busy look,
    // since setBusy() disables the button.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; padding: 0 %4px; font-weight: 600; }"
                                 "QPushButton:focus { border: 2px solid %5; }"
                                 "QPushButton:disabled { background: %6; }")
                      .arg(look.accent.name(QColor::HexArgb), ToolbarLook::color(kToolbarInk).name(QColor::HexArgb))
                      .arg(look.px(8))
                      .arg(look.px(14))
                      .arg(ToolbarLook::color(kToolbarInk, 0.7).name(QColor::HexArgb),
                           QColor(look.accent.red(), look.accent.green(), look.accent.blue(), 110).name(QColor::HexArgb)));
    m_ring->hide();
}

// Swaps the label for the ring and blocks clicks while an action runs. The button's own text is
// emptied meanwhile, so m_text is what brings the label back; a label changed through setText()
// alone would be lost after the next busy spell.
void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : m_text);
    m_ring->setVisible(busy);
}

// QPushButton by itself answers Return only as a default or auto-default button, which it is not
// by default outside a dialog. click() does nothing while the button is disabled, so a busy button
// ignores the key.
void BusyButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// The ring belongs to no layout and is centred by hand at each resize: in a button 100 wide, a
// ring 14 wide sits at x = 43.
void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}

// ---- CommentQuoteRow

CommentQuoteRow::CommentQuoteRow(const ToolbarLook &look, const QString &quote, bool jumps, QWidget *parent)
    : QFrame(parent), m_look(look), m_quote(u'"' + quote + u'"'), m_jumps(jumps), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("commentQuote"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(look.px(10), look.px(2), 0, look.px(2));
    row->setSpacing(look.px(6));
    QFont italic = m_text->font();
    italic.setItalic(true);
    italic.setPointSizeF(italic.pointSizeF() * 0.95);
    m_text->setFont(italic);
    // The label's text must not set the row's width: the text is cut to fit the width, so the two
    // would otherwise depend on each other.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextColor(m_text, ToolbarLook::color(kToolbarInk, 0.75));
    // The whole quote stands in until resizeEvent() has a width to cut it to.
    m_text->setText(m_quote);
    row->addWidget(m_text, 1);
    if (jumps) {
        // An empty widget that only reserves room in the row. paintEvent() finds it by its object
        // name and draws the icon over its geometry, so the name must match there.
        auto *pin = new QWidget(this);
        pin->setFixedSize(look.px(14), look.px(14));
        pin->setObjectName(QStringLiteral("quotePin"));
        row->addWidget(pin, 0, Qt::AlignTop);
        setCursor(Qt::PointingHandCursor);
        // Only a row that can jump joins the tab order; a plain quote would be a stop where no key
        // does anything.
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(tr("Go to the quoted text"));
    }
}

QString CommentQuoteRow::shownText() const
{
    return m_text->text();
}

// A click counts on release, with the pointer still inside the row, so a press that is dragged off
// does nothing. The base class is called after the signal, so a slot must not delete the row
// directly.
void CommentQuoteRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_jumps && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT jumpRequested();
    QFrame::mouseReleaseEvent(event);
}

void CommentQuoteRow::keyPressEvent(QKeyEvent *event)
{
    if (m_jumps && pressesFocusedItem(*event)) {
        Q_EMIT jumpRequested();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Cuts from the full m_quote rather than from the text on show, so a wider row brings words back.
// The layout has placed the label before this runs, so its width is already the new one.
void CommentQuoteRow::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_text->setText(elidedToLines(m_quote, m_text->font(), m_text->width(), kQuoteLines));
}

void CommentQuoteRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The focus fill is painted first so that the accent bar and the icon stay visible on top of
    // it.
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ToolbarLook::color(kToolbarInk, 0.08));
        painter.drawRoundedRect(QRectF(rect()), m_look.px(4), m_look.px(4));
    }
    painter.fillRect(QRectF(0, 0, m_look.px(3), height()), m_look.accent);
    // No pin widget exists on a row that can't jump, and then no icon is drawn.
    if (auto *pin = findChild<QWidget *>(QStringLiteral("quotePin")))
        common::Icon("place", ToolbarLook::color(kToolbarMutedText)).paint(painter, QRectF(pin->geometry()));
}

// ---- CommentThreadView

CommentThreadView::CommentThreadView(ProviderContainer &container, const ToolbarLook &look, protocol::Uuid sceneId,
                                     std::function<void(const SceneComment &)> jumpToAnchor, bool readOnly, QWidget *parent)
    : QFrame(parent), m_container(container), m_look(look), m_sceneId(sceneId), m_jumpToAnchor(std::move(jumpToAnchor)),
      m_replyBox(new QWidget(this)), m_replyField(growingField(look, tr("Reply…"), 1, 3, m_replyBox)),
      m_send(new BusyButton(look, tr("Send"), 30, m_replyBox)), m_readOnly(readOnly)
{
    setObjectName(QStringLiteral("commentThread"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(12);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(8));
    // The reply box is built once and sits outside m_content, so rebuilding the card for a new
    // list keeps a half-written reply and its open or closed state.
    auto *replyRow = new QHBoxLayout(m_replyBox);
    replyRow->setContentsMargins(0, 0, 0, 0);
    replyRow->setSpacing(look.px(6));
    m_replyField->setObjectName(QStringLiteral("replyField"));
    m_send->setObjectName(QStringLiteral("sendReply"));
    replyRow->addWidget(m_replyField, 1);
    replyRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addWidget(m_replyBox);
    m_replyBox->hide();
    // The lambda drops the returned task. A QCoro coroutine starts at once and runs on without its
    // Task object.
    connect(m_send, &QPushButton::clicked, this, [this] { sendReply(); });
}

// Stores the thread before building, as buildContent() and isResolved() read it from m_thread. The
// repaint is needed because the card's background is dimmed by the resolved state.
void CommentThreadView::setThread(const CommentThread &thread, const protocol::Timestamp &now)
{
    m_thread = thread;
    buildContent(now);
    update();
}

// Replaces everything above the reply box: quote, body, footer and replies. m_quote and m_body
// point into the current m_content and are set again with it, so don't keep them across a call.
// The ages are fixed text worked out from the given time; they move on only with the next build.
void CommentThreadView::buildContent(const protocol::Timestamp &now)
{
    // The application's focus: this view's own focusWidget() still names the child that had the
    // keyboard after the author went back to the scene, and taking it back would steal the typing.
    const bool hadFocus = m_content && m_content->isAncestorOf(QApplication::focusWidget());
    if (m_content) {
        // Hidden and taken off the card right away, so the old content takes no room and is not
        // found among the children while its deletion is pending.
        m_content->hide();
        m_content->setParent(nullptr);   // deleted once the signal that rebuilt it has returned
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_look.px(8));
    const SceneComment &first = m_thread.first;

    // Stays null for a thread without a quote; the old pointer belongs to the content just
    // discarded.
    m_quote = nullptr;
    if (first.anchorQuote && !first.anchorQuote->isEmpty()) {
        // Both parts of the anchor are needed, as jumpToAnchor() ignores a comment that lacks
        // either. Without them the quote is shown but can't be clicked.
        const bool jumps = first.anchorIndex && first.anchorLength;
        m_quote = new CommentQuoteRow(m_look, *first.anchorQuote, jumps, m_content);
        if (jumps)
            connect(m_quote, &CommentQuoteRow::jumpRequested, this, [this] { m_jumpToAnchor(m_thread.first); });
        column->addWidget(m_quote);
    }

    m_body = new QLabel(first.body, m_content);
    m_body->setObjectName(QStringLiteral("commentBody"));
    m_body->setWordWrap(true);
    // Shows the body as typed. A QLabel's default format guesses, and could take text such as <b>
    // for markup.
    m_body->setTextFormat(Qt::PlainText);
    setTextColor(m_body, ToolbarLook::color(isResolved() ? kToolbarMutedText : kToolbarInk));
    column->addWidget(m_body);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(m_look.px(6));
    auto *author = mutedLabel(commentAuthorText(first), 10, m_content);
    author->setObjectName(QStringLiteral("commentAuthor"));
    footer->addWidget(author);
    auto *age = mutedLabel(relativeAgeText(first.createdAt, now), 10, m_content);
    age->setObjectName(QStringLiteral("commentAge"));
    footer->addWidget(age);
    footer->addStretch(1);
    // The server refuses a reader every change to a comment: none is offered.
    if (!m_readOnly) {
        // A resolved thread offers no Reply button; it returns once the thread is unresolved and
        // the card rebuilt.
        if (!isResolved()) {
            auto *reply = new ActionButton(m_look, QStringLiteral("reply"), tr("Reply"), std::nullopt, m_content);
            connect(reply, &QAbstractButton::clicked, this, &CommentThreadView::toggleReplying);
            footer->addWidget(reply);
        }
        // One place in the footer with two faces. The click handler looks at the thread's state
        // itself, so both faces can share it.
        auto *resolve = isResolved()
                            ? new ActionButton(m_look, QStringLiteral("check_circle"), tr("Unresolve"), ToolbarLook::color(kResolvedGreen), m_content)
                            : new ActionButton(m_look, QStringLiteral("check_circle_outline"), tr("Resolve"), std::nullopt, m_content);
        connect(resolve, &QAbstractButton::clicked, this, [this] { toggleResolved(); });
        footer->addWidget(resolve);
        auto *remove = new ActionButton(m_look, QStringLiteral("delete_outline"), tr("Delete"), ToolbarLook::color(kDeleteRed), m_content);
        // Reads m_thread.first at the click, so the comment passed on is the one from the latest
        // setThread().
        connect(remove, &QAbstractButton::clicked, this, [this] { confirmDelete(m_thread.first); });
        footer->addWidget(remove);
    }
    column->addLayout(footer);

    if (!m_thread.replies.empty()) {
        auto *divider = new QFrame(m_content);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(ToolbarLook::color(kToolbarInk, 0.1).name(QColor::HexArgb)));
        column->addWidget(divider);
        for (const SceneComment &reply : m_thread.replies) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(m_look.px(14), 0, 0, 0);
            auto *text = new QVBoxLayout;
            text->setSpacing(m_look.px(2));
            auto *body = new QLabel(reply.body, m_content);
            body->setObjectName(QStringLiteral("replyBody"));
            body->setWordWrap(true);
            body->setTextFormat(Qt::PlainText);
            setTextColor(body, ToolbarLook::color(kToolbarInk, 0.9));
            text->addWidget(body);
            // Reads, for example, "Author · 5m ago" for a reply without a pen name written 300
            // seconds earlier.
            auto *byline = mutedLabel(commentAuthorText(reply) + QStringLiteral(" · ") + relativeAgeText(reply.createdAt, now), 9.5, m_content);
            byline->setObjectName(QStringLiteral("replyByline"));
            text->addWidget(byline);
            row->addLayout(text, 1);
            if (!m_readOnly) {
                auto *removeReply = new ActionButton(m_look, QStringLiteral("delete_outline"), tr("Delete reply"),
                                                     ToolbarLook::color(kDeleteRed), m_content);
                // The reply is captured as a copy: the loop's reference points into
                // m_thread.replies, which the next setThread() overwrites.
                connect(removeReply, &QAbstractButton::clicked, this, [this, reply] { confirmDelete(reply); });
                row->addWidget(removeReply, 0, Qt::AlignTop);
            }
            column->addLayout(row);
        }
    }
    // Index 0 keeps the content above the reply box. The cast relies on the constructor having
    // given the card a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_content);
    if (hadFocus)
        setFocus();   // the button that had it is gone; the keyboard stays on this card
}

// Finds footer and reply buttons by tooltip, which is translated text, so pass the same tr()
// string the button was made with. "Delete" matches the first comment's button, "Delete reply" one
// button for each reply; a read-only card gives an empty list.
QList<ActionButton *> CommentThreadView::buttons(const QString &tooltip) const
{
    QList<ActionButton *> found;
    if (!m_content)
        return found;
    for (ActionButton *button : m_content->findChildren<ActionButton *>())
        if (button->toolTip() == tooltip)
            found.append(button);
    return found;
}

// Closing the box only hides it: the typed text is still there when it opens again.
void CommentThreadView::toggleReplying()
{
    m_replying = !m_replying;
    m_replyBox->setVisible(m_replying);
    if (m_replying)
        m_replyField->setFocus();
}

// Replies go to the thread's first comment, which keeps threads one level deep. Success clears and
// closes the box; a failure leaves the text in place for another try and shows the error.
QCoro::Task<> CommentThreadView::sendReply()
{
    const QString body = m_replyField->toPlainText().trimmed();
    // A field with nothing but spaces trims to empty and sends nothing. m_sending stops a second
    // call from sending the same text while the first still waits.
    if (body.isEmpty() || m_sending)
        co_return;
    // The card can be deleted during the wait, when a rebuild no longer lists its thread. The
    // pointer then turns null, so test it before touching a member after co_await.
    QPointer self(this);
    m_sending = true;
    m_send->setBusy(true);
    try {
        co_await CommentActions::reply(m_container, m_thread.first.id, body, m_sceneId);
        if (self) {
            m_replyField->clear();
            m_replying = false;
            m_replyBox->hide();
        }
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error: ") + errorNow());
    }
    // Reached after success and after the caught failure alike, so the button doesn't stay busy.
    if (self) {
        m_sending = false;
        m_send->setBusy(false);
    }
}

// Leaves the card as it is; the new state arrives through setThread() when the panel rebuilds from
// the changed list.
QCoro::Task<> CommentThreadView::toggleResolved()
{
    // A copy, since m_thread may be replaced or the card deleted during the wait. No member is
    // used after co_await, so no guard pointer is needed here.
    const SceneComment first = m_thread.first;
    try {
        if (first.resolvedAt)
            co_await CommentActions::unresolve(m_container, first);
        else
            co_await CommentActions::resolve(m_container, first);
    } catch (const std::exception &) {
        // The action has logged it; the card stays as the server last listed it.
    }
}

// Serves the first comment and replies alike. The comment is taken by value, so it stays valid
// when the card is rebuilt while the dialog is open.
QCoro::Task<> CommentThreadView::confirmDelete(SceneComment comment)
{
    ProviderContainer &container = m_container;
    // Holds the container and its own copy of the comment instead of the card, so running it
    // doesn't depend on the card still existing.
    const auto remove = [&container, comment] { return removeComment(container, comment); };
    try {
        co_await ConfirmDeleteDialog::run(m_container, this, remove, tr("Delete comment?"), tr("This comment will be permanently removed."),
                                          tr("Delete"));
    } catch (const std::exception &) {
        // As for resolving: logged by the action, nothing changes on screen.
    }
}

void CommentThreadView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to this painter alone, that is to the background and outline; the child
    // labels paint themselves at full strength.
    painter.setOpacity(isResolved() ? 0.4 : 1.0);   // a resolved thread is dimmed, its text drawn muted
    painter.setPen(QPen(ToolbarLook::color(0xFFFFFFFF, 0.06), 1));
    painter.setBrush(ToolbarLook::color(m_look.colors.interfaceSecondary));
    const double radius = m_look.px(kCardRadius);
    // Moved in by half a pixel so that the outline, one pixel wide, lies inside the card: at a
    // width of 200 it runs from 0.5 to 199.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// ---- CommentsPanel

CommentsPanel::CommentsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_sceneId(inputs.sceneId), m_editor(inputs.editorRef),
      m_readOnly(inputs.readOnly)
{
    setObjectName(QStringLiteral("commentsPanel"));
    auto *column = new QVBoxLayout(this);
    const int padding = look.px(kPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(look.px(10));
    // Without a scene only the message line is built and no listener is set up, so the constructor
    // returns before rebuild(), which dereferences m_sceneId. Code that can run on such a panel
    // has to allow for the list being absent.
    if (!m_sceneId) {
        m_message = centredLine(look, this);
        m_message->setText(tr("Select a scene to view comments"));
        column->addWidget(m_message, 1);
        return;
    }

    m_field = growingField(look, tr("Add a comment… (select text first to anchor it)"), 2, 3, this);
    m_field->setObjectName(QStringLiteral("newComment"));
    column->addWidget(m_field);
    m_add = new BusyButton(look, tr("Add Comment"), 32, this);
    m_add->setObjectName(QStringLiteral("addComment"));
    column->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this, [this] { addComment(); });
    // The field and button are hidden rather than left out, so m_field and m_add exist whenever
    // there is a scene; addComment() checks the flag as well.
    if (m_readOnly) {
        // A reader's role lets them read the comments, not add any: nothing is offered that the
        // server would refuse.
        m_field->hide();
        m_add->hide();
        QLabel *reader = centredLine(look, this);
        reader->setObjectName(QStringLiteral("readerCommentsLine"));
        reader->setText(tr("As a viewer of this book you can read its comments but not add any."));
        column->addWidget(reader);
    }

    auto *header = new QHBoxLayout;
    header->addWidget(new SectionLabel(tr("Comments"), this));
    header->addStretch(1);
    m_toggle = new QPushButton(tr("Show Resolved"), this);
    m_toggle->setObjectName(QStringLiteral("toggleResolved"));
    m_toggle->setFlat(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    // %1 stands twice in the sheet, and the single arg() fills both places.
    m_toggle->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 4px; font-size: 11px; }"
                                           "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }")
                                .arg(look.accent.name(QColor::HexArgb)));
    header->addWidget(m_toggle);
    column->addLayout(header);
    connect(m_toggle, &QPushButton::clicked, this, &CommentsPanel::toggleShowResolved);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(look.px(kCardGap));
    m_loadingRing = new ProgressRing(look.px(22), 2, ToolbarLook::color(kToolbarInk), list);
    // Ring and message stay at the top and the stretch comes last. rebuild() inserts cards just
    // before the last item, so nothing may be added after the stretch.
    m_list->addWidget(m_loadingRing, 0, Qt::AlignHCenter);
    m_message = centredLine(look, list);
    m_list->addWidget(m_message);
    m_list->addStretch(1);
    scroll->setWidget(list);
    list->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The listener ignores its arguments because rebuild() reads the provider itself. The direct
    // call after it shows the state that is already there.
    m_watch = container.listen(sceneCommentsProvider(*m_sceneId), [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

// Takes over only the editor. The scene and the read-only flag stay as given to the constructor,
// so another scene needs another panel.
void CommentsPanel::setInputs(const ToolPanelInputs &inputs)
{
    m_editor = inputs.editorRef;
}

// Walks the layout, so the cards come in on-screen order. The cast skips the ring, the message and
// the stretch, which has no widget. isVisibleTo() judges a card relative to the panel, so cards
// count even while the panel itself is not on screen.
QList<CommentThreadView *> CommentsPanel::threadViews() const
{
    QList<CommentThreadView *> shown;
    if (!m_list)
        return shown;
    for (int n = 0; n < m_list->count(); ++n)
        if (auto *view = qobject_cast<CommentThreadView *>(m_list->itemAt(n)->widget()); view && view->isVisibleTo(this))
            shown.append(view);
    return shown;
}

// Empty while cards or the loading ring are shown instead of a message.
QString CommentsPanel::listMessage() const
{
    return m_message && m_message->isVisibleTo(this) ? m_message->text() : QString();
}

bool CommentsPanel::isLoading() const
{
    return m_loadingRing && m_loadingRing->isVisibleTo(this);
}

// Brings the list in line with the provider and the resolved filter, ending in one of three
// states: the ring during a first load, a message on an error or an empty result, or the cards.
// Cards are matched by the id of the thread's first comment.
void CommentsPanel::rebuild()
{
    const AsyncValue<protocol::RecordList<SceneComment>> comments = m_container.read(sceneCommentsProvider(*m_sceneId));
    // A reload keeps the last list on screen until the new one arrives.
    const bool loading = comments.isLoading() && !comments.hasValue();
    m_loadingRing->setVisible(loading);
    std::vector<CommentThread> threads;
    // The error is tested first, so it wins over a list that may be held along with it, and no
    // cards are shown then.
    if (comments.hasError())
        m_message->setText(tr("Error: ") + protocol::noticeText(comments.errorPtr()));
    else if (comments.hasValue())
        threads = commentThreads(*comments.valueOrNull(), m_showResolved);
    // Tells an empty list apart by the filter: with two resolved threads and the filter on, this
    // says "No open comments."; showing resolved ones lists both.
    if (!comments.hasError() && !loading && threads.empty())
        m_message->setText(m_showResolved ? tr("No comments on this scene.") : tr("No open comments."));
    m_message->setVisible(comments.hasError() || (!loading && threads.empty()));
    if (comments.hasError())
        threads.clear();

    // Cards of threads still listed stay, with their reply fields; the rest go.
    std::vector<CommentThreadView *> old = std::move(m_threads);
    // A moved-from vector is only promised to be valid, not empty, so it is cleared before being
    // refilled.
    m_threads.clear();
    // Read once, so the ages on all cards are measured from the same moment.
    const protocol::Timestamp now = m_container.read(clockProvider)->currentTime();
    // With cards A, B and C on screen and threads B and D to show, B is reused and D is created,
    // while A and C stay behind in old and are removed below.
    for (const CommentThread &thread : threads) {
        CommentThreadView *view = nullptr;
        const auto found = std::ranges::find(old, thread.first.id, [](const CommentThreadView *card) { return card->thread().first.id; });
        if (found != old.end()) {
            view = *found;
            old.erase(found);
            // Taken out and inserted again at the end, so reused cards follow the new order too.
            m_list->removeWidget(view);
        } else {
            view = new CommentThreadView(m_container, m_look, *m_sceneId,
                                         [this](const SceneComment &comment) { jumpToAnchor(comment); }, m_readOnly,
                                         m_list->parentWidget());
        }
        view->setThread(thread, now);
        m_list->insertWidget(m_list->count() - 1, view);   // before the stretch
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
        m_threads.push_back(view);
    }
    for (CommentThreadView *view : old) {
        m_list->removeWidget(view);
        view->hide();
        // Deferred, because the rebuild may have been set off from one of this card's own signals.
        view->deleteLater();
    }
}

void CommentsPanel::toggleShowResolved()
{
    m_showResolved = !m_showResolved;
    // The label names what the next click does, not the present state.
    m_toggle->setText(m_showResolved ? tr("Hide Resolved") : tr("Show Resolved"));
    rebuild();
}

// Adds a comment to the scene, anchored to the editor's selection if there is one. The selection
// is read before the wait, so moving the cursor while the comment is being sent doesn't shift the
// anchor.
QCoro::Task<> CommentsPanel::addComment()
{
    const QString body = m_field->toPlainText().trimmed();
    if (body.isEmpty() || !m_sceneId || m_adding || m_readOnly)
        co_return;
    const DocumentEditorState *editor = m_editor ? m_editor->currentState() : nullptr;
    const SceneSelection selection = editor ? editor->getCurrentSelection() : SceneSelection{};
    CommentAnchor anchor;
    // A bare cursor has length 0 and gives an unanchored comment. A selection of "the old harbour"
    // at 120 gives index 120, length 15 and those words as the quote.
    if (selection.start && selection.length && *selection.length > 0) {
        anchor.index = *selection.start;
        anchor.length = *selection.length;
        if (selection.text && !selection.text->isEmpty())
            anchor.quote = selection.text;
    }
    QPointer self(this);
    // Copied out of the panel, so the id stays valid in the coroutine's frame if the panel goes
    // during the wait.
    const protocol::Uuid sceneId = *m_sceneId;
    m_adding = true;
    m_add->setBusy(true);
    try {
        co_await CommentActions::createComment(m_container, sceneId, anchor, body);
        if (self)
            m_field->clear();
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(this, tr("Error: ") + errorNow());
    }
    // Frees the button after success and failure alike. The field was cleared only on success, so
    // a failed comment can be sent again.
    if (self) {
        m_adding = false;
        m_add->setBusy(false);
    }
}

// Asks m_editor for its state at each jump, so the editor last given to setInputs() is used. Does
// nothing without an editor or without a complete anchor.
void CommentsPanel::jumpToAnchor(const SceneComment &comment) const
{
    DocumentEditorState *editor = m_editor ? m_editor->currentState() : nullptr;
    if (!editor || !comment.anchorIndex || !comment.anchorLength)
        return;
    editor->selectAndScrollToAnchor(*comment.anchorIndex, *comment.anchorLength, m_sceneId);
}

} // namespace brevadine::app
