// app/tasks/task_board_pieces.cpp
#include "app/tasks/task_board_pieces.h"

#include "app/components/flow_layout.h"
#include "app/components/view_helpers.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "common/json_text.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {

using protocol::Task;

namespace {

// Turns tasks into painted cards and groups the cards of one status in a column that takes drops.
// A card works out its text, colours, fonts and chips once, in its constructor; after that
// layoutFor estimates a height from average character widths, and paintEvent draws inside the
// numbers it gave. A press that moves becomes a drag carrying the task's id, and a press released
// in place emits opened. The column under the pointer looks the id up through its findTask
// callback, compares statuses and hands a real move to onDrop. No code here changes a task's
// status: that is left to the callback.
constexpr QRgb kStrong = 0xFF6366F1;
constexpr QRgb kQuiet = 0xFF6F8A7A;
constexpr QRgb kDueColor = 0xFF9698B4;

// Style sheet form of a colour with the given opacity from 0 to 1: kStrong at 0.14 gives "rgba(99,
// 102, 241, 0.14)". The colour's own alpha is ignored.
QString rgba(const QColor &color, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

} // namespace

QRgb taskPriorityColor(const QString &priority)
{
    return priority == QStringLiteral("high") || priority == QStringLiteral("medium") ? kStrong : kQuiet;
}

// Inserts that are not strings, such as an embedded image, are skipped, but one element of the
// wrong shape empties the whole result. [{"insert":"Buy
// "},{"insert":{"image":"x"}},{"insert":"milk\n"}] gives "Buy milk".
QString taskPlainText(const QString &description)
{
    try {
        const common::Json list = common::parseJson(description.toUtf8());
        if (!list.is_array())
            return {};
        QString text;
        for (const common::Json &element : list) {
            if (!element.is_object())
                return {};
            const auto insert = element.find("insert");
            if (insert == element.end())
                return {};
            if (insert->is_string())
                text += QString::fromStdString(insert->get<std::string>());
        }
        return text.trimmed();
    } catch (...) {
        return {};   // plain text or broken JSON shows nothing on the card
    }
}

// A task without a due date is never overdue, and one due exactly at `now` is not overdue yet.
// QDateTime compares instants, so the two times may be in different time zones.
bool isTaskOverdue(const Task &task, const QDateTime &now)
{
    return task.dueDate && task.dueDate->toDateTime() < now && task.status != QStringLiteral("completed");
}

QString taskDueText(const protocol::Timestamp &due)
{
    // The switch to local time must come before the date is taken: 23:30 UTC on March 5 is already
    // March 6 two hours further east.
    return QLocale().toString(due.toDateTime().toLocalTime().date(), QStringLiteral("MMM d"));
}

// ---- the card

namespace {

// Sizes in pixels, shared by layoutFor and paintEvent: a change to the paddings or the bar has to
// reach both, or the text is wrapped at another width than the one estimated. A card 280 wide
// leaves 280 - 4 - 14 - 12 = 250 for its text.
constexpr int kBar = 4;
constexpr int kPadLeft = 14;   // from the bar
constexpr int kPadRight = 12;
constexpr int kPadY = 10;
constexpr int kChipHeight = 18;
constexpr int kChipGap = 5;
constexpr int kChipRowGap = 4;
constexpr int kChipIcon = 11;

// At most `lines` lines of the text wrapped at `width`, the last one cut with an ellipsis.
QStringList clippedLines(const QString &text, const QFont &font, int width, int lines)
{
    QStringList out;
    // This also covers `lines` of 0, which estimatedLines gives in just these two cases. Past this
    // point `lines` must be at least 1, or the test for the last line would never match.
    if (text.isEmpty() || width <= 0)
        return out;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line takes all the remaining text, not just what fits, so that
        // elidedText can tell whether something is cut. With `lines` 2, the first line is added as
        // wrapped and the second is the rest, shortened if it is too wide. simplified() turns line
        // breaks in that rest into spaces.
        if (out.size() == lines - 1) {
            out << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// The lines a text takes at `width`, at most `most`, from its length in average characters: a
// board of a thousand cards is laid out without shaping a word. Painting wraps the visible
// cards' texts for real and cuts what does not fit.
int estimatedLines(const QString &text, double averageChar, int width, int most)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    const double advance = double(text.size()) * averageChar;
    // Text that isn't empty takes at least one line. For example, 50 characters of 7 pixels make
    // 350; at a width of 250 that is 1.4, rounded up to 2 lines, while 120 characters would need 4
    // and are held to `most`.
    return std::clamp(int(std::ceil(advance / width)), 1, most);
}

} // namespace

// m_task has to stay the first of these members: the description and the priority colour are read
// from it, since the `task` parameter has been moved from by then.
TaskCard::TaskCard(ProviderContainer &container, Task task, QWidget *parent)
    : QWidget(parent), m_task(std::move(task)), m_description(taskPlainText(m_task.description)),
      m_priority(QColor::fromRgba(taskPriorityColor(m_task.priority)))
{
    setObjectName(QStringLiteral("taskCard"));
    setProperty("taskId", m_task.id.toString());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The fixed vertical policy keeps a column with few cards from stretching them; the spare
    // height goes to the stretch below the last card.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    m_dim = QColor::fromRgba(colors.softInk);
    m_dim.setAlphaF(0.8);
    // Painted text takes the display scale by hand: the scale reaches widgets' fonts, not these.
    const double scale = uiScaleFactor(container.read(uiScaleProvider));
    m_titleFont = font();
    m_titleFont.setPixelSize(qRound(13 * scale));
    m_titleFont.setWeight(QFont::DemiBold);
    m_textFont = font();
    m_textFont.setPixelSize(qRound(12 * scale));
    m_chipFont = font();
    m_chipFont.setPixelSize(qRound(10 * scale));
    m_chipFont.setWeight(QFont::DemiBold);
    // A chip keeps the icon name as a bare pointer, so pass a string literal or something else
    // that outlives the card. Null means a chip without an icon. The order of the calls is the
    // order on the card.
    const auto addChip = [&](QString text, QColor color, const char *icon) { m_chips.push_back(Chip{std::move(text), color, icon}); };
    // This chip is added unconditionally, so a card has at least one row of chips, and layoutFor
    // counts on that for its height.
    addChip(capitalize(m_task.priority), m_priority, nullptr);
    // Overdue is decided here, once: a card that passes its due date while on show keeps its
    // colour until it is built again.
    if (m_task.dueDate)
        addChip(taskDueText(*m_task.dueDate), QColor::fromRgba(isTaskOverdue(m_task, QDateTime::currentDateTimeUtc()) ? kStrong : kDueColor),
                "calendar_today");
    if (m_task.team)
        addChip(m_task.team->name, QColor::fromRgba(colors.softInk), "group");
    // Both the profile and its pen name are optional; without either there is no assignee chip.
    if (m_task.assignedToProfile && m_task.assignedToProfile->penName)
        addChip(*m_task.assignedToProfile->penName, QColor::fromRgba(colors.info), "person");
    // The font measures are taken once and kept as plain numbers, so that layoutFor needs no font
    // work when the layout asks for heights.
    const QFontMetrics titleMetrics(m_titleFont);
    const QFontMetrics textMetrics(m_textFont);
    m_titleChar = titleMetrics.averageCharWidth();
    m_titleLine = titleMetrics.lineSpacing();
    m_textChar = textMetrics.averageCharWidth();
    m_textLine = textMetrics.lineSpacing();
    m_chipChar = QFontMetrics(m_chipFont).averageCharWidth();
}

QStringList TaskCard::chipTexts() const
{
    QStringList texts;
    for (const Chip &chip : m_chips)
        texts << chip.text;
    return texts;
}

// Places everything for a width without drawing. The cache needs no other key than the width,
// because the task, fonts and chips don't change after construction. The reference returned holds
// until a call with another width replaces the entry.
const TaskCard::Layout &TaskCard::layoutFor(int width) const
{
    // The layout asks the height for a width many times over: it is worked out once per width.
    if (m_layout && m_layout->first == width)
        return m_layout->second;
    Layout layout;
    const int inner = width - kBar - kPadLeft - kPadRight;
    layout.titleLines = estimatedLines(m_task.title, m_titleChar, inner, 2);
    layout.descriptionLines = estimatedLines(m_description, m_textChar, inner, 2);
    int y = kPadY + layout.titleLines * m_titleLine + 5;
    if (layout.descriptionLines > 0)
        y += layout.descriptionLines * m_textLine + 5;
    int x = kBar + kPadLeft;
    for (const Chip &chip : m_chips) {
        // 6 of padding on both sides, the icon with its gap of 3, and the estimated text with 15 %
        // to spare. Five characters of 6 pixels come to 34.5, rounded up to 35, so with an icon
        // the chip is 12 + 14 + 35 = 61 wide.
        const int chipWidth = 12 + (chip.icon ? kChipIcon + 3 : 0) + int(std::ceil(double(chip.text.size()) * m_chipChar * 1.15));
        // The first chip of a row is never wrapped, even when it is wider than the card; otherwise
        // it would leave an empty row behind it.
        if (x > kBar + kPadLeft && x + chipWidth > width - kPadRight) {
            x = kBar + kPadLeft;
            y += kChipHeight + kChipRowGap;
        }
        layout.chips.emplace_back(x, y, chipWidth, kChipHeight);
        x += chipWidth + kChipGap;
    }
    layout.height = y + kChipHeight + kPadY;
    m_layout.emplace(width, std::move(layout));
    return m_layout->second;
}

int TaskCard::heightForWidth(int width) const
{
    return layoutFor(width).height;
}

void TaskCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_inactive)
        painter.setOpacity(0.35);
    // The margin leaves room for the shadow, which is the same box moved down and painted first,
    // so just its lower edge shows.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    // The shadow, deeper under the pointer.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, m_hovered ? 28 : 12));
    painter.drawRoundedRect(box.translated(0, m_hovered ? 2 : 1), 10, 10);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, Qt::white);
    painter.save();
    // Clipping to the card's shape rounds the bar's left corners with it. The restore below lifts
    // the clip before the border and the text are drawn.
    painter.setClipPath(shape);
    painter.fillRect(QRectF(box.left(), box.top(), kBar, box.height()), m_priority);
    painter.restore();
    QColor border = m_hovered ? m_priority : QColor(0xE3, 0xE5, 0xEE);
    if (m_hovered)
        border.setAlphaF(0.35);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const Layout &layout = layoutFor(width());
    const int left = kBar + kPadLeft;
    const int inner = width() - left - kPadRight;
    int y = kPadY;
    painter.setFont(m_titleFont);
    painter.setPen(QColor(0x0A, 0x0B, 0x12));
    const QFontMetrics titleMetrics(m_titleFont);
    // The estimated line count is the limit for the real wrapping, so the title can't run into
    // what is placed below it.
    for (const QString &line : clippedLines(m_task.title, m_titleFont, inner, layout.titleLines)) {
        // drawText takes the baseline, not the top of the line, hence the ascent.
        painter.drawText(left, y + titleMetrics.ascent(), line);
        y += m_titleLine;
    }
    // Back to the estimated position: the real wrapping may have given fewer lines than estimated,
    // and the chips below stand where the estimate put them.
    y = kPadY + layout.titleLines * m_titleLine + 5;
    painter.setFont(m_textFont);
    painter.setPen(m_dim);
    const QFontMetrics textMetrics(m_textFont);
    for (const QString &line : clippedLines(m_description, m_textFont, inner, layout.descriptionLines)) {
        painter.drawText(left, y + textMetrics.ascent(), line);
        y += m_textLine;
    }
    painter.setFont(m_chipFont);
    const QFontMetrics chipMetrics(m_chipFont);
    for (size_t n = 0; n < m_chips.size(); ++n) {
        const Chip &chip = m_chips[n];
        // layoutFor made one rectangle for each chip in the same order, so one index serves both
        // lists.
        const QRect at = layout.chips[n];
        QColor tint = chip.color;
        tint.setAlphaF(0.10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(at, 4, 4);
        int x = at.left() + 6;
        if (chip.icon) {
            common::Icon(chip.icon, chip.color, kChipIcon).paint(painter, QRectF(x, at.top() + (kChipHeight - kChipIcon) / 2.0, kChipIcon, kChipIcon));
            x += kChipIcon + 3;
        }
        painter.setPen(chip.color);
        // QRect::right() is left + width - 1, which the + 1 makes good. A chip at 18, 61 wide,
        // with its text from 38, has 78 - 38 + 1 = 41 for it: the estimated 35 and the right
        // padding. Text wider than that is elided.
        const QRect textBox(x, at.top(), at.right() - x + 1, kChipHeight);
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, chipMetrics.elidedText(chip.text, Qt::ElideRight, textBox.width()));
    }
}

