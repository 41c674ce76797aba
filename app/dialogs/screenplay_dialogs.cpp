// app/dialogs/screenplay_dialogs.cpp
#include "app/dialogs/screenplay_dialogs.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/screenplay_actions.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brevadine::app {

using protocol::ScreenplayDocument;
using protocol::ScreenplaySeason;
using protocol::Uuid;

namespace {

// Puts up three small forms that each create one record on the server. A form's show() opens the
// dialog, waits in run() and turns the outcome into the record or nothing. Meanwhile the button or
// Enter reaches the form's create(), which checks the trimmed texts and starts the request through
// performTelling(). The two sides meet in the shared m_answer: create() passes it along with the
// request, and show() reads it once the dialog has ended.
constexpr double kScreenplayDialogsWidth = 420;

// Used in the forms' member initialisers, where the base part of the dialog is already complete.
// The name is read byte by byte as Latin-1.
DialogTextField *plainField(const BrevadineDialog &dialog, const QString &label, const char *name)
{
    auto *field = new DialogTextField(dialog, FieldDecoration{label, {}, std::nullopt});
    field->edit()->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

// ---- what the three share

ScreenplayItemDialog::ScreenplayItemDialog(ProviderContainer &container, const QString &title, QWidget *parent)
    : BrevadineDialog(container, title, kScreenplayDialogsWidth, parent), m_error(new QLabel)
{
}

// Called from each form's constructor, once its fields exist. The list must not be empty, as
// front() and back() are used unchecked. create() is reached only from the connected signals,
// after construction, so the form's own version runs.
void ScreenplayItemDialog::build(const QList<DialogTextField *> &fields, const QString &createName)
{
    m_fields = fields;
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (DialogTextField *field : fields) {
        if (field != fields.front())
            column->addSpacing(12);
        column->addWidget(field);
    }
    m_error->setObjectName(QStringLiteral("errorLine"));
    m_error->setContentsMargins(0, 10, 0, 0);   // 10 px under the fields, gone with the line
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    column->addStretch();
    setContent(form);
    setFirstFocus(fields.front()->edit());

    m_cancel = addAction(tr("Cancel"), false);
    m_create = addAction(tr("Create"), true);
    m_create->setObjectName(createName);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_create, &QPushButton::clicked, this, [this] { create(); });
    connect(fields.back()->edit(), &QLineEdit::returnPressed, this, [this] { create(); });
}

QString ScreenplayItemDialog::errorText() const
{
    // isHidden() and not isVisible(): in a dialog that is not on screen yet, a line already shown
    // by tell() counts as not visible, and its text would be missed here.
    return m_error->isHidden() ? QString() : m_error->text();
}

void ScreenplayItemDialog::tell(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    // The line may have appeared, gone or wrapped onto more lines, so the dialog's size is fitted
    // again.
    refit();
}

// Locks the fields as well as the buttons, so the texts on screen stay those the request was made
// with until it ends.
void ScreenplayItemDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    for (DialogTextField *field : m_fields)
        field->edit()->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_create->setEnabled(!busy);
    m_create->setText(busy ? tr("Creating…") : tr("Create"));
}

// ---- a stand-alone screenplay

NewScreenplayDialog::NewScreenplayDialog(ProviderContainer &container, Uuid projectId, QWidget *parent)
    : ScreenplayItemDialog(container, tr("New Screenplay"), parent), m_projectId(projectId),
      m_title(plainField(*this, tr("Title"), "screenplay-title"))
{
    build({m_title}, QStringLiteral("create-screenplay"));
}

