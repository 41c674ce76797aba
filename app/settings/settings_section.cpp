// app/settings/settings_section.cpp
#include "app/settings/settings_section.h"

#include "app/components/manuscript/world_node_links_visibility.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/local/cache_store.h"
#include "app/screenplay/screenplay_preferences.h"
#include "app/screens/startup_screens.h"
#include "app/settings/api_keys_settings_card.h"
#include "app/settings/appearance_pickers.h"
#include "app/settings/backup_settings_card.h"
#include "app/settings/offline_cache.h"
#include "app/settings/settings_accent_theme.h"
#include "app/settings/shared_schemes_gallery.h"
#include "app/components/help_icon_button.h"
#include "app/spell_check/spell_underlines.h"
#include "app/state/app_context.h"
#include "app/state/auto_save_delay.h"
#include "app/state/author_profile_state.h"
#include "app/state/feature_flags.h"
#include "app/state/quest_state.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the settings page and keeps its controls in step with the application's providers.
// Nothing but an empty layout exists until the first show, when build creates the cards, wraps
// them in the accent theme and registers listeners that lead back to showSwitches. A change made
// by the author goes to a provider or the server first, and the controls are then redrawn from the
// provider values. Server calls run as coroutines with a busy flag per setting, and each checks
// after its wait that the section still exists. The offline cache has its own cycle of measuring,
// clearing and showing.
const QColor kGround(0xED, 0xEE, 0xF8);
const QColor kInk(0x26, 0x2A, 0x3C);
const QColor kCardBorder(0xE7, 0xE1, 0xD6);   // warm, thin

constexpr int kSectionGap = 24;

QLabel *text(const QString &value, int pixels, const QColor &color, QWidget *parent, int weight = QFont::Normal)
{
    auto *label = new QLabel(value, parent);
    // Plain text keeps any markup-like characters in the value visible as typed.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, color);
    label->setPalette(colors);
    return label;
}

// The picker at the card's full width (its cards wrap to it), the button at its own.
QWidget *pickerAndButton(QWidget *picker, QWidget *button, int spacing)
{
    // Has no parent yet; the card that receives it as content takes it over.
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(picker);
    layout->addWidget(button, 0, Qt::AlignLeft);
    return box;
}

const QString kAiDescription = QStringLiteral(
    "Turn the AI features on or off. When they are off, the Tools section, the editor's AI Assist and AI Chat "
    "panels and your AI API keys are hidden, AI quests are removed, and no text is ever sent to an AI provider. "
    "Style Check and spell checking run on this device and stay available either way.");

const QString kAiKeysDescription = QStringLiteral(
    "Add your own keys for the AI platforms to power the generator tools with your account. Keys are stored encrypted "
    "and can be turned on or off, and each tool lets you choose which of your platforms it uses. When no key is enabled, "
    "the tools use the server's own AI provider if it has one.");

} // namespace

// ---- card

SectionCard::SectionCard(const QString &title, const QString &description, QWidget *content, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    // The style rule below selects by this name, so the border and background stay on the card and
    // do not spread to the widgets inside it.
    setObjectName(QStringLiteral("sectionCard"));
    setProperty("cardTitle", title);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#sectionCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(cssColor(kCardBorder)));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    QLabel *heading = text(title, 16, kInk, this, QFont::DemiBold);
    heading->setObjectName(QStringLiteral("cardTitle"));
    layout->addWidget(heading);
    layout->addSpacing(4);
    QLabel *about = text(description, 13, withOpacity(kInk, 0.62), this);
    about->setObjectName(QStringLiteral("cardDescription"));
    about->setWordWrap(true);
    layout->addWidget(about);
    layout->addSpacing(20);
    // The content arrives without a parent in most cases; from here on the card owns it and
    // deletes it.
    content->setParent(this);
    layout->addWidget(content);
    // Takes up the spare height when the neighbour in the row is taller, so heading and content
    // stay at the top.
    layout->addStretch(1);
}

// ---- responsive layout

SettingsResponsiveLayout::SettingsResponsiveLayout(std::vector<QWidget *> compact, std::vector<QWidget *> fullWidth, QWidget *parent)
    : QWidget(parent), m_compact(std::move(compact)), m_fullWidth(std::move(fullWidth)), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("settingsCards"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kSectionGap);
    m_grid->setVerticalSpacing(kSectionGap);
    // The members are walked, not the parameters, which were emptied by the moves above.
    for (QWidget *card : m_compact)
        card->setParent(this);
    for (QWidget *card : m_fullWidth)
        card->setParent(this);
    // Starts with one column, so the cards are placed even before a size is known; the first wide
    // enough resize switches to two.
    arrange(false);
}

void SettingsResponsiveLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool two = event->size().width() >= kTwoColumnWidth;
    // Rearranges only when the threshold is crossed, not on each pixel of a drag.
    if (two != m_twoColumns)
        arrange(two);
}

void SettingsResponsiveLayout::arrange(bool twoColumns)
{
    m_twoColumns = twoColumns;
    // Removing takes a card out of the grid but leaves it alive as a child of this widget. On the
    // first call there is nothing to remove, which is harmless.
    for (QWidget *card : m_compact)
        m_grid->removeWidget(card);
    for (QWidget *card : m_fullWidth)
        m_grid->removeWidget(card);
    const int columns = twoColumns ? 2 : 1;
    int row = 0;
    for (size_t i = 0; i < m_compact.size(); ++i) {
        // With two columns, card 9 lands in row 4, column 1; with one column, in row 9, column 0.
        row = int(i) / columns;
        m_grid->addWidget(m_compact[i], row, int(i) % columns);   // a row as high as its taller card
    }
    // Both columns are set each time: going back to one column has to take the stretch away from
    // the second, or it would go on claiming half the width.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    // The full-width cards start below the last compact row. Ten compact cards end in row 4 with
    // two columns, so the first full-width card goes to row 5; with no compact cards it goes to
    // row 0.
    row = m_compact.empty() ? 0 : row + 1;
    for (QWidget *card : m_fullWidth)
        m_grid->addWidget(card, row++, 0, 1, columns);
    m_arranged = true;
}

// ---- section

SettingsSection::SettingsSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("settingsSection"));
    // The one layout that exists before build. The control pointers are not filled until then, so
    // code that uses them has to run after it.
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
}

