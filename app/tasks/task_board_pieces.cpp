// app/tasks/task_board_pieces.cpp
#include "app/tasks/task_board_pieces.h"

#include "app/components/flow_layout.h"
#include "app/components/view_helpers.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"
#include "common/json_text.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::Task;

namespace {

constexpr QRgb kStrong = 0xFF6366F1;
constexpr QRgb kQuiet = 0xFF6F8A7A;
constexpr QRgb kDueColor = 0xFF9698B4;

QString rgba(const QColor &color, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

QWidget *chip(const QString &text, const QColor &color, const char *icon, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("taskChip"));
    box->setProperty("chipText", text);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("QWidget#taskChip { background: %1; border-radius: 4px; }").arg(rgba(color, 0.10)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(3);
    if (icon) {
        auto *picture = new QLabel(box);
        picture->setPixmap(common::Icon(icon, color, 11).pixmap());
        row->addWidget(picture);
    }
    auto *label = new QLabel(text, box);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 10px; font-weight: 600; background: transparent;").arg(color.name()));
    row->addWidget(label);
    return box;
}

QLabel *clippedText(const QString &text, const QString &style, int lines, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    label->setMaximumHeight(label->fontMetrics().lineSpacing() * lines + 4);   // at most `lines` lines
    return label;
}

} // namespace

QRgb taskPriorityColor(const QString &priority)
{
    return priority == QStringLiteral("high") || priority == QStringLiteral("medium") ? kStrong : kQuiet;
}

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

bool isTaskOverdue(const Task &task, const QDateTime &now)
{
    return task.dueDate && task.dueDate->toDateTime() < now && task.status != QStringLiteral("completed");
}

QString taskDueText(const protocol::Timestamp &due)
{
    return QLocale().toString(due.toDateTime().toLocalTime().date(), QStringLiteral("MMM d"));
}

// ---- the card

TaskCard::TaskCard(ProviderContainer &container, Task task, QWidget *parent)
    : QFrame(parent), m_container(container), m_task(std::move(task)), m_priority(QColor::fromRgba(taskPriorityColor(m_task.priority)))
{
    setObjectName(QStringLiteral("taskCard"));
    setProperty("taskId", m_task.id.toString());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("priorityBar"));
    bar->setFixedWidth(4);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background: %1; border-top-left-radius: 9px; border-bottom-left-radius: 9px;").arg(m_priority.name()));
    row->addWidget(bar);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(10, 10, 12, 10);
    column->setSpacing(5);
    QLabel *title = clippedText(m_task.title, QStringLiteral("font-size: 13px; font-weight: 600; color: #0A0B12; background: transparent;"), 2, this);
    title->setObjectName(QStringLiteral("taskTitle"));
    column->addWidget(title);
    if (const QString plain = taskPlainText(m_task.description); !plain.isEmpty()) {
        QLabel *description = clippedText(plain, QStringLiteral("font-size: 12px; color: %1; background: transparent;")
                                                     .arg(rgba(QColor::fromRgba(colors.softInk), 0.8)), 2, this);
        description->setObjectName(QStringLiteral("taskDescription"));
        column->addWidget(description);
    }
    auto *meta = new QWidget(this);
    meta->setObjectName(QStringLiteral("taskMeta"));
    auto *chips = new FlowLayout(5, meta);
    chips->setContentsMargins(0, 2, 0, 0);
    chips->addWidget(chip(capitalize(m_task.priority), m_priority, nullptr, meta));
    if (m_task.dueDate) {
        const QColor due = QColor::fromRgba(isTaskOverdue(m_task, QDateTime::currentDateTimeUtc()) ? kStrong : kDueColor);
        chips->addWidget(chip(taskDueText(*m_task.dueDate), due, "calendar_today", meta));
    }
    if (m_task.team)
        chips->addWidget(chip(m_task.team->name, QColor::fromRgba(colors.softInk), "group", meta));
    if (m_task.assignedToProfile && m_task.assignedToProfile->penName)
        chips->addWidget(chip(*m_task.assignedToProfile->penName, QColor::fromRgba(colors.info), "person", meta));
    column->addWidget(meta);
    row->addLayout(column, 1);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 1);
    setGraphicsEffect(shadow);
    showHover(false);
}

