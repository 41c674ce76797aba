// app/settings/setup_wizard_dialog.cpp
#include "app/settings/setup_wizard_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/dialogs/dialog_style.h"
#include "app/settings/appearance_pickers.h"
#include "app/settings/settings_accent_theme.h"
#include "app/state/app_context.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/theme/theme_fonts.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace brevadine::app {

namespace {

// Builds the first-run wizard and runs its saves. The constructor creates the three text fields,
// then six pages that adopt them, then the buttons, and ends in goTo(), which puts the title,
// bars, buttons and focus in line with the current step. Next and Enter both enter next(), a
// coroutine that validates, marks the dialog busy, sends the step's work to the server and moves
// on only if nothing threw. The saves use the profile copied at opening, and a created project is
// kept in the dialog, which showProject() reflects in two pages. The dialog may be deleted during
// a wait, so next() checks for that before touching it again.
const QColor kWizardAccent(0x63, 0x66, 0xF1);
const QColor kInkBlack(0x0A, 0x0B, 0x12);
const QColor kCreated(0x5C, 0x8A, 0x64);
const QColor kSetupWizardDialogError(0x8A, 0x4A, 0x4A);

// Indexed by the same step number as the stacked pages, so the order here must match the order in
// which the constructor adds the pages. A title missing from the list would leave a null pointer
// at the end, because the array size is fixed by kStepCount.
const char *const kTitles[SetupWizardDialog::kStepCount] = {
    "Welcome to Brevadine", "Confirm your pen name", "Make it yours", "Create your first project", "Add your first book",
    "Writing with AI"};

// Plain text matters because some of these labels later show a project name: a name such as
// <b>Dawn</b> appears exactly as typed and is not read as markup.
QLabel *bodyText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, withOpacity(kInkBlack, 0.7));
    label->setPalette(colors);
    return label;
}

// Gives the page widget as the result and its layout through the reference, so each caller can go
// on adding rows. The callers end with a stretch to keep their rows together at the top; only the
// welcome page also starts with one, which centres it.
QWidget *page(QWidget *parent, QVBoxLayout *&column)
{
    auto *widget = new QWidget(parent);
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return widget;
}

// The signed-in author as the wizard starts. Kept for every save: the profile reloads after
// each one, and a save that read it while it reloads would see nobody and send nothing.
std::optional<protocol::AuthorProfile> signedIn(ProviderContainer &container)
{
    // The provider's profile wins while it has one; otherwise the copy in the app context serves.
    // Both can be empty, and the wizard then runs without an author.
    if (const std::optional<protocol::AuthorProfile> profile = currentProfile(container.read(authorProfileProvider)))
        return profile;
    return appContext(container).authorProfile;
}

// The profile and the name are taken by value because a coroutine's reference parameters are not
// kept alive across a wait. Without a profile it finishes normally and sends nothing, so the
// caller sees no failure.
QCoro::Task<> savePenName(ProviderContainer &container, std::optional<protocol::AuthorProfile> profile, QString penName)
{
    if (!profile)
        co_return;
    // The call takes all these fields together, so the avatar, bio, website and visibility go back
    // as they stood when the wizard opened, and only the pen name is new.
    co_await container.read(clientProvider)->author.updateProfile(profile->id, penName, profile->avatarUrl, profile->bio,
                                                                  profile->websiteUrl, profile->isPublic);
    // Reached only when the save succeeded, since an exception leaves at the wait above. Those who
    // read the profile then get the new name.
    container.invalidate(authorProfileProvider);
}

// Stores the index of the page just finished, counted from 0, which startStep() later turns into
// the page to open. Called after the step's own work, so a failed save is not recorded as done.
QCoro::Task<> saveSetupStep(ProviderContainer &container, std::optional<protocol::AuthorProfile> profile, qint64 step)
{
    if (!profile)
        co_return;
    co_await container.read(clientProvider)->author.setSetupStep(profile->id, step);
    container.invalidate(authorProfileProvider);
}

// The last step's save, called with the switch position remembered in m_aiChoice. Moving the
// switch alone sends nothing.
QCoro::Task<> saveAiChoice(ProviderContainer &container, std::optional<protocol::AuthorProfile> profile, bool enabled)
{
    if (!profile)
        co_return;
    co_await container.read(clientProvider)->author.setAiEnabled(profile->id, enabled);
    container.invalidate(authorProfileProvider);
}

} // namespace

