// app/dialogs/edit_season_dialog.cpp
#include "app/dialogs/edit_season_dialog.h"

#include "app/dialogs/dialog_fields.h"
#include "app/state/screenplay_actions.h"
#include "protocol/client/notice_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace brevadine::app {

// Renames a season through ScreenplayActions::updateSeason and hands the updated record back to
// the caller. show() shares an optional with the dialog; save() fills it before closing, and
// Cancel leaves it empty. An empty name or a failed request shows its message under the field and
// keeps the dialog open for another try.
EditSeasonDialog::EditSeasonDialog(ProviderContainer &container, protocol::Uuid projectId, protocol::ScreenplaySeason season,
                                   std::shared_ptr<std::optional<protocol::ScreenplaySeason>> result, QWidget *parent)
    : BrevadineDialog(container, tr("Rename Season"), kSmallWidth, parent), m_projectId(projectId), m_season(std::move(season)),
      m_result(std::move(result)), m_name(new QLineEdit(m_season.name)), m_error(new QLabel)
{
    auto *field = new QWidget;
    auto *column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(tr("Name"));
    label->setProperty("fieldLabel", true);
    column->addWidget(label);
    m_name->setObjectName(QStringLiteral("nameField"));
    column->addWidget(m_name);
    m_error->setObjectName(QStringLiteral("errorText"));
    m_error->setProperty("fieldError", true);
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    setContent(dialogForm({}, {field}, true));
    setFirstFocus(m_name);
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(tr("Save"), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(std::nullopt); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { save(); });
}

QCoro::Task<std::optional<protocol::ScreenplaySeason>> EditSeasonDialog::show(ProviderContainer &container, QWidget *parent,
                                                                              protocol::Uuid projectId, protocol::ScreenplaySeason season)
{
    // Held by both sides, so the answer can still be read here once the dialog is gone.
    auto result = std::make_shared<std::optional<protocol::ScreenplaySeason>>();
    auto *dialog = new EditSeasonDialog(container, projectId, std::move(season), result, parent);
    co_await dialog->run();
    co_return *result;
}

void EditSeasonDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_cancel->setEnabled(!busy);
    // Disabling the button does not stop Enter in the name field, which calls save() directly; the
    // isBusy() test there covers that path.
    m_save->setEnabled(!busy);
    m_save->setText(busy ? tr("Saving…") : tr("Save"));   // the name stays editable
}

QCoro::Task<> EditSeasonDialog::save()
{
    if (isBusy())
        co_return;   // a second Enter while the first save runs
    // A name of spaces only becomes empty and is refused below. The local copy also means that
    // typing during the request does not change what is sent.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_error->setText(tr("Enter a season name."));
        m_error->show();
        refit();
        co_return;
    }
    // Turns null if the dialog is destroyed while the request runs, so it is tested before each
    // use of a member after the await.
    QPointer self(this);
    setBusy(true);   // an earlier message stays until it is replaced
    ProviderContainer &state = container();
    try {
        const protocol::ScreenplaySeason saved = co_await ScreenplayActions::updateSeason(state, name, m_projectId, m_season.id);
        if (self && self->isShown()) {
            *m_result = saved;
            // Follows the write to the result, which show() reads once run() ends.
            closeWith(true);
        }
    } catch (...) {
        // The handler that started save() does not await it, so the error has to be shown here or
        // it would go unseen.
        if (self && self->isShown()) {
            m_error->setText(protocol::noticeText(std::current_exception()));
            m_error->show();
            refit();
        }
    }
    // Lets the author try again after a failure; a closed dialog is left alone.
    if (self && self->isShown())
        setBusy(false);
}

} // namespace brevadine::app
