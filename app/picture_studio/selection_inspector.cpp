// app/picture_studio/selection_inspector.cpp
#include "app/picture_studio/selection_inspector.h"

#include "common/icons/icon.h"
#include "picture_books/picture_book_editing.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace brevadine::app {
namespace {

// A key lays the story's paragraph out again, and the caret's place and the painted lines then
// shaped its words twice more, as a layout forgets its glyphs once laid out: the paragraphs keep
// them until their words change.
void keepShapedParagraphs(QPlainTextEdit *edit)
{
    QTextDocument *document = edit->document();
    // The parameters are those of contentsChange: position, characters removed, characters added.
    // The paragraph holding the position is covered even when nothing was added, as it starts at
    // or before it. With 5 characters added at 10, every paragraph that starts at 15 or earlier,
    // from the one holding 10, is marked.
    const auto keep = [document](int from, int, int added) {
        for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= from + added; block = block.next())
            block.layout()->setCacheEnabled(true);
    };
    // The text already in the document gets no signal, so it is marked here once; the connection
    // below covers later changes and ends with the edit.
    keep(0, 0, document->characterCount());
    QObject::connect(document, &QTextDocument::contentsChange, edit, keep);
}

using picture_books::NormalizedCrop;
using picture_books::NormalizedRect;
using picture_books::PictureBookEditing;
using picture_books::PictureBookElementData;
using picture_books::TextStyleChange;

// QSlider counts in whole numbers, so every range is spread over this many steps: 0.0001 a step
// for a range of 0 to 1, 0.036 degrees for -180 to 180.
constexpr int kSteps = 10'000;
const QColor kMuted(0x6B, 0x6E, 0x80);

// The label is what the combo box shows. The value is its item data, which is written into the
// text style and compared with the element's alignment in refresh().
struct AlignmentRow
{
    const char *label;
    const char *value;
};
constexpr AlignmentRow kAlignments[] = {{"Left", "left"}, {"Center", "center"}, {"Right", "right"}, {"Justify", "justify"}};

// Turns the exception for a record that cannot be read into an empty result. The panel then leaves
// out the style, frame and crop controls instead of failing as a whole.
std::optional<PictureBookElementData> decoded(const protocol::PictureBookPageElement &element)
{
    try {
        return PictureBookElementData::fromRecord(element);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// A key that is missing or holds something other than a boolean counts as off, so a stored string
// "true" leaves the chip unpressed.
bool styleFlag(const PictureBookElementData &data, const char *key)
{
    const common::Json *value = data.style.find(key);
    return value && value->is_boolean() && value->get<bool>();
}

// In the panel's ink: the application's button text is white, for buttons filled with the
// accent, and these are only outlined.
QPushButton *outlinedButton(const QString &icon, const QString &text, const QColor &ink, QWidget *parent)
{
    auto *button = new QPushButton(common::Icon(icon, ink, 18), text, parent);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #C5C7D6; border-radius: 8px; padding: 6px 10px; background: transparent;"
                                         " color: %1; }"
                                         "QPushButton:focus { border: 2px solid #4B57D8; }")
                              .arg(ink.name()));
    return button;
}

} // namespace

InspectorSlider::InspectorSlider(QString label, QString unit, std::function<void(double)> onChanged, QWidget *parent)
    : QWidget(parent), m_unit(std::move(unit)), m_onChanged(std::move(onChanged)), m_valueLabel(new QLabel(this)),
      m_slider(new QSlider(Qt::Horizontal, this))
{
    // SelectionInspector::slider() finds a slider by this name, so the label given here and the
    // one looked up in refresh() must be the same text.
    setObjectName(QStringLiteral("inspector-slider-") + label);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *row = new QHBoxLayout;
    auto *name = new QLabel(label, this);
    row->addWidget(name);
    row->addStretch(1);
    m_valueLabel->setObjectName(QStringLiteral("sliderValue"));
    row->addWidget(m_valueLabel);
    column->addLayout(row);
    m_slider->setRange(0, kSteps);
    // An arrow key moves by a hundredth of the range and Page Up or Page Down by a tenth, whatever
    // the unit.
    m_slider->setSingleStep(kSteps / 100);
    m_slider->setPageStep(kSteps / 10);
    m_slider->setAccessibleName(label);
    column->addWidget(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, &InspectorSlider::onSlider);
}

