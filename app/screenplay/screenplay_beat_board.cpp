// app/screenplay/screenplay_beat_board.cpp
#include "app/screenplay/screenplay_beat_board.h"

#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Shows scenes as cards in status columns and passes clicks on them to callbacks. setDocument()
// turns the script into beats; rebuild() filters them, refreshes the chips and replaces the
// content widget with new columns when the shown beats or the selection changed. A click runs from
// the card through the board's queued callbacks to the caller. Rebuilding deletes the old cards at
// once, so no card's event may be running at that moment. The details dialog stands apart: a
// coroutine that returns the edited texts.
const QColor kBeatIcon(0xC8, 0xCB, 0xE0);

QLabel *inkedLabel(const QString &text, const QColor &ink, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setInk(*label, ink);
    return label;
}

// Cards and columns paint their own rounded boxes: a style sheet costs more than the card.
void paintBox(QWidget &widget, const QColor &fill, const QColor &border, qreal radius)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of zero means none: columns pass a clear fill, unselected cards a clear border.
    painter.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
    painter.setBrush(fill.alpha() ? QBrush(fill) : Qt::NoBrush);
    // A one-pixel pen straddles its path, so half a pixel inward keeps it inside the widget: at
    // width 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

QToolButton *menuButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The style's own arrow sits in the corner over the words: the chip writes its arrow after them.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    // The button is the menu's parent and deletes it; setMenu() alone takes no ownership.
    button->setMenu(new QMenu(button));
    return button;
}

QString chipText(const QString &choice)
{
    return choice + QStringLiteral(" \u25BE");
}

