// app/writing_panels/creative_progress_card.cpp
#include "app/writing_panels/creative_progress_card.h"

#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/writing_panels/goal_figures.h"
#include "app/writing_panels/goal_widgets.h"
#include "app/writing_panels/panel_cards.h"
#include "app/writing_panels/toolbar_look.h"
#include "app/writing_panels/writing_tool.h"
#include "common/icons/icon.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace brevadine::app {

using protocol::CreativeProgressSnapshot;
using protocol::CreativeUnitKind;

namespace {

// Puts a document's units and words into text, shows them in a one-line card and runs the dialog
// that asks for new targets. The card's button starts editTargets(), which waits for
// askCreativeTargets() and, if it brings targets, for the owner's save. That path leaves the
// labels alone: they are filled in setSnapshot(), which the constructor also calls for the first
// figures. In the dialog the chosen unit lives in a shared value, because the lambda that relabels
// the unit field and the one that saves both work on it.
constexpr double kDialogWidth = 420;

// The dialog uses this text twice, as the label and as the key by which it finds that label again,
// so both must be built here.
QString unitFieldLabel(CreativeUnitKind kind) { return creativeUnitWord(kind) + QObject::tr(" target"); }

// No target gives an empty field rather than a 0. The digits carry no group separators, so 5000
// appears as "5000" and suits a digits-only field.
QString targetText(const std::optional<qint64> &target) { return target ? QString::number(*target) : QString(); }

// The insights glyph, outlined: a rising line through three points.
class InsightsGlyph : public QWidget
{
public:
    explicit InsightsGlyph(QWidget *parent) : QWidget(parent) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        common::Icon(writingToolIconName(WritingTool::goals), ToolbarLook::color(kToolbarMutedText)).paint(painter, QRectF(rect()));
    }
};

} // namespace

// Only a count of exactly 1 gives the singular; 0 is plural, as in "0 pages", and the default of 0
// lets callers ask for the plural word alone.
QString creativeUnitWord(CreativeUnitKind kind, qint64 count)
{
    if (count == 1)
        return kind == CreativeUnitKind::panels ? QObject::tr("panel") : QObject::tr("page");
    return kind == CreativeUnitKind::panels ? QObject::tr("panels") : QObject::tr("pages");
}

QString creativeUnitsText(const CreativeProgressSnapshot &snapshot)
{
    // The word does not follow the count here: one page of ten reads "1 / 10 pages".
    if (snapshot.unitTarget)
        return QStringLiteral("%1 / %2 %3").arg(snapshot.unitCount).arg(*snapshot.unitTarget).arg(creativeUnitWord(snapshot.unitKind));
    return QStringLiteral("%1 %2").arg(snapshot.unitCount).arg(creativeUnitWord(snapshot.unitKind, snapshot.unitCount));
}

QString creativeWordsText(const CreativeProgressSnapshot &snapshot)
{
    if (snapshot.wordTarget)
        return QObject::tr("%1 / %2 words").arg(snapshot.wordCount).arg(*snapshot.wordTarget);
    return QObject::tr("%1 words").arg(snapshot.wordCount);
}

