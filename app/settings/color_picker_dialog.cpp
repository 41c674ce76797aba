// app/settings/color_picker_dialog.cpp
#include "app/settings/color_picker_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

namespace brevadine::app {

// Lets the author choose one colour by square, sliders or hexadecimal text. All controls describe
// a single candidate: a change in the square or a slider goes through fromControls, a complete
// text through parseHexColor, and both end in setCandidate, which brings the other controls into
// line without setting off their signals. "Apply" copies the candidate into a value shared with
// pick, which reads it after the dialog has closed.
std::optional<Argb> parseHexColor(const QString &text)
{
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(1);
    for (const QChar c : digits)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return std::nullopt;   // toUInt would also take a sign or spaces
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // isDigit is also true of decimal digits in other scripts, so the conversion itself has the
    // last word.
    if (!ok)
        return std::nullopt;
    // "#336699" becomes 0xFF336699, while "#80336699" keeps its own alpha of 0x80.
    return digits.size() == 6 ? Argb(0xFF000000u | value) : Argb(value);
}

QString hexColorText(Argb color)
{
    // Padding to eight digits keeps a low or zero alpha visible: 0x00336699 gives "#00336699",
    // which parseHexColor reads back unchanged.
    return u'#' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// ---- square

SaturationValueSquare::SaturationValueSquare(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saturationValueSquare"));
    setFixedSize(300, 180);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

// Emits no signal, unlike a pick by mouse or key, so the dialog can move the mark without being
// called back. The hue is stored unclamped; paintEvent deals with a negative one.
void SaturationValueSquare::setHsv(int hue, int saturation, int value)
{
    m_hue = hue;
    m_saturation = std::clamp(saturation, 0, 255);
    m_value = std::clamp(value, 0, 255);
    update();
}

void SaturationValueSquare::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient across(box.topLeft(), box.topRight());
    across.setColorAt(0, Qt::white);
    // Qt reports hue -1 for a colour without one; it is painted as hue 0, red.
    across.setColorAt(1, QColor::fromHsv(std::max(m_hue, 0), 255, 255));
    painter.fillRect(box, across);
    // The second layer runs from transparent to black over the first, which runs from white to the
    // pure hue. Together they show saturation across and value downwards, brightest at the top.
    QLinearGradient down(box.topLeft(), box.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(box, down);
    const QPointF mark(box.left() + box.width() * m_saturation / 255.0, box.top() + box.height() * (1 - m_value / 255.0));
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(mark, 6, 6);
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x63, 0x66, 0xF1), 2));
        painter.drawRect(box);
    }
}

void SaturationValueSquare::pickAt(QPointF point)
{
    // A drag goes on reporting positions outside the widget, hence the clamp: x = -20 counts as 0.
    // In the 300 by 180 square the point (150, 45) gives 0.5 and 0.25, so saturation 128 and value
    // 191.
    const double x = std::clamp(point.x() / std::max(1, width()), 0.0, 1.0);
    const double y = std::clamp(point.y() / std::max(1, height()), 0.0, 1.0);
    m_saturation = int(std::lround(x * 255));
    m_value = int(std::lround((1 - y) * 255));
    update();
    emit picked(m_saturation, m_value);
}

void SaturationValueSquare::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    pickAt(event->position());
}

void SaturationValueSquare::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no button of its own, so the held buttons are asked.
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

void SaturationValueSquare::keyPressEvent(QKeyEvent *event)
{
    int saturation = m_saturation;
    int value = m_value;
    // The arrows move by 5 of 255; up raises the value because the bright edge is at the top.
    // Other keys go to QWidget, which leaves them to the parent, so the dialog can still react to
    // them.
    switch (event->key()) {
    case Qt::Key_Left: saturation -= 5; break;
    case Qt::Key_Right: saturation += 5; break;
    case Qt::Key_Up: value += 5; break;
    case Qt::Key_Down: value -= 5; break;
    default: QWidget::keyPressEvent(event); return;
    }
    // A step past the edge stops there: 252 + 5 gives 255.
    m_saturation = std::clamp(saturation, 0, 255);
    m_value = std::clamp(value, 0, 255);
    update();
    emit picked(m_saturation, m_value);
}

// ---- dialog

