// app/settings/format_builder_screen.cpp
#include "app/settings/format_builder_screen.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/settings/format_page_preview.h"
#include "app/state/book_formats.h"
#include "app/theme/appearance_state.h"
#include "app/workspace/unsaved_close_question.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include "export/format/format_presets.h"
#include "export/format/scene_break_ornaments.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <array>

namespace brevadine::app {

using protocol::BookFormat;
using namespace exporter;

namespace {

// Edits one formatting theme in a dialog laid over its host window, with a page preview beside the
// form. The widgets hold the working state: bindings copy a format into them and read it back on
// top of m_record, which keeps the values the form does not show. A change in a field leads to
// changed(), which re-reads the format, enables or disables dependent fields and redraws the
// preview. Unsaved edits are found by comparing that reading with m_base, taken once the form was
// first filled. Saving stores the format and puts the result into a shared answer, which show()
// returns when the dialog finishes.
struct Choice
{
    QString label;
    QString value;
};

// The labels of an enumeration's choices, in the order of its name table.
template<FormatEnum E, size_t N>
std::vector<Choice> enumChoices(const std::array<const char *, N> &labels)
{
    // Label i is paired with the name of the enumerator whose value is i, so a list of another
    // length stops the build. For the alignments, i = 1 stores enumName(E(1)) behind
    // "Left-aligned". The labels must therefore follow the order of the enumeration, which the
    // compiler cannot check.
    static_assert(N == formatEnumNames(E()).size(), "one label for each choice");
    std::vector<Choice> choices;
    for (size_t i = 0; i < N; ++i)
        choices.push_back({QCoreApplication::translate("FormatBuilderScreen", labels[i]), enumName(E(i))});
    return choices;
}

// The key goes into the record and the label onto the screen, so a label can be reworded without
// touching stored themes.
std::vector<Choice> fontChoices()
{
    std::vector<Choice> choices;
    for (const BookFont &font : FontLibrary::all())
        choices.push_back({font.label, font.key});
    return choices;
}

std::vector<Choice> trimChoices()
{
    std::vector<Choice> choices;
    // The length is passed along with the characters, so the stored text need not end in a null
    // character.
    for (const TrimSizeRow &row : trimSizeRows())
        choices.push_back({label(row.size), QString::fromLatin1(row.storedText.data(), qsizetype(row.storedText.size()))});
    return choices;
}

std::vector<Choice> ornamentChoices()
{
    std::vector<Choice> choices;
    for (const SceneBreakOrnament &ornament : SceneBreakOrnaments::all())
        choices.push_back({ornament.glyph + QStringLiteral("   ") + ornament.label, ornament.key});
    return choices;
}

// Selects the choice holding the text; a text this release offers no choice for (a newer one
// wrote it) gets an item of its own, so that saving keeps it.
void selectValue(QComboBox *box, const QString &value)
{
    int index = box->findData(value);
    // In a box of four items the added one makes the count 5, and 5 - 1 selects it at index 4. It
    // shows the raw value, as there is no label for it.
    if (index < 0) {
        box->addItem(value, value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// The titles share one object name because the style sheet matches them by it; a lookup by that
// name does not single out one section.
QLabel *sectionTitle(const QString &text)
{
    auto *title = new QLabel(text.toUpper());
    title->setObjectName(QStringLiteral("builderSection"));
    return title;
}

} // namespace

// m_record copies from m_existing because the argument has already been moved from, so m_existing
// must stay declared ahead of it. The form and the preview have to be built before showFormat
// runs, which writes to both. Without a parent there is no host: the dialog then keeps its own
// geometry and no event filter is installed.
FormatBuilderScreen::FormatBuilderScreen(ProviderContainer &container, std::optional<BookFormat> existing, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_container(container),
      m_existing(std::move(existing)), m_record(m_existing ? *m_existing : BookFormat{}), m_host(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("formatBuilder"));
    setWindowTitle(m_existing ? tr("Edit Formatting Theme") : tr("New Formatting Theme"));
    setModal(true);
    // The dialogs' look for the fields and buttons, then the page's own.
    const BrevadineColors colors = container.read(brevadineColorsProvider);
    const BrevadineTheme theme = BrevadineTheme::lightEditorial(container.read(accentColorProvider), colors);
    // The page's rules come after the dialogs' so that they win where selectors are equally
    // specific. The arguments are applied to this literal alone, before it is joined, so a percent
    // sign in the shared style sheet is not taken for a placeholder.
    setStyleSheet(dialogStyleSheet(theme, colors) + QStringLiteral(
        "QDialog#formatBuilder { background: #F7F7FC; }"
        "QWidget#builderBar { background: #FFFFFF; border-bottom: 1px solid rgba(30, 33, 54, 0.10); }"
        "QLabel#builderTitle { font-size: 18px; font-weight: 700; color: #1E2136; }"
        "QLabel#builderSubtitle { font-size: 13px; color: rgba(30, 33, 54, 0.6); }"
        "QToolButton#builderClose { border: none; border-radius: 16px; padding: 6px; }"
        "QToolButton#builderClose:hover, QToolButton#builderClose:focus { background: rgba(30, 33, 54, 0.06); }"
        "QWidget#builderForm, QWidget#builderPreviewPane { background: transparent; }"
        "QLabel { font-size: 14px; }"
        "QLabel#builderSection { font-size: 11px; font-weight: 700; letter-spacing: 1px; color: rgba(30, 33, 54, 0.55);"
        " padding-top: 14px; }"
        "QLabel#nameMessage { font-size: 12px; color: #B3261E; }"
        "QLineEdit, QComboBox { padding: 6px 10px; font-size: 14px; }"
        "QAbstractSpinBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 10px; font-size: 14px; }"
        "QAbstractSpinBox:focus { border: 1px solid %4; }"
        "QCheckBox { color: %2; font-size: 14px; spacing: 10px; padding: 2px 0px; }"
        "QCheckBox:disabled, QAbstractSpinBox:disabled { color: rgba(30, 33, 54, 0.4); }"
        "QScrollArea#builderScroll { background: transparent; border: none; }")
                      .arg(cssColor(theme.fieldFill), cssColor(QColor::fromRgba(colors.inkBlack)), cssColor(theme.fieldBorder),
                           cssColor(theme.primary)));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("builderBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 10, 16, 10);
    barRow->setSpacing(12);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("builderClose"));
    close->setIcon(common::Icon("close", QColor(0x1E, 0x21, 0x36), 20, common::DisabledLook::Same));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(tr("Close"));
    close->setAccessibleName(tr("Close"));
    close->setCursor(Qt::PointingHandCursor);
    // The close button and Cancel go through reject(), as Escape does, so these ways out ask about
    // unsaved changes.
    connect(close, &QToolButton::clicked, this, [this] { reject(); });
    barRow->addWidget(close);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(windowTitle(), bar);
    title->setObjectName(QStringLiteral("builderTitle"));
    auto *subtitle = new QLabel(tr("How your books look when you export them as PDF, EPUB or DOCX."), bar);
    subtitle->setObjectName(QStringLiteral("builderSubtitle"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    barRow->addLayout(titles, 1);
    m_cancel = new DialogButton(tr("Cancel"), false, bar);
    m_save = new DialogButton(m_existing ? tr("Save Changes") : tr("Create Theme"), true, bar);
    m_save->setObjectName(QStringLiteral("saveTheme"));
    barRow->addWidget(m_cancel);
    barRow->addWidget(m_save);
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // The shortcut is not switched off during a save, which is one reason save() itself turns away
    // a second call.
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    connect(saveKey, &QShortcut::activated, this, [this] { save(); });

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("builderScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildForm());
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);   // the fields narrow instead
    scroll->setMinimumWidth(520);
    scroll->setMaximumWidth(720);

    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("builderPreviewPane"));
    auto *paneColumn = new QVBoxLayout(pane);
    paneColumn->setContentsMargins(16, 8, 24, 24);
    paneColumn->addWidget(sectionTitle(tr("Preview")));
    m_preview = new FormatPagePreview(pane);
    paneColumn->addWidget(m_preview, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(24, 0, 0, 0);
    body->setSpacing(16);
    // By the 3 to 2 stretch, 1000 free pixels give the form about 600 and the preview 400. With
    // 1500 the form's share would be 900, but its maximum of 720 leaves the rest to the preview.
    body->addWidget(scroll, 3);
    body->addWidget(pane, 2);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addLayout(body, 1);

    // A new theme starts from the first preset, so the list of presets must not be empty.
    if (!m_existing) {
        FormatPresets::all().front().spec.writeTo(m_record);
        m_record.genrePreset = FormatPresets::all().front().key;
    }
    showFormat(m_record);
    // Read back from the widgets rather than copied from m_record, since a field may round or
    // clamp what it is given. A margin of 36.4 pt reads back as 36; compared with the raw record,
    // that would count as an edit the moment the dialog opened.
    m_base = current();
    setFocusProxy(m_name);
    if (m_host)
        m_host->installEventFilter(this);
}

// Builds the rows and, with each field, a pair of functions in m_bindings that show and read it. A
// field added without such a pair would be neither previewed nor saved, nor would it count as an
// unsaved change. The order of the bindings is free, as they write to different members of the
// format.
QWidget *FormatBuilderScreen::buildForm()
{
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("builderForm"));
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 8, 16, 32);
    column->setSpacing(6);
    // One layout for every section, so that the labels of all of them share a column.
    auto *rows = new QFormLayout;
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(8);
    rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addLayout(rows);
    auto section = [&](const QString &title) { rows->addRow(sectionTitle(title)); };
    auto notify = [this] { changed(); };

    // Sizing by a minimum of 14 characters rather than by the longest item lets the form narrow
    // even when a font or ornament has a long label.
    auto newBox = [] {
        auto *box = new QComboBox;
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(14);
        return box;
    };
    auto choice = [&](const QString &label, const char *name, const std::vector<Choice> &choices, QString BookFormat::*field) {
        auto *box = newBox();
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(label);
        for (const Choice &each : choices)
            box->addItem(each.label, each.value);
        rows->addRow(label, box);
        // The bindings outlive this function, so they capture the widget and the member pointer by
        // value, not the surrounding locals by reference.
        m_bindings.push_back({[box, field](const BookFormat &format) { selectValue(box, format.*field); },
                              [box, field](BookFormat &format) { format.*field = box->currentData().toString(); }});
        // Connected after the items are in: adding the first item selects it and emits this
        // signal, and changed() would then use m_preview, which the constructor creates only after
        // the form.
        connect(box, &QComboBox::currentIndexChanged, this, notify);
        return box;
    };
    // An optional key: `none` is the first item and stands for an absent value.
    auto optionalChoice = [&](const QString &label, const char *name, const QString &none, const std::vector<Choice> &choices,
                              std::optional<QString> BookFormat::*field) {
        auto *box = newBox();
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(label);
        // Without a label for none, no such item exists, and an absent value is shown as an empty
        // selection instead.
        if (!none.isEmpty())
            box->addItem(none, QVariant());
        for (const Choice &each : choices)
            box->addItem(each.label, each.value);
        rows->addRow(label, box);
        m_bindings.push_back({[box, field, hasNone = !none.isEmpty()](const BookFormat &format) {
                                  if (!(format.*field))
                                      box->setCurrentIndex(hasNone ? 0 : -1);
                                  else
                                      selectValue(box, *(format.*field));
                              },
                              [box, field](BookFormat &format) {
                                  // Both the none item and an empty selection give an invalid
                                  // variant, so either one is read as an absent value.
                                  const QVariant value = box->currentData();
                                  format.*field = value.isValid() ? std::optional(value.toString()) : std::nullopt;
                              }});
        connect(box, &QComboBox::currentIndexChanged, this, notify);
        return box;
    };
    auto number = [&](const QString &label, const char *name, double BookFormat::*field, double low, double high, double step, int decimals,
                      const QString &suffix) {
        auto *spin = new QDoubleSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);   // the arrow keys and the wheel step it
        spin->setAccessibleName(label);
        spin->setRange(low, high);
        spin->setSingleStep(step);
        spin->setDecimals(decimals);
        spin->setSuffix(suffix);
        rows->addRow(label, spin);
        // What is read can differ from what was shown, because the box clamps to its range and
        // rounds to its decimals: a type size of 40 comes back as 36, and 11.24 as 11.2.
        m_bindings.push_back({[spin, field](const BookFormat &format) { spin->setValue(format.*field); },
                              [spin, field](BookFormat &format) { format.*field = spin->value(); }});
        // Comes after setRange, which can itself change the value: a fresh box holds 0, and a
        // lower limit of 6 moves it to 6 and emits this signal.
        connect(spin, &QDoubleSpinBox::valueChanged, this, notify);
        return spin;
    };
    auto whole = [&](const QString &label, const char *name, qint64 BookFormat::*field, int low, int high, const QString &special) {
        auto *spin = new QSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAccessibleName(label);
        spin->setRange(low, high);
        // Qt shows this text in place of the number when the value is at its minimum; an empty
        // text turns that off.
        spin->setSpecialValueText(special);
        rows->addRow(label, spin);
        m_bindings.push_back({[spin, field](const BookFormat &format) { spin->setValue(int(format.*field)); },
                              [spin, field](BookFormat &format) { format.*field = spin->value(); }});
        connect(spin, &QSpinBox::valueChanged, this, notify);
        return spin;
    };
    auto toggle = [&](const QString &label, const char *name, bool BookFormat::*field) {
        auto *box = new QCheckBox(label);
        box->setObjectName(QString::fromLatin1(name));
        // The empty label puts the check box in the field column, as its own text already says
        // what it does.
        rows->addRow(QString(), box);
        m_bindings.push_back({[box, field](const BookFormat &format) { box->setChecked(format.*field); },
                              [box, field](BookFormat &format) { format.*field = box->isChecked(); }});
        connect(box, &QCheckBox::toggled, this, notify);
        return box;
    };
    // Registers a condition that changed() evaluates against the whole format. It just greys the
    // field out: the value stays in the widget, is still read and saved, and is there again when
    // the condition returns.
    auto onlyWhen = [this](QWidget *field, std::function<bool(const BookFormat &)> applies) {
        m_dependents.push_back([field, applies](const BookFormat &format) { field->setEnabled(applies(format)); });
    };

    section(tr("Theme"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("themeName"));
    m_name->setAccessibleName(tr("Name"));
    m_name->setPlaceholderText(tr("My formatting theme"));
    m_name->setMaxLength(80);
    m_nameMessage = new QLabel;
    m_nameMessage->setObjectName(QStringLiteral("nameMessage"));
    m_nameMessage->hide();
    auto *nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(2);
    nameColumn->addWidget(m_name);
    nameColumn->addWidget(m_nameMessage);
    rows->addRow(tr("Name"), nameColumn);
    // The name is read as typed, outer spaces included; save() trims it in the copy it sends.
    m_bindings.push_back({[this](const BookFormat &format) { m_name->setText(format.name); },
                          [this](BookFormat &format) { format.name = m_name->text(); }});
    // This signal comes from typing and not from setText, so filling the form neither hides the
    // message nor triggers an update.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        m_nameMessage->hide();
        changed();
    });
    m_startFrom = newBox();
    m_startFrom->setObjectName(QStringLiteral("startFrom"));
    m_startFrom->setAccessibleName(tr("Start from"));
    m_startFrom->setPlaceholderText(tr("Choose a preset"));
    for (const FormatPreset &preset : FormatPresets::all())
        m_startFrom->addItem(preset.label, preset.key);
    rows->addRow(tr("Start from"), m_startFrom);
    // With nothing selected the box shows its placeholder, and reading it gives no preset.
    m_bindings.push_back({[this](const BookFormat &format) {
                              m_startFrom->setCurrentIndex(format.genrePreset ? m_startFrom->findData(*format.genrePreset) : -1);
                          },
                          [this](BookFormat &format) {
                              const QVariant key = m_startFrom->currentData();
                              format.genrePreset = key.isValid() ? std::optional(key.toString()) : std::nullopt;
                          }});
    // Activated only: choosing a preset replaces the settings below, which setting a format must not.
    connect(m_startFrom, &QComboBox::activated, this, [this](int index) { startFromPreset(index); });
    toggle(tr("Share publicly, so that other authors can browse and copy it"), "sharePublicly", &BookFormat::isPublic);

    section(tr("Text"));
    choice(tr("Body font"), "bodyFont", fontChoices(), &BookFormat::bodyFontKey);
    choice(tr("Heading font"), "headingFont", fontChoices(), &BookFormat::headingFontKey);
    number(tr("Type size"), "typeSize", &BookFormat::baseFontSizePt, 6, 36, 0.5, 1, tr(" pt"));
    number(tr("Line height"), "lineHeight", &BookFormat::lineHeight, 0.8, 3, 0.05, 2, tr(" × size"));
    choice(tr("Alignment"), "textAlign", enumChoices<FormatTextAlign>(std::array{"Justified", "Left-aligned"}), &BookFormat::textAlign);
    QCheckBox *indent = toggle(tr("Indent the first line of each paragraph"), "firstLineIndent", &BookFormat::firstLineIndent);
    toggle(tr("Space between paragraphs"), "blockParagraphs", &BookFormat::blockParagraphs);
    // The indent can be set just while paragraphs are not spaced apart; its tick survives a switch
    // there and back.
    onlyWhen(indent, [](const BookFormat &format) { return !format.blockParagraphs; });

    section(tr("Chapters"));
    choice(tr("Heading style"), "headingStyle",
           enumChoices<ChapterHeadingStyle>(std::array{"Plain", "Uppercase", "Small capitals"}), &BookFormat::chapterHeadingStyle);
    choice(tr("Heading alignment"), "headingAlign", enumChoices<HeadingAlign>(std::array{"Left", "Centered", "Right"}),
           &BookFormat::chapterHeadingAlign);
    choice(tr("Chapter numbers"), "chapterNumbers",
           enumChoices<ChapterNumberFormat>(std::array{"Numbers (1, 2, 3)", "Words (One, Two, Three)", "Roman (I, II, III)", "None"}),
           &BookFormat::chapterNumberFormat);
    toggle(tr("Start each chapter on a right-hand page"), "chapterStartsRecto", &BookFormat::chapterStartsRecto);
    toggle(tr("Drop cap at the start of a chapter"), "dropCap", &BookFormat::dropCapEnabled);
    QSpinBox *capLines = whole(tr("Drop cap height"), "dropCapLines", &BookFormat::dropCapLines, 2, 4, QString());
    capLines->setSuffix(tr(" lines"));
    QComboBox *capFont = optionalChoice(tr("Drop cap font"), "dropCapFont", tr("Same as the body text"), fontChoices(),
                                        &BookFormat::dropCapFontKey);
    onlyWhen(capLines, [](const BookFormat &format) { return format.dropCapEnabled; });
    onlyWhen(capFont, [](const BookFormat &format) { return format.dropCapEnabled; });
    // Zero is the minimum here, so the box reads "None" rather than "0 words"; Qt leaves the
    // suffix off the special text.
    QSpinBox *smallCaps = whole(tr("Small capitals"), "smallCapsWords", &BookFormat::firstLineSmallCapsWords, 0, 12, tr("None"));
    smallCaps->setSuffix(tr(" words"));

    section(tr("Scene breaks"));
    // A record with a style other than these two keeps it, since selectValue adds an item for it.
    // Both fields below are then disabled, as neither condition matches.
    choice(tr("Scene break"), "sceneBreakStyle", {{tr("Text"), enumName(SceneBreakStyle::glyph)}, {tr("Ornament"), enumName(SceneBreakStyle::ornament)}},
           &BookFormat::sceneBreakStyle);
    auto *glyph = new QLineEdit;
    glyph->setObjectName(QStringLiteral("sceneBreakGlyph"));
    glyph->setAccessibleName(tr("Break text"));
    glyph->setMaxLength(40);
    glyph->setPlaceholderText(QStringLiteral("* * *"));
    rows->addRow(tr("Break text"), glyph);
    // An absent break text is shown as an empty line and read back as a present but empty string.
    // m_base is read through the same binding, so this alone does not make the theme look edited.
    m_bindings.push_back({[glyph](const BookFormat &format) { glyph->setText(format.sceneBreakGlyph.value_or(QString())); },
                          [glyph](BookFormat &format) { format.sceneBreakGlyph = glyph->text(); }});
    connect(glyph, &QLineEdit::textEdited, this, notify);
    // No label for none is passed, so a theme without an ornament shows an empty selection and
    // stays without one until the author picks one.
    QComboBox *ornament = optionalChoice(tr("Ornament"), "sceneBreakOrnament", QString(), ornamentChoices(), &BookFormat::sceneBreakOrnamentKey);
    onlyWhen(glyph, [](const BookFormat &format) { return format.sceneBreakStyle == enumName(SceneBreakStyle::glyph); });
    onlyWhen(ornament, [](const BookFormat &format) { return format.sceneBreakStyle == enumName(SceneBreakStyle::ornament); });

    section(tr("Page"));
    choice(tr("Trim size"), "trimSize", trimChoices(), &BookFormat::trimSize);
    // The margins are whole points: 216 pt is three inches at 72 points to the inch, and one step
    // from 36 goes to 42.
    number(tr("Top margin"), "marginTop", &BookFormat::marginTopPt, 0, 216, 6, 0, tr(" pt"));
    number(tr("Bottom margin"), "marginBottom", &BookFormat::marginBottomPt, 0, 216, 6, 0, tr(" pt"));
    number(tr("Inside margin"), "marginInside", &BookFormat::marginInsidePt, 0, 216, 6, 0, tr(" pt"));
    number(tr("Outside margin"), "marginOutside", &BookFormat::marginOutsidePt, 0, 216, 6, 0, tr(" pt"));
    toggle(tr("Mirror the margins on facing pages (a gutter at the binding)"), "mirrorMargins", &BookFormat::mirrorMargins);

    section(tr("Headers and page numbers"));
    toggle(tr("Running header"), "runningHeader", &BookFormat::runningHeaderEnabled);
    QComboBox *header = choice(tr("Header shows"), "runningHeaderContent",
                               enumChoices<RunningHeaderContent>(std::array{"Author and title", "Chapter title", "Nothing"}),
                               &BookFormat::runningHeaderContent);
    onlyWhen(header, [](const BookFormat &format) { return format.runningHeaderEnabled; });
    toggle(tr("Page numbers"), "pageNumbers", &BookFormat::pageNumbersEnabled);
    QComboBox *position = choice(tr("Page number position"), "pageNumberPosition",
                                 enumChoices<PageNumberPosition>(std::array{"Centered at the foot", "Outer corner at the foot"}),
                                 &BookFormat::pageNumberPosition);
    onlyWhen(position, [](const BookFormat &format) { return format.pageNumbersEnabled; });
    toggle(tr("Roman numerals on the front matter pages"), "romanFrontMatter", &BookFormat::frontMatterRomanNumerals);
    // Takes up the spare height, so the rows stay together at the top when the window is taller
    // than the form.
    column->addStretch();
    return m_form;
}

QCoro::Task<std::optional<BookFormat>> FormatBuilderScreen::show(ProviderContainer &container, QWidget *parent, std::optional<BookFormat> existing)
{
    // A guarded pointer, because the host window owns the dialog and can be destroyed while the
    // wait below is still on.
    QPointer screen = new FormatBuilderScreen(container, std::move(existing), parent);
    const Answer answer = screen->m_answer;   // kept here: the window may take the screen with it
    // Returns at once instead of running an event loop of its own; the coroutine does the waiting.
    screen->open();
    screen->raise();
    screen->activateWindow();   // the keys go to the builder, not to the dialog it was opened from
    // Deleted once the wait is over: the signal's resumption is queued on the screen, and a screen
    // deleted on closing would drop it.
    co_await qCoro(screen.data(), &QDialog::finished);
    if (screen)
        screen->deleteLater();
    // Still empty unless save() stored the theme, so cancelling and discarding both return none.
    co_return *answer;
}

// Works on a copy, so m_record changes only where it is assigned outright. Callers get a fresh
// reading of the widgets each time.
BookFormat FormatBuilderScreen::current() const
{
    // What the fields do not show (the id, the owner, the dates, a custom break image) stays as it came.
    BookFormat format = m_record;
    for (const Binding &binding : m_bindings)
        binding.read(format);
    return format;
}

bool FormatBuilderScreen::hasChanges() const
{
    // Comparing the serialised forms covers the fields written there without a list to maintain
    // here. An edit that is undone, such as 11 to 12 and back to 11, counts as no change.
    return current().toJson() != m_base.toJson();
}

void FormatBuilderScreen::showFormat(const BookFormat &format)
{
    // Setting the widgets one by one emits their change signals. Unmuted, the first would make
    // changed() read a mix of new values and old ones, and the preview would be redrawn for each
    // field.
    m_showing = true;
    for (const Binding &binding : m_bindings)
        binding.show(format);
    m_showing = false;
    // Called once the flag is down, so the dependent fields and the preview are brought up to date
    // even when no widget changed its value.
    changed();
}

void FormatBuilderScreen::startFromPreset(int index)
{
    // The index comes from the combo box, whose items were added in the order of the presets, so
    // both lists have to keep the same order.
    if (index < 0 || index >= int(FormatPresets::all().size()))
        return;
    const FormatPreset &preset = FormatPresets::all()[size_t(index)];
    // Starts from what the form holds now, not from m_record, so a name typed before choosing a
    // preset is kept.
    BookFormat format = current();
    preset.spec.writeTo(format);   // the name and the sharing stay
    format.genrePreset = preset.key;
    // m_base is left alone, so settings replaced by a preset count as unsaved changes.
    showFormat(format);
}

void FormatBuilderScreen::changed()
{
    if (m_showing)
        return;
    const BookFormat format = current();
    for (const auto &dependent : m_dependents)
        dependent(format);
    m_preview->setFormat(format);
}

// The flag matters beyond the look of the form: save() and reject() both read it, so a running
// save can be neither repeated nor closed over.
void FormatBuilderScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_form->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_save->setLoading(busy);
}

QCoro::Task<> FormatBuilderScreen::save()
{
    // The second flag keeps the shortcut from saving while the question about unsaved changes is
    // open.
    if (m_busy || m_asking)
        co_return;
    // A name made up of spaces counts as missing. This is checked before the form is made busy, so
    // the field can take the focus straight away.
    if (m_name->text().trimmed().isEmpty()) {
        m_nameMessage->setText(tr("Give your theme a name."));
        m_nameMessage->show();
        m_name->setFocus();
        co_return;
    }
    // The dialog can be destroyed during the call below, so both the normal path and the handler
    // test this pointer before touching a member.
    QPointer self(this);
    ProviderContainer &container = m_container;
    BookFormat format = current();
    format.name = format.name.trimmed();
    setBusy(true);
    try {
        std::optional<BookFormat> stored = co_await bookFormatsProvider.notifier(container).save(std::move(format));
        if (!self)
            co_return;
        setBusy(false);
        // No stored record means nobody is signed in. The dialog stays open with the edits in
        // place, so the author can try again.
        if (!stored) {
            SnackBar::show(this, tr("Sign in to save a formatting theme."));
            co_return;
        }
        *m_answer = stored;
        // The stored record replaces the old one first, because current() builds on m_record; only
        // then can m_base match it.
        m_record = *stored;
        m_base = current();
        // Shown on the host window, since this dialog is about to close.
        if (m_host)
            SnackBar::show(m_host, tr("Saved \"%1\".").arg(stored->name));
        // Closes without passing through reject(), so no question is asked, and lets show() resume
        // with the answer filled in above.
        accept();
    } catch (...) {
        if (!self)
            co_return;
        setBusy(false);   // the fields keep everything the author set
        SnackBar::show(this, tr("Failed to save theme: ") + protocol::noticeText(std::current_exception()));
    }
}

// Decides whether the dialog may close. During a save or an open question the request is dropped;
// with unsaved edits the question is started and this returns with the dialog still open.
void FormatBuilderScreen::reject()
{
    if (m_busy || m_asking)
        return;
    if (!hasChanges()) {
        QDialog::reject();
        return;
    }
    askBeforeClosing();
}

QCoro::Task<> FormatBuilderScreen::askBeforeClosing()
{
    QPointer self(this);
    m_asking = true;
    // Stands in for a blank name so that the question has something to refer to; the field itself
    // is not changed.
    const QString name = m_name->text().trimmed().isEmpty() ? tr("New theme") : m_name->text().trimmed();
    const WorkspaceController::UnsavedCloseAnswer answer = co_await askToCloseUnsavedTab(m_container, this, name);
    if (!self)
        co_return;
    // Must be cleared before the answer is acted on, as save() returns at once while it is set.
    m_asking = false;
    switch (answer) {
    case WorkspaceController::UnsavedCloseAnswer::save:
        // Closes the dialog itself when it succeeds. With a blank name or a failed call the dialog
        // stays open and the edits are kept.
        co_await save();
        break;
    case WorkspaceController::UnsavedCloseAnswer::discard:
        // Calls the base class directly: this class's own reject() would find the same changes and
        // ask again.
        QDialog::reject();
        break;
    case WorkspaceController::UnsavedCloseAnswer::cancel:
        break;
    }
}

void FormatBuilderScreen::keyPressEvent(QKeyEvent *event)
{
    // Enter in a field must not press whichever button the dialog would take as its default.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting the event ends its journey here, so neither QDialog nor a parent widget acts
        // on it.
        event->accept();
        return;
    }
    // Other keys keep their usual meaning; Escape, for one, makes QDialog call reject().
    QDialog::keyPressEvent(event);
}

void FormatBuilderScreen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The filter ignores the host's moves while the dialog is hidden, so the geometry is brought
    // up to date on showing.
    cover();
    // A new theme cannot be saved without a name, so typing starts there; an existing one keeps
    // the focus Qt gives it.
    if (!m_existing)
        m_name->setFocus();
}

bool FormatBuilderScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        cover();
    // Passes the event on to the base class instead of consuming it, so the host still handles its
    // own move or resize.
    return QDialog::eventFilter(watched, event);
}

// The dialog is a window of its own and is placed in screen coordinates, hence the mapping. A host
// whose inner area starts at (100, 80) and measures 1280 by 720 gives exactly that rectangle,
// leaving its title bar uncovered.
void FormatBuilderScreen::cover()
{
    if (m_host)
        setGeometry(QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size()));
}

} // namespace brevadine::app
