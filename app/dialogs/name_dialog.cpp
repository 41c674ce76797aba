// app/dialogs/name_dialog.cpp
#include "app/dialogs/name_dialog.h"

#include "app/dialogs/dialog_fields.h"

namespace brevadine::app {

// m_texts is a reference, so the texts must outlive the dialog: the Cancel handler, setBusy() and
// confirm() still read them later. A null currentName means a new item is being created, anything
// else a rename.
NameDialog::NameDialog(ProviderContainer &container, const NameDialogTexts &texts, std::optional<QString> currentName,
                       Write write, QWidget *parent, NameRecord nameRecord)
    : BrevadineDialog(container, tr(texts.title), kSmallWidth, parent), m_texts(texts), m_current(std::move(currentName)),
      m_write(std::move(write)), m_nameRecord(std::move(nameRecord)),
      m_field(new DialogTextField(*this, FieldDecoration{tr(texts.label), tr(texts.hint), texts.icon}))
{
    m_field->edit()->setObjectName(QStringLiteral("nameField"));
    if (m_current)
        m_field->edit()->setText(*m_current);
    // The translated message is captured by value, so the check holds nothing of the dialog.
    m_field->setCheck([message = tr(texts.emptyMessage)](const QString &text) { return checkName(text, message); });
    setContent(dialogForm(texts.intro ? tr(texts.intro) : QString(), {m_field}, !texts.intro));
    setFirstFocus(m_field->edit());
    m_cancel = addAction(tr("Cancel"), false);
    m_confirm = addAction(tr(texts.confirm), true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(m_texts.cancelResult); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    connect(m_field->edit(), &QLineEdit::returnPressed, this, [this] { confirm(); });
}

QCoro::Task<BrevadineDialog::Result> NameDialog::show(ProviderContainer &container, QWidget *parent, const NameDialogTexts &texts,
                                                      std::optional<QString> currentName, Write write, NameRecord nameRecord)
{
    auto *dialog = new NameDialog(container, texts, std::move(currentName), std::move(write), parent, std::move(nameRecord));
    co_return co_await dialog->run();
}

void NameDialog::setBusy(bool busy)
{
    BrevadineDialog::setBusy(busy);
    m_field->edit()->setEnabled(!busy);
    m_confirm->setLoading(busy);
    // When the row allows Cancel during the write, the button is left untouched in both
    // directions.
    if (!m_texts.cancelWhileBusy)
        m_cancel->setEnabled(!busy);
}

void NameDialog::confirm()
{
    if (isBusy() || !m_field->validate())
        return;
    const QString name = m_field->trimmed();
    // The trimmed text is compared with the current name as it was given. If that was "Draft "
    // with a trailing space, confirming it untouched yields "Draft" and is written.
    if (m_current && name == *m_current) {
        closeWith(false);
        return;
    }
    std::function<void()> undo;
    if (m_nameRecord && m_current) {
        // The caller's record takes the new name before the write starts, and undo puts the
        // current one back if the write fails.
        m_nameRecord(name);
        undo = [this] { m_nameRecord(*m_current); };   // perform runs it only while this dialog is shown
    }
    // The write is copied into the task, so it does not rely on this dialog's members while it
    // runs.
    perform([write = m_write, &container = container(), name] { return write(container, name); },
                     tr(m_texts.errorPrefix), std::move(undo));
}

} // namespace brevadine::app
