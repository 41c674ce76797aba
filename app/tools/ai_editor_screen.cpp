// app/tools/ai_editor_screen.cpp
#include "app/tools/ai_editor_screen.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/ai/local_model_keys.h"
#include "app/components/flow_layout.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/dialog_style.h"
#include "app/screens/startup_screens.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/theme_fonts.h"
#include "app/tools/ai_editor_cards.h"
#include "app/tools/tool_fonts.h"
#include "app/tools/tool_views.h"
#include "app/writing_aids/text_rules.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::AiPlatform;

namespace {

// Runs the editor tool as two panes: the excerpt with its options on one side and a stack of
// loading, error, empty and results pages on the other. The handlers change a few shared members
// (the excerpt, the focus areas, the figures, the summary, the suggestions, the error and the
// loading flag), and refreshInput and refreshOutput then derive the look of the widgets from them.
// A style check fills in the on-device figures alone, while an analysis starts with the same
// figures, waits for a review and then rebuilds the cards. Cards and suggestions are matched by
// index, so whatever replaces the suggestions must call buildResults before the next refresh.
// Applying a suggestion edits the excerpt directly and marks its card.
constexpr int kInputPaneWidth = 420;
// Passed only to the on-device generation; the call to the server takes no token figure.
constexpr qint64 kReviewTokens = 4096;

// These values are used as indexes into the output stack, so their order must match the order in
// which buildOutputPages adds the pages: loading is 0, error 1, empty 2 and results 3.
enum OutputPage { loadingPage, errorPage, emptyPage, resultsPage };

} // namespace

// The labels are deliberately the same strings everywhere: the chip captions, the entries of
// m_focusAreas and the values sent with the request. Passing them through tr() would change what
// is sent and break the comparison with the areas chosen at the start.
const QStringList &AiEditorScreen::focusLabels()
{
    static const QStringList labels{QStringLiteral("Clarity"), QStringLiteral("Pacing"),       QStringLiteral("Dialogue"),
                                    QStringLiteral("Style"),   QStringLiteral("Show vs Tell"), QStringLiteral("Grammar")};
    return labels;
}

qsizetype AiEditorScreen::excerptWordCount(const QString &excerpt)
{
    return whiteSpacePieceCount(excerpt);
}

// Without figures, or with figures of no words, this gives the general hint. Otherwise it gives
// one line such as "<band> readability · 240 words · avg 14 words/sentence", where the average is
// rounded to a whole number.
QString AiEditorScreen::statsSubtitle(const std::optional<TextStats> &stats)
{
    if (!stats || stats->isEmpty())
        return tr("Instant on-device style stats.");
    return readabilityBand(stats->readingEase) + tr(" readability · ") + QString::number(stats->wordCount) + tr(" words · avg ")
         + QString::number(roundedWhole(stats->avgSentenceLength)) + tr(" words/sentence");
}

// The three starting focus areas must be spelled exactly as in focusLabels, or their chips would
// not show as chosen. Both panes have to exist before the first refresh, since the refresh
// functions use widgets from them without checking for null.
AiEditorScreen::AiEditorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m_container(container), m_onBack(std::move(back)),
      m_focusAreas{QStringLiteral("Clarity"), QStringLiteral("Pacing"), QStringLiteral("Style")}
{
    paintToolScreen(this, QStringLiteral("aiEditorScreen"));
    m_inputPane = buildInputPane();
    m_divider = splitToolScreen(this, m_inputPane, buildOutputPages());
    refreshInput();
    refreshOutput();
    layOut();
}

