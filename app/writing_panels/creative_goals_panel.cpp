// app/writing_panels/creative_goals_panel.cpp
#include "app/writing_panels/creative_goals_panel.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/daily_goal_settings_dialog.h"
#include "app/screens/startup_screens.h"
#include "app/platform/app_config.h"
#include "app/state/project_state.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "app/writing_panels/toolbar_look.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::CreativeProgressSnapshot;

namespace {

// Builds a scrolling column of at most two stat cards, one for the author's day and one for the
// document, and replaces them with new ones on every change. Changes come in two ways, a new
// snapshot from the owner or a call from the daily-goal provider, and both end in rebuild(), which
// reads the provider itself. The settings buttons lead back out: the document's runs the targets
// dialog and the owner's save, the day's runs the daily-goal dialog and then invalidates the
// provider, so that the listener brings in the new figures. A card gets its figures in its
// constructor and is not refilled later.
constexpr Argb kValueInk = 0xFFF7F7FC;

// The label belongs to `parent`, while the caller still has to place it in a layout. The colour
// goes through the palette, so it holds as long as no style sheet sets another text colour.
QLabel *textLine(const QString &text, double points, QColor color, QWidget *parent, bool heavy = false)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(points);
    if (heavy)
        font.setWeight(QFont::ExtraBold);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color);
    label->setPalette(colours);
    label->setWordWrap(true);
    return label;
}

} // namespace

CreativeGoalsStatCard::CreativeGoalsStatCard(const Figures &figures, const ToolbarLook &look, QWidget *parent)
    : PanelCard(look, 16, parent), m_placeholder(figures.title.isEmpty())
{
    QVBoxLayout *column = content();
    column->setSpacing(0);
    setObjectName(m_placeholder ? QStringLiteral("creativeGoalsLoading") : QStringLiteral("creativeGoalsCard"));
    // On this path the labels, the bar and the button stay null, which is why the text and
    // progress getters below test their pointer and fall back to an empty text or 0.
    if (m_placeholder) {
        setFixedHeight(132);
        column->addWidget(new ProgressRing(24, 2.5, look.accent, this), 0, Qt::AlignCenter);
        return;
    }
    const QColor muted = ToolbarLook::color(kToolbarMutedText);
    auto *top = new QHBoxLayout;
    top->addWidget(textLine(figures.title, 12, muted, this), 1);
    // An empty function means a card without a settings button, and settingsButton() then returns
    // null.
    if (figures.onSettings) {
        m_settings = new ActionButton(look, QStringLiteral("settings"), tr("Settings"), muted, this);
        m_settings->setObjectName(QStringLiteral("creativeGoalsSettings"));
        // The connection keeps its own copy of the function. That matters because rebuild() passes
        // the figures as a temporary that is gone once the card is constructed.
        connect(m_settings, &QAbstractButton::clicked, this, figures.onSettings);
        top->addWidget(m_settings);
    }
    column->addLayout(top);
    column->addSpacing(6);
    m_value = textLine(figures.value, 28, ToolbarLook::color(kValueInk), this, true);
    column->addWidget(m_value);
    m_caption = textLine(figures.caption, 12, muted, this);
    column->addWidget(m_caption);
    column->addSpacing(12);
    m_bar = new ProgressLine(8, look.accent, ToolbarLook::color(kToolbarMutedText, 0.10), this);
    m_bar->setValue(figures.progress);
    column->addWidget(m_bar);
    if (figures.footer) {
        column->addSpacing(10);
        m_footer = textLine(*figures.footer, 12, muted, this);
        column->addWidget(m_footer);
    }
}

QString CreativeGoalsStatCard::valueText() const { return m_value ? m_value->text() : QString(); }
QString CreativeGoalsStatCard::captionText() const { return m_caption ? m_caption->text() : QString(); }
QString CreativeGoalsStatCard::footerText() const { return m_footer ? m_footer->text() : QString(); }
double CreativeGoalsStatCard::progress() const { return m_bar ? m_bar->value() : 0; }
QAbstractButton *CreativeGoalsStatCard::settingsButton() const { return m_settings; }

void CreativeGoalsStatCard::paintEvent(QPaintEvent *event)
{
    // The placeholder skips the base class's painting, so the spinner stands without the card
    // drawn behind it.
    if (m_placeholder)
        return;
    PanelCard::paintEvent(event);
}