void TaskCard::showHover(bool over)
{
    const QString border = over ? rgba(m_priority, 0.35) : QStringLiteral("#E3E5EE");
    setStyleSheet(QStringLiteral("QFrame#taskCard { background: white; border: 1px solid %1; border-radius: 10px; }").arg(border));
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect())) {
        shadow->setBlurRadius(over ? 14 : 4);
        shadow->setColor(QColor(0, 0, 0, over ? 40 : 18));
    }
}

void TaskCard::setInactive(bool inactive)
{
    m_inactive = inactive;
    if (inactive) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(0.35);
        setGraphicsEffect(fade);
    } else {
        setGraphicsEffect(new QGraphicsDropShadowEffect(this));
        showHover(false);
    }
}

void TaskCard::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    if (!m_inactive)
        showHover(true);
}

void TaskCard::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (!m_inactive)
        showHover(false);
}

void TaskCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_inactive)
        m_pressedAt = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void TaskCard::mouseMoveEvent(QMouseEvent *event)
{
    // No long press: the card goes with the pointer once it has moved at all.
    if (m_pressedAt && (event->position().toPoint() - *m_pressedAt).manhattanLength() >= 2) {
        const QPoint grabbed = *m_pressedAt;
        m_pressedAt.reset();
        startDrag(grabbed);
        return;
    }
    QFrame::mouseMoveEvent(event);
}

void TaskCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressedAt.has_value() && rect().contains(event->position().toPoint());
    m_pressedAt.reset();
    QFrame::mouseReleaseEvent(event);
    if (tapped && !m_inactive)
        emit opened(m_task);
}

void TaskCard::startDrag(const QPoint &grabbed)
{
    // The picture under the pointer: the card 280 wide at 90 %, held where it was grabbed.
    const QPixmap card = grab();
    const double scale = card.width() > 0 ? 280.0 / width() : 1.0;
    QPixmap picture(card.size() * scale);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setOpacity(0.9);
        painter.drawPixmap(picture.rect(), card);
    }
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kTaskDragMimeType), m_task.id.toString().toUtf8());
    QPointer<TaskCard> self(this);
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(picture);
    drag->setHotSpot(grabbed * scale);
    setInactive(true);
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
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto *list = new QWidget(scroll);
        m_cards = new QVBoxLayout(list);
        m_cards->setContentsMargins(0, 0, 0, 0);
        m_cards->setSpacing(8);
        for (Task &task : tasks) {
            auto *card = new TaskCard(container, std::move(task), list);
            connect(card, &TaskCard::opened, this, [onOpen](const Task &opened) { onOpen(opened); });
            m_cards->addWidget(card);
        }
        m_cards->addStretch(1);
        scroll->setWidget(list);
        column->addWidget(scroll, 1);
    }
    setDragOver(false);
}

std::vector<TaskCard *> KanbanColumn::cards() const
{
    std::vector<TaskCard *> found;
    for (TaskCard *card : findChildren<TaskCard *>())
        found.push_back(card);
    return found;
}

std::optional<Task> KanbanColumn::draggedTask(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(kTaskDragMimeType)))
        return std::nullopt;
    return m_findTask(QString::fromUtf8(data->data(QString::fromLatin1(kTaskDragMimeType))));
}

void KanbanColumn::setDragOver(bool over)
{
    m_dragOver = over;
    const QColor accent = QColor::fromRgba(m_look.accent);
    if (over)
        setStyleSheet(QStringLiteral("QFrame#kanbanColumn { background: %1; border: 1.5px solid %2; border-radius: 14px; }")
                          .arg(rgba(accent, 0.07), rgba(accent, 0.35)));
    else
        setStyleSheet(QStringLiteral("QFrame#kanbanColumn { background: rgba(102, 107, 136, 0.04); border: 1px solid rgba(102, 107, 136, 0.12);"
                                     " border-radius: 14px; }"));
}

void KanbanColumn::dragEnterEvent(QDragEnterEvent *event)
{
    if (!draggedTask(event->mimeData())) {
        event->ignore();
        return;
    }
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
    setDragOver(false);
    const std::optional<Task> task = draggedTask(event->mimeData());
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
