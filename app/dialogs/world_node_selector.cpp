// app/dialogs/world_node_selector.cpp
#include "app/dialogs/world_node_selector.h"

#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Lets the user search the entries of one type and keeps the picked one in m_chosen, as a name
// without an id. toggle() opens the list and watchQuery() then subscribes to the search for the
// current text; each edit while it is open replaces that subscription. Results arrive in
// showNodes(), which shows either the list or a message in its place. Picking or clearing changes
// m_chosen, and showChosen() must follow to bring the chip and the clear button up to date.
QIcon worldNodeSelectorDot(const QColor &color)
{
    QPixmap picture(10, 10);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 8, 8));
    return QIcon(picture);
}

// The button is made without a parent; adding it to the selector's layout gives it one, and with
// it an owner.
QToolButton *fieldButton(const QString &text, const QString &tip, const QString &name)
{
    auto *button = new QToolButton;
    button->setText(text);
    button->setToolTip(tip);
    button->setObjectName(name);
    button->setAutoRaise(true);
    return button;
}

// Taps on the field open or close the list, as the expand button does.
class TapFilter : public QObject
{
public:
    // The selector is also the QObject parent, so the filter is deleted with it and the pointer
    // stays valid for the filter's life.
    TapFilter(WorldNodeSelector *selector) : QObject(selector), m_selector(selector) {}
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the press counts. Qt reports the second press of a double click as a different
        // event type, so a double click toggles once.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_selector->toggle();
        // The base class returns false, so the press still reaches the line edit and places the
        // cursor there.
        return QObject::eventFilter(watched, event);
    }
private:
    WorldNodeSelector *m_selector;
};

} // namespace

WorldNodeSelector::WorldNodeSelector(ProviderContainer &container, protocol::Uuid projectId, protocol::WorldNodeType type,
                                     const QString &caption, std::optional<QString> chosen, QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(projectId), m_type(type),
      m_typeName(QString::fromLatin1(protocol::protocolEnumNames(type)[size_t(type)])), m_chosen(std::move(chosen)),
      m_search(new QLineEdit), m_clear(fieldButton(QStringLiteral("×"), tr("Clear selection"), QStringLiteral("clearSelection"))),
      m_expand(fieldButton(QStringLiteral("▾"), {}, QStringLiteral("expandList"))), m_list(new QListWidget), m_message(new QLabel),
      m_chip(new QLabel)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_search->setPlaceholderText(tr("Search or type ") + caption);
    row->addWidget(m_search, 1);
    row->addWidget(m_clear);
    QToolButton *refreshButton = fieldButton(QStringLiteral("⟳"), tr("Refresh ") + m_typeName + QStringLiteral("s"), QStringLiteral("refreshList"));
    row->addWidget(refreshButton);
    row->addWidget(m_expand);
    column->addLayout(row);
    m_list->setObjectName(QStringLiteral("nodeList"));
    m_list->setMaximumHeight(200);
    m_list->hide();
    column->addWidget(m_list);
    m_message->setObjectName(QStringLiteral("listMessage"));
    m_message->hide();
    column->addWidget(m_message);
    m_chip->setObjectName(QStringLiteral("chosenChip"));
    m_chip->setStyleSheet(QStringLiteral("background: rgba(124, 58, 237, 0.12); color: #4C1D95; border-radius: 10px; padding: 3px 10px;"));
    column->addWidget(m_chip, 0, Qt::AlignLeft);
    m_search->installEventFilter(new TapFilter(this));
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_chosen.reset();
        showChosen();
    });
    connect(refreshButton, &QToolButton::clicked, this, [this] { refresh(); });
    connect(m_expand, &QToolButton::clicked, this, [this] { toggle(); });
    connect(m_search, &QLineEdit::textChanged, this, [this] { watchQuery(); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        m_chosen = item->text();
        // Must come before clear(), which emits textChanged and so calls watchQuery(); with m_open
        // already false that call returns at once instead of starting a search for the empty text.
        m_open = false;
        m_search->clear();   // the query is never saved
        m_list->hide();
        m_message->hide();
        m_expand->setText(QStringLiteral("▾"));
        showChosen();
    });
    // Whether a single click activates an item depends on the platform's style, so clicks are
    // passed on as activations and one click is enough to pick.
    connect(m_list, &QListWidget::itemClicked, m_list, &QListWidget::itemActivated);
    showChosen();
}

// isVisible() is true only when the parents are shown too, so the result is empty while the
// selector itself is not on screen.
QString WorldNodeSelector::listMessage() const
{
    return m_message->isVisible() ? m_message->text() : QString();
}

// Refreshes before it flips the state, so that on opening the stored results are already
// invalidated when watchQuery() subscribes.
void WorldNodeSelector::toggle()
{
    refresh();
    m_open = !m_open;
    m_expand->setText(m_open ? QStringLiteral("▴") : QStringLiteral("▾"));
    if (m_open) {
        watchQuery();
    } else {
        // Drops the subscription, so that a result arriving after closing cannot show the list
        // again.
        m_watch = {};
        m_list->hide();
        m_message->hide();
    }
}

// Invalidates the project's nodes and the nodes of this type, and a search only for the text now
// in the field. With "an" typed, three providers are invalidated; with an empty field, two.
void WorldNodeSelector::refresh()
{
    m_container.invalidate(worldNodesProvider(m_projectId));
    m_container.invalidate(worldNodesByTypeProvider(WorldNodeTypeKey{m_projectId, m_type}));
    if (!m_search->text().isEmpty())
        m_container.invalidate(searchWorldNodesProvider(WorldNodeSearchKey{m_projectId, m_type, m_search->text()}));
}

void WorldNodeSelector::watchQuery()
{
    if (!m_open)
        return;
    const WorldNodeSearchKey key{m_projectId, m_type, m_search->text()};
    // Assigning replaces the subscription for the previous text, so the list follows only the
    // newest query.
    m_watch = m_container.listen(
        searchWorldNodesProvider(key), [this](const AsyncValue<WorldNodeList> *, const AsyncValue<WorldNodeList> &nodes) { showNodes(nodes); },
        true);
}

// Loading and errors are ruled out before value() is read, so the value is touched only when there
// is one. Loading is tested first, so a reload shows its message even if an error is also set.
void WorldNodeSelector::showNodes(const AsyncValue<WorldNodeList> &nodes)
{
    m_list->clear();
    QString message;
    if (nodes.isLoading())
        message = tr("Loading…");
    else if (nodes.hasError())
        message = tr("Error loading ") + m_typeName + QStringLiteral("s");
    else if (nodes.value().empty())
        message = tr("No ") + m_typeName + tr("s found");
    const QColor color = m_type == protocol::WorldNodeType::character ? QColor(0x6D, 0x8E, 0xAD) : QColor(0x6D, 0xAD, 0x8E);
    // An empty message means that the nodes arrived and there is at least one. The same test
    // decides below which of the label and the list is visible, so the two never show together.
    if (message.isEmpty())
        for (const protocol::WorldNode &node : nodes.value())
            m_list->addItem(new QListWidgetItem(worldNodeSelectorDot(color), node.name));
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_list->setVisible(message.isEmpty());
}

// Visibility follows whether a name is set, not whether it has any text, so the clear button is
// there whenever m_chosen has something to reset.
void WorldNodeSelector::showChosen()
{
    m_chip->setText(m_chosen.value_or(QString()));
    m_chip->setVisible(m_chosen.has_value());
    m_clear->setVisible(m_chosen.has_value());
}

} // namespace brevadine::app