// The stored number names the last finished page, so the wizard opens one page further: 1 opens
// page 2 (appearance) and 2 opens page 3 (project). A stored 3 opens page 4 (book) if there is a
// project, but page 3 again if there is none, because a book needs a project to belong to. Zero or
// a negative number starts at the welcome page.
int SetupWizardDialog::startStep(int setupStep, bool hasProject)
{
    if (setupStep <= 0)
        return 0;
    const int step = std::clamp(setupStep, 0, 3) + 1;
    return step == 4 && !hasProject ? 3 : step;
}

SetupWizardDialog::SetupWizardDialog(ProviderContainer &container, int setupStep, QWidget *parent)
    : BrevadineDialog(container, QString(), 720, parent)
{
    setObjectName(QStringLiteral("setupWizardDialog"));
    setClosesOnOutsideClick(false);
    setFillsNarrowWindow(true);   // on a phone-sized window the wizard is the whole screen
    // Read before any page is built: the pen name field takes its first text from this copy, and
    // the AI page reads m_aiChoice, which is set from it just below.
    m_profile = signedIn(container);
    const std::optional<protocol::AuthorProfile> &profile = m_profile;
    m_aiChoice = profile && profile->aiEnabled;
    // There are two levels of absence here: the load may have no value yet, or it may have
    // finished and found no project. Either way m_project stays empty and the project page offers
    // to create one.
    const AsyncValue<std::optional<protocol::Project>> current = container.read(initialLoadProvider);
    if (current.valueOrNull() && current.valueOrNull()->has_value())
        m_project = **current.valueOrNull();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_stepLine = new QLabel(content);
    m_stepLine->setObjectName(QStringLiteral("wizardStepLine"));
    column->addWidget(m_stepLine);
    column->addSpacing(6);
    m_stepTitle = new QLabel(content);
    m_stepTitle->setObjectName(QStringLiteral("wizardStepTitle"));
    // In the label's own sheet: the dialog's sheet would otherwise set its font.
    m_stepTitle->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: 26pt; font-weight: bold; color: %2;")
                                   .arg(kDisplayFamily, cssColor(kInkBlack)));
    column->addWidget(m_stepTitle);
    column->addSpacing(14);
    auto *bars = new QHBoxLayout;
    bars->setSpacing(6);
    for (int i = 0; i < kStepCount; ++i) {
        auto *bar = new QWidget(content);
        bar->setFixedHeight(4);
        bar->setAttribute(Qt::WA_StyledBackground);
        bars->addWidget(bar, 1);
        m_bars.push_back(bar);
    }
    column->addLayout(bars);
    column->addSpacing(24);

    // The fields are made before the pages because penNamePage(), projectPage() and bookPage()
    // move them into their own widgets. The check trims first, so a name of spaces alone counts as
    // missing, and next() sends the trimmed text as well.
    m_penName = new DialogTextField(*this, FieldDecoration{tr("Pen name"), tr("e.g., J. R. Marlowe"), QStringLiteral("person")});
    m_penName->edit()->setObjectName(QStringLiteral("penNameField"));
    m_penName->edit()->setText(profile ? profile->penName.value_or(QString()) : QString());
    m_penName->setCheck([](const QString &text) { return text.trimmed().isEmpty() ? tr("Please enter a pen name") : QString(); });
    m_projectName = new DialogTextField(*this, FieldDecoration{tr("Project name"), tr("e.g., The Chronicles of Arvia"), QStringLiteral("menu_book")});
    m_projectName->edit()->setObjectName(QStringLiteral("projectNameField"));
    m_projectName->setCheck([](const QString &text) { return text.trimmed().isEmpty() ? tr("Please enter a name") : QString(); });
    m_bookTitle = new DialogTextField(*this, FieldDecoration{tr("Book title"), tr("e.g., The Awakening"), QStringLiteral("menu_book")});
    m_bookTitle->edit()->setObjectName(QStringLiteral("bookTitleField"));
    m_bookTitle->setCheck([](const QString &text) { return text.trimmed().isEmpty() ? tr("Please enter a title") : QString(); });
    // Enter in a field does the same as the primary button. The returned task is dropped on
    // purpose: a QCoro task starts at once and runs on without being held.
    for (DialogTextField *field : {m_penName, m_projectName, m_bookTitle})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] { next(); });

    // The stack must exist before the page functions run, as they use it as the parent. The order
    // of the additions is the step numbering that goTo() and next() rely on.
    m_pages = new QStackedWidget(content);
    m_pages->addWidget(welcomePage());
    m_pages->addWidget(penNamePage());
    m_pages->addWidget(appearancePage());
    m_pages->addWidget(projectPage());
    m_pages->addWidget(bookPage());
    m_pages->addWidget(aiPage());
    column->addWidget(m_pages, 1);
    m_stepError = new QLabel(content);
    m_stepError->setObjectName(QStringLiteral("wizardStepError"));
    m_stepError->setWordWrap(true);
    m_stepError->setTextFormat(Qt::PlainText);
    QPalette red = m_stepError->palette();
    red.setColor(QPalette::WindowText, kSetupWizardDialogError);
    m_stepError->setPalette(red);
    m_stepError->hide();
    column->addSpacing(12);
    column->addWidget(m_stepError);
    content->setMinimumHeight(380);
    setContent(content);

    m_skip = new QPushButton(tr("Skip for now"));
    m_skip->setObjectName(QStringLiteral("wizardSkip"));
    m_skip->setFlat(true);
    m_skip->setCursor(Qt::PointingHandCursor);
    m_skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; padding: 8px 12px; }")
                              .arg(cssColor(withOpacity(kInkBlack, 0.5))));
    addLeadingAction(m_skip);
    m_back = new DialogButton(tr("Back"), false);
    m_back->setObjectName(QStringLiteral("wizardBack"));
    addLeadingAction(m_back);
    m_primary = addAction(tr("Get started"), true);
    m_primary->setObjectName(QStringLiteral("wizardNext"));
    connect(m_primary, &QPushButton::clicked, this, [this] { next(); });
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_skip, &QPushButton::clicked, this, [this] {
        if (!isBusy())
            closeWith(false);   // nothing saved: the next start offers the wizard again
    });

    // Enter belongs to the steps: no button of the dialog (the pickers' included) is a default one.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Comes last because goTo() touches the pages, the three buttons, the error label and the
    // project widgets, all of which must exist by now.
    goTo(startStep(setupStep, m_project.has_value()));
}

