// app/cover_composer/cover_element_inspector.cpp
#include "app/cover_composer/cover_element_inspector.h"

#include "app/cover_composer/cover_composer_controller.h"
#include "app/cover_composer/cover_number_text.h"
#include "app/cover_composer/cover_rail_fields.h"
#include "app/dialogs/brevadine_dialog.h"
#include "common/icons/icon.h"
#include "export/format/book_font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace brevadine::app {

using exporter::AnyCoverElement;
using exporter::CoverElement;
using exporter::CoverImageElement;
using exporter::CoverImageFit;
using exporter::CoverTextElement;

namespace {

// Edits the selected cover element through a form that matches its kind, text or artwork, with the
// frame, opacity and lock below. The controller's listener decides between two paths: another
// selection rebuilds the form through bind, while a change to the same element only runs sync.
// Handlers do not keep an element; they look it up by m_boundId, alter that copy and send it back
// with update. Typed values and slider moves go in without a checkpoint and are closed by
// commitGesture, whereas choosers and chips store with a checkpoint at once.
constexpr int kOpacitySteps = 1000;

// coverFrameFieldText indexes this list by the enumerator's integer value, so the names must stand
// in the order of CoverFrameField. A new enumerator needs its name here, or the index would run
// past the end.
const char *const kFrameFieldNames[] = {"x", "y", "width", "height", "rotation"};

QString chipStyle()
{
    // In the theme's ink: the application's button text is white, for buttons filled with the accent.
    return QStringLiteral("QPushButton { border: 1px solid #C6C7D6; border-radius: 14px; padding: 4px 14px; background: white;"
                          " color: palette(window-text); }"
                          " QPushButton:checked { background: #DDE1FF; border-color: #5B6CB8; font-weight: 700; }"
                          " QPushButton:focus { border-color: #5B6CB8; }");
}

} // namespace

// Joins a fixed prefix and the field's name, so the width field gives "CoverFrameField.width".
QString coverFrameFieldText(CoverFrameField field)
{
    return QStringLiteral("CoverFrameField.") + QString::fromLatin1(kFrameFieldNames[static_cast<int>(field)]);
}

// Works on its own copy and replaces only the values that are given. An empty optional keeps the
// old number, while 0 counts as a value: an element at x 10, y 20 given only x 0 ends at x 0, y
// 20.
AnyCoverElement copyCoverElementFrame(AnyCoverElement element, std::optional<double> x, std::optional<double> y,
                                      std::optional<double> width, std::optional<double> height,
                                      std::optional<double> rotationDegrees, std::optional<double> opacity)
{
    CoverElement &base = std::visit([](auto &kind) -> CoverElement & { return kind; }, element);
    base.x = x.value_or(base.x);
    base.y = y.value_or(base.y);
    base.width = width.value_or(base.width);
    base.height = height.value_or(base.height);
    base.rotationDegrees = rotationDegrees.value_or(base.rotationDegrees);
    base.opacity = opacity.value_or(base.opacity);
    return element;
}

// Asks only that the text reads as a number, because a position or rotation may be zero or
// negative. The five frame fields share this check.
QString coverFrameNumberMessage(const QString &text)
{
    return readCoverNumber(text) ? QString() : QStringLiteral("Number");
}

// Zero is refused along with negative numbers, since size and line height must be above 0. The
// store step of these fields repeats the same test.
QString coverTextNumberMessage(const QString &text)
{
    const std::optional<double> value = readCoverNumber(text);
    return value && *value > 0 ? QString() : QStringLiteral("Positive number");
}

// Crop numbers are shares of the picture, with both ends of 0 to 1 allowed for a position. An
// extent must also be above 0: "0" passes for X and fails for W. Whether position and extent fit
// together is not looked at here.
QString coverCropNumberMessage(const QString &text, bool isExtent)
{
    const std::optional<double> value = readCoverNumber(text);
    const bool fits = value && *value >= 0 && *value <= 1 && (!isExtent || *value > 0);
    return fits ? QString() : QStringLiteral("0–1");
}