QCoro::Task<std::optional<ScreenplayDocument>> NewScreenplayDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId)
{
    auto *dialog = new NewScreenplayDialog(container, projectId, parent);
    // Copies the shared pointer, not the record. It is taken before the wait so that nothing after
    // co_await has to touch the dialog, which may be gone by then.
    const DialogAnswer<ScreenplayDocument> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

void NewScreenplayDialog::create()
{
    // Keeps a second call during a running request from creating a second record.
    if (isBusy())
        return;
    // A title of spaces only trims to nothing and is refused below; "  Pilot " is sent as "Pilot".
    const QString title = m_title->trimmed();
    if (title.isEmpty()) {
        tell(tr("Enter a screenplay title."));
        return;
    }
    tell({});
    // The request gets copies of the answer pointer, the id and the title, and the container by
    // reference; only the message callback uses the dialog itself.
    performTelling([&container = container(), answer = m_answer, projectId = m_projectId, title] {
        return keepingResult(answer, ScreenplayActions::createDocument(container, projectId, title));
    }, tr("Could not create screenplay: "), [this](const QString &text) { tell(text); });
}

// ---- a season

NewSeasonDialog::NewSeasonDialog(ProviderContainer &container, Uuid projectId, qint64 sortOrder, QWidget *parent)
    : ScreenplayItemDialog(container, tr("New Season"), parent), m_projectId(projectId), m_sortOrder(sortOrder),
      m_name(plainField(*this, tr("Name"), "season-name"))
{
    build({m_name}, QStringLiteral("create-season"));
}

QCoro::Task<std::optional<ScreenplaySeason>> NewSeasonDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId,
                                                                   qint64 sortOrder)
{
    auto *dialog = new NewSeasonDialog(container, projectId, sortOrder, parent);
    const DialogAnswer<ScreenplaySeason> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

// Replaces the base version, so the line build() puts under the fields is not used here. The
// failure callback in create() comes through this one too.
void NewSeasonDialog::tell(const QString &text)
{
    m_name->showMessage(text);
    refit();
}

void NewSeasonDialog::create()
{
    if (isBusy())
        return;
    const QString name = m_name->trimmed();
    if (name.isEmpty()) {
        tell(tr("Enter a season name."));
        return;
    }
    // An earlier message stays until the next one replaces it.
    performTelling([&container = container(), answer = m_answer, projectId = m_projectId, sortOrder = m_sortOrder, name] {
        return keepingResult(answer, ScreenplayActions::createSeason(container, name, projectId, sortOrder));
    }, tr("Could not create season: "), [this](const QString &text) { tell(text); });
}

// ---- an episode

NewEpisodeDialog::NewEpisodeDialog(ProviderContainer &container, Uuid projectId, Uuid seasonId, qint64 sortOrder, QWidget *parent)
    : ScreenplayItemDialog(container, tr("New Episode"), parent), m_projectId(projectId), m_seasonId(seasonId),
      m_sortOrder(sortOrder), m_code(plainField(*this, tr("Episode code"), "episode-code")),
      m_title(plainField(*this, tr("Title"), "episode-title"))
{
    build({m_code, m_title}, QStringLiteral("create-episode"));   // Enter in the code does nothing
}

QCoro::Task<std::optional<ScreenplayDocument>> NewEpisodeDialog::show(ProviderContainer &container, QWidget *parent, Uuid projectId,
                                                                      Uuid seasonId, qint64 sortOrder)
{
    auto *dialog = new NewEpisodeDialog(container, projectId, seasonId, sortOrder, parent);
    const DialogAnswer<ScreenplayDocument> answer = dialog->m_answer;
    const Result result = co_await dialog->run();
    co_return answerOf(result, answer);
}

void NewEpisodeDialog::create()
{
    if (isBusy())
        return;
    const QString code = m_code->trimmed();
    const QString title = m_title->trimmed();
    // One message covers both fields: a code of "S1E2" with a title of spaces is refused just as
    // two empty fields are.
    if (code.isEmpty() || title.isEmpty()) {
        tell(tr("Enter an episode code and title."));
        return;
    }
    tell({});
    performTelling([&container = container(), answer = m_answer, projectId = m_projectId, seasonId = m_seasonId,
                    sortOrder = m_sortOrder, code, title] {
        // The code goes second and the title last. Both are QStrings, so swapping them would
        // compile and mix them up.
        return keepingResult(answer, ScreenplayActions::createEpisodeDocument(container, code, projectId, seasonId, sortOrder, title));
    }, tr("Could not create episode: "), [this](const QString &text) { tell(text); });
}

} // namespace brevadine::app
