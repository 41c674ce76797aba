// app/settings/appearance_pickers.cpp
#include "app/settings/appearance_pickers.h"

#include "app/components/flow_layout.h"
#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/settings/color_picker_dialog.h"
#include "app/settings/color_scheme_editor.h"
#include "app/settings/settings_accent_theme.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/custom_color_schemes.h"
#include "app/theme/palette_json.h"
#include "common/icons/icon.h"

#include <QApplication>
#include <QConicalGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

namespace brevadine::app {
namespace {

// Draws the appearance pickers of the settings and ties them to the container's providers. A click
// on a card or swatch only calls a notifier; the selection mark moves when the provider's listener
// reads the new value back. The palette list is thrown away and rebuilt whenever the custom
// schemes change, so a card can vanish while a dialog it opened is still up, and its coroutines
// work on local copies after that. The segmented pickers turn a segment index into a value by its
// place in a fixed array. The auto-save picker knows no container: its owner feeds it the delay
// and a handler.
const QColor kNearWhite = QColor::fromRgba(0xFFF1F2F8);

// Swatches are added in this order. The match in accentPresetOf is exact, so after a value is
// changed here, an accent still holding the old one counts as custom. Names pass through
// QString::fromLatin1 and must stay within Latin-1.
const std::array<AccentColorOption, 10> kPresets{{
    {"Indigo", 0xFF6366F1}, {"Copper", 0xFFE09673}, {"Pink", 0xFFE06090}, {"Gold", 0xFFD4A832}, {"Forest", 0xFF72A481},
    {"Teal", 0xFF62A5A3}, {"Slate Blue", 0xFF7297CD}, {"Plum", 0xFFA377B4}, {"Steel", 0xFF88A5B3}, {"Silver", 0xFFADB5BD},
}};

QString delayTooltip(qint64 seconds)
{
    return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds);
}

// Segment i stands for kAutoSaveDelayChoices[i]. AutoSaveDelayPicker relies on this in both
// directions, so nothing may be skipped or sorted here.
std::vector<SegmentedControl::Segment> delaySegments()
{
    std::vector<SegmentedControl::Segment> segments;
    for (const qint64 seconds : kAutoSaveDelayChoices)
        segments.push_back({QStringLiteral("%1s").arg(seconds), delayTooltip(seconds)});
    return segments;
}

// Keeps the order of kUiScales, because UiScalePicker uses the segment index to look up the scale.
std::vector<SegmentedControl::Segment> scaleSegments()
{
    std::vector<SegmentedControl::Segment> segments;
    for (const UiScale scale : kUiScales)
        segments.push_back({uiScaleLabel(scale), {}});
    return segments;
}

// The order must match the three labels given in the WorldNodeLinksVisibilityPicker constructor:
// index 2, "With Control", is WhileControlPressed.
constexpr std::array kLinkChoices{WorldNodeLinksVisibility::Off, WorldNodeLinksVisibility::Always,
                                  WorldNodeLinksVisibility::WhileControlPressed};

// A card that takes the keyboard: Space or Enter presses it, as a click does.
void takesKeyboard(QAbstractButton *button)
{
    button->setFocusPolicy(Qt::StrongFocus);
    button->setCursor(Qt::PointingHandCursor);
}

// The tile that ThemePicker puts after the palettes. It is no PaletteCard, so the cast in
// ThemePicker::cards() passes over it and it never takes part in the selection.
class CreateCustomCard : public QAbstractButton
{
public:
    CreateCustomCard(ProviderContainer &container, QWidget *parent) : QAbstractButton(parent), m_container(container)
    {
        setObjectName(QStringLiteral("createCustomCard"));
        setText(tr("Create custom"));
        setFixedSize(132, 78);
        takesKeyboard(this);
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        // The colours are read at each paint and not watched here. After a palette change the card
        // needs a repaint from outside, which ThemePicker::showSelection() asks for.
        const BrevadineColors colors = m_container.read(brevadineColorsProvider);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hasFocus() ? SettingsAccentTheme::accentFor(this) : QColor::fromRgba(colors.storm), hasFocus() ? 2 : 1));
        painter.setBrush(QColor::fromRgba(colors.surface1));
        // A pen is centred on its path, so half of the 2 pixel focus line falls outside it. The
        // inset of 1 keeps that half inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        common::Icon(u"add", QColor::fromRgba(colors.mist), 22).paint(painter, QRectF(55, 14, 22, 22));
        painter.setPen(QColor::fromRgba(colors.mist));
        QFont small = font();
        small.setPixelSize(12);
        painter.setFont(small);
        painter.drawText(QRectF(0, 44, width(), 20), Qt::AlignCenter, text());
    }
