// app/writing_panels/deadline_card.cpp
#include "app/writing_panels/deadline_card.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/timeline_fields.h"
#include "app/local/clock_provider.h"
#include "app/platform/app_config.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "app/writing_panels/panel_cards.h"
#include "common/icons/icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Keeps a deadline and a target word count in the preference store and works out from them how
// many words a day remain. load() reads the two values at the start, edit() asks for them in two
// dialogs and writes them, and clear() removes them; each then updates the members and calls
// refresh(). refresh() chooses between the "Set a deadline" button and the box, and also runs when
// the project's word count changes. The three coroutines can outlive the card, so they fetch store
// and keys before using the store and check that the card exists before they touch members again.
constexpr qint64 kFallbackTarget = 50000;
constexpr qint64 kLatestDays = 1825;
constexpr qint64 kSuggestedDays = 30;
constexpr Argb kReached = 0xFF5C8A64;
constexpr Argb kPassed = 0xFFB88A3B;

} // namespace

QCoro::Task<std::optional<qint64>> askDeadlineTarget(ProviderContainer &container, QWidget *over, qint64 initial)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Target word count"), BrevadineDialog::kSmallWidth, over);
    auto *field = new DialogTextField(*dialog, FieldDecoration{.label = {}, .hint = QObject::tr("e.g. 80000")});
    field->edit()->setObjectName(QStringLiteral("deadlineTarget"));
    field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    field->edit()->setText(QString::number(initial));
    field->setCheck([](const QString &text) {
        // A reading can have neither a value nor an error. The progress targets let that pass as
        // "no target", but a deadline needs a number, so the case gets its own message here;
        // otherwise the reading's own error text is passed on.
        const TargetReading read = readTarget(text, 1);
        return read.value || !read.error.isEmpty() ? read.error : QObject::tr("Enter a number greater than 0");
    });
    dialog->setContent(dialogForm({}, {field}, true));
    dialog->setFirstFocus(field->edit());
    auto answer = std::make_shared<std::optional<qint64>>();
    const auto save = [dialog, field, answer] {
        if (!field->validate())
            return;   // refused with its message; the dialog stays open
        *answer = readTarget(field->text(), 1).value;
        // The answer must be stored before this call, because closing ends the wait in run() and
        // the coroutine then reads it.
        dialog->closeWith(true);
    };
    QObject::connect(dialog->addAction(QObject::tr("Cancel"), false), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(dialog->addAction(QObject::tr("Save"), true), &QPushButton::clicked, dialog, save);
    QObject::connect(field->edit(), &QLineEdit::returnPressed, dialog, save);
    const BrevadineDialog::Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

DeadlineCard::DeadlineCard(ProviderContainer &container, const ToolbarLook &look, QWidget *parent)
    : QWidget(parent), m_container(container), m_look(look),
      m_set(new GlyphLabelButton(QStringLiteral("calendar_today"), tr("Set a deadline"), this)), m_box(new PanelCard(look, 14, this)),
      m_headline(new QLabel(m_box)), m_summary(new QLabel(m_box)),
      m_edit(new ActionButton(look, QStringLiteral("edit"), tr("Edit deadline"), std::nullopt, m_box)),
      m_clear(new ActionButton(look, QStringLiteral("close"), tr("Clear deadline"), std::nullopt, m_box))
{
    setObjectName(QStringLiteral("deadlineCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_set->setObjectName(QStringLiteral("setDeadline"));
    m_set->setLook(ToolbarLook::color(kToolbarInk, 0.8), false, look.px(44));
    column->addWidget(m_set);
    column->addWidget(m_box);

    QVBoxLayout *inside = m_box->content();
    inside->setSpacing(look.px(6));
    auto *top = new QHBoxLayout;
    m_headline->setObjectName(QStringLiteral("deadlineHeadline"));
    QFont heading = m_headline->font();
    heading.setPointSizeF(16);
    heading.setBold(true);
    m_headline->setFont(heading);
    m_headline->setWordWrap(true);
    top->addWidget(m_headline, 1);
    m_edit->setObjectName(QStringLiteral("editDeadline"));
    m_clear->setObjectName(QStringLiteral("clearDeadline"));
    top->addWidget(m_edit);
    top->addWidget(m_clear);
    inside->addLayout(top);
    m_summary->setObjectName(QStringLiteral("deadlineSummary"));
    QFont small = m_summary->font();
    small.setPointSizeF(12);
    m_summary->setFont(small);
    m_summary->setWordWrap(true);
    m_summary->setStyleSheet(QStringLiteral("color: %1;").arg(ToolbarLook::color(look.colors.mist).name()));
    inside->addWidget(m_summary);

    connect(m_set, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { edit(); });
    connect(m_clear, &QAbstractButton::clicked, this, [this] { clear(); });
    // A new word count changes the words left and the daily pace, so the box is worked out again
    // without reading the store.
    m_words = container.listen(projectWordCountProvider, [this](const auto *, const auto &) { refresh(); });
    refresh();
    // Not awaited: the constructor returns while the store is being read, and load() calls
    // refresh() itself when it has both values.
    load();
}

// Names the project by its id. A provider without a value, and a value that holds no project, both
// give "global".
QString DeadlineCard::scope() const
{
    const auto project = m_container.read(initialLoadProvider);
    if (project.hasValue() && project.value())
        return project.value()->id.toString();
    return QStringLiteral("global");
}

// The day is counted in the system's time zone, so it changes at local midnight. The time comes
// from the clock provider rather than straight from the system.
QDate DeadlineCard::today() const
{
    return localDay(m_container.read(clockProvider)->currentTime(), QTimeZone::systemTimeZone());
}

// A count that is not at hand is taken as 0, so the whole target then shows as still to be
// written.
qint64 DeadlineCard::written() const
{
    const auto pair = m_container.read(projectWordCountProvider);
    return pair.hasValue() ? pair.valueOrNull()->current : 0;
}

QCoro::Task<> DeadlineCard::load()
{
    QPointer self(this);
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    // Store and keys are held in locals because `this` may be gone after the first wait; the
    // shared pointer also keeps the store alive until both reads are done.
    const QString dateKey = this->dateKey();
    const QString targetKey = this->targetKey();
    const std::optional<QString> date = co_await store->readText(dateKey);
    const std::optional<qint64> target = co_await store->readInt(targetKey);
    if (!self)
        co_return;
    // A stored text that does not parse as a day counts as no deadline, and refresh() then offers
    // the button to set one.
    m_deadline = date ? parseDeadlineDay(*date) : std::nullopt;
    m_target = target;
    m_loaded = true;
    refresh();
}

QString DeadlineCard::headline() const { return m_headline->text(); }
QString DeadlineCard::summary() const { return m_summary->text(); }

void DeadlineCard::refresh()
{
    // Both values are needed: a day without a target, or the reverse, is treated as no deadline.
    // Until the store was read neither the button nor the box is visible, so a saved deadline is
    // not preceded by a brief "Set a deadline".
    const bool both = m_loaded && m_deadline && m_target;
    m_set->setVisible(m_loaded && !both);
    m_box->setVisible(both);
    if (!both)
        return;
    // Never below zero: a target of 50000 with 42000 written leaves 8000, and with 52000 written
    // it leaves 0 rather than -2000.
    const qint64 left = std::max<qint64>(*m_target - written(), 0);
    const qint64 days = daysUntil(today(), *m_deadline);
    QColor colour;
    // Tested before the date, so a target that was met still reads as reached after the deadline
    // has gone by.
    if (left == 0) {
        m_headline->setText(tr("Target reached! 🎉"));
        colour = ToolbarLook::color(kReached);
    } else if (days >= 0) {
        // The deadline day itself has 0 days left and still comes here, so wordsPerDay() is called
        // with 0 as well as with larger numbers.
        m_headline->setText(tr("%1 words/day to finish").arg(wordsPerDay(left, days)));
        colour = m_look.accent;
    } else {
        m_headline->setText(tr("Deadline passed"));
        colour = ToolbarLook::color(kPassed);
    }
    m_headline->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    const QLocale numbers = m_container.read(numberFormat);
    // A passed deadline is shown as "0 days left": three days late gives -3, which is raised to 0
    // here, while the headline tells that it has passed or that the target was reached.
    m_summary->setText(tr("%1 · %2 days left · %3 words to go")
                           .arg(m_deadline->toString(QStringLiteral("yyyy-MM-dd")))
                           .arg(std::max<qint64>(days, 0))
                           .arg(numbers.toString(left)));
}

QCoro::Task<> DeadlineCard::edit()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    // One reading of the day serves the suggested date and both ends of the range, so the three
    // agree.
    const QDate now = today();
    const QDate initial = m_deadline.value_or(now.addDays(kSuggestedDays));
    const std::optional<QDate> picked =
        co_await pickTimelineDate(this, initial, now, now.addDays(kLatestDays), tr("Target completion date"));
    // The next dialog needs the card as its parent and the target from its members, so a card that
    // went away ends the flow just as a cancelled picker does.
    if (!picked || !self)
        co_return;
    // The suggestion is the stored target, else the project's own if it is above 0, else the
    // fallback. With nothing stored and a project target of 0, the field opens with 50000.
    qint64 suggested = kFallbackTarget;
    if (m_target)
        suggested = *m_target;
    else if (const auto pair = container.read(projectWordCountProvider); pair.hasValue() && pair.valueOrNull()->target > 0)
        suggested = pair.valueOrNull()->target;
    const std::optional<qint64> target = co_await askDeadlineTarget(container, this, suggested);
    if (!target || !self)
        co_return;   // nothing stored, the picked day dropped too
    const std::shared_ptr<PreferenceStore> store = container.read(preferenceStoreProvider);
    const QString dateKey = this->dateKey();
    const QString targetKey = this->targetKey();
    // The members change only after both writes. If one throws, the coroutine ends there and the
    // card goes on showing the values it had.
    co_await store->writeText(dateKey, deadlineDayText(*picked));
    co_await store->writeInt(targetKey, *target);
    // A card deleted during the writes loses nothing: the values are in the store, and load() of a
    // later card with the same keys finds them.
    if (!self)
        co_return;
    m_deadline = *picked;
    m_target = *target;
    refresh();
}

QCoro::Task<> DeadlineCard::clear()
{
    QPointer self(this);
    const std::shared_ptr<PreferenceStore> store = m_container.read(preferenceStoreProvider);
    const QString dateKey = this->dateKey();
    const QString targetKey = this->targetKey();
    // Both keys go, and the members are reset only after that, so a failing removal leaves the
    // displayed deadline in place.
    co_await store->remove(dateKey);
    co_await store->remove(targetKey);
    if (!self)
        co_return;
    m_deadline.reset();
    m_target.reset();
    refresh();
}

} // namespace brevadine::app
