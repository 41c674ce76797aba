// app/help/documentation_dialog.cpp
#include "app/help/documentation_dialog.h"

#include "app/components/modal_barrier.h"
#include "app/components/view_helpers.h"
#include "app/components/window_translucency.h"
#include "app/dialogs/dialog_style.h"
#include "app/help/help_views.h"
#include "app/state/feature_flags.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <QCoroSignal>

namespace brevadine::app {
namespace {

// Shows the help topics in a frameless dialog that centres itself on its host window and has a
// wide and a narrow layout. The AI listener fills m_topics and corrects m_selected; fillList,
// paintRows and showDetail turn that state into widgets, and layOut decides which of them are
// visible and how large the frame is. Clicks and keys end in selectTopic, the back button in
// backToList. m_selected must be an index into m_topics whenever that list is not empty, and the
// rows of m_list keep the order of m_topics.
constexpr int kShadow = 12;
const QColor kBackground = QColor::fromRgba(0xFFEDEEF8);
const QColor kDocumentationDialogIndigo = QColor::fromRgba(0xFF6366F1);
const QColor kDocumentationDialogIndigoText = QColor::fromRgba(0xFF4F46E5);
const QColor kGreyIcon = QColor::fromRgba(0xFF8A8DA3);

} // namespace

// Erases from the copy that visibleHelpTopics returns, so the shared list keeps its activity log.
// That leaves fifteen topics with AI on and fourteen with it off.
std::vector<HelpTopic> DocumentationDialog::documentationTopics(bool aiEnabled)
{
    std::vector<HelpTopic> topics = visibleHelpTopics(aiEnabled);
    std::erase_if(topics, [](const HelpTopic &topic) { return topic.id == QLatin1String("activity_log"); });
    return topics;
}

// A 1280 by 800 window that counts as wide gives min(900, 1256) by min(720, 700), so 900 by 700.
// The outer clamp covers tiny windows: a width of 20 would give -4 and becomes 0. The shadow's
// margin is not included; layOut adds it.
QSize DocumentationDialog::frameSize(QSize window)
{
    const int widest = window.width() - 24;
    const int width = isMobileScreen(window.width()) ? widest : std::min(900, widest);
    return {std::max(width, 0), std::max(std::min(window.height() - 80, 700), 0)};
}

DocumentationDialog::DocumentationDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_container(container), m_host(parent ? parent->window() : nullptr),
      m_back(new QToolButton(this)), m_heading(new QLabel(this)), m_close(new QToolButton(this)), m_list(new QListWidget(this)),
      m_detail(new QScrollArea(this)), m_divider(new QWidget(this))
{
    setObjectName(QStringLiteral("documentationDialog"));
    setWindowTitle(tr("Documentation"));
    m_translucent = makeTranslucentIfShown(this);
    setAttribute(Qt::WA_DeleteOnClose);
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 12, 12);
    header->setSpacing(8);
    m_back->setObjectName(QStringLiteral("documentationBack"));
    m_back->setIcon(common::Icon("arrow_back", ink, 22));
    m_back->setIconSize(QSize(22, 22));
    m_back->setToolTip(tr("Back"));
    m_back->setAutoRaise(true);
    connect(m_back, &QToolButton::clicked, this, &DocumentationDialog::backToList);
    header->addWidget(m_back);
    m_heading->setObjectName(QStringLiteral("documentationHeading"));
    QFont headingFont = m_heading->font();
    headingFont.setPixelSize(26);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ink)));
    header->addWidget(m_heading, 1);
    m_close->setObjectName(QStringLiteral("documentationClose"));
    m_close->setIcon(common::Icon("close", withOpacity(ink, 0.6), 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setToolTip(tr("Close"));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close, 0, Qt::AlignTop);
    column->addLayout(header);
    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 22);"));
    column->addWidget(rule);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_list->setObjectName(QStringLiteral("documentationTopics"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setIconSize(QSize(22, 22));
    m_list->setSpacing(2);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Clicks are needed besides the change of current row: in the narrow list the first row is
    // already current at the start, and pressing it changes nothing. Where one click also
    // activates an item, both connections run and the second call builds the same page again.
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { selectTopic(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { selectTopic(m_list->row(item)); });
    // Moving through the wide list with the arrow keys shows each topic as it goes.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current. In the narrow layout the arrow keys only move
        // through the list; opening a topic takes a click or an activation.
        if (!m_narrow && row >= 0 && row != m_selected)
            selectTopic(row);
    });
    body->addWidget(m_list);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 22);"));
    body->addWidget(m_divider);
    m_detail->setObjectName(QStringLiteral("documentationDetail"));
    m_detail->setWidgetResizable(true);
    m_detail->setFrameShape(QFrame::NoFrame);
    m_detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detail->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    body->addWidget(m_detail, 1);
    column->addLayout(body, 1);

    if (m_host) {
        ModalBarrier::cover(m_host, this);
        m_host->installEventFilter(this);
    }
    // This callback is the one place that fills m_topics, so the first list comes through it as
    // well as later changes of the switch. It is installed after the widgets are built, because it
    // writes into m_list and m_detail, and before layOut, which reads m_topics.
    m_aiWatch = container.listen(
        aiEnabledProvider,
        [this](const bool *, const bool &enabled) {
            // The id is copied out before m_topics is replaced, since the old index may point at
            // another topic in the new list. The bound check covers the first run, when m_topics
            // is still empty.
            const QString shown = m_selected < int(m_topics.size()) ? m_topics[size_t(m_selected)].id : QString();
            m_topics = documentationTopics(enabled);
            // The same topic where the switch left it in the list; the first one where it went.
            const auto kept = std::ranges::find(m_topics, shown, &HelpTopic::id);
            // With AI on, settings is at index 14; switching AI off removes tools at 11, and
            // settings moves to 13. If tools itself was open, the selection falls back to 0.
            m_selected = kept == m_topics.end() ? 0 : int(kept - m_topics.begin());
            fillList();
            showDetail();
        },
        true);
    layOut();
}