// The container is held by reference for the whole wait, so it must outlive the wizard.
QCoro::Task<std::optional<bool>> SetupWizardDialog::show(ProviderContainer &container, QWidget *parent, int setupStep)
{
    auto *dialog = new SetupWizardDialog(container, setupStep, parent);
    co_return co_await dialog->run();
}

QWidget *SetupWizardDialog::welcomePage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    column->addStretch(1);
    auto *badge = new QLabel(widget);
    badge->setFixedSize(88, 88);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(common::Icon(u"menu_book", kWizardAccent, 40).pixmap());
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 44px;").arg(cssColor(withOpacity(kWizardAccent, 0.12))));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(tr("A focused home for your stories"), widget);
    heading->setStyleSheet(QStringLiteral("font-family: \"%1\"; font-size: 20pt; font-weight: bold; color: %2;")
                               .arg(kDisplayFamily, cssColor(kInkBlack)));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    QLabel *text = bodyText(tr("Let's personalize your writing space and create the first home for your work. It only takes a "
                               "minute, and you can change everything later in Settings."), widget);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(500);
    // Between stretches, not aligned: an aligned label keeps its one-line width and cuts its lines.
    auto *centred = new QHBoxLayout;
    // With stretches of 1, 10 and 1 the text gets ten twelfths of the row: about 500 of 600
    // pixels, which is also its maximum. In a wider row the side stretches take up the rest and
    // the text stays centred.
    centred->addStretch(1);
    centred->addWidget(text, 10);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    return widget;
}

QWidget *SetupWizardDialog::penNamePage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    column->addWidget(bodyText(tr("This is the name readers and collaborators will see. You can change it later in Settings."), widget));
    m_penName->setParent(widget);
    column->addWidget(m_penName);
    column->addStretch(1);
    return widget;
}

