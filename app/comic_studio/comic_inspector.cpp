// app/comic_studio/comic_inspector.cpp
#include "app/comic_studio/comic_inspector.h"

#include "app/comic_studio/comic_element_widget.h"
#include "app/comic_studio/comic_labeled_slider.h"
#include "comic_books/comic_lettering_defaults.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using comic_books::ComicBalloonShape;
using comic_books::ComicElementData;
using comic_books::ComicElementPatch;
using comic_books::ComicElementType;
using comic_books::ComicPanelData;
using comic_books::Json;

namespace {

// Gives a group of controls a widget of its own, so that setElement can show or hide the whole
// group with one call. The add functions below rely on the layout set here, because they append
// through the section's layout().
QWidget *section(QVBoxLayout *column, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *inner = new QVBoxLayout(box);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(6);
    column->addWidget(box);
    return box;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-size: 12px;"));
    return label;
}

QLabel *comicInspectorHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px; padding-top: 6px;"));
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

std::optional<QString> styleText(const ComicElementData &element, std::string_view key)
{
    const Json *value = element.style.find(key);
    return value && value->is_string() ? std::optional(comic_books::comicText(*value)) : std::nullopt;
}

// The order matters: the combo box is filled from this list, its activated index looks the shape
// up here, and setElement turns a shape back into its position here.
const QList<std::pair<QString, ComicBalloonShape>> kShapes{{QStringLiteral("speech"), ComicBalloonShape::speech},
                                                           {QStringLiteral("thought"), ComicBalloonShape::thought},
                                                           {QStringLiteral("whisper"), ComicBalloonShape::whisper},
                                                           {QStringLiteral("shout"), ComicBalloonShape::shout}};

} // namespace

