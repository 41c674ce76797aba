// app/settings/color_picker_dialog.h: choosing one colour: a saturation and value square over a
// hue slider, an optional opacity slider and a hexadecimal field, in the dialog frame with
// "Cancel" and "Apply". The accent colour and the scheme editor's colour fields use it.
#pragma once

#include "app/dialogs/brevadine_dialog.h"
#include "app/theme/brevadine_palette.h"

#include <optional>

class QLineEdit;
class QSlider;

namespace brevadine::app {

// "#RRGGBB" (opaque) or "#AARRGGBB", either case; none for any other text.
[[nodiscard]] std::optional<Argb> parseHexColor(const QString &text);
// "#AARRGGBB" in upper case.
[[nodiscard]] QString hexColorText(Argb color);

// The square of saturation (across) and value (down) at one hue; a click or drag picks, and the
// arrow keys move the mark by one step.
class SaturationValueSquare : public QWidget
{
    Q_OBJECT
public:
    explicit SaturationValueSquare(QWidget *parent = nullptr);
    void setHsv(int hue, int saturation, int value);
    [[nodiscard]] int saturation() const { return m_saturation; }
    [[nodiscard]] int value() const { return m_value; }
signals:
    void picked(int saturation, int value);
protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
private:
    void pickAt(QPointF point);
    int m_hue = 0;
    int m_saturation = 0;
    int m_value = 255;
};

class ColorPickerDialog : public BrevadineDialog
{
    Q_OBJECT
public:
    ColorPickerDialog(ProviderContainer &container, const QString &title, double width, Argb start, bool withOpacity,
                      QWidget *parent);
    // The colour chosen when "Apply" was pressed; none for "Cancel" or a dismissal.
    static QCoro::Task<std::optional<Argb>> pick(ProviderContainer &container, QWidget *parent, QString title, double width,
                                                 Argb start, bool withOpacity);

    [[nodiscard]] Argb candidate() const { return m_candidate; }
    [[nodiscard]] QLineEdit *hexField() const { return m_hex; }
    [[nodiscard]] QSlider *hueSlider() const { return m_hue; }
    [[nodiscard]] QSlider *opacitySlider() const { return m_opacity; }

private:
    void setCandidate(Argb color, bool fromHexField);
    void fromControls();

    Argb m_candidate;
    std::shared_ptr<Argb> m_applied = std::make_shared<Argb>(0);
    bool m_withOpacity;
    SaturationValueSquare *m_square;
    QSlider *m_hue;
    QSlider *m_opacity = nullptr;
    QLineEdit *m_hex;
};

} // namespace brevadine::app
