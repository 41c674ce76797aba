// app/support/support_panel.cpp
#include "app/support/support_panel.h"

#include "app/components/modal_barrier.h"
#include "app/components/window_translucency.h"
#include "app/dialogs/dialog_style.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds a frameless dialog that paints its own card and shadow and stays centred on its host
// window. The constructor makes the header and an empty body, and setPanes fills that body. place
// then sizes and centres the panel on each show and whenever the host moves or resizes, asking the
// subclass for panelSize and calling its layOutPanes. Closing ends in done, which schedules
// deletion, so a pointer to the panel must not be kept past its close.
constexpr int kShadow = 12;
constexpr int kRadius = 16;

} // namespace

SupportPanel::SupportPanel(ProviderContainer &container, const QString &title, const QString &name, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_container(container), m_host(parent ? parent->window() : nullptr),
      m_back(new QToolButton(this)), m_title(new QLabel(title, this)), m_close(new QToolButton(this)), m_divider(new QWidget(this)),
      m_body(new QHBoxLayout)
{
    setObjectName(name);
    setWindowTitle(title);
    m_translucent = makeTranslucentIfShown(this);
    const QColor ink = QColor::fromRgba(container.read(brevadineColorsProvider).ink);

    auto *column = new QVBoxLayout(this);
    // Keeps the children on the card and off the strip where paintEvent draws the shadow.
    column->setContentsMargins(kShadow, kShadow, kShadow, kShadow);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 12, 12);
    header->setSpacing(8);
    m_back->setObjectName(QStringLiteral("panelBack"));
    m_back->setIcon(common::Icon("arrow_back", ink, 20));
    m_back->setIconSize(QSize(20, 20));
    m_back->setToolTip(tr("Back"));
    m_back->setAutoRaise(true);
    m_back->hide();
    header->addWidget(m_back);
    m_title->setObjectName(QStringLiteral("panelTitle"));
    QFont titleFont = m_title->font();
    titleFont.setFamily(QStringLiteral("Plus Jakarta Sans"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(ink)));
    header->addWidget(m_title, 1);
    m_close->setObjectName(QStringLiteral("panelClose"));
    m_close->setIcon(common::Icon("close", withOpacity(ink, 0.6), 20));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(tr("Close"));
    m_close->setAutoRaise(true);
    // reject ends in the virtual done, so the button and Escape share one way out.
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    column->addLayout(header);
    auto *rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(ink, 0.10))));
    column->addWidget(rule);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_divider->setFixedWidth(1);
    m_divider->setStyleSheet(QStringLiteral("background: %1;").arg(cssColor(withOpacity(ink, 0.10))));
    column->addLayout(m_body, 1);

    if (m_host) {
        ModalBarrier::cover(m_host, this);
        m_host->installEventFilter(this);
    }
}

void SupportPanel::setPanes(QWidget *list, QWidget *item)
{
    m_listPane = list;
    m_itemPane = item;
    m_body->addWidget(list);
    m_body->addWidget(m_divider);
    // The stretch of 1 gives the item pane all the width that the list and divider leave.
    m_body->addWidget(item, 1);
}

void SupportPanel::place()
{
    // Without a parent there is no host, and a nominal window size stands in for it.
    const QSize window = m_host ? m_host->size() : QSize(1280, 800);
    const QSize panel = panelSize(window);
    // panelSize speaks of the card alone, so the shadow is added on both sides: a 900 x 600 card
    // makes a 924 x 624 dialog.
    setFixedSize(panel.width() + 2 * kShadow, panel.height() + 2 * kShadow);
    layOutPanes();
    if (m_host) {
        // A top-level dialog moves in screen coordinates, hence the mapping. With the host's
        // centre at (960, 540), a 924 x 624 dialog goes to (498, 228).
        const QPoint center = m_host->mapToGlobal(m_host->rect().center());
        move(center - QPoint(width() / 2, height() / 2));
    }
}

void SupportPanel::done(int result)
{
    QDialog::done(result);
    // Deferred, because done can run inside a signal from the panel's own close button, which must
    // outlive its handler.
    deleteLater();
}

void SupportPanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base class, which may position the dialog itself, so that this placement
    // wins.
    place();
}

bool SupportPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The host's event is only observed: it goes on to the base filter and still reaches the host.
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    return QDialog::eventFilter(watched, event);
}

void SupportPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_translucent) {
        // The card fills the shadow's room too: a rounded card would stand on black.
        painter.fillRect(rect(), QColor::fromRgba(0xFFFAFAFD));
        painter.setPen(QColor(0, 0, 0, 64));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
    // The rings overlap, so the shadow darkens towards the card: the outermost adds alpha 3 of 255
    // alone, while just below the card all twelve add up to about 13 % black.
    for (int ring = kShadow; ring > 0; --ring) {
        QPainterPath path;
        path.addRoundedRect(card.translated(0, 4).adjusted(-ring, -ring, ring, ring), kRadius + ring, kRadius + ring);
        painter.fillPath(path, QColor(0, 0, 0, 3));
    }
    QPainterPath shape;
    // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps its straight
    // edges sharp.
    shape.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, QColor::fromRgba(0xFFFAFAFD));
    painter.setPen(QPen(QColor(0, 0, 0, 26), 1));
    painter.drawPath(shape);
}

} // namespace brevadine::app

#include "moc_support_panel.cpp"
