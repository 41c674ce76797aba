// app/workspace/live_reload_notice.cpp
#include "app/workspace/live_reload_notice.h"

#include "app/state/live_reload.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {
namespace {

constexpr QRgb kBackground = 0xFF30344B;   // as the window's other short notices
constexpr int kMaxWidth = 640;

} // namespace

LiveReloadNotice::LiveReloadNotice(QWidget *parent)
    : QWidget(parent), m_text(new QLabel(this)), m_reload(new QPushButton(tr("Reload"), this)), m_dismiss(new QToolButton(this))
{
    setObjectName(QStringLiteral("liveReloadNotice"));
    m_text->setObjectName(QStringLiteral("liveReloadText"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_reload->setObjectName(QStringLiteral("liveReloadAction"));
    m_reload->setCursor(Qt::PointingHandCursor);
    m_reload->setStyleSheet(QStringLiteral("QPushButton { color: #C9B8FF; background: transparent; border: none; font-weight: 600;"
                                           " padding: 4px 8px; } QPushButton:hover { color: white; }"));
    m_dismiss->setObjectName(QStringLiteral("liveReloadDismiss"));
    m_dismiss->setText(QStringLiteral("\u00D7"));
    m_dismiss->setToolTip(tr("Dismiss"));
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setStyleSheet(QStringLiteral("QToolButton { color: #9698B4; background: transparent; border: none; font-size: 16px; }"
                                            "QToolButton:hover { color: white; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_text, 1);
    row->addWidget(m_reload);
    row->addWidget(m_dismiss);
    m_hide.setSingleShot(true);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
    connect(m_dismiss, &QToolButton::clicked, this, &QWidget::hide);
    connect(m_reload, &QPushButton::clicked, this, [this] {
        hide();
        if (m_onReload)
            m_onReload();
    });
    parent->installEventFilter(this);
    hide();
}

QString LiveReloadNotice::text() const
{
    return m_text->text();
}

void LiveReloadNotice::present(const LiveReloadEvent &event, std::function<void()> reload)
{
    hide();
    m_hide.stop();
    // A scene is named: in a chapter's tab the author must know which of its scenes it is.
    const QString subject = event.sceneTitle.isEmpty() ? event.label : event.label + tr(" “%1”").arg(event.sceneTitle);
    m_conflictTab = event.conflict && event.text.isEmpty() ? event.tabId : QString();
    m_conflictScene = event.conflict && event.text.isEmpty() ? event.sceneId : std::nullopt;
    if (!event.text.isEmpty()) {
        m_text->setText(event.text);   // stays until dismissed: it says where words are
        m_onReload = nullptr;
        m_reload->hide();
    } else if (event.conflict) {
        m_text->setText(subject + tr(" was updated on the server. Reload to discard your unsaved changes and see the latest?"));
        m_onReload = std::move(reload);
        m_reload->show();
    } else {
        m_text->setText(subject + tr(" updated elsewhere \u2014 reloaded."));
        m_onReload = nullptr;
        m_reload->hide();
        m_hide.start(kReloadedDuration);
    }
    place();
    show();
    raise();
}

void LiveReloadNotice::withdrawConflict(const QString &tabId, const std::optional<protocol::Uuid> &sceneId)
{
    if (m_conflictTab.isEmpty() || m_conflictTab != tabId || (m_conflictScene && sceneId && *m_conflictScene != *sceneId))
        return;
    m_conflictTab.clear();
    m_conflictScene.reset();
    hide();
}

bool LiveReloadNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void LiveReloadNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBackground));
    painter.drawRoundedRect(rect(), 6, 6);
}

void LiveReloadNotice::place()
{
    const QWidget *host = parentWidget();
    const int width = std::min(host->width() - 32, kMaxWidth);
    setFixedWidth(width);
    adjustSize();
    move((host->width() - width) / 2, host->height() - height() - 16);
}

} // namespace brevadine::app