CoverElementInspector::CoverElementInspector(const BrevadineDialog &dialog, CoverComposerController &controller,
                                             QList<protocol::IllustrationAsset> assets, QWidget *parent)
    : QWidget(parent), m_dialog(dialog), m_controller(controller), m_assets(std::move(assets)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("cover-element-inspector"));
    m_column->setContentsMargins(0, 0, 0, 0);
    // The listener is in place before the first bind, and the destructor removes it because it
    // captures this.
    m_listener = m_controller.addListener([this] { controllerChanged(); });
    bind();
}

CoverElementInspector::~CoverElementInspector()
{
    m_controller.removeListener(m_listener);
}

// Rebuilding at every change would replace the field the user is typing in, so the form is rebuilt
// only when the selection differs from the bound id. When bind finds no element it clears
// m_boundId, so a selection whose element appears later still leads to a new bind.
void CoverElementInspector::controllerChanged()
{
    if (m_controller.selectedElementId() != m_boundId)
        bind();
    else
        sync();
}

// Returns the element as the design holds it now, or nothing when it is gone. Handlers start from
// this rather than from values captured when the form was built, so one field's edit does not undo
// another's.
std::optional<AnyCoverElement> CoverElementInspector::bound() const
{
    return m_controller.element(m_boundId);
}

void CoverElementInspector::update(const AnyCoverElement &element, bool checkpoint)
{
    m_controller.updateElement(element, checkpoint);
}

// Runs a change on a copy of the bound element and stores the result. When the element is gone or
// is of another kind, nothing happens, so a handler made for text cannot touch artwork. The kind
// test also has to come before std::get, which throws on the wrong alternative.
template<typename Kind, typename Change>
void CoverElementInspector::change(Change change, bool checkpoint)
{
    std::optional<AnyCoverElement> element = bound();
    if (!element || !std::holds_alternative<Kind>(*element))
        return;
    change(std::get<Kind>(*element));
    update(*element, checkpoint);
}

// Finds the alt text that an artwork layer falls back on. Blank text counts as none, so the form
// does not show an empty inherited line; text that is not blank is returned as it was written,
// without trimming.
std::optional<QString> CoverElementInspector::sourceAlt(const QString &assetId) const
{
    for (const protocol::IllustrationAsset &asset : m_assets)
        if (asset.id.toString() == assetId)
            return asset.altText && !asset.altText->trimmed().isEmpty() ? asset.altText : std::nullopt;
    return std::nullopt;
}

// Replaces the form for the current selection. The bound id is set first because bound() looks the
// element up by it, and the lists and pointers into the old form are cleared so that
// validateAndFocus does not reach fields of a retired form.
void CoverElementInspector::bind()
{
    m_boundId = m_controller.selectedElementId();
    retireCoverRailPart(m_form);
    m_fields.clear();
    m_text = nullptr;
    m_textMessage = nullptr;
    m_form = new QWidget(this);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_column->addWidget(m_form);
    const std::optional<AnyCoverElement> element = bound();
    if (!element) {
        // With no element, the frame widgets do not exist either. Their pointers are cleared
        // because sync takes an empty m_opacity as the sign that there is nothing to update.
        m_boundId.reset();
        m_opacity = nullptr;
        m_opacityLabel = nullptr;
        m_lock = nullptr;
        auto *icon = new QLabel(m_form);
        icon->setPixmap(common::Icon("ads_click", QColor(0x77, 0x7A, 0x90), 24).pixmap());
        column->addWidget(icon, 0, Qt::AlignHCenter);
        column->addWidget(new QLabel(tr("Select a layer to edit its details."), m_form), 0, Qt::AlignHCenter);
        return;
    }
    column->addWidget(coverRailHeading(tr("INSPECTOR"), m_form));
    const bool isText = std::holds_alternative<CoverTextElement>(*element);
    auto *kind = new QLabel(isText ? tr("Text layer") : tr("Artwork layer"), m_form);
    kind->setObjectName(QStringLiteral("cover-inspector-kind"));
    kind->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 14px;"));
    column->addWidget(kind);
    if (isText)
        buildText(std::get<CoverTextElement>(*element), column);
    else
        buildArtwork(std::get<CoverImageElement>(*element), column);
    // The frame comes last for both kinds because buildFrame ends with sync, which looks up the
    // chips and choosers of the part built above by object name.
    buildFrame(exporter::coverElementBase(*element), column);
}

