// app/help/help_views.cpp
#include "app/help/help_views.h"

#include "app/dialogs/dialog_style.h"
#include "common/icons/icon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the widgets that show one help topic. addHelpTopicText stacks the summary, a
// HelpSectionView per section and, where the topic has shortcuts, a HelpShortcutsTable in the
// caller's column. A section view adds its numbered steps and, when the section names one, a
// HelpScreenshot, which loads its image once at construction and then paints either that or a
// placeholder. Running text goes through helpViewsTextLabel, which sets font, colour and mouse
// selection in one place. Widgets are given a parent as they are created and Qt's parent ownership
// frees them, so nothing is deleted here.
constexpr double kPlaceholderHeight = 150;
const QColor kIndigo = QColor::fromRgba(0xFF6366F1);
const QColor kIndigoText = QColor::fromRgba(0xFF4F46E5);

QLabel *helpViewsTextLabel(const QString &text, double pixels, const QColor &color, QWidget *parent, int weight = QFont::Normal)
{
    auto *label = new QLabel(text, parent);
    // Without a fixed format QLabel guesses one, and a text holding markup characters could be
    // rendered instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Pixel sizes are whole numbers, so the 14.5 asked for by steps and shortcut descriptions
    // becomes 15.
    font.setPixelSize(qRound(pixels));
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(color)));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel *stepNumber(int number, QWidget *parent)
{
    auto *circle = new QLabel(QString::number(number), parent);
    circle->setObjectName(QStringLiteral("stepNumber"));
    circle->setFixedSize(22, 22);
    circle->setAlignment(Qt::AlignCenter);
    QFont font = circle->font();
    font.setPixelSize(12);
    font.setBold(true);
    circle->setFont(font);
    // The radius is half the fixed side of 22, which turns the square label into a circle; change
    // both together.
    circle->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 11px;")
                              .arg(cssColor(withOpacity(kIndigo, 0.18)), cssColor(kIndigoText)));
    return circle;
}

QLabel *keyChip(const QString &keys, const QColor &ink, QWidget *parent)
{
    auto *chip = new QLabel(keys, parent);
    chip->setObjectName(QStringLiteral("keyChip"));
    chip->setTextFormat(Qt::PlainText);
    // A minimum, not a fixed width: short key names line up as equal chips, while a long
    // combination still grows to fit.
    chip->setMinimumWidth(150);
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    chip->setFont(font);
    chip->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 14); color: %1; border: 1px solid rgba(0, 0, 0, 22);"
                                       " border-radius: 6px; padding: 4px 8px;")
                            .arg(cssColor(ink)));
    return chip;
}

} // namespace

HelpSectionView::HelpSectionView(const HelpSection &section, const BrevadineColors &colors, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("helpSection"));
    const QColor ink = QColor::fromRgba(colors.ink);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *title = helpViewsTextLabel(section.title, 19, ink, this, QFont::Bold);
    title->setObjectName(QStringLiteral("helpSectionTitle"));
    column->addWidget(title);
    column->addSpacing(8);
    QLabel *body = helpViewsTextLabel(section.body, 15, withOpacity(ink, 0.75), this);
    body->setObjectName(QStringLiteral("helpSectionBody"));
    // Line height 1.55: rich text carries it, so the body's plain text is escaped into it.
    body->setTextFormat(Qt::RichText);
    // Escape first, then replace: the other way round the inserted <br> tags would be escaped too
    // and appear as text. A blank line between paragraphs is two newlines and so becomes two
    // breaks.
    body->setText(QStringLiteral("<div style=\"line-height: 155%;\">%1</div>")
                      .arg(section.body.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
    column->addWidget(body);
    for (qsizetype i = 0; i < section.steps.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 0);
        row->setSpacing(10);
        // Steps count from 1 while the index counts from 0. Top alignment keeps the circle beside
        // the first line when the step wraps.
        row->addWidget(stepNumber(int(i) + 1, this), 0, Qt::AlignTop);
        QLabel *step = helpViewsTextLabel(section.steps.at(i), 14.5, ink, this);
        step->setObjectName(QStringLiteral("helpStep"));
        row->addWidget(step, 1);
        column->addLayout(row);
    }
    if (section.screenshot) {
        column->addSpacing(14);
        column->addWidget(new HelpScreenshot(*section.screenshot, this));
    }
}