QCoro::Task<std::optional<CreativeTargets>> askCreativeTargets(ProviderContainer &container, QWidget *over,
                                                               CreativeProgressSnapshot snapshot)
{
    auto *dialog = new BrevadineDialog(container, QObject::tr("Progress targets"), kDialogWidth, over);
    auto *words = new DialogTextField(*dialog, FieldDecoration{.label = QObject::tr("Word target")});
    words->edit()->setObjectName(QStringLiteral("creative-progress-word-target"));
    words->edit()->setText(targetText(snapshot.wordTarget));
    auto *units = new DialogTextField(*dialog, FieldDecoration{.label = unitFieldLabel(snapshot.unitKind)});
    units->edit()->setObjectName(QStringLiteral("creative-progress-unit-target"));
    units->edit()->setText(targetText(snapshot.unitTarget));
    for (DialogTextField *field : {words, units}) {
        field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
        // The 0 is the lowest number accepted, so a target of 0 passes here, whereas the deadline
        // dialog asks for at least 1. The same minimum is used again when the fields are read on
        // saving.
        field->setCheck([](const QString &text) { return readTarget(text, 0).error; });
    }
    // The unit kind chosen so far; only a comic book offers the choice.
    auto unitKind = std::make_shared<CreativeUnitKind>(snapshot.unitKind);
    QList<QWidget *> fields{words, units};
    if (snapshot.documentType == protocol::CreativeDocumentType::comicBook) {
        auto *unit = new DialogChoiceField(*dialog, FieldDecoration{.label = QObject::tr("Unit")});
        unit->box()->setObjectName(QStringLiteral("creative-progress-unit-kind"));
        unit->addChoice(QObject::tr("Pages"), int(CreativeUnitKind::pages));
        unit->addChoice(QObject::tr("Panels"), int(CreativeUnitKind::panels));
        // The index relies on the order of the two calls above: pages were added first and have
        // index 0, panels have 1.
        unit->box()->setCurrentIndex(snapshot.unitKind == CreativeUnitKind::panels ? 1 : 0);
        // The label belongs to the field's own row: find it by the old text it carries.
        const auto relabel = [units, unitKind, unit] {
            // The loop finds the label by the text of the kind stored so far, so `*unitKind` may
            // be overwritten only after it. Going from pages to panels, it looks for "pages
            // target" and writes "panels target"; with the new kind stored first, nothing would
            // match.
            const auto chosen = CreativeUnitKind(unit->box()->currentData().toInt());
            for (QLabel *label : units->findChildren<QLabel *>())
                if (label->text() == unitFieldLabel(*unitKind))
                    label->setText(unitFieldLabel(chosen));
            *unitKind = chosen;
        };
        // Connected after the starting index is set, so relabelling begins with the first change
        // from then on. Until then the label already fits the snapshot's kind.
        QObject::connect(unit->box(), &QComboBox::currentIndexChanged, dialog, relabel);
        fields << unit;
    }
    dialog->setContent(dialogForm({}, fields, true));
    dialog->setFirstFocus(words->edit());
    // The dialog's result says only whether it was saved; the targets themselves travel through
    // this shared value, which the save lambda fills and the coroutine reads after the wait.
    auto answer = std::make_shared<std::optional<CreativeTargets>>();
    const auto save = [dialog, words, units, unitKind, answer] {
        // Each field is validated in every attempt, so two wrong entries show both messages at
        // once. Joining the calls as `words->validate() && units->validate()` would stop at the
        // first failure and leave the second field unmarked.
        const bool wordsRead = words->validate();
        if (!units->validate() || !wordsRead)
            return;
        *answer = CreativeTargets{.wordTarget = readTarget(words->text(), 0).value, .unitTarget = readTarget(units->text(), 0).value,
                                  .unitKind = *unitKind};
        // Closing comes last because it ends the wait below, and by then the answer has to be
        // stored.
        dialog->closeWith(true);
    };
    QObject::connect(dialog->addAction(QObject::tr("Cancel"), false), &QPushButton::clicked, dialog,
                     [dialog] { dialog->closeWith(std::nullopt); });
    QObject::connect(dialog->addAction(QObject::tr("Save"), true), &QPushButton::clicked, dialog, save);
    for (DialogTextField *field : {words, units})
        QObject::connect(field->edit(), &QLineEdit::returnPressed, dialog, save);
    // After the wait only `result` and `answer` are used, not the dialog or its fields, so nothing
    // here depends on how long those widgets live.
    const BrevadineDialog::Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

CreativeProgressCard::CreativeProgressCard(ProviderContainer &container, CreativeProgressSnapshot snapshot,
                                           SaveCreativeTargets onSaveTargets, QWidget *parent)
    : QFrame(parent), m_container(container), m_snapshot(std::move(snapshot)), m_save(std::move(onSaveTargets)),
      m_units(new QLabel(this)), m_words(new QLabel(this)),
      m_edit(new ActionButton(ToolbarLook::read(container), QStringLiteral("edit"), tr("Edit progress targets"), std::nullopt, this))
{
    setObjectName(QStringLiteral("creative-progress-card"));
    // The frame rule is tied to the object name set just above, and the two must match. QLabel
    // derives from QFrame, so a plain `QFrame` selector would draw the border and background
    // around both texts too.
    setStyleSheet(QStringLiteral("QFrame#creative-progress-card { background: rgba(255,255,255,0.04); border: 1px solid rgba(255,255,255,0.08);"
                                 " border-radius: 12px; } QLabel { color: #F2EBDD; }"));
    m_edit->setObjectName(QStringLiteral("creative-progress-edit-targets"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(10);
    row->addWidget(new InsightsGlyph(this));
    // Two texts that wrap onto a second line when the card is narrow.
    auto *texts = new QWidget(this);
    auto *flow = new QHBoxLayout(texts);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(18);
    m_units->setObjectName(QStringLiteral("creativeUnits"));
    m_words->setObjectName(QStringLiteral("creativeWords"));
    for (QLabel *label : {m_units, m_words}) {
        label->setWordWrap(true);
        flow->addWidget(label);
    }
    flow->addStretch(1);
    row->addWidget(texts, 1);
    row->addWidget(m_edit);
    // The inner lambda takes the card as a parameter instead of capturing it. A coroutine keeps
    // its parameters in its own frame, while captures belong to the lambda object, a temporary
    // that is gone once the coroutine first suspends and returns.
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // Nobody awaits the click: a failed save ends here as a notice.
        [](QPointer<CreativeProgressCard> self) -> QCoro::Task<> {
            try {
                co_await self->editTargets();
            } catch (const std::exception &) {
                // The save can fail after the card was deleted; the guarded pointer is then null
                // and the notice is dropped.
                if (self)
                    SnackBar::show(self, tr("Error: ") + protocol::noticeText(std::current_exception()));
            }
        }(this);
    });
    // Assigning the member to itself changes nothing; the call is made to fill the two labels.
    setSnapshot(m_snapshot);
}

void CreativeProgressCard::setSnapshot(const CreativeProgressSnapshot &snapshot)
{
    m_snapshot = snapshot;
    m_units->setText(creativeUnitsText(snapshot));
    m_words->setText(creativeWordsText(snapshot));
}

QAbstractButton *CreativeProgressCard::editButton() const { return m_edit; }

QCoro::Task<> CreativeProgressCard::editTargets()
{
    const SaveCreativeTargets save = m_save;   // the card may go while the dialog is open
    const std::optional<CreativeTargets> targets = co_await askCreativeTargets(m_container, this, m_snapshot);
    // Ends here on cancel, and also when the owner gave no save, since calling an empty
    // std::function throws.
    if (!targets || !save)
        co_return;
    // From the first wait on, only locals are used, so the save still runs if the card was deleted
    // while the dialog was open.
    co_await save(targets->wordTarget, targets->unitTarget, targets->unitKind);
}

} // namespace brevadine::app