// Creates the widgets and their connections only. Texts, enabled states and chip looks that depend
// on state are filled in by refreshInput, which must not run before this function has finished.
QWidget *AiEditorScreen::buildInputPane()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = toolPrimaryColor(m_container);
    const QColor ink = QColor::fromRgba(colors.ink);
    auto *pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("aiEditorInput"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    m_back = backArrow(ink, m_onBack, pane);
    QHBoxLayout *header = toolHeader(m_back, tr("AI Editor"), 24, colors, pane);
    m_viewResults = toolTextButton(tr("View Results"), QStringLiteral("viewResults"), primary, pane);
    connect(m_viewResults, &QPushButton::clicked, this, [this] {
        m_inputShown = false;
        layOut();
    });
    header->addWidget(m_viewResults);
    m_wordCount = styledLabel(QString(), QStringLiteral("font-size: 12px; color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))), pane);
    m_wordCount->setObjectName(QStringLiteral("excerptWordCount"));
    header->addWidget(m_wordCount);
    column->addLayout(header);

    m_excerpt = new QTextEdit(pane);
    m_excerpt->setObjectName(QStringLiteral("excerptField"));
    // Pasted text loses its formatting, so what is shown matches the plain text that is analysed
    // and searched.
    m_excerpt->setAcceptRichText(false);
    // Tab moves on to the next control instead of putting a tab character into the excerpt.
    m_excerpt->setTabChangesFocus(true);
    m_excerpt->setFont(excerptFont(14));
    m_excerpt->setPlaceholderText(tr("Paste your excerpt here — a scene, chapter opening, or any passage you want feedback on."));
    m_excerpt->setStyleSheet(toolFieldStyle(QStringLiteral("QTextEdit"), 12, QStringLiteral("8px"), ink, primary));
    {
        // New blocks take the format of the block they split from, so the spacing holds for typed
        // and pasted lines alike.
        QTextCursor all(m_excerpt->document());
        QTextBlockFormat spacing;
        spacing.setLineHeight(165, QTextBlockFormat::ProportionalHeight);
        all.select(QTextCursor::Document);
        all.mergeBlockFormat(spacing);
        // Setting the spacing is itself an undoable edit; without this, the author's first undo
        // could take the line spacing away. The format is also set before textChanged is
        // connected, because a format change emits that signal too and refreshInput would then
        // reach for buttons not yet created.
        m_excerpt->document()->clearUndoRedoStacks();
    }
    connect(m_excerpt, &QTextEdit::textChanged, this, &AiEditorScreen::refreshInput);
    column->addWidget(m_excerpt, 1);

    column->addWidget(sectionLabel(tr("Focus Areas"), colors, pane));
    auto *chips = new QWidget(pane);
    auto *flow = new FlowLayout(6, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &label : focusLabels()) {
        auto *chip = new QPushButton(label, chips);
        chip->setObjectName(QStringLiteral("focusChip"));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        // m_focusAreas is the truth and the chip's checked state only mirrors it. An area switched
        // back on goes to the end: starting from Clarity, Pacing, Style, two clicks on Clarity
        // leave Pacing, Style, Clarity, and that is the order the request carries.
        connect(chip, &QPushButton::clicked, this, [this, label] {
            if (m_focusAreas.contains(label))
                m_focusAreas.removeAll(label);
            else
                m_focusAreas << label;
            refreshInput();
        });
        flow->addWidget(chip);
        m_focusChips.push_back(chip);
    }
    column->addWidget(chips);

    column->addWidget(sectionLabel(tr("Genre / Style Context (optional)"), colors, pane));
    m_genre = new QLineEdit(pane);
    m_genre->setObjectName(QStringLiteral("genreField"));
    m_genre->setPlaceholderText(tr("e.g. literary fantasy, fast-paced thriller"));
    m_genre->setStyleSheet(toolFieldStyle(QStringLiteral("QLineEdit"), 10, QStringLiteral("8px 10px"), ink, primary));
    column->addWidget(m_genre);

    m_platform = new ToolPlatformDropdown(m_container, aiTools::kAiEditor, false, QMargins(0, 2, 0, 2), pane);
    column->addWidget(m_platform);

    m_styleCheck = new QPushButton(common::Icon("bar_chart", primary, 18), tr("Quick style check (no AI)"), pane);
    m_styleCheck->setObjectName(QStringLiteral("quickStyleCheck"));
    m_styleCheck->setCursor(Qt::PointingHandCursor);
    m_styleCheck->setStyleSheet(outlinedButtonStyle(primary));
    connect(m_styleCheck, &QPushButton::clicked, this, &AiEditorScreen::quickStyleCheck);
    column->addWidget(m_styleCheck);

    m_analyze = new QPushButton(common::Icon("auto_fix_high", Qt::white, 18, common::DisabledLook::Same), tr("Analyze Text"), pane);
    m_analyze->setObjectName(QStringLiteral("analyzeText"));
    m_analyze->setCursor(Qt::PointingHandCursor);
    m_analyze->setStyleSheet(filledButtonStyle(primary));
    m_analyzeSpinner = new ProgressRing(16, 2, Qt::white, m_analyze);
    m_analyzeSpinner->move(16, 0);
    m_analyzeSpinner->hide();
    // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
    // without its handle. Failures are turned into text inside analyze, so nobody has to await it.
    connect(m_analyze, &QPushButton::clicked, this, [this] { analyze(); });
    column->addWidget(m_analyze);
    return pane;
}

// Builds all four pages once, in the order of OutputPage. Their changing texts stay empty here,
// because refreshOutput fills them in whenever it shows the page.
QWidget *AiEditorScreen::buildOutputPages()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    m_output = new QStackedWidget(this);
    m_output->setObjectName(QStringLiteral("aiEditorOutput"));

    auto [loading, loadingColumn] = centredPage(QStringLiteral("aiEditorLoading"), m_output);
    loadingColumn->addWidget(new ProgressRing(36, 3, primary, loading), 0, Qt::AlignCenter);
    QLabel *reading = styledLabel(tr("Reading your excerpt..."), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), loading);
    reading->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(reading);
    m_waiting = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), loading);
    m_waiting->setObjectName(QStringLiteral("waitingText"));
    m_waiting->setAlignment(Qt::AlignCenter);
    loadingColumn->addWidget(m_waiting);
    loadingColumn->addStretch();
    m_output->addWidget(loading);

    auto [failed, failedColumn] = centredPage(QStringLiteral("aiEditorError"), m_output);
    // On a narrow window the failure fills the screen: the way back to the text is here too.
    m_errorEditText = new QToolButton(failed);
    m_errorEditText->setObjectName(QStringLiteral("errorEditText"));
    m_errorEditText->setAutoRaise(true);
    m_errorEditText->setToolTip(tr("Edit text"));
    m_errorEditText->setAccessibleName(tr("Edit text"));
    m_errorEditText->setIcon(common::Icon("edit", ink, 20));
    // Positioned by hand rather than through the column, so showing or hiding it does not shift
    // the centred message.
    m_errorEditText->move(16, 16);
    connect(m_errorEditText, &QToolButton::clicked, this, [this] {
        m_inputShown = true;
        layOut();
    });
    failedColumn->addWidget(centredIcon("error_outline", QColor::fromRgb(0x8A, 0x4A, 0x4A), 44, failed));
    QLabel *failedTitle = styledLabel(tr("Analysis failed"), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), failed);
    failedTitle->setAlignment(Qt::AlignCenter);
    failedColumn->addWidget(failedTitle);
    m_errorLabel = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), failed);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    // The reason can be selected, so the author can copy it.
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedColumn->addWidget(m_errorLabel);
    QPushButton *tryAgain = tryAgainButton(outlinedButtonStyle(primary), failed);
    connect(tryAgain, &QPushButton::clicked, this, [this] { analyze(); });
    failedColumn->addWidget(tryAgain, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    m_output->addWidget(failed);

    auto [empty, emptyColumn] = centredPage(QStringLiteral("aiEditorEmpty"), m_output);
    emptyColumn->addWidget(centredIcon("rate_review", withOpacity(soft, 0.5), 44, empty));
    QLabel *emptyTitle = styledLabel(tr("Paste text and click Analyze"), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    m_emptyHint = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), empty);
    m_emptyHint->setObjectName(QStringLiteral("emptyHint"));
    m_emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyHint);
    emptyColumn->addStretch();
    m_output->addWidget(empty);

    m_resultsPage = new QWidget(m_output);
    m_resultsPage->setObjectName(QStringLiteral("aiEditorResults"));
    auto *column = new QVBoxLayout(m_resultsPage);
    column->setContentsMargins(24, 20, 24, 0);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_editText = new QToolButton(m_resultsPage);
    m_editText->setObjectName(QStringLiteral("editText"));
    m_editText->setAutoRaise(true);
    m_editText->setToolTip(tr("Edit text"));
    m_editText->setAccessibleName(tr("Edit text"));
    m_editText->setIcon(common::Icon("edit", ink, 20));
    connect(m_editText, &QToolButton::clicked, this, [this] {
        m_inputShown = true;
        layOut();
    });
    header->addWidget(m_editText, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_resultsTitle = toolTitle(QString(), QStringLiteral("resultsTitle"), 20, colors, m_resultsPage);
    titles->addWidget(m_resultsTitle);
    m_resultsSubtitle = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), m_resultsPage);
    m_resultsSubtitle->setObjectName(QStringLiteral("resultsSubtitle"));
    m_resultsSubtitle->setWordWrap(true);
    titles->addWidget(m_resultsSubtitle);
    header->addLayout(titles, 1);
    // Has no caption yet: refreshOutput writes the number of open suggestions into it and hides
    // the button when there are none.
    m_applyAll = new QPushButton(common::Icon("done_all", Qt::white, 18, common::DisabledLook::Same), QString(), m_resultsPage);
    m_applyAll->setObjectName(QStringLiteral("applyAll"));
    m_applyAll->setCursor(Qt::PointingHandCursor);
    m_applyAll->setStyleSheet(filledButtonStyle(primary));
    connect(m_applyAll, &QPushButton::clicked, this, &AiEditorScreen::applyAll);
    header->addWidget(m_applyAll, 0, Qt::AlignTop);
    column->addLayout(header);

    m_chipScroll = new QScrollArea(m_resultsPage);
    m_chipScroll->setObjectName(QStringLiteral("filterChips"));
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setFixedHeight(44);
    m_chipScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);   // it scrolls: no width of its own to demand
    m_chipScroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#filterChipRow { background: transparent; }"));
    m_chipScroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_chipScroll);
    column->addWidget(toolRule(m_resultsPage));
    // The list is empty until buildResults gives it its first content, and m_noneForFilter does
    // not exist before then either.
    m_list = toolScrollArea(QStringLiteral("resultsList"), QStringLiteral("resultsContent"), m_resultsPage);
    column->addWidget(m_list, 1);
    m_output->addWidget(m_resultsPage);
    return m_output;
}