ComicInspector::ComicInspector(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("comicInspector"));
    // Built on this widget, the column also becomes its layout(), which is why the add functions
    // can take the inspector itself as their section. Controls appear in the order of the calls
    // below.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->addWidget(comicInspectorHeading(tr("Selection"), this), 1);
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("comicRemoveElementButton"));
    remove->setIcon(common::Icon("delete", QColor(0xBA, 0x1A, 0x1A), 20));
    remove->setToolTip(tr("Remove element"));
    remove->setAccessibleName(tr("Remove element"));
    remove->setAutoRaise(true);
    // The button only asks for the removal; the element shown stays until setElement is called
    // again.
    connect(remove, &QToolButton::clicked, this, &ComicInspector::removeRequested);
    header->addWidget(remove);
    column->addLayout(header);

    m_scriptBadge = new QWidget(this);
    m_scriptBadge->setAttribute(Qt::WA_StyledBackground);
    m_scriptBadge->setStyleSheet(QStringLiteral("background: #DFE0FF; border-radius: 8px; color: #0E1470;"));
    auto *badge = new QHBoxLayout(m_scriptBadge);
    auto *link = new QLabel(m_scriptBadge);
    link->setPixmap(QIcon(common::Icon("link", QColor(0x0E, 0x14, 0x70), 16)).pixmap(16, 16));
    auto *linked = new QLabel(tr("Linked script line"), m_scriptBadge);
    linked->setStyleSheet(QStringLiteral("font-weight: 700;"));
    badge->addWidget(link);
    badge->addWidget(linked, 1);
    column->addWidget(m_scriptBadge);

    // Text
    m_textSection = section(column, this);
    m_textSection->layout()->addWidget(caption(tr("Text"), m_textSection));
    m_text = new QPlainTextEdit(m_textSection);
    m_text->setAccessibleName(tr("Text"));
    // Tab moves on to the next control instead of being typed into the text.
    m_text->setTabChangesFocus(true);
    const int line = m_text->fontMetrics().lineSpacing();
    // The field grows from two to five lines, with 12 pixels for its frame and margins: at a line
    // spacing of 16 that is 44 to 92 pixels.
    m_text->setMinimumHeight(2 * line + 12);
    m_text->setMaximumHeight(5 * line + 12);
    // The filter is how the inspector learns that the field lost focus, which ends a burst of
    // typing.
    m_text->installEventFilter(this);
    m_textSection->layout()->addWidget(m_text);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText in setElement emits textChanged at once. Without this guard, merely
        // selecting an element would ask for a checkpoint and report a change nobody made.
        if (m_filling)
            return;
        // One checkpoint covers a whole burst: typing five letters sends one request, before the
        // first change, and five changes. The flag falls when the field loses focus or another
        // element is shown.
        if (!m_typing) {
            m_typing = true;
            emit checkpointRequested();
        }
        const QString content = m_text->toPlainText();
        ComicElementPatch patch;
        // Page text is stored as a Delta, the rest as plain text. The whole content becomes a
        // single insert with the line break that ends a Delta document, so "Hi" is stored as
        // [{"insert":"Hi\n"}]; comicPlainDelta takes that break off again when the text is read
        // back.
        if (m_element.type == ComicElementType::text) {
            Json ops = Json::array();
            Json insert = Json::object();
            insert["insert"] = comic_books::comicJson(content + u'\n');
            ops.push_back(insert);
            patch.delta = comic_books::comicJsonText(ops);
        } else {
            patch.text = content;
        }
        m_element = m_element.copyWith(patch);
        emit changed(m_element);
    });

    // Balloon shape and tail
    m_balloonSection = section(column, this);
    m_shape = addChoice(tr("Balloon style"), m_balloonSection);
    for (const auto &[name, shape] : kShapes)
        m_shape->addItem(name, name);
    // The activated signal comes from the author's choice only, not from setCurrentIndex, so
    // setElement can select an item without committing anything.
    connect(m_shape, &QComboBox::activated, this, [this](int index) {
        ComicElementPatch patch;
        patch.shape = kShapes[index].second;
        commit(m_element.copyWith(patch));
    });
    // Both tail values are fractions of the element's box, so the range from -1 to 2 lets the tip
    // reach one full box width or height beyond either side.
    m_tailX = addSlider(tr("Tail horizontal"), -1, 2, 0, m_balloonSection, [this](double v) {
        ComicElementPatch patch;
        patch.tailX = v;
        return m_element.copyWith(patch);
    });
    m_tailY = addSlider(tr("Tail vertical"), -1, 2, 0, m_balloonSection, [this](double v) {
        ComicElementPatch patch;
        patch.tailY = v;
        return m_element.copyWith(patch);
    });

    // Lettering style
    m_styleSection = section(column, this);
    auto *toggles = new QHBoxLayout;
    m_bold = new QToolButton(m_styleSection);
    m_bold->setIcon(common::Icon("format_bold", QColor(0x44, 0x47, 0x5E), 20));
    m_bold->setToolTip(tr("Bold"));
    m_bold->setAccessibleName(tr("Bold"));
    m_bold->setCheckable(true);
    m_italic = new QToolButton(m_styleSection);
    m_italic->setIcon(common::Icon("format_italic", QColor(0x44, 0x47, 0x5E), 20));
    m_italic->setToolTip(tr("Italic"));
    m_italic->setAccessibleName(tr("Italic"));
    m_italic->setCheckable(true);
    for (QToolButton *toggle : {m_bold, m_italic}) {
        toggle->setStyleSheet(QStringLiteral("QToolButton { background: #FFFFFF; border-radius: 6px; padding: 4px; } "
                                             "QToolButton:checked { background: #C9CCF5; } QToolButton:focus { border: 2px solid #4F5BD5; }"));
        toggles->addWidget(toggle);
    }
    toggles->addStretch(1);
    qobject_cast<QVBoxLayout *>(m_styleSection->layout())->addLayout(toggles);
    // Clicked, unlike toggled, is not emitted by setChecked, so filling the buttons in setElement
    // starts no commit. The new value is the opposite of the flag in the element's style, not the
    // button's own checked state.
    connect(m_bold, &QToolButton::clicked, this, [this] {
        commit(withStyle("bold", Json(!comic_books::comicStyleFlag(m_element.style.json(), "bold", false))));
    });
    connect(m_italic, &QToolButton::clicked, this, [this] {
        commit(withStyle("italic", Json(!comic_books::comicStyleFlag(m_element.style.json(), "italic", false))));
    });
    // With 90 steps the range from 6 to 96 moves in whole units: (96 - 6) / 90 = 1.
    m_fontSize = addSlider(tr("Font size"), 6, 96, 90, m_styleSection, [this](double v) { return withStyle("fontSize", Json(double(v))); });
    m_alignment = addChoice(tr("Alignment"), m_styleSection);
    for (const auto &[label, value] : {std::pair{tr("Left"), u"left"_qs}, {tr("Center"), u"center"_qs}, {tr("Right"), u"right"_qs},
                                       {tr("Justify"), u"justify"_qs}})
        m_alignment->addItem(label, value);
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        const QString value = m_alignment->itemData(index).toString();
        // The value has to go where ComicElementWidget reads it: the element's own alignment field
        // for page text, the style map for other lettering. Written to the other place it would be
        // stored without any visible effect. The text colour below follows the same split.
        if (m_element.type == ComicElementType::text) {
            ComicElementPatch patch;
            patch.alignment = value;
            commit(m_element.copyWith(patch));
        } else {
            commit(withStyle("alignment", comic_books::comicJson(value)));
        }
    });
    m_color = addColourField(tr("Text color"), m_styleSection, [this](const QString &text) {
        if (m_element.type == ComicElementType::text) {
            ComicElementPatch patch;
            patch.color = text;
            return m_element.copyWith(patch);
        }
        return withStyle("color", comic_books::comicJson(text));
    });
    // Nested inside the style section so that page text, which has a colour but neither fill nor
    // outline, can hide these two fields and keep the rest.
    m_fillSection = section(qobject_cast<QVBoxLayout *>(m_styleSection->layout()), m_styleSection);
    m_fill = addColourField(tr("Fill color"), m_fillSection, [this](const QString &text) { return withStyle("fill", comic_books::comicJson(text)); });
    m_outline = addColourField(tr("Outline color"), m_fillSection,
                               [this](const QString &text) { return withStyle("outline", comic_books::comicJson(text)); });

    // Placement
    column->addWidget(divider(this));
    column->addWidget(comicInspectorHeading(tr("Placement"), this));
    m_owner = addChoice(tr("Placement owner"), this);
    // The page's item carries an empty id, which is reported as no owner. Unlike the other choices
    // this neither changes m_element nor asks for a checkpoint; both are left to the receiver of
    // ownerChanged.
    connect(m_owner, &QComboBox::activated, this, [this](int index) {
        const QString value = m_owner->itemData(index).toString();
        emit ownerChanged(value.isEmpty() ? std::nullopt : std::optional(value));
    });
    auto *layers = new QHBoxLayout;
    auto *backward = new QToolButton(this);
    backward->setObjectName(QStringLiteral("comicSendBackwardButton"));
    backward->setIcon(common::Icon("flip_to_back", QColor(0x44, 0x47, 0x5E), 20));
    backward->setToolTip(tr("Send backward"));
    backward->setAccessibleName(tr("Send backward"));
    auto *forward = new QToolButton(this);
    forward->setObjectName(QStringLiteral("comicBringForwardButton"));
    forward->setIcon(common::Icon("flip_to_front", QColor(0x44, 0x47, 0x5E), 20));
    forward->setToolTip(tr("Bring forward"));
    forward->setAccessibleName(tr("Bring forward"));
    layers->addWidget(backward);
    layers->addWidget(forward);
    layers->addStretch(1);
    column->addLayout(layers);
    // Layer order depends on the other elements, which the inspector does not hold, so both
    // buttons only pass the wish on.
    connect(backward, &QToolButton::clicked, this, &ComicInspector::sendBackward);
    connect(forward, &QToolButton::clicked, this, &ComicInspector::bringForward);
    m_x = addSlider(tr("Horizontal"), 0, 1, 0, this, [this](double v) { return withFrame(v, {}, {}, {}); });
    m_y = addSlider(tr("Vertical"), 0, 1, 0, this, [this](double v) { return withFrame({}, v, {}, {}); });
    m_width = addSlider(tr("Width"), 0.05, 1, 0, this, [this](double v) { return withFrame({}, {}, v, {}); });
    m_height = addSlider(tr("Height"), 0.05, 1, 0, this, [this](double v) { return withFrame({}, {}, {}, v); });
    // 360 steps over -180 to 180 make one degree each.
    m_rotation = addSlider(tr("Rotation"), -180, 180, 360, this, [this](double v) {
        ComicElementPatch patch;
        patch.rotationDegrees = v;
        return m_element.copyWith(patch);
    });

    // Crop
    m_cropSection = section(column, this);
    m_cropSection->layout()->addWidget(divider(m_cropSection));
    m_cropSection->layout()->addWidget(comicInspectorHeading(tr("Crop"), m_cropSection));
    m_cropX = addSlider(tr("Crop horizontal"), 0, 1, 0, m_cropSection, [this](double v) { return withCrop(v, {}, {}, {}); });
    m_cropY = addSlider(tr("Crop vertical"), 0, 1, 0, m_cropSection, [this](double v) { return withCrop({}, v, {}, {}); });
    // The lower limit matters for drawing, because the image is enlarged by one over the crop's
    // size: 0.05 already means twenty times, and zero would have no finite size.
    m_cropWidth = addSlider(tr("Crop width"), 0.05, 1, 0, m_cropSection, [this](double v) { return withCrop({}, {}, v, {}); });
    m_cropHeight = addSlider(tr("Crop height"), 0.05, 1, 0, m_cropSection, [this](double v) { return withCrop({}, {}, {}, v); });
    column->addStretch(1);
}