ColorPickerDialog::ColorPickerDialog(ProviderContainer &container, const QString &title, double width, Argb start,
                                     bool withOpacity, QWidget *parent)
    : BrevadineDialog(container, title, width, parent), m_candidate(withOpacity ? start : (start | 0xFF000000u)),
      m_withOpacity(withOpacity)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_square = new SaturationValueSquare(content);
    column->addWidget(m_square, 0, Qt::AlignHCenter);
    m_hue = new QSlider(Qt::Horizontal, content);
    m_hue->setObjectName(QStringLiteral("hueSlider"));
    // Hue is an angle; 360 would be the same red as 0.
    m_hue->setRange(0, 359);
    m_hue->setFixedWidth(300);
    m_hue->setAccessibleName(tr("Hue"));
    m_hue->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal { height: 10px; border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
        "stop:0 #FF0000, stop:0.17 #FFFF00, stop:0.33 #00FF00, stop:0.5 #00FFFF, stop:0.67 #0000FF, stop:0.83 #FF00FF, stop:1 #FF0000); }"
        "QSlider::handle:horizontal { width: 14px; margin: -3px 0; border-radius: 7px; background: white; border: 1px solid #666B88; }"));
    column->addWidget(m_hue, 0, Qt::AlignHCenter);
    // Without opacity m_opacity stays null, which the later code tests before using it, and the
    // candidate keeps an alpha of 255.
    if (withOpacity) {
        m_opacity = new QSlider(Qt::Horizontal, content);
        m_opacity->setObjectName(QStringLiteral("opacitySlider"));
        m_opacity->setRange(0, 255);
        m_opacity->setFixedWidth(300);
        m_opacity->setAccessibleName(tr("Opacity"));
        column->addWidget(m_opacity, 0, Qt::AlignHCenter);
    }
    m_hex = new QLineEdit(content);
    m_hex->setObjectName(QStringLiteral("hexField"));
    m_hex->setFixedWidth(300);
    m_hex->setPlaceholderText(withOpacity ? QStringLiteral("#AARRGGBB") : QStringLiteral("#RRGGBB"));
    m_hex->setFont(QFont(QStringLiteral("monospace")));
    column->addWidget(m_hex, 0, Qt::AlignHCenter);
    setContent(content);
    setFirstFocus(m_square);

    // Filled before the signals are connected, so the starting colour is kept exactly and not
    // recomputed from the controls.
    setCandidate(m_candidate, false);
    connect(m_square, &SaturationValueSquare::picked, this, [this] { fromControls(); });
    connect(m_hue, &QSlider::valueChanged, this, [this] { fromControls(); });
    if (m_opacity)
        connect(m_opacity, &QSlider::valueChanged, this, [this] { fromControls(); });
    // Only a complete colour counts: anything else typed there changes nothing.
    connect(m_hex, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires for typing only, not for setText, so the field cannot trigger itself.
        // Without opacity a typed "#80336699" is taken as 0xFF336699.
        if (const std::optional<Argb> parsed = parseHexColor(text.trimmed()))
            setCandidate(m_withOpacity ? *parsed : (*parsed | 0xFF000000u), true);
    });

    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *apply = addAction(tr("Apply"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    // The candidate is stored before closing, since pick reads it once the dialog has ended.
    connect(apply, &QPushButton::clicked, this, [this] {
        *m_applied = m_candidate;
        closeWith(true);
    });
}

// Keeps the given colour bit for bit as the candidate; the controls show its hue, saturation and
// value, which are rounded.
void ColorPickerDialog::setCandidate(Argb color, bool fromHexField)
{
    m_candidate = color;
    const QColor shown = QColor::fromRgba(color);
    int hue = 0, saturation = 0, value = 0;
    shown.getHsv(&hue, &saturation, &value);
    if (hue < 0)
        hue = m_hue->value();   // a grey keeps the hue the slider has
    // Without the blockers each setValue would call fromControls while the controls still
    // disagree, and a mixture of old and new would replace the candidate.
    const QSignalBlocker quietHue(m_hue);
    m_hue->setValue(hue);
    m_square->setHsv(hue, saturation, value);
    if (m_opacity) {
        const QSignalBlocker quietOpacity(m_opacity);
        m_opacity->setValue(shown.alpha());
    }
    // The field is left alone while the author types in it; otherwise "#336699" would turn into
    // "#FF336699" under the cursor. Without opacity the two alpha digits after # are cut out.
    if (!fromHexField)
        m_hex->setText(m_withOpacity ? hexColorText(color) : hexColorText(color).remove(1, 2));
}

void ColorPickerDialog::fromControls()
{
    QColor color = QColor::fromHsv(m_hue->value(), m_square->saturation(), m_square->value());
    color.setAlpha(m_opacity ? m_opacity->value() : 255);
    setCandidate(color.rgba(), false);
}

QCoro::Task<std::optional<Argb>> ColorPickerDialog::pick(ProviderContainer &container, QWidget *parent, QString title,
                                                         double width, Argb start, bool withOpacity)
{
    auto *dialog = new ColorPickerDialog(container, title, width, start, withOpacity, parent);
    const std::shared_ptr<Argb> applied = dialog->m_applied;   // the dialog deletes itself once closed
    const Result result = co_await dialog->run();
    // "Cancel" gives false and a dismissal gives another result than true; both mean no colour.
    if (result != std::optional(true))
        co_return std::nullopt;
    co_return *applied;
}

} // namespace brevadine::app

#include "moc_color_picker_dialog.cpp"
