// app/screens/startup_screens.cpp
#include "app/screens/startup_screens.h"

#include "app/platform/asset_paths.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the splash and the start-up error screen, and supplies the logo, the turning ring and the
// line breaking they are made of. Both screens paint the same background and centre their column
// between two stretches. The logo comes from a PNG, or for the branding panel from pixels scaled
// ahead of time, with the PNG as the fallback. The ring drives itself by a timer, and the error
// text is broken into lines before its label gets it.
void paintBackground(QWidget *screen)
{
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kStartupBackground));
    screen->setPalette(palette);
}

QLabel *logoLabel(QWidget *parent)
{
    auto *logo = new QLabel(parent);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(brandLogo(140));
    logo->setAlignment(Qt::AlignCenter);
    return logo;
}

QLabel *textLabel(const QString &text, double points, QColor color, bool semiBold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    if (semiBold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // HexArgb keeps the alpha that white() puts in; the plain colour name would drop it and show
    // the dimmed texts at full strength.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

QColor white(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

QPixmap brandLogo(int width)
{
    // Read by the built-in PNG reader alone: letting it guess from the content loads every image
    // format plugin there is, and the logo is on the first screen of every launch.
    QImageReader reader(assetPath(QStringLiteral("images/logo_new.png")), "png");
    // Naming the format is not enough: with detection left on, the reader may still try the
    // content against other formats.
    reader.setAutoDetectImageFormat(false);
    const QPixmap logo = QPixmap::fromImage(reader.read());
    // A missing or unreadable file gives a null pixmap, which is handed back as it is, since
    // scaling one only makes Qt print a warning. Otherwise the height follows from the width.
    return logo.isNull() ? logo : logo.scaledToWidth(width, Qt::SmoothTransformation);
}

QImage scaledPanelLogo()
{
    // The first scaling sets the width to 44 and lets the height follow the picture; the second
    // fits that into 44 x 28 without distorting it.
    return brandLogo(kPanelLogoSize.width())
        .scaled(kPanelLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .toImage()
        .convertToFormat(QImage::Format_RGBA8888_Premultiplied);   // bytes in one order on every processor
}

QPixmap panelLogo()
{
    QFile file(assetPath(QStringLiteral("images/logo_new_44x28.rgba")));
    QImage image(kPanelLogoSize, QImage::Format_RGBA8888_Premultiplied);   // rows of 176 bytes: no padding
    // 44 x 28 pixels of four bytes make 4928 bytes. A file of any other size, or a short read,
    // falls back to the PNG instead of showing shifted or half-filled rows.
    if (!file.open(QIODevice::ReadOnly) || file.size() != image.sizeInBytes()
        || file.read(reinterpret_cast<char *>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return QPixmap::fromImage(scaledPanelLogo());
    return QPixmap::fromImage(image);
}

ProgressRing::ProgressRing(int diameter, double stroke, QColor color, QWidget *parent)
    : QWidget(parent), m_stroke(stroke), m_color(std::move(color))
{
    setFixedSize(diameter, diameter);
    // About 60 ticks a second. At 6 degrees a tick the arc goes round in 60 ticks, or 0.96
    // seconds. The timer runs as long as the ring exists, also while it is hidden.
    startTimer(16);
}

void ProgressRing::timerEvent(QTimerEvent *)
{
    m_angle = (m_angle + 6) % 360;
    update();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    // Half of the pen lies outside the arc's rectangle, so without the inset the widget's edge
    // would cut the stroke. A stroke of 2.5 gives 1.25 + 0.5 = 1.75 pixels on each side.
    const double inset = m_stroke / 2 + 0.5;
    // drawArc() counts in sixteenths of a degree, counter-clockwise from three o'clock. The
    // negative start makes the arc turn clockwise, and 270 degrees leave a quarter open.
    painter.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_angle * 16, 270 * 16);
}

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    paintBackground(this);
    auto *column = new QVBoxLayout(this);
    column->addStretch();
    column->addWidget(logoLabel(this), 0, Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(new ProgressRing(28, 2.5, white(0.7), this), 0, Qt::AlignHCenter);
    column->addStretch();
}

StartupErrorScreen::StartupErrorScreen(const QString &errorText, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("startupErrorScreen"));
    paintBackground(this);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(logoLabel(this), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(textLabel(tr("Brevadine couldn't start"), 18, Qt::white, true, this));
    column->addWidget(textLabel(tr("Something went wrong while starting up. Check your connection and try again."), 14,
                                white(0.7), false, this));
    if (!errorText.isEmpty()) {
        m_detail = textLabel(QString(), 12, white(0.38), false, this);
        m_detail->setObjectName(QStringLiteral("errorDetail"));
        // The lines are broken here, at the full width, so the label neither wraps them again
        // narrower nor guesses a height that cuts them.
        m_detail->setWordWrap(false);
        // Measured with the label's own font, so this has to follow the font's setting in
        // textLabel(). The tooltip keeps the whole text.
        m_detail->setText(elideToLines(errorText, m_detail->font(), kDetailWidth, 4));
        m_detail->setToolTip(errorText);
        column->addWidget(m_detail, 0, Qt::AlignHCenter);
    }
    auto *retry = new QPushButton(tr("Retry"), this);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setStyleSheet(QStringLiteral("QPushButton { background: #6366F1; color: white; border: none; border-radius: 8px;"
                                        " padding: 10px 28px; font-weight: 600; }"));
    connect(retry, &QPushButton::clicked, this, &StartupErrorScreen::retryRequested);
    column->addSpacing(8);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
}

// Lets QTextLayout wrap the text, keeps the first `lines` pieces, then asks for one line more just
// to learn whether anything is left. `lines` must be at least 1, because the cut needs a last line
// to mark.
QString elideToLines(const QString &text, const QFont &font, int width, int lines)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList kept;
    for (int index = 0; index < lines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how much text the line takes, so it must be set before textLength() is
        // read and before the next line is created.
        line.setLineWidth(width);
        kept << text.mid(line.textStart(), line.textLength());
    }
    // With a limit of 4, a text of six lines gives a valid fifth line here and is cut; a text of
    // three lines gives an invalid one and is returned whole.
    const QTextLine rest = layout.createLine();
    layout.endLayout();
    if (!rest.isValid()) {
        for (QString &line : kept)
            line = line.trimmed();
        return kept.join(u'\n');
    }
    const QFontMetrics metrics(font);
    for (QString &line : kept)
        line = line.trimmed();
    // The ellipsis is added before eliding, since the last line fits the width by itself and would
    // come back unmarked. If it is too wide with the ellipsis, elidedText() shortens it.
    kept.last() = metrics.elidedText(kept.last() + QStringLiteral("…"), Qt::ElideRight, width);
    if (!kept.last().endsWith(QStringLiteral("…")))
        kept.last() += QStringLiteral("…");
    return kept.join(u'\n');
}

} // namespace brevadine::app