void TaskCard::setInactive(bool inactive)
{
    m_inactive = inactive;
    update();
}

void TaskCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The faded card stays flat while its drag runs, even if the pointer crosses it.
    m_hovered = !m_inactive;
    update();
}

void TaskCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void TaskCard::mousePressEvent(QMouseEvent *event)
{
    // m_pressedAt is set just for a left press on an active card, and both a drag and a click
    // start from it.
    if (event->button() == Qt::LeftButton && !m_inactive)
        m_pressedAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void TaskCard::mouseMoveEvent(QMouseEvent *event)
{
    // No long press: the card goes with the pointer once it has moved at all.
    if (m_pressedAt && (event->position().toPoint() - *m_pressedAt).manhattanLength() >= 2) {
        const QPoint grabbed = *m_pressedAt;
        // Cleared before the drag starts, so a release that still reaches the card isn't taken for
        // a click. Nothing may touch the card after startDrag: it can be deleted while the drag
        // runs.
        m_pressedAt.reset();
        startDrag(grabbed);
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TaskCard::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before the reset below. A press that is let go outside the card opens nothing.
    const bool tapped = m_pressedAt.has_value() && rect().contains(event->position().toPoint());
    m_pressedAt.reset();
    QWidget::mouseReleaseEvent(event);
    if (tapped && !m_inactive)
        emit opened(m_task);
}

void TaskCard::startDrag(const QPoint &grabbed)
{
    // The picture under the pointer: the card 280 wide at 90 %, held where it was grabbed.
    const QPixmap card = grab();
    // A card 400 wide gives 0.7, so a grab at (100, 50) becomes a hot spot at (70, 35) and the
    // same point stays under the pointer.
    const double scale = width() > 0 ? 280.0 / width() : 1.0;
    QPixmap picture(card.size() * scale);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setOpacity(0.9);
        painter.drawPixmap(picture.rect(), card);
    }
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kTaskDragMimeType), m_task.id.toString().toUtf8());
    // exec returns when the drag is over, and the board may have been rebuilt and this card
    // deleted meanwhile; the guarded pointer tells.
    QPointer<TaskCard> self(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(grabbed * scale);
    setInactive(true);
    m_hovered = false;
    drag->exec(Qt::MoveAction);
    if (self)
        setInactive(false);   // a card whose task moved is built anew in its new column
}

