// app/picture_studio/selection_inspector.h: the picture studio's "Selection" panel: the selected
// illustration's or text block's story text, text style, frame, rotation, crop and layer. It
// stores nothing: every edit goes back to the studio as an edited copy of the record. Its fields
// live as long as the same element stays selected, so that what the author types survives the
// rebuild each keystroke brings; another element gets fresh fields.
#pragma once

#include "protocol/definitions/picture_book.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;
class QVBoxLayout;

namespace brevadine::app {

// A labelled continuous slider: the label at the left, the value text at the right, the slider
// below; every movement, by pointer or key, reports at once.
class InspectorSlider : public QWidget
{
    Q_OBJECT
public:
    InspectorSlider(QString label, QString unit, std::function<void(double)> onChanged, QWidget *parent = nullptr);
    // A maximum not above the minimum becomes the minimum plus 0.001; the value is clamped in.
    void setRange(double minimum, double maximum, double value);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double minimum() const { return m_minimum; }
    [[nodiscard]] double maximum() const { return m_maximum; }
    [[nodiscard]] QString valueText() const;
    [[nodiscard]] QSlider *slider() const { return m_slider; }
    // Moves the slider as the author would, calling back.
    void moveTo(double value);

    // "%" shows hundredths as a whole percentage, "°" whole degrees, any other unit one decimal.
    [[nodiscard]] static QString formatValue(double value, const QString &unit);

private:
    void onSlider(int position);

    QString m_unit;
    std::function<void(double)> m_onChanged;
    QLabel *m_valueLabel;
    QSlider *m_slider;
    double m_minimum = 0;
    double m_maximum = 1;
    double m_value = 0;
    bool m_setting = false;
};

struct SelectionInspectorActions
{
    std::function<void(const protocol::PictureBookPageElement &)> changed;
    std::function<void(const QString &)> textChanged;
    std::function<void()> forward;
    std::function<void()> backward;
    std::function<void()> remove;
};

class SelectionInspector : public QWidget
{
    Q_OBJECT
public:
    // `ink`: the colour of the panel's words, which the inspector's buttons write in too.
    SelectionInspector(SelectionInspectorActions actions, QColor ink, QWidget *parent = nullptr);

    void setElement(const std::optional<protocol::PictureBookPageElement> &element);

    [[nodiscard]] InspectorSlider *slider(const QString &label) const;   // none when not shown
    [[nodiscard]] QPlainTextEdit *storyText() const { return m_story; }
    [[nodiscard]] QLineEdit *colorField() const { return m_color; }
    [[nodiscard]] QComboBox *alignment() const { return m_alignment; }
    [[nodiscard]] QToolButton *boldChip() const { return m_bold; }
    [[nodiscard]] QToolButton *italicChip() const { return m_italic; }
    [[nodiscard]] QLabel *titleLabel() const { return m_title; }
    [[nodiscard]] QLabel *layerLabel() const { return m_layer; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }

private:
    void build(const protocol::PictureBookPageElement &element);
    void refresh(const protocol::PictureBookPageElement &element);
    void clearContent();
    InspectorSlider *addSlider(const QString &label, const QString &unit, std::function<void(double)> onChanged);

    SelectionInspectorActions m_actions;
    QColor m_ink;
    std::optional<protocol::PictureBookPageElement> m_element;
    bool m_decoded = false;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
    QLabel *m_empty;
    QLabel *m_title = nullptr;
    QPlainTextEdit *m_story = nullptr;
    QToolButton *m_bold = nullptr;
    QToolButton *m_italic = nullptr;
    QComboBox *m_alignment = nullptr;
    QLineEdit *m_color = nullptr;
    QLabel *m_layer = nullptr;
    std::vector<InspectorSlider *> m_sliders;
};

} // namespace brevadine::app