// Built when first shown, in the window it is shown in: a widget laid out before it belongs to
// the window misses the interface scale the window applies as its widgets are polished.
void SettingsSection::build()
{
    ProviderContainer &container = m_container;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("settingsPage"));
    page->setStyleSheet(QStringLiteral("QWidget#settingsPage { background: %1; }").arg(cssColor(kGround)));
    m_column = new QVBoxLayout(page);
    // Only a starting value; placeMargins at the end of build sets the sides to suit the window.
    m_column->setContentsMargins(40, 40, 40, 40);
    m_column->setSpacing(0);

    QLabel *overline = text(tr("SETTINGS"), 11, withOpacity(kInk, 0.55), page, QFont::DemiBold);
    QFont spaced = overline->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    overline->setFont(spaced);
    m_column->addWidget(overline);
    auto *titleRow = new QHBoxLayout;
    QLabel *title = text(tr("Preferences"), 28, kInk, page, QFont::Bold);
    title->setObjectName(QStringLiteral("settingsTitle"));
    QFont display = title->font();
    display.setFamily(kDisplayFamily);
    title->setFont(display);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    titleRow->addWidget(new HelpIconButton(container, QStringLiteral("settings"), page));
    m_column->addLayout(titleRow);
    m_column->addSpacing(40);

    // Theme
    auto *browse = new QPushButton(common::Icon(u"public", QColor::fromRgba(container.read(accentColorProvider)), 18),
                                   tr("Browse shared schemes"));
    browse->setObjectName(QStringLiteral("browseSharedSchemes"));
    // Picked up by the wrapper's style sheet, which gives the button its outlined look.
    browse->setProperty("outlined", true);
    browse->setCursor(Qt::PointingHandCursor);
    // The window is looked up at the click, when the section is certain to be inside one.
    connect(browse, &QPushButton::clicked, this, [this] { SharedSchemesGallery::show(m_container, window()); });
    QWidget *themeContent = pickerAndButton(new ThemePicker(container), browse, 16);

    // Quests and AI
    QWidget *questsContent = switchRow(m_questsStatus, m_questsSwitch, &m_questsBusyStack, nullptr);
    m_questsSwitch->setObjectName(QStringLiteral("questsSwitch"));
    m_questsSwitch->setAccessibleName(tr("Quests"));
    // Uses clicked rather than toggled: setChecked in showSwitches does not emit clicked, so
    // showing a value never sends a request.
    connect(m_questsSwitch, &QAbstractButton::clicked, this, [this] {
        // Read from the provider because the button has already flipped itself by now. If quests
        // are on, wanted is false and the next line puts the switch back to on.
        const bool wanted = !m_container.read(questsEnabledProvider);
        m_questsSwitch->setChecked(!wanted);   // the server's value stays shown until it changes
        setQuestsEnabled(wanted);
    });
    QWidget *aiContent = switchRow(m_aiStatus, m_aiSwitch, &m_aiBusyStack, nullptr);
    m_aiSwitch->setObjectName(QStringLiteral("aiSwitch"));
    m_aiSwitch->setAccessibleName(tr("Artificial Intelligence"));
    // Works like the quests switch: the click is undone at once and the request decides what is
    // shown next.
    connect(m_aiSwitch, &QAbstractButton::clicked, this, [this] {
        const bool wanted = !m_container.read(aiEnabledProvider);
        m_aiSwitch->setChecked(!wanted);
        setAiEnabled(wanted);
    });

    // Auto-save delay
    auto *delayContent = new QWidget;
    auto *delayRow = new QHBoxLayout(delayContent);
    delayRow->setContentsMargins(0, 0, 0, 0);
    delayRow->setSpacing(12);
    m_delayPicker = new AutoSaveDelayPicker(delayContent);
    // The picker only reports the choice; showSwitches sets what it displays from the provider.
    m_delayPicker->setHandler([this](qint64 seconds) { setAutoSaveDelay(seconds); });
    delayRow->addWidget(m_delayPicker);
    m_delayRing = new ProgressRing(16, 2, QColor::fromRgba(kDefaultAccentColor), delayContent);
    m_delayRing->hide();
    delayRow->addWidget(m_delayRing);
    delayRow->addStretch(1);

    // Device switches
    QWidget *spellContent = switchRow(m_spellStatus, m_spellSwitch, nullptr, nullptr);
    m_spellSwitch->setObjectName(QStringLiteral("spellUnderlinesSwitch"));
    m_spellSwitch->setAccessibleName(tr("Spelling Underlines"));
    connect(m_spellSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        // toggled also fires when showSwitches calls setChecked. Comparing with the provider stops
        // that echo from writing the same value back.
        if (on != m_container.read(spellUnderlinesProvider))
            spellUnderlinesProvider.notifier(m_container).setEnabled(on);
    });
    QWidget *labelsContent = switchRow(m_labelsStatus, m_labelsSwitch, nullptr, nullptr);
    m_labelsSwitch->setObjectName(QStringLiteral("elementLabelsSwitch"));
    m_labelsSwitch->setAccessibleName(tr("Screenplay Element Labels"));
    connect(m_labelsSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        // The same guard against the echo from showSwitches.
        if (on != m_container.read(showScreenplayElementLabelsProvider))
            showScreenplayElementLabelsProvider.notifier(m_container).setEnabled(on);
    });

    // Offline cache
    auto *cacheContent = new QWidget;
    auto *cacheColumn = new QVBoxLayout(cacheContent);
    cacheColumn->setContentsMargins(0, 0, 0, 0);
    cacheColumn->setSpacing(16);
    m_cacheSize = text(QString(), 14, kInk, cacheContent, QFont::DemiBold);
    m_cacheSize->setObjectName(QStringLiteral("cacheSize"));
    // Stays hidden until a first measurement gives it something to say.
    m_cacheSize->hide();
    cacheColumn->addWidget(m_cacheSize);
    m_clearCache = new QPushButton(tr("Clear offline cache"), cacheContent);
    m_clearCache->setObjectName(QStringLiteral("clearCache"));
    m_clearCache->setProperty("outlined", true);
    m_clearCache->setCursor(Qt::PointingHandCursor);
    // A child of the button but in no layout, so showCache has to position it by hand.
    m_clearRing = new ProgressRing(14, 2, QColor::fromRgba(kDefaultAccentColor), m_clearCache);
    m_clearRing->hide();
    cacheColumn->addWidget(m_clearCache, 0, Qt::AlignLeft);
    connect(m_clearCache, &QPushButton::clicked, this, [this] { clearCache(); });

    // The order here is the order on the page: left to right, two to a row when there is room,
    // otherwise top to bottom.
    std::vector<QWidget *> compact{
        new SectionCard(tr("Theme"), tr("Choose the overall color scheme for the application chrome, create your own, or browse schemes shared by other authors."), themeContent),
        new SectionCard(tr("Accent Color"), tr("Choose the accent color used throughout the application."), new AccentColorPicker(container)),
        new SectionCard(tr("Display Scale"), tr("Make text and interface elements smaller or larger. Normal keeps the standard sizing."), new UiScalePicker(container)),
        new SectionCard(tr("Quests & Gamification"), tr("Enable or disable the quests system. When disabled, the Quests section, editor Quest Tracker panel, and completion celebrations are hidden. Your existing points and level are preserved."), questsContent),
        new SectionCard(tr("Auto-save Delay"), tr("How long to wait after you stop typing before your scene content is automatically saved."), delayContent),
        new SectionCard(tr("Spelling Underlines"), tr("Show wavy red underlines under misspelled words in the manuscript editor. When off, misspellings are still detected and listed in the editor's Spellcheck panel — only the in-editor underline is hidden."), spellContent),
        new SectionCard(tr("Screenplay Element Labels"), tr("Show the active screenplay element type above the field while writing, such as Scene heading, Action, or Dialogue."), labelsContent),
        new SectionCard(tr("World Node Links"), tr("Choose when detected world-builder nodes appear as interactive links in the manuscript editor. This only changes link styling and hover cards; no data is deleted."), new WorldNodeLinksVisibilityPicker(container)),
        new SectionCard(tr("Artificial Intelligence"), kAiDescription, aiContent),
        new SectionCard(tr("Offline Cache"), tr("Scene content is cached locally so you can read and write without an internet connection."), cacheContent),
    };
    // The AI keys card is there only while AI is on.
    m_aiKeysCard = new SectionCard(tr("AI API Keys"), kAiKeysDescription, new ApiKeysSettingsCard(container));
    std::vector<QWidget *> fullWidth{
        new SectionCard(tr("Automatic Backups"), tr("Connect a cloud storage account (Google Drive, Dropbox, or OneDrive) and schedule automatic project backups to a folder inside it. Backups run on the server, so they happen even when the app is closed."), new BackupSettingsCard(container)),
        m_aiKeysCard,
    };
    // Both vectors are moved from here and must not be used below.
    m_cards = new SettingsResponsiveLayout(std::move(compact), std::move(fullWidth), page);
    m_column->addWidget(m_cards);
    m_column->addStretch(1);

    m_scroll = new QScrollArea(this);   // in the window before setWidget lays the page out
    m_scroll->setObjectName(QStringLiteral("settingsScroll"));
    // The page follows the width of the viewport, which is what makes the cards switch between one
    // and two columns.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(page);
    // The scroll area and all the cards end up inside the wrapper, which is how accentFor finds
    // the accent from any control on the page.
    m_theme = new SettingsAccentTheme(container.read(accentColorProvider), m_scroll, this);
    m_outer->addWidget(m_theme);

    // One handler serves five providers: it ignores the value passed in and reads them all again,
    // so the order of changes does not matter.
    const auto refresh = [this](const auto *, const auto &) { showSwitches(); };
    m_watches.push_back(container.listen(questsEnabledProvider, refresh));
    m_watches.push_back(container.listen(aiEnabledProvider, refresh));
    m_watches.push_back(container.listen(spellUnderlinesProvider, refresh));
    m_watches.push_back(container.listen(showScreenplayElementLabelsProvider, refresh));
    m_watches.push_back(container.listen(autoSaveDelayProvider, refresh));
    // The accent has its own listener, since the wrapper must be told. The icon was drawn in a
    // fixed colour and no style sheet reaches it, so it is made anew.
    m_watches.push_back(container.listen(accentColorProvider, [this, browse](const auto *, const Argb &accent) {
        m_theme->setAccent(accent);
        browse->setIcon(common::Icon(u"public", QColor::fromRgba(accent), 18));
    }));
    // The listeners deal with later changes; the first values are put in here, once all the
    // controls they touch exist.
    showSwitches();
    placeMargins();
}

