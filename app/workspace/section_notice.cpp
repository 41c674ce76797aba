// app/workspace/section_notice.cpp
#include "app/workspace/section_notice.h"

#include "app/components/snack_bar.h"

#include <QApplication>
#include <QChildEvent>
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
constexpr int kSectionNoticeMargin = 16;
constexpr int kStackedNoticeGap = 8;

} // namespace

SectionNotice::SectionNotice(Edge edge, QWidget *parent)
    : QWidget(parent), m_edge(edge), m_text(new QLabel(this)), m_dismiss(new QToolButton(this)), m_row(new QHBoxLayout(this))
{
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    m_dismiss->setText(QStringLiteral("\u00D7"));
    m_dismiss->setToolTip(tr("Dismiss"));
    m_dismiss->setCursor(Qt::PointingHandCursor);
    m_dismiss->setFocusPolicy(Qt::TabFocus);
    m_dismiss->setStyleSheet(QStringLiteral("QToolButton { color: #9698B4; background: transparent; border: none; font-size: 16px; }"
                                            "QToolButton:hover { color: white; }"));
    m_row->setContentsMargins(14, 8, 8, 8);
    m_row->setSpacing(8);
    m_row->addWidget(m_text, 1);
    m_row->addWidget(m_dismiss);
    connect(m_dismiss, &QToolButton::clicked, this, &QWidget::hide);
    // A click on the notice must leave the keyboard where the author writes: they type on after
    // it, and the notice hides. Its buttons take no click focus, so the click stops at the notice
    // (the section under it would take the keyboard), which hands the focus straight back.
    setFocusPolicy(Qt::ClickFocus);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *before, QWidget *now) {
        if (now == this && before && !isAncestorOf(before))
            before->setFocus(Qt::OtherFocusReason);
    });
    parent->installEventFilter(this);
    hide();
}

QString SectionNotice::text() const
{
    return m_text->text();
}

void SectionNotice::setLift(int pixels)
{
    m_lift = pixels;
    if (isVisible())
        place();
}

QPushButton *SectionNotice::addAction(const QString &label)
{
    auto *action = new QPushButton(label, this);
    action->setCursor(Qt::PointingHandCursor);
    action->setFocusPolicy(Qt::TabFocus);
    action->setStyleSheet(QStringLiteral("QPushButton { color: #C9B8FF; background: transparent; border: none; font-weight: 600;"
                                         " padding: 4px 8px; } QPushButton:hover { color: white; }"));
    m_row->insertWidget(m_row->indexOf(m_dismiss), action);
    setTabOrder(action, m_dismiss);   // Tab reaches the actions before the dismiss button, as they stand
    return action;
}

void SectionNotice::showOverSection()
{
    // The window is known only once the section is in it; its short message may come later.
    if (QWidget *window = this->window(); window != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window;
        m_window->installEventFilter(this);
    }
    followSnack(m_window->findChild<SnackBar *>(QString(), Qt::FindDirectChildrenOnly));
    place();
    show();
    raise();
}

void SectionNotice::followSnack(QWidget *snack)
{
    if (!snack || snack == m_snack)
        return;
    m_snack = snack;
    snack->installEventFilter(this);
}

bool SectionNotice::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && type == QEvent::Resize && isVisible())
        place();
    // Polished, not added: a child is added before it is all made, when it is no snack yet.
    if (watched == m_window && type == QEvent::ChildPolished)
        followSnack(qobject_cast<SnackBar *>(static_cast<QChildEvent *>(event)->child()));
    const bool snackMoved = type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize;
    if (watched == m_snack && snackMoved && isVisible() && m_edge == Edge::Bottom)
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
    const int left = (host->width() - width) / 2;
    if (m_edge == Edge::Top) {
        move(left, kSectionNoticeMargin + m_lift);
        return;
    }
    int bottom = host->height() - kSectionNoticeMargin;
    // The window's short message shows at its bottom, which may be the section's too: this
    // notice goes above it, so that neither hides the other.
    if (m_snack && m_snack->isVisible() && m_snack->parentWidget() && m_snack->parentWidget()->isAncestorOf(host)) {
        const QRect snack(host->mapFrom(m_snack->parentWidget(), m_snack->pos()), m_snack->size());
        const bool across = snack.left() < left + width && left < snack.right() + 1;
        if (across && snack.top() < bottom)
            bottom = snack.top() - kStackedNoticeGap;
    }
    move(left, bottom - m_lift - height());
}

} // namespace brevadine::app