// Asks isHidden rather than isVisible: isVisible is also false for each card while the results
// page is not the one on show, whereas isHidden reflects what the filter set on the card itself.
std::vector<SuggestionCard *> AiEditorScreen::visibleCards() const
{
    std::vector<SuggestionCard *> shown;
    for (SuggestionCard *card : m_cards)
        if (!card->isHidden())
            shown.push_back(card);
    return shown;
}

// Finds a chip by its caption, which is the untranslated label; an unknown label gives a null
// pointer.
QPushButton *AiEditorScreen::focusChip(const QString &label) const
{
    for (QPushButton *chip : m_focusChips)
        if (chip->text() == label)
            return chip;
    return nullptr;
}

// The layout is redone only when the window crosses the limit between narrow and wide, not at each
// step of a resize. The window's width decides, not that of this widget.
void AiEditorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isMobileScreen(window()->width()) != m_narrow)
        layOut();
}

// The one place that sets m_narrow. It comes first because both refresh functions read it to
// decide which buttons a narrow window needs. Any change to m_inputShown has to be followed by a
// call here to take effect.
void AiEditorScreen::layOut()
{
    m_narrow = isMobileScreen(window()->width());
    showToolPanes(m_inputPane, m_divider, m_output, m_narrow, m_inputShown, kInputPaneWidth);
    refreshInput();
    refreshOutput();
}

