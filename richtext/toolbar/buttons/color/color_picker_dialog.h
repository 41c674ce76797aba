// richtext/toolbar/buttons/color/color_picker_dialog.h: the colour dialog of the text- and
// background-colour buttons: a grid of standard colours, a hue/saturation/value picker that
// recolours the selection live, a hexadecimal field with its preview, and Clear.
#pragma once

#include "richtext/document/style.h"
#include "richtext/toolbar/base_button/base_button.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace brevadine::richtext {

// A saturation/value square beside a hue bar; arrows move the point, Page Up and Down the hue.
class HsvPicker : public QWidget
{
    Q_OBJECT
public:
    explicit HsvPicker(QWidget *parent = nullptr);
    void setColor(const QColor &color);   // tells no one
    [[nodiscard]] QColor color() const { return QColor::fromHsvF(m_hue, m_saturation, m_value); }
    QSize sizeHint() const override { return {260, 170}; }

signals:
    void colorChanged(const QColor &color);   // every change the author makes

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pick(QPointF point);
    void change(float hue, float saturation, float value);
    [[nodiscard]] QRectF square() const;
    [[nodiscard]] QRectF hueBar() const;
    float m_hue = 0, m_saturation = 0, m_value = 0;
    bool m_draggingHue = false;
};

class ColorPickerDialog : public QDialog
{
    Q_OBJECT
public:
    using ApplyColor = std::function<void(const std::optional<QColor> &color)>;
    enum class PickerType { Material, Color };

    // Starts at the selection's colour (hasCurrentColor) or black, on the grid.
    ColorPickerDialog(bool isBackground, bool hasCurrentColor, ApplyColor applyColor, const Style &currentStyle,
                      const RichToolbarButtonContext &context, QWidget *parent);

    [[nodiscard]] PickerType pickerType() const { return m_type; }
    void setPickerType(PickerType type);
    [[nodiscard]] QColor selectedColor() const { return m_selected; }
    [[nodiscard]] QLineEdit *hexField() const { return m_hex; }
    [[nodiscard]] HsvPicker *hsvPicker() const { return m_hsv; }
    // The standard colours of the grid, in its order.
    [[nodiscard]] static QList<QColor> materialColors();

private:
    void applyAndClose(const std::optional<QColor> &color);
    void pickedLive(const QColor &color);
    void hexEdited(const QString &text);
    void updatePreview();

    ApplyColor m_apply;
    PickerType m_type = PickerType::Material;
    QColor m_selected = Qt::black;
    QStackedWidget *m_pickers;
    HsvPicker *m_hsv;
    QLabel *m_values;
    QLineEdit *m_hex;
    QWidget *m_preview;
};

// "#" and the eight upper-case digits the document stores for a colour.
[[nodiscard]] QString storedColor(const QColor &color);

} // namespace brevadine::richtext