void DocumentationDialog::fillList()
{
    // clear() and setCurrentRow() change the current row, and unblocked signals could call
    // selectTopic in the middle of the refill.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const HelpTopic &topic : m_topics) {
        auto *item = new QListWidgetItem(topic.title, m_list);
        item->setData(Qt::UserRole, topic.id);
        item->setSizeHint(QSize(0, 44));
    }
    m_list->setCurrentRow(m_selected);
    paintRows();
}

// The selected row on the wide list: a faint indigo band, an indigo icon and a bold title.
void DocumentationDialog::paintRows()
{
    const QColor ink = QColor::fromRgba(m_container.read(brevadineColorsProvider).ink);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const bool highlighted = !m_narrow && row == m_selected;
        QFont font = m_list->font();
        font.setPixelSize(15);
        font.setWeight(highlighted ? QFont::Bold : QFont::Medium);
        item->setFont(font);
        item->setIcon(common::Icon(m_topics[size_t(row)].icon, highlighted ? kDocumentationDialogIndigoText : kGreyIcon, 22));
        item->setBackground(highlighted ? QBrush(withOpacity(kDocumentationDialogIndigo, 0.14)) : QBrush());
        item->setForeground(ink);
    }
}

// Opens a topic for a click, a key or a caller; an index outside the list changes nothing. The two
// members are set first because the calls below work from them.
void DocumentationDialog::selectTopic(int index)
{
    if (index < 0 || index >= int(m_topics.size()))
        return;
    m_selected = index;
    m_detailShown = true;
    {
        const QSignalBlocker quiet(m_list);
        m_list->setCurrentRow(index);
    }
    paintRows();
    showDetail();
    layOut();
    // The list is hidden now, so the focus goes to the text, where the arrow keys scroll. In the
    // wide layout it stays where it was, and the arrow keys can go on through the list.
    if (m_narrow)
        m_detail->setFocus(Qt::OtherFocusReason);
}

void DocumentationDialog::backToList()
{
    m_detailShown = false;
    layOut();
    m_list->setFocus(Qt::OtherFocusReason);
}