void AiEditorScreen::refreshInput()
{
    const QString excerpt = m_excerpt->toPlainText();
    // An excerpt of nothing but white space counts as no text, which matches the early returns in
    // analyze and quickStyleCheck.
    const bool hasText = !trimmedText(excerpt).isEmpty();
    // The button leads to the other pane, so it is needed only where one pane shows at a time, and
    // only once there is a review or a failure to see. The word count gives way to it in the
    // header.
    const bool offerResults = m_narrow && (m_summary || m_error);
    m_viewResults->setVisible(offerResults);
    m_wordCount->setVisible(!offerResults && !excerpt.isEmpty());
    m_wordCount->setText(tr("%1 words").arg(excerptWordCount(excerpt)));
    m_styleCheck->setEnabled(!m_loading && hasText);
    m_analyze->setEnabled(!m_loading && hasText);
    showToolBusy(m_analyze, m_analyzeSpinner, m_loading, m_loading ? tr("Analyzing...") : tr("Analyze Text"),
             common::Icon("auto_fix_high", Qt::white, 18, common::DisabledLook::Same), 16);
    const QColor primary = toolPrimaryColor(m_container);
    // A click has already toggled the chip by itself; setting it again from m_focusAreas keeps the
    // two in step. The style is written anew because it differs between chosen and unchosen chips.
    for (QPushButton *chip : m_focusChips) {
        const bool on = m_focusAreas.contains(chip->text());
        chip->setChecked(on);
        chip->setStyleSheet(chipStyle(primary, on));
    }
}

