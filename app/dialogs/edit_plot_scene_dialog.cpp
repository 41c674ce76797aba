// app/dialogs/edit_plot_scene_dialog.cpp
#include "app/dialogs/edit_plot_scene_dialog.h"

#include "app/components/modal_barrier.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/world_node_selector.h"
#include "common/icons/icon.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Edits a copy of one scene card and returns it to the caller without sending anything itself.
// show() creates a shared optional that save() fills once the title and target length pass their
// checks; it stays empty on every other way out. confirmDelete() asks first, then closes without a
// result and runs the caller's callback. The status is held in m_status beside its drop-down, so a
// value the list does not know survives an edit.
constexpr QRgb kDanger = 0xFF8A4A4A;

// The capitals are made here, so callers pass the text in normal case: "Scene Type" shows as
// "SCENE TYPE".
QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text.toUpper());
    label->setStyleSheet(QStringLiteral("color: #666B88; font-size: 11px; font-weight: 700;"));
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    return label;
}

// Both the caption and the field become children of the returned widget, which the form's layout
// then takes over.
QWidget *captioned(const QString &text, QWidget *field)
{
    auto *shown = new QWidget;
    auto *column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(text));
    column->addWidget(field);
    return shown;
}

// The count sets the visible height and does not limit the text, which scrolls beyond it. With a
// line spacing of 17 pixels, three lines give 17 * 3 + 20 = 71.
QPlainTextEdit *lines(const QString &text, const QString &hint, int count, const QString &name)
{
    auto *field = new QPlainTextEdit(text);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setTabChangesFocus(true);
    field->setFixedHeight(QFontMetrics(field->font()).lineSpacing() * count + 20);
    return field;
}

QIcon dot(const QColor &color)
{
    QPixmap picture(12, 12);
    // A new pixmap has undefined contents, so it must be cleared before the circle is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // An 8 pixel circle starting at 2 leaves a margin of 2 pixels on each side of the 12 pixel
    // picture.
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return QIcon(picture);
}

// Turns a cleared field into an absent value instead of an empty text: "  storm " gives "storm",
// and three spaces give none.
std::optional<QString> unlessBlank(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
}