// ---- the column

KanbanColumn::KanbanColumn(ProviderContainer &container, const TaskColumnLook &look, std::vector<Task> tasks,
                           std::function<std::optional<Task>(const QString &)> findTask, std::function<void(const Task &, const QString &)> onDrop,
                           std::function<void(const Task &)> onOpen, QWidget *parent)
    : QFrame(parent), m_look(look), m_findTask(std::move(findTask)), m_onDrop(std::move(onDrop))
{
    setObjectName(QStringLiteral("kanbanColumn"));
    setProperty("status", QString::fromLatin1(look.status));
    // The cards and the scroll area don't accept drops themselves, so Qt gives the drag events
    // over them to the column.
    setAcceptDrops(true);
    const QColor accent = QColor::fromRgba(look.accent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setFixedSize(26, 26);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(rgba(accent, 0.14)));
    icon->setPixmap(common::Icon(look.icon, accent, 16).pixmap());
    header->addWidget(icon);
    auto *label = new QLabel(tr(look.label), this);
    label->setStyleSheet(QStringLiteral("font-weight: 700; color: #0A0B12; background: transparent;"));
    header->addWidget(label, 1);
    // Counted before the loop below moves the tasks into their cards.
    auto *badge = new QLabel(QString::number(tasks.size()), this);
    badge->setObjectName(QStringLiteral("columnCount"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumWidth(24);
    badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 1px 7px; font-size: 11px; font-weight: 700;")
                             .arg(rgba(accent, 0.14), accent.name()));
    header->addWidget(badge);
    column->addLayout(header);

    if (tasks.empty()) {
        auto *empty = new QWidget(this);
        empty->setObjectName(QStringLiteral("emptyColumn"));
        auto *middle = new QVBoxLayout(empty);
        auto *inbox = new QLabel(empty);
        inbox->setAlignment(Qt::AlignCenter);
        inbox->setPixmap(common::Icon("inbox", QColor(0x9C, 0xA0, 0xC0), 32).pixmap());
        middle->addWidget(inbox);
        auto *text = new QLabel(tr("No tasks here"), empty);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: #9698B4; background: transparent;"));
        middle->addWidget(text);
        middle->addStretch(1);
        column->addWidget(empty, 1);
        m_cards = nullptr;
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        auto *list = new QWidget(scroll);
        m_cards = new QVBoxLayout(list);
        m_cards->setContentsMargins(0, 0, 0, 0);
        m_cards->setSpacing(8);
        for (Task &task : tasks) {
            auto *card = new TaskCard(container, std::move(task), list);
            connect(card, &TaskCard::opened, this, [onOpen](const Task &opened) { onOpen(opened); });
            m_cards->addWidget(card);
        }
        // Takes the height the cards leave free, so they stay packed at the top.
        m_cards->addStretch(1);
        scroll->setWidget(list);
        list->setAutoFillBackground(false);   // setWidget fills it: the column's own fill shows through
        column->addWidget(scroll, 1);
    }
    setDragOver(false);
}

std::vector<TaskCard *> KanbanColumn::cards() const
{
    std::vector<TaskCard *> found;
    // The search goes down through all levels, as the cards sit in the scroll area's inner widget.
    // An empty column gives an empty list.
    for (TaskCard *card : findChildren<TaskCard *>())
        found.push_back(card);
    return found;
}

std::optional<Task> KanbanColumn::draggedTask(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTaskDragMimeType)))
        return std::nullopt;
    // Looked up anew at every call, so the status compared is the one the board holds now, not the
    // one at the start of the drag. An id that has left the list gives nullopt, like foreign data.
    return m_findTask(QString::fromUtf8(data->data(QString::fromLatin1(kTaskDragMimeType))));
}