// The order of the checks is the order of precedence: a running analysis hides an earlier failure,
// a failure hides the figures that were gathered before it, and the empty page appears only when
// there is neither a summary nor figures.
void AiEditorScreen::refreshOutput()
{
    if (m_loading) {
        // When no platform was settled for the run, the sentence names none.
        m_waiting->setText(m_runPlatform ? aiPlatformDisplayName(*m_runPlatform) + tr(" is writing the review.") : tr("The review is being written."));
        m_output->setCurrentIndex(loadingPage);
        return;
    }
    if (m_error) {
        m_errorEditText->setVisible(m_narrow);
        m_errorLabel->setText(*m_error);
        m_output->setCurrentIndex(errorPage);
        return;
    }
    if (!m_summary && !m_stats) {
        m_emptyHint->setText(m_narrow ? tr("Paste text above and tap Analyze.")
                                      : tr("The AI Editor will review your excerpt and surface\nspecific, actionable improvements."));
        m_output->setCurrentIndex(emptyPage);
        return;
    }
    m_editText->setVisible(m_narrow);
    // A summary marks the results as a review. Without one, only the on-device figures are there
    // and the page is titled as a style report. The number in the title counts applied suggestions
    // too.
    m_resultsTitle->setText(m_summary ? tr("%1 Suggestions").arg(m_suggestions.size()) : tr("Style Report"));
    m_resultsSubtitle->setText(m_summary ? *m_summary : statsSubtitle(m_stats));
    // Counts all suggestions still open, whatever the filter hides, because Apply All works on all
    // of them as well.
    const auto open = std::ranges::count_if(m_suggestions, [](const Suggestion &each) { return !each.applied; });
    m_applyAll->setVisible(open > 0);
    m_applyAll->setText(tr("Apply All (%1)").arg(open));
    m_chipScroll->setVisible(!m_suggestions.empty());
    qsizetype visible = 0;
    // Card i belongs to suggestion i; this loop relies on buildResults having run since the
    // suggestions last changed.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        const bool shown = !m_typeFilter || m_suggestions[i].type == *m_typeFilter;
        m_cards[i]->setVisible(shown);
        visible += shown;
    }
    // The label is missing until the first buildResults. It shows only for a review, so a plain
    // style report does not speak of a filter.
    if (m_noneForFilter)
        m_noneForFilter->setVisible(m_summary && visible == 0);
    m_output->setCurrentIndex(resultsPage);
}