CreativeGoalsPanel::CreativeGoalsPanel(ProviderContainer &container, CreativeProgressSnapshot snapshot, QString label,
                                       SaveCreativeTargets onSaveTargets, QWidget *parent)
    : QWidget(parent), m_container(container), m_snapshot(std::move(snapshot)), m_label(std::move(label)),
      m_save(std::move(onSaveTargets)), m_look(ToolbarLook::read(container))
{
    setObjectName(QStringLiteral("creativeGoalsPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(18, 18, 18, 18);
    m_column->setSpacing(0);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    outer->addWidget(scroll);
    // The callback ignores its arguments because rebuild() reads the provider again. The direct
    // call that follows shows whatever state the provider has now, be it loading, failed or
    // filled.
    m_goal = container.listen(authorDailyWordGoalProvider, [this](const auto *, const auto &) { rebuild(); });
    rebuild();
}

void CreativeGoalsPanel::setSnapshot(const CreativeProgressSnapshot &snapshot)
{
    m_snapshot = snapshot;
    rebuild();
}

void CreativeGoalsPanel::rebuild()
{
    // takeAt() hands the item to the caller, so it is deleted here, and spacers and the stretch go
    // with it. A widget is not owned by its item and needs its own deletion; deleteLater() puts
    // that off to the event loop, so a card whose button is still handling a click survives until
    // the handler returns.
    while (QLayoutItem *item = m_column->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // Reset first because a failed goal makes no card below; todayCard() would otherwise return
    // one that is about to be deleted.
    m_today = nullptr;
    const QLocale numbers = m_container.read(numberFormat);
    const auto goal = m_container.read(authorDailyWordGoalProvider);
    // Empty figures have an empty title, which turns the card into the spinner. After an error
    // there is no "Today" card at all and the document's card moves to the top.
    if (goal.isLoading()) {
        m_today = new CreativeGoalsStatCard({}, m_look, this);
    } else if (!goal.hasError()) {
        // No goal, or a goal without counts, reads as zero: the card then shows "0" with "of 0
        // words written".
        const std::optional<protocol::AuthorWordGoal> today = goal.hasValue() ? goal.value() : std::nullopt;
        const qint64 written = today ? today->currentWordCount.value_or(0) : 0;
        // The settings action below captures this number by value, so the dialog opens with the
        // target that stood on the card when it was built.
        const qint64 target = today ? today->targetWordCount.value_or(0) : 0;
        m_today = new CreativeGoalsStatCard(
            {.title = tr("Today"),
             .value = numbers.toString(written),
             .caption = tr("of %1 words written").arg(numbers.toString(target)),
             .progress = progressOf(written, target),
             .footer = std::nullopt,
             .onSettings = [this, target] { editDailyGoal(target); }},
            m_look, this);
    }
    if (m_today) {
        m_column->addWidget(m_today);
        m_column->addSpacing(12);
    }
    const CreativeProgressSnapshot &s = m_snapshot;
    // With a target the unit word is asked for without a count and stays plural, as in "1 / 10
    // pages"; without one it follows the count, as in "1 page created".
    const QString footer = s.unitTarget ? QStringLiteral("%1 / %2 %3").arg(numbers.toString(s.unitCount), numbers.toString(*s.unitTarget),
                                                                            creativeUnitWord(s.unitKind))
                                        : tr("%1 %2 created").arg(numbers.toString(s.unitCount), creativeUnitWord(s.unitKind, s.unitCount));
    // The label must not be empty, since the card would take an empty title for the loading state
    // and show the spinner in place of the figures.
    m_document = new CreativeGoalsStatCard(
        {.title = m_label,
         .value = numbers.toString(s.wordCount),
         .caption = s.wordTarget ? tr("of %1 words").arg(numbers.toString(*s.wordTarget)) : tr("words written"),
         .progress = s.wordTarget ? progressOf(s.wordCount, *s.wordTarget) : 0,
         .footer = footer,
         .onSettings = [this] { editTargets(); }},
        m_look, this);
    m_column->addWidget(m_document);
    // Takes up the spare height, so the cards stay at the top of a tall panel.
    m_column->addStretch(1);
}

// The catch covers the save as well as the dialog, because the card's editTargets() awaits both.
// Nothing here changes the figures shown; they follow when the owner calls setSnapshot().
QCoro::Task<> CreativeGoalsPanel::editTargets()
{
    QPointer self(this);
    // Shown through a card made for the purpose, so the card and the panel share one dialog.
    auto *card = new CreativeProgressCard(m_container, m_snapshot, m_save, this);
    // The card is in no layout. Hiding it explicitly matters because Qt shows a widget's children
    // along with it unless they were hidden by a call.
    card->hide();
    // The card is a child of the panel and is destroyed with it, so after the wait it may be gone
    // already; the guard prevents a call on a dead pointer.
    const QPointer<CreativeProgressCard> guard(card);
    try {
        co_await card->editTargets();
    } catch (const std::exception &) {
        if (self)
            SnackBar::show(self, tr("Error: ") + protocol::noticeText(std::current_exception()));
    }
    if (guard)
        guard->deleteLater();
}

QCoro::Task<> CreativeGoalsPanel::editDailyGoal(qint64 goal)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const BrevadineDialog::Result saved = co_await DailyGoalSettingsDialog::show(container, this, goal);
    // Only a result of true reloads the goal. A dialog dismissed without an answer leaves the
    // provider and the card as they are.
    if (self && saved == std::optional(true))
        container.invalidate(authorDailyWordGoalProvider);
}

} // namespace brevadine::app
