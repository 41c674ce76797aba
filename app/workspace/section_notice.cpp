// app/workspace/section_notice.cpp
#include "app/workspace/section_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app {
namespace {

constexpr QRgb kSectionNoticeBackground = 0xFF30344B;   // as the window's other short notices
constexpr int kSectionNoticeMaxWidth = 640;

} // namespace

SectionNotice::SectionNotice(Edge edge, QWidget *parent)
    : QWidget(parent), m_edge(edge), m_text(new QLabel(this)), m_dismiss(new QToolButton(this)), m_row(new QHBoxLayout(this))
{
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_dismiss->setText(QStringLiteral("\u00D7"));
    m_dismiss->setToolTip(tr("Dismiss"));
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setStyleSheet(QStringLiteral("QToolButton { color: #9698B4; background: transparent; border: none; font-size: 16px; }"
                                            "QToolButton:hover { color: white; }"));
    m_row->setContentsMargins(14, 8, 8, 8);
    m_row->setSpacing(8);
    m_row->addWidget(m_text, 1);
    m_row->addWidget(m_dismiss);
    connect(m_dismiss, &QToolButton::clicked, this, &QWidget::hide);
    parent->installEventFilter(this);
    hide();
}

QString SectionNotice::text() const
{
    return m_text->text();
}

QPushButton *SectionNotice::addAction(const QString &label)
{
    auto *action = new QPushButton(label, this);
    action->setCursor(Qt::PointingHandCursor);
    action->setStyleSheet(QStringLiteral("QPushButton { color: #C9B8FF; background: transparent; border: none; font-weight: 600;"
                                         " padding: 4px 8px; } QPushButton:hover { color: white; }"));
    m_row->insertWidget(m_row->indexOf(m_dismiss), action);
    setTabOrder(action, m_dismiss);   // Tab reaches the actions before the dismiss button, as they stand
    return action;
}

void SectionNotice::showOverSection()
{
    place();
    show();
    raise();
}

bool SectionNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

void SectionNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kSectionNoticeBackground));
    painter.drawRoundedRect(rect(), 6, 6);
}

void SectionNotice::place()
{
    const QWidget *host = parentWidget();
    const int width = std::min(host->width() - 32, kSectionNoticeMaxWidth);
    setFixedWidth(width);
    adjustSize();
    move((host->width() - width) / 2, m_edge == Edge::Top ? 16 : host->height() - height() - 16);
}

} // namespace brevadine::app