// Makes the whole content anew from m_stats and m_suggestions. Expanded explanations and applied
// looks start over, so this belongs to new results and not to a changed filter or an applied
// suggestion.
void AiEditorScreen::buildResults()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("resultsContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 8, 24);
    column->setSpacing(12);
    if (m_stats && !m_stats->isEmpty())
        column->addWidget(new StyleReportCard(*m_stats, colors, toolPrimaryColor(m_container), content));
    // These are plain pointers to cards that the scroll area deletes with the earlier content
    // further down, so the list is emptied and refilled with the new cards before that happens.
    m_cards.clear();
    for (size_t i = 0; i < m_suggestions.size(); ++i) {
        // The callback holds the index, not the suggestion. It stays right because applying a
        // suggestion only flags it and never removes it from the vector.
        auto *card = new SuggestionCard(m_suggestions[i], colors, [this, i] { applySuggestion(i); }, content);
        column->addWidget(card);
        m_cards.push_back(card);
    }
    m_noneForFilter = styledLabel(tr("No suggestions for this filter."),
                                  QStringLiteral("font-size: 13px; color: %1; padding: 24px;").arg(cssColor(QColor::fromRgba(colors.softInk))), content);
    m_noneForFilter->setObjectName(QStringLiteral("noneForFilter"));
    m_noneForFilter->setAlignment(Qt::AlignCenter);
    column->addWidget(m_noneForFilter);
    column->addStretch();
    // The scroll area gets the content only after its layout is complete, as QScrollArea requires
    // the layout to be in place before the widget is set.
    m_list->setWidget(content);   // the earlier content and its cards go with it
    buildFilterChips();
}