bool ComicInspector::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::FocusOut)
        m_typing = false;   // the next burst of typing is an undo step of its own
    // The event is passed on, since the text field still needs its own handling of the focus
    // change.
    return QWidget::eventFilter(watched, event);
}

// The apply function builds a new element from m_element and the slider's value. The result is
// stored before it is reported, so the next move, or another control, builds on it even if
// setElement has not been called in between. The checkpoint comes from the started signal; the
// moves themselves ask for none.
ComicLabeledSlider *ComicInspector::addSlider(const QString &label, double minimum, double maximum, int steps, QWidget *section,
                                              std::function<ComicElementData(double)> apply)
{
    auto *slider = new ComicLabeledSlider(label, minimum, maximum, steps, 2, section);
    connect(slider, &ComicLabeledSlider::started, this, &ComicInspector::checkpointRequested);
    connect(slider, &ComicLabeledSlider::moved, this, [this, apply = std::move(apply)](double value) {
        m_element = apply(value);
        emit changed(m_element);
    });
    section->layout()->addWidget(slider);
    return slider;
}

// A colour takes effect on Enter only. Text that is no full hex colour changes nothing and stays
// in the field, until setElement writes the stored value back once the field has lost focus.
QLineEdit *ComicInspector::addColourField(const QString &label, QWidget *section, std::function<ComicElementData(const QString &)> apply)
{
    section->layout()->addWidget(caption(label, section));
    auto *field = new QLineEdit(section);
    field->setAccessibleName(label);
    section->layout()->addWidget(field);
    connect(field, &QLineEdit::returnPressed, this, [this, field, apply = std::move(apply)] {
        // Stored trimmed: only "#" and six digits, which every reader takes for the same colour.
        const QString text = field->text().trimmed();
        if (comicIsHexColor(text))
            commit(apply(text));
    });
    return field;
}