// Builds the fields of a text layer. The initial values come from the text passed in, but each
// handler goes through change and so works on the element as it is at that moment.
void CoverElementInspector::buildText(const CoverTextElement &text, QVBoxLayout *column)
{
    auto *label = new QLabel(tr("Text"), m_form);
    label->setProperty("fieldLabel", true);
    m_text = new QPlainTextEdit(text.text, m_form);
    m_text->setObjectName(QStringLiteral("cover-text-content"));
    m_text->setAccessibleName(QStringLiteral("Cover text content"));
    m_text->setTabChangesFocus(true);   // Tab moves on; Enter starts a new line
    // The box is kept between two and five lines high, with 16 pixels added around them: a line
    // spacing of 18 gives 52 to 106 pixels. Longer text scrolls inside the box instead of pushing
    // the rest of the form down.
    const int line = m_text->fontMetrics().lineSpacing();
    m_text->setMinimumHeight(2 * line + 16);
    m_text->setMaximumHeight(5 * line + 16);
    m_textMessage = new QLabel(m_form);
    m_textMessage->setProperty("fieldError", true);
    m_textMessage->hide();
    // Connected after the constructor has put in the text, so opening a layer does not count as an
    // edit. Later every keystroke is stored, including an empty text, which validateAndFocus
    // reports.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_text->toPlainText();
        change<CoverTextElement>([&](CoverTextElement &element) { element.text = typed; }, false);
    });
    column->addWidget(label);
    column->addWidget(m_text);
    column->addWidget(m_textMessage);

    DialogChoiceField *font = coverRailChooser(m_dialog, tr("Font"), QStringLiteral("cover-font-family"), m_form);
    for (const exporter::BookFont &each : exporter::FontLibrary::all())
        font->addChoice(each.label, each.key);
    // The label is what the user reads, and the key is what the design stores. A key that the
    // library does not list gives index -1, which leaves the chooser without a selection and the
    // stored key unchanged.
    font->box()->setCurrentIndex(font->box()->findData(text.fontKey));
    connect(font->box(), &QComboBox::activated, this, [this, box = font->box()](int index) {
        const QString key = box->itemData(index).toString();
        change<CoverTextElement>([&](CoverTextElement &element) { element.fontKey = key; }, true);
    });
    column->addWidget(font);

    // One builder for size and line height, with the member pointer naming the number to edit. The
    // field is added to m_fields so that validateAndFocus includes it, and the caller sets the
    // object name on the edit afterwards.
    const auto textNumber = [this](const QString &label, double value, double CoverTextElement::*member) {
        DialogTextField *field = coverRailField(m_dialog, CoverRailFieldSpec{
            label, QString(), coverInspectorNumber(value), coverTextNumberMessage,
            [this, member](const QString &typed) {
                const std::optional<double> number = readCoverNumber(typed);
                // Text that fails the check is not stored: while "0" or "abc" stands in the field,
                // the element keeps its last good number.
                if (number && *number > 0)
                    change<CoverTextElement>([&](CoverTextElement &element) { element.*member = *number; }, false);
            },
            [this] { m_controller.commitGesture(); }}, m_form);
        m_fields << field;
        return field;
    };
    DialogTextField *size = textNumber(tr("Size (pt)"), text.fontSizePt, &CoverTextElement::fontSizePt);
    size->edit()->setObjectName(QStringLiteral("cover-text-size"));
    DialogTextField *lineHeight = textNumber(tr("Line height"), text.lineHeight, &CoverTextElement::lineHeight);
    lineHeight->edit()->setObjectName(QStringLiteral("cover-text-line-height"));
    column->addWidget(coverRailRow({size, lineHeight}, m_form));

    DialogTextField *color = coverRailField(m_dialog, CoverRailFieldSpec{
        tr("Color"), QStringLiteral("cover-text-color"), text.color, coverInspectorColorValidator,
        [this](const QString &typed) {
            // Only a colour reaches the design, in the upper case cover data keeps.
            if (isCoverColorText(typed))
                change<CoverTextElement>([&](CoverTextElement &element) { element.color = typed.toUpper(); }, false);
        },
        [this] { m_controller.commitGesture(); }}, m_form);
    m_fields << color;
    column->addWidget(color);

    // The state is set before toggled is connected, so building a chip stores nothing. The object
    // name is also the link to sync, which finds the chip by it; a name changed here has to be
    // changed there.
    const auto chip = [this](const QString &label, const char *key, bool on, bool CoverTextElement::*member) {
        auto *button = new QPushButton(label, m_form);
        button->setObjectName(QString::fromLatin1(key));
        button->setCheckable(true);
        button->setChecked(on);
        button->setStyleSheet(chipStyle());
        connect(button, &QPushButton::toggled, this, [this, member](bool checked) {
            change<CoverTextElement>([&](CoverTextElement &element) { element.*member = checked; }, true);
        });
        return button;
    };
    auto *chips = new QWidget(m_form);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->addWidget(chip(tr("Bold"), "cover-text-bold", text.bold, &CoverTextElement::bold));
    chipRow->addWidget(chip(tr("Italic"), "cover-text-italic", text.italic, &CoverTextElement::italic));
    chipRow->addStretch();
    column->addWidget(chips);
}

