// app/support/support_widgets.cpp
#include "app/support/support_widgets.h"

#include "app/components/flow_layout.h"
#include "app/dialogs/dialog_style.h"
#include "app/support/attachments.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace brevadine::app {

// Builds the pieces the support and feedback dialogs are put together from: badges, list tiles,
// the list pane and attachment chips. ListPlace stacks four pages: spinner, empty text, error and
// scrolled list. To fill it, a caller asks showUnlessItems first; if that returns false, it takes
// the cleared column from items, adds its rows and ends with showItems. Object names matter here,
// since some widgets are found again by them.
QLabel *supportBadge(const QString &text, const QColor &color, bool border, const QString &name, QWidget *parent)
{
    auto *badge = new QLabel(text, parent);
    badge->setObjectName(name);
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: %3; border-radius: 6px; padding: 2px 8px;"
                                        " font-size: 11px; font-weight: 700; }")
                             .arg(cssColor(color), cssColor(withOpacity(color, 0.12)),
                                  border ? QStringLiteral("1px solid ") + cssColor(withOpacity(color, 0.35)) : QStringLiteral("none")));
    badge->setProperty("badgeColor", color);
    return badge;
}

SupportListTile supportListTile(const SocialLook &look, const SupportTileNames &names, const SupportTileContent &content, bool selected,
                                std::function<void()> choose)
{
    auto *tile = new SelectableTile(look, std::move(choose));
    tile->setObjectName(names.tile);
    tile->setProperty(names.idProperty, content.id);
    tile->setSelected(selected);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    auto *icon = new QLabel(tile);
    icon->setObjectName(names.icon);
    icon->setProperty("iconColor", content.iconColor);
    icon->setPixmap(common::Icon(content.iconName, content.iconColor, 18).pixmap());
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = socialText(QString(), 13, content.titleColor, selected ? QFont::DemiBold : QFont::Normal, tile);
    title->setObjectName(names.title);
    // The label is made empty and filled here because eliding needs the metrics of its final font.
    // The cut is made once for titleWidth pixels, so a later resize does not renew it.
    title->setText(title->fontMetrics().elidedText(content.title, Qt::ElideRight, content.titleWidth));
    texts->addWidget(title);
    row->addLayout(texts, 1);
    // The text column is handed back so that the caller can add lines below the title.
    return {tile, icon, texts};
}