// Makes no connection itself, because each caller stores its choice differently.
QComboBox *ComicInspector::addChoice(const QString &label, QWidget *section)
{
    section->layout()->addWidget(caption(label, section));
    auto *box = new QComboBox(section);
    box->setAccessibleName(label);
    section->layout()->addWidget(box);
    return box;
}

// For changes made in one go, such as a click or a chosen item. The checkpoint is requested before
// the change is reported, so that a receiver acting at once records the state as it was; swapped,
// the undo step would already contain the change.
void ComicInspector::commit(const ComicElementData &element)
{
    m_element = element;
    emit checkpointRequested();
    emit changed(element);
}

// Returns a changed copy and leaves m_element alone. Storing and reporting the copy is up to the
// caller, through commit or the slider's handler.
ComicElementData ComicInspector::withStyle(std::string_view key, Json value) const
{
    ComicElementPatch patch;
    patch.style = m_element.style.with(key, std::move(value));
    return m_element.copyWith(patch);
}

// An argument left empty keeps the current value, so withFrame({}, {}, 0.4, {}) changes the width
// alone. The combined rectangle is clamped as a whole, since one new side can conflict with the
// other three.
ComicElementData ComicInspector::withFrame(std::optional<double> x, std::optional<double> y, std::optional<double> width,
                                           std::optional<double> height) const
{
    const NormalizedRect &f = m_element.frame;
    ComicElementPatch patch;
    patch.frame = NormalizedRect(x.value_or(f.x()), y.value_or(f.y()), width.value_or(f.width()), height.value_or(f.height())).clamp();
    return m_element.copyWith(patch);
}

