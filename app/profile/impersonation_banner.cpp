// app/profile/impersonation_banner.cpp
#include "app/profile/impersonation_banner.h"

#include "app/profile/impersonation_controller.h"
#include "app/profile/team_choices.h"
#include "app/state/author_profile_state.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace brevadine::app {

// Paints one line of mixed normal and bold text and places it in a strip that shows whose account
// is being viewed. The banner listens to impersonatedProfileProvider, and each change runs
// refresh(), which hides the strip or hands new runs to the label. The label keeps the runs and
// paints them from left to right. The Exit button only calls ImpersonationController::stop(); the
// strip disappears because the provider changes, not because the button hides it.
ElidedRunsLabel::ElidedRunsLabel(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ElidedRunsLabel::setRuns(QList<Run> runs)
{
    // A new text may need another width as well as a repaint, so the layout is told to ask for
    // sizeHint() again.
    m_runs = std::move(runs);
    updateGeometry();
    update();
}

QString ElidedRunsLabel::plainText() const
{
    QString text;
    for (const Run &run : m_runs)
        text += run.text;
    return text;
}

QSize ElidedRunsLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(plainText()) + 8, fontMetrics().height()};
}

QSize ElidedRunsLabel::minimumSizeHint() const
{
    // A width of 0 lets the layout squeeze the label as far as it must; paintEvent() then cuts the
    // text with an ellipsis.
    return {0, fontMetrics().height()};
}

void ElidedRunsLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    int x = 0;
    // Centres the text's ascent and descent in the widget. With height 30, ascent 12 and descent 4
    // the baseline is (30 + 12 - 4) / 2 = 19, so the text covers 7 to 23.
    const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    for (const Run &run : m_runs) {
        QFont font = this->font();
        font.setWeight(run.bold ? QFont::Bold : QFont::Normal);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(run.text);
        // The first run that does not fit is cut to the room left, and the runs after it are not
        // drawn. At width 200 with x at 80, a run of 150 would end at 230, so it is elided to 120.
        if (x + width > this->width()) {
            painter.drawText(x, baseline, metrics.elidedText(run.text, Qt::ElideRight, this->width() - x));
            return;
        }
        painter.drawText(x, baseline, run.text);
        x += width;
    }
}

ImpersonationBanner::ImpersonationBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_text(new ElidedRunsLabel(this)), m_exit(new QPushButton(tr("Exit"), this))
{
    setObjectName(QStringLiteral("impersonationBanner"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(0);
    auto *eye = new QLabel(this);
    eye->setPixmap(common::Icon("visibility", Qt::white, 18).pixmap());
    row->addWidget(eye);
    row->addSpacing(10);
    QFont font = m_text->font();
    font.setPixelSize(13);
    m_text->setFont(font);
    QPalette white = m_text->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    // The label's paintEvent() takes its pen from the WindowText colour, so the palette is what
    // makes the text white.
    m_text->setPalette(white);
    row->addWidget(m_text, 1);
    row->addSpacing(12);
    m_exit->setObjectName(QStringLiteral("exitImpersonationButton"));
    m_exit->setIcon(common::Icon("logout", Qt::white, 16));
    m_exit->setCursor(Qt::PointingHandCursor);
    m_exit->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: 700; font-size: 13px; border: none; "
                                         "background: rgba(0, 0, 0, 46); border-radius: 6px; padding: 6px 12px; }"
                                         "QPushButton:focus { background: rgba(0, 0, 0, 90); }"));
    row->addWidget(m_exit);
    connect(m_exit, &QPushButton::clicked, this, [this] { ImpersonationController::stop(m_container); });
    m_watch = container.listen(impersonatedProfileProvider, [this](const auto *, const auto &) { refresh(); });
    refresh();
}

void ImpersonationBanner::refresh()
{
    const std::optional<protocol::AuthorProfile> profile = m_container.read(impersonatedProfileProvider);
    // A hidden widget takes no room in its parent's layout. The runs are not cleared, so text()
    // still gives the last line while the banner is hidden.
    setVisible(profile.has_value());
    if (!profile)
        return;
    m_text->setRuns({{tr("Viewing as ")}, {penNameOrUnknown(profile->penName, tr("(no pen name)")), true},
                     {tr(" — changes are saved to their account.")}});
}

void ImpersonationBanner::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0xFFB4791F));
}

} // namespace brevadine::app
