// app/writing_panels/goals_panel.cpp
#include "app/writing_panels/goals_panel.h"

#include "app/dialogs/daily_goal_settings_dialog.h"
#include "app/local/write_queue.h"
#include "app/screens/startup_screens.h"
#include "app/platform/app_config.h"
#include "app/state/project_state.h"
#include "app/writing_panels/deadline_card.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/sprint_card.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// The words written in this device's saves that wait in its queue: the server counts them for
// today once the replay sends them, and they leave the queue then, so they count once. None
// without a running queue: building one here would start its replay.
qint64 wordsWrittenInQueuedSaves(ProviderContainer &container)
{
    if (!container.holds(writeQueueProvider))
        return 0;
    qint64 words = 0;
    // The differences are signed, so a save that cut text lowers the sum and the result can be
    // below zero; showToday limits it. An entry without the key, or with a value that is not an
    // integer, adds nothing.
    for (const OperationEntry &entry : writeQueueProvider.notifier(container).queuedEntries()) {
        if (entry.type != OpType::saveSceneContent)
            continue;
        const auto diff = entry.payload.find(SceneSavePayload::kKeys.wordCountDiff);
        if (diff != entry.payload.end() && diff->is_number_integer())
            words += diff->get<qint64>();
    }
    return words;
}

} // namespace