QWidget *SettingsSection::switchRow(QLabel *&status, SettingsSwitch *&toggle, QStackedWidget **busy, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    status = text(QString(), 14, kInk, row, QFont::Medium);
    status->setObjectName(QStringLiteral("switchStatus"));
    layout->addWidget(status, 1);
    toggle = new SettingsSwitch(row);
    // With a stack, page 0 holds the switch and page 1 the progress ring; without one, the switch
    // goes straight into the row.
    if (busy) {
        *busy = new QStackedWidget(row);
        (*busy)->setFixedSize(toggle->sizeHint());
        (*busy)->addWidget(toggle);
        auto *ringBox = new QWidget;
        auto *ringLayout = new QHBoxLayout(ringBox);
        ringLayout->setContentsMargins(0, 0, 0, 0);
        ringLayout->addWidget(new ProgressRing(24, 2.5, QColor::fromRgba(kDefaultAccentColor), ringBox), 0, Qt::AlignCenter);
        (*busy)->addWidget(ringBox);
        layout->addWidget(*busy);
    } else {
        layout->addWidget(toggle);
    }
    return row;
}

void SettingsSection::showSwitches()
{
    // Needs a finished build, as it uses the controls without checking them. It can be called at
    // any time after that, and calling it twice changes nothing.
    const bool quests = m_container.read(questsEnabledProvider);
    m_questsStatus->setText(quests ? tr("Quests are enabled") : tr("Quests are disabled"));
    m_questsSwitch->setChecked(quests);
    // Page 1 is the ring, so the switch cannot be clicked while its request is under way.
    m_questsBusyStack->setCurrentIndex(m_questsBusy ? 1 : 0);
    const bool ai = m_container.read(aiEnabledProvider);
    m_aiStatus->setText(ai ? tr("AI is enabled") : tr("AI is disabled"));
    m_aiSwitch->setChecked(ai);
    m_aiBusyStack->setCurrentIndex(m_aiBusy ? 1 : 0);
    m_aiKeysCard->setVisible(ai);
    const bool underlines = m_container.read(spellUnderlinesProvider);
    m_spellStatus->setText(underlines ? tr("Underlines are shown") : tr("Underlines are hidden"));
    m_spellSwitch->setChecked(underlines);
    const bool labels = m_container.read(showScreenplayElementLabelsProvider);
    m_labelsStatus->setText(labels ? tr("Element labels are shown") : tr("Element labels are hidden"));
    m_labelsSwitch->setChecked(labels);
    m_delayPicker->setDelay(m_container.read(autoSaveDelayProvider));
    // Blocks a second choice while the first is still being saved.
    m_delayPicker->setEnabled(!m_delayBusy);
    m_delayRing->setVisible(m_delayBusy);
}