// Sets bounds and value without reporting an edit. For bounds 0 to 0.5 and a value of 0.25 the
// handle goes to 0.25 / 0.5 * 10000 = 5000.
void InspectorSlider::setRange(double minimum, double maximum, double value)
{
    m_minimum = minimum;
    // An empty range would make the division below one by zero. It occurs in use: a frame of full
    // width leaves 0 to 0 for its horizontal position, which becomes 0 to 0.001.
    m_maximum = maximum > minimum ? maximum : minimum + 0.001;
    // A NaN would pass through std::clamp unchanged and has no whole number for lround to give, so
    // it is replaced by the minimum first.
    m_value = std::clamp(std::isfinite(value) ? value : m_minimum, m_minimum, m_maximum);
    // setValue() emits valueChanged. Without this flag, onSlider() would report the element's own
    // value as a user's edit and replace m_value by one rounded to the nearest step.
    m_setting = true;
    m_slider->setValue(int(std::lround((m_value - m_minimum) / (m_maximum - m_minimum) * kSteps)));
    m_setting = false;
    m_valueLabel->setText(valueText());
}

QString InspectorSlider::valueText() const { return formatValue(m_value, m_unit); }

// Percentages are held as fractions, so 0.25 gives "25%". Degrees are rounded to whole numbers,
// and other units keep one decimal: 18 with " pt" gives "18.0 pt".
QString InspectorSlider::formatValue(double value, const QString &unit)
{
    if (unit == u"%")
        return QString::number(std::round(value * 100), 'f', 0) + unit;   // halves away from zero
    if (unit == u"°")
        return QString::number(std::round(value), 'f', 0) + unit;
    return QString::number(value, 'f', 1) + unit;
}

// The value and its label are settled before the callback runs, so a setRange() made in answer to
// it has the last word. The handle itself is not moved here.
void InspectorSlider::moveTo(double value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    m_valueLabel->setText(valueText());
    m_onChanged(m_value);
}

void InspectorSlider::onSlider(int position)
{
    if (m_setting)
        return;
    // The inverse of the mapping in setRange(): position 2500 between -180 and 180 gives -180 +
    // 360 * 0.25 = -90.
    moveTo(m_minimum + (m_maximum - m_minimum) * position / double(kSteps));
}

