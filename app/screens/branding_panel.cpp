// app/screens/branding_panel.cpp
#include "app/screens/branding_panel.h"

#include "app/screens/startup_screens.h"
#include "app/theme/theme_fonts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

constexpr int kMaxMargin = 56;
constexpr int kMinMargin = 20;
constexpr double kLeastTaglineScale = 0.6;

QLabel *label(const QString &text, const QString &name, const QFont &font, QWidget *parent)
{
    auto *shown = new QLabel(text, parent);
    shown->setObjectName(name);
    shown->setFont(font);
    return shown;
}

// Either text's document: its own font, no margin around it.
void setUpDocument(QTextDocument &document, const QString &html, const QFont &font)
{
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setDefaultFont(font);
}

QSizePolicy heightForWidthPolicy(QSizePolicy::Policy horizontal)
{
    QSizePolicy policy(horizontal, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    return policy;
}

} // namespace

FittedText::FittedText(const QString &html, QWidget *parent) : QWidget(parent)
{
    setUpDocument(m_document, html, font());
    setSizePolicy(heightForWidthPolicy(QSizePolicy::Ignored));
}

double FittedText::scaleFor(int width) const
{
    const double ideal = m_document.idealWidth();
    return ideal <= 0 ? 1.0 : std::min(1.0, width / ideal);
}

QSize FittedText::sizeHint() const
{
    return QSizeF(m_document.idealWidth(), m_document.size().height()).toSize();
}

int FittedText::heightForWidth(int width) const
{
    return int(std::ceil(m_document.size().height() * scaleFor(width)));
}

void FittedText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {   // the text scale, or a font set after construction
        m_document.setDefaultFont(font());
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void FittedText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double scale = scaleFor(width());
    painter.scale(scale, scale);
    m_document.drawContents(&painter);
}

WrappedText::WrappedText(const QString &html, QWidget *parent) : QWidget(parent)
{
    setUpDocument(m_document, html, font());
    setSizePolicy(heightForWidthPolicy(QSizePolicy::Preferred));
}

WrappedText::Measure WrappedText::measureAt(int width) const
{
    m_width = width;
    if (const auto known = m_measures.constFind(width); known != m_measures.constEnd())
        return *known;
    layOutAt(width);
    return *m_measures.insert(width, {m_document.size(), m_document.idealWidth()});
}

void WrappedText::layOutAt(int width) const
{
    if (m_document.textWidth() != width)
        m_document.setTextWidth(width);
}

// As a word-wrapped label: its natural width at most, and no narrower than its longest word.
// The natural width is the document's ideal one as last laid out, at the width asked last.
QSize WrappedText::sizeHint() const
{
    const int ideal = int(std::ceil(measureAt(m_width).idealWidth));
    return {ideal, heightForWidth(ideal)};
}

QSize WrappedText::minimumSizeHint() const
{
    return measureAt(0).size.toSize();
}

int WrappedText::heightForWidth(int width) const
{
    return measureAt(width).size.toSize().height();
}

void WrappedText::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {   // the text scale, or a font set after construction
        m_document.setDefaultFont(font());
        m_measures.clear();
        m_width = int(m_document.textWidth());   // laid out anew there, in the new font
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void WrappedText::paintEvent(QPaintEvent *)
{
    measureAt(width());
    layOutAt(width());
    QPainter painter(this);
    m_document.drawContents(&painter);
}

BrandingPanel::BrandingPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("brandingPanel"));
    // The form panel has its width first; this panel takes what is left, however little.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One sheet, set before the children: a sheet of each child's own was parsed and matched
    // once more for each of them on the first frame.
    setStyleSheet(QStringLiteral("QLabel#brandWord { color: #F7F7FC; }"
                                 "QLabel#brandBadge { color: #6366F1; border: 1px solid #6366F1; border-radius: 4px; padding: 2px 6px; }"
                                 "QWidget#quoteBar { background: #6366F1; border-radius: 1px; }"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(kMaxMargin, 40, kMaxMargin, 48);

    auto *logoRow = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("brandLogo"));
    logo->setPixmap(panelLogo());
    logoRow->addWidget(logo);
    m_word = label(QStringLiteral("Brevadine"), QStringLiteral("brandWord"), displayFont(26), this);
    logoRow->addWidget(m_word);
    QFont badgeFont = font();
    badgeFont.setPointSize(10);
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_badge = label(QStringLiteral("STUDIO"), QStringLiteral("brandBadge"), badgeFont, this);
    logoRow->addWidget(m_badge);
    logoRow->addStretch();
    m_column->addLayout(logoRow);
    m_column->addStretch(1);

    // At 52 points the headline is wider than the panel at many window widths: it shrinks to
    // fit rather than being cut.
    m_headline = new FittedText(QStringLiteral("<span style='color:#F7F7FC'>Where every<br/></span>"
                                               "<i style='color:#6366F1'>story</i><span style='color:#F7F7FC'> begins.</span>"),
                                this);
    m_headline->setObjectName(QStringLiteral("headline"));
    m_headline->setFont(displayFont(52));
    m_column->addWidget(m_headline);
    m_tagline = new FittedText(QStringLiteral("<span style='color:rgba(196, 197, 218, 217)'>%1</span>")
                                   .arg(tr("A professional studio for novelists,\nscreenwriters, and storytellers.")
                                            .toHtmlEscaped()
                                            .replace(u'\n', QStringLiteral("<br/>"))),
                               this);
    m_tagline->setObjectName(QStringLiteral("tagline"));
    QFont taglineFont = font();
    taglineFont.setPointSize(16);
    m_tagline->setFont(taglineFont);
    m_column->addWidget(m_tagline);
    m_column->addStretch(2);

    auto *quoteRow = new QHBoxLayout;
    quoteRow->setSpacing(14);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("quoteBar"));
    bar->setFixedWidth(3);
    quoteRow->addWidget(bar);
    m_quote = new WrappedText(QStringLiteral("<i style='color:#F7F7FC'>The first draft is just you telling yourself the story.</i>"
                                             "<br/><span style='color:#6366F1'>A writer's saying</span>"),
                              this);
    m_quote->setObjectName(QStringLiteral("quote"));
    quoteRow->addWidget(m_quote, 1);
    m_column->addLayout(quoteRow);
}

void BrandingPanel::resizeEvent(QResizeEvent *event)
{
    // Narrow panels keep a narrower margin, and the name and badge go before they would be cut.
    const int margin = std::clamp(width() / 10, kMinMargin, kMaxMargin);
    m_column->setContentsMargins(margin, 40, margin, 48);
    const int room = width() - 2 * margin - 44 - 2 * m_column->spacing();
    const bool nameFits = m_word->sizeHint().width() + m_badge->sizeHint().width() <= room;
    m_word->setVisible(nameFits);
    m_badge->setVisible(nameFits);
    // The tagline shrinks with the headline, and goes where it would be too small to read.
    m_tagline->setVisible(m_tagline->scaleFor(width() - 2 * margin) >= kLeastTaglineScale);
    QWidget::resizeEvent(event);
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