QWidget *SetupWizardDialog::appearancePage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    column->addWidget(bodyText(tr("Pick a color scheme. Changes preview instantly."), widget));
    // The pickers apply and store a choice at once; they sit in the accent's button styling.
    auto *pickers = new QWidget(widget);
    auto *pickerColumn = new QVBoxLayout(pickers);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(12);
    pickerColumn->addWidget(new ThemePicker(container(), pickers));
    auto *heading = new QLabel(tr("Accent color"), pickers);
    QFont bold = heading->font();
    bold.setPixelSize(15);
    bold.setBold(true);
    heading->setFont(bold);
    pickerColumn->addWidget(heading);
    pickerColumn->addWidget(new AccentColorPicker(container(), pickers));
    column->addWidget(pickers);
    column->addStretch(1);
    return widget;
}

QWidget *SetupWizardDialog::projectPage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    column->addWidget(bodyText(tr("A project holds your books, notes, and world-building. Give your first one a name — you can "
                                  "add more later."), widget));
    m_projectName->setParent(widget);
    column->addWidget(m_projectName);
    // The confirmation row is built empty, whatever the state. showProject() fills and shows it
    // once there is a project, whether it was loaded at opening or created on this page.
    m_projectCreated = new QWidget(widget);
    auto *row = new QHBoxLayout(m_projectCreated);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *check = new QLabel(m_projectCreated);
    check->setPixmap(common::Icon(u"check_circle", kCreated, 20).pixmap());
    row->addWidget(check);
    m_projectCreatedText = bodyText(QString(), m_projectCreated);
    m_projectCreatedText->setObjectName(QStringLiteral("projectCreated"));
    row->addWidget(m_projectCreatedText, 1);
    column->addWidget(m_projectCreated);
    column->addStretch(1);
    return widget;
}

QWidget *SetupWizardDialog::bookPage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    // Left empty here because the sentence contains the project's name, which may only be known
    // after the project step. showProject() writes it.
    m_bookIntro = bodyText(QString(), widget);
    m_bookIntro->setObjectName(QStringLiteral("bookIntro"));
    column->addWidget(m_bookIntro);
    m_bookTitle->setParent(widget);
    column->addWidget(m_bookTitle);
    column->addStretch(1);
    return widget;
}

QWidget *SetupWizardDialog::aiPage()
{
    QVBoxLayout *column = nullptr;
    QWidget *widget = page(m_pages, column);
    column->addWidget(bodyText(tr("Brevadine can help you draft, brainstorm and critique with AI, and chat with your story bible. "
                                  "It's entirely optional."), widget));
    auto *frame = new QWidget(widget);
    frame->setObjectName(QStringLiteral("aiChoiceRow"));
    frame->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the border and white background on the frame itself. A sheet without a
    // selector would pass them on to the icon, the label and the switch inside.
    frame->setStyleSheet(QStringLiteral("QWidget#aiChoiceRow { background: white; border: 1px solid %1; border-radius: 12px; }")
                             .arg(cssColor(withOpacity(kInkBlack, 0.12))));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *sparkle = new QLabel(frame);
    sparkle->setPixmap(common::Icon(u"auto_awesome", kWizardAccent, 22).pixmap());
    row->addWidget(sparkle);
    m_aiLabel = bodyText(QString(), frame);
    m_aiLabel->setObjectName(QStringLiteral("aiChoiceLabel"));
    row->addWidget(m_aiLabel, 1);
    m_aiSwitch = new SettingsSwitch(frame);
    m_aiSwitch->setObjectName(QStringLiteral("wizardAiSwitch"));
    m_aiSwitch->setAccessibleName(tr("AI features"));
    m_aiSwitch->setCheckable(true);
    // Set before the signal is connected, so this first position does not run the handler. That is
    // why the label's first text is written separately below.
    m_aiSwitch->setChecked(m_aiChoice);
    row->addWidget(m_aiSwitch);
    connect(m_aiSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_aiChoice = on;   // stored only by Finish
        m_aiLabel->setText(on ? tr("AI features on") : tr("AI features off"));
    });
    m_aiLabel->setText(m_aiChoice ? tr("AI features on") : tr("AI features off"));
    column->addWidget(frame);
    column->addWidget(bodyText(tr("Leave this off and every AI feature stays hidden, and nothing you write is ever sent to an AI "
                                  "provider. You can change your mind any time in Settings."), widget));
    column->addStretch(1);
    return widget;
}

