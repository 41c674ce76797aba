// app/plot_grid/scene_card.cpp
#include "app/plot_grid/scene_card.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/plot_grid/board_buttons.h"
#include "app/plot_grid/scene_status.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/tab_host.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Draws one scene as a card whose title, synopsis and status are painted buttons, and writes the
// synopsis and the status independently of each other. Control enters through the clicks wired in
// the constructor and through setScene() when the scene is reloaded; showScene(), showStatus() and
// showEditing() then carry the held state into the child widgets. Both writes are coroutines that
// may resume after the card is gone, so they copy what they need first and test a QPointer before
// touching a member. Once a write is stored they invalidate the draft's scene provider.
constexpr QRgb kTitleInk = 0xFF262A3C;
constexpr QRgb kMutedInk = 0xFF8A8FA8;
// Alpha 0x14 is 20, the same value the style sheet in divider() spells out; change the two
// together.
constexpr QRgb kDivider = 0x14000000;   // black at 8 %
constexpr int kPadding = 12;
constexpr int kSynopsisLines = 5;
constexpr int kSynopsisMinHeight = 66;

QFont sized(QFont font, int pixels, bool bold = false, bool italic = false)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The line has no parent here; the layout it is added to gives it one, and with that an owner.
QFrame *divider()
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 20);"));
    return line;
}

// The title band: the title in bold on one line and the open-in-new-tab mark at the right.
class TitleBand final : public BoardButton
{
public:
    explicit TitleBand(QWidget *parent) : BoardButton(parent) { setFixedHeight(40); }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = sized(this->font(), 14, true);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kTitleInk));
        // Keeps the text clear of the mark: 12 of padding, 16 of icon and 8 of gap come off the
        // right. On a 260 wide card the title gets x 12 to 224 and the icon starts at 232.
        const QRect textRect = rect().adjusted(kPadding, 0, -(kPadding + 16 + 8), 0);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
        const QRect iconRect(width() - kPadding - 16, (height() - 16) / 2, 16, 16);
        common::Icon("open_in_new", QColor::fromRgba(kMutedInk), 16).paint(painter, iconRect);
        paintFocus(painter, QColor::fromRgba(kTitleInk));
    }
};

// The synopsis as read: up to five lines, or the placeholder; a press starts the edit.
class SynopsisArea final : public BoardButton
{
public:
    explicit SynopsisArea(QWidget *parent) : BoardButton(parent) {}
    // The height follows the lines that paintEvent() will draw, since both go through shown().
    // With a line spacing of 16, five lines need 5 * 16 + 24 = 104, while two need 56 and are
    // raised to 66.
    [[nodiscard]] QSize sizeHint() const override
    {
        const int lines = text().isEmpty() ? 1 : int(shown().count(u'\n')) + 1;
        return {SceneCard::kWidth, std::max(kSynopsisMinHeight, lines * QFontMetrics(bodyFont()).lineSpacing() + 2 * kPadding)};
    }
    // Equal to the hint, so a tight layout does not squeeze the area and cut off its last lines.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect textRect = rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
        if (text().isEmpty()) {
            painter.setFont(sized(font(), 13, false, true));
            painter.setPen(QColor::fromRgba(kMutedInk));
            painter.drawText(textRect, Qt::AlignTop | Qt::AlignLeft, tr("Add a synopsis…"));
        } else {
            painter.setFont(bodyFont());
            painter.setPen(QColor::fromRgba(kTitleInk));
            painter.drawText(textRect, Qt::AlignTop | Qt::AlignLeft, shown());
        }
        paintFocus(painter, QColor::fromRgba(kTitleInk));
    }
private:
    [[nodiscard]] QFont bodyFont() const { return sized(font(), 13); }
    [[nodiscard]] QString shown() const
    {
        // Measures against the card's fixed width, not width(), because the size hint is asked for
        // before the area has been laid out. The text column is 260 - 24 = 236 wide.
        return elideToLines(text(), bodyFont(), SceneCard::kWidth - 2 * kPadding, kSynopsisLines);
    }
};