void CoverElementInspector::buildArtwork(const CoverImageElement &image, QVBoxLayout *column)
{
    DialogChoiceField *fit = coverRailChooser(m_dialog, tr("Fit"), QStringLiteral("cover-image-fit"), m_form);
    fit->addChoice(tr("Fill frame"), static_cast<int>(CoverImageFit::cover));
    fit->addChoice(tr("Fit inside"), static_cast<int>(CoverImageFit::contain));
    fit->box()->setCurrentIndex(image.fit == CoverImageFit::cover ? 0 : 1);
    // The position in the list is read as the fit, here and in sync: index 0 is cover and index 1
    // is contain. The two choices must keep this order.
    connect(fit->box(), &QComboBox::activated, this, [this](int index) {
        change<CoverImageElement>([&](CoverImageElement &element) {
            element.fit = index == 0 ? CoverImageFit::cover : CoverImageFit::contain;
        }, true);
    });
    column->addWidget(fit);

    // Builds one crop field and registers it for validation. Each number goes into the design on
    // its own, so moving a crop may pass through combinations that do not fit while the user is
    // still filling in the other fields.
    const auto crop = [this](const QString &label, const char *key, double value, double exporter::PrintCoverCrop::*member,
                             bool isExtent) {
        DialogTextField *field = coverRailField(m_dialog, CoverRailFieldSpec{
            label, QString::fromLatin1(key), coverInspectorNumber(value),
            [isExtent](const QString &typed) { return coverCropNumberMessage(typed, isExtent); },
            [this, member, isExtent](const QString &typed) {
                // The combination is checked at Apply; a single value outside its range never goes in.
                if (!coverCropNumberMessage(typed, isExtent).isEmpty())
                    return;
                // The dereference relies on the check just above: coverCropNumberMessage returns
                // an empty message only when the text was read as a number.
                const double number = *readCoverNumber(typed);
                change<CoverImageElement>([&](CoverImageElement &element) { element.crop.*member = number; }, false);
            },
            [this] { m_controller.commitGesture(); }}, m_form);
        m_fields << field;
        return field;
    };
    column->addWidget(coverRailRow({crop(tr("X"), "cover-crop-x", image.crop.x, &exporter::PrintCoverCrop::x, false),
                                    crop(tr("Y"), "cover-crop-y", image.crop.y, &exporter::PrintCoverCrop::y, false),
                                    crop(tr("W"), "cover-crop-width", image.crop.width, &exporter::PrintCoverCrop::width, true),
                                    crop(tr("H"), "cover-crop-height", image.crop.height, &exporter::PrintCoverCrop::height, true)},
                                   m_form));

    const std::optional<QString> inherited = sourceAlt(image.assetId);
    DialogTextField *alt = coverRailField(m_dialog, CoverRailFieldSpec{
        tr("Alt text override"), QStringLiteral("cover-image-alt"), image.altTextOverride.value_or(QString()), {},
        [this](const QString &typed) {
            // Clearing the field, or leaving only blanks, removes the override instead of storing
            // an empty one, so the layer goes back to the source's text. Anything else is stored
            // exactly as typed.
            change<CoverImageElement>([&](CoverImageElement &element) {
                element.altTextOverride = typed.trimmed().isEmpty() ? std::nullopt : std::optional(typed);
            }, false);
        },
        [this] { m_controller.commitGesture(); }}, m_form);
    // The hint mentions the source text only when there is some to fall back on, and the line
    // below then shows it in full.
    alt->edit()->setPlaceholderText(inherited ? tr("Optional; uses source text") : tr("Optional"));
    m_fields << alt;
    column->addWidget(alt);
    if (inherited) {
        auto *line = new QLabel(QStringLiteral("Inherited: ") + *inherited, m_form);
        line->setObjectName(QStringLiteral("cover-image-inherited-alt"));
        line->setWordWrap(true);
        line->setStyleSheet(QStringLiteral("color: #5A5C72; font-size: 11px;"));
        column->addWidget(line);
    }
}