// Builds the current topic's text anew each time, in the colours in force at that moment.
// setWidget takes ownership of the new widget and deletes the previous one, so pointers into the
// earlier text must not be kept.
void DocumentationDialog::showDetail()
{
    if (m_topics.empty())
        return;
    const HelpTopic &topic = m_topics[size_t(m_selected)];
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *text = new QWidget;
    text->setObjectName(QStringLiteral("documentationText"));
    text->setProperty("topicId", topic.id);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(28, 20, 28, 28);
    column->setSpacing(0);
    auto *title = new QLabel(topic.title, text);
    title->setObjectName(QStringLiteral("documentationTopicTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.ink))));
    title->setVisible(!m_narrow);   // the narrow header carries the title
    column->addWidget(title);
    column->addSpacing(m_narrow ? 0 : 12);
    addHelpTopicText(column, topic, colors);
    column->addStretch(1);
    m_detail->setWidget(text);   // the previous topic's text goes with it
    m_detail->verticalScrollBar()->setValue(0);
}

// Brings the dialog in line with the host's size and the current state, and may be called
// repeatedly. The wide layout shows list, divider and text; the narrow one shows either the list
// or the text.
void DocumentationDialog::layOut()
{
    const QSize window = m_host ? m_host->size() : QSize(1280, 800);
    const bool narrow = isMobileScreen(window.width());
    // The list's highlight and the title above the text depend on m_narrow, so both are redone
    // when the layout flips, after the flag is updated. A resize within one layout leaves the text
    // widget alone.
    if (narrow != m_narrow) {
        m_narrow = narrow;
        paintRows();
        showDetail();
    }
    const bool detailOnly = m_narrow && m_detailShown;
    m_back->setVisible(detailOnly);
    m_heading->setText(detailOnly && !m_topics.empty() ? m_topics[size_t(m_selected)].title : tr("Documentation"));
    m_list->setVisible(!detailOnly);
    m_list->setSelectionMode(m_narrow ? QAbstractItemView::NoSelection : QAbstractItemView::SingleSelection);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: none; }"
                                         " QListWidget::item { padding-left: 12px; border-radius: 8px; }"
                                         " QListWidget::item:selected { background: %1; color: %2; }")
                              .arg(cssColor(withOpacity(kDocumentationDialogIndigo, m_narrow ? 0 : 0.14)),
                                   cssColor(QColor::fromRgba(m_container.read(brevadineColorsProvider).ink))));
    // setFixedWidth sets both the minimum and the maximum, so a return to the narrow layout has to
    // release both, or the list would stay 240 wide.
    if (m_narrow) {
        m_list->setMinimumWidth(0);
        m_list->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        m_list->setFixedWidth(240);
    }
    m_divider->setVisible(!m_narrow);
    m_detail->setVisible(!m_narrow || m_detailShown);
    const QSize frame = frameSize(window);
    setFixedSize(frame.width() + 2 * kShadow, frame.height() + 2 * kShadow);
    if (m_host) {
        const QPoint center = m_host->mapToGlobal(m_host->rect().center());
        move(center - QPoint(width() / 2, height() / 2));
    }
}

void DocumentationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    layOut();
    m_list->setFocus(Qt::OtherFocusReason);
}

bool DocumentationDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layOut();
    return QDialog::eventFilter(watched, event);
}

void DocumentationDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_translucent) {
        // The card fills the shadow's room too: a rounded card would stand on black.
        painter.fillRect(rect(), kBackground);
        painter.setPen(QColor(0, 0, 0, 64));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // Twelve nearly clear layers lie over each other: one at the outer rim and all twelve close to
    // the card, where they add up to an alpha of about 34 of 255. That makes the soft fade.
    for (int ring = kShadow; ring > 0; --ring) {
        QPainterPath path;
        path.addRoundedRect(card.translated(0, 4).adjusted(-ring, -ring, ring, ring), 16 + ring, 16 + ring);
        painter.fillPath(path, QColor(0, 0, 0, 3));
    }
    QPainterPath shape;
    // Half a pixel inwards puts the one-pixel outline on pixel centres, so antialiasing does not
    // smear it over two.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    painter.fillPath(shape, kBackground);
    painter.setPen(QPen(QColor(0, 0, 0, 26), 1));
    painter.drawPath(shape);
}

QCoro::Task<> showDocumentation(ProviderContainer &container, QWidget *parent)
{
    // Closing deletes the dialog because of WA_DeleteOnClose; a QPointer then turns null where a
    // plain pointer would dangle.
    QPointer<DocumentationDialog> dialog = new DocumentationDialog(container, parent);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    co_await qCoro(dialog.data(), &QDialog::finished);
}

} // namespace brevadine::app
