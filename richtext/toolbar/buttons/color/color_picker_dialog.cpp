// richtext/toolbar/buttons/color/color_picker_dialog.cpp
#include "richtext/toolbar/buttons/color/color_picker_dialog.h"

#include "richtext/document/color_values.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace brevadine::richtext {

namespace {

// Lets the author choose a colour from a grid of swatches, from a saturation and value square with
// a hue bar, or by typing hex digits, and reports it through a callback. The choices meet in one
// selected colour, and each path that changes it must refresh the preview. A swatch, Clear and OK
// report and close; the square and bar report each change at once and leave the dialog open; typed
// digits wait for OK. Small converters stand between QColor and the document's Color, whose first
// component is alpha.
Color toColor(const QColor &color)
{
    return {color.alphaF(), color.redF(), color.greenF(), color.blueF()};
}

QColor toQColor(const Color &color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

// Moves each channel the given share of the way to the other colour: 0 keeps the first, 1 gives
// the second, and a grey of 158 mixed half with black gives 79. Alpha is not carried over, so the
// result is opaque.
QColor mixed(const QColor &color, const QColor &with, double amount)
{
    return QColor::fromRgbF(float(color.redF() + (with.redF() - color.redF()) * amount),
                            float(color.greenF() + (with.greenF() - color.greenF()) * amount),
                            float(color.blueF() + (with.blueF() - color.blueF()) * amount));
}

// A square of the grid: a colour to choose with a click or with the keyboard.
class Swatch : public QToolButton
{
public:
    Swatch(const QColor &color, QWidget *parent) : QToolButton(parent), m_color(color)
    {
        setFixedSize(22, 22);
        // Lets Tab reach the square, so that the space bar can press it.
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(color.name(QColor::HexRgb).toUpper());
    }
    [[nodiscard]] const QColor &color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(hasFocus() ? QPen(palette().color(QPalette::Highlight), 2) : QPen(QColor(0, 0, 0, 40), 1));
        painter.setBrush(m_color);
        // The inset of 1.5 keeps the 2-pixel focus outline, which reaches 1 pixel beyond the path,
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }

private:
    QColor m_color;
};

} // namespace

QString storedColor(const QColor &color)
{
    // colorToHex gives the digits without the "#"; the hex field shows them bare, the document
    // stores them with it.
    return QLatin1Char('#') + colorToHex(toColor(color));
}

HsvPicker::HsvPicker(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(sizeHint());
}

// The 34 pixels left free are the 22 of the hue bar and a gap of 12: at a width of 234 the square
// ends at 200 and the bar starts at 212.
QRectF HsvPicker::square() const { return QRectF(0, 0, width() - 34, height()); }
QRectF HsvPicker::hueBar() const { return QRectF(width() - 22, 0, 22, height()); }

// Emits no signal, so loading a colour from code does not write it to the selection. Alpha is not
// kept.
void HsvPicker::setColor(const QColor &color)
{
    const QColor hsv = color.toHsv();
    // Qt reports a hue of -1 for greys, which have none; they are placed at 0.
    m_hue = std::max(0.0f, hsv.hsvHueF());
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
    update();
}

// The one way in for mouse and keyboard. Clamping here lets callers pass values beyond the ends,
// from a drag outside the widget or a step past the edge.
void HsvPicker::change(float hue, float saturation, float value)
{
    m_hue = std::clamp(hue, 0.0f, 1.0f);
    m_saturation = std::clamp(saturation, 0.0f, 1.0f);
    m_value = std::clamp(value, 0.0f, 1.0f);
    update();
    // Sent after the fields are set, so listeners get the new colour.
    emit colorChanged(color());
}

void HsvPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = square();
    QLinearGradient across(box.topLeft(), box.topRight());
    across.setColorAt(0, Qt::white);
    across.setColorAt(1, QColor::fromHsvF(m_hue, 1, 1));
    // Two layers make the square: white to the pure hue from left to right, then clear to black
    // from top to bottom. The dark layer must come second, or the first, which is opaque, would
    // cover it.
    painter.fillRect(box, across);
    QLinearGradient down(box.topLeft(), box.bottomLeft());
    down.setColorAt(0, Qt::transparent);
    down.setColorAt(1, Qt::black);
    painter.fillRect(box, down);
    const QRectF bar = hueBar();
    QLinearGradient hues(bar.topLeft(), bar.bottomLeft());
    // Seven stops a sixth of the circle apart; the last is capped just below 1 and brings the bar
    // back to red.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsvF(std::min(0.999f, i / 6.0f), 1, 1));
    painter.fillRect(bar, hues);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // The reverse of the reading in pick: in a 200 x 200 square, saturation 0.25 and value 0.75
    // put the ring at 50, 50.
    painter.drawEllipse(QPointF(box.left() + m_saturation * box.width(), box.top() + (1 - m_value) * box.height()), 6, 6);
    painter.drawRect(QRectF(bar.left() - 1, bar.top() + m_hue * bar.height() - 2, bar.width() + 2, 4));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void HsvPicker::pick(QPointF point)
{
    if (m_draggingHue) {
        change(float((point.y() - hueBar().top()) / hueBar().height()), m_saturation, m_value);
        return;
    }
    const QRectF box = square();
    // Value grows upwards while y grows downwards, hence the 1 minus: in a 200 x 200 square the
    // point 50, 150 gives saturation 0.25 and value 0.25.
    change(m_hue, float((point.x() - box.left()) / box.width()), float(1 - (point.y() - box.top()) / box.height()));
}