// Builds the part that both kinds of element share. The opacity slider, its label and the lock box
// are created without values here, and the closing sync fills them in.
void CoverElementInspector::buildFrame(const CoverElement &base, QVBoxLayout *column)
{
    column->addWidget(coverRailHeading(tr("FRAME"), m_form));
    const auto frame = [this](const QString &label, double value, CoverFrameField which) {
        DialogTextField *field = coverRailField(m_dialog, CoverRailFieldSpec{
            label, QStringLiteral("cover-frame-") + label.toLower(), coverInspectorNumber(value), coverFrameNumberMessage,
            [this, which](const QString &typed) {
                const std::optional<double> number = readCoverNumber(typed);
                std::optional<AnyCoverElement> element = bound();
                if (!number || !element)
                    return;
                // Passes the number for the field being edited and nothing for the others. An edit
                // of the width thus reaches copyCoverElementFrame with only the width given, and
                // the other frame values stay as stored.
                const auto only = [&](CoverFrameField field) { return which == field ? number : std::nullopt; };
                update(copyCoverElementFrame(*element, only(CoverFrameField::x), only(CoverFrameField::y),
                                             only(CoverFrameField::width), only(CoverFrameField::height),
                                             only(CoverFrameField::rotation)), false);
            },
            [this] { m_controller.commitGesture(); }}, m_form);
        m_fields << field;
        return field;
    };
    column->addWidget(coverRailRow({frame(tr("X"), base.x, CoverFrameField::x), frame(tr("Y"), base.y, CoverFrameField::y)}, m_form));
    column->addWidget(coverRailRow({frame(tr("Width"), base.width, CoverFrameField::width),
                                    frame(tr("Height"), base.height, CoverFrameField::height)}, m_form));
    column->addWidget(frame(tr("Rotation (degrees)"), base.rotationDegrees, CoverFrameField::rotation));

    m_opacityLabel = new QLabel(m_form);
    m_opacityLabel->setObjectName(QStringLiteral("cover-element-opacity-label"));
    m_opacity = new QSlider(Qt::Horizontal, m_form);
    m_opacity->setObjectName(QStringLiteral("cover-element-opacity"));
    m_opacity->setAccessibleName(tr("Opacity"));
    m_opacity->setRange(0, kOpacitySteps);
    m_opacity->setPageStep(100);
    m_opacity->setSingleStep(10);
    connect(m_opacity, &QSlider::valueChanged, this, [this](int value) {
        // The slider works in whole steps while the design keeps a fraction from 0 to 1, so step
        // 375 stores 0.375. One arrow key press moves 10 steps, or 0.01.
        const double opacity = double(value) / kOpacitySteps;
        if (std::optional<AnyCoverElement> element = bound())
            update(copyCoverElementFrame(*element, {}, {}, {}, {}, {}, opacity), false);
        // A key press is a whole movement of its own.
        if (!m_opacity->isSliderDown())
            m_controller.commitGesture();
    });
    // During a drag the moves are stored without a commit, because the slider is still down; this
    // closes the whole drag as one gesture.
    connect(m_opacity, &QSlider::sliderReleased, this, [this] { m_controller.commitGesture(); });
    column->addWidget(m_opacityLabel);
    column->addWidget(m_opacity);

    m_lock = new QCheckBox(tr("Lock layer"), m_form);
    m_lock->setObjectName(QStringLiteral("cover-element-lock"));
    // toggleLock turns the lock over rather than setting it to the box's state, so this must run
    // for the user's clicks only. The signal blocker in sync keeps a displayed change from
    // flipping the lock back.
    connect(m_lock, &QCheckBox::toggled, this, [this] {
        if (m_boundId)
            m_controller.toggleLock(*m_boundId);
    });
    column->addWidget(m_lock);
    sync();
}