QCoro::Task<> SettingsSection::setAiEnabled(bool enabled)
{
    // The request needs the profile's id, so without a profile nothing is sent; the click handler
    // has already put the switch back.
    const std::optional<protocol::AuthorProfile> profile = appContext(m_container).authorProfile;
    if (!profile || m_aiBusy)
        co_return;
    // The section may be deleted while the request runs. This pointer turns null then, and the
    // code after the wait tests it before touching a member.
    const QPointer<SettingsSection> self(this);
    // Taken before the wait, because the invalidation below runs ahead of the check on self and
    // must not go through a member.
    ProviderContainer &container = m_container;
    m_aiBusy = true;
    showSwitches();
    try {
        co_await container.read(clientProvider)->author.setAiEnabled(profile->id, enabled);
        container.invalidate(authorProfileProvider);   // the switch follows the profile fetched again
    } catch (...) {
        // On failure the profile is not invalidated, so the switch keeps the old value and the
        // message explains why.
        if (self)
            SnackBar::show(this, tr("Failed to update AI setting: ") + protocol::noticeText(std::current_exception()));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, so the ring never stays behind while the section
    // exists.
    m_aiBusy = false;
    showSwitches();
}

QCoro::Task<> SettingsSection::setQuestsEnabled(bool enabled)
{
    // A second call during a running request is dropped, not queued.
    if (m_questsBusy)
        co_return;
    // The same pattern as in setAiEnabled: pointer and container are fetched before the wait.
    const QPointer<SettingsSection> self(this);
    ProviderContainer &container = m_container;
    m_questsBusy = true;
    showSwitches();
    try {
        co_await container.read(clientProvider)->quest.setQuestsEnabled(enabled);
        // The quest setting is refreshed through the author profile as well, so that is what gets
        // fetched again.
        container.invalidate(authorProfileProvider);
    } catch (...) {
        if (self)
            SnackBar::show(this, tr("Failed to update quest setting: ") + protocol::noticeText(std::current_exception()));
    }
    if (!self)
        co_return;
    m_questsBusy = false;
    showSwitches();
}

QCoro::Task<> SettingsSection::setAutoSaveDelay(qint64 seconds)
{
    if (m_delayBusy)
        co_return;
    const QPointer<SettingsSection> self(this);
    ProviderContainer &container = m_container;
    m_delayBusy = true;
    showSwitches();
    try {
        // The notifier does the saving. Nothing is invalidated here; the picker is set from the
        // provider again when the busy flag clears.
        co_await autoSaveDelayProvider.notifier(container).setDelay(seconds);
    } catch (...) {
        if (self)
            SnackBar::show(this, tr("Failed to update auto-save delay: ") + protocol::noticeText(std::current_exception()));
    }
    if (!self)
        co_return;
    // Cleared before showSwitches, which enables the picker and hides the ring according to this
    // flag.
    m_delayBusy = false;
    showSwitches();
}

void SettingsSection::showCache()
{
    // No value means not measured yet, which differs from a measured size of 0: that one is shown.
    m_cacheSize->setVisible(m_cacheBytes.has_value());
    if (m_cacheBytes)
        m_cacheSize->setText(formatCacheSize(*m_cacheBytes) + tr(" used"));
    m_clearCache->setEnabled(!m_clearing);
    // The label is blank while clearing, so the ring can stand in its place.
    m_clearCache->setText(m_clearing ? QString() : tr("Clear offline cache"));
    m_clearRing->setVisible(m_clearing);
    // Centres the 14 pixel ring: in a button 160 wide and 34 high it goes to (73, 10).
    m_clearRing->move((m_clearCache->width() - 14) / 2, (m_clearCache->height() - 14) / 2);
}

QCoro::Task<> SettingsSection::loadCacheSize()
{
    // One measurement at a time, and none during a clearing, which delivers the new size itself.
    if (m_measuring || m_clearing)
        co_return;
    const QPointer<SettingsSection> self(this);
    m_measuring = true;
    // The shared pointer lives in the coroutine, so the store outlasts the wait even if the
    // section does not.
    const std::shared_ptr<CacheStore> store = m_container.read(cacheStoreProvider);
    QCoro::Task<qint64> measuring = measureOfflineCache(store);   // called before the co_await: g++ 12 destroys its argument twice inside one
    const qint64 bytes = co_await std::move(measuring);
    if (!self)
        co_return;
    // Released before the next check, so that a discarded result does not block later
    // measurements.
    m_measuring = false;
    // A clearing that started during the wait makes this number out of date, so it is dropped.
    if (m_clearing)
        co_return;   // the clearing measures again when it is done
    m_cacheBytes = bytes;
    showCache();
}

QCoro::Task<> SettingsSection::clearCache()
{
    // Only another clearing holds this back; a measurement in progress does not.
    if (m_clearing)
        co_return;
    const QPointer<SettingsSection> self(this);
    m_clearing = true;
    // Has to come before showCache, which empties the label and would let the button shrink.
    m_clearCache->setMinimumWidth(m_clearCache->width());   // the ring takes the label's place, not less room
    showCache();
    const std::shared_ptr<CacheStore> store = m_container.read(cacheStoreProvider);
    QCoro::Task<qint64> clearing = clearOfflineCache(store);   // see loadCacheSize
    const qint64 left = co_await std::move(clearing);
    if (!self)
        co_return;
    // The size reported by the clearing itself replaces the old one, so no separate measurement is
    // needed.
    m_cacheBytes = left;
    // Reset before showCache, so that the button comes back enabled and with its label.
    m_clearing = false;
    showCache();
    SnackBar::show(this, tr("Offline scene cache cleared."));
}

void SettingsSection::placeMargins()
{
    // Resizes can arrive before the first show, when there is no column yet.
    if (!m_column)
        return;
    // Judged by the window's width, not the section's, so a sidebar next to the page does not make
    // it count as a mobile screen.
    const int side = isMobileScreen(window()->width()) ? 16 : 40;
    m_column->setContentsMargins(side, 40, side, 40);
}

void SettingsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMargins();
}

void SettingsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_cards is set only by build, so it doubles as the sign that the page exists and later shows
    // skip this.
    if (!m_cards)
        build();
    // Follows build because the result is written to its controls. The task is not awaited: it
    // starts at once, and showing the page does not wait for the measurement.
    loadCacheSize();   // on every showing: what the editors cached since the last one
}

} // namespace brevadine::app

#include "moc_settings_section.cpp"