private:
    ProviderContainer &m_container;
};

} // namespace

const std::array<AccentColorOption, 10> &accentColorOptions()
{
    return kPresets;
}

// The pointer leads into the static preset table, so it stays valid and the caller doesn't own it.
const AccentColorOption *accentPresetOf(Argb color)
{
    const auto found = std::ranges::find(kPresets, color, &AccentColorOption::color);
    return found == kPresets.end() ? nullptr : &*found;
}

// ---- palette cards

PaletteCard::PaletteCard(ProviderContainer &container, BrevadinePalette palette,
                         std::optional<protocol::CustomColorScheme> scheme, QWidget *parent)
    : QAbstractButton(parent), m_container(container), m_palette(std::move(palette)), m_scheme(std::move(scheme))
{
    setObjectName(QStringLiteral("paletteCard"));
    setProperty("paletteId", m_palette.id);
    setText(m_palette.name);
    setAccessibleName(m_palette.name);
    setFixedSize(132, 78);
    takesKeyboard(this);
    // Only a custom scheme can be edited or deleted. On a built-in card m_menu stays null, which
    // resizeEvent() and paintEvent() test for.
    if (m_scheme) {
        m_menu = new QToolButton(this);
        m_menu->setObjectName(QStringLiteral("schemeMenuButton"));
        m_menu->setToolTip(tr("Options"));
        m_menu->setFixedSize(22, 22);
        m_menu->setIcon(common::Icon(u"more_vert", kNearWhite, 18));
        m_menu->setAutoRaise(true);
        // The button lies over the card and takes the mouse press itself, so opening the menu
        // doesn't also pick the palette.
        m_menu->setPopupMode(QToolButton::InstantPopup);
        m_menu->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; } QToolButton::menu-indicator { image: none; }"));
        auto *menu = new QMenu(m_menu);
        // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
        // its Task object. The same goes for Delete.
        connect(menu->addAction(tr("Edit")), &QAction::triggered, this, [this] { editScheme(); });
        connect(menu->addAction(tr("Delete")), &QAction::triggered, this, [this] { deleteScheme(); });
        m_menu->setMenu(menu);
    }
}

void PaletteCard::setSelectedCard(bool selected)
{
    // showSelection() calls this for each card on every palette change; leaving early repaints
    // just the cards whose mark moved.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setProperty("selected", selected);
    update();
}

void PaletteCard::resizeEvent(QResizeEvent *)
{
    // Keeps the button 8 pixels from the right and bottom edges: on a card of 132 by 78 with a
    // button of 22, that is position (102, 48).
    if (m_menu)
        m_menu->move(width() - 8 - m_menu->width(), height() - 8 - m_menu->height());
}

void PaletteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = m_selected ? 2.5 : 1;
    // Insetting by half the pen width keeps the whole border inside the widget, 1.25 pixels for
    // the selected 2.5.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QColor accent = SettingsAccentTheme::accentFor(this);
    painter.setPen(QPen(m_selected ? accent : QColor::fromRgba(m_palette.storm), border));
    painter.setBrush(QColor::fromRgba(m_palette.surface2));
    painter.drawRoundedRect(box, 10, 10);
    // The focus line is drawn 3 pixels further in, so that focus and selection can be seen at the
    // same time.
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(kNearWhite, 0.8), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), 8, 8);
    }
    const std::array<Argb, 4> squares{m_palette.midnight, m_palette.surface3, m_palette.storm, m_palette.mist};
    painter.setPen(QPen(withOpacity(Qt::white, 0.12), 1));
    // Each square is 22 wide and the step is 28, which leaves gaps of 6. The last one starts at 94
    // and ends at 116, inside the card's 132.
    for (size_t i = 0; i < squares.size(); ++i) {
        painter.setBrush(QColor::fromRgba(squares[i]));
        painter.drawRoundedRect(QRectF(10 + double(i) * 28, 12, 22, 22), 4, 4);
    }
    QFont nameFont = font();
    nameFont.setPixelSize(12);
    nameFont.setBold(m_selected);
    painter.setFont(nameFont);
    painter.setPen(kNearWhite);
    // A custom card has its menu button in the corner where the check mark would go, so when
    // selected it shows only the thicker border and the bold name.
    const bool mark = m_selected && !m_scheme;
    // With a mark or menu the name ends at 98, clear of the button at 102; without either it may
    // run to 122.
    const double right = (m_menu || mark) ? width() - 34 : width() - 10;
    const QRectF nameBox(10, 46, right - 10, 22);
    // The metrics come from the painter after its font was set. The bold name of a selected card
    // is wider, and measuring with another font would cut it at the wrong place.
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, painter.fontMetrics().elidedText(m_palette.name, Qt::ElideRight, int(nameBox.width())));
    if (mark)
        common::Icon(u"check_circle", accent, 18).paint(painter, QRectF(width() - 28, 48, 18, 18));
}

