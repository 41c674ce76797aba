// app/cover_composer/cover_element_inspector.h: the side-rail form that edits the selected
// element: words and typography of a text, fit, crop and alternative text of an artwork, and the
// frame, opacity and lock of both. Every change goes through the controller; typing is one gesture
// that Enter closes. Fields read strictly: a text that is no valid value changes nothing and shows
// its message when the dialog validates the form at Apply.
#pragma once

#include "export/cover/cover_composition.h"
#include "protocol/definitions/illustration.h"

#include <QList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QVBoxLayout;

namespace brevadine::app {

class BrevadineDialog;
class CoverComposerController;
class DialogTextField;

enum class CoverFrameField { x, y, width, height, rotation };

// "CoverFrameField.rotation"
[[nodiscard]] QString coverFrameFieldText(CoverFrameField field);

// A copy of the element with those of the six values that are given replaced.
[[nodiscard]] exporter::AnyCoverElement copyCoverElementFrame(exporter::AnyCoverElement element, std::optional<double> x = {},
                                                              std::optional<double> y = {}, std::optional<double> width = {},
                                                              std::optional<double> height = {},
                                                              std::optional<double> rotationDegrees = {},
                                                              std::optional<double> opacity = {});

// Messages of the inspector's fields: empty when the text may go into the design.
[[nodiscard]] QString coverFrameNumberMessage(const QString &text);
[[nodiscard]] QString coverTextNumberMessage(const QString &text);
// A crop value from 0 to 1; a width or height must be above 0 (painters divide by it).
[[nodiscard]] QString coverCropNumberMessage(const QString &text, bool isExtent);

class CoverElementInspector : public QWidget
{
    Q_OBJECT
public:
    // The controller must outlive the inspector (the dialog owns both).
    CoverElementInspector(const BrevadineDialog &dialog, CoverComposerController &controller,
                          QList<protocol::IllustrationAsset> assets, QWidget *parent = nullptr);
    ~CoverElementInspector() override;

    // Shows each failing field's message; when one fails the text field takes the focus (an
    // artwork has none: the focus stays). True when nothing fails or no element is shown.
    bool validateAndFocus();
    [[nodiscard]] const std::optional<QString> &boundId() const { return m_boundId; }

private:
    void controllerChanged();
    void bind();
    void sync();
    void buildText(const exporter::CoverTextElement &text, QVBoxLayout *column);
    void buildArtwork(const exporter::CoverImageElement &image, QVBoxLayout *column);
    void buildFrame(const exporter::CoverElement &base, QVBoxLayout *column);
    [[nodiscard]] std::optional<exporter::AnyCoverElement> bound() const;
    void update(const exporter::AnyCoverElement &element, bool checkpoint);
    template<typename Kind, typename Change>
    void change(Change change, bool checkpoint);
    [[nodiscard]] std::optional<QString> sourceAlt(const QString &assetId) const;

    const BrevadineDialog &m_dialog;
    CoverComposerController &m_controller;
    QList<protocol::IllustrationAsset> m_assets;
    int m_listener = 0;
    std::optional<QString> m_boundId;
    QVBoxLayout *m_column;
    QWidget *m_form = nullptr;
    QList<DialogTextField *> m_fields;
    QPlainTextEdit *m_text = nullptr;
    QLabel *m_textMessage = nullptr;
    QLabel *m_opacityLabel = nullptr;
    QSlider *m_opacity = nullptr;
    QCheckBox *m_lock = nullptr;
};

} // namespace brevadine::app