ListPlace::ListPlace(const SocialLook &look, const QString &emptyText, const QString &name, QWidget *parent)
    : QStackedWidget(parent), m_spinner(socialSpinner(look)), m_empty(socialText(emptyText, 13, look.muted)),
      m_error(socialErrorText(QString(), name + QStringLiteral("Error"))), m_list(new QWidget), m_column(new QVBoxLayout(m_list))
{
    setObjectName(name);
    m_empty->setObjectName(name + QStringLiteral("Empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto *scroll = new QScrollArea;
    // slideToEnd finds the scroll area by this name, so the two must change together.
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(m_list);
    addWidget(m_spinner);
    addWidget(m_empty);
    addWidget(m_error);
    // This is page 3, which showItems selects by number, so the order of these four calls matters.
    addWidget(scroll);
}

void ListPlace::showLoading()
{
    setCurrentWidget(m_spinner);
}

void ListPlace::showEmpty()
{
    setCurrentWidget(m_empty);
}

void ListPlace::showError(const QString &error)
{
    m_error->setText(QObject::tr("Error: ") + error);
    setCurrentWidget(m_error);
}

// Loading outranks an error, and an error outranks emptiness: a reload after a failure shows the
// spinner, and a failed load with no items shows the error, not the empty text. True means that
// one of those pages is now up and no rows are needed.
bool ListPlace::showUnlessItems(bool loading, bool empty, const std::optional<QString> &error)
{
    if (loading)
        showLoading();
    else if (error)
        showError(*error);
    else if (empty)
        showEmpty();
    else
        return false;
    return true;
}

QVBoxLayout *ListPlace::items()
{
    // takeAt hands over the layout item, which is deleted here; the stretch from showItems is such
    // an item without a widget. Rows must be widgets added directly, as those inside a nested
    // layout would not be removed. The widgets go later, since a click on one of them may be what
    // led to this refill.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    return m_column;
}

void ListPlace::showItems()
{
    // The stretch holds a short list at the top. Call this once per fill, after the last row, or
    // later rows would land below the stretch.
    m_column->addStretch(1);
    setCurrentIndex(3);
}

void ListPlace::slideToEnd(int duration)
{
    // Waits for the event loop, so that rows just added can be laid out and counted in the scroll
    // bar's maximum. With this object as context, the call is dropped if the place is destroyed
    // first.
    QTimer::singleShot(0, this, [this, duration] {
        auto *scroll = findChild<QScrollArea *>(objectName() + QStringLiteral("Scroll"));
        if (!scroll || !scroll->isVisible())
            return;
        // No start value is set, so the slide begins wherever the bar stands.
        auto *slide = new QPropertyAnimation(scroll->verticalScrollBar(), "value", this);
        slide->setDuration(duration);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->setEndValue(scroll->verticalScrollBar()->maximum());
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

SupportListPane supportListPane(const SocialLook &look, const QString &name, const QString &newText, const QString &newName,
                                const QString &emptyText, const QString &listName, QWidget *parent)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(name);
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(8);
    auto *newButton = new QPushButton(newText, pane);
    newButton->setObjectName(newName);
    newButton->setCursor(Qt::PointingHandCursor);
    column->addWidget(newButton);
    auto *rule = new QFrame(pane);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(cssColor(look.rule)));
    column->addWidget(rule);
    auto *list = new ListPlace(look, emptyText, listName, pane);
    column->addWidget(list, 1);
    // The button is returned unconnected; the caller decides what it does.
    return {pane, newButton, list};
}

// Gives an empty string while the spinner or the list is up.
QString ListPlace::shownText() const
{
    if (currentWidget() == m_empty)
        return m_empty->text();
    if (currentWidget() == m_error)
        return m_error->text();
    return {};
}

QWidget *attachmentChips(const SocialLook &look, const std::vector<std::pair<QString, QString>> &files, const QString &serverBase,
                         QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("attachmentChips"));
    auto *flow = new FlowLayout(6, holder);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, url] : files)
        flow->addWidget(new AttachmentChip(look.primary, name, url, serverBase, holder));
    return holder;
}

// Takes any record with fileName and fileUrl and passes the pairs on to the overload above.
template<typename Attachment>
QWidget *attachmentChips(const SocialLook &look, const std::vector<Attachment> &attachments, const QString &serverBase, QWidget *parent)
{
    std::vector<std::pair<QString, QString>> files;
    for (const Attachment &attachment : attachments)
        files.emplace_back(attachment.fileName, attachment.fileUrl);
    return attachmentChips(look, files, serverBase, parent);
}

// The template's body is visible only in this source file, so each attachment type used elsewhere
// needs an instantiation here, or linking fails.
template QWidget *attachmentChips(const SocialLook &, const std::vector<protocol::SupportTicketAttachment> &, const QString &, QWidget *);
template QWidget *attachmentChips(const SocialLook &, const std::vector<protocol::BugReportAttachment> &, const QString &, QWidget *);

void fillPendingChips(QWidget *holder, const SocialLook &look, const QStringList &names, const std::function<void(int)> &remove)
{
    // Later: the chip whose close mark is being pressed is among them.
    for (QWidget *chip : holder->findChildren<QWidget *>(QStringLiteral("pendingAttachmentChip"), Qt::FindDirectChildrenOnly)) {
        chip->hide();
        // The new name keeps a chip that still awaits deletion from being found again by the next
        // fill.
        chip->setObjectName(QStringLiteral("removedAttachmentChip"));
        chip->deleteLater();
    }
    // Each chip keeps its position in names, so the holder must be refilled after every removal:
    // once file 1 of 0, 1, 2 is gone, the old file 2 is at 1. The holder must already have a
    // layout.
    for (int index = 0; index < names.size(); ++index)
        holder->layout()->addWidget(new PendingAttachmentChip(look.ink, names[index], [remove, index] { remove(index); }, holder));
    holder->setVisible(!names.isEmpty());
}

} // namespace brevadine::app

#include "moc_support_widgets.cpp"