// ThemePicker::rebuild() can delete this card while the editor is open. Everything needed is
// therefore copied into locals first, and no member is touched after the co_await.
QCoro::Task<> PaletteCard::editScheme()
{
    if (!m_scheme)
        co_return;
    const std::optional<protocol::CustomColorScheme> scheme = m_scheme;
    ProviderContainer &container = m_container;
    // The dialog hangs on the window and not on the card, so it doesn't go down with the card when
    // the list is rebuilt.
    QWidget *host = window();
    // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
    QCoro::Task<> editing = ColorSchemeEditor::show(container, host, scheme);
    co_await std::move(editing);
}

QCoro::Task<> PaletteCard::deleteScheme()
{
    if (!m_scheme)
        co_return;
    // Copied for the same reason as in editScheme(): the removal further down may delete the card
    // before the coroutine ends, and it needs the scheme's id after the question was answered.
    const protocol::CustomColorScheme scheme = *m_scheme;
    ProviderContainer &container = m_container;
    QWidget *host = window();
    const QString title = tr("Delete color scheme?");
    const QString message = u'"' + scheme.name + u'"' + tr(" will be permanently removed.");
    const QString deleteText = tr("Delete");
    try {
        QCoro::Task<bool> asking = ConfirmDeleteDialog::show(container, host, title, message, deleteText);   // see editScheme
        const bool confirmed = co_await std::move(asking);
        if (!confirmed)
            co_return;
        co_await customColorSchemesProvider.notifier(container).remove(scheme.id);
    } catch (...) {
        // A failed deletion leaves the card; nothing is said.
    }
}

// ---- palette picker

ThemePicker::ThemePicker(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_flow(new FlowLayout(12, this))
{
    setObjectName(QStringLiteral("themePicker"));
    m_flow->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // A new palette only moves the mark, so cards and focus stay as they are. A changed scheme
    // list needs new cards, because each holds its own copy of palette and scheme.
    m_paletteWatch = container.listen(themePaletteProvider, [this](const auto *, const BrevadinePalette &) { showSelection(); });
    m_schemesWatch = container.listen(customColorSchemesProvider, [this](const auto *, const auto &) { rebuild(); });
}

// Gives the cards in the order shown, the built-in palettes first and then the custom schemes.
std::vector<PaletteCard *> ThemePicker::cards() const
{
    std::vector<PaletteCard *> found;
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *card = qobject_cast<PaletteCard *>(m_flow->itemAt(i)->widget()))
            found.push_back(card);
    return found;
}

void ThemePicker::rebuild()
{
    // The card the keyboard was on keeps it after the list changed.
    QString focused;
    // The id is kept and not the pointer, since the loop below deletes the card. palette() here is
    // the card's own method, which hides QWidget::palette().
    if (auto *card = qobject_cast<PaletteCard *>(QApplication::focusWidget()); card && isAncestorOf(card))
        focused = card->palette().id;
    const bool createFocused = m_create && m_create->hasFocus();
    // takeAt() hands over the layout item, and the item doesn't own its widget, so both are
    // deleted. From here until it is assigned again m_create points to a deleted widget, which is
    // why its focus was read before.
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [this](BrevadinePalette palette, std::optional<protocol::CustomColorScheme> scheme) {
        auto *card = new PaletteCard(m_container, std::move(palette), std::move(scheme), this);
        // Capturing the card is sound because the card is also the sender: the connection ends
        // when the card is deleted.
        connect(card, &QAbstractButton::clicked, this, [this, card] {
            themePaletteProvider.notifier(m_container).setPalette(card->palette());
        });
        m_flow->addWidget(card);
        return card;
    };
    std::vector<PaletteCard *> made;
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        made.push_back(add(palette, std::nullopt));
    for (const protocol::CustomColorScheme &scheme : m_container.read(customColorSchemesProvider))
        made.push_back(add(paletteFromCustom(scheme), scheme));
    m_create = new CreateCustomCard(m_container, this);
    // window() is asked for at the click and not at construction, when the picker may not yet sit
    // in its final window.
    connect(m_create, &QAbstractButton::clicked, this, [this] { ColorSchemeEditor::show(m_container, window(), std::nullopt); });
    m_flow->addWidget(m_create);
    // Has to come after m_create was set anew, because showSelection() also repaints that card.
    showSelection();
    // If the focused scheme was the one removed, no id matches and no card is given the focus.
    for (PaletteCard *card : made)
        if (!focused.isEmpty() && card->palette().id == focused)
            card->setFocus();
    if (createFocused)
        m_create->setFocus();
    updateGeometry();
}