void KanbanColumn::setDragOver(bool over)
{
    m_dragOver = over;
    update();
}

void KanbanColumn::paintEvent(QPaintEvent *)
{
    // Painted, not styled: a style sheet here would reach every card below.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(m_look.accent);
    QColor fill = m_dragOver ? accent : QColor(102, 107, 136);
    fill.setAlphaF(m_dragOver ? 0.07 : 0.04);
    QColor border = m_dragOver ? accent : QColor(102, 107, 136);
    border.setAlphaF(m_dragOver ? 0.35 : 0.12);
    const double width = m_dragOver ? 1.5 : 1.0;
    painter.setPen(QPen(border, width));
    painter.setBrush(fill);
    // Moved in by half the pen's width, 0.75 for the wide border, so the stroke isn't cut off at
    // the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 14, 14);
}

void KanbanColumn::dragEnterEvent(QDragEnterEvent *event)
{
    if (!draggedTask(event->mimeData())) {
        event->ignore();
        return;
    }
    // Without this acceptance Qt would send the column no move events.
    event->acceptProposedAction();   // moves over every column are followed; only another's status drops
    setDragOver(true);
}

void KanbanColumn::dragMoveEvent(QDragMoveEvent *event)
{
    const std::optional<Task> task = draggedTask(event->mimeData());
    if (!task) {
        event->ignore();
        return;
    }
    setDragOver(true);
    if (task->status != status())
        event->acceptProposedAction();
    else
        event->ignore();   // its own column: the drop would change nothing
}

void KanbanColumn::dragLeaveEvent(QDragLeaveEvent *event)
{
    QFrame::dragLeaveEvent(event);
    setDragOver(false);
}

void KanbanColumn::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight is cleared here, before any early
    // return.
    setDragOver(false);
    const std::optional<Task> task = draggedTask(event->mimeData());
    // Checked again although dragMoveEvent refuses the same cases: the list may have changed since
    // the last move.
    if (!task || task->status == status()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const Task dropped = *task;
    const QString to = status();
    m_onDrop(dropped, to);   // the board changes the status once the drag has ended: it rebuilds this column
}

} // namespace brevadine::app
