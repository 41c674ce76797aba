// app/components/tab_content_message.cpp
#include "app/components/tab_content_message.h"

#include "app/providers/providers.h"
#include "app/theme/brevadine_colors.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace brevadine::app {
namespace {

// Paints a tab's placeholder in one of two modes, settled at construction by whether the text is
// empty. With text the widget stays still; without it a timer advances a phase counter and each
// step asks for a repaint, which draws the spokes from that counter. The ink is read from the
// container at each paint, so the container must outlive the widget.
constexpr QRgb kTabBackground = 0xFFF7F7FC;

} // namespace

TabContentMessage::TabContentMessage(ProviderContainer &container, QString text, QWidget *parent)
    : QWidget(parent), m_container(container), m_text(std::move(text))
{
    setObjectName(isLoading() ? QStringLiteral("tabLoading") : QStringLiteral("tabMessage"));
    if (isLoading()) {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            m_phase = (m_phase + 1) % 12;
            update();
        });
        timer->start(80);
    }
}

void TabContentMessage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kTabBackground));
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = QColor::fromRgba(m_container.read(brevadineColorsProvider).softInk);
    if (!isLoading()) {
        ink.setAlphaF(0.6);
        QFont font = this->font();
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        return;
    }
    const QPointF centre = QRectF(rect()).center();
    for (int spoke = 0; spoke < 12; ++spoke) {
        QColor colour = ink;
        // The spoke at m_phase is the faintest and the one just behind it the strongest: at phase
        // 3, spoke 3 gets 0 / 11, so 0.15, and spoke 2 gets (2 + 12 - 3) % 12 = 11, so 1.0. Adding
        // 12 keeps the remainder from going negative.
        colour.setAlphaF(0.15 + 0.85 * ((spoke + 12 - m_phase) % 12) / 11.0);
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        const double angle = spoke * 30.0 * M_PI / 180.0;
        painter.drawLine(centre + QPointF(std::cos(angle), std::sin(angle)) * 8, centre + QPointF(std::cos(angle), std::sin(angle)) * 16);
    }
}

} // namespace brevadine::app