ComicElementData ComicInspector::withCrop(std::optional<double> x, std::optional<double> y, std::optional<double> width,
                                          std::optional<double> height) const
{
    // An element without a crop counts as showing the whole image, so setting only the width to
    // 0.5 stores (0, 0, 0.5, 1).
    const NormalizedCrop c = m_element.crop.value_or(NormalizedCrop(0, 0, 1, 1));
    ComicElementPatch patch;
    patch.crop = NormalizedCrop(x.value_or(c.x()), y.value_or(c.y()), width.value_or(c.width()), height.value_or(c.height())).clamp();
    return m_element.copyWith(patch);
}

void ComicInspector::setElement(const ComicElementData &element, const QList<ComicPanelData> &panels)
{
    // Must be worked out before m_element is replaced, or the two ids would be equal every time
    // and the fields would keep the previous element's text while focused.
    const bool another = element.id != m_element.id;
    m_element = element;
    if (another)
        m_typing = false;
    // Holds until the function returns, whichever way it does, and covers every write to the text
    // field below.
    const QScopedValueRollback filling(m_filling, true);
    const ComicElementType type = element.type;
    const bool lettering = type != ComicElementType::artwork;
    const bool isText = type == ComicElementType::text;
    const Json *scriptLine = element.extras.find("scriptLineId");
    m_scriptBadge->setVisible(scriptLine && scriptLine->is_string() && !comic_books::comicText(*scriptLine).isEmpty());
    // This name, like those of the text, colour and owner fields, contains the element's id and
    // changes with the selection, so a lookup by name needs the id of the element shown.
    m_scriptBadge->setObjectName(QStringLiteral("comic-script-link-") + element.id);
    m_textSection->setVisible(lettering);
    m_balloonSection->setVisible(type == ComicElementType::balloon);
    m_styleSection->setVisible(lettering);
    m_fillSection->setVisible(lettering && !isText);
    m_cropSection->setVisible(type == ComicElementType::artwork);

    m_text->setObjectName(QStringLiteral("comic-text-") + element.id);
    const QString text = isText ? comicPlainDelta(element.delta.value_or(QStringLiteral("[]"))) : element.text.value_or(QString());
    // While the author types in the same element the field is left alone. Stored page text comes
    // back without trailing white space, so "Hi " would be rewritten as "Hi", losing the space
    // just typed and moving the cursor. The comparison avoids resetting the cursor and undo
    // history for equal text.
    if ((another || !m_text->hasFocus()) && m_text->toPlainText() != text)
        m_text->setPlainText(text);
    m_shape->setCurrentIndex(int(std::distance(kShapes.begin(), std::ranges::find(kShapes, element.shape.value_or(ComicBalloonShape::speech),
                                                                                   &std::pair<QString, ComicBalloonShape>::second))));
    // The same defaults as in paintBalloon, so that the sliders show where a tail without stored
    // values is drawn; change them together.
    m_tailX->setValue(element.tailX.value_or(0.5));
    m_tailY->setValue(element.tailY.value_or(1.0));
    m_bold->setChecked(comic_books::comicStyleFlag(element.style.json(), "bold", false));
    m_italic->setChecked(comic_books::comicStyleFlag(element.style.json(), "italic", false));
    m_fontSize->setValue(comic_books::comicNumber(element.style.find("fontSize"), 18));
    const QString alignment = isText ? element.alignment : styleText(element, "alignment").value_or(QStringLiteral("center"));
    m_alignment->setCurrentIndex(std::max(0, m_alignment->findData(alignment)));
    const auto fill = [another](QLineEdit *field, const QString &name, const QString &value) {
        field->setObjectName(name);
        // A half-typed colour survives an update of the same element, but gives way when another
        // one is selected.
        if (another || !field->hasFocus())
            field->setText(value);
    };
    fill(m_color, QStringLiteral("comic-color-") + element.id, isText ? element.color : styleText(element, "color").value_or(QStringLiteral("#000000")));
    fill(m_fill, QStringLiteral("comic-fill-") + element.id, styleText(element, "fill").value_or(QStringLiteral("#FFFFFF")));
    fill(m_outline, QStringLiteral("comic-outline-") + element.id, styleText(element, "outline").value_or(QStringLiteral("#000000")));

    m_owner->setObjectName(QStringLiteral("comic-owner-") + element.id);
    {
        // Clearing and refilling moves the current index several times, and none of these steps is
        // a choice by the author, so the box stays silent until it is complete.
        const QSignalBlocker quiet(m_owner);
        m_owner->clear();
        m_owner->addItem(tr("Page"), QString());
        QList<ComicPanelData> sorted = panels;
        // The sort works on a copy and keeps panels of equal sortOrder in list order. Labels count
        // from one: sortOrder 0 reads "Panel 1".
        std::ranges::stable_sort(sorted, {}, &ComicPanelData::sortOrder);
        for (const ComicPanelData &panel : sorted)
            m_owner->addItem(tr("Panel %1").arg(panel.sortOrder + 1), panel.id);
        // An element without a panel matches the page's empty id. If its panel is not in the list,
        // findData gives -1 and the first item, the page, is shown.
        m_owner->setCurrentIndex(std::max(0, m_owner->findData(element.panelId.value_or(QString()))));
    }
    m_x->setValue(element.frame.x());
    m_y->setValue(element.frame.y());
    m_width->setValue(element.frame.width());
    m_height->setValue(element.frame.height());
    m_rotation->setValue(element.rotationDegrees);
    // The same whole-image default as in withCrop, so the sliders start from the values that the
    // next crop change builds on.
    const NormalizedCrop crop = element.crop.value_or(NormalizedCrop(0, 0, 1, 1));
    m_cropX->setValue(crop.x());
    m_cropY->setValue(crop.y());
    m_cropWidth->setValue(crop.width());
    m_cropHeight->setValue(crop.height());
}

} // namespace brevadine::app

#include "moc_comic_inspector.cpp"