// Brings the project and book pages in line with m_project and the busy state. Once a project
// exists its name field is locked, since another Next will not create or rename anything. While
// there is none the field's text is left alone, so a name typed before a failed save survives.
void SetupWizardDialog::showProject()
{
    const bool made = m_project.has_value();
    m_projectName->edit()->setEnabled(!isBusy() && !made);
    m_projectCreated->setVisible(made);
    if (made) {
        m_projectName->edit()->setText(m_project->name);
        m_projectCreatedText->setText(tr("Created \"") + m_project->name + tr("\"."));
    }
    m_bookIntro->setText(tr("Add your first book to \"") + (made ? m_project->name : tr("your project"))
                         + tr("\". It starts with a first chapter and scene, ready for your words."));
}

// Bars up to and including the current step take the accent: at step 2 the first three are
// coloured and the last three pale. The accent is read from the theme on each call, so a repaint
// after a change picks up the new colour.
void SetupWizardDialog::paintProgress()
{
    const QColor accent = theme().primary;
    m_stepLine->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; letter-spacing: 1px; color: %1;").arg(cssColor(accent)));
    for (int i = 0; i < kStepCount; ++i)
        m_bars[size_t(i)]->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                                             .arg(cssColor(i <= m_step ? accent : withOpacity(kInkBlack, 0.12))));
}

void SetupWizardDialog::changeEvent(QEvent *event)
{
    BrevadineDialog::changeEvent(event);
    // Style changes can arrive while the constructor is still building. paintProgress() indexes
    // all six bars, so it must wait until the list is full.
    if (event->type() == QEvent::StyleChange && m_bars.size() == size_t(kStepCount))
        paintProgress();   // the children's sheets: no style change of this dialog's own follows
}