void HsvPicker::mousePressEvent(QMouseEvent *event)
{
    // Decided at the press and kept for the whole drag, so a pointer that strays from the bar into
    // the square still changes the hue alone. A press in the gap between them counts as the square
    // and clamps to full saturation.
    m_draggingHue = hueBar().contains(event->position());
    pick(event->position());
}

void HsvPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons().testFlag(Qt::LeftButton))
        pick(event->position());
}

void HsvPicker::keyPressEvent(QKeyEvent *event)
{
    // Twenty presses cross a whole range. The hue stops at either end instead of wrapping round.
    constexpr float step = 0.05f;
    switch (event->key()) {
    case Qt::Key_Left: change(m_hue, m_saturation - step, m_value); break;
    case Qt::Key_Right: change(m_hue, m_saturation + step, m_value); break;
    case Qt::Key_Up: change(m_hue, m_saturation, m_value + step); break;
    case Qt::Key_Down: change(m_hue, m_saturation, m_value - step); break;
    case Qt::Key_PageUp: change(m_hue - step, m_saturation, m_value); break;
    case Qt::Key_PageDown: change(m_hue + step, m_saturation, m_value); break;
    // Returns before accept, so keys not used here, such as Escape, go on to the dialog.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

QList<QColor> ColorPickerDialog::materialColors()
{
    // The standard families at their main shade, two lighter rows above and two darker below; the
    // last column runs from white to black.
    const QList<QColor> primaries{QColor(0xF44336), QColor(0xE91E63), QColor(0x9C27B0), QColor(0x673AB7), QColor(0x3F51B5),
                                  QColor(0x2196F3), QColor(0x03A9F4), QColor(0x00BCD4), QColor(0x009688), QColor(0x4CAF50),
                                  QColor(0x8BC34A), QColor(0xCDDC39), QColor(0xFFEB3B), QColor(0xFFC107), QColor(0xFF9800),
                                  QColor(0xFF5722), QColor(0x795548), QColor(0x9E9E9E), QColor(0x607D8B)};
    // One grey closes each row, so this list needs as many entries as there are rows. With the 19
    // families that makes 20 columns and 100 colours, the width the dialog's grid counts on.
    const QList<QColor> greys{Qt::white, QColor(0xBDBDBD), QColor(0x757575), QColor(0x424242), Qt::black};
    // Each row is a target and a share for mixed(); the share of 0.0 in the third leaves the main
    // shade as it is.
    const std::array<std::pair<QColor, double>, 5> rows{{{Qt::white, 0.7}, {Qt::white, 0.4}, {Qt::white, 0.0}, {Qt::black, 0.25}, {Qt::black, 0.5}}};
    QList<QColor> colors;
    for (size_t row = 0; row < rows.size(); ++row) {
        for (const QColor &primary : primaries)
            colors.append(mixed(primary, rows[row].first, rows[row].second));
        colors.append(greys[qsizetype(row)]);
    }
    return colors;
}

ColorPickerDialog::ColorPickerDialog(bool isBackground, bool hasCurrentColor, ApplyColor applyColor, const Style &currentStyle,
                                     const RichToolbarButtonContext &context, QWidget *parent)
    : QDialog(parent), m_apply(std::move(applyColor))
{
    setWindowTitle(context.text(EditorMessage::selectColor));
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    // Without a current colour m_selected keeps its initial value. A stored value that is not a
    // string is passed to hexToColor as none.
    if (hasCurrentColor)
        if (const Attribute *current = currentStyle.attribute(isBackground ? keys::background : keys::color))
            m_selected = toQColor(hexToColor(current->value().is_string() ? std::optional(toQString(current->value())) : std::nullopt));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto *title = new QLabel(context.text(EditorMessage::selectColor), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    column->addWidget(title);

    auto *kinds = new QHBoxLayout;
    auto *material = new QPushButton(context.text(EditorMessage::material), this);
    auto *colorKind = new QPushButton(context.text(EditorMessage::color), this);
    auto *clear = new QPushButton(context.text(EditorMessage::clear), this);
    for (QPushButton *button : {material, colorKind, clear}) {
        button->setFlat(true);
        // Push buttons in a dialog are auto-default, so one of these could otherwise take the
        // Enter key from OK.
        button->setAutoDefault(false);
        kinds->addWidget(button);
    }
    kinds->addStretch();
    column->addLayout(kinds);
    connect(material, &QPushButton::clicked, this, [this] { setPickerType(PickerType::Material); });
    connect(colorKind, &QPushButton::clicked, this, [this] { setPickerType(PickerType::Color); });
    // None tells the callback to take the colour away.
    connect(clear, &QPushButton::clicked, this, [this] { applyAndClose(std::nullopt); });

    m_pickers = new QStackedWidget(this);
    auto *grid = new QWidget(m_pickers);
    auto *cells = new QGridLayout(grid);
    cells->setSpacing(2);
    cells->setContentsMargins(0, 0, 0, 0);
    const QList<QColor> colors = materialColors();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        auto *swatch = new Swatch(colors[i], grid);
        // Twenty to a row, matching materialColors: entry 45 lands in row 2, column 5, both
        // counted from 0.
        cells->addWidget(swatch, int(i / 20), int(i % 20));
        connect(swatch, &QToolButton::clicked, this, [this, swatch] { applyAndClose(swatch->color()); });
    }
    // The grid must be added first: setPickerType shows the pages by index, 0 for the grid and 1
    // for the HSV page.
    m_pickers->addWidget(grid);
    auto *hsvPage = new QWidget(m_pickers);
    auto *hsvColumn = new QVBoxLayout(hsvPage);
    hsvColumn->setContentsMargins(0, 0, 0, 0);
    m_hsv = new HsvPicker(hsvPage);
    m_hsv->setColor(m_selected);
    m_values = new QLabel(hsvPage);
    hsvColumn->addWidget(m_hsv);
    hsvColumn->addWidget(m_values);
    m_pickers->addWidget(hsvPage);
    connect(m_hsv, &HsvPicker::colorChanged, this, &ColorPickerDialog::pickedLive);
    column->addWidget(m_pickers);

    auto *hexRow = new QHBoxLayout;
    auto *hexLabel = new QLabel(context.text(EditorMessage::hex), this);
    m_hex = new QLineEdit(colorToHex(toColor(m_selected)), this);
    m_hex->setObjectName(QStringLiteral("hex"));
    m_hex->setFixedWidth(100);
    hexLabel->setBuddy(m_hex);
    m_preview = new QWidget(this);
    m_preview->setFixedSize(25, 25);
    hexRow->addWidget(hexLabel);
    hexRow->addWidget(m_hex);
    hexRow->addSpacing(10);
    hexRow->addWidget(m_preview);
    hexRow->addStretch();
    column->addLayout(hexRow);
    // textEdited fires for the user's typing only, not for setText, so the text that pickedLive
    // writes does not come back as an edit.
    connect(m_hex, &QLineEdit::textEdited, this, &ColorPickerDialog::hexEdited);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    auto *ok = new QPushButton(context.text(EditorMessage::ok), this);
    // Enter in the hex field presses this button and so applies the typed colour.
    ok->setDefault(true);
    actions->addWidget(ok);
    column->addLayout(actions);
    connect(ok, &QPushButton::clicked, this, [this] { applyAndClose(m_selected); });
    // Comes last because it writes to the preview and the values label, which must exist by then.
    updatePreview();
}

void ColorPickerDialog::setPickerType(PickerType type)
{
    m_type = type;
    m_pickers->setCurrentIndex(type == PickerType::Material ? 0 : 1);
    // The HSV page takes the selected colour when it is chosen, which brings in digits typed
    // before that.
    if (type == PickerType::Color)
        m_hsv->setColor(m_selected);
    updatePreview();
}

void ColorPickerDialog::applyAndClose(const std::optional<QColor> &color)
{
    // Reports before closing; an empty callback is allowed, and the dialog then just closes.
    if (m_apply)
        m_apply(color);
    accept();
}

void ColorPickerDialog::pickedLive(const QColor &color)
{
    // The selection recolours while the author drags; the dialog stays.
    if (m_apply)
        m_apply(color);
    // Kept as well as reported, so that OK applies the same colour again and the preview shows it.
    m_selected = color;
    m_hex->setText(colorToHex(toColor(color)));
    updatePreview();
}

void ColorPickerDialog::hexEdited(const QString &text)
{
    m_selected = toQColor(hexToColor(text));   // the preview only: nothing is written yet
    updatePreview();
}

void ColorPickerDialog::updatePreview()
{
    // HexArgb keeps the alpha, so a translucent colour is previewed as such.
    m_preview->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #333; border-radius: 5px;").arg(m_selected.name(QColor::HexArgb)));
    const QColor hsv = m_selected.toHsv();
    const QColor hsl = m_selected.toHsl();
    // Greys have a hue of -1 in Qt, shown as 0°. Pure red reads RGB 255, 0, 0, HSV 0°, 100%, 100%
    // and HSL 0°, 100%, 50%.
    m_values->setText(QStringLiteral("RGB %1, %2, %3   HSV %4°, %5%, %6%   HSL %7°, %8%, %9%")
                          .arg(m_selected.red()).arg(m_selected.green()).arg(m_selected.blue())
                          .arg(std::max(0, hsv.hsvHue())).arg(qRound(hsv.hsvSaturationF() * 100)).arg(qRound(hsv.valueF() * 100))
                          .arg(std::max(0, hsl.hslHue())).arg(qRound(hsl.hslSaturationF() * 100)).arg(qRound(hsl.lightnessF() * 100)));
}

} // namespace brevadine::richtext