// Shows the element's current values without storing anything. The typed fields are left alone, so
// an update caused by typing does not rewrite the text under the cursor.
void CoverElementInspector::sync()
{
    const std::optional<AnyCoverElement> element = bound();
    if (!element || !m_opacity)
        return;
    const CoverElement &base = exporter::coverElementBase(*element);
    m_opacityLabel->setText(QStringLiteral("Opacity ") + coverInspectorNumber(base.opacity * 100) + QLatin1Char('%'));
    // While the user holds the slider, its own position leads and is not set back. The signal is
    // blocked because steps are coarser than the stored number: 0.3756 is shown as step 376, and
    // without the blocker that rounding would be written to the design as 0.376.
    if (!m_opacity->isSliderDown()) {
        const QSignalBlocker quiet(m_opacity);
        m_opacity->setValue(int(std::lround(base.opacity * kOpacitySteps)));
    }
    const QSignalBlocker quietLock(m_lock);
    m_lock->setChecked(base.locked);
    if (const auto *text = std::get_if<CoverTextElement>(&*element)) {
        // The chips react to toggled, which also fires from code, so each is blocked while it is
        // set; otherwise a bold setting restored by the controller would be stored again as a new
        // checkpointed change.
        for (const auto &[key, on] : {std::pair{"cover-text-bold", text->bold}, std::pair{"cover-text-italic", text->italic}})
            if (auto *chip = m_form->findChild<QPushButton *>(QString::fromLatin1(key))) {
                const QSignalBlocker quiet(chip);
                chip->setChecked(on);
            }
        if (auto *font = m_form->findChild<QComboBox *>(QStringLiteral("cover-font-family"))) {
            const QSignalBlocker quiet(font);
            font->setCurrentIndex(font->findData(text->fontKey));
        }
    } else if (auto *fit = m_form->findChild<QComboBox *>(QStringLiteral("cover-image-fit"))) {
        const QSignalBlocker quiet(fit);
        fit->setCurrentIndex(std::get<CoverImageElement>(*element).fit == CoverImageFit::cover ? 0 : 1);
    }
}

// Checks the bound layer's fields and shows their messages; with no layer bound there is nothing
// to fail, so the result is true. Each field's validate is called before valid is consulted, so
// one failure does not hide the others.
bool CoverElementInspector::validateAndFocus()
{
    if (!m_form || !m_boundId)
        return true;
    bool valid = true;
    for (DialogTextField *field : m_fields)
        valid = field->validate() && valid;
    if (m_text) {
        // A text of only spaces or line breaks counts as empty. The message is set and hidden
        // again on each run, so it disappears on the next check after text has been entered.
        // m_text is set only for text layers, so artwork skips this part.
        const bool hasText = !m_text->toPlainText().trimmed().isEmpty();
        m_textMessage->setText(hasText ? QString() : tr("Enter text for this layer."));
        m_textMessage->setVisible(!hasText);
        valid = hasText && valid;
    }
    if (!valid && m_text)
        m_text->setFocus(Qt::OtherFocusReason);
    return valid;
}

} // namespace brevadine::app

#include "moc_cover_element_inspector.cpp"