// A card that answers a click anywhere on it.
class BeatCard : public QFrame
{
public:
    BeatCard(const ScreenplayBeat &beat, bool selected, const BeatBoardCallbacks &callbacks, const QIcon &editIcon,
             const QIcon &statusIcon, const ScreenplayInks &inks, QWidget *parent)
        : QFrame(parent), m_select([callbacks, id = beat.blockId] {
              if (callbacks.onSelectBeat)
                  callbacks.onSelectBeat(id);
          })
    {
        setObjectName(QStringLiteral("beat-card-") + beat.blockId);
        setProperty("selected", selected);
        m_selected = selected;
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(8, 6, 8, 6);
        column->setSpacing(2);
        auto *title = inkedLabel(QString(), inks.text, this);
        title->setObjectName(QStringLiteral("beatTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        // Cut once to 220 pixels at construction, not again on resize; the tooltip carries the
        // full title.
        title->setText(QFontMetrics(bold).elidedText(beat.title, Qt::ElideRight, 220));
        // Ignored lets the column become narrower than the title's text instead of being held open
        // by it.
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setToolTip(beat.title);
        column->addWidget(title);
        column->addWidget(inkedLabel(QString::number(beat.pageCount) + (beat.pageCount == 1 ? tr(" page") : tr(" pages")), inks.muted, this));
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        auto *edit = new QToolButton(this);
        edit->setObjectName(QStringLiteral("beat-edit-") + beat.blockId);
        edit->setToolTip(tr("Edit beat details"));
        edit->setIcon(editIcon);
        edit->setAutoRaise(true);
        connect(edit, &QToolButton::clicked, this, [callbacks, beat] {
            if (callbacks.onEditBeat)
                callbacks.onEditBeat(beat);
        });
        auto *status = new QToolButton(this);
        status->setObjectName(QStringLiteral("beat-status-") + beat.blockId);
        status->setToolTip(tr("Change beat status"));
        status->setIcon(statusIcon);
        status->setAutoRaise(true);
        // The menu is made when it is asked for: a menu for each of many cards would cost more
        // than the board.
        connect(status, &QToolButton::clicked, this, [status, callbacks, id = beat.blockId] {
            auto *menu = new QMenu(status);
            menu->setObjectName(QStringLiteral("beatStatusMenu"));
            // popup() returns at once, so the menu must outlive this handler and deletes itself
            // when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            for (const ScreenplayBeatStatus each : kScreenplayBeatStatuses)
                menu->addAction(beatStatusLabel(each), menu, [callbacks, id, each] {
                    if (callbacks.onStatusChanged)
                        callbacks.onStatusChanged(id, each);
                });
            menu->popup(status->mapToGlobal(QPoint(0, status->height())));
        });
        actions->addWidget(edit);
        actions->addWidget(status);
        column->addLayout(actions);
        if (beat.beatTag) {
            auto *tag = inkedLabel(*beat.beatTag, inks.muted, this);
            tag->setObjectName(QStringLiteral("beatTag"));
            column->addWidget(tag);
        }
        if (beat.summary) {
            auto *summary = inkedLabel(QString(), inks.text, this);
            summary->setObjectName(QStringLiteral("beatSummary"));
            summary->setWordWrap(true);
            summary->setToolTip(*beat.summary);
            // Two lines at most: what does not fit is cut with an ellipsis.
            const QFontMetrics metrics(summary->font());
            // The width budget is two lines of 230 pixels, 460 in total; the height cap backs it
            // up when wrapping needs more room. At a line spacing of 16 the cap is 34 pixels.
            summary->setText(metrics.elidedText(*beat.summary, Qt::ElideRight, 2 * 230));
            summary->setMaximumHeight(metrics.lineSpacing() * 2 + 2);
            column->addWidget(summary);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintBox(*this, m_selected ? QColor(124, 131, 253, 56) : QColor(255, 255, 255, 10),
                 m_selected ? QColor(0x7C, 0x83, 0xFD) : QColor(0, 0, 0, 0), 6);
    }
    // A left press released outside the card selects nothing. The base handler still runs on this
    // card after m_select(), so a select callback must not delete the card on the spot; the
    // board's callbacks queue their work and so keep to this.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_select();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_select;
    bool m_selected = false;
};

} // namespace

// The beat comes by value because the coroutine outlives the call that started it. Either text may
// come back empty, which says that its field was blank at saving; nullopt says that nothing was
// saved.
QCoro::Task<std::optional<std::pair<QString, QString>>> showBeatDetailsDialog(ProviderContainer &container, QWidget *parent,
                                                                              ScreenplayBeat beat)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Edit beat details"), BrevadineDialog::kSmallWidth, parent);
    dialog->setObjectName(QStringLiteral("beatDetailsDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QObject::tr("Beat tag")));
    auto *tag = new QLineEdit(beat.beatTag.value_or(QString()));
    tag->setObjectName(QStringLiteral("beat-details-tag"));
    column->addWidget(tag);
    column->addSpacing(8);
    column->addWidget(new QLabel(QObject::tr("Summary")));
    auto *summary = new QPlainTextEdit(beat.summary.value_or(QString()));
    summary->setObjectName(QStringLiteral("beat-details-summary"));
    summary->setTabChangesFocus(true);
    // Two to four lines plus 14 pixels: with a spacing of 16 the field is 46 to 78 high and
    // scrolls beyond that.
    const int line = QFontMetrics(summary->font()).lineSpacing();
    summary->setMinimumHeight(line * 2 + 14);
    summary->setMaximumHeight(line * 4 + 14);
    column->addWidget(summary);
    dialog->setContent(content);
    dialog->setFirstFocus(tag);
    // Shared by the Save handler and the coroutine, so it exists whatever becomes of the dialog.
    auto answer = std::make_shared<std::optional<std::pair<QString, QString>>>();
    DialogButton *cancel = dialog->addAction(QObject::tr("Cancel"), false);
    DialogButton *save = dialog->addAction(QObject::tr("Save"), true);
    save->setObjectName(QStringLiteral("beat-details-save"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    // The answer is stored before closing, since closing lets the awaiting code go on and read it.
    QObject::connect(save, &QPushButton::clicked, dialog, [dialog, tag, summary, answer] {
        *answer = std::pair(tag->text().trimmed(), summary->toPlainText().trimmed());
        dialog->closeWith(true);
    });
    // Return in the tag field saves; in the summary it starts a new line.
    QObject::connect(tag, &QLineEdit::returnPressed, save, &QPushButton::click);
    const BrevadineDialog::Result result = co_await dialog->run();
    // Reads the shared answer, not the fields, which belong to the dialog. A result other than
    // true, such as Cancel's false, gives none.
    co_return result == std::optional(true) ? *answer : std::nullopt;
}

// For a column without a board: makes its own icons and default inks. The board uses the other
// constructor to share one pair of icons among its columns.
BeatColumn::BeatColumn(ScreenplayBeatStatus status, const QList<ScreenplayBeat> &beats, const std::optional<QString> &selectedBlockId,
                       const BeatBoardCallbacks &callbacks, QWidget *parent)
    : BeatColumn(status, beats, selectedBlockId, callbacks, common::Icon("edit", kBeatIcon, 16).toQIcon(),
                 common::Icon("flag", kBeatIcon, 16).toQIcon(), ScreenplayInks(), parent)
{
}

// Takes the beats as already sorted out by status: it neither filters nor checks them, and the
// heading counts them as given, such as Draft · 3.
BeatColumn::BeatColumn(ScreenplayBeatStatus status, const QList<ScreenplayBeat> &beats, const std::optional<QString> &selectedBlockId,
                       const BeatBoardCallbacks &callbacks, const QIcon &editIcon, const QIcon &statusIcon, const ScreenplayInks &inks,
                       QWidget *parent)
    : QFrame(parent), m_status(status)
{
    setObjectName(QStringLiteral("beat-column-") + beatStatusStoredText(status));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    m_heading = inkedLabel(beatStatusLabel(status) + QStringLiteral(" · ") + QString::number(beats.size()), inks.text, this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    column->addWidget(m_heading);
    // With no selection the optional equals no id, so no card is marked.
    for (const ScreenplayBeat &beat : beats)
        column->addWidget(new BeatCard(beat, selectedBlockId == beat.blockId, callbacks, editIcon, statusIcon, inks, this));
}

void BeatColumn::paintEvent(QPaintEvent *)
{
    paintBox(*this, QColor(0, 0, 0, 0), QColor(255, 255, 255, 26), 8);
}

QString BeatColumn::heading() const
{
    return m_heading->text();
}

ScreenplayBeatBoard::ScreenplayBeatBoard(BeatBoardCallbacks callbacks, QWidget *parent, ScreenplayInks inks)
    : QWidget(parent), m_inks(std::move(inks))
{
    // Each answer changes the script, which rebuilds the board and deletes the card or menu that
    // asked: so it runs once that control's own event has ended.
    m_callbacks.onSelectBeat = [this, call = std::move(callbacks.onSelectBeat)](const QString &id) {
        // The timer's lambda owns copies of the callback and the id, as the card may be gone by
        // then; with the board as context, a board deleted first cancels the call. These wrappers
        // are never empty themselves, so the test for a missing callback happens here.
        QTimer::singleShot(0, this, [call, id] { if (call) call(id); });
    };
    m_callbacks.onStatusChanged = [this, call = std::move(callbacks.onStatusChanged)](const QString &id, ScreenplayBeatStatus status) {
        QTimer::singleShot(0, this, [call, id, status] { if (call) call(id, status); });
    };
    m_callbacks.onEditBeat = [this, call = std::move(callbacks.onEditBeat)](const ScreenplayBeat &beat) {
        QTimer::singleShot(0, this, [call, beat] { if (call) call(beat); });
    };
    setObjectName(QStringLiteral("screenplayBeatBoard"));
    m_editIcon = common::Icon("edit", kBeatIcon, 16).toQIcon();
    m_statusIcon = common::Icon("flag", kBeatIcon, 16).toQIcon();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *title = inkedLabel(tr("Beat board"), m_inks.text, this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_count = inkedLabel(QString(), m_inks.muted, this);
    m_count->setObjectName(QStringLiteral("beatCount"));
    header->addWidget(title);
    header->addWidget(m_count);
    header->addStretch(1);
    column->addLayout(header);

    m_unplanned = new QToolButton(this);
    m_unplanned->setObjectName(QStringLiteral("beat-filter-unplanned"));
    m_unplanned->setText(tr("Unplanned"));
    m_unplanned->setCheckable(true);
    connect(m_unplanned, &QToolButton::toggled, this, [this](bool on) {
        m_filter.unplannedOnly = on;
        rebuild();
    });
    column->addWidget(m_unplanned);
    m_tag = menuButton(QStringLiteral("beat-filter-tag"), this);
    // The tags are those of the script when the menu opens, hidden beats' included.
    connect(m_tag->menu(), &QMenu::aboutToShow, this, &ScreenplayBeatBoard::fillTagMenu);
    column->addWidget(m_tag);
    m_status = menuButton(QStringLiteral("beat-filter-status"), this);
    // Can rebuild straight away, because rebuild() replaces the cards but leaves this menu and its
    // actions alone.
    m_status->menu()->addAction(tr("All statuses"), this, [this] {
        m_filter.status.reset();
        rebuild();
    });
    for (const ScreenplayBeatStatus each : kScreenplayBeatStatuses)
        m_status->menu()->addAction(beatStatusLabel(each), this, [this, each] {
            m_filter.status = each;
            rebuild();
        });
    // The tag menu is filled afresh when it opens; a choice rebuilds after the menu let go of it.
    column->addWidget(m_status);
    for (QToolButton *chip : {m_unplanned, m_tag, m_status})
        setButtonInk(*chip, m_inks);
    m_body = new QVBoxLayout;
    column->addLayout(m_body, 1);
    // Runs last because it writes to the count, the chips and the body layout; with no document
    // yet it shows the empty message.
    rebuild();
}

void ScreenplayBeatBoard::setDocument(const screenplay::ScriptDocument &document, const std::optional<QString> &selectedBlockId)
{
    m_document = document;
    m_selected = selectedBlockId;
    // m_pages lives across calls, so a scene that did not change keeps its page count without
    // being set again. A tag filter stays even when its tag has left the script, and then matches
    // no beat until another is chosen.
    m_beats = buildScreenplayBeats(m_document, &m_pages);
    rebuild();
}

void ScreenplayBeatBoard::fillTagMenu()
{
    QMenu *menu = m_tag->menu();
    // clear() deletes the actions this menu owns, so opening it again adds no duplicates.
    menu->clear();
    const auto choose = [this](std::optional<QString> tag) {
        m_filter.tag = std::move(tag);
        QTimer::singleShot(0, this, &ScreenplayBeatBoard::rebuild);
    };
    menu->addAction(tr("All tags"), this, [choose] { choose(std::nullopt); });
    for (const QString &tag : beatTags(m_beats))
        menu->addAction(tag, this, [choose, tag] { choose(tag); });
}

void ScreenplayBeatBoard::rebuild()
{
    const QList<ScreenplayBeat> shown = filterScreenplayBeats(m_beats, m_filter);
    // The labels come before the early return because a filter can change without changing the
    // cards: with drafts alone on the board, choosing Draft shows the same beats but needs a new
    // chip text.
    m_count->setText(shown.size() == 1 ? tr("1 scene") : QString::number(shown.size()) + tr(" scenes"));
    m_tag->setText(chipText(m_filter.tag.value_or(tr("All tags"))));
    m_status->setText(chipText(m_filter.status ? beatStatusLabel(*m_filter.status) : tr("All statuses")));
    // A key outside the headings changes no card, unless its scene's page count.
    if (m_content && m_shownBeats == shown && m_shownSelected == m_selected)
        return;
    m_shownBeats = shown;
    m_shownSelected = m_selected;
    // Takes the columns and cards with it at once, and Qt removes the widget from m_body, so the
    // new one takes its place.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (shown.isEmpty()) {
        auto *empty = inkedLabel(tr("Add scene headings to start outlining the story."), m_inks.text, m_content);
        empty->setObjectName(QStringLiteral("beatBoardEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        column->addWidget(empty);
    } else {
        // A status without beats still gets its column, with a count of 0. Inside a column the
        // cards keep the script's order.
        for (const ScreenplayBeatStatus status : kScreenplayBeatStatuses) {
            QList<ScreenplayBeat> ofStatus;
            for (const ScreenplayBeat &beat : shown)
                if (beat.status == status)
                    ofStatus.push_back(beat);
            column->addWidget(new BeatColumn(status, ofStatus, m_selected, m_callbacks, m_editIcon, m_statusIcon, m_inks, m_content));
        }
    }
    column->addStretch(1);
    m_body->addWidget(m_content);
}

QString ScreenplayBeatBoard::countText() const
{
    return m_count->text();
}

QList<BeatColumn *> ScreenplayBeatBoard::columns() const
{
    // Direct children come back in creation order, which is the order of kScreenplayBeatStatuses;
    // the list is empty while the empty message shows.
    return m_content ? m_content->findChildren<BeatColumn *>(Qt::FindDirectChildrenOnly) : QList<BeatColumn *>();
}

QFrame *ScreenplayBeatBoard::card(const QString &blockId) const
{
    // Searches the whole tree, as cards sit inside columns; a beat hidden by the filter gives
    // null.
    return m_content ? m_content->findChild<QFrame *>(QStringLiteral("beat-card-") + blockId) : nullptr;
}

} // namespace brevadine::app

#include "moc_screenplay_beat_board.cpp"