void AiEditorScreen::buildFilterChips()
{
    const QColor primary = toolPrimaryColor(m_container);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("filterChipRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(6);
    // Types in order of first appearance, applied suggestions counted too.
    std::vector<std::pair<QString, int>> counts;
    // Suggestions of the types style, pacing, style give style 2, then pacing 1. As applied ones
    // stay in the count, the row need not be rebuilt when a suggestion is applied.
    for (const Suggestion &each : m_suggestions) {
        auto at = std::ranges::find(counts, each.type, &std::pair<QString, int>::first);
        if (at == counts.end())
            counts.emplace_back(each.type, 1);
        else
            ++at->second;
    }
    const auto chip = [&](const QString &label, int count, std::optional<QString> type) {
        // Two empty optionals compare equal, so the "All" chip, whose type is empty, is on exactly
        // when no filter is set.
        const bool on = type == m_typeFilter;
        auto *button = new QPushButton(row);
        button->setObjectName(QStringLiteral("filterChip"));
        // The caption and number sit in labels inside the button, whose own text is empty; the
        // properties make both available on the button.
        button->setProperty("chipLabel", label);
        button->setProperty("chipCount", count);
        button->setCursor(Qt::PointingHandCursor);
        button->setCheckable(true);
        button->setChecked(on);
        button->setStyleSheet(chipStyle(primary, on));
        auto *inside = new QHBoxLayout(button);
        inside->setContentsMargins(12, 4, 8, 4);
        inside->setSpacing(6);
        QLabel *text = styledLabel(label, QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;")
                                              .arg(on ? QStringLiteral("white") : cssColor(primary)),
                                   button);
        inside->addWidget(text);
        QLabel *badge = styledLabel(QString::number(count), QStringLiteral("font-size: 10px; font-weight: 700; border-radius: 8px; padding: 1px 6px; "
                                                                          "color: %1; background: %2; border: none;")
                                                                .arg(on ? cssColor(primary) : QStringLiteral("white"),
                                                                     on ? QStringLiteral("white") : cssColor(primary)),
                                    button);
        inside->addWidget(badge);
        // QPushButton works out its size from its own text and icon, which are empty here, and not
        // from a layout placed inside it. Without this minimum the labels would be squeezed.
        button->setMinimumSize(inside->sizeHint());
        connect(button, &QPushButton::clicked, this, [this, type] { setFilter(type); });
        line->addWidget(button);
    };
    chip(tr("All"), int(m_suggestions.size()), std::nullopt);
    for (const auto &[type, count] : counts)
        chip(suggestionTypeLabel(type), count, type);
    line->addStretch();
    m_chipScroll->setWidget(row);
}

// An empty type shows everything again. The existing cards are only shown or hidden, so an opened
// explanation or an applied mark survives a change of filter.
void AiEditorScreen::setFilter(std::optional<QString> type)
{
    m_typeFilter = std::move(type);
    buildFilterChips();
    refreshOutput();
}

// Clears what the last run left behind and measures the new excerpt. The old suggestions go before
// buildResults, so no card of an earlier review stays beside the new figures. It does not refresh
// the panes: both callers do that once their own state is set.
void AiEditorScreen::beginResults(const QString &excerpt)
{
    m_error.reset();
    m_summary.reset();
    m_suggestions.clear();
    m_typeFilter.reset();
    m_stats = TextStats::analyze(excerpt);
    buildResults();
}

// Needs no platform or network. It replaces an earlier review, as beginResults drops the summary
// and the suggestions. On a narrow window it turns to the results at once, since they are ready.
void AiEditorScreen::quickStyleCheck()
{
    const QString excerpt = trimmedText(m_excerpt->toPlainText());
    if (excerpt.isEmpty())
        return;
    beginResults(excerpt);
    if (m_narrow)
        m_inputShown = false;
    layOut();
}

// One run at a time: a call while another is under way, or with an empty excerpt, does nothing.
// The on-device figures are made first, then the review is awaited on one of two routes, and
// success and failure meet again at the end, where the loading flag is cleared.
QCoro::Task<> AiEditorScreen::analyze()
{
    const QString excerpt = trimmedText(m_excerpt->toPlainText());
    if (excerpt.isEmpty() || m_loading)
        co_return;
    m_loading = true;
    beginResults(excerpt);
    const ApiKeyStatuses statuses = currentApiKeyStatuses(m_container);
    const ToolPlatformPrefs prefs = currentToolPlatformPrefs(m_container);
    // The platform is settled once, before any waiting, so the name on the loading page and the
    // route taken belong to the same choice even if the settings change meanwhile.
    const std::optional<AiPlatform> platform = effectivePlatformForTool(statuses, prefs, aiTools::kAiEditor, false);
    m_runPlatform = platform;
    // Only the contents are refreshed, not the layout: a narrow window stays on the pane where the
    // run was started and shows the progress there.
    refreshInput();
    refreshOutput();

    // The screen can be closed while the review is awaited, and the coroutine goes on without it.
    // After a co_await no member may be touched until this pointer has been checked; the values
    // needed later are locals of the coroutine.
    QPointer<AiEditorScreen> self(this);
    const std::vector<QString> focus(m_focusAreas.begin(), m_focusAreas.end());
    const QString genre = trimmedText(m_genre->text());
    std::optional<QString> failure;
    std::optional<EditorReview> review;
    try {
        QString json;
        // On this route the prompt is built here and the JSON object is cut out of the model's
        // reply. The other route hands the excerpt and options to the server and gets the JSON
        // back. From there both are parsed alike.
        if (isClientExecutedPlatform(statuses, platform)) {
            const QString prompt = AiPrompts::buildEditorPrompt(excerpt, m_focusAreas, genre, QString());
            const QString reply = co_await generateOnDevice(m_container, statuses, *platform, kReviewTokens, prompt);
            json = AiPrompts::extractJsonObject(reply);
        } else {
            protocol::Client *client = m_container.read(clientProvider);
            if (!client)
                throw protocol::ClientError(tr("Not signed in"));
            json = co_await client->aiEditor.analyzeText(excerpt, focus, genre, platform);
        }
        review = EditorReview::fromJsonText(json);
    } catch (...) {
        // Turned into text inside the handler, while the exception is still current. Exactly one
        // of review and failure is set after this.
        failure = aiFailureNotice(std::current_exception());
    }
    if (!self)
        co_return;   // the author left: the review has nowhere to go
    if (review) {
        m_summary = review->summary;
        // The new suggestions need new cards at once, before layOut refreshes the output and pairs
        // the two by index.
        m_suggestions = std::move(review->suggestions);
        buildResults();
        if (m_narrow)
            m_inputShown = false;
    } else {
        // The window is not switched to the other pane here. On a narrow one the author stays
        // where they were, and the View Results button leads to the message.
        m_error = failure;
    }
    // Cleared before layOut, because the refreshes it runs read the flag: otherwise the buttons
    // would stay disabled and the loading page would remain.
    m_loading = false;
    m_runPlatform.reset();
    layOut();
}

// Replaces the first exact, case-sensitive occurrence and reports whether there was one. In "a
// cat, a cat" with "cat" to become "dog", the find is at 2, positions 2 to 5 are selected and the
// text becomes "a dog, a cat". An empty original is refused, since indexOf would find it at 0 and
// the suggestion would be inserted at the start.
bool AiEditorScreen::replaceFirst(const QString &original, const QString &suggested)
{
    const qsizetype at = m_excerpt->toPlainText().indexOf(original);
    if (original.isEmpty() || at < 0)
        return false;
    QTextCursor cursor(m_excerpt->document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + original.size()), QTextCursor::KeepAnchor);
    // Inserting through a cursor keeps the change in the undo history, which setting the whole
    // text would clear. It also emits textChanged, so the word count follows.
    cursor.insertText(suggested);
    return true;
}