// Cards are built before the subscriptions because the callbacks write into them. The three show
// calls at the end fill the cards from what the providers hold now, without waiting for a change.
GoalsPanel::GoalsPanel(ProviderContainer &container, const ToolbarLook &look, const ToolPanelInputs &inputs, QWidget *parent)
    : WritingToolPanel(parent), m_container(container), m_look(look), m_chapter(inputs.chapter)
{
    setObjectName(QStringLiteral("goalsPanel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No bar at the side, as on the rail: the wheel scrolls, and a focused card scrolls into view.
    // A bar would take its width from cards laid out for the panel's full width.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    const int padding = look.px(20);
    column->setContentsMargins(padding, look.px(16), padding, padding);
    column->setSpacing(0);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);   // setWidget fills it; the panel's own colour shows through
    outer->addWidget(scroll);

    // The ring joins the column at the point of the call, so calling this right after adding a
    // card puts the ring in that card's place. The show methods then switch between the two.
    const auto spinner = [&](QWidget *parent) {
        auto *ring = new ProgressRing(look.px(22), 2.5, look.accent, parent);
        column->addWidget(ring, 0, Qt::AlignHCenter);
        return ring;
    };
    // The task that editDailyGoal returns is dropped here: a QCoro task starts at once and runs on
    // without its handle.
    m_today = new StatCard(look, tr("Today"), [this] { editDailyGoal(); }, content);
    m_today->setObjectName(QStringLiteral("todayCard"));
    column->addWidget(m_today);
    m_todayLoading = spinner(content);
    column->addSpacing(look.px(12));
    // The empty action leaves this card without a settings gear.
    m_manuscript = new StatCard(look, tr("Manuscript"), {}, content);
    m_manuscript->setObjectName(QStringLiteral("manuscriptCard"));
    column->addWidget(m_manuscript);
    m_manuscriptLoading = spinner(content);

    const auto section = [&](const QString &title) {
        column->addSpacing(look.px(20));
        column->addWidget(new SectionLabel(title, content));
        column->addSpacing(look.px(8));
    };
    section(tr("Deadline"));
    m_deadline = new DeadlineCard(container, look, content);
    column->addWidget(m_deadline);
    section(tr("Writing Sprint"));
    m_sprint = new SprintCard(container, look, content);
    column->addWidget(m_sprint);
    section(tr("Chapter Stats"));
    m_words = new MetricRow(look, tr("Words"), {}, content);
    m_characters = new MetricRow(look, tr("Characters"), {}, content);
    m_readingTime = new MetricRow(look, tr("Reading time"), {}, content);
    for (MetricRow *row : {m_words, m_characters, m_readingTime})
        column->addWidget(row);
    column->addStretch(1);

    m_goalWatch = container.listen(authorDailyWordGoalProvider, [this](const auto *, const auto &) { showToday(); });
    // Listening would build a queue that does not exist yet and so start its replay; hence the
    // same check as in wordsWrittenInQueuedSaves. It is made once, when the panel is built.
    if (container.holds(writeQueueProvider))
        m_queueWatch = container.listen(writeQueueProvider, [this](const auto *, const auto &) { showToday(); });
    m_wordsWatch = container.listen(projectWordCountProvider, [this](const auto *, const auto &) { showManuscript(); });
    m_savesWatch = container.listen(sceneWordCountOverridesProvider, [this](const auto *, const auto &) { showChapter(); });
    showToday();
    showManuscript();
    showChapter();
}

// Only the chapter's figures depend on what is in view, so the other cards, and a running sprint,
// are left alone.
void GoalsPanel::setInputs(const ToolPanelInputs &inputs)
{
    m_chapter = inputs.chapter;
    showChapter();
}

// Shows the ring while the goal loads and the card once there is a value; a state with neither
// hides both. Without data it returns early, so m_goal keeps the last goal read. It runs again
// when the goal or the watched queue changes.
void GoalsPanel::showToday()
{
    const auto goal = m_container.read(authorDailyWordGoalProvider);
    m_todayLoading->setVisible(goal.isLoading());
    m_today->setVisible(goal.hasData());
    if (!goal.hasData())
        return;
    // The provider can have data and still hold no goal; count and target then read as 0. With 300
    // words cached and queued saves of 120 and -20, the card shows 400, and against a goal of 500
    // the bar stands at 0.8. With nothing cached and -50 queued it shows 0.
    const std::optional<protocol::AuthorWordGoal> &today = goal.value();
    // Offline the server's figure is the one cached before: the words queued since come on top.
    const qint64 written = std::max<qint64>(0, (today ? today->currentWordCount.value_or(0) : 0) + wordsWrittenInQueuedSaves(m_container));
    // Kept in a member because editDailyGoal hands it to the dialog. 0 stands for no goal, for
    // which progressOf gives an empty bar.
    m_goal = today ? today->targetWordCount.value_or(0) : 0;
    // "of 0 words" would read as a goal of nothing: without a goal the card says what it counts.
    m_today->setValues(QString::number(written),
                       m_goal > 0 ? tr("of %1 words written").arg(m_container.read(numberFormat).toString(m_goal)) : tr("words written today"),
                       progressOf(written, m_goal));
}

// Follows the same loading and data states as showToday. A target of 0 or less counts as none: the
// label then names what is counted and the bar stays empty, while 45,000 words of 90,000 fill half
// of it.
void GoalsPanel::showManuscript()
{
    const auto pair = m_container.read(projectWordCountProvider);
    m_manuscriptLoading->setVisible(pair.isLoading());
    m_manuscript->setVisible(pair.hasData());
    if (!pair.hasData())
        return;
    const WordCountPair &words = pair.value();
    const QLocale numbers = m_container.read(numberFormat);
    m_manuscript->setValues(numbers.toString(words.current),
                            words.target > 0 ? tr("of %1 words").arg(numbers.toString(words.target)) : tr("words in the manuscript"),
                            progressOf(words.current, words.target));
}

void GoalsPanel::showChapter()
{
    // The word count takes the saved overrides into account, and the reading time is worked out
    // from that same number, so the two rows agree. Without a chapter the counts are 0 and the
    // time reads "Less than 1 min".
    const qint64 words = m_chapter ? savedWords(*m_chapter, m_container.read(sceneWordCountOverridesProvider)) : 0;
    // The character count comes from the chapter passed in, so it changes with setInputs and not
    // with the overrides.
    const qint64 characters = m_chapter ? m_chapter->characterCount.value_or(0) : 0;
    const QLocale numbers = m_container.read(numberFormat);
    m_words->setValue(numbers.toString(words));
    m_characters->setValue(numbers.toString(characters));
    m_readingTime->setValue(readingTimeText(words));
}

QCoro::Task<> GoalsPanel::editDailyGoal()
{
    // The panel may be destroyed while the dialog is open; the pointer then turns null and the
    // code after the await does nothing. The container is bound to a local so that this code need
    // not go through a member.
    QPointer self(this);
    ProviderContainer &container = m_container;
    const BrevadineDialog::Result saved = co_await DailyGoalSettingsDialog::show(container, this, m_goal);
    // Only a result that holds true reloads the goal; a dialog closed without a result, or with
    // false, leaves the card as it is. Invalidating reaches the card through m_goalWatch, which
    // calls showToday.
    if (self && saved == std::optional(true))
        container.invalidate(authorDailyWordGoalProvider);
}

} // namespace brevadine::app
