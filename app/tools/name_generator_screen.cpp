// app/tools/name_generator_screen.cpp
#include "app/tools/name_generator_screen.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/ai/local_model_keys.h"
#include "app/components/flow_layout.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/shell_events.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/state/world_actions.h"
#include "app/theme/theme_fonts.h"
#include "app/tools/name_generator_tiles.h"
#include "app/tools/name_results.h"
#include "app/tools/tool_views.h"
#include "app/writing_aids/ai_prompts.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "protocol/client/client.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::NameGeneratorHistory;
using protocol::WorldNodeType;

namespace {

// Handed to showToolPanes on each layOut as the width for the controls pane.
constexpr int kNameControlsWidth = 300;
// Passed only to generateOnDevice; the server's generateNames call takes no such limit.
constexpr qint64 kNameTokens = 1024;
// Copying is confirmed for one second, the outcome of filing a name for two.
constexpr std::chrono::milliseconds kCopyNotice{1'000};
constexpr std::chrono::milliseconds kFilingNotice{2'000};

// These values are page indexes of m_body, so they must keep the order in which buildResultsView
// adds its pages: generating, list, empty, error. A page inserted in one place only would make
// refresh show the wrong one.
enum BodyPage { generatingPage, listPage, namesEmptyPage, namesErrorPage };
// Index order of m_historyBody, matched by the addWidget calls in buildHistoryPanel.
enum HistoryPage { historyLoadingPage, historyEmptyPage, historyListPage };

// Answers and notices reach the screen only while it is shown: the Tools section hides a screen
// as it closes it, before the screen is deleted.
bool stillShown(const QPointer<NameGeneratorScreen> &screen)
{
    // The pointer turns null when the screen is deleted, and is tested first so that isHidden is
    // not called on a dead widget. isHidden is true for a widget hidden itself, not for one whose
    // parent is merely out of sight, so isVisible would not be an equal replacement.
    return screen && !screen->isHidden();
}

// A free coroutine keeps its own copies of both parameters in its frame. Written as a coroutine
// lambda with captures instead, it would read them through a lambda object that may be gone by the
// time it resumes.
QCoro::Task<> deleteRun(protocol::Client *client, protocol::Uuid id)
{
    co_await client->nameGenerator.deleteHistory(id);
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

// The texts serve as chip labels, as values of m_nameType and as arguments of the generation
// calls. They are therefore not translated: refresh compares against "Character", and nameTypeChip
// searches by the same text.
const QStringList &NameGeneratorScreen::nameTypes()
{
    static const QStringList types{QStringLiteral("Character"), QStringLiteral("Place"), QStringLiteral("Organization"), QStringLiteral("Title")};
    return types;
}

// Filled into the genre box as they stand. A history entry may carry a genre outside this list,
// which loadHistoryEntry allows for.
const QStringList &NameGeneratorScreen::genres()
{
    static const QStringList list{QStringLiteral("Fantasy"),         QStringLiteral("Dark Fantasy"),       QStringLiteral("Epic Fantasy"),
                                  QStringLiteral("Science Fiction"), QStringLiteral("Space Opera"),        QStringLiteral("Horror"),
                                  QStringLiteral("Historical Fiction"), QStringLiteral("Mystery"),         QStringLiteral("Romance"),
                                  QStringLiteral("Thriller"),        QStringLiteral("Steampunk"),          QStringLiteral("Cyberpunk"),
                                  QStringLiteral("Western"),         QStringLiteral("Mythology")};
    return list;
}

const QStringList &NameGeneratorScreen::genders()
{
    static const QStringList list{QStringLiteral("Any"), QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Neutral")};
    return list;
}

// Numbers here, but the chips carry them as text, so refresh and countChip convert with
// QString::number before comparing.
const std::vector<int> &NameGeneratorScreen::counts()
{
    static const std::vector<int> list{5, 10, 15, 20};
    return list;
}

NameGeneratorScreen::NameGeneratorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m_container(container), m_onBack(std::move(back))
{
    paintToolScreen(this, QStringLiteral("nameGeneratorScreen"));
    m_controls = buildControls();
    // m_side has to exist before the results view and the history panel are built, because both
    // builders use it as the parent.
    m_side = new QStackedWidget(this);
    m_side->setObjectName(QStringLiteral("nameGeneratorSide"));
    m_resultsView = buildResultsView();
    m_side->addWidget(m_resultsView);
    m_historyPanel = buildHistoryPanel();
    m_side->addWidget(m_historyPanel);
    m_divider = splitToolScreen(this, m_controls, m_side);
    // Runs last, since layOut and the refresh inside it touch widgets from all three builders.
    layOut();
}

QPushButton *NameGeneratorScreen::chip(const QString &label, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(QStringLiteral("chip"));
    // A click flips the checked state by itself, so pressing the chosen chip would switch it off.
    // The click handlers call refresh, which sets each chip's state again from the stored choice;
    // no button group is involved.
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QWidget *NameGeneratorScreen::buildControls()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = toolPrimaryColor(m_container);
    const QColor ink = QColor::fromRgba(colors.ink);
    QScrollArea *scroll = toolScrollArea(QStringLiteral("nameGeneratorControls"), QStringLiteral("nameGeneratorControlsContent"), this);
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("nameGeneratorControlsContent"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    // The arrow is made first because toolHeader takes it as an argument. It gets a copy of the
    // m_onBack callback the constructor stored, so that member must be set before the controls are
    // built.
    m_back = backArrow(ink, m_onBack, pane);
    QHBoxLayout *header = toolHeader(m_back, tr("Name Generator"), 20, colors, pane);
    m_viewResults = toolTextButton(tr("View Results"), QStringLiteral("viewResults"), primary, pane);
    // Changing m_controlsShown alone moves nothing; layOut passes it on to showToolPanes.
    connect(m_viewResults, &QPushButton::clicked, this, [this] {
        m_controlsShown = false;
        layOut();
    });
    header->addWidget(m_viewResults);
    column->addLayout(header);

    // Returns both the holder, which goes into the column, and its flow layout, which receives the
    // chips, so that a row can wrap in the narrow pane.
    const auto chipRow = [&](QWidget *parent) {
        auto *holder = new QWidget(parent);
        auto *flow = new FlowLayout(6, holder);
        flow->setContentsMargins(0, 0, 0, 0);
        return std::pair{holder, flow};
    };

    column->addWidget(sectionLabel(tr("Name Type"), colors, pane));
    auto [types, typeFlow] = chipRow(pane);
    for (const QString &type : nameTypes()) {
        QPushButton *button = chip(type, types);
        // The type is captured by value, so the handler does not depend on the loop variable. It
        // stores the choice first and then lets refresh repaint the row.
        connect(button, &QPushButton::clicked, this, [this, type] {
            m_nameType = type;
            refresh();
        });
        typeFlow->addWidget(button);
        m_typeChips.push_back(button);
    }
    column->addWidget(types);

    column->addWidget(sectionLabel(tr("Genre"), colors, pane));
    m_genreBox = new QComboBox(pane);
    m_genreBox->setObjectName(QStringLiteral("genreBox"));
    // Filled before the signal is connected: adding the first item to an empty box selects it and
    // emits currentTextChanged. Connected earlier, that would run refresh while the gender section
    // and most other widgets do not exist yet.
    m_genreBox->addItems(genres());
    connect(m_genreBox, &QComboBox::currentTextChanged, this, [this](const QString &genre) {
        m_genre = genre;
        refresh();
    });
    column->addWidget(m_genreBox);

    // Label and chips share one container so that refresh can show or hide the whole group at
    // once.
    m_genderSection = new QWidget(pane);
    m_genderSection->setObjectName(QStringLiteral("genderSection"));
    auto *genderColumn = new QVBoxLayout(m_genderSection);
    genderColumn->setContentsMargins(0, 0, 0, 0);
    genderColumn->setSpacing(10);
    genderColumn->addWidget(sectionLabel(tr("Gender"), colors, m_genderSection));
    auto [genderRow, genderFlow] = chipRow(m_genderSection);
    for (const QString &gender : genders()) {
        QPushButton *button = chip(gender, genderRow);
        connect(button, &QPushButton::clicked, this, [this, gender] {
            m_gender = gender;
            refresh();
        });
        genderFlow->addWidget(button);
        m_genderChips.push_back(button);
    }
    genderColumn->addWidget(genderRow);
    column->addWidget(m_genderSection);

    column->addWidget(sectionLabel(tr("Setting / Context"), colors, pane));
    m_settingField = new QPlainTextEdit(pane);
    m_settingField->setObjectName(QStringLiteral("settingField"));
    // Tab moves on to the next control instead of entering a tab character in the setting.
    m_settingField->setTabChangesFocus(true);
    m_settingField->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_settingField->setStyleSheet(toolFieldStyle(QStringLiteral("QPlainTextEdit"), 10, QStringLiteral("4px"), ink, primary));
    // Two lines high; longer text scrolls inside.
    m_settingField->setFixedHeight(m_settingField->fontMetrics().lineSpacing() * 2 + 22);
    // Stores without a refresh, since what is typed here affects no other control.
    // loadHistoryEntry relies on this connection to set m_setting when it fills the field.
    connect(m_settingField, &QPlainTextEdit::textChanged, this, [this] { m_setting = m_settingField->toPlainText(); });
    column->addWidget(m_settingField);

    column->addWidget(sectionLabel(tr("Count"), colors, pane));
    auto [countRow, countFlow] = chipRow(pane);
    for (const int count : counts()) {
        QPushButton *button = chip(QString::number(count), countRow);
        connect(button, &QPushButton::clicked, this, [this, count] {
            m_count = count;
            refresh();
        });
        countFlow->addWidget(button);
        m_countChips.push_back(button);
    }
    column->addWidget(countRow);

    m_platform = new ToolPlatformDropdown(m_container, aiTools::kNameGenerator, false, QMargins(0, 2, 0, 2), pane);
    column->addWidget(m_platform);

    // The white icon keeps its look while the button is disabled, as it is during a run. refresh
    // passes the same icon to showToolBusy, so a change here belongs there too.
    m_generate = new QPushButton(common::Icon("auto_fix_high", Qt::white, 18, common::DisabledLook::Same), tr("Generate Names"), pane);
    m_generate->setObjectName(QStringLiteral("generateNames"));
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setStyleSheet(filledButtonStyle(primary));
    m_generateSpinner = new ProgressRing(16, 2, Qt::white, m_generate);
    m_generateSpinner->hide();
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle, so
    // generate has to deal with its own failures and with the screen closing meanwhile.
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    column->addWidget(m_generate);
    column->addStretch();
    scroll->setWidget(pane);
    return scroll;
}

QWidget *NameGeneratorScreen::buildResultsView()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    auto *view = new QWidget(m_side);
    view->setObjectName(QStringLiteral("nameResultsView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_configure = iconButton("tune", ink, tr("Configure"), view);
    m_configure->setObjectName(QStringLiteral("configure"));
    // The counterpart of View Results: on a narrow window it brings the controls back in place of
    // the results.
    connect(m_configure, &QToolButton::clicked, this, [this] {
        m_controlsShown = true;
        layOut();
    });
    header->addWidget(m_configure, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_resultsTitle = toolTitle(QString(), QStringLiteral("resultsTitle"), 20, colors, view);
    titles->addWidget(m_resultsTitle);
    // Created empty; refresh writes the text, cut to the width the label has at that moment.
    m_resultsSubtitle = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), view);
    m_resultsSubtitle->setObjectName(QStringLiteral("resultsSubtitle"));
    m_resultsSubtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // one line, cut to fit
    titles->addWidget(m_resultsSubtitle);
    header->addLayout(titles, 1);
    // There are two copy buttons with one handler: the labelled one for wide windows and the icon
    // for narrow ones. refresh shows at most one of them, and neither without shown results.
    m_copyAll = new QPushButton(common::Icon("content_copy", primary, 16), tr("Copy All"), view);
    m_copyAll->setObjectName(QStringLiteral("copyAll"));
    m_copyAll->setCursor(Qt::PointingHandCursor);
    m_copyAll->setStyleSheet(outlinedButtonStyle(primary));
    connect(m_copyAll, &QPushButton::clicked, this, &NameGeneratorScreen::copyAll);
    header->addWidget(m_copyAll, 0, Qt::AlignTop);
    m_copyAllIcon = iconButton("content_copy", ink, tr("Copy all"), view);
    m_copyAllIcon->setObjectName(QStringLiteral("copyAllIcon"));
    connect(m_copyAllIcon, &QToolButton::clicked, this, &NameGeneratorScreen::copyAll);
    header->addWidget(m_copyAllIcon, 0, Qt::AlignTop);
    m_historyButton = new QPushButton(common::Icon("history", primary, 16), tr("History"), view);
    m_historyButton->setObjectName(QStringLiteral("historyToggle"));
    m_historyButton->setCursor(Qt::PointingHandCursor);
    m_historyButton->setStyleSheet(outlinedButtonStyle(primary));
    // The flag is read at the click, so the same button opens and closes the panel. The icon below
    // does the same on narrow windows.
    connect(m_historyButton, &QPushButton::clicked, this, [this] { setHistoryShown(!m_historyShown); });
    header->addWidget(m_historyButton, 0, Qt::AlignTop);
    m_historyIcon = iconButton("history", ink, tr("History"), view);
    m_historyIcon->setObjectName(QStringLiteral("historyToggleIcon"));
    connect(m_historyIcon, &QToolButton::clicked, this, [this] { setHistoryShown(!m_historyShown); });
    header->addWidget(m_historyIcon, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(toolRule(view));

    // The addWidget calls on m_body follow the order of BodyPage, as refresh switches pages by
    // index.
    m_body = new QStackedWidget(view);
    m_body->setObjectName(QStringLiteral("nameResultsBody"));
    const QString strong = QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink));
    const QString quiet = QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft));

    auto [generating, generatingColumn] = centredPage(QStringLiteral("namesGenerating"), m_body);
    generatingColumn->addWidget(new ProgressRing(36, 3, primary, generating), 0, Qt::AlignCenter);
    generatingColumn->addWidget(centredLabel(tr("Crafting names..."), quiet, generating));
    generatingColumn->addStretch();
    m_body->addWidget(generating);

    m_list = toolScrollArea(QStringLiteral("namesList"), QStringLiteral("namesContent"), m_body);
    m_body->addWidget(m_list);

    auto [empty, emptyColumn] = centredPage(QStringLiteral("namesEmpty"), m_body);
    emptyColumn->addWidget(centredIcon("badge", withOpacity(soft, 0.5), 48, empty));
    emptyColumn->addWidget(centredLabel(tr("Configure and generate names"), strong, empty));
    // Empty until refresh fills it, because the wording depends on whether the window is narrow.
    m_emptyHint = centredLabel(QString(), quiet, empty);
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    emptyColumn->addWidget(m_emptyHint);
    emptyColumn->addStretch();
    m_body->addWidget(empty);

    auto [failed, failedColumn] = centredPage(QStringLiteral("namesError"), m_body);
    failedColumn->addWidget(centredIcon("error_outline", QColor::fromRgb(0x8A, 0x4A, 0x4A), 44, failed));
    failedColumn->addWidget(centredLabel(tr("Generation failed"), strong, failed));
    m_errorLabel = centredLabel(QString(), quiet, failed);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    // Lets the author select and copy the message of a failed run.
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedColumn->addWidget(m_errorLabel);
    QPushButton *tryAgain = tryAgainButton(filledButtonStyle(primary), failed);
    // Starts a fresh run with the choices as they stand now, which may differ from those of the
    // run that failed.
    connect(tryAgain, &QPushButton::clicked, this, [this] { generate(); });
    failedColumn->addWidget(tryAgain, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    m_body->addWidget(failed);
    column->addWidget(m_body, 1);
    return view;
}

QWidget *NameGeneratorScreen::buildHistoryPanel()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    auto *panel = new QWidget(m_side);
    panel->setObjectName(QStringLiteral("nameHistoryPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_historyConfigure = iconButton("tune", ink, tr("Configure"), panel);
    m_historyConfigure->setObjectName(QStringLiteral("historyConfigure"));
    connect(m_historyConfigure, &QToolButton::clicked, this, [this] {
        m_controlsShown = true;
        layOut();
    });
    header->addWidget(m_historyConfigure);
    header->addWidget(toolTitle(tr("Generation History"), QStringLiteral("historyTitle"), 20, colors, panel), 1);
    m_historyClose = new QPushButton(tr("Close"), panel);
    m_historyClose->setObjectName(QStringLiteral("historyClose"));
    m_historyClose->setCursor(Qt::PointingHandCursor);
    m_historyClose->setStyleSheet(outlinedButtonStyle(primary));
    connect(m_historyClose, &QPushButton::clicked, this, [this] { setHistoryShown(false); });
    header->addWidget(m_historyClose);
    // An icon without tooltip text, so the accessible name is what tells a screen reader its
    // purpose.
    m_historyCloseIcon = iconButton("close", ink, QString(), panel);
    m_historyCloseIcon->setObjectName(QStringLiteral("historyCloseIcon"));
    m_historyCloseIcon->setAccessibleName(tr("Close"));
    connect(m_historyCloseIcon, &QToolButton::clicked, this, [this] { setHistoryShown(false); });
    header->addWidget(m_historyCloseIcon);
    column->addLayout(header);
    column->addWidget(toolRule(panel));

    // Pages are added in the order of HistoryPage: loading, empty, list.
    m_historyBody = new QStackedWidget(panel);
    m_historyBody->setObjectName(QStringLiteral("historyBody"));
    auto *loading = new QWidget(m_historyBody);
    loading->setObjectName(QStringLiteral("historyLoading"));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new ProgressRing(32, 3, primary, loading), 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_historyBody->addWidget(loading);
    auto *empty = new QWidget(m_historyBody);
    empty->setObjectName(QStringLiteral("historyEmpty"));
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(centredIcon("history", withOpacity(soft, 0.5), 44, empty));
    QLabel *none = styledLabel(tr("No history yet"), QStringLiteral("font-size: 14px; color: %1;").arg(cssColor(soft)), empty);
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch();
    m_historyBody->addWidget(empty);
    m_historyList = toolScrollArea(QStringLiteral("historyList"), QStringLiteral("historyContent"), m_historyBody);
    m_historyBody->addWidget(m_historyList);
    column->addWidget(m_historyBody, 1);
    return panel;
}

QPushButton *NameGeneratorScreen::nameTypeChip(const QString &type) const
{
    // Finds the chip by its label through the text projection and gives null for a type that has
    // no chip.
    const auto at = std::ranges::find(m_typeChips, type, &QPushButton::text);
    return at == m_typeChips.end() ? nullptr : *at;
}

QPushButton *NameGeneratorScreen::genderChip(const QString &gender) const
{
    const auto at = std::ranges::find(m_genderChips, gender, &QPushButton::text);
    return at == m_genderChips.end() ? nullptr : *at;
}

QPushButton *NameGeneratorScreen::countChip(int count) const
{
    // A count of 10 is searched as the text "10"; a number that is not offered, such as 12, gives
    // null.
    const auto at = std::ranges::find(m_countChips, QString::number(count), &QPushButton::text);
    return at == m_countChips.end() ? nullptr : *at;
}

void NameGeneratorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Compares with the mode stored by the last layOut, so the panes are rearranged only when the
    // window crosses the narrow limit. The width of the window decides, not that of this widget.
    if (isMobileScreen(window()->width()) != m_narrow)
        layOut();
    else
        refresh();   // the subtitle is cut to the new width
}

void NameGeneratorScreen::layOut()
{
    // m_narrow is set before anything else because the panes, the history tiles and refresh all
    // read it. Code that changes m_controlsShown or m_historyShown must call layOut, as refresh
    // does not switch panes.
    m_narrow = isMobileScreen(window()->width());
    showToolPanes(m_controls, m_divider, m_side, m_narrow, m_controlsShown, kNameControlsWidth);
    m_side->setCurrentWidget(m_historyShown ? m_historyPanel : m_resultsView);
    // Result tiles learn the mode through setState in refresh, but history tiles only here and
    // when they are built.
    for (HistoryEntryTile *tile : m_historyTiles)
        tile->setNarrow(m_narrow);
    refresh();
}

// Brings the widgets in line with the stored state. Handlers change a member and then call this,
// and calling it again without a change does no harm. It leaves the genre box and the setting text
// alone, so code that sets those members must update the two widgets itself.
void NameGeneratorScreen::refresh()
{
    const QColor primary = toolPrimaryColor(m_container);
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);
    // Marks the chip whose label equals the stored value. A value without a chip, possible after
    // loading a history entry, leaves the whole row unmarked.
    const auto paint = [&](const std::vector<QPushButton *> &chips, const QString &current) {
        for (QPushButton *each : chips) {
            const bool on = each->text() == current;
            each->setChecked(on);
            each->setStyleSheet(chipStyle(primary, on));
        }
    };
    paint(m_typeChips, m_nameType);
    paint(m_genderChips, m_gender);
    paint(m_countChips, QString::number(m_count));
    // Only the display changes: m_gender keeps its value for the other types, and generate passes
    // it on regardless.
    m_genderSection->setVisible(m_nameType == u"Character");
    m_settingField->setPlaceholderText(m_nameType == u"Character" ? tr("e.g. ancient Rome, space station") : tr("e.g. coastal empire, desert wasteland"));
    // After a failure the failure is what the results side shows: the earlier names are kept
    // for Try Again's replacing them, but no longer counted or copied.
    const bool resultsShown = !m_error && !m_results.isEmpty();
    // Unlike the title and the copy buttons, this depends on the kept names alone, so after a
    // failure the author can still switch to the results side and see the message.
    m_viewResults->setVisible(m_narrow && !m_results.isEmpty());
    m_generate->setEnabled(!m_generating);
    showToolBusy(m_generate, m_generateSpinner, m_generating, m_generating ? tr("Generating...") : tr("Generate Names"),
             common::Icon("auto_fix_high", Qt::white, 18, common::DisabledLook::Same), 16);

    // The results header.
    m_configure->setVisible(m_narrow);
    // Ten names read "10 Names Generated". The leading space is part of the translated text.
    m_resultsTitle->setText(resultsShown ? QString::number(m_results.size()) + tr(" Names Generated") : tr("Results"));
    QStringList line{m_nameType, m_genre};
    // An empty setting is left out, so that the line does not end in a separator.
    if (!m_setting.isEmpty())
        line << m_setting;
    const QString subtitle = line.join(QStringLiteral(" · "));
    // Keeps the uncut line, line breaks included, next to the shortened text the label displays.
    m_resultsSubtitle->setProperty("fullText", subtitle);
    // Line breaks in the setting become spaces to keep the label to one line. The lower bound of
    // 40 pixels covers a label that has no useful width yet, for instance before the first layout;
    // resizeEvent cuts the text again later.
    m_resultsSubtitle->setText(m_resultsSubtitle->fontMetrics().elidedText(QString(subtitle).replace(u'\n', u' '), Qt::ElideRight,
                                                                           std::max(40, m_resultsSubtitle->width())));
    m_resultsSubtitle->setVisible(resultsShown);
    m_copyAll->setVisible(!m_narrow && resultsShown);
    m_copyAllIcon->setVisible(m_narrow && resultsShown);
    m_historyButton->setVisible(!m_narrow);
    m_historyIcon->setVisible(m_narrow);
    m_historyIcon->setIcon(common::Icon("history", m_historyShown ? primary : ink, 20));

    // The results body: the first case that applies.
    if (m_generating) {
        m_body->setCurrentIndex(generatingPage);
    } else if (m_error) {
        m_errorLabel->setText(*m_error);
        m_body->setCurrentIndex(namesErrorPage);
    } else if (!m_results.isEmpty()) {
        m_body->setCurrentIndex(listPage);
    } else {
        m_emptyHint->setText(m_narrow ? tr("Configure options above,\nthen tap Generate Names.")
                                      : tr("Set your genre, type, and options on the left,\nthen click Generate Names."));
        m_body->setCurrentIndex(namesEmptyPage);
    }
    // Looks at the type chosen now, as createWorldNode does when a tile is pressed, so the tiles
    // and the action agree on whether a name can be filed.
    const bool canFile = nameResults::worldNodeTypeFor(m_nameType).has_value();
    for (NameResultTile *tile : m_tiles)
        tile->setState(m_saved.contains(tile->result()), canFile, m_narrow);

    // The history panel.
    m_historyConfigure->setVisible(m_narrow);
    m_historyClose->setVisible(!m_narrow);
    m_historyCloseIcon->setVisible(m_narrow);
    // Loading comes first, so the ring also covers a list that is being read again, and an empty
    // list is not reported before the answer is in.
    m_historyBody->setCurrentIndex(m_historyLoading ? historyLoadingPage : m_history.empty() ? historyEmptyPage : historyListPage);
}

// Makes one tile for each entry of m_results. The tiles get their saved mark, filing state and
// width mode from refresh, so callers follow up with layOut.
void NameGeneratorScreen::rebuildResultTiles()
{
    const QColor primary = toolPrimaryColor(m_container);
    // Created without a parent; the scroll area takes ownership in setWidget below and deletes the
    // content it held before.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("namesContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 8, 24);
    column->setSpacing(8);
    // Cleared before the old tiles are deleted, so that m_tiles holds no pointers to them
    // afterwards.
    m_tiles.clear();
    // Each action captures its own copy of the result, so it stays usable when m_results is
    // replaced.
    for (const QString &result : m_results) {
        NameResultTile::Actions actions{.addToWorld = [this, result] { createWorldNode(nameResults::bareName(result)); },
                                        .toggleSaved = [this, result] { toggleSaved(result); },
                                        .copy = [this, result] { copyName(result); }};
        auto *tile = new NameResultTile(result, primary, std::move(actions), content);
        column->addWidget(tile);
        m_tiles.push_back(tile);
    }
    column->addStretch();
    m_list->setWidget(content);   // the earlier tiles go with the earlier content
}

// Each tile holds a copy of its entry for the two callbacks. Replacing the content destroys those
// callbacks along with the tiles, which matters to any handler that ends up here.
void NameGeneratorScreen::rebuildHistoryTiles()
{
    const QColor primary = toolPrimaryColor(m_container);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("historyContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 8, 24);
    column->setSpacing(8);
    m_historyTiles.clear();
    for (const NameGeneratorHistory &entry : m_history) {
        auto *tile = new HistoryEntryTile(entry, nameResults::decodeResults(entry.results), primary,
                                          [this, entry] { loadHistoryEntry(entry); }, [this, entry] { deleteHistory(entry); }, content);
        // Set here because refresh does not pass the mode to history tiles; tiles built between
        // two layOut calls would otherwise miss it.
        tile->setNarrow(m_narrow);
        column->addWidget(tile);
        m_historyTiles.push_back(tile);
    }
    column->addStretch();
    m_historyList->setWidget(content);
}

// The panel appears first and the read follows, so whatever was listed before gives way to the
// loading ring at once. Opening the panel reads the list each time; closing it reads nothing.
void NameGeneratorScreen::setHistoryShown(bool shown)
{
    m_historyShown = shown;
    layOut();
    if (shown)
        loadHistory();
}

QCoro::Task<> NameGeneratorScreen::generate()
{
    // Both the Generate button and Try Again lead here, so the guard stands in the method and does
    // not rest on the button being disabled.
    if (m_generating)
        co_return;
    // Set before the first suspension, so a second press already sees the run. Clearing the error
    // lets the generating page replace the failure page.
    m_generating = true;
    m_error.reset();
    refresh();

    // After a wait the screen may have been deleted. From here until stillShown has passed, the
    // code resuming from a wait uses locals and no members.
    QPointer<NameGeneratorScreen> self(this);
    // The choices are copied because the controls stay usable during the run. The request, the
    // history record and the event then all describe the same run, even if the author picks
    // another genre meanwhile.
    const QString nameType = m_nameType;
    const QString genre = m_genre;
    const QString setting = m_setting;
    const QString gender = m_gender;
    const qint64 count = m_count;
    protocol::Client *client = m_container.read(clientProvider);
    std::optional<QStringList> names;
    std::optional<QString> failure;
    try {
        const ApiKeyStatuses statuses = currentApiKeyStatuses(m_container);
        const ToolPlatformPrefs prefs = currentToolPlatformPrefs(m_container);
        const std::optional<AiPlatform> platform = effectivePlatformForTool(statuses, prefs, aiTools::kNameGenerator, false);
        // Two routes: for such a platform the app sends the prompt itself and then reports the run
        // to the server; for the others the server does the generating.
        if (isClientExecutedPlatform(statuses, platform)) {
            const QString prompt = AiPrompts::buildNamePrompt(nameType, genre, setting, gender, int(count));
            const QString reply = co_await generateOnDevice(m_container, statuses, *platform, kNameTokens, prompt);
            names = AiPrompts::parseNames(reply);
            // The names stand whether or not the server keeps the run.
            const std::vector<QString> recorded(names->begin(), names->end());
            // An inner try, so that a failed record does not reach the outer handler and turn
            // names already received into a failure. Without a client the run is simply not
            // recorded.
            try {
                if (client)
                    co_await client->nameGenerator.recordHistory(nameType, genre, setting, gender, count, recorded);
            } catch (...) {
            }
        } else {
            // Thrown into the handler below, so being signed out shows up on the failure page like
            // other errors. The first route gets by without a client.
            if (!client)
                throw protocol::ClientError(tr("Not signed in"));
            const std::vector<QString> generated = co_await client->nameGenerator.generateNames(nameType, genre, setting, gender, count, platform);
            names = QStringList(generated.begin(), generated.end());
        }
    } catch (...) {
        // Only the text is kept here; it is stored in m_error once the screen is known to be still
        // there.
        failure = aiFailureNotice(std::current_exception());
    }
    if (!stillShown(self))
        co_return;   // the author left: the names have nowhere to go
    m_generating = false;
    // An answer with no names still counts as success: m_results becomes empty and refresh shows
    // the empty page, not the failure page.
    if (names) {
        m_results = *names;
        // On a narrow window the controls would otherwise still cover the new names.
        if (m_narrow)
            m_controlsShown = false;
        rebuildResultTiles();
        AppEvent::fire<NamesGeneratedEvent>(m_container, nameType, genre, qint64(names->size()));
        // Not awaited: the names show at once while the history, now with this run if it was
        // recorded, is read in the background.
        loadHistory();
    } else {
        m_error = failure;
    }
    // layOut and not just refresh, since m_controlsShown may have changed above. It also gives the
    // new tiles their state.
    layOut();
}

void NameGeneratorScreen::copyName(const QString &result)
{
    // The tile holds the full result text; the clipboard and the notice get only what bareName
    // returns for it.
    const QString name = nameResults::bareName(result);
    QGuiApplication::clipboard()->setText(name);
    SnackBar::show(this, tr("Copied ") + quoted(name), 0xFF30344B, kCopyNotice);
}

void NameGeneratorScreen::copyAll()
{
    if (m_error)
        return;   // the names behind a failure are not shown
    QStringList names;
    for (const QString &result : m_results)
        names << nameResults::bareName(result);
    // One name to a line, without a trailing line break: three results give three lines and two
    // breaks.
    QGuiApplication::clipboard()->setText(names.join(u'\n'));
    SnackBar::show(this, tr("All names copied to clipboard"), 0xFF30344B, kCopyNotice);
}

// Marks are kept by the full result text, so two equal results share one mark. remove reports
// whether the text was there, which makes it both the test and the first half of the toggle.
// Neither generate nor loadHistoryEntry clears m_saved, so a mark shows again when the same text
// returns.
void NameGeneratorScreen::toggleSaved(const QString &result)
{
    if (!m_saved.remove(result))
        m_saved.insert(result);
    refresh();
}

void NameGeneratorScreen::createWorldNode(const QString &name)
{
    const std::optional<WorldNodeType> type = nameResults::worldNodeTypeFor(m_nameType);
    if (!type)
        return;
    // The type is stored with the name at the press, so choosing another name type while the queue
    // is worked off does not change where this one goes.
    m_toFile.push_back(PendingName{name, *type});
    // A running loop picks up the new entry by itself; a second loop would file alongside it.
    if (!m_filing)
        fileQueuedNames();
}

QCoro::Task<> NameGeneratorScreen::fileQueuedNames()
{
    // One at a time: two quick presses computing their sort orders from the same node list would
    // file both at the same place.
    m_filing = true;
    // Checked after each name, because the queue and the flag are members and go with the screen.
    QPointer<NameGeneratorScreen> self(this);
    while (!m_toFile.empty()) {
        // Copied before pop_front destroys the element. The queue is read anew on each round, so
        // names added during the wait are filed in the same run.
        const PendingName next = m_toFile.front();
        m_toFile.pop_front();
        // fileName handles a missing project and a failed call itself, so a name that could not be
        // filed does not keep the later ones waiting.
        co_await fileName(next.name, next.type);
        if (!stillShown(self))
            co_return;   // the names still waiting go with the screen
    }
    m_filing = false;
}

// The name is taken by value so that the coroutine owns it across its waits.
QCoro::Task<> NameGeneratorScreen::fileName(QString name, WorldNodeType type)
{
    QPointer<NameGeneratorScreen> self(this);
    protocol::Client *client = m_container.read(clientProvider);
    if (!client)
        co_return;
    std::optional<protocol::RecordList<protocol::WorldNode>> nodes;
    protocol::Uuid projectId;
    try {
        // The shell keeps the current project loaded; should it still be loading, it is awaited.
        const std::optional<protocol::Project> project = co_await futureOf(m_container, initialLoadProvider);
        if (!project || !self)
            co_return;
        projectId = project->id;
        // Read again for each name, as filingPlace derives the sort order from this list and the
        // name filed just before may be in it.
        nodes = co_await client->world.getAllNodes(projectId);
    } catch (...) {
        co_return;   // no project or no node list: no entry, no notice
    }
    if (!stillShown(self))
        co_return;
    // Gives the sort order and, where there is one, the folder to file under. Without a folder the
    // node gets no parent.
    const nameResults::FilingPlace place = nameResults::filingPlace(*nodes, type);
    protocol::WorldNode node;
    node.name = name;
    node.projectId = projectId;
    node.sortOrder = place.sortOrder;
    node.type = type;
    node.parentId = place.folder ? std::optional(place.folder->id) : std::nullopt;
    node.createdAt = protocol::Timestamp::now();
    std::optional<QString> failure;
    try {
        co_await WorldBuilderActions::createNode(m_container, node);
    } catch (...) {
        // The message is held until the check below, since showing a notice needs the screen.
        failure = protocol::noticeText(std::current_exception());
    }
    if (!stillShown(self))
        co_return;
    // A name filed in a folder reads like: "Mirel" added under "Characters".
    if (failure)
        SnackBar::show(this, tr("Failed to create node: ") + *failure, 0xFF30344B, kFilingNotice);
    else
        SnackBar::show(this, quoted(name) + tr(" added ") + (place.folder ? tr("under ") + quoted(place.folder->name) : tr("in Vezad Ivazide")),
                       0xFF30344B, kFilingNotice);
}

QCoro::Task<> NameGeneratorScreen::loadHistory()
{
    if (m_historyLoading)
        co_return;   // dropped, not queued
    // Set and shown before the wait, so the ring appears at once and another call returns early.
    m_historyLoading = true;
    refresh();
    QPointer<NameGeneratorScreen> self(this);
    protocol::Client *client = m_container.read(clientProvider);
    // Stays empty without a client and after a failed call, which keeps "nothing read" apart from
    // a list read with no entries. Only the latter replaces m_history.
    std::optional<protocol::RecordList<NameGeneratorHistory>> read;
    try {
        if (client)
            read = co_await client->nameGenerator.getHistory();
    } catch (...) {
        // The list keeps what it held.
    }
    if (!stillShown(self))
        co_return;
    if (read) {
        m_history.assign(read->begin(), read->end());
        rebuildHistoryTiles();
    }
    // Cleared whether or not the read succeeded, otherwise the ring would stay and later calls
    // would return at the guard. The refresh after it then picks the empty page or the list.
    m_historyLoading = false;
    refresh();
}

// Puts the choices and names of an earlier run back on the screen without generating anything. The
// entry belongs to a callback of its history tile, so the history tiles must not be rebuilt while
// it is in use; only the result tiles are.
void NameGeneratorScreen::loadHistoryEntry(const NameGeneratorHistory &entry)
{
    m_nameType = entry.nameType;
    m_genre = entry.genre;
    m_gender = entry.gender;
    // A number that is not among the offered counts is kept and used by the next run, with no
    // count chip marked.
    m_count = int(entry.numRequested);
    m_results = nameResults::decodeResults(entry.results);
    m_historyShown = false;
    {
        const QSignalBlocker quiet(m_genreBox);   // the genre is set above, also one the box lacks
        // findText gives -1 for a genre the box lacks, which clears the selection. With signals
        // on, the empty text would then overwrite the genre just stored.
        m_genreBox->setCurrentIndex(m_genreBox->findText(entry.genre));
    }
    // An entry without a setting empties the field, so that the setting of the previous run does
    // not carry over.
    m_settingField->setPlainText(entry.setting.value_or(QString()));   // stores the setting as well
    rebuildResultTiles();
    // Needed in place of refresh because the history panel gives way to the results.
    layOut();
}

// Taken by value: the entry comes from a callback owned by the tile, and rebuildHistoryTiles below
// deletes that tile.
QCoro::Task<> NameGeneratorScreen::deleteHistory(NameGeneratorHistory entry)
{
    protocol::Client *client = m_container.read(clientProvider);
    if (!client)
        co_return;
    QPointer<NameGeneratorScreen> self(this);
    const protocol::Uuid id = entry.id;
    // Stays false when the dialog throws, so a failure and a refusal both leave the list as it
    // was.
    bool deleted = false;
    try {
        // The dialog is given the deletion as a callback and is awaited for the outcome. The
        // callback holds the client and the id but not the screen, so it does not depend on the
        // screen still being there.
        deleted = co_await ConfirmDeleteDialog::run(m_container, window(), [client, id] { return deleteRun(client, id); },
                                                    tr("Delete history entry?"),
                                                    tr("This generated-name history entry will be permanently removed."));
    } catch (...) {
        // The entry stays, without a notice.
    }
    if (!deleted || !stillShown(self))
        co_return;
    // Matched by id and not by position, as the list may have been read again while the dialog was
    // open. The local list is trimmed without another read from the server.
    std::erase_if(m_history, [&](const NameGeneratorHistory &each) { return each.id == id; });
    rebuildHistoryTiles();
    refresh();
}

} // namespace brevadine::app

#include "moc_name_generator_screen.cpp"