// Members are initialised in the order the class declares them, so m_fileName is already filled
// when the path is built from it. The parameter has been moved from by then; declaring m_image
// first would build the path from an unset name.
HelpScreenshot::HelpScreenshot(QString fileName, QWidget *parent)
    : QWidget(parent), m_fileName(std::move(fileName)), m_image(helpScreenshotPath(m_fileName))
{
    setObjectName(QStringLiteral("helpScreenshot"));
    // The height policy is fixed but depends on width, so a layout takes the height from
    // heightForWidth rather than stretching the picture.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Multiplies before dividing because these are integers. A 1120 x 700 image at width 560 gives 560
// * 700 / 1120 = 350; a 560 x 1000 one would give 1000 and is held to 420. The early return also
// guards the division against a zero width.
int HelpScreenshot::heightForWidth(int width) const
{
    if (m_image.isNull() || m_image.width() <= 0)
        return int(kPlaceholderHeight);
    return std::min(width * m_image.height() / m_image.width(), 420);   // a tall image is cropped, not stretched
}

QSize HelpScreenshot::sizeHint() const
{
    return {560, heightForWidth(560)};
}

void HelpScreenshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in from each edge, so the placeholder's one-pixel outline falls wholly inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 10, 10);
    if (!m_image.isNull()) {
        painter.setClipPath(rounded);
        // Expanding scales until both sides cover the box, and the clip path cuts off the
        // overflow. For a 560 x 1000 image in a 559 x 419 box the target is 559 x 998, centred,
        // losing about 290 pixels at the top and at the bottom.
        const QSizeF scaled = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, m_image);
        return;
    }
    painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
    painter.setBrush(QColor::fromRgba(0xFFF6F1E7));
    painter.drawPath(rounded);
    const QColor faint(0, 0, 0, 110);
    // Icon and caption are placed around the centre line. At the placeholder height of 150 the
    // centre is 75, the icon covers 41 to 77 and the caption 83 to 107.
    common::Icon("image", faint, 36).paint(painter, QRectF(box.center().x() - 18, box.center().y() - 34, 36, 36));
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(faint);
    painter.drawText(QRectF(box.left() + 8, box.center().y() + 8, box.width() - 16, 24), Qt::AlignCenter,
                     tr("Screenshot: ") + m_fileName);
}

HelpShortcutsTable::HelpShortcutsTable(const std::vector<HelpShortcut> &shortcuts, const BrevadineColors &colors, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("helpShortcuts"));
    const QColor ink = QColor::fromRgba(colors.ink);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(common::Icon("keyboard", ink, 22).pixmap());
    heading->addWidget(icon);
    QLabel *title = helpViewsTextLabel(tr("Keyboard Shortcuts"), 19, ink, this, QFont::Bold);
    title->setObjectName(QStringLiteral("shortcutsHeading"));
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const HelpShortcut &shortcut : shortcuts) {
        grid->addWidget(keyChip(shortcut.keys, ink, this), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(helpViewsTextLabel(shortcut.description, 14.5, withOpacity(ink, 0.8), this), row, 1);
        ++row;
    }
    // The description column takes all the spare width, so the chips keep their natural size.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
}

void addHelpTopicText(QVBoxLayout *column, const HelpTopic &topic, const BrevadineColors &colors)
{
    // Asks the layout for its widget, so the column should already be installed in one; otherwise
    // this is null and the new widgets start without a parent.
    QWidget *owner = column->parentWidget();
    QLabel *summary = helpViewsTextLabel(topic.summary, 15, withOpacity(QColor::fromRgba(colors.ink), 0.55), owner);
    summary->setObjectName(QStringLiteral("helpSummary"));
    QFont italic = summary->font();
    italic.setItalic(true);
    summary->setFont(italic);
    column->addWidget(summary);
    column->addSpacing(20);
    for (const HelpSection &section : topic.sections) {
        column->addWidget(new HelpSectionView(section, colors, owner));
        column->addSpacing(20);
    }
    // An empty list would otherwise leave the shortcuts heading standing over nothing.
    if (!topic.shortcuts.empty())
        column->addWidget(new HelpShortcutsTable(topic.shortcuts, colors, owner));
}

} // namespace brevadine::app