// Compares ids and not colours, so an edited scheme stays marked as long as its id is the same.
// With no matching id, no card is marked.
void ThemePicker::showSelection()
{
    const QString active = m_container.read(themePaletteProvider).id;
    for (PaletteCard *card : cards())
        card->setSelectedCard(card->palette().id == active);
    if (m_create)
        m_create->update();
}

// ---- accent colour

AccentSwatch::AccentSwatch(std::optional<Argb> preset, QWidget *parent) : QAbstractButton(parent), m_preset(preset)
{
    setObjectName(preset ? QStringLiteral("accentSwatch") : QStringLiteral("customAccentSwatch"));
    setFixedSize(44, 44);
    takesKeyboard(this);
}

// Two arguments, so this is no QWidget::show(), which it hides for callers. With 0xFFE09673 the
// Copper swatch is selected and the custom one is not; with 0xFF123456 no preset matches, so the
// custom swatch is selected and filled with that colour.
void AccentSwatch::show(Argb current, QColor ring)
{
    m_ring = ring;
    if (m_preset) {
        m_fill = *m_preset;
        m_selected = *m_preset == current;
    } else {
        m_selected = accentPresetOf(current) == nullptr;
        m_fill = current;
    }
    setProperty("selected", m_selected);
    update();
}

void AccentSwatch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of 5 leaves room for what is drawn around the circle: the glow reaches 4 pixels
    // out and so ends 1 pixel before the widget's edge.
    const QRectF circle = QRectF(rect()).adjusted(5, 5, -5, -5);
    if (m_selected) {
        QColor glow = QColor::fromRgba(m_fill);
        glow.setAlphaF(glow.alphaF() * 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
    }
    painter.setPen(Qt::NoPen);
    if (m_preset || m_selected) {
        painter.setBrush(QColor::fromRgba(m_fill));
    } else {
        QConicalGradient rainbow(circle.center(), 0);
        // Red stands at both ends, so the gradient closes without a seam. Seven stops make six
        // steps, hence the division by 6.
        const std::array<QColor, 7> stops{Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta, Qt::red};
        for (size_t i = 0; i < stops.size(); ++i)
            rainbow.setColorAt(double(i) / 6, stops[i]);
        painter.setBrush(rainbow);
    }
    painter.drawEllipse(circle);
    if (m_selected) {
        painter.setPen(QPen(m_ring, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
        common::Icon(u"check", Qt::white, 20).paint(painter, QRectF(12, 12, 20, 20));
    } else if (!m_preset) {
        common::Icon(u"colorize", Qt::white, 18).paint(painter, QRectF(13, 13, 18, 18));
    }
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(m_ring, 0.8), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

AccentColorPicker::AccentColorPicker(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("accentColorPicker"));
    auto *flow = new FlowLayout(12, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const AccentColorOption &option : kPresets) {
        auto *swatch = new AccentSwatch(option.color, this);
        swatch->setToolTip(QString::fromLatin1(option.name));
        swatch->setAccessibleName(QString::fromLatin1(option.name));
        connect(swatch, &QAbstractButton::clicked, this, [this, color = option.color] {
            accentColorProvider.notifier(m_container).setColor(color);
        });
        flow->addWidget(swatch);
        m_swatches.push_back(swatch);
    }
    auto *custom = new AccentSwatch(std::nullopt, this);
    custom->setToolTip(tr("Custom color"));
    custom->setAccessibleName(tr("Custom color"));
    connect(custom, &QAbstractButton::clicked, this, [this] { pickCustom(); });
    flow->addWidget(custom);
    m_swatches.push_back(custom);
    showCurrent();
    m_accentWatch = container.listen(accentColorProvider, [this](const auto *, const Argb &) { showCurrent(); });
    // The ring is drawn in the shell's ink colour, so the swatches must follow the palette even
    // when the accent stays the same.
    m_paletteWatch = container.listen(themePaletteProvider, [this](const auto *, const auto &) { showCurrent(); });
}

void AccentColorPicker::showCurrent()
{
    const Argb current = m_container.read(accentColorProvider);
    const QColor ring = QColor::fromRgba(m_container.read(brevadineColorsProvider).ink);
    for (AccentSwatch *swatch : m_swatches)
        swatch->show(current, ring);
}

// The container is held as a local reference, so nothing after the co_await goes through this
// picker. A closed dialog gives no colour and leaves the accent as it was.
QCoro::Task<> AccentColorPicker::pickCustom()
{
    ProviderContainer &container = m_container;
    const Argb current = container.read(accentColorProvider);
    const QString title = tr("Custom accent color");
    QCoro::Task<std::optional<Argb>> picking = ColorPickerDialog::pick(container, window(), title, 380, current, false);   // see PaletteCard::editScheme
    const std::optional<Argb> chosen = co_await std::move(picking);
    if (chosen)
        co_await accentColorProvider.notifier(container).setColor(*chosen);
}

// ---- segmented pickers

UiScalePicker::UiScalePicker(ProviderContainer &container, QWidget *parent) : SegmentedControl(scaleSegments(), parent)
{
    setObjectName(QStringLiteral("uiScalePicker"));
    const auto show = [this](UiScale scale) {
        setSelected(int(std::ranges::find(kUiScales, scale) - kUiScales.begin()));
    };
    show(container.read(uiScaleProvider));
    // Captures the container by reference, so the container has to outlive the picker. The index
    // is used unchecked and must come from a segment built by scaleSegments().
    onPicked = [&container](int index) { uiScaleProvider.notifier(container).setScale(kUiScales[size_t(index)]); };
    m_watch = container.listen(uiScaleProvider, [show](const auto *, const UiScale &scale) { show(scale); });
}

AutoSaveDelayPicker::AutoSaveDelayPicker(QWidget *parent) : SegmentedControl(delaySegments(), parent)
{
    setObjectName(QStringLiteral("autoSaveDelayPicker"));
    setEnabled(false);
    onPicked = [this](int index) {
        if (m_handler)
            m_handler(kAutoSaveDelayChoices[size_t(index)]);
    };
}

// A delay of 5 is found at index 3. One that isn't among the choices, such as 7, passes -1 instead
// of a segment's index.
void AutoSaveDelayPicker::setDelay(qint64 seconds)
{
    const auto found = std::ranges::find(kAutoSaveDelayChoices, seconds);
    setSelected(found == kAutoSaveDelayChoices.end() ? -1 : int(found - kAutoSaveDelayChoices.begin()));
}

// An empty function disables the control again, so it can be clicked only while there is someone
// to take the choice.
void AutoSaveDelayPicker::setHandler(std::function<void(qint64)> handler)
{
    m_handler = std::move(handler);
    setEnabled(bool(m_handler));
}

WorldNodeLinksVisibilityPicker::WorldNodeLinksVisibilityPicker(ProviderContainer &container, QWidget *parent)
    : SegmentedControl({{tr("Off"), {}}, {tr("Always visible"), {}}, {tr("With Control"), {}}}, parent)
{
    setObjectName(QStringLiteral("worldNodeLinksPicker"));
    const auto show = [this](WorldNodeLinksVisibility visibility) {
        setSelected(int(std::ranges::find(kLinkChoices, visibility) - kLinkChoices.begin()));
    };
    show(container.read(worldNodeLinksVisibilityProvider));
    onPicked = [&container](int index) {
        worldNodeLinksVisibilityProvider.notifier(container).setVisibility(kLinkChoices[size_t(index)]);
    };
    m_watch = container.listen(worldNodeLinksVisibilityProvider,
                               [show](const auto *, const WorldNodeLinksVisibility &visibility) { show(visibility); });
}

} // namespace brevadine::app

#include "moc_appearance_pickers.cpp"
