// app/plot_grid/plot_grid_dialogs.cpp
#include "app/plot_grid/plot_grid_dialogs.h"

#include "app/dialogs/dialog_fields.h"
#include "common/icons/icon.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the plot grid's one-field dialogs and makes each an awaitable question. A static show()
// creates an empty answer slot, hands it to a new dialog and awaits run(); the accepting buttons
// fill the slot before they call closeWith(), and answerOf() makes the returned value from the
// result and the slot. The slot is shared, so show() can still read it whatever has become of the
// dialog. Cancel closes without a result and leaves the slot empty.
constexpr QRgb kDanger = 0xFF8A4A4A;

// The one field of a dialog, with its hint, as the only content of the form.
QWidget *fieldForm(QWidget *field)
{
    return dialogForm(QString(), {field}, true);
}

} // namespace

PlotCellDialog::PlotCellDialog(ProviderContainer &container, const QString &title, const QString &note, DialogAnswer<QString> answer,
                               QWidget *parent)
    : BrevadineDialog(container, title, kSmallWidth, parent), m_field(new QPlainTextEdit(note))
{
    m_field->setObjectName(QStringLiteral("cellNoteField"));
    m_field->setPlaceholderText(tr("What happens in this thread here? (leave empty to clear)"));
    m_field->setTabChangesFocus(true);   // Enter is a new line; Tab reaches the buttons
    // The field grows from three to six lines of text with 20 pixels to spare: at a line spacing
    // of 16 it is 68 to 116 pixels high.
    const int line = QFontMetrics(m_field->font()).lineSpacing();
    m_field->setMinimumHeight(line * 3 + 20);
    m_field->setMaximumHeight(line * 6 + 20);
    // Typing goes on after the existing note instead of in front of it.
    m_field->moveCursor(QTextCursor::End);
    setContent(fieldForm(m_field));
    setFirstFocus(m_field);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(tr("Save"), true);
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    // An empty text is stored as an answer too, which is how the caller tells a cleared note from
    // Cancel.
    connect(save, &QPushButton::clicked, this, [this, answer] {
        *answer = m_field->toPlainText();
        closeWith(true);
    });
}

// The strings are taken by value because they must live in the coroutine across the wait. The
// container is only a reference and has to outlast it.
QCoro::Task<std::optional<QString>> PlotCellDialog::show(ProviderContainer &container, QWidget *parent, QString threadName,
                                                         QString sceneTitle, QString note)
{
    auto answer = std::make_shared<std::optional<QString>>();
    auto *dialog = new PlotCellDialog(container, threadName + QStringLiteral(" · ") + sceneTitle, note, answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

PlotThreadDialog::PlotThreadDialog(ProviderContainer &container, const QString &name, DialogAnswer<PlotThreadEdit> answer,
                                   QWidget *parent)
    : BrevadineDialog(container, tr("Edit thread"), kSmallWidth, parent)
{
    auto *field = new DialogTextField(*this, FieldDecoration{{}, tr("Thread name"), std::nullopt});
    // The form gets the whole decorated field; m_field is the line edit inside it, which holds the
    // text and the focus.
    m_field = field->edit();
    m_field->setObjectName(QStringLiteral("threadNameField"));
    m_field->setText(name);
    setContent(fieldForm(field));
    setFirstFocus(m_field);
    auto *remove = new QPushButton(tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteThreadButton"));
    remove->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: #8A4A4A; font-weight: 600; padding: 10px; }"));
    remove->setIcon(common::Icon("delete", QColor::fromRgba(kDanger), 18, common::DisabledLook::Same));
    addLeadingAction(remove);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *save = addAction(tr("Save"), true);
    // Only the flag is set and the name stays empty, so a caller must look at remove before it
    // uses the name. Nothing is confirmed here; the grid asks that in a second dialog.
    connect(remove, &QPushButton::clicked, this, [this, answer] {
        *answer = PlotThreadEdit{.remove = true};
        closeWith(true);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(save, &QPushButton::clicked, this, [this, answer] {
        // " Romance " is answered as "Romance". Three spaces trim to nothing: the slot stays empty
        // and the dialog closes with false, so the thread keeps its name.
        const QString trimmed = m_field->text().trimmed();
        if (!trimmed.isEmpty())
            *answer = PlotThreadEdit{.name = trimmed};
        closeWith(!trimmed.isEmpty());
    });
}

QCoro::Task<std::optional<PlotThreadEdit>> PlotThreadDialog::show(ProviderContainer &container, QWidget *parent, QString name)
{
    auto answer = std::make_shared<std::optional<PlotThreadEdit>>();
    auto *dialog = new PlotThreadDialog(container, name, answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

NewThreadDialog::NewThreadDialog(ProviderContainer &container, DialogAnswer<QString> answer, QWidget *parent)
    : BrevadineDialog(container, tr("New plot thread"), kSmallWidth, parent)
{
    auto *field = new DialogTextField(*this, FieldDecoration{{}, tr("e.g. A-plot, Romance, Mystery"), std::nullopt});
    m_field = field->edit();
    m_field->setObjectName(QStringLiteral("newThreadField"));
    setContent(fieldForm(field));
    setFirstFocus(m_field);
    DialogButton *cancel = addAction(tr("Cancel"), false);
    DialogButton *create = addAction(tr("Create"), true);
    // Shared by the Create button and the Enter key. The text goes out as typed, even when blank;
    // the grid trims it and drops a blank name.
    const auto accept = [this, answer] {
        *answer = m_field->text();
        closeWith(true);
    };
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(create, &QPushButton::clicked, this, accept);
    connect(m_field, &QLineEdit::returnPressed, this, accept);
}

QCoro::Task<std::optional<QString>> NewThreadDialog::show(ProviderContainer &container, QWidget *parent)
{
    auto answer = std::make_shared<std::optional<QString>>();
    auto *dialog = new NewThreadDialog(container, answer, parent);
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

} // namespace brevadine::app
