// app/screens/branding_panel.cpp
#include "app/screens/branding_panel.h"

#include "app/screens/startup_screens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

QFont jakarta(int points, bool bold)
{
    QFont font(QStringLiteral("Plus Jakarta Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

BrandingPanel::BrandingPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brandingPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(56, 40, 56, 48);

    auto *logoRow = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setPixmap(brandLogo(44).scaled(44, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logoRow->addWidget(logo);
    auto *word = new QLabel(QStringLiteral("Brevadine"), this);
    word->setFont(jakarta(26, true));
    word->setStyleSheet(QStringLiteral("color: #F7F7FC;"));
    logoRow->addWidget(word);
    auto *badge = new QLabel(QStringLiteral("STUDIO"), this);
    QFont badgeFont = badge->font();
    badgeFont.setPointSize(10);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    badge->setFont(badgeFont);
    badge->setStyleSheet(QStringLiteral("color: #6366F1; border: 1px solid #6366F1; border-radius: 4px; padding: 2px 6px;"));
    logoRow->addWidget(badge);
    logoRow->addStretch();
    column->addLayout(logoRow);
    column->addStretch(1);

    auto *headline = new QLabel(this);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setTextFormat(Qt::RichText);
    headline->setFont(jakarta(52, true));
    headline->setText(QStringLiteral("<span style='color:#F7F7FC'>Where every<br/></span><i style='color:#6366F1'>story</i>"
                                     "<span style='color:#F7F7FC'> begins.</span>"));
    column->addWidget(headline);
    auto *tagline = new QLabel(tr("A professional studio for novelists,\nscreenwriters, and storytellers."), this);
    QFont taglineFont = tagline->font();
    taglineFont.setPointSize(16);
    tagline->setFont(taglineFont);
    tagline->setStyleSheet(QStringLiteral("color: rgba(196, 197, 218, 217);"));
    column->addWidget(tagline);
    column->addStretch(2);

    auto *quote = new QLabel(this);
    quote->setTextFormat(Qt::RichText);
    quote->setWordWrap(true);
    quote->setText(QStringLiteral("<i style='color:#F7F7FC'>The first draft is just you telling yourself the story.</i>"
                                  "<br/><span style='color:#6366F1'>A writer's saying</span>"));
    quote->setStyleSheet(QStringLiteral("border-left: 3px solid #6366F1; padding-left: 14px;"));
    column->addWidget(quote);
}

void BrandingPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(0xFF0A0B12));
    gradient.setColorAt(0.55, QColor::fromRgba(0xFF141838));
    gradient.setColorAt(1, QColor::fromRgba(0xFF06060C));
    painter.fillRect(rect(), gradient);
}

} // namespace brevadine::app