// A string_view need not end in a null character, so its length is passed along.
QString latin1Text(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Several spellings share one color, and case does not matter: "Draft" and "drafted" both give the
// info color. Any other text, the empty one included, falls through to the last color. Two of the
// colors come from the theme passed in; the others are fixed.
QColor plotSceneStatusColor(const QString &status, const BrevadineColors &colors)
{
    const QString key = status.toLower();
    if (key == u"outline" || key == u"outlined" || key == u"planned")
        return QColor::fromRgba(colors.mist);
    if (key == u"drafted" || key == u"draft")
        return QColor::fromRgba(colors.info);
    if (key == u"revised" || key == u"revising")
        return QColor(0xB8, 0x8A, 0x3B);
    if (key == u"final" || key == u"complete" || key == u"completed")
        return QColor(0x5C, 0x8A, 0x64);
    return QColor(0x96, 0x98, 0xB4);
}

// The window title reads the scene number from the parameter while the base class is built, before
// the scene is moved into m_scene. From then on the members read m_scene, so it has to stay
// declared ahead of m_status and the widgets.
EditSceneDialog::EditSceneDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::PlotScene scene,
                                 std::function<void()> onDelete, std::shared_ptr<std::optional<protocol::PlotScene>> result, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Scene ") + QString::number(scene.sceneNumber), 560, parent), m_projectId(projectId),
      m_scene(std::move(scene)), m_onDelete(std::move(onDelete)), m_result(std::move(result)), m_status(m_scene.status),
      m_title(new DialogTextField(*this, FieldDecoration{{}, tr("Scene title"), "edit_note"})),
      m_summary(lines(m_scene.summary.value_or(QString()), tr("Scene summary (optional)"), 3, QStringLiteral("summaryField"))),
      m_pov(new WorldNodeSelector(container, projectId, protocol::WorldNodeType::character, tr("POV Character"), m_scene.povCharacter)),
      m_location(new WorldNodeSelector(container, projectId, protocol::WorldNodeType::location, tr("Location"), m_scene.location)),
      m_statusBox(new QComboBox),
      m_sceneType(new DialogTextField(*this, FieldDecoration{{}, tr("e.g., Action, Dialog, Flashback"), "category"})),
      m_goal(lines(m_scene.goal.value_or(QString()), tr("What does the character want?"), 2, QStringLiteral("goalField"))),
      m_conflict(lines(m_scene.conflict.value_or(QString()), tr("What opposes them?"), 2, QStringLiteral("conflictField"))),
      m_outcome(lines(m_scene.outcome.value_or(QString()), tr("What is the result?"), 2, QStringLiteral("outcomeField"))),
      m_target(new DialogTextField(*this, FieldDecoration{{}, tr("e.g., 2500"), "text_fields"})),
      m_notes(lines(m_scene.notes.value_or(QString()), tr("Additional notes (optional)"), 3, QStringLiteral("notesField")))
{
    // A card is edited with care: a click beside the dialog does not throw the edits away.
    if (parent)
        for (ModalBarrier *barrier : parent->window()->findChildren<ModalBarrier *>())
            disconnect(barrier, &ModalBarrier::pressed, this, nullptr);

    m_title->edit()->setObjectName(QStringLiteral("titleField"));
    m_title->edit()->setText(m_scene.title);
    m_pov->setObjectName(QStringLiteral("povSelector"));
    m_location->setObjectName(QStringLiteral("locationSelector"));
    m_statusBox->setObjectName(QStringLiteral("statusField"));
    // The capitalized text is only for display. The raw value is stored as item data, which is
    // what findData() searches and what m_status receives.
    for (const std::string_view status : kStatuses)
        m_statusBox->addItem(dot(plotSceneStatusColor(latin1Text(status), colors())), capitalize(latin1Text(status)), latin1Text(status));
    // An unknown status shows as "Outlined" and is kept unless another is chosen.
    m_statusBox->setCurrentIndex(std::max(0, m_statusBox->findData(m_status)));
    // activated fires for a choice by the user and not for setCurrentIndex(). For a stored
    // "paused", findData() gives -1 and the box shows index 0, yet m_status remains "paused" until
    // an item is picked.
    connect(m_statusBox, &QComboBox::activated, this, [this](int index) { m_status = m_statusBox->itemData(index).toString(); });
    m_sceneType->edit()->setObjectName(QStringLiteral("sceneTypeField"));
    m_sceneType->edit()->setText(m_scene.sceneType.value_or(QString()));
    m_target->edit()->setObjectName(QStringLiteral("targetField"));
    m_target->edit()->setText(m_scene.targetWordCount ? QString::number(*m_scene.targetWordCount) : QString());
    // A hint for on-screen keyboards only; it does not stop other characters from being typed, so
    // save() still parses the text.
    m_target->edit()->setInputMethodHints(Qt::ImhDigitsOnly);

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(14);
    column->addWidget(captioned(tr("Title"), m_title));
    column->addWidget(captioned(tr("Summary"), m_summary));
    column->addWidget(captioned(tr("POV Character"), m_pov));
    column->addWidget(captioned(tr("Location"), m_location));
    column->addWidget(captioned(tr("Status"), m_statusBox));
    column->addWidget(captioned(tr("Scene Type"), m_sceneType));
    // A heading of its own for the three fields that follow, each of which also has its caption.
    column->addWidget(caption(tr("Goal, Motivation & Conflict")));
    column->addWidget(captioned(tr("Goal"), m_goal));
    column->addWidget(captioned(tr("Conflict"), m_conflict));
    column->addWidget(captioned(tr("Outcome"), m_outcome));
    column->addWidget(captioned(tr("Target Word Count"), m_target));
    column->addWidget(captioned(tr("Notes"), m_notes));
    setContent(form);
    setFirstFocus(m_title->edit());

    auto *remove = new QPushButton(common::Icon("delete", QColor::fromRgba(kDanger), 18, common::DisabledLook::Same), tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteButton"));
    // The color repeats kDanger as text; change the two together.
    remove->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #8A4A4A; font-weight: 600; padding: 10px; }"));
    addLeadingAction(remove);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(tr("Save"), true);
    connect(remove, &QPushButton::clicked, this, [this] { confirmDelete(); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // The local button named save hides the method inside this lambda, so the call needs the
    // explicit this.
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
}

QCoro::Task<std::optional<protocol::PlotScene>> EditSceneDialog::show(ProviderContainer &container, QWidget *parent, protocol::Uuid projectId,
                                                                      protocol::PlotScene scene, std::function<void()> onDelete)
{
    // save() writes into this from the dialog; the coroutine keeps its own share and can read it
    // after the dialog has closed.
    auto result = std::make_shared<std::optional<protocol::PlotScene>>();
    auto *dialog = new EditSceneDialog(container, projectId, std::move(scene), std::move(onDelete), result, parent);
    co_await dialog->run();
    co_return *result;
}

QWidget *EditSceneDialog::noticeHost()
{
    return parentWidget() ? parentWidget() : this;   // the window beneath, as the frame's own notices
}

// The checks stop at the first failure with a notice and leave the dialog open, so nothing typed
// is lost and the result stays empty.
void EditSceneDialog::save()
{
    const QString title = m_title->trimmed();
    if (title.isEmpty()) {
        SnackBar::show(noticeHost(), tr("Scene title is required"), kDanger);
        return;
    }
    std::optional<qint64> target;
    // An empty field is valid and clears an earlier target, since the value then stays none. Text
    // that does not parse is refused rather than dropped.
    if (!m_target->text().isEmpty()) {
        target = parseWholeNumber(m_target->text());
        if (!target) {
            SnackBar::show(noticeHost(), tr("Target word count must be a valid number"), kDanger);
            return;
        }
    }
    // Starting from the whole scene carries over what the form has no input for, such as the scene
    // number.
    protocol::PlotScene edited = m_scene;
    edited.title = title;
    edited.summary = unlessBlank(m_summary->toPlainText());
    edited.sceneType = unlessBlank(m_sceneType->text());
    edited.goal = unlessBlank(m_goal->toPlainText());
    edited.conflict = unlessBlank(m_conflict->toPlainText());
    edited.outcome = unlessBlank(m_outcome->toPlainText());
    edited.notes = unlessBlank(m_notes->toPlainText());
    edited.povCharacter = m_pov->chosen();
    edited.location = m_location->chosen();
    // Taken from m_status and not from the box, which may be showing the first item in place of an
    // unknown status.
    edited.status = m_status;
    edited.targetWordCount = target;
    *m_result = std::move(edited);
    // Must come after the result is filled, because show() reads it when run() ends.
    closeWith(true);
}

QCoro::Task<> EditSceneDialog::confirmDelete()
{
    // Deleting a card cannot be undone, and the plot editor deletes it without asking: ask here.
    QPointer self(this);
    const bool confirmed = co_await ConfirmDeleteDialog::show(container(), parentWidget(), tr("Delete Scene"),
                                                              tr("Are you sure you want to delete \"%1\"? This cannot be undone.").arg(m_scene.title));
    // The dialog may have been closed or destroyed while the question was open. The pointer is
    // tested before isShown() is called on it.
    if (!confirmed || !self || !self->isShown())
        co_return;
    // Copied to a local because the dialog, and m_onDelete with it, need not outlive the close.
    const std::function<void()> onDelete = m_onDelete;
    // Closing without a result makes show() answer none, so the caller gets no edited scene for a
    // card that is being deleted.
    closeWith(std::nullopt);
    // Calling an empty std::function throws, so a caller that passed no callback just gets the
    // closed dialog.
    if (onDelete)
        onDelete();
}

} // namespace brevadine::app
