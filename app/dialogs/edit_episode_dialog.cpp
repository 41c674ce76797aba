// app/dialogs/edit_episode_dialog.cpp
#include "app/dialogs/edit_episode_dialog.h"

#include "app/state/screenplay_actions.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Builds the episode form and sends its values through ScreenplayActions::updateEpisode. show()
// creates a shared optional, passes it to the dialog and awaits run(); save() fills that optional
// just before closing, so the caller gets the updated episode, or none after Cancel. save() is a
// coroutine that turns the busy state on before its request and off again if the dialog is still
// open. A missing code or title and a failed request both end in the same error label, and the
// form stays open with what was typed.
QWidget *labelled(const QString &label, QWidget *field)
{
    auto *shown = new QWidget;
    auto *column = new QVBoxLayout(shown);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label);
    caption->setProperty("fieldLabel", true);
    column->addWidget(caption);
    column->addWidget(field);
    return shown;
}

// Grows to two lines at most and takes line breaks.
QPlainTextEdit *notesField(const QString &text, const QString &name)
{
    auto *notes = new QPlainTextEdit(text);
    notes->setObjectName(name);
    // Without this, Tab would type a tab character into the notes instead of moving on to the next
    // field.
    notes->setTabChangesFocus(true);
    // The height is fixed, so longer text scrolls. With a line spacing of 17 pixels it comes to 17
    // * 2 + 24 = 58.
    notes->setFixedHeight(QFontMetrics(notes->font()).lineSpacing() * 2 + 24);
    return notes;
}

} // namespace

// The fields read m_episode and not the parameter, which has been moved from by then. This relies
// on m_episode being declared before the widgets in the class, since members are initialized in
// that order.
EditEpisodeDialog::EditEpisodeDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::ScreenplayEpisode episode,
                                     std::shared_ptr<std::optional<protocol::ScreenplayEpisode>> result, QWidget *parent)
    : BrevadineDialog(container, tr("Edit Episode"), 520, parent), m_projectId(projectId), m_episode(std::move(episode)),
      m_result(std::move(result)), m_code(new QLineEdit(m_episode.code)), m_title(new QLineEdit(m_episode.title)),
      m_status(new QComboBox), m_logline(new QLineEdit(m_episode.logline.value_or(QString()))),
      m_story(notesField(m_episode.storyNotes.value_or(QString()), QStringLiteral("storyNotesField"))),
      m_production(notesField(m_episode.productionNotes.value_or(QString()), QStringLiteral("productionNotesField"))),
      m_error(new QLabel)
{
    m_code->setObjectName(QStringLiteral("codeField"));
    m_title->setObjectName(QStringLiteral("titleField"));
    m_status->setObjectName(QStringLiteral("statusField"));
    m_logline->setObjectName(QStringLiteral("loglineField"));
    for (const std::string_view status : kStatuses)
        m_status->addItem(QString::fromLatin1(status.data(), static_cast<qsizetype>(status.size())));
    // A status outside the three still shows and is sent back unchanged unless another is chosen.
    if (m_status->findText(m_episode.status) < 0)
        m_status->addItem(m_episode.status);
    // findText() tells upper from lower case: a stored "Draft" does not match "draft", so it has
    // just been appended at index 3 and is the one selected here.
    m_status->setCurrentIndex(m_status->findText(m_episode.status));
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setStyleSheet(QStringLiteral("color: #C62828; font-size: 13px;"));
    m_error->setWordWrap(true);
    m_error->hide();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogForm"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(labelled(tr("Episode code"), m_code));
    column->addWidget(labelled(tr("Title"), m_title));
    column->addWidget(labelled(tr("Status"), m_status));
    column->addWidget(labelled(tr("Logline"), m_logline));
    column->addWidget(labelled(tr("Story notes"), m_story));
    column->addWidget(labelled(tr("Production notes"), m_production));
    column->addWidget(m_error);
    setContent(content);
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save"), true);
    // m_result is left untouched, so show() answers none.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
}

QCoro::Task<std::optional<protocol::ScreenplayEpisode>> EditEpisodeDialog::show(ProviderContainer &container, QWidget *parent,
                                                                                protocol::Uuid projectId, protocol::ScreenplayEpisode episode)
{
    // Shared between this coroutine and the dialog, so that reading it after run() does not depend
    // on the dialog still existing.
    auto result = std::make_shared<std::optional<protocol::ScreenplayEpisode>>();
    auto *dialog = new EditEpisodeDialog(container, projectId, std::move(episode), result, parent);
    co_await dialog->run();
    co_return *result;
}

// Text typed while busy is not part of the running request, because save() has copied the fields
// before it calls this.
void EditEpisodeDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_status->setEnabled(!busy);   // the text fields stay editable
    m_cancel->setEnabled(!busy);
    m_save->setEnabled(!busy);
    m_save->setText(busy ? tr("Saving…") : tr("Save"));
}

QCoro::Task<> EditEpisodeDialog::save()
{
    if (isBusy())
        co_return;
    // The values are copied into the coroutine's own frame and stay valid across the await. A
    // cleared logline or note goes out as empty text; only code and title must be filled.
    ScreenplayActions::EpisodeFields fields{.code = m_code->text().trimmed(),
                                            .title = m_title->text().trimmed(),
                                            .status = m_status->currentText(),
                                            .logline = m_logline->text().trimmed(),
                                            .storyNotes = m_story->toPlainText().trimmed(),
                                            .productionNotes = m_production->toPlainText().trimmed()};
    if (fields.code.isEmpty() || fields.title.isEmpty()) {
        m_error->setText(tr("Episode code and title are required."));
        m_error->show();
        // Showing the message changes the height the content needs, so each change of the label is
        // followed by a refit.
        refit();
        co_return;
    }
    // Becomes null if the dialog is destroyed during the await. Past that point, no member may be
    // used before this has been tested.
    QPointer self(this);
    setBusy(true);
    m_error->hide();
    ProviderContainer &state = container();
    const protocol::Uuid episodeId = m_episode.id;
    try {
        const protocol::ScreenplayEpisode saved = co_await ScreenplayActions::updateEpisode(state, episodeId, m_projectId, fields);
        // The result is written only while the dialog is open, and before closeWith(), because
        // show() reads it once run() has ended.
        if (self && self->isShown()) {
            *m_result = saved;
            closeWith(true);
        }
    } catch (...) {
        // Errors stop here: the button's handler does not await the task, so nobody else would
        // report them.
        if (self && self->isShown()) {
            m_error->setText(protocol::noticeText(std::current_exception()));
            m_error->show();
            refit();
        }
    }
    // After a failure this enables the buttons again, so that the author can retry or cancel.
    if (self && self->isShown())
        setBusy(false);
}

} // namespace brevadine::app