// An index out of range or a suggestion already applied is ignored, so a second call cannot
// replace a further occurrence of the same words.
void AiEditorScreen::applySuggestion(size_t index)
{
    if (index >= m_suggestions.size() || m_suggestions[index].applied)
        return;
    Suggestion &suggestion = m_suggestions[index];
    if (!replaceFirst(suggestion.original, suggestion.suggested))
        return;   // the author changed that text meanwhile: nothing to replace
    suggestion.applied = true;
    m_cards[index]->setApplied(true);
    refreshOutput();
}

// Goes through the suggestions in list order, those hidden by the filter included. Each search
// runs on the text as the earlier replacements left it, so if one has changed words that a later
// original contains, the later one is not found and stays open.
void AiEditorScreen::applyAll()
{
    // One step of the excerpt's undo for all of them.
    QTextCursor step(m_excerpt->document());
    // Edit blocks belong to the document, so this one also covers the edits replaceFirst makes
    // through its own cursor. It has to be closed again below, which is why the loop skips with
    // continue and never returns.
    step.beginEditBlock();
    for (size_t i = 0; i < m_suggestions.size(); ++i) {
        Suggestion &suggestion = m_suggestions[i];
        if (suggestion.applied || !replaceFirst(suggestion.original, suggestion.suggested))
            continue;
        suggestion.applied = true;
        m_cards[i]->setApplied(true);
    }
    step.endEditBlock();
    // One refresh is enough for all of them: it brings the number on the button down to what is
    // still open, or hides the button when nothing is.
    refreshOutput();
}

} // namespace brevadine::app

#include "moc_ai_editor_screen.cpp"