// The one place that changes the step. It also hides the last error and refreshes the project
// widgets, so a page never opens with a message from another step.
void SetupWizardDialog::goTo(int step)
{
    m_step = std::clamp(step, 0, kStepCount - 1);
    m_pages->setCurrentIndex(m_step);
    m_stepLine->setText(tr("Step ") + QString::number(m_step + 1) + tr(" of ") + QString::number(kStepCount));
    m_stepTitle->setText(tr(kTitles[m_step]));
    paintProgress();
    m_back->setVisible(m_step > 0);
    m_skip->setVisible(m_step < kStepCount - 1);
    const QString label = m_step == 0 ? tr("Get started") : m_step == kStepCount - 1 ? tr("Finish") : tr("Next");
    m_primary->setText(label);
    m_stepError->hide();
    showProject();
    // With a project already made, the project page focuses the button, because its name field is
    // disabled. The cast gives the choice a common type, as a line edit and a button do not
    // convert to each other.
    QWidget *focus = m_step == 1 ? m_penName->edit() : m_step == 3 && !m_project ? m_projectName->edit()
                   : m_step == 4 ? m_bookTitle->edit() : static_cast<QWidget *>(m_primary);
    setFirstFocus(focus);
    if (isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

void SetupWizardDialog::setBusy(bool busy)
{
    // The base class comes first: showProject() below asks isBusy() and must see the new state.
    // The project name field is left to showProject() because it also depends on whether a project
    // exists.
    BrevadineDialog::setBusy(busy);
    m_primary->setLoading(busy);
    m_back->setEnabled(!busy);
    m_skip->setEnabled(!busy);
    m_penName->edit()->setEnabled(!busy);
    m_bookTitle->edit()->setEnabled(!busy);
    m_aiSwitch->setEnabled(!busy);
    showProject();
}

void SetupWizardDialog::back()
{
    // Going back during a save is refused, so the step cannot change under a running next().
    if (isBusy() || m_step == 0)
        return;
    goTo(m_step - 1);
}

QCoro::Task<> SetupWizardDialog::next()
{
    if (isBusy() || !isShown())
        co_return;
    // The dialog can be closed and deleted during any wait below. This pointer turns null then,
    // and the container is taken as a local reference so that it is not fetched through a deleted
    // dialog.
    const QPointer<SetupWizardDialog> self(this);
    ProviderContainer &container = this->container();
    const int step = m_step;
    if (step == 0) {
        goTo(1);
        co_return;
    }
    // Checked before busy: a field's message is all a missing name needs.
    if ((step == 1 && !m_penName->validate()) || (step == 3 && !m_project && !m_projectName->validate())
        || (step == 4 && !m_bookTitle->validate()))
        co_return;
    setBusy(true);
    m_stepError->hide();
    // Declared outside the try so that the handler can read it. It is set ahead of the waits, so
    // the message names the work that failed.
    QString errorPrefix;
    bool advance = false;
    try {
        if (step == 1) {
            errorPrefix = tr("Could not save your pen name: ");
            co_await savePenName(container, m_profile, m_penName->trimmed());
            if (!self)
                co_return;
            co_await saveSetupStep(container, m_profile, 1);
        } else if (step == 2) {
            errorPrefix = tr("Could not save your progress: ");
            co_await saveSetupStep(container, m_profile, 2);
        } else if (step == 3) {
            if (!m_project) {
                errorPrefix = tr("Error creating project: ");
                // The exception lands in this function's own handler, so the author reads it on
                // the page after the project prefix. Unlike the saves, creating a project cannot
                // pass silently without a profile.
                if (!m_profile)
                    throw std::runtime_error("No author is signed in.");
                protocol::NewProjectRequest request;
                request.authorProfile = *m_profile;
                request.name = m_projectName->trimmed();
                request.type = protocol::ProjectType::fiction;
                protocol::Project made = co_await ProjectActions::createProject(container, std::move(request));
                if (!self)
                    co_return;
                // Kept before the progress is recorded: if that save fails, the next attempt finds
                // the project, skips the creation and only records the step.
                m_project = std::move(made);
                showProject();
            }
            errorPrefix = tr("Could not save your progress: ");
            co_await saveSetupStep(container, m_profile, 3);
        } else if (step == 4) {
            if (!m_project) {
                // This return bypasses the common end of the function, so the busy state has to be
                // lifted here.
                setBusy(false);
                co_return;
            }
            errorPrefix = tr("Error creating book: ");
            protocol::NewBookRequest request;
            request.project = *m_project;
            request.title = m_bookTitle->trimmed();
            const protocol::Uuid projectId = m_project->id;
            const protocol::Book book = co_await ProjectActions::createBook(container, std::move(request), projectId);
            if (!self)
                co_return;
            // Somewhere to write at once: the first chapter, which comes with its first scene. The
            // book is made by then: a chapter that fails is told, and the step goes on, since a
            // second Next would only make a second book.
            if (book.drafts && !book.drafts->empty()) {
                protocol::NewChapterRequest chapter;
                chapter.draftId = book.drafts->front().id;
                chapter.title = tr("Chapter 1");
                // The failure is carried out of the inner handler as text, because the dialog must
                // be checked for deletion before a notice can be shown. Building the text is
                // possible even without the dialog, since tr() is static.
                std::optional<QString> chapterFailure;
                try {
                    co_await ProjectActions::createChapter(container, std::move(chapter));
                } catch (...) {
                    chapterFailure = tr("Could not add the first chapter: ") + protocol::noticeText(std::current_exception());
                }
                if (!self)
                    co_return;
                if (chapterFailure)
                    showNotice(*chapterFailure);
            }
            errorPrefix = tr("Could not save your progress: ");
            co_await saveSetupStep(container, m_profile, 4);
        } else {
            errorPrefix = tr("Could not save your AI choice: ");
            co_await saveAiChoice(container, m_profile, m_aiChoice);
            // Success closes the wizard with true and returns while still busy, so no button works
            // again in between. A failure goes to the handler below and leaves the author on this
            // page.
            if (self)
                closeWith(true);
            co_return;
        }
        advance = true;
    } catch (...) {
        if (self) {
            const QString text = errorPrefix + protocol::noticeText(std::current_exception());
            // For the project and book steps the message appears twice, as a notice and on the
            // page; the other steps show it only on the page.
            if (step == 3 || step == 4)
                showNotice(text);
            // Every failure is also told on the step itself, which stays.
            m_stepError->setText(text);
            m_stepError->show();
        }
    }
    // Success and failure both arrive here, and either may follow a wait during which the dialog
    // was deleted.
    if (!self)
        co_return;
    // Busy ends before the move, because goTo() focuses a field on the new page and Qt gives no
    // focus to a disabled widget.
    setBusy(false);
    if (advance)
        goTo(step + 1);
}

} // namespace brevadine::app

#include "moc_setup_wizard_dialog.cpp"