// The status pill: the label in the status colour on a 12 % fill inside a 30 % border, and a
// small drop-down arrow.
class StatusPill final : public BoardButton
{
public:
    explicit StatusPill(QWidget *parent) : BoardButton(parent) {}
    // The label decides the pill's width, so the layout has to be told as well as the painting.
    void setStatus(const QString &status)
    {
        m_color = sceneStatusColor(status);
        setText(sceneStatusLabel(status));
        updateGeometry();
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // 10 before the label, then 22 for the gap, the arrow and the right margin. A label 30
        // wide gives a pill of 62: text from 10 to 40, arrow from 46 to 54.
        return {QFontMetrics(labelFont()).horizontalAdvance(text()) + 10 + 6 + 12 + 4, 24};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color;
        fill.setAlphaF(0.12);
        QColor border = m_color;
        // Keyboard focus shows as a stronger border here, in place of the paintFocus() call the
        // other two buttons use.
        border.setAlphaF(hasFocus() ? 0.8 : 0.3);
        // Half a pixel in on each side, so the one-pixel border falls on whole pixels and is not
        // clipped at the edge.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.setFont(labelFont());
        painter.setPen(m_color);
        painter.drawText(rect().adjusted(10, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
        const QPointF tip(width() - 12, height() / 2.0 + 2.5);
        const QPointF arrow[3] = {tip + QPointF(-4, -5), tip + QPointF(4, -5), tip};
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawPolygon(arrow, 3);
    }
private:
    [[nodiscard]] QFont labelFont() const { return sized(font(), 11, true); }
    QColor m_color;
};

} // namespace

// Builds the synopsis and its editor once and later only switches their visibility, which lets
// typed text survive reloads. m_shownStatus is read from the member m_scene, as the parameter has
// been moved from; this relies on m_scene being declared before it.
SceneCard::SceneCard(ProviderContainer &container, TabHost *controller, protocol::Scene scene, protocol::Uuid draftId,
                     QWidget *parent)
    : QWidget(parent), m_container(container), m_controller(controller), m_scene(std::move(scene)), m_draftId(draftId),
      m_shownStatus(m_scene.status)
{
    setObjectName(QStringLiteral("sceneCard"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleBand = new TitleBand(this);
    m_titleBand->setObjectName(QStringLiteral("cardTitleBand"));
    connect(m_titleBand, &QPushButton::clicked, this, &SceneCard::openScene);
    column->addWidget(m_titleBand);
    column->addWidget(divider());

    // Only one of the synopsis and its editor is there at a time, and the card is as high as it.
    m_synopsis = new SynopsisArea(this);
    m_synopsis->setObjectName(QStringLiteral("synopsisArea"));
    connect(m_synopsis, &QPushButton::clicked, this, &SceneCard::startEditing);
    column->addWidget(m_synopsis);
    auto *editor = new QWidget(this);
    m_editor = editor;
    // Set on the editor and not on the card, so the rules reach the field and the two buttons but
    // not the painted parts.
    editor->setStyleSheet(boardActionStyleSheet(container)
                          + QStringLiteral("QPlainTextEdit { background: white; color: #262A3C; border: 1px solid #D8DAE6; "
                                           "border-radius: 8px; padding: 4px; }"
                                           "QPlainTextEdit:focus { border: 1px solid #9698B4; }"));
    auto *editColumn = new QVBoxLayout(editor);
    editColumn->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    editColumn->setSpacing(8);
    m_field = new QPlainTextEdit(editor);
    m_field->setObjectName(QStringLiteral("synopsisField"));
    m_field->setPlaceholderText(tr("Summarize this scene…"));
    m_field->setTabChangesFocus(true);   // Enter is a new line; Tab reaches Cancel and Save
    m_field->setFont(sized(font(), 13));
    const int line = QFontMetrics(m_field->font()).lineSpacing();
    // The field grows from three to five lines: at a line spacing of 16 that is 60 to 92 pixels.
    m_field->setMinimumHeight(3 * line + 12);
    m_field->setMaximumHeight(5 * line + 12);
    editColumn->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new DialogButton(tr("Cancel"), false, editor);
    m_cancel->setObjectName(QStringLiteral("synopsisCancel"));
    m_save = new DialogButton(tr("Save"), true, editor);
    m_save->setObjectName(QStringLiteral("synopsisSave"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    editColumn->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &SceneCard::cancelEditing);
    // save() returns a task that nobody awaits here; it runs on by itself and handles its own
    // errors.
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(editor);
    column->addWidget(divider());

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(kPadding, 8, kPadding, 8);
    auto *pill = new StatusPill(this);
    m_statusPill = pill;
    m_statusPill->setObjectName(QStringLiteral("statusPill"));
    m_statusPill->setToolTip(tr("Set status"));
    connect(m_statusPill, &QPushButton::clicked, this, [this] {
        // A popup, not exec(): the board goes on while the menu is open.
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("statusMenu"));
        // A new menu is made for each press, so it must delete itself on closing or the card would
        // collect them.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const SceneStatusRow &row : kSceneStatuses) {
            // Copied into a string that the action's lambda holds by value, as the menu outlasts
            // this handler.
            const QString value = QString::fromLatin1(row.value);
            menu->addAction(tr(row.label), this, [this, value] { setStatus(value); });
        }
        menu->popup(m_statusPill->mapToGlobal(QPoint(0, m_statusPill->height())));
    });
    bottom->addWidget(m_statusPill);
    bottom->addStretch();
    m_words = new QLabel(this);
    m_words->setObjectName(QStringLiteral("cardWords"));
    m_words->setFont(sized(font(), 12));
    m_words->setStyleSheet(QStringLiteral("color: #8A8FA8;"));
    bottom->addWidget(m_words);
    column->addLayout(bottom);

    // These two come last because they write to nearly all the children created above.
    showScene();
    showEditing();
}

// Leaves m_text, m_editing and the field alone, so a reload in the middle of an edit does not
// disturb the typing.
void SceneCard::setScene(protocol::Scene scene)
{
    m_scene = std::move(scene);
    // With "draft" stored and "final" being saved, a reload may still bring "draft"; without this
    // test the pill would jump back to Draft until the write ends.
    if (m_statusWrites == 0)
        m_shownStatus = m_scene.status;
    showScene();
}

void SceneCard::showScene()
{
    m_titleBand->setText(m_scene.title);
    // The band elides a long title, so the tool tip carries the whole of it.
    m_titleBand->setToolTip(m_scene.title);
    m_synopsis->setText(shownSummary());
    m_synopsis->updateGeometry();
    m_words->setText(QString::number(m_scene.wordCount) + tr(" words"));
    showStatus();
}

void SceneCard::showStatus()
{
    // The cast holds because the constructor puts nothing but a StatusPill in this member, whose
    // type is local to this source file and unknown to the header.
    static_cast<StatusPill *>(m_statusPill)->setStatus(m_shownStatus);
}

// Derives the visible part and the enabled controls from m_editing and m_saving alone; call it
// after changing either. While saving, the editor stays in view but is locked, so the text cannot
// drift from what was sent.
void SceneCard::showEditing()
{
    m_synopsis->setVisible(!m_editing);
    m_editor->setVisible(m_editing);
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(!m_saving);
    m_save->setLoading(m_saving);
    m_field->setReadOnly(m_saving);
    updateGeometry();
}

// A missing summary and one of blanks alone both come out empty, which makes the synopsis area
// show its placeholder.
QString SceneCard::shownSummary() const
{
    return m_scene.summary.value_or(QString()).trimmed();
}

void SceneCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(kDivider), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// The tab host is held by a QPointer, so a press after it was destroyed, or on a card made without
// one, does nothing.
void SceneCard::openScene()
{
    if (m_controller)
        m_controller->openTab(WorkspaceTab(WorkspaceTabKind::scene, m_scene.id.toString(), m_scene.title));
}

void SceneCard::startEditing()
{
    if (!m_text)
        m_text = m_scene.summary.value_or(QString());
    m_editing = true;
    m_field->setPlainText(*m_text);
    // setPlainText() puts the cursor at the start; the author goes on writing at the end.
    m_field->moveCursor(QTextCursor::End);
    showEditing();
    m_field->setFocus(Qt::OtherFocusReason);
}

// Drops the typed text by setting m_text back to the summary as shown. It cannot run during a
// save, as Cancel is disabled then.
void SceneCard::cancelEditing()
{
    m_editing = false;
    m_text = shownSummary();
    showEditing();
    m_synopsis->setFocus(Qt::OtherFocusReason);
}

// Sends the field's text and closes the editor only on success; after a failure the editor stays
// open with the text, ready for another try.
QCoro::Task<> SceneCard::save()
{
    // One save at a time: a second call while the first is waiting returns without sending.
    if (m_saving)
        co_return;
    // Everything used after the wait is taken now, since the members are gone if the card is
    // destroyed meanwhile.
    QPointer self(this);
    ProviderContainer &container = m_container;   // outlives every view
    const protocol::Uuid sceneId = m_scene.id;
    const protocol::Uuid draftId = m_draftId;
    m_text = m_field->toPlainText();
    // The trimmed text is what gets stored: "  A storm  " is sent as "A storm". A cleared field
    // sends an empty string, which differs from the nullopt that setStatus() passes for the
    // synopsis.
    const QString summary = m_text->trimmed();
    m_saving = true;
    showEditing();
    try {
        co_await ProjectActions::updateSceneSynopsis(container, sceneId, summary, std::nullopt);
        // Outside the check on self: the stored scene has changed even if this card no longer
        // exists, and other views must not keep the old list.
        container.invalidate(draftChaptersAndScenesProvider(OptionalId(draftId)));
        if (self) {
            m_scene.summary = summary;   // as stored now; the reload brings the same
            m_editing = false;
            showScene();
        }
    } catch (...) {
        if (self)
            SnackBar::show(this, tr("Could not save synopsis: ") + protocol::noticeText(std::current_exception()));
    }
    // Success and failure meet here, and either may arrive after the card was destroyed.
    if (!self)
        co_return;
    m_saving = false;
    showEditing();
    // On success the field that had the focus has just been hidden, so the focus goes to the
    // synopsis; after a failure it is left where it is.
    if (!m_editing)
        m_synopsis->setFocus(Qt::OtherFocusReason);
}

// Shows the choice at once and writes it afterwards. The status is taken by value because the
// coroutine still needs it after the caller has returned.
QCoro::Task<> SceneCard::setStatus(QString status)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const protocol::Uuid sceneId = m_scene.id;
    const protocol::Uuid draftId = m_draftId;
    m_shownStatus = status;
    // Counted and not flagged, as the menu can start a second write before the first has ended.
    ++m_statusWrites;
    showStatus();
    try {
        co_await ProjectActions::updateSceneSynopsis(container, sceneId, std::nullopt, status);
        if (self) {
            // Counted down before the invalidation below, so that the reload it causes may move
            // the pill again.
            --m_statusWrites;
            // Makes this the value a later failure returns to: after "final" is stored, a failed
            // change to "outline" shows Final again.
            m_scene.status = status;
        }
        container.invalidate(draftChaptersAndScenesProvider(OptionalId(draftId)));
    } catch (...) {
        // Told, and back to what is stored: a pill that kept the choice would claim a save.
        if (self) {
            --m_statusWrites;
            m_shownStatus = m_scene.status;
            showStatus();
            SnackBar::show(this, tr("Error: ") + protocol::noticeText(std::current_exception()));
        }
    }
}

} // namespace brevadine::app