SelectionInspector::SelectionInspector(SelectionInspectorActions actions, QColor ink, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_ink(ink), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("selectionInspector"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_empty = new QLabel(tr("Select an illustration or text block to edit its layer."), this);
    m_empty->setObjectName(QStringLiteral("inspectorEmpty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_column->addWidget(m_empty, 1);
}

// Keeps the widgets when the same element comes back with new values, so that focus, the caret and
// a drag in progress survive each edit. Another id or type builds the panel anew.
void SelectionInspector::setElement(const std::optional<protocol::PictureBookPageElement> &element)
{
    if (!element) {
        // The controls go before the element, because their handlers dereference m_element.
        clearContent();
        m_element.reset();
        m_empty->show();
        return;
    }
    // Whether the record could be read is part of the comparison, since the style, frame and crop
    // controls exist only for one that could.
    const bool same = m_element && m_element->id == element->id && m_element->type == element->type
                      && m_decoded == decoded(*element).has_value();
    // Stored before either branch: the handlers read m_element when they run, not when they are
    // built, and so start from the latest element.
    m_element = element;
    if (same && m_content)
        refresh(*element);
    else
        build(*element);
}

// Deleting the scroll area deletes all controls inside it, so every pointer to one is cleared with
// it. refresh() tests some of these pointers for null to learn which controls exist.
void SelectionInspector::clearContent()
{
    delete std::exchange(m_content, nullptr);
    m_title = nullptr;
    m_story = nullptr;
    m_bold = m_italic = nullptr;
    m_alignment = nullptr;
    m_color = nullptr;
    m_layer = nullptr;
    m_sliders.clear();
}

// Works only during build(), while m_content is the inner widget whose column takes the sliders;
// they appear in the order of the calls.
InspectorSlider *SelectionInspector::addSlider(const QString &label, const QString &unit, std::function<void(double)> onChanged)
{
    auto *slider = new InspectorSlider(label, unit, std::move(onChanged), m_content);
    m_sliders.push_back(slider);
    m_content->layout()->addWidget(slider);
    return slider;
}

// Null when the element has no such slider, as with the crop sliders for a text block.
InspectorSlider *SelectionInspector::slider(const QString &label) const
{
    for (InspectorSlider *each : m_sliders)
        if (each->objectName() == QStringLiteral("inspector-slider-") + label)
            return each;
    return nullptr;
}

// Creates the controls the element's type and readability call for, mostly without values; the
// refresh() at the end fills them in.
void SelectionInspector::build(const protocol::PictureBookPageElement &element)
{
    clearContent();
    m_empty->hide();
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panel's ground shows through: its texts are written for it, and a filled list would
    // take the application's light window colour behind them.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_content = scroll;
    auto *inner = new QWidget(scroll);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(10);
    scroll->setWidget(inner);
    QWidget *const content = m_content;
    m_content = inner;   // the sliders go in here; the scroll area is what goes with the element

    const std::optional<PictureBookElementData> data = decoded(element);
    m_decoded = data.has_value();
    const bool image = element.type == QLatin1String(picture_books::kImageType);
    const bool text = element.type == QLatin1String(picture_books::kTextType);
    m_title = new QLabel(image ? tr("Illustration") : tr("Text block"), inner);
    m_title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 700;"));
    column->addWidget(m_title);

    // Outside the check on the decoded data, as the words are taken straight from the payload: a
    // text block whose record cannot be decoded still shows its story.
    if (text) {
        column->addWidget(new QLabel(tr("Story text"), inner));
        m_story = new QPlainTextEdit(inner);
        m_story->setObjectName(QStringLiteral("storyText"));
        m_story->setAccessibleName(tr("Story text"));
        m_story->setTabChangesFocus(true);
        // Set before textChanged is connected, so filling the field is not reported as an edit.
        m_story->setPlainText(picture_books::storyTextOf(element.payloadJson));
        keepShapedParagraphs(m_story);
        const int line = m_story->fontMetrics().lineSpacing();
        // Between four and ten lines tall: with a line of 16 pixels, 76 to 172.
        m_story->setMinimumHeight(4 * line + 12);
        m_story->setMaximumHeight(10 * line + 12);
        connect(m_story, &QPlainTextEdit::textChanged, this, [this] { m_actions.textChanged(m_story->toPlainText()); });
        column->addWidget(m_story);
    }
    if (data) {
        // Decodes again at each use. The data decoded during build() would be out of date after
        // the first change, and a slider using it would put back the older frame or crop.
        const auto current = [this] { return decoded(*m_element); };
        if (text) {
            addSlider(tr("Font size"), QStringLiteral(" pt"), [this](double value) {
                m_actions.changed(PictureBookEditing::setTextStyle(*m_element, TextStyleChange{.fontSize = value}));
            });
            auto *chips = new QHBoxLayout;
            m_bold = new QToolButton(inner);
            m_bold->setText(tr("Bold"));
            m_bold->setIcon(common::Icon(QStringLiteral("format_bold"), QColor(0x3A, 0x3D, 0x52), 18));
            m_italic = new QToolButton(inner);
            m_italic->setText(tr("Italic"));
            m_italic->setIcon(common::Icon(QStringLiteral("format_italic"), QColor(0x3A, 0x3D, 0x52), 18));
            // The application's buttons are filled with the accent for white words: these chips
            // are white, in the icons' ink, as the style draws them lighter or pressed.
            QPalette chipLook = m_bold->palette();
            chipLook.setColor(QPalette::Button, Qt::white);
            chipLook.setColor(QPalette::ButtonText, QColor(0x3A, 0x3D, 0x52));
            for (QToolButton *chip : {m_bold, m_italic}) {
                chip->setPalette(chipLook);
                chip->setCheckable(true);
                chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                // A tool button takes focus by Tab alone unless told otherwise; here a click gives
                // it focus too.
                chip->setFocusPolicy(Qt::StrongFocus);
                chips->addWidget(chip);
            }
            chips->addStretch(1);
            // clicked comes from the user alone, whereas toggled would also fire for the
            // setChecked() in refresh() and report an edit nobody made.
            connect(m_bold, &QToolButton::clicked, this, [this](bool on) {
                m_actions.changed(PictureBookEditing::setTextStyle(*m_element, TextStyleChange{.bold = on}));
            });
            connect(m_italic, &QToolButton::clicked, this, [this](bool on) {
                m_actions.changed(PictureBookEditing::setTextStyle(*m_element, TextStyleChange{.italic = on}));
            });
            column->addLayout(chips);
            column->addWidget(new QLabel(tr("Alignment"), inner));
            m_alignment = new QComboBox(inner);
            m_alignment->setAccessibleName(tr("Alignment"));
            for (const AlignmentRow &row : kAlignments)
                m_alignment->addItem(tr(row.label), QString::fromLatin1(row.value));
            // activated, unlike currentIndexChanged, is not emitted by the setCurrentIndex() in
            // refresh().
            connect(m_alignment, &QComboBox::activated, this, [this](int index) {
                m_actions.changed(
                    PictureBookEditing::setTextStyle(*m_element, TextStyleChange{.alignment = m_alignment->itemData(index).toString()}));
            });
            column->addWidget(m_alignment);
            column->addWidget(new QLabel(tr("Text color"), inner));
            m_color = new QLineEdit(inner);
            m_color->setObjectName(QStringLiteral("text-color-") + element.id.toString());
            m_color->setPlaceholderText(QStringLiteral("#000000"));
            m_color->setAccessibleName(tr("Text color"));
            // Only Return applies the colour, so the half-typed values on the way to it are not
            // reported.
            connect(m_color, &QLineEdit::returnPressed, this, [this] {
                // A colour the layout cannot store changes nothing, so it costs no undo step.
                if (picture_books::isLayoutColor(m_color->text()))
                    m_actions.changed(PictureBookEditing::setTextStyle(*m_element, TextStyleChange{.color = m_color->text()}));
            });
            column->addWidget(m_color);
        }
        // Takes a function from the present frame to the new one, so each slider states only the
        // number it changes. The rotation is passed along because setFrame() takes both.
        const auto withFrame = [this, current](auto change) {
            const std::optional<PictureBookElementData> now = current();
            if (!now)
                return;
            m_actions.changed(PictureBookEditing::setFrame(*m_element, change(now->frame), now->rotationDegrees));
        };
        addSlider(tr("Horizontal position"), QStringLiteral("%"), [withFrame](double v) {
            withFrame([v](NormalizedRect f) { return NormalizedRect(v, f.y(), f.width(), f.height()); });
        });
        addSlider(tr("Vertical position"), QStringLiteral("%"), [withFrame](double v) {
            withFrame([v](NormalizedRect f) { return NormalizedRect(f.x(), v, f.width(), f.height()); });
        });
        addSlider(tr("Width"), QStringLiteral("%"), [withFrame](double v) {
            withFrame([v](NormalizedRect f) { return NormalizedRect(f.x(), f.y(), v, f.height()); });
        });
        addSlider(tr("Height"), QStringLiteral("%"), [withFrame](double v) {
            withFrame([v](NormalizedRect f) { return NormalizedRect(f.x(), f.y(), f.width(), v); });
        });
        addSlider(tr("Rotation"), QStringLiteral("°"), [this, current](double v) {
            if (const std::optional<PictureBookElementData> now = current())
                m_actions.changed(PictureBookEditing::setFrame(*m_element, now->frame, v));
        });
        if (image) {
            // An element without a crop starts from the whole picture, 0, 0, 1, 1.
            const auto withCrop = [this, current](auto change) {
                const std::optional<PictureBookElementData> now = current();
                if (now)
                    m_actions.changed(PictureBookEditing::setCrop(*m_element, change(now->crop.value_or(NormalizedCrop(0, 0, 1, 1)))));
            };
            // Zoom is one over the crop's side. From the whole picture, zoom 2 gives a side of 0.5
            // and a corner at 0 + 0.5 - 0.25 = 0.25 both ways, so the middle stays where it was.
            addSlider(tr("Crop zoom"), QStringLiteral("×"), [withCrop](double zoom) {
                withCrop([zoom](NormalizedCrop c) {   // keeps the centre, always square in the picture's units
                    const double side = 1 / zoom;
                    return NormalizedCrop(c.x() + c.width() / 2 - side / 2, c.y() + c.height() / 2 - side / 2, side, side);
                });
            });
            addSlider(tr("Crop horizontal"), QStringLiteral("%"), [withCrop](double v) {
                withCrop([v](NormalizedCrop c) { return NormalizedCrop(v, c.y(), c.width(), c.height()); });
            });
            addSlider(tr("Crop vertical"), QStringLiteral("%"), [withCrop](double v) {
                withCrop([v](NormalizedCrop c) { return NormalizedCrop(c.x(), v, c.width(), c.height()); });
            });
        }
    }
    // From here down the controls need no decoded data, so an element that cannot be read can
    // still be reordered or removed.
    m_layer = new QLabel(inner);
    m_layer->setObjectName(QStringLiteral("layerLine"));
    column->addWidget(m_layer);
    auto *layers = new QHBoxLayout;
    QPushButton *backward = outlinedButton(QStringLiteral("flip_to_back"), tr("Backward"), m_ink, inner);
    QPushButton *forward = outlinedButton(QStringLiteral("flip_to_front"), tr("Forward"), m_ink, inner);
    backward->setObjectName(QStringLiteral("layerBackward"));
    forward->setObjectName(QStringLiteral("layerForward"));
    connect(backward, &QPushButton::clicked, this, [this] { m_actions.backward(); });
    connect(forward, &QPushButton::clicked, this, [this] { m_actions.forward(); });
    layers->addWidget(backward);
    layers->addWidget(forward);
    column->addLayout(layers);
    QPushButton *remove = outlinedButton(QStringLiteral("delete"), tr("Remove from page"), m_ink, inner);
    remove->setObjectName(QStringLiteral("removeFromPage"));
    connect(remove, &QPushButton::clicked, this, [this] { m_actions.remove(); });
    column->addWidget(remove);
    column->addStretch(1);
    // Back to the scroll area, the outermost widget: clearContent() deletes what m_content names,
    // and the inner widget alone would leave an empty scroll area in the panel.
    m_content = content;
    m_column->addWidget(m_content, 1);
    m_content->show();
    refresh(element);
}

// Copies the element into the controls that exist without calling any action. A text field with
// focus is left alone, so that an update arriving while the user types does not overwrite the
// typing.
void SelectionInspector::refresh(const protocol::PictureBookPageElement &element)
{
    const std::optional<PictureBookElementData> data = decoded(element);
    // Sort orders are shown counting from one: 0 reads "Layer 1".
    if (m_layer)
        m_layer->setText(tr("Layer %1").arg(element.sortOrder + 1));
    if (m_story && !m_story->hasFocus()) {
        const QString text = picture_books::storyTextOf(element.payloadJson);
        // setPlainText() resets the caret and the undo history, so an unchanged text is not set
        // again.
        if (m_story->toPlainText() != text) {
            // Silences the edit's textChanged but not its document, whose contentsChange still
            // marks the new paragraphs to keep their shaping.
            const QSignalBlocker quiet(m_story);
            m_story->setPlainText(text);
        }
    }
    if (!data)
        return;
    const auto set = [this](const QString &label, double minimum, double maximum, double value) {
        if (InspectorSlider *each = slider(label))
            each->setRange(minimum, maximum, value);
    };
    // Stands for the whole group of text controls: the chips, the alignment box and the colour
    // field are created together.
    if (m_bold) {
        const common::Json *size = data->style.find("fontSize");
        set(tr("Font size"), 4, 96, size && size->is_number() ? size->get<double>() : 18);
        m_bold->setChecked(styleFlag(*data, "bold"));
        m_italic->setChecked(styleFlag(*data, "italic"));
        // An alignment not in the list shows the first entry, "Left".
        int shown = 0;
        for (int i = 0; i < m_alignment->count(); ++i)
            if (m_alignment->itemData(i).toString() == data->alignment)
                shown = i;
        m_alignment->setCurrentIndex(shown);
        if (!m_color->hasFocus())
            m_color->setText(data->color);
    }
    // A position may go up to 1 less the frame's size, which keeps the far edge on the page: a
    // width of 0.4 allows 0 to 0.6. These limits move with every change of width or height, so
    // they are set anew each time.
    const NormalizedRect frame = data->frame;
    set(tr("Horizontal position"), 0, 1 - frame.width(), frame.x());
    set(tr("Vertical position"), 0, 1 - frame.height(), frame.y());
    set(tr("Width"), 0.01, 1, frame.width());
    set(tr("Height"), 0.01, 1, frame.height());
    set(tr("Rotation"), -180, 180, data->rotationDegrees);
    if (data->crop) {
        const NormalizedCrop crop = *data->crop;
        set(tr("Crop zoom"), 1, 4, std::clamp(1 / crop.width(), 1.0, 4.0));
        set(tr("Crop horizontal"), 0, 1 - crop.width(), crop.x());
        set(tr("Crop vertical"), 0, 1 - crop.height(), crop.y());
    }
}

} // namespace brevadine::app

#include "moc_selection_inspector.cpp"
